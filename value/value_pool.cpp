// value/value_pool.cpp — the free list of Value blocks.
#include "value/value_pool.h"

#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)

void* allocate_value_block(std::size_t size) { return ::operator new(size); }
void free_value_block(void* block) { ::operator delete(block); }

#else

namespace {

constexpr std::size_t block_size = 32;
constexpr std::size_t blocks_per_chunk = 2048;

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* free_blocks = nullptr;

void add_chunk() {
    auto* chunk = static_cast<unsigned char*>(::operator new(block_size * blocks_per_chunk));
    for (std::size_t i = blocks_per_chunk; i-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(chunk + i * block_size);
        block->next = free_blocks;
        free_blocks = block;
    }
}

}  // namespace

// Every request is one Value record, which is block_size bytes.
void* allocate_value_block(std::size_t) {
    if (!free_blocks) add_chunk();
    FreeBlock* block = free_blocks;
    free_blocks = block->next;
    return block;
}

// Blocks go back to the free list, never to the system: a program that made
// many Values once is likely to make as many again.
void free_value_block(void* block) {
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = free_blocks;
    free_blocks = freed;
}

#endif
