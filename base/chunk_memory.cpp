// base/chunk_memory.cpp — chunks from the allocator at first, then mapped
// with their pages present.
#include "base/chunk_memory.h"

#include <new>

#if !defined(__SANITIZE_ADDRESS__)
#include <sys/mman.h>
#endif

namespace {

// The first chunks of a pool may stay mostly empty (a short program makes a
// few hundred records); mapping their pages in advance would cost more than
// the faults it saves.
constexpr std::size_t chunks_faulted_in_use = 4;

}  // namespace

void* chunk_memory(std::size_t bytes, std::size_t chunks_before) {
#if !defined(__SANITIZE_ADDRESS__) && defined(MAP_POPULATE)
    if (chunks_before >= chunks_faulted_in_use) {
        void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (mapped != MAP_FAILED) return mapped;
    }
#else
    (void)chunks_before;
#endif
    return ::operator new(bytes);
}
