// tests/support/child_process.h — runs a binary in a folder with a given
// standard input and a time limit, and collects what it wrote; shared by the
// script runner, the documents' runner and the differential test.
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

// The status a shell would show: the exit code, or 128 plus the number of the
// signal that ended the process (the timeout's SIGKILL included).
int exit_status(const Outcome& outcome);

// What `also` prints while it reads a file of this text: "reading file...", a
// "line N" and a carriage return per line, a line break and "OK.".
std::string inclusion_lines(const std::string& text);

// What the velk binary prints before a program's own output: the banner and
// the progress lines of reading main.VELK.
std::string startup_lines(const std::string& program);
