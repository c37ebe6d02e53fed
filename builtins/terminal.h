// builtins/terminal.h — single-key reads from standard input: raw mode on a
// terminal, one plain byte otherwise.
#pragma once

// Reads one key without waiting for Enter and without echo, and gives its byte
// (Enter is 13), or -1 at the end of input or on a read failure. On a terminal
// the previous terminal settings are back in place before this returns, and
// also when a terminating signal arrives while it waits. When standard input
// is not a terminal it reads the next byte of standard input.
int read_key();
