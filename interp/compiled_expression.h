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

#include "interp/evaluate.h"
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
    mutable const CompiledCall* call = nullptr;  // Call: the call's compiled form, once made (with a callee)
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

// One step of a chain evaluated on numbers alone (interp/number_chain.h),
// on a stack of numbers.
struct NumberStep {
    enum class Kind : std::uint8_t {
        Read,           // push the operand's number
        ReadApply,      // top = top op (the operand's number)
        Constant,       // push the literal's number
        ConstantApply,  // top = top op (the literal's number)
        Apply,          // the two top numbers: below op top
        Member,         // push the number in a member: `operand -> "name"`
    };
    Kind kind = Kind::Read;
    Op op = Op::Unknown;
    const CompiledOperand* operand = nullptr;  // Read, ReadApply; Member: the object
    const ChainPass* member = nullptr;         // Member: the pass `object -> "name"`
    Number constant = {0.0L, 0, false};        // Constant, ConstantApply
};

// A chain's steps on numbers, its parenthesised operands' included. A
// parenthesised text or a literal that names a variable is read as that
// variable, so the steps hold only while none of those texts is a name;
// that is known anew only when names have been made since it was last
// looked at.
struct NumberChain {
    std::vector<NumberStep> steps;  // empty: the chain has operands or operators numbers cannot stand for
    std::vector<const Token*> unnamed;  // the parenthesised texts and the literals
    mutable std::uint64_t unnamed_in = UINT64_MAX;  // the name generation in which none of them was a name
};

