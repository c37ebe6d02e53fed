// builtins/stop_signals.h — what a write in progress does about the signals
// that stop the run from outside (SIGINT, SIGTERM, SIGHUP, SIGQUIT): the
// process-wide handler that removes a hidden temporary before the signal
// takes its usual course, and a scope that holds the signals back while a
// file is rewritten in place; and catching SIGINT while a line typed at the
// shell's prompt is read or runs, so that Ctrl-C stops the line, not the run.
//
// The handler is installed on the first temporary and stays; it is put only
// where the signal had its default action, so a signal that was ignored, or
// handled by someone else, is left as it was. After removing the file it
// puts the default action back and raises the signal again: the process ends
// as killed by it, exactly as it would have without the handler.
#pragma once
#include <signal.h>

#include <string>

#include "base/interrupt.h"

// From now until forget_on_stop, a stop signal removes the file at `path`.
void remove_on_stop(const std::string& path);
void forget_on_stop();

// While one exists, the stop signals wait: they are delivered when it ends.
struct StopSignalsHeld {
    sigset_t saved;

    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;
};

// While one exists, SIGINT does not stop the run: it notes an interrupt
// (base/interrupt.h), which the next block run raises as the error
// "interrupted" and which a read at the terminal takes at once. A write's
// temporary is then left to the write, which ends as usual.
struct InterruptsCaught {
    InterruptLooks looks;
    volatile sig_atomic_t was_catching;

    InterruptsCaught();
    ~InterruptsCaught();
    InterruptsCaught(const InterruptsCaught&) = delete;
    InterruptsCaught& operator=(const InterruptsCaught&) = delete;
};
