// value/convert.cpp — the conversion matrix, number formats and number readers.
#include "value/convert.h"

#include <cerrno>
#include <climits>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/error.h"
#include "base/output.h"
#include "base/run_limits.h"
#include "base/stack_guard.h"
#include "value/text_cycles.h"
#include "value/value_text.h"

namespace {

// Maps a conversion name to its tag. Any other name clears `known` and gives Unspecified, which
// the string overload of convert_value takes as "no conversion" and answers with the value
// unchanged; "list", for one, is not among the names.
Tag target_tag(std::string_view target, bool& known) {
    known = true;
    if (target == "string") return Tag::String;
    if (target == "func") return Tag::Func;
    if (target == "integer") return Tag::Integer;
    if (target == "float") return Tag::Float;
    if (target == "bytes") return Tag::Bytes;
    known = false;
    return Tag::Unspecified;
}

// The text the "func" conversion writes. Floats are in fixed form, so 1.5 gives "1.500000". Lists
// use the func flavour. Any other tag gives an empty string.
std::string func_text(const Value& v) {
    switch (v.type()) {
    case Tag::String: return v.text();
    case Tag::Integer: return integer_text(v.int_value());
    case Tag::Float: return float_fixed_text(v.real_value());
    case Tag::List: return list_text_func_flavour(v.items());
    default: return std::string();
    }
}

// A value already of the target tag is left as it is. The new payload is computed before retag
// because func_text, text_of, integer_of and float_of read the old tag. The Func target returns
// before the common retag and ends up a String. Targets outside the switch leave the value
// untouched.
void convert_in_place(Value& v, Tag target) {
    if (v.type() == target) return;
    switch (target) {
    case Tag::Func:
        v.set_text(SharedText(func_text(v)));
        return v.retag(Tag::String);
    case Tag::String: v.set_text(SharedText(text_of(v))); break;
    case Tag::Integer: v.set_int_value(integer_of(v)); break;
    case Tag::Float: v.set_real_value(float_of(v)); break;
    case Tag::Bytes: v.set_byte_data(SharedText()); break;
    default: return;
    }
    v.retag(target);
}

}  // namespace

// Converts a copy, so the caller's value keeps its tag.
Value convert_value(const Value& value, Tag target) {
    Value result(value);
    convert_in_place(result, target);
    return result;
}

Value convert_value(const Value& value, std::string_view target) {
    bool known = false;
    Tag tag = target_tag(target, known);
    if (!known) return value;
    return convert_value(value, tag);
}

// Converts the caller's value itself: afterwards it is a String.
std::string value_to_text(Value& value) {
    convert_in_place(value, Tag::String);
    return value.text();
}

std::int64_t value_to_integer(Value& value) {
    convert_in_place(value, Tag::Integer);
    return value.int_value();
}

long double value_to_float(Value& value) {
    convert_in_place(value, Tag::Float);
    return value.real_value();
}

// Takes the value's items as they stand, with no retag.
RefVector value_to_list(Value& value) {
    return RefVector(value.items().begin(), value.items().end());
}

std::string value_to_bytes(Value& value) {
    convert_in_place(value, Tag::Bytes);
    return value.byte_data();
}

// Floats use the general form with up to 20 significant digits. Lists use the string flavour, with
// strings quoted. Tags not listed give an empty string.
std::string text_of(const Value& v) {
    switch (v.type()) {
    case Tag::String:
    case Tag::Func: return v.text();
    case Tag::Integer: return integer_text(v.int_value());
    case Tag::Float: return float_general_text(v.real_value());
    case Tag::List: return list_text_string_flavour(v.items());
    case Tag::Scaffold: return encode_class_text(v);
    default: return std::string();
    }
}

// Lists and objects write straight into `out`, so nested ones build no temporary strings. Other
// tags go through text_of.
void append_text_of(std::string& out, const Value& v) {
    switch (v.type()) {
    case Tag::String:
    case Tag::Func: out += v.text(); return;
    case Tag::List: return append_list_text_string_flavour(out, v.items());
    case Tag::Scaffold: return append_class_text(out, v);
    default: out += text_of(v);
    }
}

// Lists, functions, objects and the others have no number of their own: they
// read as 0.
std::int64_t integer_of(const Value& v) {
    // A string is read with the 32-bit rules of read_integer_text and raises "stoi" when it fails.
    // A float is truncated by float_to_integer.
    switch (v.type()) {
    case Tag::Integer: return v.int_value();
    case Tag::String: return parse_integer_text(v.text());
    case Tag::Float: return float_to_integer(v.real_value());
    default: return 0;
    }
}

long double float_of(const Value& v) {
    switch (v.type()) {
    case Tag::Float: return v.real_value();
    case Tag::String: return parse_float_text(v.text());
    case Tag::Integer: return static_cast<long double>(v.int_value());
    default: return 0.0L;
    }
}

