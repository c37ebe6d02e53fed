// app/main.cpp — the program entry: fills the GlobalTable, runs the bootstrap
// text on an interpreter thread with a large stack, and turns the outcome into
// the exit code (0 normally or after an early end, 51 after a parse error, 1
// after an error).
#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "app/bootstrap_text.h"
#include "base/error.h"
#include "base/run_end.h"
#include "builtins/registry.h"
#include "interp/executor.h"
#include "interp/path_switch.h"
#include "syntax/splitter.h"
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

int run_bootstrap() {
    register_builtins();
    register_family(window_builtins());
    Ref<StatementList> statements = split_source(bootstrap_text());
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
        return 51;
    } catch (const VelkError& error) {
        report_error(error_kind_name(error.kind), error.message);
    } catch (const std::bad_alloc&) {
        report_error("error", "out of memory");
    } catch (const std::exception& error) {
        report_error("error", error.what());
    }
    return 1;
}

// Values may refer to each other in cycles; nothing is left to clean up, so
// the process ends as soon as standard output is flushed.
[[noreturn]] void finish(int exit_code) {
    std::fflush(stdout);
    _exit(exit_code);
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
