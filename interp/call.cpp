// interp/call.cpp — call_function: a call token's shape, its arguments and
// pass-list, the call table, and dispatch to functions, builtins and class
// instantiation.
#include <string>

#include "base/error.h"
#include "base/stack_guard.h"
#include "interp/compiled_expression.h"
#include "interp/function_call.h"
#include "interp/error_context.h"
#include "interp/evaluate.h"
#include "interp/path_switch.h"
#include "interp/executor.h"
#include "syntax/call_shape.h"
#include "syntax/splitter.h"
#include "value/convert.h"
#include "value/global_table.h"
#include "value/scaffold.h"

namespace {

bool is_blank_text(const StatementList& list) {
    return list.statements.size() == 1 && list.statements.front().tokens.size() == 1 &&
           list.statements.front().tokens.front().text.empty();
}

// The compiled form cuts a call without looking past its callee where it
// can; the plain path cuts it at every "$".
const CallShape& call_shape(const Token& call) {
    if (!call.call_shape) call.call_shape = g_compiled_form ? cut_call(call) : cut_call_at_every_dollar(call);
    return *call.call_shape;
}

const StatementList& pass_list(const CallShape& shape) {
    if (!shape.pass_list) shape.pass_list = split_call_text(shape, shape.pass_text);
    return *shape.pass_list;
}

// An argument evaluated into a new Value of its own; one read in place is
// copied before the next one runs.
ValueRef evaluated_argument(const Token& token, const View& view) {
    return g_compiled_form ? evaluate_compiled_ref(compiled_expression(token), view, true)
                           : new_ref(evaluate_token(token, view, true));
}

// Above this many arguments they are entered in the call table at once.
constexpr std::size_t arguments_entered_one_by_one = 16;

// Evaluates the arguments left to right into new Values entered in the call
// table under their argument names. The call table may already hold the
// caller's names: evaluation cannot rebind them, so the order does not show.
void bind_arguments(VariableTable& call_table, const CallShape& shape, const Value& callee, const View& view) {
    if (!shape.has_arguments || shape.arguments_empty) return;
    const auto& tokens = call_arguments(shape).statements.front().tokens;
    if (tokens.size() <= arguments_entered_one_by_one) {
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            ValueRef argument = evaluated_argument(tokens[i], view);  // before its name, which may raise
            call_table.set(argument_name_for(callee, i), std::move(argument));
        }
        return;
    }
    std::vector<Binding> arguments;
    arguments.reserve(tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        ValueRef argument = evaluated_argument(tokens[i], view);
        arguments.push_back(Binding{argument_name_for(callee, i), std::move(argument)});
    }
    call_table = merge_tables(call_table, table_of_bindings(std::move(arguments)));
}

// The caller's Values of the pass-list's names that it holds, entered where
// no argument has its name: the arguments replace them.
void enter_passed(VariableTable& call_table, const CallShape& shape, const View& view) {
    for (const Token& name : pass_list(shape).statements.front().tokens) {
        Name interned = token_name(name);
        if (call_table.find_ref(interned)) continue;
        if (const ValueRef* ref = view.find_ref(interned)) call_table.set(interned, *ref);
    }
}

// The statements of a class body, split once per text: the scaffold's memo is
// found by the identity of the origin's text buffer, else by the text itself.
Ref<StatementList> class_body(const Value& scaffold, const Value& origin) {
    ParseCache* cache = scaffold.cache_holder();
    bool is_text = origin.type() == Tag::String || origin.type() == Tag::Func;
    TextBuffer* buffer = is_text ? origin.text().shared.get() : nullptr;
    if (g_compiled_form && cache && cache->cached_body && buffer && cache->cached_origin.get() == buffer) {
        return cache->cached_body;
    }
    std::string body_text(strip_ends(text_of(origin)));
    if (!cache) return split_source(body_text);
    // The memo holds a body only once one was split: an empty cached text
    // alone (a fresh or cleared cache) says nothing about an empty body text.
    if (!cache->cached_body || cache->cached_code != body_text) {
        cache->cached_body = split_source(body_text);
        cache->cached_code = std::move(body_text);
    }
    cache->cached_origin = Ref<TextBuffer>(buffer);
    return cache->cached_body;
}

Value instantiate(const Value& scaffold, VariableTable& call_table) {
    static const Name origin_name = intern_name("origin");
    const ValueRef* member = scaffold.attributes().find_ref(origin_name);
    if (!member) raise_error("cannot instantiate an object that has no member 'origin'");
    // Held here: the body may change the class it is run for.
    ValueRef origin = *member;
    Ref<StatementList> body = class_body(scaffold, *origin);
    VariableTable members;
    run_block(*body, &call_table, &members);
    ValueRef object = make_scaffold(std::move(members), origin, false);
    // No method refers to the new object as its owner: the caller's Value can
    // be the new one itself rather than a copy of it.
    if (g_compiled_form && object.unique()) return std::move(*object);
    return *object;
}

