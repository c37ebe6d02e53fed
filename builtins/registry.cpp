// builtins/registry.cpp — filling the GlobalTable and reading builtin arguments.
#include "builtins/registry.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "base/error.h"
#include "value/convert.h"

namespace {

// A function-local static exists before its first use whatever order globals are set up in. Keyed
// by function, a function entered under a second name keeps only the later name.
std::unordered_map<NativeFunction, const char*>& native_names() {
    static std::unordered_map<NativeFunction, const char*> names;
    return names;
}

}  // namespace

// For each entry, the function is wrapped in a Cfunc Value, its name and traits are recorded, and
// then it is entered as a global.
void register_family(std::span<const BuiltinEntry> family) {
    for (const BuiltinEntry& entry : family) {
        Value builtin(Tag::Cfunc);
        builtin.set_native(entry.function);
        native_names()[entry.function] = entry.name;
        set_builtin_traits(entry.function, entry.traits);
        enter_global(entry.name, std::move(builtin));
    }
}

void register_builtins() {
    register_family(console_builtins());
    register_family(attribute_builtins());
    register_family(value_text_builtins());
    register_family(type_builtins());
    register_family(codec_builtins());
    register_family(filesystem_builtins());
    register_family(eval_builtins());
    enter_global("__RED", make_string("\x1b[31m"));
    enter_global("__RESET", make_string("\x1b[0m"));
    enter_global("__BLUE", make_string("\x1b[34m"));
    enter_global("__GREEN", make_string("\x1b[32m"));
    enter_global("__YELLOW", make_string("\x1b[33m"));
}

// A function never passed through register_family gives "?".
const char* builtin_name(NativeFunction function) {
    auto found = native_names().find(function);
    return found == native_names().end() ? "?" : found->second;
}

// The index is checked against the running count before any lookup. An absent argument within it
// gives null, not an error.
Value* optional_arg(VariableTable& table, int index) {
    if (index >= g_running_arguments) raise_error("internal: a builtin read an argument past the ones it is handed");
    return table.find(argument_name(index));
}

// For example, index 2 missing while builtin "x" runs raises "x: missing argument 2 (arg2)".
const Value& arg(VariableTable& table, int index) {
    Value* value = optional_arg(table, index);
    if (!value) {
        raise_error(std::string(builtin_name(g_running_native)) + ": missing argument " + std::to_string(index) +
                    " (arg" + std::to_string(index) + ")");
    }
    return *value;
}

std::string arg_text(VariableTable& table, int index) { return text_of(arg(table, index)); }

std::int64_t arg_integer(VariableTable& table, int index) { return integer_of(arg(table, index)); }

Value unspecified() { return Value(); }
