// builtins/registry.h — the GlobalTable, the builtin families and argument access.
//
// Every builtin is a NativeFunction: it receives its call table (the variables
// visible at the call plus its arguments under "arg0", "arg1", ...) and returns
// a new Value. Each family file exposes its {name, function} table; the
// registry joins them into the GlobalTable together with the colour constants.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "value/table.h"
#include "value/value.h"

struct BuiltinEntry {
    const char* name;
    NativeFunction function;
};

// The family tables, one per file.
std::span<const BuiltinEntry> console_builtins();     // builtins/console.cpp
std::span<const BuiltinEntry> filesystem_builtins();  // builtins/filesystem.cpp
std::span<const BuiltinEntry> codec_builtins();       // builtins/codec_builtins.cpp
std::span<const BuiltinEntry> type_builtins();        // builtins/type_builtins.cpp
std::span<const BuiltinEntry> attribute_builtins();   // builtins/attribute_builtins.cpp
std::span<const BuiltinEntry> value_text_builtins();  // eval/value_text_builtins.cpp
std::span<const BuiltinEntry> eval_builtins();        // eval/eval_builtin.cpp
std::span<const BuiltinEntry> window_builtins();      // builtins/window.cpp

// The process-wide table of builtins and colour constants.
VariableTable& global_table();
// The GlobalTable's Values by slot (NameRecord::global_slot), for fast lookup.
const ValueRef& global_value(Name name);

void register_builtins();

// The name under which a native function is registered ("?" when unknown).
const char* builtin_name(NativeFunction function);

// Argument access. A missing required argument raises an error naming the
// builtin that is running and the argument.
Name argument_name(int index);  // "arg0", "arg1", ...
const Value& arg(VariableTable& table, int index);
Value* optional_arg(VariableTable& table, int index);
std::string arg_text(VariableTable& table, int index);
std::int64_t arg_integer(VariableTable& table, int index);

// The builtin being run (set by the caller around each native call), used
// only to name it in error messages.
extern NativeFunction g_running_native;

Value unspecified();
