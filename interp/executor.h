// interp/executor.h — run_block: runs a StatementList against a shared and a
// created table, and the pieces every statement family uses.
//
// The plain path's run works on the given tables in place. That is the same
// as working on copies and writing them back at the end, because nobody else
// can see the given tables while the run goes on (the caller is suspended, and
// every table a caller hands over is either fresh or its own). Two details of
// the copy model are kept: GlobalTable names rebound in the shared table are
// dropped at the start (the globals are entered on top), and when one table
// is passed as both shared and created, the shared side is a snapshot whose
// rebindings are lost.
//
// The compiled form's runs keep their names on the binding stack instead
// (interp/block_scope.h): a block is entered and a function called without
// making a table, and a run's bindings end with its frame.
#pragma once
#include <new>
#include <optional>

#include "base/error.h"
#include "base/run_limits.h"
#include "interp/block_scope.h"
#include "interp/compiled_expression.h"
#include "interp/error_context.h"
#include "syntax/statement.h"
#include "value/cycle_collector.h"
#include "value/operators.h"
#include "value/value.h"
#include "value/view.h"

struct BlockResult {
    std::optional<Value> returned;  // set by `end` with a value
    bool ended = false;

    // The block's return value: what `end` gave, else integer 0.
    Value value() { return returned ? std::move(*returned) : make_integer(0); }
};

// The state of one running block. Its names are kept as the View its
// expressions see, so handing them to an evaluation costs nothing: the plain
// path's tables, or the compiled form's view of the binding stack with the
// scope its bindings go to.
struct Run {
    View names;
    Scope scope;  // the compiled form's run (its view is stacked): where its bindings go
    std::optional<Value> result;  // the return value when `end` gave one
    bool ended = false;
    // A function body's run is handed the caller's Value for the function's
    // value: an `end` of the run itself evaluates straight into it, and says
    // so here (an `end` passed on from a nested run still arrives in `result`).
    Value* result_slot = nullptr;
    bool result_in_slot = false;

    Run(VariableTable* shared, VariableTable* created) : names{shared, created, true} {}
    Run(const View& view, const Scope& run_scope) : names(view), scope(run_scope) {}
    // A run in `frame`, both its sides, entered from `from` (frame_view).
    Run(const View& from, Frame& frame, bool barrier) : names(frame_view(from, frame, barrier)), scope{&frame, &frame, 0} {}
    bool stacked() const { return names.stacked; }
    // The plain path's tables.
    VariableTable* shared() const { return const_cast<VariableTable*>(names.shared); }
    VariableTable* created() const { return const_cast<VariableTable*>(names.created); }
    const View& view() const { return names; }
};

// On the compiled form, the run is a frame of its own that holds what the
// tables hold; the names it creates are written back into the created table.
// Its shared names are not written back (no caller of the compiled form reads
// them after the run).
BlockResult run_block(const StatementList& statements, VariableTable* shared, VariableTable* created);

// The pieces of run_block, for a statement or a call that sets up the tables
// of a block run itself (see run_pass).
//
// Nested block runs (function bodies, control-flow bodies, inclusions) allowed
// at once: deep enough for tens of thousands of nested VELK calls, low enough
// that runaway recursion ends quickly.
constexpr int max_block_depth = 100000;
extern int g_block_depth;
[[noreturn]] void raise_too_deep();  // undoes the step in, then raises "recursion too deep"
struct BlockDepth {  // one level of block nesting; raises "recursion too deep" past the limit
    BlockDepth() {
        if (++g_block_depth > max_block_depth) raise_too_deep();
    }
    ~BlockDepth() { --g_block_depth; }
    BlockDepth(const BlockDepth&) = delete;
    BlockDepth& operator=(const BlockDepth&) = delete;
};
// GlobalTable names rebound in a table handed to a block are dropped: the
// globals are entered on top of it.
inline void drop_global_names(VariableTable& shared) {
    if (shared.data && shared.data->has_global_names) shared = without_global_names(shared);
}

