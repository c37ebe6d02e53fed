// interp/builtin_shell.h — knowing the built-in shell while it runs: what a
// line read from standard input is for, and the way its typed lines are run.
//
// The shell is the text the bootstrap writes out as main.VELK; a program is
// the shell when its text is that text, byte for byte. Its own `exec`
// statements (the one that runs each typed line, the one that runs autorun)
// are told apart from every other `exec` by the text they are cut from, so a
// program that is not the shell behaves as it always did.
#pragma once
#include <string>
#include <string_view>

#include "interp/executor.h"

// What `input` reads a line for: a program (the default: the end of input
// gives ""), the shell's own question, or the shell's prompt. The shell's
// reads end the run at the end of piped input.
enum class LineFor : unsigned char { program, answer, prompt };
extern LineFor g_line_for;

struct LineForScope {
    LineFor previous;
    explicit LineForScope(LineFor now) : previous(g_line_for) { g_line_for = now; }
    ~LineForScope() { g_line_for = previous; }
    LineForScope(const LineForScope&) = delete;
    LineForScope& operator=(const LineForScope&) = delete;
};

// The shell's text (kept as a view: it lives as long as the program), and
// whether a text is it as `also` reads it from the file the bootstrap writes.
void set_builtin_shell_text(std::string_view text);
bool is_builtin_shell_text(std::string_view text);

// Runs a line typed at the shell's prompt when standard input is a terminal:
// given the `exec` statement's operand, it reads and runs the line itself.
// Unset (the default) when standard input is not a terminal.
using TypedLineRunner = void (*)(Run& run, const Token& operand);
extern TypedLineRunner g_typed_line_runner;

// `exec` of a statement of the shell's own text: its operand is read for the
// prompt, and what it runs reads for a program again.
void run_shell_exec(Run& run, const Statement& statement);
bool is_shell_statement(const Statement& statement);

// A line `input` read, which `exec` names "<input>" in messages.
bool is_typed_line(const Value& operand);

// Runs text in the current scope of `run` (what `exec` does with its text),
// naming it `name` in messages.
void run_text_in_scope(Run& run, std::string_view text, std::string_view name);
