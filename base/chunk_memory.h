// base/chunk_memory.h — the memory behind the pools' chunks. A pool that has
// already filled a few chunks is making records in bulk; its next chunks come
// with their pages mapped in one system call, instead of one page fault for
// every page as the records are first written.
#pragma once
#include <cstddef>

// A block of `bytes` (a multiple of the page size) for a pool that has made
// `chunks_before` chunks so far. Never given back.
void* chunk_memory(std::size_t bytes, std::size_t chunks_before);
