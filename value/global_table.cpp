// value/global_table.cpp — storage of the GlobalTable and its slots.
#include "value/global_table.h"

#include <unordered_map>
#include <vector>

NativeFunction g_running_native = nullptr;
bool g_call_table_has_globals = true;

namespace {

// The slot vector is a function-local static, so it exists on first use whatever order other
// files' statics start in; it is indexed by each name's global_slot.
std::vector<ValueRef>& global_values() {
    static std::vector<ValueRef> values;
    return values;
}

std::unordered_map<NativeFunction, BuiltinTraits>& traits_of_builtins() {
    static std::unordered_map<NativeFunction, BuiltinTraits> traits;
    return traits;
}

}  // namespace

VariableTable& global_table() {
    static VariableTable table;
    return table;
}

// The name must already have been entered here, so that its global_slot is non-negative and within
// the slot vector.
const ValueRef& global_value(Name name) { return global_values()[static_cast<std::size_t>(name->global_slot)]; }

void enter_global(std::string_view name, Value value) {
    Name interned = intern_name(name);
    ValueRef ref = new_ref(std::move(value));
    // A name seen for the first time takes the next slot at the end of the vector. Entering it
    // again keeps its slot and replaces the Value in it, so the slot vector and the GlobalTable
    // always hold the same ref.
    if (interned->global_slot < 0) {
        set_global_slot(interned, static_cast<int>(global_values().size()));
        global_values().push_back(ref);
    } else {
        global_values()[static_cast<std::size_t>(interned->global_slot)] = ref;
    }
    global_table().set(interned, std::move(ref));
}

std::uint8_t g_running_arguments = kArgumentsBuiltinsRead;

void set_builtin_traits(NativeFunction function, BuiltinTraits traits) { traits_of_builtins()[function] = traits; }

// A function never registered gets one shared default BuiltinTraits: it reads its first five
// arguments only, not the whole scope, and not in place.
const BuiltinTraits& builtin_traits(NativeFunction function) {
    static const BuiltinTraits unknown;
    auto found = traits_of_builtins().find(function);
    return found == traits_of_builtins().end() ? unknown : found->second;
}
