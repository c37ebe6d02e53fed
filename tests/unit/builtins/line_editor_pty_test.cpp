// tests/unit/builtins/line_editor_pty_test.cpp — input at a terminal goes
// through the line editor: the editing keys, the history within a run and in
// the history file, the prompt taken over from print, Ctrl-D ending the run
// and Ctrl-C ending the program with the terminal put back.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/run_end.h"
#include "interp/builtin_shell.h"
#include "tests/unit/builtins/host_call.h"
#include "tests/unit/builtins/pty_child.h"

namespace fs = std::filesystem;

namespace {

using namespace pty_test;

struct TemporaryHome {
    fs::path path;
    TemporaryHome() {
        std::string pattern = (fs::temp_directory_path() / "velk-editor-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TemporaryHome() { fs::remove_all(path); }
};

// The child reads lines until the end of input, reporting each as [line],
// and "end" with exit code 7 when the run ends.
int read_lines(int fd, const fs::path& home, const char* prompt) {
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("TERM", "xterm", 1);
    try {
        for (;;) {
            if (prompt) call_builtin("print", {make_string(prompt), make_string("nah")});
            std::string text = call_builtin("input", {}).text();
            report(fd, "[" + text + "]");
            if (text == "@prompt") g_line_for = LineFor::prompt;  // read on as the shell's prompt
        }
    } catch (const RunEnd&) {
        report(fd, "end");
        return 7;
    }
}

// Types the keys as one line once the editor waits, and gives what the child
// reported for it. What the editor wrote to the terminal is read away as it
// comes, so the child never blocks on a full terminal.
std::string type_line(PtyChild& child, const std::string& keys, std::string& screen) {
    if (!wait_for_raw_mode(child)) return "(the editor never waited)";
    type_keys(child, keys);
    std::string reported = read_report_until(child, "]");
    screen += echoed(child);
    return reported;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LineEditorPty, EditingKeysHistoryAndTheEndOfInput) {
    struct KeyCase {
        const char* name;
        std::string keys;  // Enter follows
        std::string line;
    };
    const KeyCase cases[] = {
        {"plain text", "x = 5", "x = 5"},
        {"Up recalls the line before", "\x1b[A", "x = 5"},
        {"cursor keys move inside the line", "abc\x1b[D\x1b[DX", "aXbc"},
        {"Up twice, Down once", "\x1b[A\x1b[A\x1b[B", "aXbc"},
        {"Up, then the recalled line edited", "\x1b[A\x1b[D\x7f" "7", "aX7c"},
        {"Home and End as xterm sends them", "bc\x1b[Ha\x1b[Fd", "abcd"},
        {"Home and End as tmux sends them", "bc\x1b[1~a\x1b[4~d", "abcd"},
        {"Ctrl-A and Ctrl-E", "bc\x01" "a\x05" "d", "abcd"},
        {"Ctrl-K cuts to the end", "abcdef\x01\x1b[C\x1b[C\x0b", "ab"},
        {"Ctrl-U cuts to the start", "abcdef\x1b[D\x1b[D\x15", "ef"},
        {"Ctrl-W cuts the word before", "one two three\x17", "one two "},
        {"Delete and Ctrl-D delete under the cursor", "abcd\x01\x1b[3~\x04", "cd"},
        {"an empty line", "", ""},
        {"UTF-8 characters edit as one", "a\xC3\xA4" "b\x1b[D\x1b[D\x7f", "\xC3\xA4" "b"},
    };
    TemporaryHome home;
    PtyChild child;
    start(child, [&](int fd) { return read_lines(fd, home.path, nullptr); }, ChildOutput::Terminal);
    std::string screen;
    std::string expected_history;
    for (const KeyCase& c : cases) {
        EXPECT_EQ(type_line(child, c.keys + "\r", screen), "[" + c.line + "]") << c.name;
        if (!c.line.empty()) expected_history += c.line + "\n";
    }
    // Ctrl-D on an empty line: a program's read gives "" and the next read
    // waits again; at the shell's prompt it ends the run.
    EXPECT_EQ(type_line(child, "\x04", screen), "[]") << "Ctrl-D at a program's read";
    EXPECT_EQ(type_line(child, "@prompt\r", screen), "[@prompt]");
    expected_history += "@prompt\n";
    ASSERT_TRUE(wait_for_raw_mode(child));
    type_keys(child, "\x04");
    EXPECT_EQ(read_report(child), "end");
    int status = wait_for_end(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
    expect_settings_restored(child, "after the end of input");
    EXPECT_EQ(read_file(home.path / ".velk_history"), expected_history);
}

TEST(LineEditorPty, TheHistoryFileCarriesLinesIntoTheNextRun) {
    TemporaryHome home;
    std::ofstream(home.path / ".velk_history", std::ios::binary) << "older\nnewest\n";
    PtyChild child;
    start(child, [&](int fd) { return read_lines(fd, home.path, nullptr); }, ChildOutput::Terminal);
    std::string screen;
    EXPECT_EQ(type_line(child, "\x1b[A\x1b[A\r", screen), "[older]");
    EXPECT_EQ(type_line(child, "\x1b[A\x1b[A\r", screen), "[newest]");
    EXPECT_EQ(read_file(home.path / ".velk_history"), "older\nnewest\nolder\nnewest\n");
}

// The prompt print left on the line is written again by the editor from the
// start of the line, colours included, so it shows once and the cursor
// stands after it.
TEST(LineEditorPty, ThePrintedPromptIsTakenOver) {
    TemporaryHome home;
    PtyChild child;
    start(child, [&](int fd) { return read_lines(fd, home.path, "dir\x1b[31m !\x1b[0m $ "); }, ChildOutput::Terminal);
    std::string screen;
    EXPECT_EQ(type_line(child, "ab\r", screen), "[ab]");
    std::size_t again = screen.find("\r");
    ASSERT_NE(again, std::string::npos) << screen;
    std::string redrawn = screen.substr(again);
    EXPECT_NE(redrawn.find("dir\x1b[31m !\x1b[0m $ "), std::string::npos) << redrawn;
    EXPECT_NE(redrawn.find("$ ab"), std::string::npos) << redrawn;
    EXPECT_EQ(redrawn.find('\1'), std::string::npos) << redrawn;
}

TEST(LineEditorPty, CtrlCEndsTheProgramAndPutsTheTerminalBack) {
    TemporaryHome home;
    PtyChild child;
    start(child, [&](int fd) { return read_lines(fd, home.path, nullptr); }, ChildOutput::Terminal);
    ASSERT_TRUE(wait_for_raw_mode(child));
    type_keys(child, "half a line\x03");
    int status = wait_for_end(child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    expect_settings_restored(child, "after Ctrl-C");
}

}  // namespace
