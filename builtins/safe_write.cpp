// builtins/safe_write.cpp — whole-file writes through a temporary file and a
// rename, so a full disk or a failed close never leaves a half-written file.
#include "builtins/safe_write.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "base/output.h"
#include "builtins/file_descriptor.h"
#include "builtins/filesystem.h"
#include "builtins/stop_signals.h"

namespace {

constexpr int kMostLinkHops = 40;  // the host's own limit for symbolic link chains
constexpr std::size_t kLargestWrite = std::size_t(1) << 30;

std::string directory_part(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string last_component(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links from `path` to the name that opening it for writing
// would reach (which may not exist yet: a dangling link creates its target).
bool follow_links(std::string& path) {
    for (int hop = 0; hop < kMostLinkHops; ++hop) {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        std::string link(static_cast<std::size_t>(info.st_size) + 1, '\0');
        ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0 || static_cast<std::size_t>(length) >= link.size()) return true;
        link.resize(static_cast<std::size_t>(length));
        path = link.front() == '/' ? link : directory_part(path) + link;
    }
    errno = ELOOP;
    return false;
}

bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t put = ::write(fd, data.data(), std::min(data.size(), kLargestWrite));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return false;
        data.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// The hidden temporary's name: "." + the target's name + ".velk-PID-N". The
// copied name is cut so the whole stays within the host's longest file name;
// the suffix alone keeps it unique.
std::string temporary_name(const std::string& target, const std::string& suffix) {
    std::string name = last_component(target);
    std::size_t room = NAME_MAX - 1 - suffix.size();
    if (name.size() > room) name.resize(room);
    return directory_part(target) + "." + name + suffix;
}

// Creates a new, unused file beside `target`; its name goes to `name`, and a
// stop signal removes it until the write is over.
int create_temporary(const std::string& target, std::string& name) {
    static std::uint64_t counter = 0;
    auto clock = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::string stem = ".velk-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporary_name(target, stem + std::to_string((clock + ++counter) % 1000000u));
        remove_on_stop(name);
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        forget_on_stop();
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// Whether standard output or standard error writes to this file: replacing it
// would send all later console output into the unlinked old file.
bool is_console_file(const struct stat& info) {
    for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat stream;
        if (::fstat(fd, &stream) == 0 && stream.st_dev == info.st_dev && stream.st_ino == info.st_ino) return true;
    }
    return false;
}

// Renaming over these regular files would cut a hard link, change the owner
// or detach the console; they are rewritten in place.
bool needs_in_place_write(const struct stat& info) {
    return info.st_nlink > 1 || info.st_uid != ::geteuid() || is_console_file(info);
}

// Streams (pipes, devices, the console) are written as they come.
WriteOutcome write_stream(const std::string& path, std::string_view data) {
    flush_out();  // the target may be the console itself (/dev/stdout, a terminal)
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!file.is_open()) return WriteOutcome::NotOpened;
    if (!write_all(file.fd, data) || !file.close_checked()) raise_host_error("write file", path, errno);
    return WriteOutcome::Written;
}

// Whether the file may grow to `size` bytes: within the process's file size
// limit, and with the room on its file system taken beforehand (or, where the
// file system cannot set room aside, seen to be free). Nothing of the file's
// content changes here.
int reserve_room(int fd, const struct stat& info, std::size_t size) {
    struct rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur) {
        return EFBIG;
    }
    if (size == 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0) return 0;
    if (errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) return errno;
    struct statvfs space;
    if (::fstatvfs(fd, &space) != 0) return 0;
    auto held = static_cast<std::uint64_t>(info.st_blocks) * 512u;
    auto free_bytes = static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize;
    return size > held + free_bytes ? ENOSPC : 0;
}

// A regular file that must keep its identity (its links, owner or place)
// gets the new content over the old one, in place. The room is reserved
// first, so a full disk or the file size limit is met before any byte
// changes; the stop signals wait until the new content is whole.
WriteOutcome write_in_place(const std::string& path, std::string_view data) {
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    struct stat info;
    if (!file.is_open() || ::fstat(file.fd, &info) != 0) return WriteOutcome::NotOpened;
    if (!S_ISREG(info.st_mode)) return write_stream(path, data);
    if (int reason = reserve_room(file.fd, info, data.size())) {
        (void)::ftruncate(file.fd, info.st_size);  // gives back room a failed reservation took past the end
        raise_host_error("write file", path, reason);
    }
    flush_out();  // console output may go to this very file
    StopSignalsHeld held;
    bool whole = write_all(file.fd, data) && ::ftruncate(file.fd, static_cast<off_t>(data.size())) == 0;
    if (!whole || !file.close_checked()) raise_host_error("write file", path, errno);
    return WriteOutcome::Written;
}

// A new file where no temporary can be made beside it: written directly, and
// removed again when the write fails, so no half file is left.
WriteOutcome write_new_file(const std::string& path, std::string_view data) {
    remove_on_stop(path);
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file.is_open()) {
        forget_on_stop();
        return errno == EEXIST ? write_in_place(path, data) : WriteOutcome::NotOpened;
    }
    int reason = write_all(file.fd, data) ? 0 : errno;
    if (!file.close_checked() && reason == 0) reason = errno;
    if (reason != 0) ::unlink(path.c_str());
    forget_on_stop();
    if (reason != 0) raise_host_error("write file", path, reason);
    return WriteOutcome::Written;
}

// Whether `target` is the file `info` describes. Links in /proc name things
// like "pipe:[1234]" that are no path; following them by hand goes astray.
bool same_file(const std::string& target, const struct stat& info) {
    struct stat found;
    return ::stat(target.c_str(), &found) == 0 && found.st_dev == info.st_dev && found.st_ino == info.st_ino;
}

bool can_open_for_writing(const std::string& target) {
    FileDescriptor probe(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    return probe.is_open();
}

}  // namespace

WriteOutcome write_whole_file(const std::string& path, std::string_view data) {
    // The empty name opens nothing; its temporary would land in the working
    // folder and the rename onto "" fail as an error.
    if (path.empty() || !usable_path(path)) return WriteOutcome::NotOpened;
    struct stat info;
    bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) return WriteOutcome::NotOpened;
    if (exists && !S_ISREG(info.st_mode)) return write_stream(path, data);
    if (exists && needs_in_place_write(info)) return write_in_place(path, data);
    std::string target = path;
    if (!follow_links(target)) return WriteOutcome::NotOpened;
    if (exists && !same_file(target, info)) return write_in_place(path, data);
    if (exists && !can_open_for_writing(path)) return WriteOutcome::NotOpened;
    std::string temporary;
    FileDescriptor file(create_temporary(target, temporary));
    if (!file.is_open()) return exists ? write_in_place(path, data) : write_new_file(target, data);
    // The permission bits are kept where the file system allows it; a file
    // system without them (one that refuses fchmod) still gets the data.
    if (exists) (void)::fchmod(file.fd, info.st_mode & 07777);
    int reason = write_all(file.fd, data) ? 0 : errno;
    if (!file.close_checked() && reason == 0) reason = errno;
    if (reason == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) reason = errno;
    if (reason != 0) ::unlink(temporary.c_str());
    forget_on_stop();
    if (reason != 0) raise_host_error("write file", path, reason);
    return WriteOutcome::Written;
}