// The builtin being run and what its call table holds, set around a native
// call and put back after it.
struct RunningNative {
    NativeFunction outer = g_running_native;
    bool outer_has_globals = g_call_table_has_globals;
    RunningNative(NativeFunction native, bool has_globals) {
        g_running_native = native;
        g_call_table_has_globals = has_globals;
    }
    ~RunningNative() {
        g_running_native = outer;
        g_call_table_has_globals = outer_has_globals;
    }
    RunningNative(const RunningNative&) = delete;
    RunningNative& operator=(const RunningNative&) = delete;
};

// The callee may be a variable's Value read in place: what the run needs of
// it is taken before the body can change it. A function's body run enters
// the GlobalTable on top of the call table; a builtin's call table holds it
// only when the call gave no pass-list.
Value dispatch(const Value& callee, VariableTable& call_table, bool has_pass_list) {
    switch (callee.type()) {
    case Tag::Func: {
        SharedText body = callee.text();
        return run_block(function_body(body), &call_table, nullptr).value();
    }
    case Tag::Scaffold: return instantiate(callee, call_table);
    case Tag::Cfunc: {
        RunningNative running(callee.native(), !has_pass_list);
        return callee.native()(call_table);
    }
    default: return Value();
    }
}

// The call with a table: the view (or the pass-list) as one table, each
// argument entered, then `self`; the callee is the caller's own copy, or a
// variable's Value that no argument can change.
Value call_with_table(const CallShape& shape, const Value& callee, const View& view) {
    if (shape.has_arguments) call_arguments(shape);  // the callee is evaluated: its arguments are split now
    VariableTable call_table;
    if (shape.has_pass_list) {
        bind_arguments(call_table, shape, callee, view);
        enter_passed(call_table, shape, view);
    } else {
        std::size_t room = argument_count(shape) <= arguments_entered_one_by_one ? argument_count(shape) : 0;
        call_table = materialise_view(view, room + (callee.is_method() ? 1 : 0));
        bind_arguments(call_table, shape, callee, view);
    }
    if (callee.is_method() && callee.owner()) call_table.set(self_name(), ValueRef(callee.owner()));
    try {
        return dispatch(callee, call_table, shape.has_pass_list);
    } catch (VelkError& error) {
        note_leaving_call(error.trace);
        throw;
    }
}

// A variable's callee that cannot be called with a front (the caller looked),
// or a callee that is evaluated.
[[gnu::noinline]] void call_other(const CompiledCall& call, const Value* variable, const View& view, Value& result) {
    const CallShape& shape = *call.shape;
    Value scratch;
    const Value& callee = variable ? *variable : evaluate_compiled(*call.callee, view, true, scratch);
    if (!variable && fits_in_front(call, callee, view)) {
        return call_with_front(call, callee, &callee == &scratch, view, result);
    }
    if (&callee == &scratch || !call.arguments_may_run_code) {
        result = call_with_table(shape, callee, view);
    } else {
        result = call_with_table(shape, Value(callee), view);  // a copy: the arguments could change the variable's Value
    }
}

}  // namespace

const StatementList& split_call_arguments(const CallShape& shape) {
    Ref<StatementList> list = split_call_text(shape, shape.argument_text);
    shape.arguments_empty = is_blank_text(*list);
    if (!shape.arguments_empty) shape.argument_count = static_cast<std::uint32_t>(list->statements.front().tokens.size());
    shape.arguments = std::move(list);
    shape.arguments_split = true;
    return *shape.arguments;
}

void call_compiled_checked(const CompiledCall& call, const View& view, Value& result) {
    // The usual callee, a variable holding a function, is read without an
    // evaluation and called with a front.
    const Value* variable = call.callee_operand ? variable_or_constant(*call.callee_operand, view) : nullptr;
    if (variable && fits_in_front(call, *variable, view)) {
        return call_with_front(call, *variable, false, view, result);
    }
    call_other(call, variable, view, result);
}

void call_function_into(const Token& call, const View& view, Value& result) {
    if (call.text.empty() || call.text.front() != '$') {
        result = Value();
        return;
    }
    check_stack_depth();
    const CallShape& shape = call_shape(call);
    if (shape.callee.text.empty()) raise_error("call '" + std::string(call.text) + "' has no callee");
    if (g_compiled_form) return call_compiled_checked(compiled_call(shape), view, result);
    result = call_with_table(shape, evaluate_token(shape.callee, view, true), view);
}

void call_operand_into(const Token& call, const CompiledCall*& compiled, const View& view, Value& result) {
    call_function_into(call, view, result);
    compiled = &compiled_call(*call.call_shape);  // cut with a callee and compiled, or the call above raised
}

Value call_function(const Token& call, const View& view) {
    Value result;
    call_function_into(call, view, result);
    return result;
}
