// window/module_loader.h — finds and loads the window module the first time a
// window builtin needs raylib.
#pragma once
#include "window/module_api.h"

// The module's file name. It lies next to the interpreter's binary (the build
// folder) or, once installed, in lib/velk beside the binary's bin folder.
constexpr const char* window_module_file = "libvelk_window.so";
constexpr const char* installed_module_folder = "../lib/velk";

// The window module, loaded on the first call. When it cannot be loaded (it is
// missing, or the X11 or GL libraries it needs are not on this machine) this
// raises "<builtin>: the window library could not be loaded: <why>"; a later
// call tries again.
const WindowModule& window_module(const char* builtin);

// Makes the builtins use a module whose code is linked into the program itself
// (the in-process window tests) instead of loading the shared one.
void use_linked_window_module(const WindowModule& module);
