// interp/compiled_expression.h — the compiled form of an expression token.
//
// A token is compiled once (the memo lives in the token, whose text never
// changes) into its chain of passes, the operators as numbers and each operand
// with its form decided and its literal read. Evaluating the compiled form
// does exactly what evaluating the text does, in the same order, with the same
// errors at the same moments; what it saves is the work whose result cannot be
// observed:
// - an operand that names a variable is read in place, not copied, whenever no
//   later operand of the expression can run code (a call, a block, or a
//   parenthesised expression holding one), since nothing can then change it;
// - literals are made once and read in place, and so is the member that
//   `object -> "name"` reads from an object read in place;
// - operations on two plain integers, and chains whose running result is a
//   plain number or string, work in place instead of making new Values.
// Every operand still looks for a visible variable of its text first, so a
// literal that a program has made a variable name (`1 = 5`) reads the variable.
#pragma once
#include <vector>

#include "syntax/statement.h"
#include "value/operators.h"
#include "value/value.h"
#include "value/view.h"

struct CompiledExpression;

enum class OperandForm : std::uint8_t {
    Constant,       // a number or string literal, read once
    Brace,          // a function literal, or a block run at once when blocks run
    Call,           // "$...": a call
    Parenthesised,  // a sub-expression, evaluated with blocks run
    ObjectText,     // "C(...)": read anew each time (objects have identity)
    Empty,          // no text: no value
    BadNumber,      // a number literal that does not read: raises when reached
};

struct CompiledOperand {
    const Token* token = nullptr;
    OperandForm form = OperandForm::Empty;
    bool copy = false;       // a later operand may run code: take a copy of a variable
    bool may_run_code = false;
    Value constant;          // Constant, and the function of a Brace
    const CompiledExpression* sub = nullptr;  // Parenthesised: the token's own compiled form, once made
    mutable LookupMemo memo;  // where the variable of the operand's text was found last
};

// One pass of the chain: [not] operand [operator right-operand], combined with
// the running result by the pending operator that precedes it (not for the
// first pass). The flags mark where the text stops short, so the error is
// raised at the moment the plain evaluation would raise it.
struct ChainPass {
    Op pending = Op::Unknown;
    const Token* pending_token = nullptr;
    bool ends_after_pending = false;   // the expression ends with the pending operator
    bool negate = false;
    bool not_without_operand = false;  // "not" is the last token
    CompiledOperand operand;
    bool has_operator = false;
    Op op = Op::Unknown;
    const Token* op_token = nullptr;
    bool has_right = false;
    CompiledOperand right;
    mutable std::uint16_t member_place = 0;  // `->`: where in the object's table the member was found last
};

struct CompiledExpression {
    bool single = false;  // one operand, no chain
    bool pair = false;    // `operand op right`: one pass with both operands and no `not`
    bool may_run_code = false;
    std::vector<ChainPass> passes;
};

// The compiled form of an expression token (memoised in the token).
const CompiledExpression& compile_expression(const Token& token);
inline const CompiledExpression& compiled_expression(const Token& token) {
    if (const CompiledExpression* made = token.compiled.get<CompiledExpression>()) return *made;
    return compile_expression(token);
}

// Evaluates; the result is either a Value that outlives this step (a
// variable's, an object member's or a constant) or `scratch`, which the caller
// provides fresh.
// A result read in place must be used before any other code runs.
const Value& evaluate_compiled(const CompiledExpression& expression, const View& view, bool run_blocks,
                               Value& scratch);

// Evaluates into a new Value of its own (an argument, a list element): the
// scratch result moved there, a result read in place copied.
ValueRef evaluate_compiled_ref(const CompiledExpression& expression, const View& view, bool run_blocks);

// The Value of an operand that is a visible variable or a constant, read in
// place; nullptr for every other operand (the caller reads it the full way,
// which looks for the variable again and finds none).
inline const Value* variable_or_constant(const CompiledOperand& operand, const View& view) {
    if (Name name = token_name(*operand.token)) {
        if (const ValueRef* bound = view.find_ref(name, operand.memo)) return bound->get();
    }
    return operand.form == OperandForm::Constant ? &operand.constant : nullptr;
}

// The Value of an expression that is one variable or constant, read in
// place without an evaluation; nullptr for every other expression.
inline const Value* single_in_place(const CompiledExpression& expression, const View& view) {
    return expression.single ? variable_or_constant(expression.passes.front().operand, view) : nullptr;
}

// The two operands of `operand op right`, read in place as the chain reads
// them, when both are variables or constants and nothing in the right
// operand can run code.
inline bool pair_in_place(const ChainPass& pass, const View& view, const Value*& left, const Value*& right) {
    if (pass.operand.copy) return false;
    left = variable_or_constant(pass.operand, view);
    right = left ? variable_or_constant(pass.right, view) : nullptr;
    return right != nullptr;
}
// The result of `operand op right` when those operands hold plain integers.
inline bool integer_pair(const ChainPass& pass, const View& view, std::int64_t& result) {
    const Value* left;
    const Value* right;
    return pair_in_place(pass, view, left, right) && left->type() == Tag::Integer &&
           right->type() == Tag::Integer && integer_operation(pass.op, left->int_value(), right->int_value(), result);
}
// Whether the expression holds as a condition: its value converted to an
// integer is not 0. Comparisons of two integers decide without a Value.
bool compiled_truth_other(const CompiledExpression& expression, const View& view);
inline bool compiled_truth(const CompiledExpression& expression, const View& view) {
    std::int64_t result;
    if (expression.pair && integer_pair(expression.passes.front(), view, result)) return result != 0;
    return compiled_truth_other(expression, view);
}

// target = target op right, for a compound assignment: in the target itself
// where the result is exactly what the operator would make (a plain integer,
// float or string target), otherwise by assigning the operator's result.
// The integer case is inline; every other case is out of line.
void update_other_in_place(Value& target, const Value& right, Op op);
inline void update_in_place(Value& target, const Value& right, Op op) {
    std::int64_t result;
    if (target.type() == Tag::Integer && right.type() == Tag::Integer && target.is_plain() &&
        integer_operation(op, target.int_value(), right.int_value(), result)) {
        return target.set_int_value(result);
    }
    update_other_in_place(target, right, op);
}
