// fuzz/program_fuzz.cpp — whole programs, run in-process: each input is the
// text of a program, run as the bootstrap runs main.VELK, with every builtin
// but the window ones.
//
// Between inputs the harness puts back what a program can change: the
// GlobalTable entries (`print = 5` writes into the builtin's Value), the
// working directory (`_cd`), the files in the scratch folder, the split memo
// and the builtin being run. Standard input reads from /dev/null and standard
// output goes there. A program can name any path: scripts/fuzz.sh and the
// regression pass run this target in a sandbox (fuzz/sandbox.sh) in which only
// the scratch folder and the fuzzer's own folders can be written.
//
// Programs run on a thread with a 1 GB stack, as the interpreter runs them
// (fuzz/large_stack.h).
//
// Limits of one run, so that endless or huge programs end in order: 20,000
// block runs (loop turns, calls), 100 ms of CPU time, 1 GB of live heap
// (looked at every 100 block runs) and 16 MB for one buffer; each ends the
// run with an error as the interpreter reports them. The limits are kept low
// because executions are what find faults: a program that loops to its limit
// costs as much as hundreds that do not.
#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>

#include "builtins/registry.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/large_stack.h"
#include "interp/executor.h"
#include "syntax/splitter.h"
#include "value/global_table.h"

#ifdef VELK_ASAN
// From the AddressSanitizer runtime (g++ ships no header declaring it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr long long kRunsPerLook = 100;
constexpr long long kLooksPerRun = 200;
constexpr std::size_t kLiveHeapLimit = std::size_t(1) << 30;
constexpr std::chrono::nanoseconds kTimeLimit = std::chrono::milliseconds(100);

std::string g_scratch;
int g_home_fd = -1;  // the working folder the harness started in, restored after each input
long long g_looks_left = 0;
std::chrono::nanoseconds g_started{0};

// CPU time of the thread running the program: a run's limit does not shrink
// when the machine is busy.
std::chrono::nanoseconds cpu_now() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

std::size_t live_heap_bytes() {
#ifdef VELK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// Runs every kRunsPerLook block runs.
void look_at_run() {
    if (--g_looks_left < 0) raise_run_budget_spent();
    g_block_runs_left = kRunsPerLook;
    if (live_heap_bytes() > kLiveHeapLimit) refuse_allocation();
    if (cpu_now() - g_started > kTimeLimit) raise_error("time budget spent");
}

void empty_scratch() {
    std::error_code ignored;
    std::filesystem::create_directories(g_scratch, ignored);
    DIR* dir = ::opendir(g_scratch.c_str());
    if (!dir) return;
    bool any = false;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") {
            any = true;
            break;
        }
    }
    ::closedir(dir);
    if (!any) return;
    for (const auto& entry : std::filesystem::directory_iterator(g_scratch, ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

void set_up_once() {
    if (!g_scratch.empty()) return;
    if (const char* named = std::getenv("VELK_FUZZ_SCRATCH")) {
        g_scratch = named;
    } else {
        char pattern[] = "/tmp/velk-fuzz-scratch-XXXXXX";
        g_scratch = ::mkdtemp(pattern) ? pattern : "/tmp/velk-fuzz-scratch";
    }
    g_scratch = std::filesystem::absolute(g_scratch).string();
    g_home_fd = ::open(".", O_RDONLY | O_DIRECTORY);
    int null_fd = ::open("/dev/null", O_RDWR);
    if (null_fd >= 0) {
        ::dup2(null_fd, 0);
        ::dup2(null_fd, 1);
        if (null_fd > 2) ::close(null_fd);
    }
}

void run_program(std::string_view program) {
    empty_scratch();
    if (::chdir(g_scratch.c_str()) != 0) return;
    register_builtins();
    g_running_native = nullptr;
    clear_split_memo();
    std::clearerr(stdin);

    g_largest_allocation = kFuzzLargestAllocation;
    g_run_budget_hook = look_at_run;
    g_block_runs_left = kRunsPerLook;
    g_looks_left = kLooksPerRun;
    g_started = cpu_now();

    orderly([&] {
        Ref<StatementList> statements = split_source(program);
        VariableTable start_table;
        run_block(*statements, &start_table, nullptr);
    });

    std::fflush(stdout);
    if (g_home_fd >= 0) (void)!::fchdir(g_home_fd);  // libFuzzer reads relative paths after this
    g_run_budget_hook = raise_run_budget_spent;
    g_block_runs_left = LLONG_MAX;
    clear_split_memo();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    set_up_once();
    return 0;
}

// The whole run, its set-up and its clean-up on the large stack: what a
// program made may be as deep as that stack allowed, and freeing it (the
// split memo's statements) recurses as deep again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    set_up_once();
    on_large_stack([&] { run_program(input_text(data, size)); });
    return 0;
}
