// value/value_heap.h — where Value records live: fixed 32-byte blocks carved
// from chunks, with a free list. Unlike the general small pool, the heap of
// Values can be walked: the cycle collector visits every live Value in it.
// A free block is marked in the byte where a live Value keeps its tag.
#pragma once
#include <cstddef>
#include <cstring>

#include "base/sanitizers.h"

struct Value;

void* allocate_value_block();
void free_value_block(void* block);

// Calls visit(value) for every Value in the heap that is alive (its block is
// not free).
template <typename Visit>
void for_each_heap_value(Visit&& visit);

// Values alive in the heap (made and not yet freed), and how many may be
// alive before the next collection is due.
extern std::size_t g_values_live;
extern std::size_t g_values_allowed;

// Every block handed out so far, free again or not: what a walk visits.
std::size_t carved_value_blocks();

// ---- implementation of the walk

struct ValueChunk {
    ValueChunk* next;
    unsigned char* blocks;
    std::size_t carved;  // blocks handed out so far; the rest were never used
};
extern ValueChunk* g_value_chunks;
constexpr std::size_t value_block_size = 32;
constexpr std::size_t values_per_chunk = 2048;
constexpr unsigned char free_block_mark = 0xFF;
constexpr std::size_t tag_offset = 4;  // where Value keeps its tag

template <typename Visit>
void for_each_heap_value(Visit&& visit) {
    for (ValueChunk* chunk = g_value_chunks; chunk; chunk = chunk->next) {
        for (std::size_t i = 0; i < chunk->carved; ++i) {
            unsigned char* block = chunk->blocks + i * value_block_size;
            if (block[tag_offset] != free_block_mark) visit(*reinterpret_cast<Value*>(block));
        }
    }
}

// ---- the free list, inline: a Value made and freed in every call costs a
// pop and a push. Under AddressSanitizer the out-of-line forms, which poison
// freed blocks, are used instead.

struct FreeValueBlock {
    unsigned char header[8];  // the mark stands where a Value keeps its tag
    FreeValueBlock* next;
};
static_assert(sizeof(FreeValueBlock) <= value_block_size);
extern FreeValueBlock* g_free_value_blocks;
void* carve_value_block();

inline void* pop_value_block() {
    ++g_values_live;
    FreeValueBlock* block = g_free_value_blocks;
    if (!block) return carve_value_block();
    g_free_value_blocks = block->next;
    return block;
}
inline void push_value_block(void* block) {
    --g_values_live;
    auto* freed = static_cast<FreeValueBlock*>(block);
    std::memset(freed->header, 0, sizeof freed->header);
    freed->header[tag_offset] = free_block_mark;
    freed->next = g_free_value_blocks;
    g_free_value_blocks = freed;
}

#if defined(VELK_ASAN)
inline void* take_value_block() { return allocate_value_block(); }
inline void give_back_value_block(void* block) { free_value_block(block); }
#else
inline void* take_value_block() { return pop_value_block(); }
inline void give_back_value_block(void* block) { push_value_block(block); }
#endif
