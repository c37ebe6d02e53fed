// builtins/line_editor.h — reading a line typed at the terminal with editing
// keys and a history of earlier lines.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interp/builtin_shell.h"

// True when both standard input and standard output are a terminal and the
// editor could be set up (it is set up by the first call, not before).
bool line_editing_available();

// Reads one edited line and gives it without its line end. The text print
// left on the cursor's line becomes the editor's prompt, so it is redrawn
// with the line. A program's line is added to the history, which is kept in
// $HOME/.velk_history; an answer to the shell's question is not, and the
// shell adds its prompt line itself once the block it starts is whole. The
// end of input (Ctrl-D on an empty line) or a failed read gives nothing.
// Ctrl-C while interrupts are caught (a typed line at the shell's prompt runs
// or is read) drops the shell's prompt line, giving "", and stops a
// program's read with the error "interrupted".
std::optional<std::string> read_edited_line(LineFor use);

// A further line of a block typed at the shell's prompt, read after its own
// prompt: Ctrl-D on an empty line ends the block, Ctrl-C cancels it.
struct ContinuationLine {
    std::string text;
    bool ended = false;
    bool cancelled = false;
};
ContinuationLine read_edited_continuation(std::string_view prompt);
// The same with or without the editor (builtins/console.cpp).
ContinuationLine read_continuation_line(std::string_view prompt);

// A block typed at the shell's prompt (its lines joined with line feeds), as
// one entry of the history.
void remember_typed_block(const std::string& text);

// Tab in the editor completes the word before the cursor from the words this
// gives: with `call` set when a "$" stands before the word (a name for a
// call). Several words that fit are shown at the second Tab. None: Tab
// completes nothing.
using CompletionWords = std::vector<std::string> (*)(bool call);
void set_completion_words(CompletionWords words);

// The end of input for a reader that cannot go on (a terminal, the built-in
// shell): moves the cursor to a fresh line when standard output is a
// terminal and ends the run (exit code 0).
[[noreturn]] void end_run_at_end_of_input();
