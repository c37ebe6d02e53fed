// interp/control_statements.cpp — compare, until and each: their block tables,
// their body runs and how an `end` inside a body leaves the enclosing block.
#include <new>
#include <optional>

#include "base/error.h"
#include "base/stack_guard.h"
#include "interp/evaluate.h"
#include "interp/compiled_expression.h"
#include "interp/error_context.h"
#include "interp/executor.h"
#include "interp/path_switch.h"
#include "syntax/splitter.h"
#include "value/convert.h"

namespace {

// Whether the run's created names add nothing to its shared names: there are
// none, or they are the shared names themselves.
bool created_adds_nothing(const Run& run) {
    return run.created()->empty() || run.created()->data == run.shared()->data;
}

// Every binding the run's statements see: the created names, with the shared
// names entered on top, as the run's own lookups prefer them. The two differ
// only in an until pass that rebound a name the loop table already held; the
// nested block then sees the new binding, as the statements around it do.
VariableTable block_table(const Run& run) {
    // A table merged with nothing, or with itself, is itself.
    if (created_adds_nothing(run)) return *run.shared();
    return merge_tables(without_global_names(*run.created()), *run.shared());
}

// A nested block's own copy of the run's front bindings, when it has them.
struct FrontCopy {
    std::optional<Front> front;
    explicit FrontCopy(const Run& run) {
        if (run.front()) front.emplace(*run.front());
    }
    Front* get() { return front ? &*front : nullptr; }
};

const Name element_name = intern_name("element");  // the name table is made on first use

// Where a pass of `each` binds `element`: in the front when the front holds
// the name (it would hide the table's), else in the loop table. A pass rebinds
// only names already bound, so that stays so for the whole loop.
// In the table, the binding made by the last pass is replaced in place while
// the table is the loop's own and still holds it at the same place.
struct ElementPlace {
    VariableTable& table;
    Front* front;
    std::size_t last_place = 0;
    ElementPlace(VariableTable& loop_table, Front* loop_front)
        : table(loop_table), front(loop_front && loop_front->find_ref(element_name) ? loop_front : nullptr) {}
    void bind(ValueRef element) {
        if (front) return front->enter(element_name, std::move(element));
        if (table.data.unique() && last_place < table.size() && table.data->entries[last_place].name == element_name) {
            table.data->entries[last_place].value = std::move(element);
            return;
        }
        table.set(element_name, std::move(element));
        for (last_place = 0; table.begin()[last_place].name != element_name;) ++last_place;
    }
};

// A condition of the plain path (the compiled form tests its own).
bool holds(const Token& condition, const Run& run) {
    return integer_of(evaluate_token(condition, run.view(), true)) != 0;
}

// Passes an `end` of a body on to the enclosing run; true when it happened.
bool propagate_end(Run& run, bool ended, std::optional<Value>& returned) {
    if (!ended) return false;
    run.ended = true;
    run.result = std::move(returned);
    return true;
}
bool propagate_end(Run& run, BlockResult& body) { return propagate_end(run, body.ended, body.returned); }
bool propagate_end(Run& run, Run& pass) { return propagate_end(run, pass.ended, pass.result); }

// The one statement of a body that only ends its block with a value (`end
// value`, with nothing else but empty statements), or nullptr.
const Statement* lone_end_with_value(const StatementList& body) {
    if (body.worded.size() != 1) return nullptr;
    const Statement& statement = *body.worded.front().statement;
    if (statement.words.size() != 2 || keyword_of(*statement.words.front()) != Keyword::End) return nullptr;
    return &statement;
}

// Whether a block table made for the run would show exactly what the run's
// view shows: the run has no created names apart from its shared ones, and
// its shared names hold no GlobalTable name, which the block would drop.
bool block_sees_run_view(const Run& run) {
    const VariableTable& shared = *run.shared();
    return created_adds_nothing(run) && !(shared.data && shared.data->has_global_names);
}

// The lone statement's run: the checks before it, then its value evaluated in
// the view given straight into the enclosing run's result.
[[gnu::always_inline]] inline void end_in_view(Run& run, const View& view, Run& checked, const Statement& statement,
                                               const CompiledExpression*& value) {
    check_before_statement(checked);
    try {
        if (!value) value = &compiled_expression(*statement.words[1]);
        end_with_compiled(run, view, *value);
    } catch (VelkError& error) {
        note_statement(error.trace, statement);
        throw;
    } catch (const std::bad_alloc&) {
        raise_out_of_memory(statement);
    }
}

// A compare body that is one `end value`: the block run's steps, with the
// value evaluated straight into the enclosing run's result. Evaluating only
// reads the front, so the run's own front serves instead of a copy; and when
// the block's table would show what the run shows, the run itself serves as
// the block (its shared names then hold nothing for the block to drop):
// that usual case is inline, the block of its own out of line.
[[gnu::noinline]] void run_lone_end_in_block(Run& run, const Statement& statement, const CompiledExpression*& value) {
    VariableTable table = block_table(run);
    check_stack_depth();
    VariableTable created;
    Run inner(&table, &created, run.front());
    run_pass_with(inner, [&] { end_in_view(run, inner.view(), inner, statement, value); });
}
// `value` is the lone end's compiled value, once compiled.
[[gnu::always_inline]] inline void run_lone_end(Run& run, const Statement& statement, const CompiledExpression*& value) {
    if (!block_sees_run_view(run)) return run_lone_end_in_block(run, statement, value);
    check_stack_depth();
    count_block_run();
    BlockDepth depth;
    end_in_view(run, run.view(), run, statement, value);  // no GlobalTable name to drop
}

// The compiled compare: the body's block run, set up in place, on a table of
// its own and a copy of the front (out of line), or the lone `end` above.
[[gnu::noinline]] void run_compiled_block_body(Run& run, const StatementList& body) {
    VariableTable table = block_table(run);
    FrontCopy front(run);
    check_stack_depth();
    VariableTable created;
    Run inner(&table, &created, front.get());
    run_compiled_pass(inner, body);
    propagate_end(run, inner);
}

}  // namespace

