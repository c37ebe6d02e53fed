// base/output.h — writing bytes to standard output and classifying C text.
//
// Standard output is where a program's results go, so a write or flush that
// fails (a full disk, a closed descriptor, a reader that went away) is an
// error like any other: the run ends with "cannot write to standard output:
// <reason>" instead of carrying on with its output lost.
#pragma once
#include <cstdio>
#include <string_view>

// Raises "cannot write to standard output: <reason of errno>".
[[noreturn]] void raise_output_failure();

// Writes the bytes as they are (zero bytes included) to standard output.
inline void write_out(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) raise_output_failure();
}
inline void write_out(char c) {
    if (std::fputc(static_cast<unsigned char>(c), stdout) == EOF) raise_output_failure();
}
// Hands everything written so far to the host.
inline void flush_out() {
    if (std::fflush(stdout) != 0) raise_output_failure();
}

// White space as the C library's isspace sees it in the C locale.
inline bool is_c_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
