// builtins/stop_signals.cpp — removing a write's temporary when a signal stops
// the run, holding the stop signals back around an in-place rewrite, and
// catching SIGINT for the shell's typed lines.
#include "builtins/stop_signals.h"

#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Read by the handler, so plain storage filled before the flag is set.
char g_path[PATH_MAX + 1];
volatile sig_atomic_t g_path_held = 0;
bool g_installed = false;
volatile sig_atomic_t g_catching_interrupts = 0;

void on_stop_signal(int signal_number) {
    if (signal_number == SIGINT && g_catching_interrupts) {
        note_interrupt();
        return;
    }
    if (g_path_held) ::unlink(g_path);
    struct sigaction usual = {};
    usual.sa_handler = SIG_DFL;
    sigemptyset(&usual.sa_mask);
    sigaction(signal_number, &usual, nullptr);
    raise(signal_number);  // delivered as this handler returns
}

void install_once() {
    if (g_installed) return;
    g_installed = true;
    for (int signal_number : kStopSignals) {
        struct sigaction before;
        if (sigaction(signal_number, nullptr, &before) != 0 || before.sa_handler != SIG_DFL) continue;
        struct sigaction ours = {};
        ours.sa_handler = on_stop_signal;
        sigemptyset(&ours.sa_mask);
        ours.sa_flags = SA_RESTART;
        sigaction(signal_number, &ours, nullptr);
    }
}

sigset_t stop_set() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal_number : kStopSignals) sigaddset(&set, signal_number);
    return set;
}

}  // namespace

void remove_on_stop(const std::string& path) {
    install_once();
    g_path_held = 0;
    if (path.size() > PATH_MAX) return;  // no such file can be made
    std::memcpy(g_path, path.c_str(), path.size() + 1);
    g_path_held = 1;
}

void forget_on_stop() { g_path_held = 0; }

StopSignalsHeld::StopSignalsHeld() {
    sigset_t held = stop_set();
    pthread_sigmask(SIG_BLOCK, &held, &saved);
}

StopSignalsHeld::~StopSignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved, nullptr); }

InterruptsCaught::InterruptsCaught() : was_catching(g_catching_interrupts) {
    install_once();
    if (!was_catching) take_interrupt();  // one noted before is not this line's
    g_catching_interrupts = 1;
}

InterruptsCaught::~InterruptsCaught() {
    g_catching_interrupts = was_catching;
    if (!was_catching) take_interrupt();  // one that came after the line's last look is dropped
}
