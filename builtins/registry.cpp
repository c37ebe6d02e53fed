// builtins/registry.cpp — filling the GlobalTable and reading builtin arguments.
#include "builtins/registry.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "core/error.h"
#include "value/convert.h"

NativeFunction g_running_native = nullptr;

namespace {

std::vector<ValueRef>& global_values() {
    static std::vector<ValueRef> values;
    return values;
}

std::unordered_map<NativeFunction, const char*>& native_names() {
    static std::unordered_map<NativeFunction, const char*> names;
    return names;
}

void enter_global(const char* name, Value value) {
    Name interned = intern_name(name);
    ValueRef ref = new_ref(std::move(value));
    if (interned->global_slot < 0) {
        set_global_slot(interned, static_cast<int>(global_values().size()));
        global_values().push_back(ref);
    } else {
        global_values()[static_cast<std::size_t>(interned->global_slot)] = ref;
    }
    global_table().set(interned, std::move(ref));
}

void enter_family(std::span<const BuiltinEntry> family) {
    for (const BuiltinEntry& entry : family) {
        Value builtin;
        builtin.type = Tag::Cfunc;
        builtin.native = entry.function;
        native_names()[entry.function] = entry.name;
        enter_global(entry.name, std::move(builtin));
    }
}

}  // namespace

VariableTable& global_table() {
    static VariableTable table;
    return table;
}

const ValueRef& global_value(Name name) { return global_values()[static_cast<std::size_t>(name->global_slot)]; }

void register_builtins() {
    enter_family(console_builtins());
    enter_family(attribute_builtins());
    enter_family(value_text_builtins());
    enter_family(type_builtins());
    enter_family(codec_builtins());
    enter_family(filesystem_builtins());
    enter_family(eval_builtins());
    enter_global("__RED", make_string("\x1b[31m"));
    enter_global("__RESET", make_string("\x1b[0m"));
    enter_global("__BLUE", make_string("\x1b[34m"));
    enter_global("__GREEN", make_string("\x1b[32m"));
    enter_global("__YELLOW", make_string("\x1b[33m"));
    enter_family(window_builtins());
}

const char* builtin_name(NativeFunction function) {
    auto found = native_names().find(function);
    return found == native_names().end() ? "?" : found->second;
}

Name argument_name(int index) {
    static std::vector<Name> names;
    while (static_cast<int>(names.size()) <= index) {
        names.push_back(intern_name("arg" + std::to_string(names.size())));
    }
    return names[static_cast<std::size_t>(index)];
}

Value* optional_arg(VariableTable& table, int index) { return table.find(argument_name(index)); }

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
