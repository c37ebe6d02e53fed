// interp/evaluate.h — evaluating expressions, operands and calls.
// Expressions stay source text: a chain of operands and operators evaluated
// strictly from left to right, with no precedence.
#pragma once
#include <string>
#include <string_view>
#include <vector>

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

// Calls the callee of a "$..." token with its arguments.
Value call_function(const Token& call, const View& view);

