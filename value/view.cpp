// value/view.cpp — name lookup through a View and turning a View into a table.
#include "value/view.h"

#include "value/global_table.h"

const ValueRef* View::find_ref(Name name) const {
    if (!name) return nullptr;
    if (shared) {
        if (const ValueRef* ref = shared->find_ref(name)) return ref;
    }
    if (globals && name->global_slot >= 0) return &global_value(name);
    if (created) return created->find_ref(name);
    return nullptr;
}

VariableTable materialise_view(const View& view) {
    VariableTable shared = view.shared ? *view.shared : VariableTable();
    if (!view.created || view.created->empty()) return shared;
    VariableTable created = view.globals ? without_global_names(*view.created) : *view.created;
    return merge_tables(created, shared);
}
