// window/raylib_window.cpp — the window module's side of the window builtins:
// the raylib calls on its one window, behind the table of window/module_api.h.
// Built into libvelk_window.so, which exports only velk_window_module; the
// builtins in the interpreter check their arguments and the window's state and
// keep the pixel queue, so this file only opens, draws, reads keys and closes.
#include <dlfcn.h>
#include <raylib.h>

#include <cstdint>
#include <cstdio>

#include "window/display_check.h"
#include "window/module_api.h"

namespace {

// Coordinates wrap into 32 bits; colour components keep their lowest 8 bits
// (300 gives 44, -1 gives 255).
int narrow(std::int64_t number) { return static_cast<std::int32_t>(number); }
unsigned char low_byte(std::int64_t number) { return static_cast<unsigned char>(number & 0xFF); }

// The reason the last open failed; open's result points here.
char open_problem[600];

// raylib's X11 back end loads these X extension libraries when a window
// opens and unloads them when it closes, but keeps the addresses of their
// functions and calls them again at the next open. Holding one more reference
// to each from the first open on keeps them where those addresses point.
void keep_extension_libraries() {
    static bool kept = false;
    if (kept) return;
    kept = true;
    static const char* const names[] = {"libXcursor.so.1", "libXi.so.6", "libXext.so.6"};
    for (const char* name : names) {
        (void)dlopen(name, RTLD_LAZY | RTLD_NOLOAD);  // never closed
    }
}

// The display connection of the first open stays for the rest of the run: an
// X server whose last client leaves resets itself and refuses connections for
// a moment, which would fail a window opened right after one was closed.
DisplayHold display;

const char* open_window(int width, int height, const char* title) {
    if (!display.connection) display = hold_display();
    if (display.problem[0]) {
        std::snprintf(open_problem, sizeof open_problem, "cannot open a window: %s", display.problem);
        display = DisplayHold{};
        return open_problem;
    }
    InitWindow(width, height, title);
    if (!IsWindowReady()) return "raylib could not open the window";
    keep_extension_libraries();
    return nullptr;
}

void close_window() { CloseWindow(); }

int pressed_key() { return GetKeyPressed(); }

// The frame is not cleared: only the queued pixels are drawn over it.
void draw_pixels(const QueuedPixel* pixels, std::size_t count) {
    BeginDrawing();
    for (std::size_t i = 0; i < count; ++i) {
        const QueuedPixel& pixel = pixels[i];
        Color color{low_byte(pixel.red), low_byte(pixel.green), low_byte(pixel.blue), 255};
        DrawPixel(narrow(pixel.x), narrow(pixel.y), color);
    }
    EndDrawing();
}

const WindowModule module_table = {
    window_module_version, open_window, close_window, pressed_key, draw_pixels,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const WindowModule* velk_window_module() { return &module_table; }
