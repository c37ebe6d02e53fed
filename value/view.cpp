// value/view.cpp — turning a View into a table, and lookups that remember
// where they found a name.
#include "value/view.h"

#include "value/global_table.h"

VariableTable merged_view(const View& view, std::size_t room) {
    VariableTable shared = view.shared ? *view.shared : VariableTable();
    if (view.created && !view.created->empty() && view.created->data != shared.data) {
        VariableTable created = view.globals ? without_global_names(*view.created) : *view.created;
        shared = merge_tables(created, shared);
    }
    if (view.front && view.front->count > 0) {
        reserve_room(shared, view.front->count + room);
        for (const Binding& binding : *view.front) shared.set(binding.name, binding.value);
    } else if (room > 0) {
        reserve_room(shared, room);
    }
    return shared;
}

const ValueRef* View::find_ref_remembering(Name name, LookupMemo& memo) const {
    if (!name) return nullptr;
    if (front) {
        if (const ValueRef* ref = front->find_ref(name)) return ref;
    }
    if (shared) {
        if (const ValueRef* ref = shared->find_ref(name)) {
            memo = LookupMemo{shared->data->stamp, ref, LookupMemo::Place::Shared};
            return ref;
        }
    }
    if (globals && name->global_slot >= 0) {
        memo = LookupMemo{0, nullptr, LookupMemo::Place::Global};
        return &global_value(name);
    }
    if (!created) return nullptr;
    const ValueRef* ref = created->find_ref(name);
    if (ref && name->global_slot < 0) memo = LookupMemo{created->data->stamp, ref, LookupMemo::Place::Created};
    return ref;
}
