// app/typed_lines.h — the built-in shell's typed lines when standard input is
// a terminal: a line that fails reports its error and the shell goes on in
// the same scope; a line that leaves a quote or bracket open continues on
// further lines; Ctrl-C drops the line being typed, or stops the one running.
#pragma once

// Makes the shell's `exec` of its typed lines run them so, when standard
// input is a terminal; otherwise changes nothing.
void use_typed_lines_at_terminal();
