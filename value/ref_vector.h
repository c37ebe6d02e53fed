// value/ref_vector.h — the storage of a list's elements: references to
// Values, with long lists mapped in bulk.
#pragma once
#include <vector>

#include "base/chunk_memory.h"
#include "base/ref.h"

struct Value;
using RefVector = std::vector<Ref<Value>, BulkAllocator<Ref<Value>>>;
