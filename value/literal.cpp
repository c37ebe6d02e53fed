// value/literal.cpp — classifying tokens and reading scalar literals.
#include "value/literal.h"

#include <string>

#include "value/convert.h"

// Only the first character decides the form. A number is told apart only by holding a ".": "C(1)"
// is ObjectText, "-2.5" is Float, and "abc" falls through to Integer.
LiteralForm literal_form(std::string_view token) {
    if (token.empty()) return LiteralForm::Empty;
    switch (token.front()) {
    case 'C': return LiteralForm::ObjectText;
    case '$': return LiteralForm::Call;
    case '(': return LiteralForm::Parenthesised;
    case '{': return LiteralForm::Brace;
    case '"':
    case '\'': return LiteralForm::Quoted;
    }
    return token.find('.') != std::string_view::npos ? LiteralForm::Float : LiteralForm::Integer;
}

Value literal_scalar(std::string_view token, LiteralForm form) {
    switch (form) {
    case LiteralForm::Brace: return make_func(SharedText(std::string(token)));
    // Drops the first and last characters, whatever they are: the token "ab" written inside double
    // quotes gives ab.
    case LiteralForm::Quoted: return make_string(std::string(token.substr(1, token.size() - 2)));
    case LiteralForm::Float: return make_float(parse_float_text(token));
    // Integer, and any other form handed in, is read as an integer.
    default: return make_integer(parse_integer_text(token));
    }
}
