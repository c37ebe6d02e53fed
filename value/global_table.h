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

// Builtins read their arguments, and only the first few of them: a builtin
// whose call table is not the whole scope needs only these argument names.
// The few that read the whole table (eval, _getvars) are marked as such.
constexpr int kArgumentsBuiltinsRead = 5;
void mark_whole_scope_reader(NativeFunction function);
bool reads_whole_scope(NativeFunction function);

// The builtin being run (set by the caller around each native call), used
// only to name it in error messages.
extern NativeFunction g_running_native;
// Whether the running builtin's call table holds the GlobalTable entries,
// which it leaves implicit (set by the caller around each native call):
// not when the call gave a pass-list, whose names are all the table holds.
extern bool g_call_table_has_globals;
