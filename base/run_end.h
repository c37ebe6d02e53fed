// base/run_end.h — ending the run early and in order: thrown where the program
// decides it is done (the end of input typed at a terminal), it unwinds every
// running block and is caught only by the program entry, which then ends the
// process as after a normal run, with exit code 0.
#pragma once
#include "base/error.h"

struct RunEnd {};

[[noreturn]] inline void end_run() {
    prepare_to_unwind();
    throw RunEnd{};
}
