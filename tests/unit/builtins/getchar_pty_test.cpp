// tests/unit/builtins/getchar_pty_test.cpp — getchar and input on a real
// pseudo-terminal: keys arrive raw and unechoed, Enter is 13, and the terminal
// settings come back after the read, after an error and after a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "base/error.h"
#include "interp/executor.h"
#include "syntax/splitter.h"
#include "tests/unit/builtins/host_call.h"

namespace {

using namespace std::chrono_literals;

// A child process whose standard input and controlling terminal is the slave
// side of a fresh pseudo-terminal; the test holds the master side and a pipe
// on which the child reports what it read.
struct PtyChild {
    pid_t pid = -1;
    int master = -1;
    int report = -1;
    termios initial{};

    ~PtyChild() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (master >= 0) ::close(master);
        if (report >= 0) ::close(report);
    }
};

// Runs `body` in the child with the report pipe's write end; its return value
// is the child's exit code.
void start(PtyChild& child, const std::function<int(int report)>& body) {
    child.master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(child.master, 0);
    ASSERT_EQ(::grantpt(child.master), 0);
    ASSERT_EQ(::unlockpt(child.master), 0);
    std::string slave_name = ::ptsname(child.master);
    ASSERT_EQ(::tcgetattr(child.master, &child.initial), 0);
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    child.pid = ::fork();
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) {
        ::close(child.master);
        ::close(pipe_ends[0]);
        ::setsid();
        int slave = ::open(slave_name.c_str(), O_RDWR);  // becomes the controlling terminal
        if (slave < 0 || ::dup2(slave, STDIN_FILENO) < 0) ::_exit(120);
        ::close(slave);
        int quiet = ::open("/dev/null", O_WRONLY);  // keeps the test log free of what the child prints
        if (quiet >= 0) ::dup2(quiet, STDOUT_FILENO);
        ::_exit(body(pipe_ends[1]));
    }
    ::close(pipe_ends[1]);
    child.report = pipe_ends[0];
}

bool in_raw_mode(int master) {
    termios now;
    return ::tcgetattr(master, &now) == 0 && !(now.c_lflag & ICANON);
}

bool wait_for_raw_mode(const PtyChild& child, bool raw = true) {
    for (auto waited = 0ms; waited < 5000ms; waited += 5ms) {
        if (in_raw_mode(child.master) == raw) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

void type_keys(const PtyChild& child, const std::string& keys) {
    ASSERT_EQ(::write(child.master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
}

// Everything the child reports until it closes the pipe (at most 5 seconds).
std::string read_report(const PtyChild& child) {
    std::string text;
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready = {child.report, POLLIN, 0};
        if (::poll(&ready, 1, 50) <= 0) continue;
        char buffer[256];
        ssize_t got = ::read(child.report, buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

// The child's wait status, or -1 when it has not ended within 5 seconds.
int wait_for_end(PtyChild& child) {
    for (auto waited = 0ms; waited < 5000ms; waited += 5ms) {
        int status = 0;
        if (::waitpid(child.pid, &status, WNOHANG) == child.pid) {
            child.pid = -1;
            return status;
        }
        std::this_thread::sleep_for(5ms);
    }
    return -1;
}

// What the terminal has echoed back to the master side so far.
std::string echoed(const PtyChild& child) {
    std::string text;
    char buffer[256];
    pollfd ready = {child.master, POLLIN, 0};
    while (::poll(&ready, 1, 20) > 0 && (ready.revents & POLLIN)) {
        ssize_t got = ::read(child.master, buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

void expect_settings_restored(const PtyChild& child, const std::string& label) {
    termios now;
    ASSERT_EQ(::tcgetattr(child.master, &now), 0) << label;
    EXPECT_EQ(now.c_lflag, child.initial.c_lflag) << label;
    EXPECT_EQ(now.c_iflag, child.initial.c_iflag) << label;
    EXPECT_EQ(now.c_cc[VMIN], child.initial.c_cc[VMIN]) << label;
}

void report(int fd, const std::string& text) {
    if (::write(fd, text.data(), text.size()) < 0) ::_exit(121);
}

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

TEST(InputPty, EndOfInputGivesEmptyTextsWithoutWaiting) {
    PtyChild child;
    start(child, [](int fd) {
        for (int i = 0; i < 3; ++i) {
            std::string line = "[";
            line += call_builtin("input", {}).text();
            line += ']';
            report(fd, line);
        }
        return 0;
    });
    type_keys(child, "typed line\r\x04");  // Enter arrives as a line feed in line mode; Ctrl-D ends the input
    EXPECT_EQ(read_report(child), "[typed line][][]");
    int status = wait_for_end(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
