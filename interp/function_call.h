// interp/function_call.h — the pieces of a call that every callee shares, and
// the compiled call of a function.
//
// The compiled call of a function or a class: the arguments are evaluated left
// to right in the caller's view, then the callee runs in a frame of its own
// that holds them (after the names a pass-list hands on, and before `self`),
// above the caller's bindings. Seen from the body, that is the call table the
// plain path makes: the caller's names, its arguments and `self` entered on
// top. The call of a function runs inline where it is made.
#pragma once
#include <cstddef>
#include <memory>
#include <new>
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
    std::vector<const CompiledExpression*> arguments;  // when every argument compiled
    bool arguments_compiled = true;
    bool arguments_may_run_code = false;  // some argument may run code (a call, a block)
    // The traits of the builtin the call called last, and that builtin.
    mutable NativeFunction traits_of = nullptr;
    mutable const BuiltinTraits* traits = nullptr;
    // That builtin worked out from its first argument, when this call gives
    // it exactly one argument and no pass-list: it is handed it directly.
    mutable Value (*of_first)(const Value&) = nullptr;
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
// The call's pass-list, split the first time the call needs it (the
// arguments evaluated); raises the splitter's error then.
const StatementList& split_call_pass_list(const CallShape& shape);
inline const StatementList& call_pass_list(const CallShape& shape) {
    if (shape.pass_list) return *shape.pass_list;
    return split_call_pass_list(shape);
}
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

// Names with their Values, as a call hands them to its callee: the arguments
// (new Values) or the names of a pass-list (the caller's Values themselves).
// The first few are kept here, made only as they are added; the rest in a
// vector made only when they do not fit.
struct HandedBindings {
    static constexpr std::size_t kept_here = 6;
    std::size_t count = 0;
    union {
        Binding entries[kept_here];  // the first min(count, kept_here) are made
    };
    std::unique_ptr<std::vector<Binding>> rest;

    HandedBindings() {}
    HandedBindings(const HandedBindings&) = delete;
    HandedBindings& operator=(const HandedBindings&) = delete;
    ~HandedBindings() {
        for (std::size_t i = 0; i < count && i < kept_here; ++i) entries[i].~Binding();
    }

    void add(Name name, ValueRef value) {
        if (count < kept_here) {
            new (&entries[count]) Binding{name, std::move(value)};
        } else {
            if (!rest) rest = std::make_unique<std::vector<Binding>>();
            rest->push_back(Binding{name, std::move(value)});
        }
        ++count;
    }
    template <typename Visit>
    void for_each(Visit&& visit) {
        for (std::size_t i = 0; i < count && i < kept_here; ++i) visit(entries[i].name, entries[i].value);
        if (rest) {
            for (Binding& binding : *rest) visit(binding.name, binding.value);
        }
    }
};

// The argument's compiled form: from the call's memo when every argument
// compiled, else compiled now (which raises where evaluating would).
inline const CompiledExpression& argument_expression(const CompiledCall& call, std::size_t i) {
    if (call.arguments_compiled) return *call.arguments[i];
    return compiled_expression(call_arguments(*call.shape).statements.front().tokens[i]);
}

// The number of the call's arguments; its argument text is split now when it
// was not yet (the callee is evaluated by now).
inline std::size_t arguments_of(const CompiledCall& call) {
    if (call.shape->has_arguments && !call.shape->arguments_split) call_arguments(*call.shape);
    return argument_count(*call.shape);
}
// The arguments, evaluated left to right in the caller's view, each into a new
// Value, handed to `take` with the name it binds.
template <typename Take>
[[gnu::always_inline]] inline void for_each_argument(const CompiledCall& call, const Value& callee, const View& view,
                                                     Take&& take) {
    std::size_t count = arguments_of(call);
    bool plain_names = callee.names_no_parameters();
    for (std::size_t i = 0; i < count; ++i) {
        // An argument read in place is copied before the next one runs.
        ValueRef argument = evaluate_compiled_ref_here(argument_expression(call, i), view, true);
        take(plain_names ? argument_name(static_cast<int>(i)) : named_argument(callee, i), std::move(argument));
    }
}
inline void evaluate_arguments(const CompiledCall& call, const Value& callee, const View& view,
                               HandedBindings& arguments) {
    for_each_argument(call, callee, view, [&](Name name, ValueRef&& argument) { arguments.add(name, std::move(argument)); });
}
// The same, staged in the callee's frame, which is not open yet; names like
// GlobalTable entries stay out (the body's run enters the GlobalTable on top
// of its table).
[[gnu::always_inline]] inline void stage_arguments(const CompiledCall& call, const Value& callee, const View& view,
                                                   Frame& frame) {
    for_each_argument(call, callee, view, [&](Name name, ValueRef&& argument) {
        if (name->global_slot < 0) frame.stage(name, std::move(argument));
    });
}
// `self` for a bound method, staged last: it replaces an argument of that name.
inline void stage_self(const Value& callee, Frame& frame) {
    if (callee.is_method() && callee.owner()) frame.stage(self_name(), ValueRef(callee.owner()));
}
// The names of the call's pass-list that the caller's view holds, with the
// caller's Values themselves.
void pass_list_bindings(const CallShape& shape, const View& view, HandedBindings& passed);

// Stages what a callee is handed in its frame and opens the frame: the
// caller's names (staged only when the caller sees a table; a pass-list's
// names instead), then the arguments, each replacing a binding of the same
// name, then `self`. True when the body's view has a barrier at the frame:
// the frame holds all the body sees.
bool open_callee_frame(Frame& frame, const CompiledCall& call, const Value& callee, const View& view);

// The body's block run of a function called in `frame`, which holds what the
// callee was handed; its result is taken straight from the run into
// `result`.
[[gnu::always_inline]] inline void run_body_in_frame(Frame& frame, const View& view, bool barrier,
                                                     const SharedText& body, Value& result) {
    try {
        Run run(view, frame, barrier);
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

// The call of a function handed a pass-list or a table.
void run_function_handed(const CompiledCall& call, const Value& function, const View& view, Value& result);

// The call of a function: its body's block run in a frame of its own, set up
// here. The callee may be a variable's Value read in place when no argument
// can change it: the run holds the body's text, which the body itself may
// replace.
[[gnu::always_inline]] inline void run_function_body(const CompiledCall& call, const Value& function, const View& view,
                                                     Value& result) {
    if (call.shape->has_pass_list || !view.stacked) return run_function_handed(call, function, view, result);
    Frame frame{Frame::Staged{}};
    stage_arguments(call, function, view, frame);
    stage_self(function, frame);
    SharedText body = function.text();
    frame.open(function.names_no_parameters());  // arg0, arg1, ... and self name no name twice
    run_body_in_frame(frame, view, false, body, result);
}

// The same for a callee read in place whose arguments may run code: a copy
// of it is called, since the arguments could change the variable's Value.
void call_copied_function(const CompiledCall& call, const Value& callee, const View& view, Value& result);

// Calls the function; `callee_is_own` says the callee Value is the caller's
// own scratch rather than a variable's Value read in place. The function's
// value is moved into `result` when the call returns.
[[gnu::always_inline]] inline void call_function_value(const CompiledCall& call, const Value& callee,
                                                       bool callee_is_own, const View& view, Value& result) {
    if (!callee_is_own && call.arguments_may_run_code) return call_copied_function(call, callee, view, result);
    run_function_body(call, callee, view, result);
}
