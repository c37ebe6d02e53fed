// app/bootstrap_text.h — the VELK text the program runs at every start, and
// the built-in shell it writes out as main.VELK.
#pragma once
#include <string_view>

std::string_view bootstrap_text();
std::string_view shell_text();
