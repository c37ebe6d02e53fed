// tests/differential/main.cpp — the differential test: generates programs
// from consecutive seeds, runs each with velk and velk_plain, and shrinks
// and prints the first failures.
//
//   velk_difftest VELK VELK_PLAIN [--count N] [--seed S] [--timeout SECONDS]
//                 [--max-failures K] [--min-clean PERCENT] [--expect-failure]
//                 [--list-errors]   name the programs that failed without being written to
//   velk_difftest --show SEED [VELK_PLAIN]   print one program (and its output)
//
// --min-clean fails the run when fewer programs than that end with exit code
// 0, so a generator that drifts into writing mostly failing programs is
// noticed. --expect-failure turns the verdict around: the run passes only
// when a failure is found and shrunk to a few lines (used against a binary
// that is deliberately different).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

#include "case_text.h"
#include "generator.h"
#include "run_compare.h"
#include "shrinker.h"

namespace {

struct Options {
    Binaries binaries;
    int count = 300;
    std::uint64_t seed = 1;
    int max_failures = 1;
    double min_clean = 0;
    bool expect_failure = false;
    bool show = false;
    bool list_errors = false;
};

bool parse(int argc, char** argv, Options& options) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool has_value = i + 1 < argc;
        if (arg == "--count" && has_value) options.count = std::stoi(argv[++i]);
        else if (arg == "--seed" && has_value) options.seed = std::stoull(argv[++i]);
        else if (arg == "--timeout" && has_value) options.binaries.timeout = std::stod(argv[++i]);
        else if (arg == "--max-failures" && has_value) options.max_failures = std::stoi(argv[++i]);
        else if (arg == "--min-clean" && has_value) options.min_clean = std::stod(argv[++i]);
        else if (arg == "--show" && has_value) {
            options.show = true;
            options.seed = std::stoull(argv[++i]);
        } else if (arg == "--expect-failure") options.expect_failure = true;
        else if (arg == "--list-errors") options.list_errors = true;
        else if (arg.rfind("--", 0) == 0) return false;
        else positional.push_back(arg);
    }
    if (options.show) {
        if (!positional.empty()) options.binaries.reference = std::filesystem::absolute(positional.back()).string();
        return true;
    }
    if (positional.size() != 2) return false;
    // The binaries run inside the program's folder: their paths must not be relative.
    options.binaries.tested = std::filesystem::absolute(positional[0]).string();
    options.binaries.reference = std::filesystem::absolute(positional[1]).string();
    return true;
}

void print_program(const Program& program) {
    std::cout << "--- main.VELK\n" << program.main;
    for (const auto& [path, content] : program.files) std::cout << "--- file " << path << "\n" << content << "\n";
    if (!program.input.empty()) std::cout << "--- stdin\n" << program.input;
}

int show(const Options& options) {
    Program program = Generator(options.seed).generate();
    print_program(program);
    if (options.binaries.reference.empty()) return 0;
    RunResult run = run_program(options.binaries.reference, program, options.binaries.timeout);
    std::cout << "--- output (exit " << run.outcome.exit_code << ")\n" << run.outcome.out << "\n";
    if (!run.outcome.err.empty()) std::cout << "--- stderr\n" << run.outcome.err;
    return 0;
}

// Shrinks a failing program while it fails the same way; runs that were
// fine within the full time get a shorter limit, so a candidate that loops
// costs little.
Program shrink_failure(const Options& options, const Program& program, const Verdict& verdict) {
    Binaries quick = options.binaries;
    if (verdict.kind != "timeout") quick.timeout = std::min(quick.timeout, 3.0);
    ShrinkBudget budget;
    return shrink_program(program, [&](const Program& candidate) {
        Verdict again = check_program(quick, candidate);
        return again.failed && again.kind == verdict.kind;
    }, budget);
}