struct CompiledExpression {
    bool single = false;  // one operand, no chain
    bool pair = false;    // `operand op right`: one pass with both operands and no `not`
    bool may_run_code = false;
    std::vector<ChainPass> passes;
    NumberChain on_numbers;  // tried before the chain's own evaluation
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
[[gnu::always_inline]] inline const Value* variable_or_constant(const CompiledOperand& operand, const View& view) {
    if (Name name = token_name(*operand.token)) {
        if (const ValueRef* bound = view.find_ref(name)) return bound->get();
    }
    return operand.form == OperandForm::Constant ? &operand.constant : nullptr;
}

// The Value of an expression that is one variable or constant, read in
// place without an evaluation; nullptr for every other expression.
[[gnu::always_inline]] inline const Value* single_in_place(const CompiledExpression& expression, const View& view) {
    return expression.single ? variable_or_constant(expression.passes.front().operand, view) : nullptr;
}

// The two operands of `operand op right`, read in place as the chain reads
// them, when both are variables or constants and nothing in the right
// operand can run code.
[[gnu::always_inline]] inline bool pair_in_place(const ChainPass& pass, const View& view, const Value*& left, const Value*& right) {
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
// ---- the evaluation, inline where expressions are evaluated most; the rarer
// forms and operations are out of line.

// out = left op right, where out is the evaluation's own scratch Value (it
// may be `left` itself: the running result), for every case but two plain
// integers. Works in place where the result is exactly what apply_operator
// would make.
void apply_other(Value& out, const Value& left, const Value& right, Op op);
// A variable's Value copied into the scratch Value.
const Value& copy_variable(const Value& variable, Value& scratch);
// An operand of a form other than a variable, a constant or a call.
const Value& read_form(const CompiledOperand& operand, const View& view, bool run_blocks, Value& scratch);
// An expression of more than one operand, other than two read in place:
// on numbers alone when it has the steps and they give a number, else as
// evaluate_chain_of_values.
const Value& evaluate_chain(const CompiledExpression& expression, const View& view, bool run_blocks, Value& out);
// The chain's evaluation on Values, each operand read and each operation
// applied the full way (but in place where the result is the same).
const Value& evaluate_chain_of_values(const CompiledExpression& expression, const View& view, bool run_blocks,
                                      Value& out);
// The chain's value as a number, for a chain with steps on numbers
// (interp/number_chain.h); false, with nothing done that a program can see,
// when it is not one. The second form writes the number into `out`.
bool evaluate_number(const CompiledExpression& expression, const View& view, Number& result);
bool evaluate_number_into(const CompiledExpression& expression, const View& view, Value& out);

// `object -> "name"` of an object read in place: the member itself, read in
// place as a variable is (it lives in the object's table, which only code can
// change); nullptr when the operands are of other kinds or the member is
// missing, which the operator then reports.
// With a place, the member is looked for first where this expression found
// it the last time.
[[gnu::always_inline]] inline const Value* member_in_place(const Value& object, const Value& name,
                                                             std::uint16_t* place = nullptr) {
    if (object.type() != Tag::Scaffold || name.type() != Tag::String) return nullptr;
    const VariableTable& members = object.attributes();
    Name member_name = name_of_text(name.text());
    const ValueRef* member = place ? members.find_ref_at(member_name, *place) : members.find_ref(member_name);
    return member ? member->get() : nullptr;
}

// Two plain integers are done inline, everything else out of line (two
// numbers of which one is a float first); with floats_here, two such
// numbers are done inline too.
template <bool floats_here = false>
inline void apply_to(Value& out, const Value& left, const Value& right, Op op) {
    std::int64_t result;
    if (left.type() == Tag::Integer && right.type() == Tag::Integer &&
        integer_operation(op, left.int_value(), right.int_value(), result)) {
        return out.become_integer(result);
    }
    if constexpr (floats_here) {
        Number made;
        if (float_operands(left, right) && float_operation(op, number_of(left), number_of(right), made)) {
            return put_number(out, made);
        }
    }
    apply_other(out, left, right, op);
}

// A call operand's value, through the call's compiled form once it is made.
[[gnu::always_inline]] inline const Value& read_call(const CompiledOperand& operand, const View& view, Value& scratch) {
    if (operand.call) {
        call_compiled_into(*operand.call, view, scratch);
    } else {
        call_operand_into(*operand.token, operand.call, view, scratch);
    }
    return scratch;
}

// A visible variable of the operand's text comes first, as for every operand
// (a call's text only once some name begins with "$").
// Kept small so that it is inlined where operands are read; the rarer forms
// are out of line.
inline const Value& read_operand(const CompiledOperand& operand, const View& view, bool run_blocks, Value& scratch) {
    if (operand.form == OperandForm::Call && g_names_like_calls == 0) return read_call(operand, view, scratch);
    if (Name name = token_name(*operand.token)) {
        if (const ValueRef* bound = view.find_ref(name)) {
            return operand.copy ? copy_variable(**bound, scratch) : **bound;
        }
    }
    if (operand.form == OperandForm::Constant) return operand.constant;
    if (operand.form == OperandForm::Call) return read_call(operand, view, scratch);
    return read_form(operand, view, run_blocks, scratch);
}

// `operand op right` of an expression that is one pass with both operands
// and no `not`, read the full way (the chain's evaluation of such a pass).
// The left operand is read into `out`, which no code can see until the
// evaluation returns, as the chain keeps its running result there.
[[gnu::always_inline]] inline const Value& evaluate_pair_here(const ChainPass& pass, const View& view, bool run_blocks,
                                                              Value& out) {
    const Value& left = read_operand(pass.operand, view, run_blocks, out);
    Value right_scratch;
    apply_to(out, left, read_operand(pass.right, view, run_blocks, right_scratch), pass.op);
    return out;
}

// evaluate_compiled, inline. A chain is evaluated out of line; with
// numbers_here, its steps on numbers are tried here first, and two numbers
// of which one is a float are operated on here (where the evaluation is out
// of line itself, as in evaluate_compiled).
template <bool numbers_here = false>
[[gnu::always_inline]] inline const Value& evaluate_compiled_here(const CompiledExpression& expression, const View& view,
                                                                  bool run_blocks, Value& scratch) {
    if (expression.single) return read_operand(expression.passes.front().operand, view, run_blocks, scratch);
    const Value* left;
    const Value* right;
    if (expression.pair && pair_in_place(expression.passes.front(), view, left, right)) {
        const ChainPass& pass = expression.passes.front();
        Op op = pass.op;
        if (op == Op::Member) {
            if (const Value* member = member_in_place(*left, *right, &pass.member_place)) return *member;
        }
        apply_to<numbers_here>(scratch, *left, *right, op);
        return scratch;
    }
    if constexpr (!numbers_here) return evaluate_chain(expression, view, run_blocks, scratch);
    if (!expression.on_numbers.steps.empty() && evaluate_number_into(expression, view, scratch)) return scratch;
    return evaluate_chain_of_values(expression, view, run_blocks, scratch);
}

// evaluate_compiled_ref, inline. The new Value is the evaluation's scratch:
// it holds a whole Value at every moment, so a collection during a call
// inside sees a live one.
[[gnu::always_inline]] inline ValueRef evaluate_compiled_ref_here(const CompiledExpression& expression, const View& view,
                                                                  bool run_blocks) {
    if (const Value* in_place = single_in_place(expression, view)) return new_ref(*in_place);
    ValueRef fresh = make_ref<Value>();
    const Value& value = evaluate_compiled_here(expression, view, run_blocks, *fresh);
    if (&value != fresh.get()) *fresh = value;
    return fresh;
}

// Whether the expression holds as a condition: its value converted to an
// integer is not 0. Comparisons of two integers decide without a Value.
bool compiled_truth_other(const CompiledExpression& expression, const View& view);
// Whether `left op right` holds as a condition: two integers are decided
// inline, everything else out of line (two numbers of which one is a float
// without a Value).
bool operation_truth(const Value& left, const Value& right, Op op);
inline bool operands_truth(const Value& left, const Value& right, Op op) {
    std::int64_t result;
    if (left.type() == Tag::Integer && right.type() == Tag::Integer &&
        integer_operation(op, left.int_value(), right.int_value(), result)) {
        return result != 0;
    }
    return operation_truth(left, right, op);
}
inline bool compiled_truth(const CompiledExpression& expression, const View& view) {
    std::int64_t result;
    if (expression.pair && integer_pair(expression.passes.front(), view, result)) return result != 0;
    return compiled_truth_other(expression, view);
}

// target = target op right, for a compound assignment: in the target itself
// where the result is exactly what the operator would make (a plain integer,
// float or string target, or a number that becomes a float), otherwise by
// assigning the operator's result. The integer case is inline; every other
// case is out of line.
void update_other_in_place(Value& target, const Value& right, Op op);
inline void update_in_place(Value& target, const Value& right, Op op) {
    std::int64_t result;
    if (target.type() == Tag::Integer && right.type() == Tag::Integer && target.is_plain() &&
        integer_operation(op, target.int_value(), right.int_value(), result)) {
        return target.set_int_value(result);
    }
    update_other_in_place(target, right, op);
}
