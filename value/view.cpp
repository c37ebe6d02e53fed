// value/view.cpp — turning a View into a table.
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