void report_failure(const Options& options, std::uint64_t seed, const Program& program, const Verdict& verdict,
                    Program& shrunk) {
    std::cout << "FAIL seed " << seed << ": " << verdict.kind << "\n  " << verdict.detail << "\n";
    std::cout << "shrinking...\n" << std::flush;
    shrunk = shrink_failure(options, program, verdict);
    RunResult reference;
    Verdict final = check_program(options.binaries, shrunk, &reference);
    std::cout << "shrunk program (seed " << seed << ", " << final.kind << "):\n  " << final.detail << "\n"
              << case_text("differential seed " + std::to_string(seed) + ": " + verdict.kind, shrunk, reference)
              << "\n" << std::flush;
}

std::string share(int part, int whole) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", whole ? 100.0 * part / whole : 0.0);
    return text;
}

// What a run of many programs came to.
struct Tally {
    int run = 0;
    int failures = 0;
    int unintended_errors = 0;  // programs that failed without being written to
    std::map<int, int> exits;   // by the reference's exit code; -1 for a timeout
    double slowest = 0;
    std::uint64_t slowest_seed = 0;
    std::size_t shrunk_lines = 0;
    double seconds = 0;
};

void count_run(const Options& options, std::uint64_t seed, const Program& program, const RunResult& reference,
               Tally& tally) {
    const Outcome& outcome = reference.outcome;
    ++tally.exits[outcome.timed_out ? -1 : outcome.exit_code];
    if (outcome.seconds > tally.slowest) {
        tally.slowest = outcome.seconds;
        tally.slowest_seed = seed;
    }
    if (outcome.exit_code == 0 || program.ends_in_error) return;
    ++tally.unintended_errors;
    if (options.list_errors) {
        std::cout << "seed " << seed << " ended in an error it was not written for: exit " << outcome.exit_code << " "
                  << visible_text(outcome.err, 200) << "\n";
    }
}

Tally run_programs(const Options& options) {
    auto started = std::chrono::steady_clock::now();
    Tally tally;
    for (; tally.run < options.count && tally.failures < options.max_failures; ++tally.run) {
        std::uint64_t seed = options.seed + static_cast<std::uint64_t>(tally.run);
        Program program = Generator(seed).generate();
        RunResult reference;
        Verdict verdict = check_program(options.binaries, program, &reference);
        count_run(options, seed, program, reference, tally);
        if (!verdict.failed) continue;
        ++tally.failures;
        Program shrunk;
        report_failure(options, seed, program, verdict, shrunk);
        tally.shrunk_lines = split_lines(shrunk.main).size();
    }
    tally.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return tally;
}

void print_summary(Tally& t) {
    int others = t.run - t.exits[0] - t.exits[1] - t.exits[51];
    std::printf("programs %d, failures %d, %.1f s (%.1f programs/s); exit 0: %s, exit 1: %s, exit 51: %s, other: %s;"
                " errors not written on purpose: %s; slowest run: seed %llu, %.2f s\n",
                t.run, t.failures, t.seconds, t.seconds > 0 ? t.run / t.seconds : 0.0, share(t.exits[0], t.run).c_str(),
                share(t.exits[1], t.run).c_str(), share(t.exits[51], t.run).c_str(), share(others, t.run).c_str(),
                share(t.unintended_errors, t.run).c_str(), static_cast<unsigned long long>(t.slowest_seed), t.slowest);
}

int exit_code(const Options& options, Tally& t) {
    if (options.expect_failure) {
        bool caught = t.failures > 0 && t.shrunk_lines <= 12;
        std::printf("%s\n", caught ? "the difference was caught and shrunk" : "the difference was NOT caught or not shrunk");
        return caught ? 0 : 1;
    }
    if (t.run > 0 && 100.0 * t.exits[0] / t.run < options.min_clean) {
        std::printf("only %s of the programs ended with exit code 0 (wanted at least %.0f%%)\n",
                    share(t.exits[0], t.run).c_str(), options.min_clean);
        return 1;
    }
    return t.failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::cerr << "usage: velk_difftest VELK VELK_PLAIN [--count N] [--seed S] [--timeout SECONDS]\n"
                     "                     [--max-failures K] [--min-clean PERCENT] [--expect-failure]\n"
                     "                     [--list-errors]\n"
                     "       velk_difftest --show SEED [VELK_PLAIN]\n";
        return 2;
    }
    if (options.show) return show(options);
    Tally tally = run_programs(options);
    print_summary(tally);
    return exit_code(options, tally);
}
