// value/global_table.cpp — storage of the GlobalTable and its slots.
#include "value/global_table.h"

#include <vector>

NativeFunction g_running_native = nullptr;
bool g_call_table_has_globals = true;

namespace {

std::vector<ValueRef>& global_values() {
    static std::vector<ValueRef> values;
    return values;
}

std::vector<NativeFunction>& whole_scope_readers() {
    static std::vector<NativeFunction> readers;
    return readers;
}

}  // namespace

VariableTable& global_table() {
    static VariableTable table;
    return table;
}

const ValueRef& global_value(Name name) { return global_values()[static_cast<std::size_t>(name->global_slot)]; }

void enter_global(std::string_view name, Value value) {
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

void mark_whole_scope_reader(NativeFunction function) { whole_scope_readers().push_back(function); }

bool reads_whole_scope(NativeFunction function) {
    for (NativeFunction reader : whole_scope_readers()) {
        if (reader == function) return true;
    }
    return false;
}
