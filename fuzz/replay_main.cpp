// fuzz/replay_main.cpp — runs a fuzz target's LLVMFuzzerTestOneInput on files,
// without libFuzzer: the regression pass over the corpora (built with g++ in
// the release and the sanitizer builds) and a way to replay one finding.
//
// Usage: velk_fuzz_replay_<target> [--time-limit=SECONDS] [--costs] PATH...
// Each PATH is a file or a folder (its files, sorted, recursively). An input
// that takes longer than the time limit (default 10 s) ends the run with exit
// code 1 naming it; a crash, a sanitizer report or a failed check ends it as
// it would end the fuzzer. Prints one line per slow input and a summary; with
// --costs also, on standard output, one line per input: the CPU seconds it
// took, its size in bytes and its path (scripts/fuzz.sh compares an input's
// cost per byte with its corpus's).
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace fs = std::filesystem;

namespace {

char g_current[4096] = "";

double cpu_seconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void on_alarm(int) {
    const char head[] = "\nvelk_fuzz_replay: time limit exceeded by ";
    (void)!::write(2, head, sizeof head - 1);
    (void)!::write(2, g_current, std::strlen(g_current));
    (void)!::write(2, "\n", 1);
    ::_exit(1);
}

void collect(const fs::path& path, std::vector<fs::path>& files) {
    if (fs::is_directory(path)) {
        std::vector<fs::path> found;
        for (const auto& entry : fs::recursive_directory_iterator(path)) {
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') found.push_back(entry.path());
        }
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    } else if (fs::exists(path)) {
        files.push_back(path);
    } else {
        std::fprintf(stderr, "velk_fuzz_replay: no such file or folder: %s\n", path.c_str());
        std::exit(2);
    }
}

// Runs one input under the time limit; returns its wall time and writes its
// cost line when `costs` is open.
double replay(const fs::path& file, unsigned time_limit, std::FILE* costs) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::snprintf(g_current, sizeof g_current, "%s", file.c_str());
    auto start = std::chrono::steady_clock::now();
    double cpu_start = cpu_seconds();
    ::alarm(time_limit);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ::alarm(0);
    if (costs) std::fprintf(costs, "%.6f %zu %s\n", cpu_seconds() - cpu_start, bytes.size(), file.c_str());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    unsigned time_limit = 10;
    bool with_costs = false;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument.rfind("--time-limit=", 0) == 0) {
            time_limit = static_cast<unsigned>(std::stoul(argument.substr(13)));
        } else if (argument == "--costs") {
            with_costs = true;
        } else {
            collect(argument, files);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: %s [--time-limit=SECONDS] [--costs] PATH...\n", argv[0]);
        return 2;
    }
    // A target may send its own standard output elsewhere (the program target
    // points it at /dev/null); the costs go to the standard output it was given.
    // Line by line, so that the costs up to an input that crashes are kept.
    std::FILE* costs = with_costs ? ::fdopen(::dup(1), "w") : nullptr;
    if (costs) std::setvbuf(costs, nullptr, _IOLBF, 0);
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    ::signal(SIGALRM, on_alarm);
    double slowest = 0;
    std::string slowest_name;
    for (const fs::path& file : files) {
        double seconds = replay(file, time_limit, costs);
        if (seconds > slowest) {
            slowest = seconds;
            slowest_name = file.string();
        }
        if (seconds > 1.0) std::fprintf(stderr, "velk_fuzz_replay: %.2f s for %s\n", seconds, file.c_str());
    }
    if (costs) std::fclose(costs);
    std::fprintf(stderr, "velk_fuzz_replay: %zu inputs replayed, slowest %.3f s (%s)\n", files.size(), slowest,
                 slowest_name.c_str());
    return 0;
}
