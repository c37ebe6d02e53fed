// base/chunk_memory.cpp — chunks from the allocator at first, then mapped
// with their pages present; large blocks mapped the same way. Sanitized
// builds take everything from the allocator, which checks every access.
#include "base/chunk_memory.h"

#include <new>

#include "base/sanitizers.h"

#if !defined(VELK_ASAN)
#include <sys/mman.h>
#if defined(MAP_POPULATE)
#define VELK_MAPS_POPULATED 1
#endif
#endif

namespace {

#ifdef VELK_MAPS_POPULATED
// The first chunks of a pool may stay mostly empty (a short program makes a
// few hundred records); mapping their pages in advance would cost more than
// the faults it saves.
constexpr std::size_t chunks_faulted_in_use = 4;

// Blocks from this size on are mapped on their own (the allocator maps them
// too, but leaves each page to fault on first use).
constexpr std::size_t bulk_bytes = 128 * 1024;

// Larger blocks are mapped without their pages: a vector's room beyond its
// elements is not worth making present at that size, and the system may not
// have it to give.
constexpr std::size_t largest_populated = std::size_t(64) << 20;

std::size_t whole_pages(std::size_t bytes) {
    constexpr std::size_t page = 4096;
    return (bytes + page - 1) / page * page;
}

void* map_present(std::size_t bytes) {
    int flags = MAP_PRIVATE | MAP_ANONYMOUS | (bytes <= largest_populated ? MAP_POPULATE : 0);
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, flags, -1, 0);
    return mapped == MAP_FAILED ? nullptr : mapped;
}
#endif

}  // namespace

void* chunk_memory(std::size_t bytes, std::size_t chunks_before) {
#ifdef VELK_MAPS_POPULATED
    if (chunks_before >= chunks_faulted_in_use) {
        if (void* mapped = map_present(bytes)) return mapped;
    }
#else
    (void)chunks_before;
#endif
    return ::operator new(bytes);
}

void* bulk_allocate(std::size_t bytes) {
#ifdef VELK_MAPS_POPULATED
    if (bytes >= bulk_bytes) {
        if (void* mapped = map_present(whole_pages(bytes))) return mapped;
        throw std::bad_alloc();
    }
#endif
    return ::operator new(bytes);
}

void bulk_free(void* block, std::size_t bytes) {
#ifdef VELK_MAPS_POPULATED
    if (bytes >= bulk_bytes) {
        munmap(block, whole_pages(bytes));
        return;
    }
#else
    (void)bytes;
#endif
    ::operator delete(block);
}