void run_planned_compare(Run& run, const Statement& statement, const StatementPlan& plan) {
    if (!compiled_truth(*plan.value, run.view())) return;
    if (!plan.body) {
        plan.body = &split_inner(*statement.words[2]);
        plan.lone_end = lone_end_with_value(*plan.body);
    }
    if (plan.lone_end) return run_lone_end(run, *plan.lone_end, plan.lone_value);
    run_compiled_block_body(run, *plan.body);
}

// The compiled form runs a complete compare through its own plan.
void run_compare(Run& run, const Statement& statement) {
    require_operands(statement, 2, "compare (condition) { block }");
    if (!holds(*statement.words[1], run)) return;
    VariableTable table = block_table(run);
    BlockResult body = run_block(split_inner(*statement.words[2]), &table, nullptr);
    propagate_end(run, body);
}

namespace {

// The operands of an until's condition that is one variable or constant, or
// two of them, held from its first reading. Nothing a pass runs can change
// the tables of the run the loop is in (the passes work on the loop's own
// tables, calls and blocks on copies of theirs), so every later reading would
// find the same bindings, whose Values may have changed in place, and the
// same constants.
struct HeldCondition {
    const Value* left = nullptr;
    const Value* right = nullptr;  // null for a condition of one operand
    Op op = Op::Unknown;
};

// Reads the condition's operands in place; false when it has others.
bool hold_condition(const CompiledExpression& condition, const View& view, HeldCondition& held) {
    if (condition.single) {
        held.left = single_in_place(condition, view);
        return held.left != nullptr;
    }
    if (!condition.pair) return false;
    held.op = condition.passes.front().op;
    return pair_in_place(condition.passes.front(), view, held.left, held.right);
}

inline bool held_truth(const HeldCondition& held) {
    if (!held.right) return integer_of(*held.left) != 0;
    return operands_truth(*held.left, *held.right, held.op);
}

// The compiled until: each pass is the body's block run, set up in place. The
// shared side of a pass is a snapshot of the loop table, whose rebindings end
// with the pass; names the pass creates stay in the loop table. Tables are
// copied on write, so a snapshot that still shares the loop table's entries
// is still a snapshot of it and serves the next pass as it is, GlobalTable
// names already dropped (dropping them would have made it a table of its
// own). A pass that does not end leaves no result, so one Run serves every
// pass.
struct UntilPasses {
    Run& run;
    VariableTable table;
    FrontCopy front;  // a snapshot too: made anew for a pass after one that rebound in it
    VariableTable snapshot;
    Run pass;

