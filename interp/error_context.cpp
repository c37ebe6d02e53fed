// interp/error_context.cpp — trace lines and hints for errors.
#include "interp/error_context.h"

#include <algorithm>
#include <vector>

#include "value/global_table.h"

namespace {

// A shortened statement keeps 57 characters and gets " ..." after them, so the line shown is at
// most 61 characters long.
constexpr std::size_t longest_statement_shown = 60;

// The statement as written: from its first token to its last, cut at its
// first line break and shortened when long.
std::string statement_text(const Statement& statement) {
    const Token& first = *statement.words.front();
    const Token& last = *statement.words.back();
    // Both tokens are views into the same source text, so the distance from the first token's
    // start to the end of the last one is the statement's full length, including any line breaks
    // inside it.
    std::string_view whole(first.text.data(), static_cast<std::size_t>(last.text.data() + last.text.size() -
                                                                       first.text.data()));
    // Only the first line of a statement that spans several lines is shown, and it is marked with
    // " ..." as a shortened one is.
    std::size_t line_end = whole.find('\n');
    bool cut = line_end != std::string_view::npos;
    if (cut) whole = whole.substr(0, line_end);
    while (!whole.empty() && (whole.back() == '\r' || whole.back() == ' ')) whole.remove_suffix(1);
    if (whole.size() > longest_statement_shown) {
        // For example, an 80-character line keeps its first 57 characters and becomes "…57 chars…
        // ...".
        whole = whole.substr(0, longest_statement_shown - 3);
        cut = true;
    }
    std::string text(whole);
    if (cut) text += " ...";
    return text;
}

std::string location(const Statement& statement) {
    const Token& first = *statement.words.front();
    const SourceText& source = *first.source;
    // The line number comes from the first token's offset in its source, giving "name:line:
    // statement".
    return source.name + ":" + std::to_string(source.line_at(source.offset_of(first.text))) + ": " +
           statement_text(statement);
}

bool is_name_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool looks_like_name(std::string_view text) {
    // A leading digit rules out a name, so "3x" is treated as a malformed number, not a misspelt
    // name; empty text is no name either.
    if (text.empty() || (text.front() >= '0' && text.front() <= '9')) return false;
    return std::all_of(text.begin(), text.end(), is_name_character);
}

bool holds_operator_and_name(std::string_view text) {
    // Text with both an operator character and a letter, such as "a+1", reads as one operand
    // because no spaces split it.
    bool has_operator = text.find_first_of("+-*/=<>!") != std::string_view::npos;
    bool has_letter = std::any_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    });
    return has_operator && has_letter;
}

// Levenshtein distance kept in a single row. `diagonal` holds the previous row's value at j-1
// before it is overwritten. For example, "cat" against "cart" gives 1.
std::size_t edit_distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The visible name closest in spelling, when one is close enough.
std::string similar_name(std::string_view wanted, const View& view) {
    std::string best;
    // A candidate must be closer than a third of the wanted length plus one. A 6-letter name
    // accepts distance 2 at most, and a 2-letter name accepts only distance 0.
    std::size_t best_distance = wanted.size() / 3 + 1;
    auto consider = [&](Name candidate) {
        const std::string& name = candidate->text;
        std::size_t distance = edit_distance(wanted, name);
        // Ties go to the alphabetically smaller name, so the hint does not depend on the order of
        // the walk. The `!best.empty()` test keeps a first candidate at exactly the limit from
        // being taken.
        if (distance < best_distance || (distance == best_distance && !best.empty() && name < best)) {
            best = name;
            best_distance = distance;
        }
    };
    // Names seen in the view come first, then the global table's when the view has globals.
    for_each_seen(view, [&](Name name, const ValueRef&) { consider(name); });
    if (view.globals) {
        for (const Binding& binding : global_table()) consider(binding.name);
    }
    return best;
}

}  // namespace

void note_statement(ErrorTrace& trace, const Statement& statement) {
    // Only the failing statement is noted, plus the first statement met after each call the error
    // leaves. Enclosing statements in the same body are skipped.
    if (trace.has_statement && !trace.left_a_call) return;  // a statement around the one that failed
    trace.left_a_call = false;
    // The flag is cleared even when a bootstrap statement is skipped, so the next user-visible
    // statement outside is not recorded as a caller.
    if (statement.words.empty() || statement.words.front()->source->name == "<bootstrap>") return;
    // Lines beyond trace_lines_kept are only counted.
    if (trace.lines.size() < trace_lines_kept) {
        trace.lines.push_back((trace.has_statement ? "called from " : "at ") + location(statement));
    } else {
        ++trace.lines_not_kept;
    }
    trace.has_statement = true;
}

void note_leaving_call(ErrorTrace& trace) { trace.left_a_call = true; }

void raise_out_of_memory(const Statement& statement) {
    VelkError error{ErrorKind::Error, "out of memory"};
    note_statement(error.trace, statement);
    prepare_to_unwind();
    throw error;
}

namespace {

// Words for an operator whose operand text failed to read as a number.
std::string conversion_hint(const Value& left, const Value& right, Op op) {
    // The string operand is preferred on the left. With no string operand there is no hint.
    const Value& text = left.type() == Tag::String ? left : right;
    if (text.type() != Tag::String) return std::string();
    std::string_view shown = text.text().str();
    std::string hint = "'";
    hint += operator_name(op);
    hint += "' read the text \"";
    // Only the text's first 30 bytes are quoted.
    hint += shown.substr(0, 30);
    if (shown.size() > 30) hint += "...";
    hint += "\" as a number";
    if (op == Op::Plus) hint += ": '+' joins two texts, but with a number on either side both are numbers";
    return hint;
}

// The errors of reading a number from text: no number there, or one out of range.
bool is_number_reading(const VelkError& error) { return error.message == "stoi" || error.message == "stold"; }

}  // namespace

void note_failed_operation(VelkError& error, const Value& left, const Value& right, Op op) {
    // An existing hint is kept. Only errors whose message is exactly "stoi" or "stold" get this
    // one.
    if (error.trace.hint.empty() && is_number_reading(error)) error.trace.hint = conversion_hint(left, right, op);
}

std::string operand_hint(std::string_view operand, const View& view) {
    std::string shown(operand);
    // A leading '[' is list syntax that the evaluator read as a number.
    if (!operand.empty() && operand.front() == '[') {
        return "'" + shown + "' was read as a number: lists are made with `list` and `add`, or read from list text";
    }
    if (holds_operator_and_name(operand)) {
        return "'" + shown + "' was read as one operand and then as a number: tokens are split at spaces, so "
               "operators need spaces around them";
    }
    // Text that is neither list-like, nor operator-with-name, nor a name gets an empty hint.
    if (!looks_like_name(operand)) return std::string();
    std::string hint = "'" + shown + "' is not a visible name here, so it was read as a number";
    std::string similar = similar_name(operand, view);
    if (!similar.empty()) hint += " (did you mean '" + similar + "'?)";
    return hint;
}
