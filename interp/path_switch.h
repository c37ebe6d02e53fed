// interp/path_switch.h — chooses between the compiled form of the program and
// the plain path that evaluates the split text directly. Both give the same
// observable results; the plain path is kept as the reference that the
// differential tests compare the compiled form against.
#pragma once

// True (the default): statements and expressions run through their compiled
// form. The binary velk_plain sets it false before anything runs.
extern bool g_compiled_form;
