// base/run_limits.cpp — the run limits and the errors that end a run at them.
#include "base/run_limits.h"

#include <cstdint>
#include <new>

#include "base/error.h"

long long g_block_runs_left = LLONG_MAX;
void (*g_run_budget_hook)() = raise_run_budget_spent;
std::size_t g_largest_allocation = PTRDIFF_MAX;

void raise_run_budget_spent() {
    g_block_runs_left = 0;
    raise_error("run budget spent");
}

void raise_file_too_large(const std::string& path) {
    raise_error("cannot read file '" + path + "': more than " + std::to_string(kLargestFileRead) + " bytes");
}

void refuse_allocation() {
    prepare_to_unwind();
    throw std::bad_alloc();
}
