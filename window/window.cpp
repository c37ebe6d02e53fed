// window/window.cpp — the pixel window builtins: __initwin, __closewin,
// __getkey, __setpixel and __winupdate, and the pixel queue they share.
// A script queues pixels with __setpixel and presents them with __winupdate
// once per frame; the frame is never cleared, so each update draws only the
// queued pixels over the last one. These builtins check their arguments and
// whether a window is open themselves; the raylib calls are in the window
// module, loaded by __initwin the first time a window is opened, so a program
// that never opens one needs neither raylib nor the X11 and GL libraries.
#include "window/window.h"

#include <cstdint>
#include <string>
#include <vector>

#include "base/error.h"
#include "builtins/registry.h"
#include "window/module_api.h"
#include "window/module_loader.h"

namespace {

// Pixels set since the last __winupdate, oldest first. Lives for the whole run,
// independent of the window and of the module.
std::vector<QueuedPixel> pixel_queue;

// The module whose window is open, or nullptr while none is.
const WindowModule* open_module = nullptr;

const WindowModule& require_window(const char* builtin) {
    if (!open_module) raise_error(std::string(builtin) + ": no window is open (open one with __initwin)");
    return *open_module;
}

// Sizes wrap into 32 bits. raylib's X11 back end waits for ever for a window
// of size 0 to appear, and past 16384 pixels a side (the largest frame the
// usual GL drivers draw) the window's frame buffer outgrows what X and GL
// handle: the X connection dies or an assertion aborts the process. Sizes
// outside 1 to 16384 are refused.
int narrow(std::int64_t number) { return static_cast<std::int32_t>(number); }
constexpr int largest_window_side = 16384;

void require_window_size(int width, int height) {
    if (width >= 1 && height >= 1 && width <= largest_window_side && height <= largest_window_side) return;
    raise_error("__initwin: the window size " + std::to_string(width) + " x " + std::to_string(height) +
                " is outside 1 to " + std::to_string(largest_window_side));
}

Value init_window(VariableTable& table) {
    std::string title = arg_text(table, 2);
    std::int64_t height = arg_integer(table, 1);
    std::int64_t width = arg_integer(table, 0);
    if (open_module) raise_error("__initwin: a window is already open (close it with __closewin first)");
    require_window_size(narrow(width), narrow(height));
    const WindowModule& module = window_module("__initwin");
    if (const char* problem = module.open(narrow(width), narrow(height), title.c_str())) {
        raise_error(std::string("__initwin: ") + problem);
    }
    open_module = &module;
    return unspecified();
}

Value close_window(VariableTable&) {
    require_window("__closewin").close();
    open_module = nullptr;
    return unspecified();
}

Value get_key(VariableTable&) { return make_integer(require_window("__getkey").pressed_key()); }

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
    require_window("__winupdate").draw(pixel_queue.data(), pixel_queue.size());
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
