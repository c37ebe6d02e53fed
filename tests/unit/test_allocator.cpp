// tests/unit/test_allocator.cpp — the counting, refusable operator new and
// delete that every unit test binary is linked with.
#include "test_allocator.h"

#include <cstdlib>
#include <new>

std::size_t g_allocated_bytes = 0;
bool g_memory_refused = false;

// Every form of the plain (not over-aligned) new and delete, so that none of
// them pairs with another allocator's form.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_memory_refused) return nullptr;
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
