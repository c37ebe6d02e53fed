// eval/evaluate.h — evaluating expressions, operands, calls and operators.
// Expressions stay source text: a chain of operands and operators evaluated
// strictly from left to right, with no precedence.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/statement.h"
#include "value/value.h"
#include "value/view.h"

// Evaluates an expression token: its parentheses are removed and its chain
// evaluated; a token without parentheses is a single operand.
Value evaluate_token(const Token& token, const View& view, bool run_blocks);
// Evaluates an expression given as text (eval, object text members).
Value evaluate_expression(std::string_view text, const View& view, bool run_blocks);
Value evaluate_operand(const Token& token, const View& view, bool run_blocks);

// How a chain reads its operands, and the message for a chain that stops
// short (given the evaluator's own wording of the problem).
struct OperandReader {
    Value (*read)(const Token& token, const void* context);
    std::string (*incomplete)(const std::string& problem, const void* context);
    const void* context;
};

// Evaluates operands and operators strictly from left to right, with "not"
// in front of a pass, reading each operand through the reader.
Value evaluate_chain(const std::vector<Token>& tokens, const OperandReader& reader);

// Calls the callee of a "$..." token with its arguments.
Value call_function(const Token& call, const View& view);

Value apply_operator(const Value& left, const Value& right, std::string_view op);
bool values_equal(const Value& a, const Value& b);

// The interned name equal to the token's text, or nullptr (memoised).
Name token_name(const Token& token);
