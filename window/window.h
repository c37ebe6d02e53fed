// window/window.h — the pixel window builtins, a family of their own. They are
// compiled into the interpreter; raylib and the X11 and GL libraries are in
// the window module, which they load when a window is first opened.
#pragma once
#include <span>

#include "builtins/registry.h"

std::span<const BuiltinEntry> window_builtins();
