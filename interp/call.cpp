// interp/call.cpp — call_function: a call token's shape, its arguments and
// pass-list, the call table, and dispatch to functions, builtins and class
// instantiation.
#include <deque>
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


// An argument evaluated into a new Value of its own (the plain path's).
ValueRef evaluated_argument(const Token& token, const View& view) { return new_ref(evaluate_token(token, view, true)); }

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
    for (const Token& name : call_pass_list(shape).statements.front().tokens) {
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
    return *make_scaffold(std::move(members), origin, false);
}

// The builtin being run and what its call table holds, set around a native
// call and put back after it.
struct RunningNative {
    NativeFunction outer = g_running_native;
    bool outer_has_globals = g_call_table_has_globals;
    std::uint8_t outer_arguments = g_running_arguments;
    RunningNative(NativeFunction native, bool has_globals, std::uint8_t arguments = kArgumentsBuiltinsRead) {
        g_running_native = native;
        g_call_table_has_globals = has_globals;
        g_running_arguments = arguments;
    }
    ~RunningNative() {
        g_running_native = outer;
        g_call_table_has_globals = outer_has_globals;
        g_running_arguments = outer_arguments;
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

// The plain path's call: the view (or the pass-list) as one table, each
// argument entered, then `self`.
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

// ---- the compiled form's calls other than the usual call of a function

// An instantiation: the class body runs in the callee's frame, and the names
// it creates there become the new object's members.
void instantiate_in_frame(const CompiledCall& call, const Value& scaffold, const View& view, Value& result) {
    static const Name origin_name = intern_name("origin");
    Frame frame{Frame::Staged{}};
    bool barrier = open_callee_frame(frame, call, scaffold, view);
    const ValueRef* member = scaffold.attributes().find_ref(origin_name);
    if (!member) raise_error("cannot instantiate an object that has no member 'origin'");
    // Held here: the body may change the class it is run for.
    ValueRef origin = *member;
    Ref<StatementList> body = class_body(scaffold, *origin);
    ValueRef object;
    try {
        check_stack_depth();
        Run run(view, frame, barrier);
        run_compiled_pass(run, *body);
        object = make_scaffold(created_names(frame, 1), origin, false);
    } catch (VelkError& error) {
        note_leaving_call(error.trace);
        throw;
    }
    // No method refers to the new object as its owner: the caller's Value can
    // be the new one itself rather than a copy of it.
    if (object.unique()) {
        result = std::move(*object);
    } else {
        result = *object;
    }
}

// A builtin's table: its arguments and `self` entered over what it can read
// of the caller's names: the caller's bindings of the argument names it may
// read (a missing or optional argument is looked for in the calling scope);
// the builtins that read the whole scope get the whole view, and a call with
// a pass-list hands on only the names it lists.
VariableTable builtin_table(const Value& callee, const BuiltinTraits& traits, const View& view, HandedBindings* passed,
                            HandedBindings& arguments) {
    std::vector<Binding> entries;  // a later one of a name replaces an earlier one
    auto enter = [&entries](Name name, ValueRef& value) { entries.push_back(Binding{name, std::move(value)}); };
    VariableTable table;
    if (passed) {
        passed->for_each(enter);
    } else if (traits.reads_whole_scope) {
        table = materialise_view(view);
    } else {
        for (int i = 0; i < traits.arguments; ++i) {
            Name name = argument_name(i);
            if (const ValueRef* ref = view.find_ref(name)) entries.push_back(Binding{name, *ref});
        }
    }
    arguments.for_each(enter);
    if (callee.is_method() && callee.owner()) entries.push_back(Binding{self_name(), ValueRef(callee.owner())});
    if (table.empty()) return table_of_bindings(std::move(entries));
    return merge_tables(table, table_of_bindings(std::move(entries)));
}

// The builtin's call in general: any number of arguments, named ones, a
// pass-list, a table of the whole scope.
[[gnu::noinline]] void call_builtin_with_table(const CompiledCall& call, const Value& callee,
                                               const BuiltinTraits& traits, const View& view, Value& result) {
    HandedBindings arguments;
    evaluate_arguments(call, callee, view, arguments);
    std::optional<HandedBindings> passed;
    if (call.shape->has_pass_list) pass_list_bindings(*call.shape, view, passed.emplace());
    VariableTable table = builtin_table(callee, traits, view, passed ? &*passed : nullptr, arguments);
    try {
        RunningNative running(callee.native(), !passed, traits.arguments);
        result = callee.native()(table);
    } catch (VelkError& error) {
        note_leaving_call(error.trace);
        throw;
    }
}

// The tables the usual builtin calls are handed, one for each such call in
// progress (a builtin may call back into the program): kept from call to
// call, their entries let go of after each. A builtin that kept a hold on
// its table leaves it to itself; the next call makes another.
std::deque<VariableTable> g_builtin_tables;  // a deque: a table taken stays where it is
std::size_t g_builtin_depth = 0;

struct BuiltinTable {
    VariableTable& table;
    BuiltinTable() : table(take()) {}
    ~BuiltinTable() {
        --g_builtin_depth;
        if (table.data.unique()) {
            table.data->entries.clear();
            table.data->name_bits = 0;
            table.data->has_global_names = false;
        } else {
            table.clear();
        }
    }
    BuiltinTable(const BuiltinTable&) = delete;
    BuiltinTable& operator=(const BuiltinTable&) = delete;

    static VariableTable& take() {
        if (g_builtin_depth == g_builtin_tables.size()) g_builtin_tables.emplace_back();
        VariableTable& table = g_builtin_tables[g_builtin_depth++];
        if (!table.data) {
            table.data = make_ref<TableData>();
            table.data->entries.reserve(kArgumentsBuiltinsRead + 1);
        }
        return table;
    }
    // Enters a binding where its name goes (the table holds a few), a later
    // one of a name replacing an earlier one.
    void enter(Name name, ValueRef&& value) {
        BindingVector& entries = table.data->entries;
        auto at = entries.end();
        while (at != entries.begin() && (at - 1)->name > name) --at;
        if (at != entries.begin() && (at - 1)->name == name) {
            (at - 1)->value = std::move(value);
            return;
        }
        entries.insert(at, Binding{name, std::move(value)});
        table.data->name_bits |= name->bit;
        if (name->global_slot >= 0) table.data->has_global_names = true;
    }
};

// The binding of an argument that is one variable, or nullptr.
inline const ValueRef* variable_argument(const CompiledExpression& argument, const View& view) {
    if (!argument.single) return nullptr;
    Name name = token_name(*argument.passes.front().operand.token);
    return name ? view.find_ref(name) : nullptr;
}

// Arguments a builtin's usual table is filled with at most; more take the
// general call.
constexpr std::size_t arguments_entered_in_place = 8;

// A builtin worked out from its one argument: the argument's Value is
// handed over where the evaluation leaves it (the builtin runs no code).
[[gnu::noinline]] void call_of_first(const CompiledCall& call, NativeFunction native,
                                     Value (*of_first)(const Value&), const View& view, Value& result) {
    const CompiledExpression& expression = argument_expression(call, 0);
    Value scratch;
    const Value* in_place = single_in_place(expression, view);
    const Value& argument = in_place ? *in_place : evaluate_compiled(expression, view, true, scratch);
    try {
        RunningNative running(native, true, 1);
        result = of_first(argument);
    } catch (VelkError& error) {
        note_leaving_call(error.trace);
        throw;
    }
}

// The usual builtin call: a few arguments bound to arg0, arg1, ..., no
// pass-list, no `self`. A builtin that reads its arguments in place gets the
// Value of an argument that is one variable itself, when no argument can
// run code (which could change it before the builtin runs).
void call_builtin(const CompiledCall& call, const Value& callee, const View& view, Value& result) {
    NativeFunction native = callee.native();
    std::size_t count = arguments_of(call);
    if (call.traits_of != native) {
        call.traits = &builtin_traits(native);
        call.traits_of = native;
        call.of_first = count == 1 && !call.shape->has_pass_list ? call.traits->of_first : nullptr;
    }
    const BuiltinTraits& traits = *call.traits;
    if (call.of_first && callee.names_no_parameters() && !callee.is_method()) {
        return call_of_first(call, native, call.of_first, view, result);
    }
    if (traits.reads_whole_scope || call.shape->has_pass_list || count > arguments_entered_in_place ||
        !callee.names_no_parameters() || callee.is_method()) {
        return call_builtin_with_table(call, callee, traits, view, result);
    }
    BuiltinTable table;
    bool in_place = traits.reads_arguments_in_place && !call.arguments_may_run_code;
    for (std::size_t i = 0; i < count; ++i) {
        const CompiledExpression& argument = argument_expression(call, i);
        const ValueRef* variable = in_place ? variable_argument(argument, view) : nullptr;
        table.enter(argument_name(static_cast<int>(i)),
                    variable ? ValueRef(*variable) : evaluate_compiled_ref_here(argument, view, true));
    }
    for (std::size_t i = count; i < traits.arguments; ++i) {
        Name name = argument_name(static_cast<int>(i));
        if (const ValueRef* ref = view.find_ref(name)) table.enter(name, ValueRef(*ref));
    }
    try {
        RunningNative running(native, true, traits.arguments);
        result = native(table.table);
    } catch (VelkError& error) {
        note_leaving_call(error.trace);
        throw;
    }
}

// A callee that can be called with no run (a string, a number, a list...):
// its arguments are evaluated for their effects, and the call gives nothing.
void call_uncallable(const CompiledCall& call, const Value& callee, const View& view, Value& result) {
    HandedBindings arguments;
    evaluate_arguments(call, callee, view, arguments);
    result = Value();
}

void call_by_type(const CompiledCall& call, const Value& callee, bool callee_is_own, const View& view,
                  Value& result) {
    switch (callee.type()) {
    case Tag::Func: return call_function_value(call, callee, callee_is_own, view, result);
    case Tag::Scaffold: return instantiate_in_frame(call, callee, view, result);
    case Tag::Cfunc: return call_builtin(call, callee, view, result);
    default: return call_uncallable(call, callee, view, result);
    }
}

// A variable's callee that is no function, or a callee that is evaluated. A
// variable's Value is copied when the arguments may run code, since they
// could change it.
[[gnu::noinline]] void call_other(const CompiledCall& call, const Value* variable, const View& view, Value& result) {
    Value scratch;
    const Value& callee = variable ? *variable : evaluate_compiled(*call.callee, view, true, scratch);
    bool is_own = &callee == &scratch;
    if (!is_own && call.arguments_may_run_code && callee.type() != Tag::Func) {
        Value copy(callee);
        return call_by_type(call, copy, true, view, result);
    }
    call_by_type(call, callee, is_own, view, result);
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

const StatementList& split_call_pass_list(const CallShape& shape) {
    shape.pass_list = split_call_text(shape, shape.pass_text);
    return *shape.pass_list;
}

void call_compiled_checked(const CompiledCall& call, const View& view, Value& result) {
    // The usual callee, a variable holding a function, is read without an
    // evaluation and called inline.
    const Value* variable = call.callee_operand ? variable_or_constant(*call.callee_operand, view) : nullptr;
    if (variable) {
        if (variable->type() == Tag::Func) return call_function_value(call, *variable, false, view, result);
        // A builtin handed its one argument directly, as call_builtin would.
        if (variable->type() == Tag::Cfunc && call.of_first && variable->is_plain() &&
            variable->native() == call.traits_of) {
            return call_of_first(call, call.traits_of, call.of_first, view, result);
        }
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
