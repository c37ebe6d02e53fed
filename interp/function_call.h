// interp/function_call.h — the pieces of a call that every callee shares, and
// the compiled call of a function.
//
// The compiled call of a function: the arguments (evaluated left to right),
// the caller's front bindings that they leave visible, and `self` make the
// callee's front, in front of the caller's view as one table, which is the
// caller's own table, shared, when the caller created no names. Seen from the
// body, that is the call table the plain path makes: the caller's names, its
// arguments and `self` entered on top. The whole call runs inline where it is
// made.
#pragma once
#include <cstddef>
#include <vector>

#include "interp/compiled_expression.h"
#include "interp/error_context.h"
#include "interp/executor.h"
#include "syntax/statement.h"
#include "value/value.h"
#include "value/view.h"

// The compiled parts of a call, made once per call token.
struct CompiledCall {
    const CallShape* shape = nullptr;  // the call's shape, which holds this
    const CompiledExpression* callee = nullptr;
    const CompiledOperand* callee_operand = nullptr;  // a callee of one operand, read in place where it can be
    // Room a front has for the caller's front and `self` beside the
    // arguments; -1 when there is a pass-list or the arguments do not fit.
    int front_room = -1;
    std::vector<const CompiledExpression*> arguments;  // when every argument compiled
    bool arguments_compiled = true;
    bool arguments_may_run_code = false;  // some argument may run code (a call, a block)
    Name plain_names[Front::capacity] = {};  // arg0, arg1, ... for the arguments that fit in a front
};

const CompiledCall& compile_call(const CallShape& shape);
inline const CompiledCall& compiled_call(const CallShape& shape) {
    if (const CompiledCall* made = shape.compiled.get<CompiledCall>()) return *made;
    return compile_call(shape);
}

// The call's argument list, split the first time the call needs it (the
// callee evaluated); raises the splitter's error then.
const StatementList& split_call_arguments(const CallShape& shape);
inline const StatementList& call_arguments(const CallShape& shape) {
    if (shape.arguments_split) return *shape.arguments;
    return split_call_arguments(shape);
}
// The number of arguments, once the argument list is split.
inline std::size_t argument_count(const CallShape& shape) { return shape.argument_count; }
// The name the index-th argument binds: the callee's parameter name, else
// arg0, arg1, ...; raises when the callee names fewer parameters.
Name named_argument(const Value& callee, std::size_t index);
inline Name argument_name_for(const Value& callee, std::size_t index) {
    if (callee.names_no_parameters()) return argument_name(static_cast<int>(index));
    return named_argument(callee, index);
}
Name self_name();
// The statements of a function's body, memoised in its shared source text.
const StatementList& split_function_body(const SharedText& source);
inline const StatementList& function_body(const SharedText& source) {
    if (source.shared && source.shared->body_split) return *source.shared->body_split;
    return split_function_body(source);
}

// Whether the callee is a function that can be called with a front: no
// pass-list, and its arguments, `self` and the caller's front fit in one.
[[gnu::always_inline]] inline bool fits_in_front(const CompiledCall& call, const Value& callee, const View& view) {
    if (callee.type() != Tag::Func) return false;
    int used = static_cast<int>(view.front ? view.front->count : 0) + (callee.is_method() ? 1 : 0);
    return used <= call.front_room;
}

// Names like GlobalTable entries stay out of the front, as a block drops them
// from the table it is handed: the GlobalTable entry is what the callee sees.
inline void enter_in_front(Front& front, Name name, ValueRef value) {
    if (name->global_slot < 0) front.enter(name, std::move(value));
}

// The argument's compiled form: from the call's memo when every argument
// compiled, else compiled now (which raises where evaluating would).
inline const CompiledExpression& argument_expression(const CompiledCall& call, std::size_t i) {
    if (call.arguments_compiled) return *call.arguments[i];
    return compiled_expression(call_arguments(*call.shape).statements.front().tokens[i]);
}

// The callee's front: the arguments, evaluated left to right in the caller's
// view (of which the new front is no part), then the caller's front bindings
// that no argument replaces, then `self`. That is the caller's front with the
// arguments and `self` entered on top of it, without copying a binding only
// to replace it.
[[gnu::always_inline]] inline void enter_call_front(Front& front, const CompiledCall& call, const Value& callee,
                                                    const View& view) {
    std::size_t arguments = argument_count(*call.shape);
    if (callee.names_no_parameters()) {
        // arg0, arg1, ...: distinct names, none of them a GlobalTable name.
        for (std::size_t i = 0; i < arguments; ++i) {
            front.append(call.plain_names[i], evaluate_compiled_ref_here(argument_expression(call, i), view, true));
        }
    } else {
        for (std::size_t i = 0; i < arguments; ++i) {
            // An argument read in place is copied before the next one runs.
            ValueRef argument = evaluate_compiled_ref_here(argument_expression(call, i), view, true);
            enter_in_front(front, named_argument(callee, i), std::move(argument));
        }
    }
    if (view.front) {
        for (const Binding& binding : *view.front) {
            if (!front.find_ref(binding.name)) front.append(binding.name, binding.value);
        }
    }
    if (callee.is_method() && callee.owner()) enter_in_front(front, self_name(), ValueRef(callee.owner()));
}

// The call of a function with a front: its body's block run, set up here so
// that its result is taken straight from the run into `result`. The callee
// may be a variable's Value read in place when no argument can change it: the
// run holds the body's text, which the body itself may replace.
[[gnu::always_inline]] inline void run_function_body(const CompiledCall& call, const Value& function, const View& view,
                                                     Value& result) {
    Front front;
    enter_call_front(front, call, function, view);
    SharedText body = function.text();
    VariableTable call_table = materialise_view(View{view.shared, view.created, view.globals});
    try {
        VariableTable created;
        Run run(&call_table, &created, front.count > 0 ? &front : nullptr);
        run.result_slot = &result;
        run_compiled_pass(run, function_body(body));
        if (run.result) {
            result = std::move(*run.result);
        } else if (!run.result_in_slot) {
            result = make_integer(0);
        }
    } catch (VelkError& error) {
        note_leaving_call(error.trace);
        throw;
    }
}

// The same for a callee read in place whose arguments may run code: a copy
// of it is called, since the arguments could change the variable's Value.
void call_copied_with_front(const CompiledCall& call, const Value& callee, const View& view, Value& result);

// Calls the function; `callee_is_own` says the callee Value is the caller's
// own scratch rather than a variable's Value read in place. The function's
// value is moved into `result` when the call returns.
[[gnu::always_inline]] inline void call_with_front(const CompiledCall& call, const Value& callee, bool callee_is_own,
                                                   const View& view, Value& result) {
    if (!callee_is_own && call.arguments_may_run_code) return call_copied_with_front(call, callee, view, result);
    run_function_body(call, callee, view, result);
}
