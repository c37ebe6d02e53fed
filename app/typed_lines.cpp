// app/typed_lines.cpp — reading a typed block to its end, running it and
// reporting what fails, with Ctrl-C caught meanwhile.
//
// Only the shell's own `exec` of a line read at its prompt comes here (see
// interp/builtin_shell.h); the `exec` of autorun, and every program, run as
// they always did. Errors are reported as the entry reports the one that
// ends a run, and nothing is undone: what the line did before it failed
// stays, as after any statement.
#include "app/typed_lines.h"

#include <termios.h>
#include <unistd.h>

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/error_report.h"
#include "base/error.h"
#include "base/output.h"
#include "base/run_end.h"
#include "builtins/line_editor.h"
#include "builtins/line_tail.h"
#include "builtins/stop_signals.h"
#include "interp/builtin_shell.h"
#include "interp/evaluate.h"
#include "syntax/splitter.h"
#include "value/convert.h"
#include "value/global_table.h"

namespace {

constexpr std::string_view continuation_prompt = "... ";
constexpr std::string_view typed_name = "<input>";

bool splits(const std::string& text) {
    try {
        split_source(text, typed_name);
        return true;
    } catch (const ParseError&) {
        return false;
    }
}

// The typed line and the lines after it while a quote or bracket is open,
// joined with line feeds; nothing when Ctrl-C cancelled the block. Ctrl-D on
// an empty further line ends the block as it stands.
std::optional<std::string> read_whole_block(std::string text) {
    while (!splits(text)) {
        ContinuationLine more = read_continuation_line(continuation_prompt);
        if (more.cancelled) return std::nullopt;
        if (more.ended) break;
        text += '\n';
        text += more.text;
    }
    return text;
}

// Ctrl-C while a line runs: the terminal itself showed "^C" after the cursor.
bool terminal_showed_interrupt() {
    termios settings;
    if (tcgetattr(STDIN_FILENO, &settings) != 0) return false;
    return (settings.c_lflag & (ECHO | ECHOCTL)) == (ECHO | ECHOCTL);
}

// Error lines start on a line of their own.
void leave_the_line(bool interrupted) {
    std::optional<std::string_view> before = line_before_cursor();
    if (before && before->empty() && !(interrupted && terminal_showed_interrupt())) return;
    write_out("\n");
    note_line_start();
}

// After the error lines the cursor is at the start of a line; a line that
// ran to its end leaves what it printed before the cursor, and the next
// prompt follows that text.
void run_reporting(Run& run, const std::string& text) {
    try {
        run_text_in_scope(run, text, typed_name);
    } catch (const RunEnd&) {
        throw;
    } catch (const VelkError& error) {
        leave_the_line(error.kind == ErrorKind::Interrupted);
        report_handled_error(true);
        note_line_start();
    } catch (...) {
        leave_the_line(false);
        report_handled_error(true);
        note_line_start();
    }
}

// The names Tab completes from while a line is typed: those the line will
// see (the shell's loop body's), the global names, and the keywords.
const View* g_view_typed_into = nullptr;

bool is_callable(const Value& value) {
    return value.type() == Tag::Func || value.type() == Tag::Cfunc || value.type() == Tag::Scaffold;
}

std::vector<std::string> names_to_complete(bool call) {
    std::vector<std::string> words;
    auto add = [&](Name name, const ValueRef& value) {
        if (!call || is_callable(*value)) words.push_back(name->text);
    };
    if (g_view_typed_into) for_each_seen(*g_view_typed_into, add);
    for (const Binding& binding : global_table()) add(binding.name, binding.value);
    if (call) return words;
    for (const char* keyword : statement_keyword_texts()) words.emplace_back(keyword);
    for (const char* word : {"and", "or", "not"}) words.emplace_back(word);
    return words;
}

struct CompletionScope {
    explicit CompletionScope(const View& view) {
        g_view_typed_into = &view;
        set_completion_words(names_to_complete);
    }
    ~CompletionScope() {
        set_completion_words(nullptr);
        g_view_typed_into = nullptr;
    }
    CompletionScope(const CompletionScope&) = delete;
    CompletionScope& operator=(const CompletionScope&) = delete;
};

void run_typed_line(Run& run, const Token& operand) {
    std::optional<InterruptsCaught> caught(std::in_place);  // Ctrl-C at the prompt drops the line
    std::optional<CompletionScope> completion(std::in_place, run.view());
    Value line;
    {
        LineForScope reading(LineFor::prompt);
        line = evaluate_token(operand, run.view(), true);
    }
    LineForScope running(LineFor::program);
    if (!is_typed_line(line)) {
        caught.reset();
        return run_text_in_scope(run, text_of(line), "<exec>");
    }
    std::optional<std::string> block = read_whole_block(text_of(line));
    completion.reset();
    if (!block) return;
    remember_typed_block(*block);
    run_reporting(run, *block);
}

}  // namespace

void use_typed_lines_at_terminal() {
    if (isatty(STDIN_FILENO)) g_typed_line_runner = run_typed_line;
}
