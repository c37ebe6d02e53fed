// interp/compiled_expression.cpp — compiling expression tokens and evaluating
// their compiled form.
#include "interp/compiled_expression.h"

#include <memory>
#include <string>

#include "base/error.h"
#include "base/run_limits.h"
#include "base/stack_guard.h"
#include "interp/error_context.h"
#include "interp/evaluate.h"
#include "interp/executor.h"
#include "interp/number_chain.h"
#include "syntax/splitter.h"
#include "value/chain.h"
#include "value/convert.h"
#include "value/literal.h"
#include "value/value_text.h"

namespace {

// ---- compiling

// A number literal read once; false when the text does not read, which is
// raised only if the operand is ever reached.
bool number_constant(std::string_view text, LiteralForm form, Value& constant) {
    if (form == LiteralForm::Float) {
        long double number;
        if (read_float_text(text, number) != NumberReading::Read) return false;
        constant = make_float(number);
    } else {
        std::int32_t number;
        if (read_integer_text(text, number) != NumberReading::Read) return false;
        constant = make_integer(number);
    }
    return true;
}

// A sub-expression is compiled along with its expression, so that it is known
// whether it can run code. When its text does not split or nests too deep,
// compiling waits until it is reached, where evaluating the text would fail.
void compile_sub_expression(CompiledOperand& operand) {
    try {
        operand.sub = &compiled_expression(*operand.token);
        operand.may_run_code = operand.sub->may_run_code;
    } catch (const ParseError&) {
        operand.may_run_code = true;
    } catch (const VelkError&) {
        operand.may_run_code = true;
    }
}

CompiledOperand compile_operand(const Token& token) {
    CompiledOperand operand;
    operand.token = &token;
    LiteralForm form = literal_form(token.text);
    switch (form) {
    case LiteralForm::Empty: operand.form = OperandForm::Empty; break;
    case LiteralForm::ObjectText: operand.form = OperandForm::ObjectText; break;
    case LiteralForm::Call:
        operand.form = OperandForm::Call;
        operand.may_run_code = true;
        break;
    case LiteralForm::Parenthesised:
        operand.form = OperandForm::Parenthesised;
        compile_sub_expression(operand);
        break;
    case LiteralForm::Brace:
        operand.form = OperandForm::Brace;
        operand.constant = make_func(literal_text(token, Tag::Func));
        operand.may_run_code = true;  // when blocks run
        break;
    case LiteralForm::Quoted:
        operand.form = OperandForm::Constant;
        operand.constant = make_string(literal_text(token, Tag::String));
        break;
    case LiteralForm::Float:
    case LiteralForm::Integer:
        operand.form = number_constant(token.text, form, operand.constant) ? OperandForm::Constant
                                                                            : OperandForm::BadNumber;
        break;
    }
    return operand;
}

// Reads one pass the way the chain does: [not] operand [operator [right]].
ChainPass compile_pass(const std::vector<Token>& tokens, std::size_t& next) {
    ChainPass pass;
    if (is_not_token(tokens[next].text)) {
        pass.negate = true;
        if (++next == tokens.size()) {
            pass.not_without_operand = true;
            return pass;
        }
    }
    pass.operand = compile_operand(tokens[next++]);
    if (next == tokens.size()) return pass;
    pass.has_operator = true;
    pass.op_token = &tokens[next];
    pass.op = operator_of(tokens[next++].text);
    if (next == tokens.size()) return pass;
    pass.has_right = true;
    pass.right = compile_operand(tokens[next++]);
    return pass;
}

// An operand read in place must not be changed by code that runs after it:
// every operand followed by one that may run code is copied instead.
void mark_copies(CompiledExpression& expression) {
    bool later_may_run = false;
    for (auto pass = expression.passes.rbegin(); pass != expression.passes.rend(); ++pass) {
        for (CompiledOperand* operand : {&pass->right, &pass->operand}) {
            if (!operand->token) continue;
            operand->copy = later_may_run;
            later_may_run = later_may_run || operand->may_run_code;
        }
    }
    expression.may_run_code = later_may_run;
}

void compile_chain(CompiledExpression& expression, const std::vector<Token>& tokens) {
    std::size_t next = 0;
    expression.passes.push_back(compile_pass(tokens, next));
    while (next < tokens.size() && expression.passes.back().has_right) {
        const Token& pending = tokens[next++];
        if (next == tokens.size()) {
            ChainPass& last = expression.passes.emplace_back();
            last.pending_token = &pending;
            last.ends_after_pending = true;
            break;
        }
        ChainPass pass = compile_pass(tokens, next);
        pass.pending = operator_of(pending.text);
        pass.pending_token = &pending;
        expression.passes.push_back(std::move(pass));
    }
}

std::unique_ptr<CompiledExpression> compile(const Token& token) {
    check_stack_depth();
    auto expression = std::make_unique<CompiledExpression>();
    if (!token.text.empty() && token.text.front() == '(') {
        const std::vector<Token>& tokens = split_inner(token).statements.front().tokens;
        if (tokens.size() == 1 && !is_not_token(tokens.front().text)) {
            expression->single = true;
            expression->passes.emplace_back().operand = compile_operand(tokens.front());
        } else {
            compile_chain(*expression, tokens);
        }
    } else if (is_not_token(token.text)) {
        ChainPass& pass = expression->passes.emplace_back();
        pass.negate = true;
        pass.not_without_operand = true;
    } else {
        expression->single = true;
        expression->passes.emplace_back().operand = compile_operand(token);
    }
    mark_copies(*expression);
    if (expression->passes.size() == 1 && !expression->single) {
        const ChainPass& pass = expression->passes.front();
        expression->pair = pass.has_right && !pass.negate;
    }
    plan_on_numbers(*expression);
    return expression;
}

// ---- evaluating

[[noreturn]] void raise_no_right_operand(const ChainPass& pass) {
    raise_error("operator '" + std::string(pass.op_token->text) + "' has no right operand");
}

// out = left op right by the operator itself; a text that does not read as a
// number gets a hint on its way out.
[[gnu::noinline]] void apply_general(Value& out, const Value& left, const Value& right, Op op) {
    try {
        out = apply_operator(left, right, op);
    } catch (VelkError& error) {
        note_failed_operation(error, left, right, op);
        throw;
    }
}

// The result in the scratch Value, copied there when it was read in place.
Value& into_scratch(const Value& result, Value& scratch) {
    if (&result != &scratch) scratch = result;
    return scratch;
}

// Reads the operand as a number again, which raises the error it raised when
// compiled, now with a hint on what the text may have been meant to be.
[[noreturn]] void raise_unreadable_operand(const Token& token, const View& view) {
    try {
        literal_scalar(token.text, literal_form(token.text));
    } catch (VelkError& error) {
        error.trace.hint = operand_hint(token.text, view);
        throw;
    }
    raise_error("'" + std::string(token.text) + "' is no value");  // not reached: the text did not read
}

// A comparison (or any operation) of two operands, after integer_pair found
// no two integers.
bool two_operand_truth(const ChainPass& pass, const View& view) {
    Value left_scratch;
    const Value& left = read_operand(pass.operand, view, true, left_scratch);
    Value right_scratch;
    return operands_truth(left, read_operand(pass.right, view, true, right_scratch), pass.op);
}

// out = left op right for two numbers of which one is a float (out may be
// left); false when the operands are others or the operator has no number
// result. Out of line, so that the paths of other operands stay short.
[[gnu::noinline]] bool put_float_operation(Value& out, const Value& left, const Value& right, Op op) {
    Number made;
    if (!float_operands(left, right) || !float_operation(op, number_of(left), number_of(right), made)) return false;
    put_number(out, made);
    return true;
}
inline bool any_float(const Value& left, const Value& right) {
    return left.type() == Tag::Float || right.type() == Tag::Float;
}

}  // namespace

