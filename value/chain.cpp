// value/chain.cpp — evaluating a chain of operands and operators.
#include "value/chain.h"

#include "base/error.h"
#include "value/operators.h"

namespace {

using TokenList = std::vector<Token>;

}  // namespace

void negate_integer(Value& value, bool zero_or_less_is_false) {
    bool is_false = zero_or_less_is_false ? value.int_value() <= 0 : value.int_value() == 0;
    value.set_int_value(is_false ? 1 : 0);
    value.retag(Tag::Integer);
}

void negate_last(Value& value) { value.set_int_value(value.int_value() == 0 ? 1 : 0); }

namespace {

// One pass of the chain: an optional "not", an operand, and, unless the
// operand is the last token, an operator and its right operand.
struct Pass {
    bool negate = false;
    const Token* operand = nullptr;
    const Token* op = nullptr;
    const Token* right = nullptr;
};

Pass read_pass(const TokenList& tokens, std::size_t& next, const OperandReader& reader) {
    Pass pass;
    if (is_not_token(tokens[next].text)) {
        pass.negate = true;
        if (++next == tokens.size()) raise_error(reader.incomplete("'not' without an operand", reader.context));
    }
    pass.operand = &tokens[next++];
    if (next == tokens.size()) return pass;
    pass.op = &tokens[next++];
    if (next < tokens.size()) pass.right = &tokens[next++];
    return pass;
}

// left op right; an error on its way out gets the reader's note.
Value apply(const Value& left, const Value& right, std::string_view op, const OperandReader& reader) {
    if (!reader.note_failed_operation) return apply_operator(left, right, op);
    try {
        return apply_operator(left, right, op);
    } catch (VelkError& error) {
        reader.note_failed_operation(error, left, right, op);
        throw;
    }
}

// The right operand of a pass, checked once its left operand has been read.
const Token& right_operand(const Pass& pass, const OperandReader& reader) {
    if (!pass.right) {
        raise_error(reader.incomplete("operator '" + std::string(pass.op->text) + "' has no right operand", reader.context));
    }
    return *pass.right;
}

}  // namespace

Value evaluate_chain(const std::vector<Token>& tokens, const OperandReader& reader) {
    auto read = [&reader](const Token& token) { return reader.read(token, reader.context); };
    std::size_t next = 0;
    Pass first = read_pass(tokens, next, reader);
    Value left = read(*first.operand);
    if (!first.op) {
        if (first.negate) negate_last(left);
        return left;
    }
    Value accumulator = apply(left, read(right_operand(first, reader)), first.op->text, reader);
    if (first.negate) negate_integer(accumulator, true);
    while (next < tokens.size()) {
        const Token& pending = tokens[next++];
        if (next == tokens.size()) {
            raise_error(reader.incomplete("expression ends with the operator '" + std::string(pending.text) + "'", reader.context));
        }
        Pass pass = read_pass(tokens, next, reader);
        Value a = apply(accumulator, read(*pass.operand), pending.text, reader);
        if (pass.negate) negate_integer(a, false);
        if (!pass.op) {
            if (pass.negate) negate_last(a);
            return a;
        }
        accumulator = apply(a, read(right_operand(pass, reader)), pass.op->text, reader);
        if (pass.negate) negate_integer(accumulator, true);
    }
    return accumulator;
}
