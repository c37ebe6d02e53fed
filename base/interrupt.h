// base/interrupt.h — stopping a running line at Ctrl-C: a signal handler notes
// the interrupt, and the interpreter takes it where it already counts block
// runs (base/run_limits.h), raising the error "interrupted" at the next
// statement block or loop pass. Nothing here changes a run unless an
// InterruptLooks is alive, which only the built-in shell's typed lines at a
// terminal make.
#pragma once

// For a signal handler: notes an interrupt and, while block runs look for
// one, makes the count of block runs run out so the next one looks.
void note_interrupt();
// Whether an interrupt is noted, leaving it noted.
bool interrupt_noted();
// Takes a noted interrupt: true when there was one, which is then forgotten.
bool take_interrupt();
// Raises the error of kind Interrupted (its line reads "velk: interrupted").
[[noreturn]] void raise_interrupted();

// While one lives, block runs look for a noted interrupt and raise it. The
// handler makes the count run out, and a look also comes every
// `look_period` block runs, in case the decrement the handler interrupted
// wrote its old count back over the handler's. The run's own budget and its
// hook are set aside meanwhile and put back after: block runs made while
// looking are not counted against it (only a fuzzing harness lowers that
// budget, and it never types lines at a terminal).
struct InterruptLooks {
    static constexpr long long look_period = 4096;
    long long budget_left;
    void (*budget_hook)();

    InterruptLooks();
    ~InterruptLooks();
    InterruptLooks(const InterruptLooks&) = delete;
    InterruptLooks& operator=(const InterruptLooks&) = delete;
};
