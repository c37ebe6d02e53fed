// value/value_text_member.h — reading the value of one object text member.
#pragma once
#include "syntax/statement.h"
#include "value/value.h"

// Evaluates a member's value token as data: a chain of data operands (quoted
// text, numbers, object text, brace blocks, parenthesised chains) joined by
// operators strictly from left to right. A brace block always becomes a
// "func", at any depth; a call is refused; no name is looked up.
Value read_member_value(const Token& token);
