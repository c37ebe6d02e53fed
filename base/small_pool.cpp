// base/small_pool.cpp — the size classes of the small pool.
#include "base/small_pool.h"

#include "base/chunk_memory.h"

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

// Each class hands out freed blocks first, then fresh ones from its current
// chunk, carved only as they are asked for.
struct SizeClass {
    FreeBlock* free = nullptr;
    unsigned char* fresh = nullptr;
    unsigned char* fresh_end = nullptr;
    std::size_t chunks_made = 0;
};

SizeClass classes[class_count];

std::size_t class_of(std::size_t size) { return (size + granule - 1) / granule - 1; }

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

void* small_allocate(std::size_t size) {
    if (size == 0 || size > largest_pooled) return ::operator new(size);
    std::size_t index = class_of(size);
    SizeClass& size_class = classes[index];
    if (FreeBlock* block = size_class.free) {
        size_class.free = block->next;
        return block;
    }
    return carve(size_class, (index + 1) * granule);
}

void small_free(void* block, std::size_t size) {
    if (size == 0 || size > largest_pooled) return ::operator delete(block);
    auto* freed = static_cast<FreeBlock*>(block);
    SizeClass& size_class = classes[class_of(size)];
    freed->next = size_class.free;
    size_class.free = freed;
}

#endif
