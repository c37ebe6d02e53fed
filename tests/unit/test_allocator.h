// tests/unit/test_allocator.h — the global operator new and delete of every
// unit test binary (tests/unit/test_allocator.cpp): they count the bytes asked
// for, so that a test can show how the work of an operation grows with its
// input without timing it (the count is the same on a busy machine), and they
// refuse every request while a test says so, as an allocator does once memory
// has run out.
#pragma once
#include <cstddef>

extern std::size_t g_allocated_bytes;
// While set, every allocation through operator new fails.
extern bool g_memory_refused;

// The bytes asked for while `work` runs.
template <typename Work>
std::size_t bytes_allocated_by(Work&& work) {
    std::size_t before = g_allocated_bytes;
    work();
    return g_allocated_bytes - before;
}