[[gnu::noinline]] void apply_other(Value& out, const Value& left, const Value& right, Op op) {
    if (any_float(left, right)) {
        Number made;
        if (float_operands(left, right) && float_operation(op, number_of(left), number_of(right), made)) {
            return put_number(out, made);
        }
    }
    if (op == Op::Member && &out != &left) {
        // The member copied straight into the result (a missing one raises below).
        if (const Value* member = member_in_place(left, right)) {
            out = *member;
            return;
        }
    }
    Tag left_tag = left.type();
    Tag right_tag = right.type();
    if (&out == &left && out.is_plain()) {
        if (op == Op::Plus && left_tag == Tag::String && right_tag == Tag::String) {
            check_allocation(left.text().size(), right.text().size());
            out.text_to_change().mutate().append(right.text().str());
            return;
        }
    }
    apply_general(out, left, right, op);
}

const Value& evaluate_chain(const CompiledExpression& expression, const View& view, bool run_blocks, Value& out) {
    if (!expression.on_numbers.steps.empty() && evaluate_number_into(expression, view, out)) return out;
    return evaluate_chain_of_values(expression, view, run_blocks, out);
}

[[gnu::noinline]] const Value& evaluate_chain_of_values(const CompiledExpression& expression, const View& view,
                                                        bool run_blocks, Value& out) {
    const ChainPass& first = expression.passes.front();
    if (expression.pair) return evaluate_pair_here(first, view, run_blocks, out);
    if (first.not_without_operand) raise_error("'not' without an operand");
    {
        const Value& left = read_operand(first.operand, view, run_blocks, out);  // the running result's place
        if (!first.has_operator) {
            into_scratch(left, out);
            if (first.negate) negate_last(out);
            return out;
        }
        if (!first.has_right) raise_no_right_operand(first);
        Value right_scratch;
        const Value& right = read_operand(first.right, view, run_blocks, right_scratch);
        apply_to(out, left, right, first.op);
    }
    if (first.negate) negate_integer(out, true);
    for (std::size_t i = 1; i < expression.passes.size(); ++i) {
        const ChainPass& pass = expression.passes[i];
        if (pass.ends_after_pending) {
            raise_error("expression ends with the operator '" + std::string(pass.pending_token->text) + "'");
        }
        if (pass.not_without_operand) raise_error("'not' without an operand");
        {
            Value operand_scratch;
            apply_to(out, out, read_operand(pass.operand, view, run_blocks, operand_scratch), pass.pending);
        }
        if (pass.negate) negate_integer(out, false);
        if (!pass.has_operator) {
            if (pass.negate) negate_last(out);
            return out;
        }
        if (!pass.has_right) raise_no_right_operand(pass);
        {
            Value right_scratch;
            apply_to(out, out, read_operand(pass.right, view, run_blocks, right_scratch), pass.op);
        }
        if (pass.negate) negate_integer(out, true);
    }
    return out;
}

