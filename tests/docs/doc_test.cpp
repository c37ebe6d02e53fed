// tests/docs/doc_test.cpp — the doc-test runner: runs every example of the
// given markdown files with the real binary and compares what it prints with
// what the document shows (block format in doc_blocks.h).
//
// Usage:
//   velk_doc_test [--library LIB_FOLDER] VELK_BINARY FILE.md...
//                                                      every example must match
//   velk_doc_test --expect-fail VELK_BINARY FILE.md... every example must differ
//                                                      (the runner's self-test)
//   velk_doc_test --names VELK_BINARY REFERENCE.md     every keyword, operator and
//                                                      global name has a heading
//
// With --library, each example's folder holds the standard library as lib/,
// and the lines `also` prints while it reads one of its modules are left out
// of standard output, as the start-up lines are.
// Standard output is compared byte for byte after the start-up lines; standard
// error only has to contain the shown line, since an error may be followed by
// lines of context; the exit code must match. Each example runs in a fresh
// temporary folder and is killed after 20 seconds.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "doc_blocks.h"
#include "library_files.h"
#include "names_check.h"
#include "run_program.h"

namespace {

constexpr int kTimeoutSeconds = 20;

std::string visible(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '\n') {
            out += "\\n\n";
        } else if (c < 32 || c == 127) {
            const char* digits = "0123456789abcdef";
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::vector<std::string> check_example(const std::string& binary, const LibraryFiles& library,
                                       const DocExample& example) {
    std::map<std::string, std::string> files = example.files;
    for (const auto& [name, text] : library) files.emplace("lib/" + name, text);
    Outcome outcome = run_program(binary, example.program, files, example.input, kTimeoutSeconds);
    if (!library.empty()) outcome.out = without_module_reading(outcome.out, library);
    std::vector<std::string> failures;
    if (outcome.timed_out) failures.push_back("timed out");
    if (example.expected_out) {
        std::string prefix = startup_lines(example.program);
        if (outcome.out != prefix + *example.expected_out) {
            // The start-up lines are left out of the report when they are right.
            bool prefix_right = outcome.out.compare(0, prefix.size(), prefix) == 0;
            std::string printed = prefix_right ? outcome.out.substr(prefix.size()) : outcome.out;
            failures.push_back(std::string("standard output differs") +
                               (prefix_right ? " (after the start-up lines)" : " (start-up lines included)") +
                               "\n--- shown:\n" + visible(*example.expected_out) + "\n--- printed:\n" +
                               visible(printed));
        }
    }
    if (example.expected_err && outcome.err.find(*example.expected_err) == std::string::npos) {
        failures.push_back("standard error lacks '" + visible(*example.expected_err) + "'; it holds: " +
                           visible(outcome.err));
    }
    if (!example.expected_err && outcome.err.find("velk: ") != std::string::npos) {
        failures.push_back("unexpected error: " + visible(outcome.err));
    }
    if (exit_status(outcome) != example.expected_exit) {
        failures.push_back("exit code " + std::to_string(exit_status(outcome)) + ", shown " +
                           std::to_string(example.expected_exit));
    }
    return failures;
}

int usage() {
    std::cerr << "usage: velk_doc_test [--expect-fail] [--library LIB_FOLDER] VELK_BINARY FILE.md...\n"
                 "       velk_doc_test --names VELK_BINARY REFERENCE.md\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--names") {
        if (args.size() != 3) return usage();
        return report_missing_names(std::filesystem::absolute(args[1]).string(), args[2]) == 0 ? 0 : 1;
    }
    bool expect_fail = !args.empty() && args[0] == "--expect-fail";
    if (expect_fail) args.erase(args.begin());
    LibraryFiles library;
    if (!take_library_option(args, library, "velk_doc_test")) return 2;
    if (args.size() < 2) return usage();
    std::string binary = std::filesystem::absolute(args[0]).string();

    int matched = 0, differed = 0;
    std::vector<std::string> problems;
    for (std::size_t i = 1; i < args.size(); ++i) {
        for (const DocExample& example : read_doc_examples(args[i], problems)) {
            std::vector<std::string> failures = check_example(binary, library, example);
            if (failures.empty()) {
                ++matched;
                if (expect_fail) std::cout << "MATCHED (should differ) " << example.origin << "\n";
                continue;
            }
            ++differed;
            if (expect_fail) continue;
            std::cout << "FAIL " << example.origin << "\n";
            for (const std::string& failure : failures) std::cout << "  " << failure << "\n";
        }
    }
    for (const std::string& problem : problems) std::cout << "MARKUP " << problem << "\n";
    std::cout << matched << " matched, " << differed << " differed\n";
    if (!problems.empty() || matched + differed == 0) return 1;
    return (expect_fail ? matched : differed) == 0 ? 0 : 1;
}
