// eval/evaluate.cpp — expression chains and the operand forms.
#include "eval/evaluate.h"

#include <string>

#include "core/error.h"
#include "core/executor.h"
#include "core/splitter.h"
#include "eval/value_text.h"
#include "value/convert.h"

namespace {

using TokenList = std::vector<Token>;

// Matches only the exact three-letter word "not", so a token such as "nothing" stays an ordinary
// operand.
bool is_not(const std::string& text) { return text.size() == 3 && text[0] == 'n' && text[1] == 'o' && text[2] == 't'; }

// Replaces the value with the Integer truth of its opposite: with zero_or_less_is_false a result
// of -3 counts as false and becomes 1; otherwise only 0 becomes 1.
void negate_integer(Value& value, bool zero_or_less_is_false) {
    bool is_false = zero_or_less_is_false ? value.int_value <= 0 : value.int_value == 0;
    value.type = Tag::Integer;
    value.int_value = is_false ? 1 : 0;
    note_payload(value);
}

// One pass of the chain: an optional "not", an operand, and, unless the
// operand is the last token, an operator and its right operand.
struct Pass {
    bool negate = false;
    const Token* operand = nullptr;
    const Token* op = nullptr;
    const Token* right = nullptr;
};

// Consumes up to four tokens from next: "not", operand, operator, right operand; for "not a > b"
// next moves from 0 to 4. A "not" as the last token raises the reader's incomplete error.
Pass read_pass(const TokenList& tokens, std::size_t& next, const OperandReader& reader) {
    Pass pass;
    if (is_not(tokens[next].text)) {
        pass.negate = true;
        if (++next == tokens.size()) raise_error(reader.incomplete("'not' without an operand", reader.context));
    }
    pass.operand = &tokens[next++];
    if (next == tokens.size()) return pass;
    pass.op = &tokens[next++];
    if (next < tokens.size()) pass.right = &tokens[next++];
    return pass;
}

// The right operand of a pass, checked once its left operand has been read.
const Token& right_operand(const Pass& pass, const OperandReader& reader) {
    if (!pass.right) {
        raise_error(reader.incomplete("operator '" + pass.op->text + "' has no right operand", reader.context));
    }
    return *pass.right;
}

void negate_last(Value& value) {
    value.int_value = value.int_value == 0 ? 1 : 0;
    note_payload(value);
}

// Carries the view and run_blocks through the reader's untyped context pointer.
struct EvaluationContext {
    const View* view;
    bool run_blocks;
};

Value evaluator_operand(const Token& token, const void* context) {
    auto* evaluation = static_cast<const EvaluationContext*>(context);
    return evaluate_operand(token, *evaluation->view, evaluation->run_blocks);
}

// The evaluator reports the problem in its own words, unwrapped.
std::string evaluator_problem(const std::string& problem, const void*) { return problem; }

// A single token that is not "not" is read directly, skipping the chain.
Value evaluate_tokens(const TokenList& tokens, const View& view, bool run_blocks) {
    if (tokens.size() == 1 && !is_not(tokens.front().text)) return evaluate_operand(tokens.front(), view, run_blocks);
    EvaluationContext context{&view, run_blocks};
    return evaluate_chain(tokens, OperandReader{evaluator_operand, evaluator_problem, &context});
}

}  // namespace

// After the first pass, each loop step takes the pending operator, then a pass whose operand joins
// the accumulator and whose own operator, if any, joins its right operand; "a + b - c * d" gives
// ((a + b) - c) * d.
Value evaluate_chain(const TokenList& tokens, const OperandReader& reader) {
    auto read = [&reader](const Token& token) { return reader.read(token, reader.context); };
    std::size_t next = 0;
    Pass first = read_pass(tokens, next, reader);
    Value left = read(*first.operand);
    if (!first.op) {
        if (first.negate) negate_last(left);
        return left;
    }
    Value accumulator = apply_operator(left, read(right_operand(first, reader)), first.op->text);
    // "not" covers the pass's combined result with the zero-or-less rule, so for "not a - b" a
    // result of 0 or below becomes 1 and anything above becomes 0.
    if (first.negate) negate_integer(accumulator, true);
    while (next < tokens.size()) {
        const Token& pending = tokens[next++];
        // An operator with nothing after it ends the expression with an error rather than being
        // ignored.
        if (next == tokens.size()) {
            raise_error(reader.incomplete("expression ends with the operator '" + pending.text + "'", reader.context));
        }
        Pass pass = read_pass(tokens, next, reader);
        Value a = apply_operator(accumulator, read(*pass.operand), pending.text);
        // Here "not" covers the accumulator combined with this pass's operand, using the zero-only
        // rule.
        if (pass.negate) negate_integer(a, false);
        if (!pass.op) {
            if (pass.negate) negate_last(a);
            return a;
        }
        accumulator = apply_operator(a, read(right_operand(pass, reader)), pass.op->text);
        if (pass.negate) negate_integer(accumulator, true);
    }
    return accumulator;
}

