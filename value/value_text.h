// value/value_text.h — list text "(...)" and object text "C(...)": writing and reading.
// Both forms are plain text without escaping; reading them never runs code.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "syntax/statement.h"
#include "value/value.h"

std::string encode_list_text(const ItemList& items);
std::string encode_class_text(const Value& value);
// The same texts appended to `out`, which nested levels write into as well.
void append_list_text(std::string& out, const ItemList& items);
void append_class_text(std::string& out, const Value& value);

RefVector parse_list_text(std::string_view text);
Value read_class_text(std::string_view text);
// Object text standing as a token: read in place in the token's source.
Value read_class_token(const Token& token);
