// base/name.h — interned variable names.
// Every name bound in a VariableTable is interned once and then compared by
// address. Builtin names carry the slot they occupy in the GlobalTable, so the
// executor can tell at once whether a name belongs to a builtin.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct NameCell;  // value/binding_stack.h

struct NameRecord {
    std::string text;
    int global_slot = -1;  // index into the GlobalTable's values, -1 for ordinary names
    // One of 64 bits, given out in turn: a table ORs in the bits of the names
    // it holds, so a lookup of a name whose bit is clear misses at once.
    std::uint64_t bit = 0;
    // The innermost binding of the name on the compiled form's binding stack;
    // for a GlobalTable name, kept apart, since those are seen only by the
    // block that made them.
    mutable NameCell* top = nullptr;
    mutable NameCell* global_top = nullptr;
};

using Name = const NameRecord*;

// Returns the one record for this text, creating it on first use.
Name intern_name(std::string_view text);

// Returns the record for this text, or nullptr when no table has ever bound it
// (then no table can hold it either).
Name find_name(std::string_view text);

// Grows each time a new name is interned; lets callers cache "not interned yet".
extern std::uint64_t g_name_generation;
inline std::uint64_t name_generation() { return g_name_generation; }
// How many names begin with "$", as a call does (`list $f` binds one): while
// there are none, a call token names no variable.
extern std::uint64_t g_names_like_calls;

// Marks a name as a GlobalTable entry (done once by the registry).
void set_global_slot(Name name, int slot);

// The default names of call arguments: "arg0", "arg1", ... The first ones
// are kept in a plain array, filled on first use, so the common case is one load.
constexpr int kFirstArgumentNames = 16;
extern Name g_first_argument_names[kFirstArgumentNames];
Name make_argument_name(int index);
inline Name argument_name(int index) {
    if (index < kFirstArgumentNames && g_first_argument_names[index]) return g_first_argument_names[index];
    return make_argument_name(index);
}
