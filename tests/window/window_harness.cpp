// tests/window/window_harness.cpp — checks what the window builtins draw.
// Runs VELK programs in this process (through the interpreter's own executor)
// against a real raylib window on an X server, then reads the frame back with
// raylib's LoadImageFromScreen and compares it pixel by pixel: the pixels a
// case expects must hold their colours and every other pixel must be black.
// The window module's code is linked in, so that the builtins and the harness
// share one raylib; the velk binary's loading of the module is covered by the
// key and failure tests.
// Needs DISPLAY (run it through with_xvfb.sh). Prints one line per case and a
// closing "N passed, N failed" line; exits 1 when a case failed.
#include <raylib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/error.h"
#include "builtins/registry.h"
#include "interp/executor.h"
#include "syntax/splitter.h"
#include "window/module_api.h"
#include "window/module_loader.h"
#include "window/window.h"

namespace {

constexpr int window_width = 64;
constexpr int window_height = 48;

// A step of a case: a VELK program, or the harness clearing the frame itself
// (with raylib, outside the builtins) so that the next update shows only what
// it draws.
constexpr const char* clear_frame = "<clear>";

struct ExpectedPixel {
    int x;
    int y;
    unsigned char red;
    unsigned char green;
    unsigned char blue;
};

struct PixelCase {
    const char* name;
    std::vector<const char*> steps;
    std::vector<ExpectedPixel> expected;  // every other pixel must be black
};

const std::vector<PixelCase> pixel_cases = {
    {"three queued pixels appear with their colours (300 as 44, -1 as 255, 265 as 9)",
     {clear_frame,
      "$__setpixel$(3 4 300 0 0)\n"
      "$__setpixel$(10 5 0 -1 0)\n"
      "$__setpixel$(20 30 7 8 265)\n"
      "$__winupdate"},
     {{3, 4, 44, 0, 0}, {10, 5, 0, 255, 0}, {20, 30, 7, 8, 9}}},
    {"a later pixel at the same place covers an earlier one",
     {clear_frame,
      "$__setpixel$(6 7 255 0 0)\n"
      "$__setpixel$(8 9 1 2 3)\n"
      "$__setpixel$(6 7 0 0 255)\n"
      "$__winupdate"},
     {{6, 7, 0, 0, 255}, {8, 9, 1, 2, 3}}},
    {"a second update draws none: the queue was drained",
     {"$__setpixel$(12 12 255 255 255)\n$__winupdate", clear_frame, "$__winupdate"},
     {}},
    {"the frame is not cleared: an update draws over the previous frame",
     {clear_frame,
      "$__setpixel$(1 1 200 100 50)\n$__winupdate",
      "$__setpixel$(2 2 50 100 200)\n$__winupdate"},
     {{1, 1, 200, 100, 50}, {2, 2, 50, 100, 200}}},
    {"pixels queued while no update runs wait for the next one",
     {clear_frame, "$__setpixel$(30 20 9 9 9)", "$__setpixel$(31 20 10 10 10)", "$__winupdate"},
     {{30, 20, 9, 9, 9}, {31, 20, 10, 10, 10}}},
    {"coordinates wrap to 32 bits; pixels outside the window are dropped",
     {clear_frame,
      "$__setpixel$(((65536 * 65536) + 5) 6 255 255 0)\n"
      "$__setpixel$(-1 -1 255 0 255)\n"
      "$__setpixel$(64 0 255 0 255)\n"
      "$__setpixel$(0 48 255 0 255)\n"
      "$__winupdate"},
     {{5, 6, 255, 255, 0}}},
    {"text arguments are converted to integers",
     {clear_frame, "$__setpixel$(\"40\" \"41\" \"7\" \"8\" \"9\")", "$__winupdate"},
     {{40, 41, 7, 8, 9}}},
};

void run_velk(const std::string& text) {
    VariableTable program;
    run_block(*split_source(text), &program, nullptr);
}

void clear_screen() {
    BeginDrawing();
    ClearBackground(BLACK);
    EndDrawing();
}

std::string describe(Color color) {
    return std::to_string(color.r) + "," + std::to_string(color.g) + "," + std::to_string(color.b) + "," +
           std::to_string(color.a);
}

const ExpectedPixel* expected_at(const PixelCase& test, int x, int y) {
    const ExpectedPixel* found = nullptr;
    for (const ExpectedPixel& pixel : test.expected) {
        if (pixel.x == x && pixel.y == y) found = &pixel;
    }
    return found;
}

// Compares the whole frame with the case's expectation; returns the first
// difference, or "" when the frame matches.
std::string compare_frame(const PixelCase& test) {
    Image frame = LoadImageFromScreen();
    std::string problem;
    if (frame.width != window_width || frame.height != window_height) {
        problem = "frame is " + std::to_string(frame.width) + "x" + std::to_string(frame.height);
    }
    for (int y = 0; y < frame.height && problem.empty(); ++y) {
        for (int x = 0; x < frame.width && problem.empty(); ++x) {
            Color got = GetImageColor(frame, x, y);
            const ExpectedPixel* want = expected_at(test, x, y);
            Color expected = want ? Color{want->red, want->green, want->blue, 255} : Color{0, 0, 0, 255};
            if (got.r != expected.r || got.g != expected.g || got.b != expected.b || got.a != expected.a) {
                problem = "pixel (" + std::to_string(x) + "," + std::to_string(y) + ") is " + describe(got) +
                          ", expected " + describe(expected);
            }
        }
    }
    UnloadImage(frame);
    return problem;
}

std::string run_pixel_case(const PixelCase& test) {
    for (const char* step : test.steps) {
        if (std::string(step) == clear_frame) {
            clear_screen();
        } else {
            run_velk(step);
        }
    }
    return compare_frame(test);
}

// A program that must fail with an error whose message contains `message`.
struct FailureCase {
    const char* name;
    const char* program;
    const char* message;
};

const std::vector<FailureCase> failure_cases = {
    {"a colour that is not a number fails in its conversion", "$__setpixel$(4 4 \"red\" 0 0)", "stoi"},
    {"a missing argument is an error", "$__setpixel$(4 4 0 0)", "missing argument 4"},
    {"a second window while one is open is refused", "$__initwin$(32 32 \"second\")", "already open"},
};

std::string run_failure_case(const FailureCase& test) {
    try {
        run_velk(test.program);
    } catch (const VelkError& error) {
        if (error.message.find(test.message) == std::string::npos) return "error was \"" + error.message + "\"";
        return "";
    }
    return "no error was raised";
}

struct Tally {
    int passed = 0;
    int failed = 0;

