// builtins/file_write.cpp — _writefile and _writebinfile: a text or a byte
// string as a file's whole new content. A target that cannot be opened or
// created is silently left alone; a failure after that is an error.
#include "builtins/arg_view.h"
#include "builtins/filesystem.h"
#include "builtins/registry.h"
#include "builtins/safe_write.h"

// The host makes no line-end translation, so text and bytes are written alike.
Value writefile_builtin(VariableTable& table) {
    std::string path = arg_text(table, 0);
    std::string holder;
    write_whole_file(path, arg_text_view(table, 1, holder));
    return unspecified();
}

// Anything but a byte string writes an empty file.
Value writebinfile_builtin(VariableTable& table) {
    std::string path = arg_text(table, 0);
    write_whole_file(path, arg_bytes_view(table, 1));
    return unspecified();
}
