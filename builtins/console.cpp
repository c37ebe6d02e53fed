// builtins/console.cpp — console builtins: print, input, getchar, setcurspos,
// _beep, werhatdasgemacht.
//
// Standard output is fully buffered by the entry; it is flushed at every line
// end that print writes and before every read, so a prompt written without a
// line end is visible while the program waits. Print also notes what it leaves
// on the cursor's line: at a terminal, input hands that text to the line
// editor as its prompt.
#include <stdio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/interrupt.h"
#include "base/output.h"
#include "builtins/arg_view.h"
#include "builtins/line_editor.h"
#include "builtins/line_tail.h"
#include "builtins/logo.h"
#include "builtins/registry.h"
#include "builtins/terminal.h"
#include "interp/builtin_shell.h"
#include "value/convert.h"

namespace {

void end_line() {
    write_out('\n');
    flush_out();
}

// The mode "r" returns the cursor to the start of the line, "nah" leaves it
// where it is; any other mode, or none, ends the line.
Value print(VariableTable& table) {
    std::string holder;
    std::string_view text = arg_text_view(table, 0, holder);
    write_out(text);
    Value* mode = optional_arg(table, 1);
    std::string mode_text = mode ? text_of(*mode) : std::string();
    if (mode && mode_text == "r") {
        write_out('\r');
        note_line_start();
    } else if (mode && mode_text == "nah") {
        note_text_without_line_end(text);
    } else {
        end_line();
        note_line_start();
    }
    return unspecified();
}

// A line read from standard input, marked as typed so that running it with
// `exec` names it "<input>" in messages.
Value typed_line(std::string text) {
    SharedText line(std::move(text));
    if (line.shared) line.shared->typed_at_prompt = true;
    return make_string(std::move(line));
}

// The end of standard input: "" for a program, every time it asks again; the
// built-in shell, whose prompt and question would ask for ever, ends the run.
Value end_of_input() {
    if (g_line_for != LineFor::program) end_run_at_end_of_input();
    return make_string(std::string());
}
// At a terminal the end of input is a Ctrl-D on an empty line, and the
// terminal can still give more: a program gets "" for this read (so it can
// go on and save its work), on a line of its own, and the next read waits
// for the terminal again. A pipe or a file that ended stays ended.
Value input_ended(bool& ended) {
    if (isatty(STDIN_FILENO)) {
        clearerr(stdin);
        if (g_line_for == LineFor::program && isatty(STDOUT_FILENO)) {
            write_out("\n");
            note_line_start();
        }
    } else {
        ended = true;
    }
    return end_of_input();
}

// A line of standard input as it comes, without its line end; nothing at the
// end of input or on a read failure.
std::optional<std::string> read_plain_line() {
    char* line = nullptr;
    std::size_t capacity = 0;
    ssize_t length = getline(&line, &capacity, stdin);
    if (length < 0) {
        std::free(line);
        return std::nullopt;
    }
    std::string text(line, static_cast<std::size_t>(length));
    std::free(line);
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
        if (!text.empty() && text.back() == '\r') text.pop_back();
    }
    return text;
}

// When standard input and output are a terminal the line is edited. Otherwise
// it is read as it comes. Once piped input has ended or failed, every later
// call answers "" at once. A Ctrl-C caught while the line was
// read (at a terminal without the editor it is seen once the line is in)
// drops the shell's prompt line and stops a program's read.
Value input(VariableTable&) {
    static bool ended = false;
    flush_out();
    if (ended) return end_of_input();
    if (line_editing_available()) {
        std::optional<std::string> text = read_edited_line(g_line_for);
        return text ? typed_line(std::move(*text)) : input_ended(ended);
    }
    std::optional<std::string> text = read_plain_line();
    if (take_interrupt()) {
        if (g_line_for != LineFor::prompt) raise_interrupted();
        return typed_line(std::string());
    }
    return text ? typed_line(std::move(*text)) : input_ended(ended);
}

// One key as a one-byte string; the end of standard input gives "".
Value getchar_builtin(VariableTable&) {
    int key = read_key();
    if (key < 0) return make_string(std::string());
    return make_string(std::string(1, static_cast<char>(key)));
}

// ESC [ row ; column H — the second argument first.
Value setcurspos(VariableTable& table) {
    std::int64_t column = arg_integer(table, 0);
    std::int64_t row = arg_integer(table, 1);
    write_out("\x1b[" + integer_text(row) + ";" + integer_text(column) + "H");
    note_cursor_moved();
    return unspecified();
}

Value beep(VariableTable&) {
    write_out('\a');
    return unspecified();
}

Value werhatdasgemacht(VariableTable&) {
    write_out(logo_text());
    end_line();
    write_out("-----Was made by Tavimor in 2024-----");
    end_line();
    note_line_start();
    return unspecified();
}

const BuiltinEntry entries[] = {
    {"print", print, reads_in_place(2)},
    {"input", input},
    {"getchar", getchar_builtin},
    {"setcurspos", setcurspos},
    {"_beep", beep},
    {"werhatdasgemacht", werhatdasgemacht},
};

}  // namespace

std::span<const BuiltinEntry> console_builtins() { return entries; }

ContinuationLine read_continuation_line(std::string_view prompt) {
    if (line_editing_available()) return read_edited_continuation(prompt);
    write_out(prompt);
    flush_out();
    std::optional<std::string> text = read_plain_line();
    if (take_interrupt()) return ContinuationLine{std::string(), false, true};
    if (!text) return ContinuationLine{std::string(), true, false};
    return ContinuationLine{std::move(*text), false, false};
}
