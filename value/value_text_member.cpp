// value/value_text_member.cpp — the data-only operands behind object text
// members. The evaluator's chain combines them (left to right, "not" in front),
// but there is no table and nothing is ever run or called, so object text stays
// data however it nests.
#include "value/value_text_member.h"

#include <string>
#include <vector>

#include "base/error.h"
#include "base/stack_guard.h"
#include "syntax/splitter.h"
#include "value/chain.h"
#include "value/literal.h"
#include "value/value_text.h"

namespace {

using TokenList = std::vector<Token>;

Value read_chain(const TokenList& tokens, std::string_view whole);

Value data_operand(const Token& token, std::string_view whole) {
    std::string_view text = token.text;
    LiteralForm form = literal_form(text);
    switch (form) {
    case LiteralForm::Empty: raise_error("object text: incomplete expression " + std::string(whole));
    case LiteralForm::ObjectText: return read_class_token(token);
    case LiteralForm::Call: raise_error("object text holds a call, which is not data: " + std::string(text));
    case LiteralForm::Parenthesised: return read_chain(split_inner(token).statements.front().tokens, text);
    default: return literal_scalar(text, form);
    }
}

std::string incomplete_member(const std::string&, const void* whole) {
    return "object text: incomplete expression " + std::string(*static_cast<const std::string_view*>(whole));
}

Value data_operand_in(const Token& token, const void* whole) {
    return data_operand(token, *static_cast<const std::string_view*>(whole));
}

Value read_chain(const TokenList& tokens, std::string_view whole) {
    check_stack_depth();
    return evaluate_chain(tokens, OperandReader{data_operand_in, incomplete_member, &whole, nullptr});
}

}  // namespace

Value read_member_value(const Token& token) {
    if (!token.text.empty() && token.text.front() == '(') {
        return read_chain(split_inner(token).statements.front().tokens, token.text);
    }
    return data_operand(token, token.text);
}
