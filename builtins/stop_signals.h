// builtins/stop_signals.h — what a write in progress does about the signals
// that stop the run from outside (SIGINT, SIGTERM, SIGHUP, SIGQUIT): the
// process-wide handler that removes a hidden temporary before the signal
// takes its usual course, and a scope that holds the signals back while a
// file is rewritten in place.
//
// The handler is installed on the first temporary and stays; it is put only
// where the signal had its default action, so a signal that was ignored, or
// handled by someone else, is left as it was. After removing the file it
// puts the default action back and raises the signal again: the process ends
// as killed by it, exactly as it would have without the handler.
#pragma once
#include <signal.h>

#include <string>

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
