// tests/unit/allocated_bytes.h — counts the bytes a unit test binary asks
// for, so that a test can show how the work of an operation grows with its
// input without timing it (the count is the same on a busy machine). It
// replaces the global operator new and delete: exactly one source file of a
// binary includes it.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <new>

inline std::size_t g_allocated_bytes = 0;

// Every form of the plain (not over-aligned) new and delete, so that none of
// them pairs with another allocator's form.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocated_bytes += size;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size) {
    if (void* block = operator new(size, std::nothrow)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return operator new(size, std::nothrow); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

// The bytes asked for while `work` runs.
template <typename Work>
std::size_t bytes_allocated_by(Work&& work) {
    std::size_t before = g_allocated_bytes;
    work();
    return g_allocated_bytes - before;
}
