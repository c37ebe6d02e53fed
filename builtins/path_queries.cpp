// builtins/path_queries.cpp — _exists and _isdir: what a path names, with
// symbolic links followed. A path that names nothing gives 0; a path the host
// cannot report on for another reason (no permission to search a directory,
// a link loop) is an error.
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "builtins/filesystem.h"
#include "builtins/registry.h"

namespace {

// False when nothing is at the path; raises when the host cannot tell.
bool query_path(const std::string& path, struct stat& info) {
    if (usable_path(path) && ::stat(path.c_str(), &info) == 0) return true;
    if (errno == ENOENT || errno == ENOTDIR) return false;
    raise_host_error("check", path, errno);
}

}  // namespace

Value exists_builtin(VariableTable& table) {
    struct stat info;
    return make_integer(query_path(arg_text(table, 0), info) ? 1 : 0);
}

Value isdir_builtin(VariableTable& table) {
    struct stat info;
    return make_integer(query_path(arg_text(table, 0), info) && S_ISDIR(info.st_mode) ? 1 : 0);
}
