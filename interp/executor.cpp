// interp/executor.cpp — run_block, statement dispatch, assignment and `end`.
#include "interp/executor.h"

#include <iterator>
#include <memory>
#include <new>
#include <string>

#include "base/error.h"
#include "base/run_limits.h"
#include "base/stack_guard.h"
#include "interp/compiled_expression.h"
#include "interp/error_context.h"
#include "interp/evaluate.h"
#include "interp/path_switch.h"
#include "syntax/splitter.h"
#include "value/cycle_collector.h"
#include "value/global_table.h"

void normalise_visible(Run& run) {
    if (!run.stacked()) {
        for (const Binding& binding : *run.shared()) normalise_value(*binding.value);
        for (const Binding& binding : global_table()) normalise_value(*binding.value);
        for (const Binding& binding : *run.created()) normalise_value(*binding.value);
        return;
    }
    for_each_seen(run.view(), [](Name, const ValueRef& value) { normalise_value(*value); });
    for (const Binding& binding : global_table()) normalise_value(*binding.value);
}

namespace {

// The member an attribute path names. Nothing runs while the path is
// walked, so only the member found at its end is held. The compiled form
// (`placed`) looks for each member first at the place where the path found it
// the last time.
[[gnu::always_inline]] inline const ValueRef& attribute_path_binding(Run& run, const Token& target,
                                                                    bool placed = false) {
    const StatementList& path = split_inner(target);
    const auto& names = path.statements.front().tokens;
    Name first = token_name(names.front());
    const ValueRef* current = find_binding(run, first);
    if (!current) raise_error("attribute path " + std::string(target.text) + ": '" + std::string(names.front().text) + "' is bound nowhere");
    for (std::size_t i = 1; i < names.size(); ++i) {
        const VariableTable& members = (*current)->attributes();
        Name name = token_name(names[i]);
        const ValueRef* member = placed ? members.find_ref_at(name, names[i].member_place) : members.find_ref(name);
        if (!member) raise_error("attribute path " + std::string(target.text) + ": no member '" + std::string(names[i].text) + "'");
        current = member;
    }
    return *current;
}

// A new Value bound to the target's name in the created names, which hold it
// (evaluating a value cannot rebind the run's names).
Value& created_target(Run& run, Name name, const Token& target) {
    return create_name(run, name ? name : intern_name(target.text));
}

ValueRef assignment_target(Run& run, const Token& target) {
    if (target.text.front() == '(') return attribute_path_binding(run, target);
    Name name = token_name(target);
    if (ValueRef* bound = find_binding(run, name)) return *bound;
    return ValueRef(&created_target(run, name, target));
}

[[noreturn]] void raise_incomplete_assignment(const Statement& statement) {
    std::string message = "incomplete assignment '";
    message += statement.words.front()->text;
    if (statement.words.size() > 1) {
        message += ' ';
        message += statement.words[1]->text;
    }
    message += "': expected a target, an operator and a value";
    raise_error(std::move(message));
}

void run_assignment(Run& run, const Statement& statement) {
    const auto& words = statement.words;
    if (words.size() < 3) raise_incomplete_assignment(statement);
    ValueRef target = assignment_target(run, *words[0]);
    std::string_view op = words[1]->text;
    if (op.size() > 1) {
        Value right = evaluate_token(*words[2], run.view(), false);
        std::string_view operation = std::string_view(op).substr(0, 1);
        Value result;
        try {
            result = apply_operator(*target, right, operation);
        } catch (VelkError& error) {
            note_failed_operation(error, *target, right, operator_of(operation));
            throw;
        }
        assign_value(*target, std::move(result));
    } else {
        assign_value(*target, evaluate_token(*words[2], run.view(), false));
    }
}

// The compiled form runs an `end` with a value through its own plan.
void run_end(Run& run, const Statement& statement) {
    if (statement.words.size() > 1) run.result.emplace(evaluate_token(*statement.words[1], run.view(), true));
    run.ended = true;
}

// The function of each statement keyword, in the order of the keywords.
using KeywordFamily = void (*)(Run&, const Statement&);
constexpr KeywordFamily keyword_families[] = {run_compare, run_each,  run_until, run_end,  run_add,
                                              run_remove,  run_list,  run_where, run_index, run_exec,
                                              run_also,    run_class, run_delete};
static_assert(std::size(keyword_families) == static_cast<std::size_t>(Keyword::None));

void run_keyword(Run& run, Keyword keyword, const Statement& statement) {
    if (keyword >= Keyword::Compare && keyword < Keyword::None) keyword_families[static_cast<int>(keyword)](run, statement);
}

template <bool update>
[[gnu::noinline]] void assign_evaluated(Run& run, const StatementPlan& plan, Value& target) {
    Value scratch;
    const Value& value = evaluate_compiled(*plan.value, run.view(), false, scratch);
    if constexpr (update) return update_in_place(target, value, plan.op);
    if (&value == &scratch) {
        target = std::move(scratch);
    } else {
        target = value;
    }
}

// The assignment or update of a compiled statement to its target. A value
// that is a variable or a constant is read in place without an evaluation;
// anything else is evaluated out of line, which keeps this path short.
// An update whose operator is known when it is compiled (`+=`, `-=`) names
// it as `known`, which leaves the operator's dispatch out of the common path.
template <bool update, Op known = Op::Unknown>
[[gnu::always_inline]] inline void assign_in_place(const StatementPlan& plan, Value& target, const Value& value) {
    if constexpr (update) return update_in_place(target, value, known == Op::Unknown ? plan.op : known);
    target = value;
}
template <bool update, Op known = Op::Unknown>
[[gnu::always_inline]] inline void assign_compiled(Run& run, const StatementPlan& plan, Value& target) {
    const Value* quick = single_in_place(*plan.value, run.view());
    if (!quick) return assign_evaluated<update>(run, plan, target);
    assign_in_place<update, known>(plan, target, *quick);
}

template <bool update>
[[gnu::noinline]] void assign_to_created(Run& run, const StatementPlan& plan, Name name, const Token& target) {
    assign_compiled<update>(run, plan, created_target(run, name, target));
}

// A name's target is used through its table's reference: evaluating the value
// cannot rebind the run's names (calls and blocks work on copies of its
// tables), while a member of an object can be replaced by a call, so an
// attribute path's target is held for the statement.
template <bool update, Op known = Op::Unknown>
void run_name_assignment(Run& run, const Statement& statement, const StatementPlan& plan) {
    const Token& target = *statement.words.front();
    Name name = token_name(target);
    if (const ValueRef* bound = run.view().find_ref(name)) {
        return assign_compiled<update, known>(run, plan, **const_cast<ValueRef*>(bound));
    }
    assign_to_created<update>(run, plan, name, target);
}

// The assignment of a chain with steps on numbers to a name. The chain runs
// no code and reads its operands before it writes, so once the target is
// found (or made, as for any value) the number goes into it at once.
void run_number_assignment(Run& run, const Statement& statement, const StatementPlan& plan) {
    const Token& target = *statement.words.front();
    Name name = token_name(target);
    const ValueRef* bound = run.view().find_ref(name);
    Value& value = bound ? **const_cast<ValueRef*>(bound) : created_target(run, name, target);
    if (!evaluate_number_into(*plan.value, run.view(), value)) assign_evaluated<false>(run, plan, value);
}

template <bool update>
void run_path_assignment(Run& run, const Statement& statement, const StatementPlan& plan) {
    const ValueRef& binding = attribute_path_binding(run, *statement.words.front(), true);
    // A value read in place runs no code, which leaves the member where it is;
    // while anything else is evaluated, the member is held.
    if (const Value* quick = single_in_place(*plan.value, run.view())) return assign_in_place<update>(plan, *binding, *quick);
    ValueRef member = binding;
    assign_evaluated<update>(run, plan, *member);
}

// `end value`: its value compiled with the plan.
[[gnu::noinline]] void end_with_evaluated(Run& run, const CompiledExpression& expression) {
    Value& result = end_result(run);
    const Value& value = evaluate_compiled_here(expression, run.view(), true, result);
    if (&value != &result) result = value;
    run.ended = true;
}
void run_end_with_value(Run& run, const Statement&, const StatementPlan& plan) {
    // A value read in place, the usual one, is copied into the result here.
    const Value* variable = single_in_place(*plan.value, run.view());
    if (!variable) return end_with_evaluated(run, *plan.value);
    Value& result = end_result(run);
    if (variable != &result) result = *variable;
    run.ended = true;
}
// `end value` whose value is a chain that the chain's evaluation alone can
// evaluate: one that is neither one operand nor two read in place.
void run_end_with_chain(Run& run, const Statement&, const StatementPlan& plan) {
    Value& result = end_result(run);
    // Both evaluate into `result` itself.
    if (plan.value->pair) {
        evaluate_pair_here(plan.value->passes.front(), run.view(), true, result);
    } else {
        evaluate_chain(*plan.value, run.view(), true, result);
    }
    run.ended = true;
}
bool evaluated_as_chain(const CompiledExpression& expression) {
    return !expression.single && !(expression.pair && !expression.passes.front().operand.copy);
}

// A keyword statement's plan runs the keyword's own function.
void run_keyword_statement(Run& run, const Statement& statement, const StatementPlan& plan) {
    plan.family(run, statement);
}
// A call statement calls through its call's compiled form once it is made.
void run_call_statement(Run& run, const Statement& statement, const StatementPlan& plan) {
    Value result;
    if (plan.call) return call_compiled_into(*plan.call, run.view(), result);
    call_operand_into(*statement.words.front(), plan.call, run.view(), result);
}
void run_incomplete_statement(Run&, const Statement& statement, const StatementPlan&) {
    raise_incomplete_assignment(statement);
}
// An assignment whose value did not compile (its text does not split, or
// nests too deep) runs the plain steps: the target is resolved before the
// value's compiling raises again.
void run_uncompiled_assignment(Run& run, const Statement& statement, const StatementPlan&) {
    run_assignment(run, statement);
}

StatementRunner assignment_runner(const Statement& statement, Op op, const CompiledExpression& value) {
    bool update = statement.words[1]->text.size() > 1;
    if (statement.words.front()->text.front() == '(') {
        return update ? run_path_assignment<true> : run_path_assignment<false>;
    }
    if (!update && !value.on_numbers.steps.empty()) return run_number_assignment;
    if (update && op == Op::Plus) return run_name_assignment<true, Op::Plus>;
    if (update && op == Op::Minus) return run_name_assignment<true, Op::Minus>;
    return update ? run_name_assignment<true> : run_name_assignment<false>;
}

void run_statement(Run& run, const Statement& statement) {
    if (g_compiled_form) return run_compiled_statement(run, statement);
    const Token& first = *statement.words.front();
    Keyword keyword = keyword_of(first);
    if (keyword != Keyword::None) {
        run_keyword(run, keyword, statement);
    } else if (first.text.front() == '$') {
        call_function(first, run.view());
    } else {
        run_assignment(run, statement);
    }
}

}  // namespace

