// eval/value_text_member.cpp — the data-only expression reader behind object
// text members. It follows the evaluator's chain rules (left to right, "not" in
// front) but has no table and never runs or calls anything, so object text
// stays data however it nests.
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

// Sets the integer payload to the negation of a truth value and the tag to
// "integer" (after an operation) or keeps the tag (for a lone operand).
void negate(Value& value, bool zero_or_less_is_false, bool make_integer_tag) {
    bool is_false = zero_or_less_is_false ? value.int_value <= 0 : value.int_value == 0;
    if (make_integer_tag) value.type = Tag::Integer;
    value.int_value = is_false ? 1 : 0;
    note_payload(value);
}

Value read_chain(const TokenList& tokens, const std::string& whole) {
    check_stack_depth();
    Value accumulator = make_integer(0);
    const Token* pending = nullptr;
    std::size_t next = 0;
    auto take_operand = [&]() -> Value {
        if (next == tokens.size()) raise_error("object text: incomplete expression " + whole);
        return data_operand(tokens[next++], whole);
    };
    while (next < tokens.size()) {
        bool negation = tokens[next].text == "not";
        if (negation) ++next;
        Value a = take_operand();
        if (pending) {
            a = apply_operator(accumulator, a, pending->text);
            if (negation) negate(a, false, true);
        }
        if (next == tokens.size()) {
            if (negation) negate(a, false, false);
            return a;
        }
        const Token& op = tokens[next++];
        Value b = take_operand();
        accumulator = apply_operator(a, b, op.text);
        if (negation) negate(accumulator, true, true);
        if (next == tokens.size()) return accumulator;
        pending = &tokens[next++];
        if (next == tokens.size()) raise_error("object text: incomplete expression " + whole);
    }
    return accumulator;
}

}  // namespace

Value read_member_value(const Token& token) {
    if (!token.text.empty() && token.text.front() == '(') {
        return read_chain(split_inner(token).statements.front().tokens, token.text);
    }
    return data_operand(token, token.text);
}
