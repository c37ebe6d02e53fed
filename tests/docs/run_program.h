// tests/docs/run_program.h — runs the velk binary on one program in a fresh
// temporary folder, as a user would: the program is that folder's main.VELK.
#pragma once

#include <map>
#include <string>

struct RunOutcome {
    std::string out, err;
    int exit_code = -1;  // 128 + signal number when the process was killed
    bool timed_out = false;
};

// Writes main.VELK and the extra files (names relative to the folder, parent
// folders made as needed), runs `binary` there with `input` on standard
// input, collects standard output and standard error, and removes the folder.
// The process is killed after `timeout_seconds`.
RunOutcome run_program(const std::string& binary, const std::string& program,
                       const std::map<std::string, std::string>& files, const std::string& input,
                       int timeout_seconds);

// The lines the binary prints before the program's own output: the banner
// and the progress lines of reading main.VELK.
std::string startup_lines(const std::string& program);
