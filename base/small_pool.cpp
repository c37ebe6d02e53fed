// base/small_pool.cpp — the size classes of the small pool.
#include "base/small_pool.h"

#if defined(__SANITIZE_ADDRESS__)

void* small_allocate(std::size_t size) { return ::operator new(size); }
void small_free(void* block, std::size_t) { ::operator delete(block); }

#else

namespace {

// Blocks of up to 512 bytes come from the pool, in classes 16 bytes apart.
constexpr std::size_t granule = 16;
constexpr std::size_t largest_pooled = 512;
constexpr std::size_t class_count = largest_pooled / granule;
constexpr std::size_t chunk_bytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* free_lists[class_count] = {};

std::size_t class_of(std::size_t size) { return (size + granule - 1) / granule - 1; }

void add_chunk(std::size_t size_class) {
    std::size_t block = (size_class + 1) * granule;
    std::size_t count = chunk_bytes / block;
    auto* chunk = static_cast<unsigned char*>(::operator new(block * count));
    for (std::size_t i = count; i-- > 0;) {
        auto* free_block = reinterpret_cast<FreeBlock*>(chunk + i * block);
        free_block->next = free_lists[size_class];
        free_lists[size_class] = free_block;
    }
}

}  // namespace

void* small_allocate(std::size_t size) {
    if (size == 0 || size > largest_pooled) return ::operator new(size);
    std::size_t size_class = class_of(size);
    if (!free_lists[size_class]) add_chunk(size_class);
    FreeBlock* block = free_lists[size_class];
    free_lists[size_class] = block->next;
    return block;
}

void small_free(void* block, std::size_t size) {
    if (size == 0 || size > largest_pooled) return ::operator delete(block);
    auto* freed = static_cast<FreeBlock*>(block);
    std::size_t size_class = class_of(size);
    freed->next = free_lists[size_class];
    free_lists[size_class] = freed;
}

#endif
