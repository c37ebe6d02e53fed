// value/operators.h — the thirteen two-operand operators and the equality they
// share with `where`. Pure: operands are read, never changed.
#pragma once
#include <cstdint>
#include <string_view>

#include "value/convert.h"
#include "value/value.h"

enum class Op : std::uint8_t {
    And, Or, Equal, NotEqual, Greater, GreaterEqual, Less, LessEqual, Plus, Minus, Times, Divide, Member, Unknown
};

// The operator a name stands for (byte for byte), or Op::Unknown.
Op operator_of(std::string_view name);
// The name of an operator ("" for Op::Unknown).
std::string_view operator_name(Op op);

// The result of `left op right`; an unknown operator gives "unspecified".
Value apply_operator(const Value& left, const Value& right, std::string_view op);
Value apply_operator(const Value& left, const Value& right, Op op);
bool values_equal(const Value& a, const Value& b);

// Integer arithmetic wraps around in two's complement.
inline std::int64_t wrap_add(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
inline std::int64_t wrap_sub(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}
inline std::int64_t wrap_mul(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}
// Division by zero gives 0; the one quotient that does not fit is an error.
std::int64_t integer_quotient(std::int64_t a, std::int64_t b);

// `a op b` for two "integer" operands, without building Values: the result
// apply_operator gives for them (comparisons and logic give 0 or 1). False,
// with nothing computed, for "->" and unknown operators.
inline bool integer_operation(Op op, std::int64_t a, std::int64_t b, std::int64_t& result) {
    switch (op) {
    case Op::And: result = a != 0 && b != 0; return true;
    case Op::Or: result = a != 0 || b != 0; return true;
    case Op::Equal: result = a == b; return true;
    case Op::NotEqual: result = a != b; return true;
    case Op::Greater: result = a > b; return true;
    case Op::GreaterEqual: result = a >= b; return true;
    case Op::Less: result = a < b; return true;
    case Op::LessEqual: result = a <= b; return true;
    case Op::Plus: result = wrap_add(a, b); return true;
    case Op::Minus: result = wrap_sub(a, b); return true;
    case Op::Times: result = wrap_mul(a, b); return true;
    case Op::Divide: result = integer_quotient(a, b); return true;
    case Op::Member:
    case Op::Unknown: return false;
    }
    __builtin_unreachable();  // every operator is named above
}

// ---- operations on numbers without Values
//
// These are inlined wherever they are used (also where a profile-guided build
// saw them run rarely): each is a few instructions on its own, and a call
// would cost as much as the operation.

// A number as the operators read it: the payload of an "integer" or a "float".
struct Number {
    long double real;      // a float's value
    std::int64_t integer;  // an integer's value
    bool is_float;
};

inline bool is_number(const Value& v) { return v.type() == Tag::Integer || v.type() == Tag::Float; }
// Two numbers of which at least one is a float.
inline bool float_operands(const Value& left, const Value& right) {
    return (left.type() == Tag::Float && is_number(right)) || (right.type() == Tag::Float && left.type() == Tag::Integer);
}
// The number a Value holds, for is_number(v).
[[gnu::always_inline]] inline Number number_of(const Value& v) {
    if (v.type() == Tag::Float) return {v.real_value(), 0, true};
    return {0.0L, v.int_value(), false};
}
// float(v) of a number: an integer converts exactly.
inline long double as_float(const Number& n) { return n.is_float ? n.real : static_cast<long double>(n.integer); }
// int(v) is not 0.
inline bool number_truth(const Number& n) { return n.is_float ? float_to_integer(n.real) != 0 : n.integer != 0; }

// `a op b` for two floats and an arithmetic operator, in `result`; false,
// with nothing computed, for the other operators.
[[gnu::always_inline]] inline bool float_arithmetic(Op op, long double a, long double b, long double& result) {
    switch (op) {
    case Op::Plus: result = a + b; return true;
    case Op::Minus: result = a - b; return true;
    case Op::Times: result = a * b; return true;
    case Op::Divide: result = a == 0.0L || b == 0.0L ? 0.0L : a / b; return true;
    default: return false;
    }
}

// `a op b` for two numbers of which at least one is a float: the result
// apply_operator gives for them. Arithmetic gives a float (extended
// precision, with the division's zero shortcuts), comparisons, equality and
// logic the integer 0 or 1. False, with nothing computed, for "->" and
// unknown operators. No number fails to convert, so the order in which the
// operands are read does not show. The result may be one of the operands.
[[gnu::always_inline]] inline bool float_operation(Op op, const Number& left, const Number& right, Number& result) {
    if (op == Op::And || op == Op::Or) {
        bool a = number_truth(left);
        bool holds = op == Op::And ? a && number_truth(right) : a || number_truth(right);
        result = {0.0L, holds, false};
        return true;
    }
    long double a = as_float(left);
    long double b = as_float(right);
    bool holds;
    switch (op) {
    case Op::Equal: holds = a == b; break;
    case Op::NotEqual: holds = !(a == b); break;
    case Op::Greater: holds = a > b; break;
    case Op::GreaterEqual: holds = a >= b; break;
    case Op::Less: holds = a < b; break;
    case Op::LessEqual: holds = a <= b; break;
    default: {
        long double real;
        if (!float_arithmetic(op, a, b, real)) return false;
        result = {real, 0, true};
        return true;
    }
    }
    result = {0.0L, holds, false};
    return true;
}

// `a op b` for any two numbers, as float_operation, and for two integers
// as integer_operation; false also for the one integer quotient that raises.
// The result may be one of the operands.
[[gnu::always_inline]] inline bool number_operation(Op op, const Number& left, const Number& right, Number& result) {
    if (left.is_float || right.is_float) return float_operation(op, left, right, result);
    if (op == Op::Divide && right.integer == -1 && left.integer == INT64_MIN) return false;
    std::int64_t integer;
    if (!integer_operation(op, left.integer, right.integer, integer)) return false;
    result = {0.0L, integer, false};
    return true;
}

// The Value a number result makes, in `out`.
[[gnu::always_inline]] inline void put_number(Value& out, const Number& n) {
    if (n.is_float) return out.become_float(n.real);
    out.become_integer(n.integer);
}