    void record(const std::string& name, const std::string& problem) {
        if (problem.empty()) {
            ++passed;
            std::printf("ok    %s\n", name.c_str());
        } else {
            ++failed;
            std::printf("FAIL  %s: %s\n", name.c_str(), problem.c_str());
        }
        std::fflush(stdout);
    }
};

// Failed conversions must not leave pixels behind: after the failure cases an
// update on a cleared frame must draw nothing.
std::string check_queue_left_empty() {
    clear_screen();
    run_velk("$__winupdate");
    return compare_frame(PixelCase{"", {}, {}});
}

}  // namespace

int main() {
    register_builtins();
    register_family(window_builtins());
    use_linked_window_module(*velk_window_module());
    Tally tally;
    try {
        run_velk("$__initwin$(" + std::to_string(window_width) + " " + std::to_string(window_height) +
                 " \"velk window harness\")");
        for (const PixelCase& test : pixel_cases) tally.record(test.name, run_pixel_case(test));
        for (const FailureCase& test : failure_cases) tally.record(test.name, run_failure_case(test));
        tally.record("failed calls queue nothing", check_queue_left_empty());
        run_velk("$__closewin");
        tally.record("after __closewin an update is refused",
                     run_failure_case({"", "$__winupdate", "no window is open"}));
    } catch (const VelkError& error) {
        tally.record("harness", "unexpected error: " + error.message);
    } catch (const ParseError& error) {
        tally.record("harness", "unexpected parse error: " + error.message);
    }
    std::printf("%d passed, %d failed\n", tally.passed, tally.failed);
    return tally.failed == 0 ? 0 : 1;
}
