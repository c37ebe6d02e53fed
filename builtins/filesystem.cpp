// builtins/filesystem.cpp — file-system builtins.
#include <sys/stat.h>

#include <cstdio>

#include "builtins/registry.h"
#include "value/convert.h"

namespace {

Value exists(VariableTable& table) {
    struct stat info;
    return make_integer(::stat(arg_text(table, 0).c_str(), &info) == 0 ? 1 : 0);
}

Value readfile(VariableTable& table) {
    std::string content;
    std::FILE* file = std::fopen(arg_text(table, 0).c_str(), "r");
    if (file) {
        char buffer[1 << 16];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, got);
        std::fclose(file);
    }
    if (!content.empty() && content.back() == '\n') content.pop_back();
    return make_string(std::move(content));
}

const BuiltinEntry entries[] = {
    {"_exists", exists},
    {"_readfile", readfile},
};

}  // namespace

std::span<const BuiltinEntry> filesystem_builtins() { return entries; }
