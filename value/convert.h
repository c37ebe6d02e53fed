// value/convert.h — conversions between tags, and the number readers and writers.
//
// convert_value is the one place where a Value changes its tag. The value_to_*
// helpers convert the Value they are given in place (callers pass a copy when
// theirs must stay as it is). The *_of helpers give the same answer without
// touching their argument; the interpreter uses them wherever a copy would be
// converted and then thrown away.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "value/value.h"

Value convert_value(const Value& value, std::string_view target);
Value convert_value(const Value& value, Tag target);

std::string value_to_text(Value& value);
std::int64_t value_to_integer(Value& value);
long double value_to_float(Value& value);
RefVector value_to_list(Value& value);
std::string value_to_bytes(Value& value);

std::string text_of(const Value& value);
// text_of appended to `out`: a nested list or object writes into it too.
void append_text_of(std::string& out, const Value& value);
std::int64_t integer_of(const Value& value);
long double float_of(const Value& value);

// strtol-style reading into a signed 32-bit number; raises "stoi".
std::int32_t parse_integer_text(std::string_view text);
// The same readings without raising: whether the text read, and the number.
enum class NumberReading { Read, NoNumber, OutOfRange };
NumberReading read_integer_text(std::string_view text, std::int32_t& number);
NumberReading read_float_text(std::string_view text, long double& number);
// strtold-style reading; raises "stold".
long double parse_float_text(std::string_view text);

std::string integer_text(std::int64_t number);   // decimal text
std::string float_general_text(long double number);  // %.20Lg
std::string float_fixed_text(long double number);    // %Lf
// Truncation toward zero into 32 bits; outside them, infinities and NaN give
// the most negative 32-bit number.
inline std::int64_t float_to_integer(long double number) {
    if (std::isnan(number) || number >= 2147483648.0L || number <= -2147483649.0L) return INT32_MIN;
    return static_cast<std::int64_t>(static_cast<std::int32_t>(number));
}

// The bracketed list forms used by the "string" and "func" conversions.
std::string list_text_string_flavour(const ItemList& items);
std::string list_text_func_flavour(const ItemList& items);
void append_list_text_string_flavour(std::string& out, const ItemList& items);
