// app/main.cpp — the program entry: fills the GlobalTable, runs the bootstrap
// text on an interpreter thread with a large stack, and turns the outcome into
// the exit code (0 normally or after an early end, 51 after a parse error, 1
// after an error).
#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "app/bootstrap_text.h"
#include "base/error.h"
#include "base/run_end.h"
#include "builtins/registry.h"
#include "interp/builtin_shell.h"
#include "interp/executor.h"
#include "interp/path_switch.h"
#include "syntax/splitter.h"
#include "value/cycle_collector.h"
#include "window/window.h"

namespace {

// Deep VELK recursion runs on this stack; the executor stops with an error well
// before it is used up.
constexpr std::size_t interpreter_stack_size = std::size_t(1) << 30;

void report_error(const char* kind, std::string message) {
    std::fflush(stdout);
    for (char& c : message) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    std::fprintf(stderr, "velk: %s: %s\n", kind, message.c_str());
    std::fflush(stderr);
}

// The lines after the error's own line: where it happened, then a hint.
void report_trace(const ErrorTrace& trace) {
    for (const std::string& line : trace.lines) std::fprintf(stderr, "  %s\n", line.c_str());
    if (trace.lines_not_kept > 0) std::fprintf(stderr, "  ... %zu more\n", trace.lines_not_kept);
    if (!trace.hint.empty()) std::fprintf(stderr, "  hint: %s\n", trace.hint.c_str());
    std::fflush(stderr);
}

int run_bootstrap() {
    register_builtins();
    register_family(window_builtins());
    set_builtin_shell_text(shell_text());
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
    } catch (const ParseError& error) {
        std::fwrite(error.message.data(), 1, error.message.size(), stdout);
        std::fflush(stdout);
        report_error("parse error", error.where);
        return 51;
    } catch (const VelkError& error) {
        report_error(error_kind_name(error.kind), error.message);
        report_trace(error.trace);
    } catch (const std::bad_alloc&) {
        report_error("error", "out of memory");
    } catch (const std::exception& error) {
        report_error("error", error.what());
    }
    return 1;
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
    std::fflush(stdout);
#if defined(__SANITIZE_ADDRESS__)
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

}  // namespace

int main() {
#ifdef VELK_PLAIN_PATH
    g_compiled_form = false;  // velk_plain: the reference build of the interpreter
#endif
    static char output_buffer[1 << 16];
    std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
    // Only the interpreter thread allocates: one malloc arena (the main one)
    // spares it the set-up of an arena of its own.
    mallopt(M_ARENA_MAX, 1);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, interpreter_stack_size);
    pthread_t thread;
    if (pthread_create(&thread, &attributes, interpreter_thread, nullptr) != 0) finish(run_guarded());
    pthread_join(thread, nullptr);
    finish(1);  // not reached: the interpreter thread ends the process
}
