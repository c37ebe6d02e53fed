// tests/differential/run_compare.h — runs one program with both binaries,
// each in a fresh folder of its own, and compares what they did.
#pragma once

#include <map>
#include <string>

#include "child_process.h"
#include "program.h"

struct RunResult {
    Outcome outcome;
    std::map<std::string, std::string> files;  // every path left in the folder; folders end with "/"
};

struct Verdict {
    bool failed = false;
    std::string kind;    // timeout, signal, sanitizer, exit code, stdout, stderr, files
    std::string detail;  // what differs, readable
};

struct Binaries {
    std::string tested;     // velk, with the compiled form
    std::string reference;  // velk_plain
    double timeout = 10;    // seconds per run
};

// The folder's own path in output and files is replaced by this text, so
// two runs in different folders compare equal.
inline const char* const kFolderPlaceholder = "@DIR@";

RunResult run_program(const std::string& binary, const Program& program, double timeout);
Verdict compare_runs(const RunResult& tested, const RunResult& reference);
Verdict check_program(const Binaries& binaries, const Program& program, RunResult* reference = nullptr);
std::string visible_text(const std::string& text, std::size_t limit = 2000);
