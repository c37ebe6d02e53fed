// app/error_report.h — reporting the error that ends a run, or a line typed
// at the shell's prompt: standard output flushed, one line "velk: KIND:
// MESSAGE" on standard error, then where it happened and a hint; for a parse
// error the splitter's message on standard output first.
#pragma once
#include <string>

// One error line on standard error, after standard output is flushed.
void report_error(const char* kind, std::string message);

// Reports the error being handled (call it inside a catch block) and gives
// the exit code it calls for: 51 after a parse error, 1 after any other.
// With `own_lines` the splitter's message is ended with a line feed, so that
// at a terminal it and the "velk: parse error" line stand on lines of their
// own. An exception of a type it does not know is thrown on.
int report_handled_error(bool own_lines);
