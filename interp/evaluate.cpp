// interp/evaluate.cpp — expression chains and the operand forms.
#include "interp/evaluate.h"

#include <string>

#include "base/error.h"
#include "base/stack_guard.h"
#include "interp/compiled_expression.h"
#include "interp/error_context.h"
#include "interp/executor.h"
#include "interp/path_switch.h"
#include "syntax/splitter.h"
#include "value/chain.h"
#include "value/literal.h"
#include "value/value_text.h"

// On the plain path the view is materialised into a table that the block shares. The compiled path
// runs the statements in a frame of their own above the view.
Value run_brace_operand(const Token& token, const View& view) {
    if (!g_compiled_form) {
        VariableTable shared = materialise_view(view);
        return run_block(split_inner(token), &shared, nullptr).value();
    }
    // The block's frame stands for the view as a table, which it has to hold
    // only when the view is a table.
    check_stack_depth();
    const StatementList& statements = split_inner(token);
    Frame frame;
    // A stacked view already has frames the run can sit on. A table view is entered into this
    // frame first.
    if (!view.stacked) enter_table_view(view, frame);
    Run run(view, frame, false);
    run_compiled_pass(run, statements);
    // The run's result and whether an `end` stopped it form the block's value.
    return BlockResult{std::move(run.result), run.ended}.value();
}

// The text is kept once in the token and shared by every Value made from it:
// a string's (the token without its quotes) or a function's (the whole brace
// token, which also shares the memo of its body's split).
SharedText literal_text(const Token& token, Tag tag) {
    // The token memo holds one kind of text at a time. A token read as a string and later as a
    // function rebuilds its text each time the kind changes.
    LiteralMemo kind = tag == Tag::String ? LiteralMemo::String : LiteralMemo::Function;
    if (token.literal_kind != kind) {
        token.literal_text = tag == Tag::String ? SharedText(std::string(strip_ends(token.text)))
                                                : SharedText::cut_from(*token.source, token.text);
        token.literal_kind = kind;
    }
    return token.literal_text;
}

namespace {

using TokenList = std::vector<Token>;

struct EvaluationContext {
    const View* view;
    bool run_blocks;
};

// This is a trampoline: evaluate_chain passes back the opaque context, which carries the view and
// the run_blocks flag.
Value evaluator_operand(const Token& token, const void* context) {
    auto* evaluation = static_cast<const EvaluationContext*>(context);
    return evaluate_operand(token, *evaluation->view, evaluation->run_blocks);
}

std::string evaluator_problem(const std::string& problem, const void*) { return problem; }

void evaluator_failed_operation(VelkError& error, const Value& left, const Value& right, std::string_view op) {
    note_failed_operation(error, left, right, operator_of(op));
}

Value evaluate_tokens(const TokenList& tokens, const View& view, bool run_blocks) {
    // A lone token that is not the `not` token skips the chain and is read directly as an operand.
    if (tokens.size() == 1 && !is_not_token(tokens.front().text)) return evaluate_operand(tokens.front(), view, run_blocks);
    EvaluationContext context{&view, run_blocks};
    return evaluate_chain(tokens, OperandReader{evaluator_operand, evaluator_problem, &context, evaluator_failed_operation});
}

Value text_literal(const Token& token, Tag tag) {
    Value v(tag);
    v.set_text(literal_text(token, tag));
    return v;
}

// A number literal, read once and kept in the token.
Value number_literal(const Token& token, LiteralForm form) {
    // A number read before is rebuilt from the token's memo without parsing again.
    if (token.literal_kind == LiteralMemo::Integer) return make_integer(token.literal_integer);
    if (token.literal_kind == LiteralMemo::Float) return make_float(token.literal_float);
    Value number = literal_scalar(token.text, form);
    // The parsed value is stored by its form, so later readings take the early returns above.
    if (form == LiteralForm::Float) {
        token.literal_float = number.real_value();
        token.literal_kind = LiteralMemo::Float;
    } else {
        token.literal_integer = number.int_value();
        token.literal_kind = LiteralMemo::Integer;
    }
    return number;
}

}  // namespace

Value evaluate_operand(const Token& token, const View& view, bool run_blocks) {
    // A visible binding for the token's name is looked up before any memo or literal form, so a
    // bound name always wins over reading the token as a literal.
    if (Value* bound = view.find(token_name(token))) return *bound;
    switch (token.literal_kind) {  // a literal read before
    case LiteralMemo::Integer: return make_integer(token.literal_integer);
    case LiteralMemo::Float: return make_float(token.literal_float);
    case LiteralMemo::String: return text_literal(token, Tag::String);
    default: break;
    }
    LiteralForm form = literal_form(token.text);
    switch (form) {
    case LiteralForm::Empty: raise_error("missing value: an empty expression");
    case LiteralForm::ObjectText: return read_class_token(token);
    case LiteralForm::Call: return call_function(token, view);
    case LiteralForm::Parenthesised: return evaluate_token(token, view, true);
    // With run_blocks false, a brace token is kept as a function value and its body is not run.
    case LiteralForm::Brace: return run_blocks ? run_brace_operand(token, view) : text_literal(token, Tag::Func);
    case LiteralForm::Quoted: return text_literal(token, Tag::String);
    case LiteralForm::Float:
    case LiteralForm::Integer:
        try {
            return number_literal(token, form);
        } catch (VelkError& error) {
            // A failed number read gets a hint about what the operand may have meant, replacing
            // any hint already set.
            error.trace.hint = operand_hint(token.text, view);
            throw;
        }
    }
    return Value();
}

Value evaluate_token(const Token& token, const View& view, bool run_blocks) {
    if (g_compiled_form) {
        Value scratch;
        const Value& result = evaluate_compiled(compiled_expression(token), view, run_blocks, scratch);
        // The compiled evaluation may return scratch itself or a Value held elsewhere. Scratch is
        // moved out, while another Value is copied.
        if (&result == &scratch) return scratch;
        return result;
    }
    std::string_view text = token.text;
    if (!text.empty() && text.front() == '(') {
        check_stack_depth();
        // Only the first statement inside the parentheses is evaluated.
        return evaluate_tokens(split_inner(token).statements.front().tokens, view, run_blocks);
    }
    if (is_not_token(text)) return evaluate_expression(text, view, run_blocks);
    return evaluate_operand(token, view, run_blocks);
}

Value evaluate_expression(std::string_view text, const View& view, bool run_blocks) {
    check_stack_depth();
    // The outer parentheses are stripped before the text is split as source.
    if (!text.empty() && text.front() == '(') text = strip_ends(text);
    Ref<StatementList> list = split_source(text);
    return evaluate_tokens(list->statements.front().tokens, view, run_blocks);
}
