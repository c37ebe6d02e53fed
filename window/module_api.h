// window/module_api.h — the interface between the window builtins compiled
// into the interpreter and the window module (libvelk_window.so), which holds
// raylib and brings in the X11 and GL libraries. The interpreter loads the
// module with dlopen the first time a window is opened, so a program that
// never opens one starts without those libraries. Only plain C types cross:
// no exception and no C++ library object passes between the two sides.
#pragma once
#include <cstddef>
#include <cstdint>

// One pixel as __setpixel received it; narrowed only when drawn.
struct QueuedPixel {
    std::int64_t x;
    std::int64_t y;
    std::int64_t red;
    std::int64_t green;
    std::int64_t blue;
};

// Raised when the table's layout changes, so that a module left over from an
// older build is refused instead of called wrongly.
constexpr int window_module_version = 1;

// The module's functions, all on raylib's one window.
struct WindowModule {
    int version;  // window_module_version of the module's build
    // Opens the window. Returns nullptr once it is open, or why it could not
    // be opened (text owned by the module, valid until the next call).
    const char* (*open)(int width, int height, const char* title);
    void (*close)();
    // raylib's next waiting key press, 0 when none waits.
    int (*pressed_key)();
    // Draws the pixels in order over the last frame and presents the frame.
    void (*draw)(const QueuedPixel* pixels, std::size_t count);
};

// The one symbol the module exports: a function returning its table.
constexpr const char* window_module_entry_name = "velk_window_module";
extern "C" const WindowModule* velk_window_module();
