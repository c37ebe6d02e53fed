// interp/function_call.h — the pieces of a call that every callee shares, and
// the compiled call of a function.
//
// The compiled call of a function: the caller's front, then the arguments
// (evaluated left to right) and `self` enter the callee's front, in front of
// the caller's view as one table, which is the caller's own table, shared,
// when the caller created no names. Seen from the body, that is the call table
// the plain path makes: the caller's names, its arguments and `self` entered
// on top.
#pragma once
#include <cstddef>
#include <vector>

#include "interp/compiled_expression.h"
#include "syntax/statement.h"
#include "value/value.h"
#include "value/view.h"

// The compiled parts of a call, made once per call token.
struct CompiledCall {
    const CompiledExpression* callee = nullptr;
    std::vector<const CompiledExpression*> arguments;  // when every argument compiled
    bool arguments_compiled = true;
    bool arguments_may_run_code = false;  // some argument may run code (a call, a block)
};

const CompiledCall& compile_call(const CallShape& shape);
inline const CompiledCall& compiled_call(const CallShape& shape) {
    if (const CompiledCall* made = shape.compiled.get<CompiledCall>()) return *made;
    return compile_call(shape);
}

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
inline bool fits_in_front(const CallShape& shape, const Value& callee, const View& view) {
    if (callee.type() != Tag::Func || shape.has_pass_list) return false;
    std::size_t count = (view.front ? view.front->count : 0) + argument_count(shape) + (callee.is_method() ? 1 : 0);
    return count <= Front::capacity;
}
// Calls the function; `callee_is_own` says the callee Value is the caller's
// own scratch rather than a variable's Value read in place. The function's
// value is moved into `result` when the call returns.
void call_with_front(const CallShape& shape, const Value& callee, bool callee_is_own, const View& view, Value& result);
