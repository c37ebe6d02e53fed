// tests/unit/builtins/host_call.h — calling a registered builtin by name from a test,
// with its arguments under "arg0", "arg1", ... as a script call passes them.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "builtins/registry.h"
#include "value/table.h"
#include "value/value.h"

inline Value call_builtin(const char* name, std::vector<Value> arguments) {
    static const bool registered = (register_builtins(), true);
    (void)registered;
    const Value* builtin = table_find(global_table(), name);
    if (!builtin || builtin->type() != Tag::Cfunc) throw std::logic_error(std::string("no builtin ") + name);
    VariableTable table;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        table.set(argument_name(static_cast<int>(i)), new_ref(std::move(arguments[i])));
    }
    g_running_native = builtin->native();
    return builtin->native()(table);
}
