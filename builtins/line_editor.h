// builtins/line_editor.h — reading a line typed at the terminal with editing
// keys and a history of earlier lines.
#pragma once
#include <string>

// True when both standard input and standard output are a terminal and the
// editor could be set up (it is set up by the first call, not before).
bool line_editing_available();

// Reads one edited line and gives it without its line end. The text print
// left on the cursor's line becomes the editor's prompt, so it is redrawn
// with the line. The line is added to the history, which is kept in
// $HOME/.velk_history. The end of input (Ctrl-D on an empty line) or a failed
// read ends the run.
std::string read_edited_line();

// The end of input typed at the terminal: moves the cursor to a fresh line
// when standard output is the terminal and ends the run (exit code 0).
[[noreturn]] void end_input_at_terminal();
