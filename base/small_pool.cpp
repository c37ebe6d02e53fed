// base/small_pool.cpp — the size classes of the small pool and the carving of
// fresh blocks from chunks.
#include "base/small_pool.h"

#include "base/chunk_memory.h"
#include "base/sanitizers.h"

#if defined(VELK_ASAN)

// Sanitized builds take every block from the global allocator and give it straight back to it, so
// the size passed to small_free goes unused and the sanitizer sees each freed block.
void* small_allocate(std::size_t size) { return ::operator new(size); }
void small_free(void* block, std::size_t) { ::operator delete(block); }

#else

namespace small_pool {

namespace {

constexpr std::size_t chunk_bytes = 64 * 1024;

// When the current chunk has no room for one more block, the rest of it is left unused and a new
// 64 KB chunk is taken. Its usable end is rounded down to whole blocks: for 48-byte blocks that is
// 65536 / 48 = 1365 blocks, or 65520 bytes.
void* carve(SizeClass& size_class, std::size_t block) {
    if (static_cast<std::size_t>(size_class.fresh_end - size_class.fresh) < block) {
        size_class.fresh = static_cast<unsigned char*>(chunk_memory(chunk_bytes, size_class.chunks_made++));
        size_class.fresh_end = size_class.fresh + chunk_bytes / block * block;
    }
    void* carved = size_class.fresh;
    size_class.fresh += block;
    return carved;
}

}  // namespace

SizeClass g_classes[class_count];

void* allocate_slowly(std::size_t size) {
    if (!pooled(size)) return ::operator new(size);
    // This is reached only when the class's free list is empty. The size is rounded up to its
    // class's block size, which matches class_of: 33 bytes gives (32 / 16 + 1) * 16 = 48, and
    // class_of gives index 32 / 16 = 2.
    return carve(class_of(size), ((size - 1) / granule + 1) * granule);
}

}  // namespace small_pool

#endif
