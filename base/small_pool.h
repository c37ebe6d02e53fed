// base/small_pool.h — free lists of small blocks by size class, for the
// records the interpreter makes and drops all the time (Values, variable
// tables and their entry arrays, list storage). A block goes back to its free
// list, never to the system, so a loop that makes and drops tables touches
// the allocator only to pop and push a list head. Sanitized builds use the
// plain allocator so that every use after free is still caught.
#pragma once
#include <cstddef>
#include <new>

#include "base/function_allocator.h"

void* small_allocate(std::size_t size);
void small_free(void* block, std::size_t size);

// A standard allocator on the small pool, for containers of small records.
template <typename T>
using SmallAllocator = FunctionAllocator<T, small_allocate, small_free>;
