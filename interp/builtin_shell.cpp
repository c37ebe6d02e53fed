// interp/builtin_shell.cpp — the built-in shell's text, what a line is read
// for, and the shell's own `exec`.
#include "interp/builtin_shell.h"

#include "interp/evaluate.h"
#include "value/convert.h"

LineFor g_line_for = LineFor::program;
TypedLineRunner g_typed_line_runner = nullptr;

namespace {

// A view of the text the program carries; `also` gives every line a line
// feed, so a text without one at its end is read back with one.
std::string_view g_shell_text;
bool g_shell_gets_line_feed = false;

}  // namespace

void set_builtin_shell_text(std::string_view text) {
    g_shell_text = text;
    g_shell_gets_line_feed = !text.empty() && text.back() != '\n';
}

bool is_builtin_shell_text(std::string_view text) {
    if (g_shell_text.empty() || text.size() != g_shell_text.size() + g_shell_gets_line_feed) return false;
    return text.starts_with(g_shell_text) && text.back() == '\n';
}

bool is_shell_statement(const Statement& statement) {
    return is_builtin_shell_text(statement.words.front()->source->bytes);
}

bool is_typed_line(const Value& operand) {
    return operand.type() == Tag::String && operand.text().shared && operand.text().shared->typed_at_prompt;
}

void run_shell_exec(Run& run, const Statement& statement) {
    if (g_typed_line_runner) return g_typed_line_runner(run, *statement.words[1]);
    Value operand;
    {
        LineForScope reading(LineFor::prompt);
        operand = evaluate_token(*statement.words[1], run.view(), true);
    }
    LineForScope running(LineFor::program);
    run_text_in_scope(run, text_of(operand), is_typed_line(operand) ? "<input>" : "<exec>");
}
