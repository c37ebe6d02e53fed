// base/run_limits.h — limits that a fuzzing harness sets on one run of a
// program. The interpreter leaves them at their defaults, which never bind, so
// its behaviour does not change; a harness lowers them so that a program that
// loops forever (`until (1) {}` is legal) or asks for an absurd buffer ends in
// an orderly error instead of a hang or an allocator report.
#pragma once
#include <climits>
#include <cstddef>
#include <string>

// Block runs left before the budget hook runs. The executor counts one per
// block run (a loop turn, a call, an `exec`, an inclusion): a program whose
// block runs are bounded ends, since a block holds finitely many statements.
// The hook either raises an error or refills the count (a harness uses that to
// look at the run every so many block runs).
extern long long g_block_runs_left;
extern void (*g_run_budget_hook)();
// The largest single buffer (in bytes) that the value-building code may ask for.
extern std::size_t g_largest_allocation;

// The most bytes one whole-file read gives: byte counts are signed 32-bit. A
// file that holds or gives more (a device such as /dev/zero never ends) is an
// error instead of a read until memory runs out.
constexpr std::size_t kLargestFileRead = 2147483647;
// Raises "cannot read file '<path>': more than 2147483647 bytes".
[[noreturn]] void raise_file_too_large(const std::string& path);

// The default hook: raises "run budget spent" (an Error).
[[noreturn]] void raise_run_budget_spent();
// Throws std::bad_alloc, which ends a run with the orderly "out of memory".
[[noreturn]] void refuse_allocation();

inline void count_block_run() {
    if (--g_block_runs_left < 0) g_run_budget_hook();
}

// Called before a buffer of `bytes` bytes is made.
inline void check_allocation(std::size_t bytes) {
    if (bytes > g_largest_allocation) refuse_allocation();
}
// For a size computed as a sum that could wrap around.
inline void check_allocation(std::size_t a, std::size_t b) {
    if (a > g_largest_allocation || b > g_largest_allocation - a) refuse_allocation();
}