// Runs the statements in order until the last or an `end` (the plain path;
// the compiled form's loop is run_worded_statements below).
void run_statements(Run& run, const StatementList& statements);
// What a statement is, decided once: the function that runs it (a keyword's,
// a call's, or an assignment's or update's to a name or an attribute path),
// with the operator and the compiled value of an assignment (or the value
// of an `end`, the condition of a `compare`).
struct StatementPlan;
using StatementRunner = void (*)(Run&, const Statement&, const StatementPlan&);
struct StatementPlan {
    StatementRunner run = nullptr;
    void (*family)(Run&, const Statement&) = nullptr;  // a keyword statement's function
    Op op = Op::Unknown;
    const CompiledExpression* value = nullptr;
    // A compare's body, split when its condition first held, and the
    // statement of a body that only ends with a value (else nullptr).
    mutable const StatementList* body = nullptr;
    mutable const Statement* lone_end = nullptr;
    mutable const CompiledExpression* lone_value = nullptr;  // the lone end's value, once compiled
    mutable const CompiledCall* call = nullptr;  // a call statement's call, once compiled (with a callee)
    mutable Name result = nullptr;  // the name a list, index or where binds, once interned
};
// Makes the statement's plan and keeps it in the statement.
const StatementPlan& make_statement_plan(const Statement& statement);
// The compiled form of an operand token, or nullptr when its text does not
// compile (it does not split, or nests too deep): the statement then runs
// the plain steps, which raise the error when the operand is reached.
const CompiledExpression* compiled_or_null(const Token& token);
// The plan of a list statement (list, add, index, where, remove) with all
// its operands, its operand compiled into plan.value; nullptr for any other
// statement.
StatementRunner list_statement_runner(Keyword keyword, const Statement& statement, StatementPlan& plan);
// One statement in the compiled form, through its plan: the value read in
// place where it can be, and an update of a plain number or string target
// made in the target. Inlined, so that each place that runs statements has
// its own call of the plan's function.
[[gnu::always_inline]] inline void run_compiled_statement(Run& run, const Statement& statement) {
    const StatementPlan* plan = statement.compiled.get<StatementPlan>();
    if (!plan) plan = &make_statement_plan(statement);
    plan->run(run, statement, *plan);
}
// The checks before every statement: a cycle collection when one is due, and
// normalisation of every visible Value while foreign Values exist.
void normalise_visible(Run& run);
inline void check_before_statement(Run& run) {
    collect_cycles_when_due();
    if (g_foreign_values > 0) normalise_visible(run);
}
// The checks before `count` statements in a row with nothing run between them.
void check_before_statements(Run& run, std::uint32_t count);
// The compiled form's run of the statements, inlined into the block runs
// that repeat most. It passes over the empty statements: with no foreign
// Values their checks would find the same as the next statement's, so only
// the statements with words are visited, and the checks of the empty ones
// are made only while foreign Values exist.
[[gnu::always_inline]] inline void run_worded_statements(Run& run, const StatementList& statements) {
    for (const WordedStatement& worded : statements.worded) {
        if (g_foreign_values > 0) {
            check_before_statements(run, worded.empties_before + 1);
        } else {
            collect_cycles_when_due();
        }
        try {
            run_compiled_statement(run, *worded.statement);
        } catch (VelkError& error) {
            note_statement(error.trace, *worded.statement);
            throw;
        } catch (const std::bad_alloc&) {
            raise_out_of_memory(*worded.statement);
        }
        if (run.ended) return;
    }
    if (g_foreign_values > 0) check_before_statements(run, statements.trailing_empties);
}
// `end value` of the compiled form: the value, evaluated in the view, becomes
// the run's result, and the run ends. It is evaluated straight into the run's
// result; a value read in place is copied there.
// The Value an `end` of the run evaluates into: the caller's, when the run
// was handed one, else the run's own result.
inline Value& end_result(Run& run) {
    run.result_in_slot = run.result_slot != nullptr;
    return run.result_slot ? *run.result_slot : run.result.emplace();
}
[[gnu::always_inline]] inline void end_with_compiled(Run& run, const View& view, const CompiledExpression& expression) {
    Value& result = end_result(run);
    const Value* variable = single_in_place(expression, view);
    const Value& value = variable ? *variable : evaluate_compiled_here(expression, view, true, result);
    if (&value != &result) result = value;
    run.ended = true;
}
// A block run on tables the caller has set up (after its stack check): a run
// counted against the budget, one level of nesting, the GlobalTable names
// dropped from the shared side, then the statements (run_pass), or whatever
// stands for them (run_pass_with). An `end` is left in the run's result.
// The compiled form's runs mostly start in frames of their own, which hold no
// such name; the ones that do not drop them before (each passes, exec).
template <typename Body>
inline void run_pass_with(Run& pass, Body&& body) {
    count_block_run();
    BlockDepth depth;
    if (!pass.stacked()) drop_global_names(*pass.shared());
    body();
}
// run_pass of the plain path.
inline void run_pass(Run& pass, const StatementList& statements) {
    run_pass_with(pass, [&] { run_statements(pass, statements); });
}
// run_compiled_pass of a list that may be split a statement at a time (an
// included file's), whose statements are split as the run reaches them.
void run_compiled_pass_of_any(Run& pass, const StatementList& statements);
// run_pass of the compiled form, with its statement loop inlined.
inline void run_compiled_pass(Run& pass, const StatementList& statements) {
    run_pass_with(pass, [&] { run_worded_statements(pass, statements); });
}

