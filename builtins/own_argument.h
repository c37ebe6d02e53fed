// builtins/own_argument.h — access to the call's own first argument Value.
// setargmap and the member builtins read or change that Value in place instead
// of a copy; it was made for this call, so the caller sees a change only when
// it assigns the builtin's result.
#pragma once
#include "builtins/registry.h"

inline Value& own_first_argument(VariableTable& table) {
    Value* value = table.find(argument_name(0));
    if (!value) arg(table, 0);  // raises the missing-argument error
    return *value;
}
