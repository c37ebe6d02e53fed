// tests/unit/builtins/pty_child.h — a child process on a fresh
// pseudo-terminal for the terminal tests: the test types on the master side,
// watches the terminal settings and reads what the child reports on a pipe.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace pty_test {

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

// Where the child's standard output goes: nowhere (keeping the test log free
// of what it prints), or to the terminal like its standard input.
enum class ChildOutput { Discarded, Terminal };

// Runs `body` in the child with the report pipe's write end; its return value
// is the child's exit code.
inline void start(PtyChild& child, const std::function<int(int report)>& body,
                  ChildOutput output = ChildOutput::Discarded) {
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
        int out = output == ChildOutput::Terminal ? slave : ::open("/dev/null", O_WRONLY);
        if (out >= 0) ::dup2(out, STDOUT_FILENO);
        ::close(slave);
        ::_exit(body(pipe_ends[1]));
    }
    ::close(pipe_ends[1]);
    child.report = pipe_ends[0];
}

inline bool in_raw_mode(int master) {
    termios now;
    return ::tcgetattr(master, &now) == 0 && !(now.c_lflag & ICANON);
}

inline bool wait_for_raw_mode(const PtyChild& child, bool raw = true) {
    for (auto waited = 0ms; waited < 5000ms; waited += 5ms) {
        if (in_raw_mode(child.master) == raw) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

inline void type_keys(const PtyChild& child, const std::string& keys) {
    ASSERT_EQ(::write(child.master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
}

// Everything the child reports until it closes the pipe (at most 5 seconds).
inline std::string read_report(const PtyChild& child) {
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

// What the child reports until the text ends with `expected` (at most 5
// seconds), for a child that reports more than once before it ends.
inline std::string read_report_until(const PtyChild& child, const std::string& expected) {
    std::string text;
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline && !text.ends_with(expected)) {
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
inline int wait_for_end(PtyChild& child) {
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
inline std::string echoed(const PtyChild& child) {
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

inline void expect_settings_restored(const PtyChild& child, const std::string& label) {
    termios now;
    ASSERT_EQ(::tcgetattr(child.master, &now), 0) << label;
    EXPECT_EQ(now.c_lflag, child.initial.c_lflag) << label;
    EXPECT_EQ(now.c_iflag, child.initial.c_iflag) << label;
    EXPECT_EQ(now.c_cc[VMIN], child.initial.c_cc[VMIN]) << label;
}

inline void report(int fd, const std::string& text) {
    if (::write(fd, text.data(), text.size()) < 0) ::_exit(121);
}

}  // namespace pty_test
