// builtins/line_editor.h — reading a line typed at the terminal with editing
// keys and a history of earlier lines.
#pragma once
#include <string>

#include "interp/builtin_shell.h"

// True when both standard input and standard output are a terminal and the
// editor could be set up (it is set up by the first call, not before).
bool line_editing_available();

// Reads one edited line and gives it without its line end. The text print
// left on the cursor's line becomes the editor's prompt, so it is redrawn
// with the line. A program's line is added to the history, which is kept in
// $HOME/.velk_history; an answer to the shell's question is not, and the
// shell's prompt line is added by the shell once its block is whole. The end
// of input (Ctrl-D on an empty line) or a failed read ends the run.
std::string read_edited_line(LineFor use);

// The end of input for a reader that cannot go on (a terminal, the built-in
// shell): moves the cursor to a fresh line when standard output is a
// terminal and ends the run (exit code 0).
[[noreturn]] void end_run_at_end_of_input();
