// value/value_heap.cpp — the chunks and the free list of Value blocks.
#include "value/value_heap.h"

#include <cstring>
#include <new>

#include "base/chunk_memory.h"
#include "base/sanitizers.h"

std::size_t g_values_live = 0;
std::size_t g_values_allowed = 2000;
ValueChunk* g_value_chunks = nullptr;

#if defined(VELK_ASAN)
#include <sanitizer/asan_interface.h>
// A free block keeps its first 16 bytes readable (the walk reads its mark,
// the free list its link); the rest is poisoned, so a use of a freed Value's
// payload or extension is still reported.
#define VELK_POISON_FREE(block) ASAN_POISON_MEMORY_REGION(reinterpret_cast<unsigned char*>(block) + 16, 16)
#define VELK_UNPOISON(block) ASAN_UNPOISON_MEMORY_REGION(block, value_block_size)
#else
#define VELK_POISON_FREE(block)
#define VELK_UNPOISON(block)
#endif

FreeValueBlock* g_free_value_blocks = nullptr;

// Blocks of the newest chunk are handed out in order; the walk visits only
// those handed out so far.
void* carve_value_block() {
    if (!g_value_chunks || g_value_chunks->carved == values_per_chunk) {
        static std::size_t chunks_made = 0;
        void* room = chunk_memory(value_block_size * values_per_chunk, chunks_made++);
        g_value_chunks = new ValueChunk{g_value_chunks, static_cast<unsigned char*>(room), 0};
    }
    return g_value_chunks->blocks + value_block_size * g_value_chunks->carved++;
}

void* allocate_value_block() {
    void* block = pop_value_block();
    VELK_UNPOISON(block);
    return block;
}

// Blocks go back to the free list, never to the system: a program that made
// many Values once is likely to make as many again.
void free_value_block(void* block) {
    push_value_block(block);
    VELK_POISON_FREE(block);
}

std::size_t carved_value_blocks() {
    std::size_t carved = 0;
    for (const ValueChunk* chunk = g_value_chunks; chunk; chunk = chunk->next) carved += chunk->carved;
    return carved;
}
