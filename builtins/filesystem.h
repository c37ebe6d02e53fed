// builtins/filesystem.h — the file-system builtins, shared between the files
// that implement them (file_read.cpp, file_write.cpp, directories.cpp,
// path_queries.cpp), and their common error and path helpers. The one table
// of the family is filesystem_builtins() in filesystem.cpp.
#pragma once
#include <string>
#include <string_view>

#include "value/table.h"
#include "value/value.h"

Value readfile_builtin(VariableTable& table);
Value readbinfile_builtin(VariableTable& table);
Value writefile_builtin(VariableTable& table);
Value writebinfile_builtin(VariableTable& table);
Value mkdir_builtin(VariableTable& table);
Value rm_builtin(VariableTable& table);
Value listdir_builtin(VariableTable& table);
Value cd_builtin(VariableTable& table);
Value whereami_builtin(VariableTable& table);
Value exists_builtin(VariableTable& table);
Value isdir_builtin(VariableTable& table);

// Raises "cannot <action> '<path>': <host reason>".
[[noreturn]] void raise_host_error(std::string_view action, std::string_view path, int error_number);

// A host path cannot hold a zero byte: such a text names no file, and the
// host calls would silently cut it short. False (with errno EINVAL) for those.
bool usable_path(const std::string& path);

// Whether `_rm` refuses the path before touching anything: its last part is
// "." or ".." (trailing slashes aside), or it names the root. Removing those
// would empty the working folder, its parent or the whole file system, as
// `rm -r` refuses to.
bool refused_for_removal(std::string_view path);
