// window/window.h — the pixel window builtins, a family of their own: only the
// interpreter binary and the window tests link them (and raylib with them).
#pragma once
#include <span>

#include "builtins/registry.h"

std::span<const BuiltinEntry> window_builtins();
