// tests/support/child_process.cpp — a child process with piped standard
// streams, read until both output pipes close or the time limit passes.
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace {

pid_t start_child(const std::string& binary, const std::string& folder, int in_pipe[2], int out_pipe[2],
                  int err_pipe[2]) {
    pid_t pid = fork();
    if (pid != 0) {
        if (pid > 0) setpgid(pid, pid);  // as the child does: no window in which a kill misses the group
        return pid;
    }
    setpgid(0, 0);  // its own process group, which ends with it (see end_group)
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
    if (chdir(folder.c_str()) != 0) _exit(127);
    execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

// Ends every process left in the child's group: a wrapper script's own
// children (a velk behind a pipe) must not run on after a timeout killed the
// wrapper, nor after the wrapper itself ended.
void end_group(pid_t pid) { kill(-pid, SIGKILL); }

// Reads what is ready on one pipe; false once it is closed.
bool drain(int fd, std::string& into) {
    char buffer[65536];
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return false;
    into.append(buffer, static_cast<std::size_t>(got));
    return true;
}

}  // namespace

Outcome run_in_folder(const std::string& binary, const std::string& folder, const std::string& input,
                      double timeout_seconds) {
    int in_pipe[2], out_pipe[2], err_pipe[2];
    if (pipe(in_pipe) || pipe(out_pipe) || pipe(err_pipe)) std::abort();
    auto started = std::chrono::steady_clock::now();
    pid_t pid = start_child(binary, folder, in_pipe, out_pipe, err_pipe);
    close(in_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[1]);
    signal(SIGPIPE, SIG_IGN);
    int in_fd = in_pipe[1];
    fcntl(in_fd, F_SETFL, O_NONBLOCK);
    if (input.empty()) {
        close(in_fd);
        in_fd = -1;
    }
    Outcome outcome;
    std::size_t written = 0;
    auto deadline = started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(timeout_seconds));
    bool out_open = true, err_open = true;
    while (out_open || err_open) {
        pollfd fds[3] = {{out_open ? out_pipe[0] : -1, POLLIN, 0},
                         {err_open ? err_pipe[0] : -1, POLLIN, 0},
                         {in_fd, POLLOUT, 0}};
        poll(fds, 3, 50);
        if (out_open && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) out_open = drain(out_pipe[0], outcome.out);
        if (err_open && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) err_open = drain(err_pipe[0], outcome.err);
        if (in_fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t put = write(in_fd, input.data() + written, input.size() - written);
            if (put > 0) written += static_cast<std::size_t>(put);
            if (put < 0 || written == input.size()) {
                close(in_fd);
                in_fd = -1;
            }
        }
        if (std::chrono::steady_clock::now() > deadline) {
            end_group(pid);
            outcome.timed_out = true;
            break;
        }
    }
    if (in_fd >= 0) close(in_fd);
    close(out_pipe[0]);
    close(err_pipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    end_group(pid);
    if (WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
    else if (!outcome.timed_out) outcome.signal = WTERMSIG(status);
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return outcome;
}

int exit_status(const Outcome& outcome) {
    if (outcome.timed_out) return 128 + SIGKILL;
    if (outcome.signal) return 128 + outcome.signal;
    return outcome.exit_code;
}

std::string inclusion_lines(const std::string& text) {
    std::string out = "reading file...\n";
    std::size_t lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || i + 1 == text.size()) out += "line " + std::to_string(lines++) + "\r";
    }
    return out + "\nOK.\n";
}

std::string startup_lines(const std::string& program) { return "Starting VELK 3\n" + inclusion_lines(program); }
