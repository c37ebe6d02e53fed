// interp/function_call.cpp — the pieces of a call that every callee shares (its
// argument count and names, a function's body) and the compiled call of a
// function, which hands the body its arguments and `self` in its frame.
#include "interp/function_call.h"

#include <memory>
#include <optional>
#include <string>

#include "base/error.h"
#include "base/stack_guard.h"
#include "interp/error_context.h"
#include "interp/executor.h"
#include "syntax/splitter.h"

Name named_argument(const Value& callee, std::size_t index) {
    const NameList& names = callee.arg_names();
    if (index >= names.size()) {
        raise_error("too many arguments: the callee names only " + std::to_string(names.size()) + " of them");
    }
    return names.name(index);
}

const StatementList& split_function_body(const SharedText& source) {
    static const Ref<StatementList> empty_body = split_source("");
    if (!source.shared) return *empty_body;
    TextBuffer& buffer = *source.shared;
    if (!buffer.body_split) {
        buffer.body_split = buffer.origin ? split_region(*buffer.origin, strip_ends(std::string_view(
                                                buffer.origin->bytes).substr(buffer.origin_offset, buffer.bytes.size())))
                                          : split_source(strip_ends(buffer.bytes));
    }
    return *buffer.body_split;
}

Name self_name() {
    static const Name name = intern_name("self");
    return name;
}

namespace {

std::unique_ptr<CompiledCall> compile_call_parts(const CallShape& shape) {
    auto call = std::make_unique<CompiledCall>();
    call->shape = &shape;
    call->callee = &compiled_expression(shape.callee);
    if (call->callee->single) call->callee_operand = &call->callee->passes.front().operand;
    // The arguments are compiled ahead, which splits their text: a text that
    // does not split waits until the call is made, whose callee comes first.
    std::size_t arguments = 0;
    try {
        if (shape.has_arguments) call_arguments(shape);
        arguments = argument_count(shape);
        for (std::size_t i = 0; i < arguments; ++i) {
            const CompiledExpression& argument = compiled_expression(call_arguments(shape).statements.front().tokens[i]);
            call->arguments.push_back(&argument);
            call->arguments_may_run_code = call->arguments_may_run_code || argument.may_run_code;
        }
    } catch (const ParseError&) {
        call->arguments_compiled = false;
    } catch (const VelkError&) {
        call->arguments_compiled = false;
    }
    if (!call->arguments_compiled) {
        call->arguments.clear();
        call->arguments_may_run_code = true;
    }
    return call;
}

}  // namespace

const CompiledCall& compile_call(const CallShape& shape) {
    return shape.compiled.put(compile_call_parts(shape).release());
}

// A callee read in place whose arguments may run code is copied first: the
// arguments could change the variable's Value.
void call_copied_function(const CompiledCall& call, const Value& callee, const View& view, Value& result) {
    Value copy(callee);
    run_function_body(call, copy, view, result);
}

void run_function_handed(const CompiledCall& call, const Value& function, const View& view, Value& result) {
    Frame frame{Frame::Staged{}};
    bool barrier = open_callee_frame(frame, call, function, view);
    SharedText body = function.text();
    run_body_in_frame(frame, view, barrier, body, result);
}

namespace {

// The pass-list's names that the caller's view holds, staged with the
// caller's Values themselves (GlobalTable names aside: the body's run enters
// the GlobalTable on top).
void stage_passed_names(const StatementList& pass_list, const View& view, Frame& frame) {
    for (const Token& name : pass_list.statements.front().tokens) {
        Name interned = token_name(name);
        if (!interned || interned->global_slot >= 0) continue;
        if (const ValueRef* ref = view.find_ref(interned)) frame.stage(interned, *ref);
    }
}

}  // namespace

void pass_list_bindings(const CallShape& shape, const View& view, HandedBindings& passed) {
    for (const Token& name : call_pass_list(shape).statements.front().tokens) {
        Name interned = token_name(name);
        if (const ValueRef* ref = view.find_ref(interned)) passed.add(interned, *ref);
    }
}

bool open_callee_frame(Frame& frame, const CompiledCall& call, const Value& callee, const View& view) {
    const CallShape& shape = *call.shape;
    if (!shape.has_pass_list && view.stacked) {  // the usual call: only the arguments and self
        stage_arguments(call, callee, view, frame);
        stage_self(callee, frame);
        frame.open(callee.names_no_parameters());
        return false;
    }
    if (shape.has_pass_list && shape.pass_list) {
        // The pass-list is split already: its names are looked up first (the
        // arguments cannot rebind the caller's names) and staged before the
        // arguments, which replace them.
        stage_passed_names(*shape.pass_list, view, frame);
        stage_arguments(call, callee, view, frame);
        stage_self(callee, frame);
        frame.open();
        return true;
    }
    // The arguments come first, then the pass-list is read (its text split
    // then); its names are staged before the arguments, which replace them.
    HandedBindings arguments;
    evaluate_arguments(call, callee, view, arguments);
    if (shape.has_pass_list) {
        HandedBindings passed;
        pass_list_bindings(shape, view, passed);
        passed.for_each([&frame](Name name, ValueRef& value) {
            if (name->global_slot < 0) frame.stage(name, std::move(value));
        });
    } else if (!view.stacked) {
        for_each_seen(view, [&frame](Name name, const ValueRef& value) {
            if (name->global_slot < 0) frame.stage(name, value);
        });
    }
    arguments.for_each([&frame](Name name, ValueRef& value) {
        if (name->global_slot < 0) frame.stage(name, std::move(value));
    });
    stage_self(callee, frame);
    frame.open();
    return shape.has_pass_list || !view.stacked;
}