// Skips leading C white space, takes one optional sign, then digits, and ignores whatever follows:
// "12abc" reads 12. The magnitude stops growing once it passes 2147483648, so it cannot overflow,
// while that limit still admits "-2147483648" as INT32_MIN. "2147483648" gives OutOfRange.
// `number` is written only on Read.
NumberReading read_integer_text(std::string_view text, std::int32_t& number) {
    std::size_t i = 0;
    while (i < text.size() && is_c_space(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::size_t digits_start = i;
    std::int64_t magnitude = 0;
    bool overflow = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (!overflow) {
            magnitude = magnitude * 10 + (text[i] - '0');
            if (magnitude > 2147483648LL) overflow = true;
        }
    }
    if (i == digits_start) return NumberReading::NoNumber;
    std::int64_t signed_magnitude = negative ? -magnitude : magnitude;
    if (overflow || signed_magnitude > INT32_MAX || signed_magnitude < INT32_MIN) return NumberReading::OutOfRange;
    number = static_cast<std::int32_t>(signed_magnitude);
    return NumberReading::Read;
}

// errno is cleared first so an earlier ERANGE is not taken as this call's. On OutOfRange, `number`
// holds whatever strtold returned.
NumberReading read_float_text(std::string_view text, long double& number) {
    std::string terminated(text);  // strtold stops at a zero byte, as C text does
    const char* start = terminated.c_str();
    char* end = nullptr;
    errno = 0;
    number = std::strtold(start, &end);
    if (end == start) return NumberReading::NoNumber;
    if (errno == ERANGE) return NumberReading::OutOfRange;
    return NumberReading::Read;
}

// An unreadable text raises InvalidArgument and an out-of-range one raises OutOfRange, both worded
// "stoi".
std::int32_t parse_integer_text(std::string_view text) {
    std::int32_t number = 0;
    switch (read_integer_text(text, number)) {
    case NumberReading::NoNumber: raise_error(ErrorKind::InvalidArgument, "stoi");
    case NumberReading::OutOfRange: raise_error(ErrorKind::OutOfRange, "stoi");
    case NumberReading::Read: break;
    }
    return number;
}

long double parse_float_text(std::string_view text) {
    long double number = 0.0L;
    switch (read_float_text(text, number)) {
    case NumberReading::NoNumber: raise_error(ErrorKind::InvalidArgument, "stold");
    case NumberReading::OutOfRange: raise_error(ErrorKind::OutOfRange, "stold");
    case NumberReading::Read: break;
    }
    return number;
}

// What "%lld" writes, without the formatting machinery.
std::string integer_text(std::int64_t number) {
    // 24 bytes hold the longest int64, which is 19 digits plus a sign.
    char buffer[24];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, written.ptr);
}

namespace {

// snprintf reports the full length even when it truncates. Text under 64 bytes is taken from the
// stack buffer. Longer text, such as %Lf of 1e100, is formatted again into a string one byte
// larger for the terminating zero, and resize then drops that byte.
std::string format_long_double(const char* format, long double number) {
    char buffer[64];
    int length = std::snprintf(buffer, sizeof buffer, format, number);
    if (length < static_cast<int>(sizeof buffer)) return std::string(buffer, static_cast<std::size_t>(length));
    std::string big(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(big.data(), big.size(), format, number);
    big.resize(static_cast<std::size_t>(length));
    return big;
}

}  // namespace

// Up to 20 significant digits, switching to exponent form where %g does.
std::string float_general_text(long double number) { return format_long_double("%.20Lg", number); }

// Always six decimals.
std::string float_fixed_text(long double number) { return format_long_double("%Lf", number); }

namespace {

// The depth check comes before any nesting, because items that are lists recurse back here through
// append_text_of. The guard is keyed on the list's shared data for as long as its items are
// written. check_allocation runs after each item, so a huge text is caught while it grows.
void append_bracketed_list(std::string& out, const ItemList& items, bool quote_strings, std::string_view separator) {
    check_stack_depth();
    TextCycleGuard guard(items.data.get());
    out += '[';
    bool first = true;
    for (const ValueRef& item : items) {
        if (!first) out += separator;
        first = false;
        bool quoted = quote_strings && item->type() == Tag::String;
        if (quoted) out += '"';
        append_text_of(out, *item);
        if (quoted) out += '"';
        check_allocation(out.size());
    }
    out += ']';
}

}  // namespace

// Separator ", " with strings quoted: 1 and "a" give [1, "a"].
void append_list_text_string_flavour(std::string& out, const ItemList& items) {
    append_bracketed_list(out, items, true, ", ");
}

std::string list_text_string_flavour(const ItemList& items) {
    std::string out;
    append_list_text_string_flavour(out, items);
    return out;
}

// Separator " ," with nothing quoted: 1 and "a" give [1 ,a].
std::string list_text_func_flavour(const ItemList& items) {
    std::string out;
    append_bracketed_list(out, items, false, " ,");
    return out;
}
