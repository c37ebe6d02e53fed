// base/interrupt.cpp — the noted interrupt and the looks for it at block runs.
#include "base/interrupt.h"

#include <signal.h>

#include <atomic>

#include "base/error.h"
#include "base/run_limits.h"

namespace {

// Written by the signal handler: a lock-free atomic and a sig_atomic_t.
std::atomic<int> g_noted{0};
static_assert(std::atomic<int>::is_always_lock_free);
volatile sig_atomic_t g_looking = 0;

void look_for_interrupt() {
    g_block_runs_left = InterruptLooks::look_period;
    if (take_interrupt()) raise_interrupted();
}

}  // namespace

void note_interrupt() {
    g_noted.store(1, std::memory_order_relaxed);
    if (g_looking) g_block_runs_left = 0;
}

bool interrupt_noted() { return g_noted.load(std::memory_order_relaxed) != 0; }

bool take_interrupt() { return g_noted.exchange(0, std::memory_order_relaxed) != 0; }

void raise_interrupted() { raise_error(ErrorKind::Interrupted, std::string()); }

InterruptLooks::InterruptLooks() : budget_left(g_block_runs_left), budget_hook(g_run_budget_hook) {
    g_run_budget_hook = look_for_interrupt;
    g_block_runs_left = look_period;
    g_looking = 1;
}

InterruptLooks::~InterruptLooks() {
    g_looking = 0;
    g_run_budget_hook = budget_hook;
    g_block_runs_left = budget_left;
}
