// builtins/file_read.cpp — _readfile and _readbinfile: whole files into one
// string or one byte string.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdint>
#include <string>

#include "base/error.h"
#include "base/run_limits.h"
#include "builtins/file_descriptor.h"
#include "builtins/filesystem.h"
#include "builtins/registry.h"
#include "value/convert.h"

namespace {

constexpr std::size_t kPrefaultFrom = std::size_t(1) << 20;

// Gives `buffer` `size` zero bytes. For big files the fresh memory is faulted
// in with one host call first: faulting page by page costs about twice as much.
void make_room(std::string& buffer, std::size_t size) {
    buffer.reserve(size);
#ifdef MADV_POPULATE_WRITE
    if (size >= kPrefaultFrom) {
        auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        auto first = (reinterpret_cast<std::uintptr_t>(buffer.data()) + page - 1) & ~(page - 1);
        auto last = (reinterpret_cast<std::uintptr_t>(buffer.data()) + size) & ~(page - 1);
        if (last > first) (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
    }
#endif
    buffer.resize(size);
}

// Reads from `fd` until its end into `content`, starting with room for
// `expected` bytes. False on a read failure; more than kLargestFileRead bytes
// are an error.
bool read_to_end(int fd, std::size_t expected, std::string& content, const std::string& path) {
    if (expected > kLargestFileRead) raise_file_too_large(path);
    make_room(content, expected + 1);  // one spare byte, so the final read sees the end without growing
    std::size_t used = 0;
    while (true) {
        if (used == content.size()) {
            if (used > kLargestFileRead) raise_file_too_large(path);
            std::size_t grown = std::min(content.size() * 2, kLargestFileRead + 1);
            check_allocation(grown);
            content.resize(grown);
        }
        ssize_t got = ::read(fd, content.data() + used, content.size() - used);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    content.resize(used);
    return true;
}

// Fills `buffer` from the start of `fd`; bytes the file does not deliver stay 0.
void read_into(int fd, std::string& buffer) {
    std::size_t used = 0;
    while (used < buffer.size()) {
        ssize_t got = ::read(fd, buffer.data() + used, buffer.size() - used);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;
        used += static_cast<std::size_t>(got);
    }
}

}  // namespace

// The file's lines joined with line feeds, without a line feed at the end:
// exactly the content with one final line feed dropped. A file that cannot be
// opened or read gives "".
Value readfile_builtin(VariableTable& table) {
    std::string path = arg_text(table, 0);
    std::string content;
    if (!usable_path(path)) return make_string(std::move(content));
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.is_open()) return make_string(std::move(content));
    struct stat info;
    std::size_t expected = ::fstat(file.fd, &info) == 0 && S_ISREG(info.st_mode) ? std::size_t(info.st_size) : 0;
    if (!read_to_end(file.fd, expected, content, path)) content.clear();
    if (!content.empty() && content.back() == '\n') content.pop_back();
    return make_string(std::move(content));
}

// The file's bytes; an empty file gives the single byte 0. The size comes from
// the file system, so a missing path is an error, and so is a file too large
// for a signed 32-bit byte count. A file that exists but cannot be opened reads
// as that many zero bytes.
Value readbinfile_builtin(VariableTable& table) {
    std::string path = arg_text(table, 0);
    struct stat info;
    if (!usable_path(path) || ::stat(path.c_str(), &info) != 0) raise_host_error("read file", path, errno);
    if (S_ISDIR(info.st_mode)) raise_host_error("read file", path, EISDIR);
    if (!S_ISREG(info.st_mode)) raise_error("cannot read file '" + path + "': not a regular file");
    if (static_cast<std::uint64_t>(info.st_size) > kLargestFileRead) {
        raise_error("cannot read file '" + path + "': file of " + std::to_string(info.st_size) +
                    " bytes is too large (at most 2147483647)");
    }
    if (info.st_size == 0) return make_bytes(std::string(1, '\0'));
    std::string bytes;
    make_room(bytes, static_cast<std::size_t>(info.st_size));
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.is_open()) read_into(file.fd, bytes);
    return make_bytes(std::move(bytes));
}
