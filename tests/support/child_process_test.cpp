// tests/support/child_process_test.cpp — the child runner leaves nothing
// running behind it: a timeout ends the child's whole process group, so a
// wrapper script's own children (a velk behind a pipe) end with it.
#include "child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Gone, or a zombie waiting to be reaped by whoever adopted it.
bool has_ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    if (!stat) return true;
    std::string line;
    std::getline(stat, line);
    std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

bool ends_within(pid_t pid, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!has_ended(pid)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        char name[] = "/tmp/velk-child-test-XXXXXX";
        path = mkdtemp(name);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
};

// Runs a script that starts an endless grandchild behind a pipe, as a
// wrapper around the interpreter does, and returns the grandchild's pid.
pid_t grandchild_after(const std::string& script_body, double timeout, Outcome& outcome) {
    ScratchFolder folder;
    std::filesystem::path script = folder.path / "wrapper.sh";
    std::ofstream(script) << "#!/bin/sh\n" << script_body;
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    outcome = run_in_folder(script.string(), folder.path.string(), "", timeout);
    std::ifstream pid_file(folder.path / "grandchild.pid");
    pid_t pid = 0;
    pid_file >> pid;
    return pid;
}

TEST(ChildProcess, TimeoutEndsTheWholeProcessGroup) {
    Outcome outcome;
    pid_t grandchild = grandchild_after("sh -c 'echo $$ > grandchild.pid; while :; do :; done' | cat\n", 0.5, outcome);
    ASSERT_GT(grandchild, 0);
    EXPECT_TRUE(outcome.timed_out);
    bool ended = ends_within(grandchild, std::chrono::seconds(5));
    if (!ended) kill(grandchild, SIGKILL);
    EXPECT_TRUE(ended) << "the grandchild " << grandchild << " outlived the timeout";
}

TEST(ChildProcess, ChildrenLeftBehindByAFinishedChildEnd) {
    Outcome outcome;
    pid_t grandchild =
        grandchild_after("sh -c 'echo $$ > grandchild.pid; exec sleep 60' </dev/null >/dev/null 2>&1 &\n"
                         "while [ ! -s grandchild.pid ]; do :; done\necho done\n",
                         10, outcome);
    ASSERT_GT(grandchild, 0);
    EXPECT_FALSE(outcome.timed_out);
    EXPECT_EQ(outcome.out, "done\n");
    bool ended = ends_within(grandchild, std::chrono::seconds(5));
    if (!ended) kill(grandchild, SIGKILL);
    EXPECT_TRUE(ended) << "the grandchild " << grandchild << " outlived its parent's run";
}

}  // namespace
