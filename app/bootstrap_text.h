// app/bootstrap_text.h — the VELK text the program runs at every start.
#pragma once
#include <string_view>

std::string_view bootstrap_text();
