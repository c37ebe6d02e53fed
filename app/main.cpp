// app/main.cpp — the program entry: fills the GlobalTable, runs the bootstrap
// text on an interpreter thread with a large stack, and turns the outcome into
// the exit code (0 normally or after an early end, 51 after a parse error, 1
// after an error).
#include <alloca.h>
#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>

#include "app/bootstrap_text.h"
#include "app/error_report.h"
#include "app/typed_lines.h"
#include "base/error.h"
#include "base/run_end.h"
#include "base/sanitizers.h"
#include "base/stack_guard.h"
#include "builtins/registry.h"
#include "interp/builtin_shell.h"
#include "interp/executor.h"
#include "interp/path_switch.h"
#include "syntax/splitter.h"
#include "value/cycle_collector.h"
#include "window/window.h"

namespace {

// Deep VELK recursion runs on this stack; the executor stops with an error well
// before it is used up. Under a limit on the address space the stack takes at
// most a quarter of it, and a smaller one is tried while none can be made.
constexpr std::size_t interpreter_stack_size = std::size_t(1) << 30;
constexpr std::size_t smallest_interpreter_stack = std::size_t(4) << 20;
// Without a thread of its own the interpreter runs on the main thread, in at
// most this much of its stack, and needs at least the smaller figure.
constexpr std::size_t main_stack_used = std::size_t(8) << 20;
constexpr std::size_t main_stack_needed = std::size_t(1) << 20;

int run_bootstrap() {
    register_builtins();
    register_family(window_builtins());
    set_builtin_shell_text(shell_text());
    use_typed_lines_at_terminal();
    Ref<StatementList> statements = split_source(bootstrap_text(), "<bootstrap>");
    VariableTable start_table;
    table_set(start_table, "__REPL__", new_ref(make_string(std::string(bootstrap_text()))));
    run_block(*statements, &start_table, nullptr);
    return 0;
}

int run_guarded() {
    try {
        return run_bootstrap();
    } catch (const RunEnd&) {
        return 0;
    } catch (...) {
        return report_handled_error(false);
    }
}

// Nothing is left to clean up, so the process ends as soon as standard output
// is flushed. A sanitized build first frees the cycles nobody can reach any
// more and ends through exit, so that the leak checker sees every Value the
// run left behind.
//
// A build that gathers execution counts for profile-guided optimisation has
// them written here, as exit would; every other build lacks the function.
extern "C" void __gcov_dump() __attribute__((weak));
[[noreturn]] void finish(int exit_code) {
    // Output still held back that cannot be written makes a clean run a failed one.
    if (std::fflush(stdout) != 0 && exit_code == 0) {
        report_error("error", std::string("cannot write to standard output: ") + std::strerror(errno));
        exit_code = 1;
    }
#if defined(VELK_ASAN)
    collect_cycles();
    std::exit(exit_code);
#else
    if (__gcov_dump) __gcov_dump();
    _exit(exit_code);
#endif
}

// Ends the process from the interpreter thread itself: no thread teardown
// (unmapping its stack) and no join.
void* interpreter_thread(void*) { finish(run_guarded()); }

// A standard stream the process was started without gets a descriptor that
// fails every write (and reads as an empty input), so the files the program
// opens never take its number and the lost output is reported.
void occupy_closed_streams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        int opened = ::open("/dev/null", O_RDONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

std::size_t first_stack_size() {
    struct rlimit limit;
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return interpreter_stack_size;
    return std::min<std::size_t>(interpreter_stack_size, limit.rlim_cur / 4);
}

bool start_interpreter_thread() {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_t thread;
    for (std::size_t size = first_stack_size(); size >= smallest_interpreter_stack; size /= 2) {
        pthread_attr_setstacksize(&attributes, size);
        if (pthread_create(&thread, &attributes, interpreter_thread, nullptr) == 0) {
            // Signals from outside go to the interpreter thread, which holds
            // them back around the writes that must not be cut short.
            sigset_t stop;
            sigfillset(&stop);
            pthread_sigmask(SIG_BLOCK, &stop, nullptr);
            pthread_join(thread, nullptr);
            return true;
        }
    }
    return false;
}

// Touches `bytes` of stack below the caller's frame, so the host maps them now.
[[gnu::noinline]] void take_stack(std::size_t bytes) {
    auto* taken = static_cast<volatile char*>(alloca(bytes));
    for (std::size_t offset = 0; offset < bytes; offset += 4096) taken[offset] = 0;
}

// The main thread's stack grows only while the host can give it memory, which
// a limit on the address space may no longer allow when recursion gets deep.
// The part the interpreter may use is therefore taken now, and only as much
// as the stack size limit and the address space leave.
[[noreturn]] void run_on_main_thread() {
    std::size_t room = main_stack_used;
    struct rlimit limit;
    if (::getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        room = std::min<std::size_t>(room, limit.rlim_cur / 2);
    }
    if (room < main_stack_needed) {
        report_error("error", "the stack is too small to run the interpreter (" + std::to_string(room) +
                                  " bytes usable, at least " + std::to_string(main_stack_needed) + " needed)");
        finish(1);
    }
    void* probe = ::mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED) {
        report_error("error", "out of memory");
        finish(1);
    }
    ::munmap(probe, room);  // the address space it held goes to the stack
    take_stack(room);
    auto* here = static_cast<char*>(__builtin_frame_address(0));
    set_stack_extent(here - room, room);
    finish(run_guarded());
}

}  // namespace

int main() {
#ifdef VELK_PLAIN_PATH
    g_compiled_form = false;  // velk_plain: the reference build of the interpreter
#endif
    occupy_closed_streams();
    static char output_buffer[1 << 16];
    std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
    // Only the interpreter thread allocates: one malloc arena (the main one)
    // spares it the set-up of an arena of its own.
    mallopt(M_ARENA_MAX, 1);
    if (!start_interpreter_thread()) run_on_main_thread();
    finish(1);  // not reached: the interpreter thread ends the process
}
