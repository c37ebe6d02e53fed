// tests/unit/builtins/interrupt_test.cpp — Ctrl-C for the shell's typed lines:
// while interrupts are caught a real SIGINT leaves the process running and
// the next block run raises "interrupted"; a noted interrupt is found even
// when the handler's change of the count is lost; outside the scope nothing
// looks and the run's budget and hook are as they were.
#include <gtest/gtest.h>

#include <signal.h>

#include <climits>

#include "base/error.h"
#include "base/interrupt.h"
#include "base/run_limits.h"
#include "builtins/stop_signals.h"

namespace {

// Block runs until one raises; how many ran before it, or -1 when none did
// within `limit`.
long long runs_until_raised(long long limit) {
    for (long long run = 0; run < limit; ++run) {
        try {
            count_block_run();
        } catch (const VelkError& error) {
            EXPECT_EQ(error.kind, ErrorKind::Interrupted);
            EXPECT_STREQ(error_kind_name(error.kind), "interrupted");
            return run;
        }
    }
    return -1;
}

TEST(Interrupt, ASigintWhileCaughtStopsTheNextBlockRun) {
    {
        InterruptsCaught caught;
        EXPECT_EQ(runs_until_raised(10), -1);
        raise(SIGINT);
        EXPECT_EQ(runs_until_raised(10), 0);
        EXPECT_EQ(runs_until_raised(10), -1);  // taken once
    }
    EXPECT_EQ(g_block_runs_left, LLONG_MAX);
    EXPECT_EQ(g_run_budget_hook, raise_run_budget_spent);
}

TEST(Interrupt, ANotedInterruptIsFoundWithinALookPeriodWhenTheCountWriteIsLost) {
    InterruptLooks looks;
    note_interrupt();
    g_block_runs_left = InterruptLooks::look_period;  // as if the decrement wrote its old count back
    long long runs = runs_until_raised(2 * InterruptLooks::look_period);
    EXPECT_GE(runs, 0);
    EXPECT_LE(runs, InterruptLooks::look_period);
}

TEST(Interrupt, WithoutLooksANotedInterruptWaitsToBeTaken) {
    note_interrupt();
    EXPECT_EQ(g_block_runs_left, LLONG_MAX);
    EXPECT_TRUE(interrupt_noted());
    EXPECT_TRUE(take_interrupt());
    EXPECT_FALSE(take_interrupt());
}

}  // namespace