const StatementPlan& make_statement_plan(const Statement& statement) {
    auto plan = std::make_unique<StatementPlan>();
    const auto& words = statement.words;
    Keyword keyword = keyword_of(*words.front());
    if (keyword == Keyword::End && words.size() > 1) {
        plan->value = &compiled_expression(*words[1]);
        plan->run = evaluated_as_chain(*plan->value) ? run_end_with_chain : run_end_with_value;
    } else if (keyword == Keyword::Compare && words.size() > 2) {
        plan->value = &compiled_expression(*words[1]);
        plan->run = run_planned_compare;
    } else if (keyword == Keyword::Each && words.size() > 2 && (plan->value = compiled_or_null(*words[1]))) {
        plan->run = run_planned_each;
    } else if (keyword == Keyword::Until && words.size() > 2 && (plan->value = compiled_or_null(*words[1]))) {
        plan->run = run_planned_until;
    } else if (StatementRunner list_runner = list_statement_runner(keyword, statement, *plan)) {
        plan->run = list_runner;
    } else if (keyword != Keyword::None) {
        plan->family = keyword_families[static_cast<int>(keyword)];
        plan->run = run_keyword_statement;
    } else if (words.front()->text.front() == '$') {
        plan->run = run_call_statement;
    } else if (words.size() < 3) {
        plan->run = run_incomplete_statement;
    } else if ((plan->value = compiled_or_null(*words[2]))) {
        plan->op = operator_of(words[1]->text.substr(0, 1));
        plan->run = assignment_runner(statement, plan->op, *plan->value);
    } else {
        plan->run = run_uncompiled_assignment;
    }
    return statement.compiled.put(plan.release());
}

