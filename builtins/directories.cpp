// builtins/directories.cpp — _mkdir, _rm, _listdir, _cd and _whereami: the
// directory builtins and the process's working directory.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/error.h"
#include "builtins/filesystem.h"
#include "builtins/registry.h"

namespace {

struct DirectoryStream {
    DIR* dir;

    explicit DirectoryStream(DIR* opened) : dir(opened) {}
    ~DirectoryStream() {
        if (dir) ::closedir(dir);
    }
    DirectoryStream(const DirectoryStream&) = delete;
    DirectoryStream& operator=(const DirectoryStream&) = delete;
};

bool is_directory(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

// One directory; its parent must exist. An existing directory is left as it is.
Value mkdir_builtin(VariableTable& table) {
    std::string path = arg_text(table, 0);
    if (!usable_path(path)) raise_host_error("create directory", path, errno);
    if (::mkdir(path.c_str(), 0777) != 0) {
        int reason = errno;
        if (!(reason == EEXIST && is_directory(path))) raise_host_error("create directory", path, reason);
    }
    return unspecified();
}

bool refused_for_removal(std::string_view path) {
    if (path.empty()) return false;
    std::size_t end = path.find_last_not_of('/');
    if (end == std::string_view::npos) return true;  // only slashes: the root
    path = path.substr(0, end + 1);
    std::size_t slash = path.rfind('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return last == "." || last == "..";
}

namespace {

// A slash after the last name makes the host follow a symbolic link there
// into its target; `_rm` takes the link itself away instead.
bool removed_link_before_slash(const std::string& path) {
    std::size_t end = path.find_last_not_of('/');
    if (end == std::string::npos || end + 1 == path.size()) return false;
    std::string link = path.substr(0, end + 1);
    struct stat info;
    if (::lstat(link.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return false;
    if (::unlink(link.c_str()) != 0) raise_host_error("remove", path, errno);
    return true;
}

}  // namespace

// A file, or a directory with everything inside it. A missing path changes
// nothing; symbolic links are removed, never followed.
Value rm_builtin(VariableTable& table) {
    std::string path = arg_text(table, 0);
    if (!usable_path(path)) raise_host_error("remove", path, errno);
    if (refused_for_removal(path)) raise_error("cannot remove '" + path + "': refusing to remove '.', '..' or '/'");
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) return unspecified();
    if (removed_link_before_slash(path)) return unspecified();
    std::error_code failure;
    std::filesystem::remove_all(std::filesystem::path(path), failure);
    if (failure) raise_host_error("remove", path, failure.value());
    return unspecified();
}

// The entries' own names in the order the host reads them, "." and ".." left out.
Value listdir_builtin(VariableTable& table) {
    std::string path = arg_text(table, 0);
    if (!usable_path(path)) raise_host_error("list directory", path, errno);
    DirectoryStream stream(::opendir(path.c_str()));
    if (!stream.dir) raise_host_error("list directory", path, errno);
    RefVector names;
    while (true) {
        errno = 0;
        dirent* entry = ::readdir(stream.dir);
        if (!entry) break;
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        names.push_back(new_ref(make_string(entry->d_name)));
    }
    if (errno != 0) raise_host_error("list directory", path, errno);
    return make_list(std::move(names));
}

Value cd_builtin(VariableTable& table) {
    std::string path = arg_text(table, 0);
    if (!usable_path(path) || ::chdir(path.c_str()) != 0) raise_host_error("change directory to", path, errno);
    return unspecified();
}

Value whereami_builtin(VariableTable&) {
    char* current = ::getcwd(nullptr, 0);
    if (!current) raise_error(std::string("cannot get the working directory: ") + std::strerror(errno));
    std::string text(current);
    std::free(current);
    return make_string(std::move(text));
}
