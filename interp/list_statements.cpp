// interp/list_statements.cpp — list, add, index, where and remove.
#include <string>

#include "base/error.h"
#include "interp/compiled_expression.h"
#include "interp/evaluate.h"
#include "interp/path_switch.h"
#include "interp/executor.h"
#include "value/convert.h"

namespace {

Name result_name(const Token& token) {
    Name name = token_name(token);
    return name ? name : intern_name(token.text);
}

std::size_t checked_position(std::int64_t position, std::size_t size, const char* what) {
    if (position < 0 || static_cast<std::uint64_t>(position) >= size) {
        raise_error("index " + std::to_string(position) + " out of range (" + what + " has " + std::to_string(size) +
                    (size == 1 ? " element)" : " elements)"));
    }
    return static_cast<std::size_t>(position);
}

std::int64_t position_operand(Run& run, const Token& token) {
    return integer_of(evaluate_token(token, run.view(), true));
}

}  // namespace

void run_list(Run& run, const Statement& statement) {
    require_operands(statement, 1, "list name");
    rebind(run, result_name(*statement.words[1]), new_ref(make_list({})));
}

namespace {

// The compiled add: the list is used through its table's reference (the
// value's evaluation cannot rebind the run's names), and a value that is a
// variable or a constant is read in place before it is copied into the list.
void run_compiled_add(Run& run, const Statement& statement) {
    Value& target = *bound_operand(run, *statement.words[1], "add");
    const CompiledExpression& expression = compiled_expression(*statement.words[2]);
    const View& view = run.view();
    const Value* quick = expression.single ? variable_or_constant(expression.passes.front().operand, view) : nullptr;
    ValueRef element = quick ? new_ref(*quick) : evaluate_compiled_ref(expression, view, true);
    target.items_to_change().push_back(std::move(element));
}

}  // namespace

void run_add(Run& run, const Statement& statement) {
    require_operands(statement, 2, "add list value");
    if (g_compiled_form) return run_compiled_add(run, statement);
    ValueRef target = bound_operand(run, *statement.words[1], "add");
    ValueRef element = new_ref(evaluate_token(*statement.words[2], run.view(), true));
    target->items_to_change().push_back(std::move(element));
}

void run_index(Run& run, const Statement& statement) {
    require_operands(statement, 3, "index list position variable");
    ValueRef source = bound_operand(run, *statement.words[1], "index");
    // The tag decides before the position is evaluated, which may change the
    // source in place; the element is then taken from the source as it is.
    bool is_list = source->type() == Tag::List;
    std::int64_t position = position_operand(run, *statement.words[2]);
    ValueRef result;
    if (is_list) {
        result = source->items()[checked_position(position, source->items().size(), "list")];
    } else {
        std::size_t at = checked_position(position, source->text().size(), "text");
        result = new_ref(make_string(std::string(1, source->text()[at])));
    }
    rebind(run, result_name(*statement.words[3]), std::move(result));
}

void run_where(Run& run, const Statement& statement) {
    require_operands(statement, 3, "where list value variable");
    ValueRef source = bound_operand(run, *statement.words[1], "where");
    Value wanted = evaluate_token(*statement.words[2], run.view(), true);
    std::int64_t found = -1;
    ItemList items = source->items();  // the walk keeps its own reference to the sequence
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (values_equal(*items[i], wanted)) {
            found = static_cast<std::int64_t>(i);
            break;
        }
    }
    rebind(run, result_name(*statement.words[3]), new_ref(make_integer(found)));
}

void run_remove(Run& run, const Statement& statement) {
    require_operands(statement, 2, "remove list position");
    ValueRef target = bound_operand(run, *statement.words[1], "remove");
    std::int64_t position = position_operand(run, *statement.words[2]);
    std::size_t at = checked_position(position, target->items().size(), "list");
    auto& refs = target->items_to_change();
    refs.erase(refs.begin() + static_cast<std::ptrdiff_t>(at));
}
