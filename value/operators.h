// value/operators.h — the thirteen two-operand operators and the equality they
// share with `where`. Pure: operands are read, never changed.
#pragma once
#include <cstdint>
#include <string_view>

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
