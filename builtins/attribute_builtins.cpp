// builtins/attribute_builtins.cpp — object member builtins.
#include "builtins/registry.h"

std::span<const BuiltinEntry> attribute_builtins() { return {}; }
