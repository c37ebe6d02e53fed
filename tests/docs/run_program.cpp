// tests/docs/run_program.cpp — one run of the velk binary in a temporary
// folder: pipes for the three standard streams, a poll loop that feeds the
// input while it collects both outputs, and a deadline.
#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

fs::path make_folder() {
    std::string text = (fs::temp_directory_path() / "velk-doc-XXXXXX").string();
    if (!mkdtemp(text.data())) std::abort();
    return text;
}

RunOutcome run_in(const std::string& binary, const fs::path& dir, const std::string& input, int timeout_seconds) {
    int in_pipe[2], out_pipe[2], err_pipe[2];
    if (pipe(in_pipe) || pipe(out_pipe) || pipe(err_pipe)) std::abort();
    pid_t pid = fork();
    if (pid < 0) std::abort();
    if (pid == 0) {
        dup2(in_pipe[0], 0);
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
        if (chdir(dir.c_str()) != 0) _exit(127);
        execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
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
    RunOutcome outcome;
    std::size_t written = 0;
    bool out_open = true, err_open = true;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    while (out_open || err_open) {
        pollfd fds[3] = {{out_open ? out_pipe[0] : -1, POLLIN, 0},
                         {err_open ? err_pipe[0] : -1, POLLIN, 0},
                         {in_fd, POLLOUT, 0}};
        poll(fds, 3, 200);
        char buffer[65536];
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                (i == 0 ? out_open : err_open) = false;
            } else {
                (i == 0 ? outcome.out : outcome.err).append(buffer, static_cast<std::size_t>(got));
            }
        }
        if (in_fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t put = write(in_fd, input.data() + written, input.size() - written);
            if (put > 0) written += static_cast<std::size_t>(put);
            if (put < 0 || written == input.size()) {
                close(in_fd);
                in_fd = -1;
            }
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            outcome.timed_out = true;
            break;
        }
    }
    if (in_fd >= 0) close(in_fd);
    close(out_pipe[0]);
    close(err_pipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

}  // namespace

RunOutcome run_program(const std::string& binary, const std::string& program,
                       const std::map<std::string, std::string>& files, const std::string& input,
                       int timeout_seconds) {
    fs::path dir = make_folder();
    std::ofstream(dir / "main.VELK", std::ios::binary) << program;
    for (const auto& [name, text] : files) {
        fs::path target = dir / name;
        fs::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << text;
    }
    RunOutcome outcome = run_in(binary, dir, input, timeout_seconds);
    std::error_code ignored;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir, ignored);
    return outcome;
}

std::string startup_lines(const std::string& program) {
    std::string out = "Starting VELK 3\nreading file...\n";
    std::size_t lines = 0;
    for (std::size_t i = 0; i < program.size(); ++i) {
        if (program[i] == '\n' || i + 1 == program.size()) out += "line " + std::to_string(lines++) + "\r";
    }
    return out + "\nOK.\n";
}
