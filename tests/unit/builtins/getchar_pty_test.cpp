// tests/unit/builtins/getchar_pty_test.cpp — getchar and input on a real
// pseudo-terminal: keys arrive raw and unechoed, Enter is 13, and the terminal
// settings come back after the read, after an error and after a signal; the
// end of input at a terminal ends the run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "base/error.h"
#include "base/run_end.h"
#include "interp/builtin_shell.h"
#include "interp/executor.h"
#include "syntax/splitter.h"
#include "tests/unit/builtins/host_call.h"
#include "tests/unit/builtins/pty_child.h"

namespace {

using namespace pty_test;

TEST(GetcharPty, ReadsRawKeysWithoutEchoAndRestoresTheTerminal) {
    struct KeyCase {
        const char* name;
        std::string keys;
        int calls;
    };
    const KeyCase cases[] = {
        {"a plain key", "x", 1},
        {"Enter gives 13", "\r", 1},
        {"a key sequence takes one call per byte", "\x1b[A", 3},
        {"Ctrl-D is a key, not the end of input", "\x04", 1},
        {"erase is a key, not an edit", "\x7f", 1},
    };
    for (const KeyCase& c : cases) {
        PtyChild child;
        start(child, [&](int fd) {
            for (int i = 0; i < c.calls; ++i) report(fd, call_builtin("getchar", {}).text());
            return 0;
        });
        ASSERT_TRUE(wait_for_raw_mode(child)) << c.name;
        type_keys(child, c.keys);
        EXPECT_EQ(read_report(child), c.keys) << c.name;
        int status = wait_for_end(child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name;
        EXPECT_EQ(echoed(child), "") << c.name;
        expect_settings_restored(child, c.name);
    }
}

TEST(GetcharPty, TerminalIsRestoredWhenTheProgramThenFails) {
    PtyChild child;
    start(child, [](int fd) {
        register_builtins();
        try {
            Ref<StatementList> program = split_source("k = $getchar\n$print$(k)\n$_listdir$(\"no such dir\")\n");
            VariableTable table;
            run_block(*program, &table, nullptr);
        } catch (const VelkError& error) {
            report(fd, error.message);
            return 3;
        }
        return 0;
    });
    ASSERT_TRUE(wait_for_raw_mode(child));
    type_keys(child, "k");
    EXPECT_EQ(read_report(child), "cannot list directory 'no such dir': No such file or directory");
    int status = wait_for_end(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
    expect_settings_restored(child, "after the error");
}

TEST(GetcharPty, TerminalIsRestoredWhenASignalEndsTheWait) {
    struct SignalCase {
        const char* name;
        std::string keys;  // typed to raise the signal, or "" to send it
        int signal_number;
    };
    const SignalCase cases[] = {
        {"Ctrl-C typed", "\x03", SIGINT},
        {"SIGTERM sent", "", SIGTERM},
        {"SIGHUP sent", "", SIGHUP},
    };
    for (const SignalCase& c : cases) {
        PtyChild child;
        start(child, [](int fd) {
            report(fd, call_builtin("getchar", {}).text());
            return 0;
        });
        ASSERT_TRUE(wait_for_raw_mode(child)) << c.name;
        if (c.keys.empty()) {
            ::kill(child.pid, c.signal_number);
        } else {
            type_keys(child, c.keys);
        }
        int status = wait_for_end(child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal_number) << c.name << " status " << status;
        expect_settings_restored(child, c.name);
    }
}

// Ctrl-Z stops only a process group that is not orphaned, so the reader runs
// in a group of its own below the session leader, which reports what it sees
// while the reader is stopped and then lets it continue.
TEST(GetcharPty, SuspendRestoresTheTerminalAndResumesInRawMode) {
    PtyChild child;
    start(child, [](int fd) {
        ::signal(SIGTTOU, SIG_IGN);
        pid_t reader = ::fork();
        if (reader == 0) {
            ::setpgid(0, 0);
            while (::tcgetpgrp(STDIN_FILENO) != ::getpgrp()) ::usleep(1000);
            report(fd, call_builtin("getchar", {}).text());
            ::_exit(0);
        }
        ::setpgid(reader, reader);
        ::tcsetpgrp(STDIN_FILENO, reader);
        int status = 0;
        if (::waitpid(reader, &status, WUNTRACED) != reader || !WIFSTOPPED(status)) return 4;
        termios now;
        ::tcgetattr(STDIN_FILENO, &now);
        report(fd, (now.c_lflag & ICANON) ? "stopped in line mode;" : "stopped in raw mode;");
        ::usleep(200000);  // lets the test see the line mode too
        ::kill(reader, SIGCONT);
        if (::waitpid(reader, &status, 0) != reader || !WIFEXITED(status)) return 5;
        return WEXITSTATUS(status);
    });
    ASSERT_TRUE(wait_for_raw_mode(child));
    type_keys(child, "\x1a");
    ASSERT_TRUE(wait_for_raw_mode(child, false));
    ASSERT_TRUE(wait_for_raw_mode(child));
    type_keys(child, "z");
    EXPECT_EQ(read_report(child), "stopped in line mode;z");
    int status = wait_for_end(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    expect_settings_restored(child, "after resuming");
}

// Standard output is no terminal here, so the line is read without editing.
// The end of input typed at the terminal gives a program's read "", and the
// next read waits for the terminal again; at the shell's prompt it ends the
// run.
TEST(InputPty, EndOfInputAtATerminalGivesAProgramAnEmptyLineAndEndsTheShell) {
    PtyChild child;
    start(child, [](int fd) {
        try {
            for (int i = 0; i < 5; ++i) {
                std::string text = call_builtin("input", {}).text();
                report(fd, "[" + text + "]");
                if (text == "@prompt") g_line_for = LineFor::prompt;
            }
        } catch (const RunEnd&) {
            report(fd, "end");
            return 7;
        }
        return 0;
    });
    // Enter arrives as a line feed in line mode; Ctrl-D ends the input.
    type_keys(child, "typed line\r\x04");
    EXPECT_EQ(read_report_until(child, "[]"), "[typed line][]");
    type_keys(child, "@prompt\r\x04");
    EXPECT_EQ(read_report(child), "[@prompt]end");
    int status = wait_for_end(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
}

}  // namespace
