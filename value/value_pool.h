// value/value_pool.h — where Value records are allocated: fixed-size blocks
// from a free list, so the many small records of lists and objects cost no
// allocator header and no search. Sanitized builds use the plain allocator so
// that every use after free is still caught.
#pragma once
#include <cstddef>

void* allocate_value_block(std::size_t size);
void free_value_block(void* block);
