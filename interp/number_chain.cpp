// interp/number_chain.cpp — laying out a compiled chain's steps on numbers,
// and running them.
#include "interp/number_chain.h"

namespace {

// ---- laying out

constexpr std::size_t max_depth = 16;  // numbers below the top

bool operator_on_numbers(Op op) { return op != Op::Member && op != Op::Unknown; }

struct Layout {
    std::vector<NumberStep> steps;
    std::vector<const Token*> unnamed;
    std::size_t depth = 0;
    std::size_t max = 0;

    void push(NumberStep step) {
        if (step.kind == NumberStep::Kind::Read || step.kind == NumberStep::Kind::Constant ||
            step.kind == NumberStep::Kind::Member) {
            if (++depth > max) max = depth;
        } else if (step.kind == NumberStep::Kind::Apply) {
            --depth;
        }
        steps.push_back(step);
    }
};

bool lay_out_chain(const CompiledExpression& expression, Layout& layout);
bool lay_out_operand(const CompiledOperand& operand, Layout& layout);

// An operand read as a variable of its text first: any form but a literal
// that is no number and the forms that run code.
bool readable(const CompiledOperand& operand) {
    switch (operand.form) {
    case OperandForm::Constant: return is_number(operand.constant);
    case OperandForm::BadNumber:
    case OperandForm::ObjectText:
    case OperandForm::Empty: return true;
    default: return false;
    }
}

// A parenthesised operand: one operand, an object's member, or a chain on
// numbers of its own.
bool lay_out_sub_expression(const CompiledOperand& operand, Layout& layout) {
    const CompiledExpression& sub = *operand.sub;
    if (sub.may_run_code) return false;
    layout.unnamed.push_back(operand.token);
    if (sub.single) return lay_out_operand(sub.passes.front().operand, layout);
    const ChainPass& first = sub.passes.front();
    if (sub.pair && first.op == Op::Member) {
        // `object -> "name"`: the member's name is the literal's text.
        bool named = first.right.form == OperandForm::Constant && first.right.constant.type() == Tag::String;
        if (first.operand.form == OperandForm::Parenthesised || !named) return false;
        layout.unnamed.push_back(first.right.token);
        layout.push({NumberStep::Kind::Member, Op::Member, &first.operand, &first});
        return true;
    }
    return lay_out_chain(sub, layout);
}

// The step that reads an operand that is no parenthesised text, alone or
// with an operation: a literal's number is in the step.
bool lay_out_read(const CompiledOperand& operand, NumberStep::Kind read, NumberStep::Kind constant, Op op,
                  Layout& layout) {
    if (!readable(operand)) return false;
    if (operand.form != OperandForm::Constant) {
        layout.push({read, op, &operand, nullptr});
        return true;
    }
    layout.unnamed.push_back(operand.token);
    layout.push({constant, op, nullptr, nullptr, number_of(operand.constant)});
    return true;
}

bool lay_out_operand(const CompiledOperand& operand, Layout& layout) {
    if (operand.form == OperandForm::Parenthesised) return operand.sub && lay_out_sub_expression(operand, layout);
    return lay_out_read(operand, NumberStep::Kind::Read, NumberStep::Kind::Constant, Op::Unknown, layout);
}

// top = top op operand: one step for an operand read at once, else the
// operand's steps and the operation on the two top numbers.
bool lay_out_operation(Op op, const CompiledOperand& operand, Layout& layout) {
    if (!operator_on_numbers(op)) return false;
    if (operand.form != OperandForm::Parenthesised) {
        return lay_out_read(operand, NumberStep::Kind::ReadApply, NumberStep::Kind::ConstantApply, op, layout);
    }
    if (!lay_out_operand(operand, layout)) return false;
    layout.push({NumberStep::Kind::Apply, op, nullptr, nullptr});
    return true;
}

bool lay_out_chain(const CompiledExpression& expression, Layout& layout) {
    if (expression.single || expression.may_run_code) return false;
    for (std::size_t i = 0; i < expression.passes.size(); ++i) {
        const ChainPass& pass = expression.passes[i];
        if (pass.negate || pass.ends_after_pending || pass.not_without_operand) return false;
        if (i == 0 ? !lay_out_operand(pass.operand, layout) : !lay_out_operation(pass.pending, pass.operand, layout)) {
            return false;
        }
        if (!pass.has_operator) continue;
        if (!pass.has_right || !lay_out_operation(pass.op, pass.right, layout)) return false;
    }
    return true;
}

// ---- running

[[gnu::always_inline]] inline bool load_number(const Value& value, Number& number) {
    if (!is_number(value)) return false;
    number = number_of(value);
    return true;
}

// The Value an operand stands for without running code: a visible variable
// of its text, or its constant.
[[gnu::always_inline]] inline const Value* operand_value(const CompiledOperand& operand, const View& view) {
    return variable_or_constant(operand, view);
}

// `object -> "name"` read in place, as the chain's pair reads it.
[[gnu::always_inline]] inline bool member_number(const NumberStep& step, const View& view, Number& number) {
    const Value* object = variable_or_constant(*step.operand, view);
    if (!object) return false;
    const Value* member = member_in_place(*object, step.member->right.constant, &step.member->member_place);
    return member && load_number(*member, number);
}

// Whether none of the chain's parenthesised texts and literals is a name (so
// none names a variable), remembered for the names made so far.
[[gnu::noinline]] bool none_named(const NumberChain& chain) {
    for (const Token* text : chain.unnamed) {
        if (token_name(*text)) return false;
    }
    chain.unnamed_in = name_generation();
    return true;
}

// The steps, on a stack of numbers.
[[gnu::always_inline]] inline bool run_steps(const NumberChain& chain, const View& view, Number& result) {
    if (chain.unnamed_in != name_generation() && !none_named(chain)) return false;
    // The top of the stack is held apart, in `top`; `below` holds the rest.
    Number below[max_depth];
    std::size_t depth = 0;  // numbers in `below`
    Number top;
    // The first step (a chain begins with an operand) loads the top of an
    // empty stack: the entry it leaves below is never read.
    const NumberStep* step_at = chain.steps.data();
    const NumberStep* steps_end = step_at + chain.steps.size();
    const NumberStep& first = *step_at++;
    depth = 1;
    if (first.kind == NumberStep::Kind::Read) {
        const Value* value = operand_value(*first.operand, view);
        if (!value || !is_number(*value)) return false;
        top = number_of(*value);
    } else if (first.kind == NumberStep::Kind::Constant) {
        top = first.constant;
    } else if (!member_number(first, view, top)) {
        return false;
    }
    for (; step_at != steps_end; ++step_at) {
        const NumberStep& step = *step_at;
        switch (step.kind) {
        case NumberStep::Kind::Read: {
            const Value* value = operand_value(*step.operand, view);
            if (!value || !is_number(*value)) return false;
            below[depth++] = top;
            top = number_of(*value);
            break;
        }
        case NumberStep::Kind::ReadApply: {
            const Value* value = operand_value(*step.operand, view);
            if (!value) return false;
            // Float arithmetic on floats, the common case, at once.
            if (top.is_float && value->type() == Tag::Float &&
                float_arithmetic(step.op, top.real, value->real_value(), top.real)) {
                break;
            }
            if (!is_number(*value) || !number_operation(step.op, top, number_of(*value), top)) return false;
            break;
        }
        case NumberStep::Kind::Constant:
            below[depth++] = top;
            top = step.constant;
            break;
        case NumberStep::Kind::ConstantApply:
            if (!number_operation(step.op, top, step.constant, top)) return false;
            break;
        case NumberStep::Kind::Apply:
            if (!number_operation(step.op, below[--depth], top, top)) return false;
            break;
        case NumberStep::Kind::Member:
            below[depth++] = top;
            if (!member_number(step, view, top)) return false;
            break;
        }
    }
    result = top;
    return true;
}

}  // namespace

void plan_on_numbers(CompiledExpression& expression) {
    Layout layout;
    if (!lay_out_chain(expression, layout) || layout.max > max_depth) return;
    expression.on_numbers.steps = std::move(layout.steps);
    expression.on_numbers.unnamed = std::move(layout.unnamed);
}

bool evaluate_number(const CompiledExpression& expression, const View& view, Number& result) {
    return run_steps(expression.on_numbers, view, result);
}

bool evaluate_number_into(const CompiledExpression& expression, const View& view, Value& out) {
    Number number;
    if (!run_steps(expression.on_numbers, view, number)) return false;
    put_number(out, number);
    return true;
}
