// tests/differential/compare_test.cpp — what counts as a failure when two
// runs are compared.
#include "run_compare.h"

#include <gtest/gtest.h>

namespace {

// Every result carries the same one-file tree holding main.VELK, so two results built from equal
// arguments differ only in what a row changes afterwards.
RunResult result(int exit_code, std::string out, std::string err = "") {
    RunResult r;
    r.outcome.exit_code = exit_code;
    r.outcome.out = std::move(out);
    r.outcome.err = std::move(err);
    r.files = {{"main.VELK", "$print$(1)\n"}};
    return r;
}

// Each row pairs a tested run with a reference run and the failure kind expected from
// compare_runs; an empty kind means the pair passes. The rows cover a sanitizer report in tested
// stderr, identical runtime errors passing, stderr that differs only after its first line passing
// while a differing first line fails, and an extra file on either side.
TEST(CompareRuns, KindOfEachFailure) {
    RunResult same = result(0, "1\n");
    RunResult timed_out = same;
    timed_out.outcome.timed_out = true;
    RunResult killed = same;
    killed.outcome.signal = 11;
    RunResult other_file = same;
    other_file.files.emplace("f1.txt", "x");
    struct Row {
        RunResult tested, reference;
        std::string kind;
    };
    std::vector<Row> rows = {
        {same, same, ""},
        {timed_out, same, "timeout"},
        {same, killed, "signal"},
        {result(1, "1\n", "x.cpp:3:7: runtime error: signed integer overflow\n"), result(1, "1\n", "x"), "sanitizer"},
        {result(86, "", "==1==ERROR: AddressSanitizer: heap-use-after-free\n"), result(86, ""), "sanitizer"},
        {result(1, "", "velk: runtime error: Invalid base64 encoded data - Invalid character\n"),
         result(1, "", "velk: runtime error: Invalid base64 encoded data - Invalid character\n"), ""},
        {result(1, "1\n"), same, "exit code"},
        {result(0, "2\n"), same, "stdout"},
        {result(1, "", "velk: invalid argument: stoi\nmore"), result(1, "", "velk: invalid argument: stoi\nother"), ""},
        {result(1, "", "velk: invalid argument: stoi\n"), result(1, "", "velk: invalid argument: stold\n"), "stderr"},
        {other_file, same, "files"},
        {same, other_file, "files"},
    };
    for (const Row& row : rows) {
        Verdict verdict = compare_runs(row.tested, row.reference);
        // Streaming the detail makes a mismatched kind show the comparer's own explanation.
        EXPECT_EQ(verdict.kind, row.kind) << verdict.detail;
        // failed must agree with kind: set exactly when a kind is named.
        EXPECT_EQ(verdict.failed, !row.kind.empty());
    }
}

// Both trees have the same file names but different contents in main.VELK, which still counts as a
// files failure, and the detail must name the file.
TEST(CompareRuns, FileContentsDiffer) {
    RunResult a = result(0, "");
    RunResult b = a;
    b.files["main.VELK"] = "$print$(2)\n";
    Verdict verdict = compare_runs(a, b);
    EXPECT_EQ(verdict.kind, "files");
    EXPECT_NE(verdict.detail.find("main.VELK"), std::string::npos);
}

}  // namespace
