// tests/unit/value/number_operations_test.cpp — the operations on bare numbers
// against apply_operator: for every operator and every pair of a table of
// integers and floats (zeros of both signs, infinities, NaN, the edges of 32
// and 64 bits), the same tag and the same payload, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "value/convert.h"
#include "value/operators.h"

namespace {

constexpr Op all_operators[] = {Op::And,  Op::Or,    Op::Equal, Op::NotEqual, Op::Greater, Op::GreaterEqual, Op::Less,
                                Op::LessEqual, Op::Plus, Op::Minus, Op::Times, Op::Divide, Op::Member, Op::Unknown};

std::vector<Value> table_of_numbers() {
    constexpr long double inf = std::numeric_limits<long double>::infinity();
    std::vector<Value> values;
    for (std::int64_t n : {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, std::int64_t{7}, std::int64_t{-7},
                           std::int64_t{2147483647}, std::int64_t{2147483648}, std::int64_t{-2147483649}, INT64_MAX,
                           INT64_MIN}) {
        values.push_back(make_integer(n));
    }
    for (long double x : {0.0L, -0.0L, 0.5L, -0.5L, 0.999L, 1.0L, -1.0L, 2.9L, -2.9L, 1.0L / 3.0L, 2147483647.5L,
                          2147483648.0L, -2147483648.75L, -2147483649.0L, 1e30L, -1e4000L, 9223372036854775807.0L,
                          std::numeric_limits<long double>::denorm_min(), std::numeric_limits<long double>::max(), inf,
                          -inf, std::numeric_limits<long double>::quiet_NaN(),
                          -std::numeric_limits<long double>::quiet_NaN()}) {
        values.push_back(make_float(x));
    }
    return values;
}

// The ten bytes of a float, so that zeros of both signs and NaNs compare exactly.
std::string float_bits(long double x) {
    std::string bits(10, '\0');
    std::memcpy(bits.data(), &x, bits.size());
    return bits;
}

std::string describe(const Value& v) {
    if (v.type() == Tag::Float) return "float " + float_general_text(v.real_value());
    return "integer " + std::to_string(v.int_value());
}

// The Value a number result stands for, made as a fresh scratch Value is.
Value value_of(const Number& n) {
    Value out;
    put_number(out, n);
    return out;
}

void expect_same(const Value& made, const Value& expected, const std::string& what) {
    ASSERT_EQ(made.type(), expected.type()) << what;
    EXPECT_TRUE(made.is_plain()) << what;
    EXPECT_EQ(made.int_value(), expected.int_value()) << what;
    EXPECT_EQ(float_bits(made.real_value()), float_bits(expected.real_value())) << what;
}

TEST(NumberOperations, GiveWhatTheOperatorGives) {
    std::vector<Value> numbers = table_of_numbers();
    for (Op op : all_operators) {
        for (const Value& left : numbers) {
            for (const Value& right : numbers) {
                std::string what = describe(left) + " " + std::string(operator_name(op)) + " " + describe(right);
                Number made{};
                bool done = number_operation(op, number_of(left), number_of(right), made);
                bool raises = op == Op::Divide && left.type() == Tag::Integer && right.type() == Tag::Integer &&
                              left.int_value() == INT64_MIN && right.int_value() == -1;
                EXPECT_EQ(done, op != Op::Member && op != Op::Unknown && !raises) << what;
                if (!done) continue;
                expect_same(value_of(made), apply_operator(left, right, op), what);
                if (float_operands(left, right)) {
                    Number by_floats{};
                    ASSERT_TRUE(float_operation(op, number_of(left), number_of(right), by_floats)) << what;
                    expect_same(value_of(by_floats), value_of(made), what);
                }
            }
        }
    }
}

TEST(NumberOperations, TruthIsTheIntegerConversionNotZero) {
    for (const Value& v : table_of_numbers()) {
        EXPECT_EQ(number_truth(number_of(v)), integer_of(v) != 0) << describe(v);
    }
}

// A result may be written over its left operand: both are read first.
TEST(NumberOperations, ResultOverItsOperand) {
    Number running = number_of(make_integer(3));
    ASSERT_TRUE(number_operation(Op::Times, running, number_of(make_float(0.5L)), running));
    ASSERT_TRUE(number_operation(Op::Less, running, number_of(make_integer(2)), running));
    EXPECT_FALSE(running.is_float);
    EXPECT_EQ(running.integer, 1);
    ASSERT_TRUE(number_operation(Op::Or, running, number_of(make_float(0.25L)), running));
    EXPECT_EQ(running.integer, 1);
}

// put_number makes what assigning the operator's fresh result makes, also
// over a Value that holds references or foreign payload.
TEST(NumberOperations, PutNumberOverAnyValue) {
    Value with_foreign = make_float(1.5L);
    with_foreign.set_text(SharedText(std::string("left over")));
    Value over[] = {make_string("text"), make_list({}), with_foreign, make_integer(4)};
    for (Value& target : over) {
        put_number(target, Number{2.25L, 0, true});
        expect_same(target, make_float(2.25L), "a float over " + tag_name(target.type()));
        put_number(target, Number{0.0L, -5, false});
        expect_same(target, make_integer(-5), "an integer");
    }
}

}  // namespace
