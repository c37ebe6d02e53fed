// tests/differential/process_run.h — runs a binary in a folder with a given
// standard input and a time limit, and collects what it wrote.
#pragma once

#include <string>

struct Outcome {
    std::string out;
    std::string err;
    int exit_code = -1;   // when it exited
    int signal = 0;       // when a signal ended it (other than our timeout kill)
    bool timed_out = false;
    double seconds = 0;
};

Outcome run_in_folder(const std::string& binary, const std::string& folder, const std::string& input,
                      double timeout_seconds);
