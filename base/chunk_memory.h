// base/chunk_memory.h — memory in bulk: the pools' chunks and the storage of
// long lists. A pool that has already filled a few chunks is making records
// in bulk; its next chunks come with their pages mapped in one system call,
// instead of one page fault for every page as the records are first written.
// Large blocks (a list's storage growing past some thousands of elements) are
// mapped the same way.
#pragma once
#include <cstddef>

#include "base/function_allocator.h"

// A block of `bytes` (a multiple of the page size) for a pool that has made
// `chunks_before` chunks so far. Never given back.
void* chunk_memory(std::size_t bytes, std::size_t chunks_before);

// A block of any size, given back with bulk_free and the same size. Large
// ones are mapped with their pages present; the rest come from the allocator.
void* bulk_allocate(std::size_t bytes);
void bulk_free(void* block, std::size_t bytes);

// A standard allocator on bulk_allocate, for vectors that may grow long.
template <typename T>
using BulkAllocator = FunctionAllocator<T, bulk_allocate, bulk_free>;
