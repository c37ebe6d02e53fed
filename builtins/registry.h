// builtins/registry.h — the builtin families, registering them in the GlobalTable, and argument access.
//
// Every builtin is a NativeFunction: it receives its call table (the variables
// visible at the call plus its arguments under "arg0", "arg1", ...) and returns
// a new Value. Each family file exposes its {name, function} table; the
// registry joins them into the GlobalTable together with the colour constants.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "value/global_table.h"
#include "value/table.h"
#include "value/value.h"

struct BuiltinEntry {
    const char* name;
    NativeFunction function;
    BuiltinTraits traits = {};  // what it reads of its call table (value/global_table.h)
};
// The traits of the builtins that read their whole call table, and of those
// that read only their first `count` arguments, in place.
constexpr BuiltinTraits reads_whole_scope{true, kArgumentsBuiltinsRead, false};
constexpr BuiltinTraits reads_in_place(std::uint8_t count) { return BuiltinTraits{false, count, true}; }
// A builtin worked out from its first argument alone, as `function` of it;
// its table form reads that argument from the call table.
template <Value (*function)(const Value&)>
Value first_argument_native(VariableTable& table);
template <Value (*function)(const Value&)>
constexpr BuiltinEntry of_first_argument(const char* name) {
    return BuiltinEntry{name, first_argument_native<function>, BuiltinTraits{false, 1, true, function}};
}

// The family tables, one per file.
std::span<const BuiltinEntry> console_builtins();     // builtins/console.cpp
std::span<const BuiltinEntry> filesystem_builtins();  // builtins/filesystem.cpp
std::span<const BuiltinEntry> codec_builtins();       // builtins/codec_builtins.cpp
std::span<const BuiltinEntry> type_builtins();        // builtins/type_builtins.cpp
std::span<const BuiltinEntry> attribute_builtins();   // builtins/attribute_builtins.cpp
std::span<const BuiltinEntry> value_text_builtins();  // builtins/value_text_builtins.cpp
std::span<const BuiltinEntry> eval_builtins();        // builtins/eval_builtin.cpp

// Enters every builtin family of this library and the colour constants.
void register_builtins();
// Enters one more family (the window builtins live in a library of their own).
void register_family(std::span<const BuiltinEntry> family);

// The name under which a native function is registered ("?" when unknown).
const char* builtin_name(NativeFunction function);

// Argument access. A missing required argument raises an error naming the
// builtin that is running and the argument. A builtin reads no argument past
// those its traits name (at most kArgumentsBuiltinsRead), which is all the
// compiled form hands it of the calling scope.
const Value& arg(VariableTable& table, int index);
Value* optional_arg(VariableTable& table, int index);
std::string arg_text(VariableTable& table, int index);
std::int64_t arg_integer(VariableTable& table, int index);

Value unspecified();

template <Value (*function)(const Value&)>
Value first_argument_native(VariableTable& table) {
    return function(arg(table, 0));
}
