// tests/unit/value/convert_test.cpp — the conversion matrix, number formats and the
// number readers with their errors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/error.h"
#include "value/convert.h"

namespace {

// Gives each value its own reference and builds a list from them.
Value list_of(std::vector<Value> values) {
    RefVector refs;
    for (Value& v : values) refs.push_back(new_ref(std::move(v)));
    return make_list(std::move(refs));
}

Value func_of(std::string text) {
    return make_func(SharedText(std::move(text)));
}

TEST(Convert, ToTextAndFunc) {
    Value nested = list_of({make_integer(2), make_string("b")});
    struct Case {
        Value input;
        std::string as_string;
        std::string as_func;
    };
    // Each case gives the expected text under both targets. The string target prints floats
    // briefly (3.0 as 3, 1e25 as 1e+25, a third to 20 digits), while func prints six decimals. A
    // Func keeps its text under string, and bytes and the empty Value give empty text.
    const Case cases[] = {
        {make_integer(0), "0", "0"},
        {make_integer(-17), "-17", "-17"},
        {make_integer(INT64_MIN), "-9223372036854775808", "-9223372036854775808"},
        {make_integer(INT64_MAX), "9223372036854775807", "9223372036854775807"},
        {make_integer(100200), "100200", "100200"},
        {make_float(2.5L), "2.5", "2.500000"},
        {make_float(3.0L), "3", "3.000000"},
        {make_float(0.1L), "0.1", "0.100000"},
        {make_float(1e25L), "1e+25", "10000000000000000000000000.000000"},
        {make_float(1.0L / 3.0L), "0.33333333333333333334", "0.333333"},
        {make_string("abc"), "abc", "abc"},
        {func_of("{end 1}"), "{end 1}", ""},
        {list_of({}), "[]", "[]"},
        {list_of({make_integer(1), make_string("a"), make_float(2.5L), nested}), "[1, \"a\", 2.5, [2, \"b\"]]",
         "[1 ,a ,2.5 ,[2, \"b\"]]"},
        {make_bytes("xyz"), "", ""},
        {Value(), "", ""},
    };
    for (const Case& c : cases) {
        Value s = convert_value(c.input, "string");
        EXPECT_EQ(s.type(), Tag::String);
        EXPECT_EQ(s.text(), c.as_string);
        Value f = convert_value(c.input, "func");
        if (c.input.type() == Tag::Func) {
            EXPECT_EQ(f.type(), Tag::Func);  // same tag as the target: unchanged
        } else {
            EXPECT_EQ(f.type(), Tag::String);
            EXPECT_EQ(f.text(), c.as_func) << c.as_string;
        }
    }
}

TEST(Convert, FuncFlavourQuotesNothingAtTopLevel) {
    Value l = list_of({make_integer(1), make_string("a"), list_of({make_integer(2), make_string("b")})});
    // The func form puts " ," between top-level items and leaves their strings unquoted, while a
    // nested list is written with ", " and quotes.
    EXPECT_EQ(convert_value(l, "func").text(), "[1 ,a ,[2, \"b\"]]");
}

TEST(Convert, ToNumbers) {
    // Reading a string skips leading blanks and stops at the first non-digit, so " 42abc" gives
    // 42.
    EXPECT_EQ(convert_value(make_string(" 42abc"), "integer").int_value(), 42);
    EXPECT_EQ(convert_value(make_string("-2147483648"), "integer").int_value(), -2147483648LL);
    EXPECT_EQ(convert_value(make_float(2.9L), "integer").int_value(), 2);
    EXPECT_EQ(convert_value(make_float(-2.9L), "integer").int_value(), -2);
    // A float outside the 32-bit range, an infinity or a NaN all give -2147483648, while 2.9 and
    // -2.9 truncate toward zero to 2 and -2.
    for (long double out_of_range : {1e10L, 3e9L, -3e9L, std::numeric_limits<long double>::infinity(),
                                     std::numeric_limits<long double>::quiet_NaN()}) {
        EXPECT_EQ(convert_value(make_float(out_of_range), "integer").int_value(), -2147483648LL);
    }
    EXPECT_EQ(convert_value(make_string("1.5e3xyz"), "float").real_value(), 1500.0L);
    EXPECT_EQ(convert_value(make_integer(INT64_MAX), "float").real_value(), static_cast<long double>(INT64_MAX));
    EXPECT_EQ(convert_value(list_of({make_integer(5)}), "integer").int_value(), 0);
}

// After 7 is converted to string, its integer payload is still readable; normalise_value clears it
// to 0 and keeps the text.
TEST(Convert, KeepsForeignPayloadUntilNormalised) {
    Value v = convert_value(make_integer(7), "string");
    EXPECT_EQ(v.text(), "7");
    EXPECT_EQ(v.int_value(), 7);
    normalise_value(v);
    EXPECT_EQ(v.int_value(), 0);
    EXPECT_EQ(v.text(), "7");
}

TEST(Convert, OtherTargetsAndBytes) {
    // For an integer, the list and scaffold targets, names in another case or spelling, and the
    // empty name all leave the value unchanged.
    for (const char* target : {"list", "scaffold", "Integer", "int", ""}) {
        Value v = convert_value(make_integer(5), target);
        EXPECT_EQ(v.type(), Tag::Integer);
        EXPECT_EQ(v.int_value(), 5);
    }
    // A string converted to bytes gives empty bytes, while bytes converted to bytes keep their
    // data.
    Value b = convert_value(make_string("abc"), "bytes");
    EXPECT_EQ(b.type(), Tag::Bytes);
    EXPECT_TRUE(b.byte_data().empty());
    EXPECT_EQ(convert_value(make_bytes("xy"), "bytes").byte_data(), "xy");
    Value five = make_integer(5);
    EXPECT_TRUE(value_to_list(five).empty());
    Value looks_like_number = make_string("[1]");
    EXPECT_EQ(convert_value(looks_like_number, "string").text(), "[1]");
}

// Passes only if action throws a VelkError with this kind and message; returning normally is
// recorded as a failure.
void expect_error(const std::function<void()>& action, ErrorKind kind, const std::string& message) {
    try {
        action();
        ADD_FAILURE() << "no error";
    } catch (const VelkError& error) {
        EXPECT_EQ(error.kind, kind);
        EXPECT_EQ(error.message, message);
    }
}

TEST(Convert, NumberReadersRaiseStoiAndStold) {
    // The integer reader skips leading whitespace, takes one sign and stops at the first
    // non-digit, so 0x10 reads as 0 and 1e5 as 1. Values beyond the 32-bit range raise OutOfRange.
    for (const char* bad : {"", "abc", "   ", "-", "+x"}) {
        expect_error([&] { parse_integer_text(bad); }, ErrorKind::InvalidArgument, "stoi");
    }
    for (const char* big : {"2147483648", "-2147483649", "99999999999999999999999"}) {
        expect_error([&] { parse_integer_text(big); }, ErrorKind::OutOfRange, "stoi");
    }
    EXPECT_EQ(parse_integer_text("\t\n+12ab"), 12);
    EXPECT_EQ(parse_integer_text("0x10"), 0);
    EXPECT_EQ(parse_integer_text("1e5"), 1);
    for (const char* bad : {"", "abc", "."}) {
        expect_error([&] { parse_float_text(bad); }, ErrorKind::InvalidArgument, "stold");
    }
    expect_error([&] { parse_float_text("1e99999"); }, ErrorKind::OutOfRange, "stold");
    // The float reader accepts a missing integer or fraction part, hexadecimal floats (0x1p4 is
    // 16), infinity and NaN.
    EXPECT_EQ(parse_float_text(".5"), 0.5L);
    EXPECT_EQ(parse_float_text("2."), 2.0L);
    EXPECT_EQ(parse_float_text("0x1p4"), 16.0L);
    EXPECT_TRUE(std::isinf(parse_float_text("-Infinity")));
    EXPECT_TRUE(std::isnan(parse_float_text("nan")));
    // The literal is split so that \0 and 7 are not read as one octal escape. The length 5 keeps
    // the zero byte and the 7, and reading stops at the zero byte.
    EXPECT_EQ(parse_float_text(std::string("1.5\0" "7", 5)), 1.5L);
}

}  // namespace
