// base/output.h — writing bytes to standard output and classifying C text.
#pragma once
#include <cstdio>
#include <string_view>

// Writes the bytes as they are (zero bytes included) to standard output.
inline void write_out(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// White space as the C library's isspace sees it in the C locale.
inline bool is_c_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
