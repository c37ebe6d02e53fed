// tests/unit/builtins/file_write_test.cpp — the whole-file writes and reads through the
// builtins: a failed write keeps the old file, permission bits and links are
// honoured, and byte files too large for a 32-bit count are refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/error.h"
#include "builtins/stop_signals.h"
#include "tests/unit/builtins/host_call.h"

namespace {

namespace fs = std::filesystem;

// mkdtemp replaces the X's to create a new folder for each test. entry_count also sees hidden
// names, so a leftover temporary from a write shows up in it.
struct ScratchDirectory {
    fs::path path;
    ScratchDirectory() {
        std::string pattern = (fs::temp_directory_path() / "velk-write-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~ScratchDirectory() { fs::remove_all(path); }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
    std::size_t entry_count() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(path), fs::directory_iterator()));
    }
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates any existing file before writing.
void put(const std::string& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

// Files may grow to `limit` bytes; a write past it fails with EFBIG instead of
// raising SIGXFSZ. Both are put back when the scope ends.
struct FileSizeLimit {
    // Only the soft limit is lowered and the hard limit is kept, so the destructor can raise it
    // again without privilege. With SIGXFSZ ignored, the failing write returns EFBIG, whose text
    // is the "File too large" the tests expect.
    rlimit saved;
    struct sigaction saved_action;
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &saved);
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &saved_action);
        rlimit lowered = saved;
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        sigaction(SIGXFSZ, &saved_action, nullptr);
    }
};

// Only _writebinfile takes a byte value; the text builtins take a string.
Value payload(const char* builtin, const std::string& content) {
    return std::string(builtin) == "_writebinfile" ? make_bytes(content) : make_string(content);
}

TEST(FileWrite, FailedWriteLeavesTheOldFileIntactAndNoTemporary) {
    for (const char* builtin : {"_writefile", "_writebinfile"}) {
        ScratchDirectory dir;
        std::string target = dir / "data.txt";
        put(target, "old content");
        std::string message;
        {
            // The limit applies to every file the process writes, so the inner block keeps it
            // around the one call.
            FileSizeLimit limit(4096);
            try {
                call_builtin(builtin, {make_string(target), payload(builtin, std::string(100000, 'x'))});
            } catch (const VelkError& error) {
                message = error.message;
            }
        }
        EXPECT_EQ(message, "cannot write file '" + target + "': File too large") << builtin;
        EXPECT_TRUE(slurp(target) == "old content") << builtin << ": the old file changed";
        // A single entry shows that the temporary holding the new content was removed after the
        // failure.
        EXPECT_EQ(dir.entry_count(), 1u) << builtin;
    }
}

TEST(FileWrite, FailedWriteOfANewFileLeavesNothing) {
    ScratchDirectory dir;
    FileSizeLimit limit(16);
    EXPECT_THROW(call_builtin("_writefile", {make_string(dir / "new.txt"), make_string(std::string(64, 'y'))}),
                 VelkError);
    EXPECT_EQ(dir.entry_count(), 0u);
}

TEST(FileWrite, ReplacingKeepsPermissionBitsAndLeavesNoTemporary) {
    ScratchDirectory dir;
    std::string target = dir / "script.sh";
    put(target, "old");
    ::chmod(target.c_str(), 0751);
    call_builtin("_writefile", {make_string(target), make_string("new text")});
    struct stat info;
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0751u);
    EXPECT_EQ(slurp(target), "new text");
    EXPECT_EQ(dir.entry_count(), 1u);
}