    explicit UntilPasses(Run& enclosing)
        : run(enclosing), table(block_table(enclosing)), front(enclosing), snapshot(table),
          pass(&snapshot, &table, front.get()) {
        drop_global_names(snapshot);
    }
    // One pass of the body; true when an `end` in it ended the loop.
    [[gnu::always_inline]] bool run_one(const StatementList& body) {
        if (snapshot.data != table.data) {
            snapshot = table;
            drop_global_names(snapshot);
        }
        if (front.front && front.front->changed) front.front->reset(*run.front());
        count_block_run();
        BlockDepth depth;
        run_worded_statements(pass, body);
        return propagate_end(run, pass);
    }
};

// The passes while the condition holds; the body is split when it first
// holds.
template <typename Holds>
[[gnu::always_inline]] inline void run_until_passes(UntilPasses& loop, const Token& block, Holds holds) {
    if (!holds()) return;
    const StatementList& body = split_inner(block);
    do {
        if (loop.run_one(body)) return;
    } while (holds());
}

void run_compiled_until(Run& run, const Token& condition, const Token& block) {
    check_stack_depth();
    UntilPasses loop(run);
    const CompiledExpression& compiled_condition = compiled_expression(condition);
    HeldCondition held;
    if (hold_condition(compiled_condition, run.view(), held)) {
        return run_until_passes(loop, block, [held] { return held_truth(held); });
    }
    run_until_passes(loop, block, [&] { return compiled_truth(compiled_condition, run.view()); });
}

}  // namespace

void run_until(Run& run, const Statement& statement) {
    require_operands(statement, 2, "until (condition) { block }");
    const Token& condition = *statement.words[1];
    const Token& block = *statement.words[2];
    if (g_compiled_form) return run_compiled_until(run, condition, block);
    VariableTable table = block_table(run);
    while (holds(condition, run)) {
        BlockResult body = run_block(split_inner(block), &table, &table);
        if (propagate_end(run, body)) return;
    }
}

namespace {

// The compiled each: the sequence is held as it stands (copy-on-write keeps
// it so when the body changes the list), not copied, and a string's one-byte
// elements are made as they are reached. The body is split when there is a
// first element.
void run_compiled_each(Run& run, const Statement& statement) {
    Value scratch;
    const Value& collection = evaluate_compiled(compiled_expression(*statement.words[1]), run.view(), true, scratch);
    bool is_string = collection.type() == Tag::String;
    SharedText text = is_string ? collection.text() : SharedText();
    ItemList items = is_string ? ItemList() : collection.items();
    std::size_t count = is_string ? text.size() : items.size();
    VariableTable table = block_table(run);
    FrontCopy front(run);  // shared by the passes, as the loop table is
    ElementPlace element(table, front.get());
    const Token& block = *statement.words[2];
    check_stack_depth();
    // The loop table is the pass's shared side (its rebindings stay for the
    // next pass); its created names are its own, let go of as the pass ends.
    // A pass that does not end leaves no result, so one Run serves them all.
    VariableTable created;
    Run pass(&table, &created, front.get());
    if (count == 0) return;
    const StatementList& body = split_inner(block);
    for (std::size_t i = 0; i < count; ++i) {
        element.bind(is_string ? new_ref(make_string(std::string(1, text[i]))) : items[i]);
        run_compiled_pass(pass, body);
        if (propagate_end(run, pass)) return;
        if (created.data) created.clear();
    }
}

}  // namespace

void run_each(Run& run, const Statement& statement) {
    require_operands(statement, 2, "each (collection) { block }");
    if (g_compiled_form) return run_compiled_each(run, statement);
    Value collection = evaluate_token(*statement.words[1], run.view(), true);
    RefVector elements;
    if (collection.type() == Tag::String) {
        elements.reserve(collection.text().size());
        for (char c : collection.text()) elements.push_back(new_ref(make_string(std::string(1, c))));
    } else {
        elements.assign(collection.items().begin(), collection.items().end());
    }
    VariableTable table = block_table(run);
    for (ValueRef& element : elements) {
        table.set(element_name, element);
        BlockResult body = run_block(split_inner(*statement.words[2]), &table, nullptr);
        if (propagate_end(run, body)) return;
    }
}