// Name resolution for writes: the bound Value (shared names, then GlobalTable,
// then created names), or nullptr.
inline ValueRef* find_binding(Run& run, Name name) { return const_cast<ValueRef*>(run.view().find_ref(name)); }
// Rebinds a name: in the shared names when it is there (or is a GlobalTable
// name), otherwise in the created names.
void rebind_in_tables(Run& run, Name name, ValueRef value);  // the plain path's tables
inline void rebind(Run& run, Name name, ValueRef value) {
    if (run.stacked()) return rebind_on_stack(run.scope, run.view(), name, std::move(value));
    rebind_in_tables(run, name, std::move(value));
}
// A new Value bound to a name the run does not see, in its created names.
Value& create_name(Run& run, Name name);
// The binding of a statement operand name; raises an error when unbound.
// Callers that run code before they are done with the Value hold a copy of
// the reference.
[[noreturn]] void raise_unbound_operand(const Token& token, const char* statement);
inline ValueRef& bound_operand(Run& run, const Token& token, const char* statement) {
    ValueRef* bound = find_binding(run, token_name(token));
    if (!bound) raise_unbound_operand(token, statement);
    return *bound;
}

// The operand tokens of a statement after its keyword; raises a clear error
// naming the statement when fewer than `count` are present.
[[noreturn]] void raise_incomplete_statement(const char* form);
inline void require_operands(const Statement& statement, std::size_t count, const char* form) {
    if (statement.words.size() < count + 1) raise_incomplete_statement(form);
}

// Statement families.
void run_compare(Run& run, const Statement& statement);
// A complete compare through its plan, its condition compiled with the plan.
void run_planned_compare(Run& run, const Statement& statement, const StatementPlan& plan);
void run_until(Run& run, const Statement& statement);
// A complete until through its plan, its condition compiled with the plan.
void run_planned_until(Run& run, const Statement& statement, const StatementPlan& plan);
void run_each(Run& run, const Statement& statement);
// A complete each through its plan, its collection compiled with the plan.
void run_planned_each(Run& run, const Statement& statement, const StatementPlan& plan);
void run_list(Run& run, const Statement& statement);
void run_add(Run& run, const Statement& statement);
void run_index(Run& run, const Statement& statement);
void run_where(Run& run, const Statement& statement);
void run_remove(Run& run, const Statement& statement);
void run_exec(Run& run, const Statement& statement);
void run_also(Run& run, const Statement& statement);
void run_class(Run& run, const Statement& statement);
void run_delete(Run& run, const Statement& statement);

