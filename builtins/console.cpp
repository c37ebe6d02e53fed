// builtins/console.cpp — console builtins: print, input, getchar, setcurspos,
// _beep, werhatdasgemacht.
#include <cstdio>

#include "builtins/registry.h"
#include "value/convert.h"

namespace {

void write_out(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

Value print(VariableTable& table) {
    write_out(arg_text(table, 0));
    Value* mode = optional_arg(table, 1);
    std::string mode_text = mode ? text_of(*mode) : std::string();
    if (mode && mode_text == "r") {
        std::fputc('\r', stdout);
    } else if (!(mode && mode_text == "nah")) {
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    return unspecified();
}

const BuiltinEntry entries[] = {
    {"print", print},
};

}  // namespace

std::span<const BuiltinEntry> console_builtins() { return entries; }
