// interp/list_statements.cpp — list, add, index, where and remove, on the
// plain path and through the compiled form's plans.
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

[[noreturn]] void raise_out_of_range(std::int64_t position, std::size_t size, const char* what) {
    raise_error("index " + std::to_string(position) + " out of range (" + what + " has " + std::to_string(size) +
                (size == 1 ? " element)" : " elements)"));
}

inline std::size_t checked_position(std::int64_t position, std::size_t size, const char* what) {
    if (position < 0 || static_cast<std::uint64_t>(position) >= size) raise_out_of_range(position, size, what);
    return static_cast<std::size_t>(position);
}

std::int64_t position_operand(Run& run, const Token& token) {
    return integer_of(evaluate_token(token, run.view(), true));
}

// The element `index` binds: the element object of a list, or a new string
// of the byte at the position of any other Value's text.
[[gnu::always_inline]] inline ValueRef element_at(const Value& source, bool is_list, std::int64_t position) {
    if (is_list) return source.items()[checked_position(position, source.items().size(), "list")];
    std::size_t at = checked_position(position, source.text().size(), "text");
    return new_ref(make_byte_string(static_cast<unsigned char>(source.text()[at])));
}

// The position of the first element equal to `wanted` by values_equal (the
// element its left operand), or -1. Elements and a wanted value that are
// both plain numbers, or both strings, are compared on their payload, as
// values_equal compares them; every other pair goes to values_equal itself,
// which converts and raises in its own order.
std::int64_t position_of_equal(const ItemList& items, const Value& wanted) {
    std::size_t count = items.size();
    Tag wanted_tag = wanted.type();
    if (wanted_tag == Tag::Integer || wanted_tag == Tag::Float) {
        long double number = wanted_tag == Tag::Integer ? static_cast<long double>(wanted.int_value()) : wanted.real_value();
        for (std::size_t i = 0; i < count; ++i) {
            const Value& element = *items[i];
            Tag tag = element.type();
            if (tag == Tag::Integer ? static_cast<long double>(element.int_value()) == number
                : tag == Tag::Float ? element.real_value() == number
                                    : values_equal(element, wanted)) {
                return static_cast<std::int64_t>(i);
            }
        }
        return -1;
    }
    if (wanted_tag == Tag::String) {
        const std::string& text = wanted.text();
        for (std::size_t i = 0; i < count; ++i) {
            const Value& element = *items[i];
            if (element.type() == Tag::String ? element.text().str() == text : values_equal(element, wanted)) {
                return static_cast<std::int64_t>(i);
            }
        }
        return -1;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (values_equal(*items[i], wanted)) return static_cast<std::int64_t>(i);
    }
    return -1;
}

}  // namespace

void run_list(Run& run, const Statement& statement) {
    require_operands(statement, 1, "list name");
    rebind(run, result_name(*statement.words[1]), new_ref(make_list({})));
}

