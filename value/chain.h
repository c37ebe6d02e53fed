// value/chain.h — an expression chain: operands and operators taken strictly
// from left to right, with no precedence, and "not" in front of a pass.
//
// The chain does not know where its operands come from: the interpreter reads
// them against a table of variables (and may run code), object text reads them
// as data only. Both go through this one chain.
#pragma once
#include <string>
#include <vector>

#include "base/error.h"
#include "syntax/statement.h"
#include "value/value.h"

// How a chain reads its operands, the message for a chain that stops short
// (given the chain's own wording of the problem), and what an operation that
// raised adds to the error on its way out (nothing when null).
struct OperandReader {
    Value (*read)(const Token& token, const void* context);
    std::string (*incomplete)(const std::string& problem, const void* context);
    const void* context;
    void (*note_failed_operation)(VelkError& error, const Value& left, const Value& right, std::string_view op);
};

inline bool is_not_token(std::string_view text) {
    return text.size() == 3 && text[0] == 'n' && text[1] == 'o' && text[2] == 't';
}

// The two negations of "not": after an operation the result becomes the
// integer 1 when the operation's integer payload was false (0, or with
// zero_or_less_is_false also below 0), else 0; before a lone last operand only
// the integer payload flips between 0 and 1 and the tag stays.
void negate_integer(Value& value, bool zero_or_less_is_false);
void negate_last(Value& value);

// Evaluates the tokens of one expression, reading each operand through the reader.
Value evaluate_chain(const std::vector<Token>& tokens, const OperandReader& reader);
