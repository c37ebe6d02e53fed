// interp/number_chain.h — a compiled chain evaluated on numbers alone.
//
// A chain whose operands run no code, with no `not` and with every operator
// one of arithmetic, comparison, equality or logic, is evaluated first on
// the bare numbers its operands hold: its operands and those of its
// parenthesised operands are laid out once as steps on a stack of numbers,
// and no Value is made, copied or dropped until the result is written.
// Reading such operands does nothing a program can observe, so where an
// operand turns out to hold no number (or names no variable, or an
// operation would raise) the evaluation gives up and the chain is evaluated
// again the full way from its start, which does everything the plain path
// does, errors included.
#pragma once
#include "interp/compiled_expression.h"
#include "value/operators.h"

// Lays out the compiled chain's steps on numbers, when it has them (its
// parenthesised operands are compiled already). The steps run through
// evaluate_number (interp/compiled_expression.h).
void plan_on_numbers(CompiledExpression& expression);
