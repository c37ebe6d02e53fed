// builtins/filesystem.cpp — the table of the file-system builtins and their
// shared error and path helpers.
#include "builtins/filesystem.h"

#include <cerrno>
#include <cstring>

#include "base/error.h"
#include "builtins/registry.h"

void raise_host_error(std::string_view action, std::string_view path, int error_number) {
    std::string message = "cannot ";
    message += action;
    message += " '";
    message += path;
    message += "': ";
    message += std::strerror(error_number);
    raise_error(std::move(message));
}

// Sets errno only when refusing, so callers can hand errno straight to raise_host_error whether
// the path was refused here or a later host call failed.
bool usable_path(const std::string& path) {
    if (path.find('\0') == std::string::npos) return true;
    errno = EINVAL;
    return false;
}

namespace {

// Each entry pairs a builtin's name with the function declared for it in filesystem.h; unlike
// eval's entry, none carries a third field.
const BuiltinEntry entries[] = {
    {"_readfile", readfile_builtin},
    {"_writefile", writefile_builtin},
    {"_readbinfile", readbinfile_builtin},
    {"_writebinfile", writebinfile_builtin},
    {"_mkdir", mkdir_builtin},
    {"_rm", rm_builtin},
    {"_listdir", listdir_builtin},
    {"_exists", exists_builtin},
    {"_cd", cd_builtin},
    {"_isdir", isdir_builtin},
    {"_whereami", whereami_builtin},
};

}  // namespace

// The span covers the whole array in the order listed, without copying it.
std::span<const BuiltinEntry> filesystem_builtins() { return entries; }