[[gnu::noinline]] const Value& read_form(const CompiledOperand& operand, const View& view, bool run_blocks,
                                         Value& scratch) {
    switch (operand.form) {
    case OperandForm::Constant: return operand.constant;
    case OperandForm::Brace:
        if (!run_blocks) return operand.constant;
        scratch = run_brace_operand(*operand.token, view);
        return scratch;
    case OperandForm::Call: call_function_into(*operand.token, view, scratch); return scratch;
    case OperandForm::Parenthesised: {
        check_stack_depth();
        const CompiledExpression& sub = operand.sub ? *operand.sub : compiled_expression(*operand.token);
        const Value& result = evaluate_compiled(sub, view, true, scratch);
        return operand.copy ? into_scratch(result, scratch) : result;
    }
    case OperandForm::ObjectText: scratch = read_class_token(*operand.token); return scratch;
    case OperandForm::Empty: raise_error("missing value: an empty expression");
    case OperandForm::BadNumber: raise_unreadable_operand(*operand.token, view);
    }
    return scratch;
}

[[gnu::noinline]] const Value& copy_variable(const Value& variable, Value& scratch) {
    scratch = variable;
    return scratch;
}

bool operation_truth(const Value& left, const Value& right, Op op) {
    // Two texts are equal when their bytes are (values_equal), either way round.
    if ((op == Op::Equal || op == Op::NotEqual) && left.type() == Tag::String && right.type() == Tag::String) {
        return (left.text() == right.text()) == (op == Op::Equal);
    }
    Number made;
    if (float_operands(left, right) && float_operation(op, number_of(left), number_of(right), made)) {
        return number_truth(made);
    }
    Value out;
    apply_to(out, left, right, op);
    return integer_of(out) != 0;
}

void update_other_in_place(Value& target, const Value& right, Op op) {
    // Two plain integers were done inline (update_in_place); what reaches
    // here of them is an operator with no integer form, or a target with
    // foreign payload, which the operator's result leaves behind.
    if (target.is_plain()) {
        if (op == Op::Plus && target.type() == Tag::String && right.type() == Tag::String) {
            check_allocation(target.text().size(), right.text().size());
            target.text_to_change().mutate().append(right.text().str());
            return;
        }
    }
    if (any_float(target, right) && put_float_operation(target, target, right, op)) return;
    apply_general(target, target, right, op);
}

const CompiledExpression& compile_expression(const Token& token) {
    return token.compiled.put(compile(token).release());
}

const Value& evaluate_compiled(const CompiledExpression& expression, const View& view, bool run_blocks,
                               Value& scratch) {
    return evaluate_compiled_here<true>(expression, view, run_blocks, scratch);
}

ValueRef evaluate_compiled_ref(const CompiledExpression& expression, const View& view, bool run_blocks) {
    return evaluate_compiled_ref_here(expression, view, run_blocks);
}

bool compiled_truth_other(const CompiledExpression& expression, const View& view) {
    Number number;
    if (!expression.on_numbers.steps.empty() && evaluate_number(expression, view, number)) return number_truth(number);
    if (expression.pair) return two_operand_truth(expression.passes.front(), view);
    Value scratch;
    return integer_of(evaluate_compiled(expression, view, true, scratch)) != 0;
}
