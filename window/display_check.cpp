// window/display_check.cpp — checks and holds the X display around the
// opening of a window. raylib's X11 back end does not survive a display it
// cannot reach (it goes on with a null connection, or exits the process), so
// the window module connects here first. Kept apart from raylib_window.cpp
// because Xlib's and raylib's headers declare clashing names.
#include "window/display_check.h"

#include <X11/Xlib.h>

#include <cstdio>

DisplayHold hold_display() {
    DisplayHold hold;
    Display* display = XOpenDisplay(nullptr);
    if (display) {
        hold.connection = display;
        return hold;
    }
    // XDisplayName(nullptr) is the display Xlib tried: the DISPLAY setting, or "".
    const char* name = XDisplayName(nullptr);
    if (!name || !*name) {
        std::snprintf(hold.problem, sizeof hold.problem, "no display is set (DISPLAY is empty)");
    } else {
        std::snprintf(hold.problem, sizeof hold.problem, "cannot connect to display \"%s\"", name);
    }
    return hold;
}
