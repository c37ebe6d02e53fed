// builtins/window.cpp — the pixel window builtins.
#include "builtins/registry.h"

std::span<const BuiltinEntry> window_builtins() { return {}; }
