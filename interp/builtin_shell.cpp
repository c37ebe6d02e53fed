// interp/builtin_shell.cpp — the built-in shell's text, what a line is read
// for, and the shell's own `exec`.
#include "interp/builtin_shell.h"

#include "interp/evaluate.h"
#include "value/convert.h"

LineFor g_line_for = LineFor::program;
TypedLineRunner g_typed_line_runner = nullptr;

namespace {

std::string g_shell_text;

}  // namespace

void set_builtin_shell_text(std::string_view text) {
    // `also` gives every line a line feed, the last one too.
    g_shell_text.assign(text);
    if (!g_shell_text.empty() && g_shell_text.back() != '\n') g_shell_text += '\n';
}

bool is_builtin_shell_text(std::string_view text) { return !g_shell_text.empty() && text == g_shell_text; }

bool is_shell_statement(const Statement& statement) {
    const std::string& source = statement.words.front()->source->bytes;
    return source.size() == g_shell_text.size() && is_builtin_shell_text(source);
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