int g_block_depth = 0;

const CompiledExpression* compiled_or_null(const Token& token) {
    try {
        return &compiled_expression(token);
    } catch (const ParseError&) {
    } catch (const VelkError&) {
    }
    return nullptr;
}

void raise_too_deep() {
    --g_block_depth;
    raise_error("recursion too deep");
}

namespace {

void run_listed_statement(Run& run, const Statement& statement) {
    try {
        run_statement(run, statement);
    } catch (VelkError& error) {
        note_statement(error.trace, statement);
        throw;
    } catch (const std::bad_alloc&) {
        raise_out_of_memory(statement);
    }
}

void run_every_statement(Run& run, const StatementList& statements) {
    for (const Statement& statement : statements.statements) {
        check_before_statement(run);
        if (statement.words.empty()) continue;
        run_listed_statement(run, statement);
        if (run.ended) break;
    }
}

// A list split per statement: each statement is split when the run reaches
// it and let go (with its compiled form) once it has run. The checks before
// the statements without words are made as they would be made one by one.
void run_spanned_statements(Run& run, const StatementList& statements) {
    for (const StatementSpan& span : statements.spans) {
        check_before_statements(run, span.empties_before + 1);
        Ref<StatementList> split = split_spanned_statement(statements, span);
        run_listed_statement(run, split->statements.front());
        if (run.ended) return;
    }
    check_before_statements(run, statements.trailing_empties);
}

}  // namespace

