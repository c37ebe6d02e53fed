// builtins/file_descriptor.h — an open host file descriptor that closes itself
// when the builtin that opened it leaves, normally or by an error.
#pragma once
#include <unistd.h>

struct FileDescriptor {
    int fd = -1;

    explicit FileDescriptor(int opened) : fd(opened) {}
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool is_open() const { return fd >= 0; }
    // Closes now and reports whether the close succeeded (errno set when not).
    bool close_checked() {
        int closing = fd;
        fd = -1;
        return ::close(closing) == 0;
    }
};