void run_add(Run& run, const Statement& statement) {
    require_operands(statement, 2, "add list value");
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
    rebind(run, result_name(*statement.words[3]), element_at(*source, is_list, position));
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

// ---- the compiled form's plans
//
// Each plan holds its value or position operand compiled (plan.value) and
// the name a rebinding statement binds, once interned. The list operand is
// found through the view's lookup and used where its binding holds it: an
// operand read in place (a variable or a constant) runs no code; one that is
// evaluated may run code, which cannot rebind the run's names but may change
// the bound Value in place, so the list's Value is held while it runs, as
// the plain path holds it.

namespace {

// The name the statement's last operand binds.
Name planned_result(const StatementPlan& plan, const Token& token) {
    if (!plan.result) plan.result = result_name(token);
    return plan.result;
}

inline std::int64_t position_of(const Value& value) {
    return value.type() == Tag::Integer ? value.int_value() : integer_of(value);
}

// A position that is a chain of numbers running no code: two integers
// operated on, or a chain on numbers; false, with nothing done, for any
// other.
[[gnu::noinline]] bool chain_position(const CompiledExpression& position, const View& view, std::int64_t& result) {
    if (position.pair && integer_pair(position.passes.front(), view, result)) return true;
    Number number;
    if (position.on_numbers.steps.empty() || !evaluate_number(position, view, number)) return false;
    result = number.is_float ? float_to_integer(number.real) : number.integer;
    return true;
}

// The position operand of a statement whose list Value is `held` while an
// evaluated operand runs: a variable or a constant read in place, a chain
// that runs no code read without a Value where it can be.
[[gnu::always_inline]] inline std::int64_t planned_position(const StatementPlan& plan, const View& view,
                                                            const ValueRef& list, ValueRef& held) {
    const CompiledExpression& position = *plan.value;
    if (const Value* quick = single_in_place(position, view)) return position_of(*quick);
    std::int64_t number;
    if (!position.single && chain_position(position, view, number)) return number;
    held = list;
    Value scratch;
    return position_of(evaluate_compiled(position, view, true, scratch));
}

void run_planned_list(Run& run, const Statement& statement, const StatementPlan& plan) {
    rebind(run, planned_result(plan, *statement.words[1]), make_ref<Value>(Tag::List));
}

// A value read in place is copied into the new element; any other is
// evaluated straight into it.
void run_planned_add(Run& run, const Statement& statement, const StatementPlan& plan) {
    Value& target = *bound_operand(run, *statement.words[1], "add");
    const View& view = run.view();
    const Value* quick = single_in_place(*plan.value, view);
    ValueRef element = quick ? new_ref(*quick) : evaluate_compiled_ref(*plan.value, view, true);
    target.items_to_change().push_back(std::move(element));
}

void run_planned_index(Run& run, const Statement& statement, const StatementPlan& plan) {
    const ValueRef& source = bound_operand(run, *statement.words[1], "index");
    bool is_list = source->type() == Tag::List;
    ValueRef held;
    std::int64_t position = planned_position(plan, run.view(), source, held);
    const Value& list = held ? *held : *source;
    rebind(run, planned_result(plan, *statement.words[3]), element_at(list, is_list, position));
}

void run_planned_where(Run& run, const Statement& statement, const StatementPlan& plan) {
    const ValueRef& source = bound_operand(run, *statement.words[1], "where");
    const View& view = run.view();
    std::int64_t found;
    if (const Value* quick = single_in_place(*plan.value, view)) {
        found = position_of_equal(source->items(), *quick);
    } else {
        ValueRef held = source;
        Value scratch;
        const Value& wanted = evaluate_compiled(*plan.value, view, true, scratch);
        found = position_of_equal(held->items(), wanted);
    }
    rebind(run, planned_result(plan, *statement.words[3]), new_ref(make_integer(found)));
}

void run_planned_remove(Run& run, const Statement& statement, const StatementPlan& plan) {
    const ValueRef& bound = bound_operand(run, *statement.words[1], "remove");
    ValueRef held;
    std::int64_t position = planned_position(plan, run.view(), bound, held);
    Value& target = held ? *held : *bound;
    std::size_t at = checked_position(position, target.items().size(), "list");
    auto& refs = target.items_to_change();
    refs.erase(refs.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

StatementRunner list_statement_runner(Keyword keyword, const Statement& statement, StatementPlan& plan) {
    std::size_t operands = statement.words.size() - 1;
    switch (keyword) {
    case Keyword::List: return operands >= 1 ? run_planned_list : nullptr;
    case Keyword::Add:
    case Keyword::Remove:
        if (operands < 2 || !(plan.value = compiled_or_null(*statement.words[2]))) return nullptr;
        return keyword == Keyword::Add ? run_planned_add : run_planned_remove;
    case Keyword::Index:
    case Keyword::Where:
        if (operands < 3 || !(plan.value = compiled_or_null(*statement.words[2]))) return nullptr;
        return keyword == Keyword::Index ? run_planned_index : run_planned_where;
    default: return nullptr;
    }
}