void check_before_statements(Run& run, std::uint32_t count) {
    for (; count > 0; --count) check_before_statement(run);
}

void run_statements(Run& run, const StatementList& statements) {
    if (statements.split_per_statement) return run_spanned_statements(run, statements);
    run_every_statement(run, statements);
}

void run_compiled_pass_of_any(Run& pass, const StatementList& statements) {
    if (!statements.split_per_statement) return run_compiled_pass(pass, statements);
    run_pass_with(pass, [&] { run_spanned_statements(pass, statements); });
}

namespace {

// The compiled form's run of a block handed tables: a frame that sees only
// what they hold.
BlockResult run_block_in_frame(const StatementList& statements, VariableTable* shared, VariableTable* created) {
    Frame frame;
    if (shared) {
        for (const Binding& binding : *shared) {
            if (binding.name->global_slot < 0) frame.push(binding.name, binding.value, CellSide::Shared);
        }
    }
    if (created && created != shared) {
        for (const Binding& binding : *created) frame.push(binding.name, binding.value, CellSide::Created);
    }
    Run run(barrier_view(frame), Scope{&frame, &frame, 0});
    run_compiled_pass_of_any(run, statements);
    if (created) *created = created_names(frame, 0);
    return BlockResult{std::move(run.result), run.ended};
}

}  // namespace

BlockResult run_block(const StatementList& statements, VariableTable* shared, VariableTable* created) {
    check_stack_depth();
    // Every loop turn and call runs a block: a budget of runs ends any program.
    if (g_compiled_form) return run_block_in_frame(statements, shared, created);
    VariableTable local_shared;
    VariableTable local_created;
    if (shared && shared == created) {
        local_shared = *shared;  // snapshot: rebindings of existing names end with the run
        shared = &local_shared;
    }
    if (!shared) shared = &local_shared;
    if (!created) created = &local_created;
    Run run(shared, created);
    run_pass(run, statements);
    return BlockResult{std::move(run.result), run.ended};
}

Value& create_name(Run& run, Name name) {
    if (run.stacked()) return create_binding(run.scope, name);
    ValueRef fresh = make_ref<Value>();
    Value& value = *fresh;
    run.created()->set(name, std::move(fresh));
    return value;
}

void rebind_in_tables(Run& run, Name name, ValueRef value) {
    if (name->global_slot >= 0 || run.shared()->find_ref(name)) {
        run.shared()->set(name, std::move(value));
    } else {
        run.created()->set(name, std::move(value));
    }
}

void raise_unbound_operand(const Token& token, const char* statement) {
    raise_error(std::string(statement) + ": '" + std::string(token.text) + "' is bound nowhere");
}

void raise_incomplete_statement(const char* form) {
    raise_error(std::string("incomplete statement, expected: ") + form);
}
