// eval/value_text_member.cpp — the data-only operands behind object text
// members. The evaluator's chain combines them (left to right, "not" in front),
// but there is no table and nothing is ever run or called, so object text stays
// data however it nests.
#include "eval/value_text_member.h"

#include <string>
#include <vector>

#include "core/error.h"
#include "core/executor.h"
#include "core/splitter.h"
#include "eval/evaluate.h"
#include "eval/value_text.h"
#include "value/convert.h"

namespace {

using TokenList = std::vector<Token>;

Value read_chain(const TokenList& tokens, const std::string& whole);

Value data_operand(const Token& token, const std::string& whole) {
    const std::string& text = token.text;
    if (text.empty()) raise_error("object text: incomplete expression " + whole);
    switch (text.front()) {
    case 'C': return read_class_text(text);
    case '$': raise_error("object text holds a call, which is not data: " + text);
    case '(': return read_chain(split_inner(token).statements.front().tokens, text);
    case '{': {
        Value func;
        func.type = Tag::Func;
        func.text = text;
        return func;
    }
    case '"':
    case '\'': return make_string(std::string(strip_ends(text)));
    }
    if (text.find('.') != std::string::npos) return make_float(parse_float_text(text));
    return make_integer(parse_integer_text(text));
}

std::string incomplete_member(const std::string&, const void* whole) {
    return "object text: incomplete expression " + *static_cast<const std::string*>(whole);
}

Value data_operand_in(const Token& token, const void* whole) {
    return data_operand(token, *static_cast<const std::string*>(whole));
}

Value read_chain(const TokenList& tokens, const std::string& whole) {
    check_stack_depth();
    return evaluate_chain(tokens, OperandReader{data_operand_in, incomplete_member, &whole});
}

}  // namespace

Value read_member_value(const Token& token) {
    if (!token.text.empty() && token.text.front() == '(') {
        return read_chain(split_inner(token).statements.front().tokens, token.text);
    }
    return data_operand(token, token.text);
}
