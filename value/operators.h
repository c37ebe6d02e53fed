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

// The result of `left op right`; an unknown operator gives "unspecified".
Value apply_operator(const Value& left, const Value& right, std::string_view op);
Value apply_operator(const Value& left, const Value& right, Op op);
bool values_equal(const Value& a, const Value& b);

// `a op b` for two "integer" operands, without building Values: the result
// apply_operator gives for them (comparisons and logic give 0 or 1). False,
// with nothing computed, for "->" and unknown operators.
bool integer_operation(Op op, std::int64_t a, std::int64_t b, std::int64_t& result);
