// value/global_table.h — the GlobalTable: the process-wide table of builtins and
// colour constants that every block sees, and the builtin being run.
//
// Each name entered here carries its slot (NameRecord::global_slot), so a
// lookup of a builtin name is one index instead of a search.
#pragma once
#include "value/table.h"
#include "value/value.h"

VariableTable& global_table();
// The GlobalTable's Value for a name whose global_slot is set.
const ValueRef& global_value(Name name);
// Enters (or replaces) a name in the GlobalTable.
void enter_global(std::string_view name, Value value);

// What a builtin reads of its call table. Builtins read their arguments, and
// only the first few of them: a builtin whose call table is not the whole
// scope needs only these argument names (a missing or optional argument is
// looked for in the calling scope). The few that read the whole table
// (eval, _getvars) say so. A builtin that reads its arguments in place,
// never changing nor keeping them, may be handed a caller's variable itself
// rather than a copy made for the call: nothing it does can tell them apart.
constexpr int kArgumentsBuiltinsRead = 5;
struct BuiltinTraits {
    bool reads_whole_scope = false;
    std::uint8_t arguments = kArgumentsBuiltinsRead;  // it reads no argument past these
    bool reads_arguments_in_place = false;
    // A builtin whose result is worked out from its first argument alone: a
    // call that gives exactly that one argument hands it over directly.
    Value (*of_first)(const Value& argument) = nullptr;
};
void set_builtin_traits(NativeFunction function, BuiltinTraits traits);
const BuiltinTraits& builtin_traits(NativeFunction function);
// The arguments the builtin being run may read (set around each native call).
extern std::uint8_t g_running_arguments;

// The builtin being run (set by the caller around each native call), used
// only to name it in error messages.
extern NativeFunction g_running_native;
// Whether the running builtin's call table holds the GlobalTable entries,
// which it leaves implicit (set by the caller around each native call):
// not when the call gave a pass-list, whose names are all the table holds.
extern bool g_call_table_has_globals;
