// builtins/type_builtins.cpp — type, size and list builtins.
#include "builtins/registry.h"

std::span<const BuiltinEntry> type_builtins() { return {}; }
