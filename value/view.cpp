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
    const ValueRef* found = find_ref_telling(name, [&](LookupMemo::Place place, std::uint64_t stamp, const ValueRef* binding) {
        // A GlobalTable name found in the created names is not remembered:
        // with the globals in view, the GlobalTable entry would be the answer.
        if (place != LookupMemo::Place::Created || name->global_slot < 0) memo = LookupMemo{stamp, binding, place};
    });
    // Absent: neither a GlobalTable name nor bound past the front, whether or
    // not the view shows the globals.
    if (!found && name && name->global_slot < 0) memo = LookupMemo{0, nullptr, LookupMemo::Place::Absent};
    return found;
}
