// interp/evaluate.h — evaluating expressions, operands and calls.
// Expressions stay source text: a chain of operands and operators evaluated
// strictly from left to right, with no precedence.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "base/stack_guard.h"
#include "syntax/statement.h"
#include "value/operators.h"
#include "value/value.h"
#include "value/view.h"

// Evaluates an expression token: its parentheses are removed and its chain
// evaluated; a token without parentheses is a single operand.
Value evaluate_token(const Token& token, const View& view, bool run_blocks);
// Evaluates an expression given as text (eval, object text members).
Value evaluate_expression(std::string_view text, const View& view, bool run_blocks);
Value evaluate_operand(const Token& token, const View& view, bool run_blocks);

// Runs a brace operand at once, in a table made from the view; its value.
Value run_brace_operand(const Token& token, const View& view);
// The text a string or function literal token stands for (for a function, the
// whole token), made once and shared by every Value made from it.
SharedText literal_text(const Token& token, Tag tag);

// Calls the callee of a "$..." token with its arguments.
Value call_function(const Token& call, const View& view);
// The same, with the callee's value moved into `result` when the call returns.
void call_function_into(const Token& call, const View& view, Value& result);
// The compiled form's call of a token already cut into its shape, which has a
// callee, and compiled, after the stack check.
struct CompiledCall;
void call_compiled_checked(const CompiledCall& call, const View& view, Value& result);
inline void call_compiled_into(const CompiledCall& call, const View& view, Value& result) {
    check_stack_depth();
    call_compiled_checked(call, view, result);
}
// call_function_into for a call operand or statement, which remembers the
// call's compiled form once it is made, so that later calls go straight to
// call_compiled_into.
void call_operand_into(const Token& call, const CompiledCall*& compiled, const View& view, Value& result);

