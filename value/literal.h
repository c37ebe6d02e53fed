// value/literal.h — the forms a token can take as a value, told apart once for
// the expression evaluator, the list text reader and the object text reader.
#pragma once
#include <string_view>

#include "value/value.h"

enum class LiteralForm {
    Empty,          // no text at all
    ObjectText,     // begins with "C": object text C(...)
    Call,           // begins with "$"
    Parenthesised,  // begins with "(": an expression, or nested list text
    Brace,          // begins with "{": a function's source
    Quoted,         // begins with a double or a single quote
    Float,          // any other token holding a "."
    Integer,        // any other token
};

// The form of a token, by its first character (and a "." anywhere in it).
LiteralForm literal_form(std::string_view token);

// The Value of a token of the form Brace, Quoted, Float or Integer: a "func"
// holding the token, a "string" without the quotes, or a number read by the
// number readers (which raise "stold" or "stoi").
Value literal_scalar(std::string_view token, LiteralForm form);
