// base/small_pool.h — free lists of small blocks by size class, for the
// records the interpreter makes and drops all the time (variable tables and
// their entry arrays, list storage, Value extensions). A block goes back to
// its free list, never to the system, so a loop that makes and drops tables
// touches the allocator only to pop and push a list head, inline. Sanitized
// builds use the plain allocator so that every use after free is still
// caught.
#pragma once
#include <cstddef>
#include <new>

#include "base/function_allocator.h"
#include "base/sanitizers.h"

#if defined(VELK_ASAN)

void* small_allocate(std::size_t size);
void small_free(void* block, std::size_t size);

#else

namespace small_pool {

// Blocks of up to 512 bytes come from the pool, in classes 16 bytes apart.
constexpr std::size_t granule = 16;
constexpr std::size_t largest_pooled = 512;
constexpr std::size_t class_count = largest_pooled / granule;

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
extern SizeClass g_classes[class_count];

// Whether the size is pooled (1 to 512 bytes), and its class.
inline bool pooled(std::size_t size) { return size - 1 < largest_pooled; }
inline SizeClass& class_of(std::size_t size) { return g_classes[(size - 1) / granule]; }

// A fresh block of a pooled size, or a block of any other size.
void* allocate_slowly(std::size_t size);

}  // namespace small_pool

inline void* small_allocate(std::size_t size) {
    if (small_pool::pooled(size)) {
        small_pool::SizeClass& size_class = small_pool::class_of(size);
        if (small_pool::FreeBlock* block = size_class.free) {
            size_class.free = block->next;
            return block;
        }
    }
    return small_pool::allocate_slowly(size);
}

inline void small_free(void* block, std::size_t size) {
    if (!small_pool::pooled(size)) return ::operator delete(block);
    auto* freed = static_cast<small_pool::FreeBlock*>(block);
    small_pool::SizeClass& size_class = small_pool::class_of(size);
    freed->next = size_class.free;
    size_class.free = freed;
}

#endif

// A standard allocator on the small pool, for containers of small records.
template <typename T>
using SmallAllocator = FunctionAllocator<T, small_allocate, small_free>;
