// window/window.cpp — the pixel window builtins: __initwin, __closewin,
// __getkey, __setpixel and __winupdate, and the pixel queue they share.
// This is the only code that calls raylib. A script queues pixels with
// __setpixel and presents them with __winupdate once per frame; the frame is
// never cleared, so each update draws only the queued pixels over the last one.
#include <raylib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/error.h"
#include "builtins/registry.h"
#include "window/display_check.h"
#include "window/window.h"

namespace {

// One pixel as __setpixel received it; narrowed only when drawn.
struct QueuedPixel {
    std::int64_t x;
    std::int64_t y;
    std::int64_t red;
    std::int64_t green;
    std::int64_t blue;
};

// Pixels set since the last __winupdate, oldest first. Lives for the whole run,
// independent of the window.
std::vector<QueuedPixel> pixel_queue;

// raylib keeps its window in global state; this mirrors whether it is open so
// that calls without a window fail before they reach raylib.
bool window_open = false;

void require_window(const char* builtin) {
    if (!window_open) raise_error(std::string(builtin) + ": no window is open (open one with __initwin)");
}

// Coordinates and sizes wrap into 32 bits; colour components keep their
// lowest 8 bits (300 gives 44, -1 gives 255).
int narrow(std::int64_t number) { return static_cast<std::int32_t>(number); }
unsigned char low_byte(std::int64_t number) { return static_cast<unsigned char>(number & 0xFF); }

// X11 keeps window sizes in 16 bits and raylib's X11 back end waits for ever
// for a window of size 0 to appear, so sizes outside 1 to 32767 are refused.
constexpr int largest_window_side = 32767;

void require_window_size(int width, int height) {
    if (width >= 1 && height >= 1 && width <= largest_window_side && height <= largest_window_side) return;
    raise_error("__initwin: the window size " + std::to_string(width) + " x " + std::to_string(height) +
                " is outside 1 to " + std::to_string(largest_window_side));
}

Value init_window(VariableTable& table) {
    std::string title = arg_text(table, 2);
    std::int64_t height = arg_integer(table, 1);
    std::int64_t width = arg_integer(table, 0);
    if (window_open) raise_error("__initwin: a window is already open (close it with __closewin first)");
    require_window_size(narrow(width), narrow(height));
    DisplayHold display = hold_display();
    if (!display.problem.empty()) raise_error("__initwin: cannot open a window: " + display.problem);
    InitWindow(narrow(width), narrow(height), title.c_str());
    release_display(display);
    if (!IsWindowReady()) raise_error("__initwin: raylib could not open the window");
    window_open = true;
    return unspecified();
}

Value close_window(VariableTable&) {
    require_window("__closewin");
    CloseWindow();
    window_open = false;
    return unspecified();
}

Value get_key(VariableTable&) {
    require_window("__getkey");
    return make_integer(GetKeyPressed());
}

// All five are converted before anything is queued, so a failing conversion
// queues nothing.
Value set_pixel(VariableTable& table) {
    QueuedPixel pixel{};
    pixel.x = arg_integer(table, 0);
    pixel.y = arg_integer(table, 1);
    pixel.red = arg_integer(table, 2);
    pixel.green = arg_integer(table, 3);
    pixel.blue = arg_integer(table, 4);
    pixel_queue.push_back(pixel);
    return unspecified();
}

Value update_window(VariableTable&) {
    require_window("__winupdate");
    BeginDrawing();
    for (const QueuedPixel& pixel : pixel_queue) {
        Color color{low_byte(pixel.red), low_byte(pixel.green), low_byte(pixel.blue), 255};
        DrawPixel(narrow(pixel.x), narrow(pixel.y), color);
    }
    EndDrawing();
    pixel_queue.clear();
    return unspecified();
}

const BuiltinEntry entries[] = {
    {"__initwin", init_window},
    {"__closewin", close_window},
    {"__getkey", get_key},
    {"__setpixel", set_pixel},
    {"__winupdate", update_window},
};

}  // namespace

std::span<const BuiltinEntry> window_builtins() { return entries; }
