// tests/unit/builtins/history_file_test.cpp — the history file: read at the
// start, each line written as it is entered, never more than the limit, and
// no trouble when there is no home or it cannot be written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "builtins/history_file.h"

namespace fs = std::filesystem;

namespace {

// Makes a fresh, empty directory under the system temporary directory to act as the home, and
// removes it with everything in it when the test ends, so each test starts with no history file.
struct TemporaryHome {
    fs::path path;
    TemporaryHome() {
        // The pattern is kept in a std::string because mkdtemp writes the generated name over the
        // XXXXXX in place, through the buffer that data() exposes.
        std::string pattern = (fs::temp_directory_path() / "velk-history-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TemporaryHome() { fs::remove_all(path); }
    // This is the file inside the home where the tests expect open_history and remember_line to
    // keep the history.
    fs::path file() const { return path / ".velk_history"; }
};

// Reads in binary mode so that NUL bytes and newlines come back exactly as they were written.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string numbered_lines(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

TEST(HistoryFile, LinesAreWrittenAsEnteredAndReadBackAtTheNextStart) {
    TemporaryHome home;
    HistoryFile first = open_history(home.path.c_str());
    EXPECT_TRUE(first.lines.empty());
    remember_line(first, "x = 5");
    // An empty line is not remembered, so the file below holds only the other two lines.
    remember_line(first, "");
    remember_line(first, "$print$((x * 2))");
    // Each line must already be in the file right after remember_line returns, while `first` is
    // still open.
    EXPECT_EQ(read_file(home.file()), "x = 5\n$print$((x * 2))\n");

    HistoryFile second = open_history(home.path.c_str());
    EXPECT_EQ(second.lines, (std::deque<std::string>{"x = 5", "$print$((x * 2))"}));
}

TEST(HistoryFile, ABlockOfLinesIsOneEntryOnOneLineOfTheFile) {
    TemporaryHome home;
    HistoryFile first = open_history(home.path.c_str());
    // The lines of a block are stored with NUL bytes in place of their inner newlines, so the
    // block takes one line of the file; the explicit length of 30 is needed because the literal
    // would otherwise end at its first NUL.
    remember_line(first, "f = {\n    end 1\n}");
    remember_line(first, "$print$($f)");
    EXPECT_EQ(read_file(home.file()), std::string("f = {\0    end 1\0}\n$print$($f)\n", 30));

    HistoryFile second = open_history(home.path.c_str());
    EXPECT_EQ(second.lines, (std::deque<std::string>{"f = {\n    end 1\n}", "$print$($f)"}));
}

TEST(HistoryFile, KeepsTheNewestThousandLines) {
    TemporaryHome home;
    std::ofstream(home.file(), std::ios::binary) << numbered_lines(1, 1005);
    HistoryFile history = open_history(home.path.c_str());
    ASSERT_EQ(history.lines.size(), history_limit);
    EXPECT_EQ(history.lines.front(), "line 6");
    // The open trims the file itself as well as the lines in memory.
    EXPECT_EQ(read_file(home.file()), numbered_lines(6, 1005));

    remember_line(history, "line 1006");
    EXPECT_EQ(history.lines.size(), history_limit);
    EXPECT_EQ(read_file(home.file()), numbered_lines(7, 1006));
    // Rewriting the file must leave no file with the ".new" suffix beside it.
    EXPECT_FALSE(fs::exists(home.file().string() + ".new"));
}

TEST(HistoryFile, WithoutAWritableHomeTheHistoryStaysInMemory) {
    TemporaryHome home;
    const std::string missing_home = (home.path / "no such folder").string();
    // The three homes are no HOME at all, an empty one and a folder that does not exist. The cast
    // makes the list's element type const char* rather than a mix with nullptr_t.
    for (const char* place : {static_cast<const char*>(nullptr), "", missing_home.c_str()}) {
        HistoryFile history = open_history(place);
        remember_line(history, "kept");
        EXPECT_EQ(history.lines, std::deque<std::string>{"kept"}) << (place ? place : "(no HOME)");
    }
    // The history may not create a missing home folder.
    EXPECT_FALSE(fs::exists(home.path / "no such folder"));
}

}  // namespace
