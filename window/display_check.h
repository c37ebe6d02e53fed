// window/display_check.h — makes sure the X display can be reached before
// the window module asks raylib for a window, so that it can refuse cleanly
// instead of letting raylib fail inside its set-up. Part of the window module:
// plain C types only, so the module needs no C++ library of its own.
#pragma once

// A connection of the module's own to the display, opened before raylib opens
// its own and kept. An X server that loses its last client resets itself and
// refuses connections for a moment; holding this one keeps the server from
// resetting between the check and raylib's connection, or between a window
// closed and the next one opened.
struct DisplayHold {
    void* connection = nullptr;  // the Xlib Display, or nullptr
    char problem[512] = {};      // why the display cannot be reached, or ""
};

DisplayHold hold_display();