namespace {

Value run_brace_operand(const Token& token, const View& view) {
    VariableTable shared = materialise_view(view);
    return run_block(split_inner(token), &shared, nullptr).value();
}

// A literal whose text is kept once in the token and shared by every Value
// made from it: a string (the token without its quotes) or a function (the
// whole brace token, which also shares the memo of its body's split).
Value text_literal(const Token& token, Tag tag) {
    // Kind 3 marks a string memo and 4 a function memo; the shared text is rebuilt only when the
    // token holds the other kind or none yet.
    signed char kind = tag == Tag::String ? 3 : 4;
    if (token.literal_kind != kind) {
        token.literal_text = std::string(tag == Tag::String ? strip_ends(token.text) : std::string_view(token.text));
        token.literal_kind = kind;
    }
    Value v;
    v.type = tag;
    v.text = token.literal_text;
    return v;
}

Value literal_value(const Token& token) {
    if (token.literal_kind == 1) return make_integer(token.literal_integer);
    if (token.literal_kind == 2) return make_float(token.literal_float);
    const std::string& text = token.text;
    if (text.empty()) raise_error("missing value: an empty expression");
    // Any '.' makes the token a float, otherwise it is parsed as an integer; either result is
    // memoised so later reads skip parsing.
    if (text.find('.') != std::string::npos) {
        token.literal_float = parse_float_text(text);
        token.literal_kind = 2;
        return make_float(token.literal_float);
    }
    token.literal_integer = parse_integer_text(text);
    token.literal_kind = 1;
    return make_integer(token.literal_integer);
}

}  // namespace

// A found name is kept for good; a miss is remembered only for the name generation it was checked
// in, so once name_generation() returns another value the lookup runs again.
Name token_name(const Token& token) {
    if (token.name) return token.name;
    std::uint64_t generation = name_generation();
    if (token.name_generation_seen == generation) return nullptr;
    token.name = find_name(token.text);
    if (!token.name) token.name_generation_seen = generation;
    return token.name;
}

Value evaluate_operand(const Token& token, const View& view, bool run_blocks) {
    // A bound name wins over every literal form, so a token is read as a literal only when the
    // view has no binding for it.
    if (Value* bound = view.find(token_name(token))) return *bound;
    const std::string& text = token.text;
    // The first character picks the form; an empty token reaches literal_value, which raises the
    // empty-expression error.
    switch (text.empty() ? '\0' : text.front()) {
    case 'C': return read_class_text(text);
    case '$': return call_function(token, view);
    case '(': return evaluate_token(token, view, true);
    // With run_blocks a brace token runs at once against a table built from the view; otherwise it
    // becomes a function value holding the whole brace text.
    case '{': return run_blocks ? run_brace_operand(token, view) : text_literal(token, Tag::Func);
    case '"':
    case '\'': return text_literal(token, Tag::String);
    default: return literal_value(token);
    }
}

Value evaluate_token(const Token& token, const View& view, bool run_blocks) {
    const std::string& text = token.text;
    if (!text.empty() && text.front() == '(') {
        // Nested parentheses recurse through here, so depth is checked before splitting; only the
        // first statement of the inner split is evaluated.
        check_stack_depth();
        return evaluate_tokens(split_inner(token).statements.front().tokens, view, run_blocks);
    }
    // A bare "not" goes through the text path and ends in the chain's "'not' without an operand"
    // error.
    if (is_not(text)) return evaluate_expression(text, view, run_blocks);
    return evaluate_operand(token, view, run_blocks);
}

// One outer pair is stripped when the text starts with '(', and only the first statement of the
// split is evaluated.
Value evaluate_expression(std::string_view text, const View& view, bool run_blocks) {
    check_stack_depth();
    if (!text.empty() && text.front() == '(') text = strip_ends(text);
    Ref<StatementList> list = split_source(text);
    return evaluate_tokens(list->statements.front().tokens, view, run_blocks);
}