TEST(FileWrite, NewFilesGetTheUsualModeUnderTheUmask) {
    ScratchDirectory dir;
    // With umask 022, the usual 0666 becomes 0644. The old mask is restored straight after the
    // call because umask is process-wide.
    mode_t saved = ::umask(022);
    call_builtin("_writebinfile", {make_string(dir / "new.bin"), make_bytes(std::string("\0\1", 2))});
    ::umask(saved);
    struct stat info;
    ASSERT_EQ(::stat((dir / "new.bin").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    EXPECT_EQ(slurp(dir / "new.bin"), std::string("\0\1", 2));
}

TEST(FileWrite, WritesThroughSymbolicLinksToTheirTargets) {
    struct LinkCase {
        const char* name;
        const char* link_text;   // what the link "entry" holds
        const char* chained;     // a second link the first one points to, or nullptr
        const char* written;     // the file that must receive the data
    };
    const LinkCase cases[] = {
        {"link to an existing file", "real.txt", nullptr, "real.txt"},
        {"dangling link", "created.txt", nullptr, "created.txt"},
        {"link into a subdirectory", "sub/deep.txt", nullptr, "sub/deep.txt"},
        {"chain of links", "hop", "real.txt", "real.txt"},
    };
    // Relative link texts resolve from the link's folder. In the chain case, entry leads to hop
    // and hop to real.txt, and the data must reach the end of the chain while entry stays a link.
    for (const LinkCase& c : cases) {
        ScratchDirectory dir;
        fs::create_directory(dir.path / "sub");
        put(dir / "real.txt", "old");
        put(dir / "sub/deep.txt", "old");
        if (c.chained) fs::create_symlink(c.chained, dir.path / "hop");
        fs::create_symlink(c.link_text, dir.path / "entry");
        call_builtin("_writefile", {make_string(dir / "entry"), make_string("through")});
        EXPECT_TRUE(fs::is_symlink(dir.path / "entry")) << c.name;
        EXPECT_EQ(slurp(dir / c.written), "through") << c.name;
    }
}

// Had first.txt been replaced by a new file, second.txt would still hold "old"; "shared" shows the
// write went into the shared file.
TEST(FileWrite, HardLinkedFilesAreWrittenInPlace) {
    ScratchDirectory dir;
    put(dir / "first.txt", "old");
    fs::create_hard_link(dir.path / "first.txt", dir.path / "second.txt");
    call_builtin("_writefile", {make_string(dir / "first.txt"), make_string("shared")});
    EXPECT_EQ(slurp(dir / "second.txt"), "shared");
}

TEST(FileWrite, FilesWrittenInPlaceKeepTheOldContentWhenTheNewDoesNotFit) {
    struct InPlaceCase {
        const char* name;
        void (*prepare)(const ScratchDirectory& dir);
    };
    // A hard link or a folder that allows no new file both make the write go in place. The 3000
    // old bytes fit under the 4096 limit, while the 100000 new ones do not.
    const InPlaceCase cases[] = {
        {"hard link", [](const ScratchDirectory& dir) {
             fs::create_hard_link(dir.path / "data.txt", dir.path / "other.txt");
         }},
        {"read-only directory", [](const ScratchDirectory& dir) {
             ::chmod(dir.path.c_str(), 0555);
         }},
    };
    for (const InPlaceCase& c : cases) {
        ScratchDirectory dir;
        std::string target = dir / "data.txt";
        put(target, std::string(3000, 'o'));
        c.prepare(dir);
        // Counted after prepare because the hard-link case adds an entry.
        std::size_t entries = dir.entry_count();
        std::string message;
        {
            FileSizeLimit limit(4096);
            try {
                call_builtin("_writefile", {make_string(target), make_string(std::string(100000, 'n'))});
            } catch (const VelkError& error) {
                message = error.message;
            }
        }
        ::chmod(dir.path.c_str(), 0755);
        EXPECT_EQ(message, "cannot write file '" + target + "': File too large") << c.name;
        EXPECT_TRUE(slurp(target) == std::string(3000, 'o')) << c.name << ": the old content changed";
        EXPECT_EQ(dir.entry_count(), entries) << c.name;
        // A shorter write that succeeds replaces all 3000 old bytes, which shows nothing of the
        // old tail remains.
        call_builtin("_writefile", {make_string(target), make_string("short")});
        EXPECT_EQ(slurp(target), "short") << c.name;
    }
}

TEST(FileWrite, NewFilesWithNamesUpToTheLongestAllowedAreWritten) {
    // 255 bytes is the usual longest name on Linux file systems. Both a first write and a
    // replacing write must work at these lengths and leave a single entry.
    for (std::size_t length : {200u, 241u, 250u, 255u}) {
        ScratchDirectory dir;
        std::string target = dir / std::string(length, 'n');
        call_builtin("_writefile", {make_string(target), make_string("long name")});
        EXPECT_EQ(slurp(target), "long name") << length;
        call_builtin("_writefile", {make_string(target), make_string("again")});
        EXPECT_EQ(slurp(target), "again") << length;
        EXPECT_EQ(dir.entry_count(), 1u) << length;
    }
}

TEST(FileWrite, AStopSignalRemovesTheTemporaryAndStillEndsTheProcess) {
    for (int signal_number : {SIGINT, SIGTERM}) {
        ScratchDirectory dir;
        std::string temporary = dir / ".data.txt.velk-1-1";
        // The signal ends the process, so it is raised in a forked child. _exit is reached only if
        // the signal did not end the child, and then the status check fails.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            put(temporary, "partial");
            remove_on_stop(temporary);
            ::raise(signal_number);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Death by the same signal shows the cleanup then let the signal's default action end the
        // process.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << signal_number;
        EXPECT_FALSE(fs::exists(temporary)) << signal_number;
    }
}

TEST(FileWrite, PipesAreWrittenInPlaceNotReplaced) {
    ScratchDirectory dir;
    std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening the FIFO for reading first, without blocking, keeps the builtin's open for writing
    // from waiting for a reader.
    int fifo_reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    // The link's /proc/self path resolves in this process, which is where call_builtin writes.
    fs::create_symlink("/proc/self/fd/" + std::to_string(pipe_ends[1]), dir.path / "to-pipe");
    struct Target {
        std::string path;
        int reader;
    };
    for (const Target& target : {Target{fifo, fifo_reader}, Target{dir / "to-pipe", pipe_ends[0]}}) {
        call_builtin("_writefile", {make_string(target.path), make_string("through the pipe")});
        char buffer[64] = {};
        ssize_t got = ::read(target.reader, buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0), "through the pipe") << target.path;
    }
    // Both targets keep their kind, so neither was replaced by a regular file.
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_symlink(dir.path / "to-pipe"));
    for (int fd : {fifo_reader, pipe_ends[0], pipe_ends[1]}) ::close(fd);
}

