// interp/function_call.cpp — the pieces of a call that every callee shares (its
// argument count and names, a function's body) and the compiled call of a
// function, which hands the body its arguments and `self` in a front.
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

// Names like GlobalTable entries stay out of the front, as a block drops them
// from the table it is handed: the GlobalTable entry is what the callee sees.
void enter_in_front(Front& front, Name name, ValueRef value) {
    if (name->global_slot < 0) front.enter(name, std::move(value));
}

// The argument's compiled form: from the call's memo when every argument
// compiled, else compiled now (which raises where evaluating would).
const CompiledExpression& argument_expression(const CompiledCall& call, const CallShape& shape, std::size_t i) {
    if (call.arguments_compiled) return *call.arguments[i];
    return compiled_expression(shape.arguments->statements.front().tokens[i]);
}

void enter_call_front(Front& front, const CallShape& shape, const Value& callee, const View& view) {
    const CompiledCall& call = compiled_call(shape);
    std::size_t arguments = argument_count(shape);
    for (std::size_t i = 0; i < arguments; ++i) {
        // An argument read in place is copied before the next one runs.
        ValueRef argument = evaluate_compiled_ref(argument_expression(call, shape, i), view, true);
        enter_in_front(front, argument_name_for(callee, i), std::move(argument));
    }
    if (callee.is_method() && callee.owner()) enter_in_front(front, self_name(), ValueRef(callee.owner()));
}

std::unique_ptr<CompiledCall> compile_call_parts(const CallShape& shape) {
    auto call = std::make_unique<CompiledCall>();
    call->callee = &compiled_expression(shape.callee);
    std::size_t arguments = argument_count(shape);
    try {
        for (std::size_t i = 0; i < arguments; ++i) {
            const CompiledExpression& argument = compiled_expression(shape.arguments->statements.front().tokens[i]);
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

void call_with_front(const CallShape& shape, const Value& callee, bool callee_is_own, const View& view, Value& result) {
    // A callee read in place stays so only when no argument can run code that
    // could change it before the body starts; the body keeps its own text.
    std::optional<Value> copy;
    if (!callee_is_own && compiled_call(shape).arguments_may_run_code) copy.emplace(callee);
    const Value& function = copy ? *copy : callee;
    Front front = view.front ? Front(*view.front) : Front();
    enter_call_front(front, shape, function, view);
    SharedText body = function.text();
    VariableTable call_table = materialise_view(View{view.shared, view.created, view.globals});
    try {
        // The body's block run, set up here so that its result is taken
        // straight from the run.
        check_stack_depth();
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

