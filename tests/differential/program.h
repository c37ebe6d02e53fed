// tests/differential/program.h — one generated test program: main.VELK, the
// other files it reads, and its standard input.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct Program {
    std::string main;                                        // main.VELK
    std::vector<std::pair<std::string, std::string>> files;  // relative path, content
    std::string input;                                       // standard input
    bool ends_in_error = false;  // written to end in an error or a parse error
};