TEST(FileWrite, UnopenableTargetsAreSilentlySkipped) {
    ScratchDirectory dir;
    fs::create_directory(dir.path / "sub");
    // The nine-byte name holds a zero byte in the middle.
    const std::string targets[] = {dir / "missing/file.txt", dir / "sub", std::string("with\0zero", 9)};
    for (const std::string& target : targets) {
        EXPECT_EQ(call_builtin("_writefile", {make_string(target), make_string("x")}).type(), Tag::Unspecified);
    }
    EXPECT_FALSE(fs::exists(dir.path / "missing"));
    EXPECT_TRUE(fs::is_directory(dir.path / "sub"));
    // No file "with" in the working folder shows the name was not cut at its zero byte.
    EXPECT_FALSE(fs::exists("with"));
}

TEST(FileRead, FilesOfTwoGigabytesOrMoreAreAnError) {
    ScratchDirectory dir;
    std::string path = dir / "huge.bin";
    {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        // 1 << 31 is 2147483648, one more than 2147483647, the largest signed 32-bit count.
        ASSERT_EQ(::ftruncate(fd, off_t(1) << 31), 0);  // sparse: takes no space
        ::close(fd);
    }
    const std::pair<const char*, std::string> cases[] = {
        {"_readbinfile", "file of 2147483648 bytes is too large (at most 2147483647)"},
        {"_readfile", "more than 2147483647 bytes"},
    };
    for (const auto& [builtin, reason] : cases) {
        try {
            call_builtin(builtin, {make_string(path)});
            ADD_FAILURE() << builtin << ": no error";
        } catch (const VelkError& error) {
            EXPECT_EQ(error.message, "cannot read file '" + path + "': " + reason) << builtin;
        }
    }
}

TEST(FileRead, TextReadsGrowPastTheSizeTheHostReports) {
    // /proc files report a size of 0 yet have content.
    Value status = call_builtin("_readfile", {make_string("/proc/self/status")});
    EXPECT_NE(status.text().find("Name:"), std::string::npos);
}

}  // namespace
