// value/operators.h — the thirteen two-operand operators and the equality they
// share with `where`. Pure: operands are read, never changed.
#pragma once
#include <string_view>

#include "value/value.h"

// The result of `left op right`; an unknown operator gives "unspecified".
Value apply_operator(const Value& left, const Value& right, std::string_view op);
bool values_equal(const Value& a, const Value& b);
