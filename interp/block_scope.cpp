// interp/block_scope.cpp — rebinding on the binding stack and the bindings a
// block or a call from a table is entered with.
#include "interp/block_scope.h"

void rebind_pushing(const Scope& scope, NameCell* seen, Name name, ValueRef&& value) {
    if (!seen) {
        scope.created->push(name, std::move(value), CellSide::Created);
    } else {
        scope.shared->push(name, std::move(value), CellSide::Shared);
    }
}

void rebind_global_on_stack(const Scope& scope, Name name, ValueRef&& value) {
    scope.shared->enter(name, std::move(value), CellSide::Shared);
}

void enter_table_view(const View& from, Frame& frame) {
    for_each_seen(from, [&frame](Name name, const ValueRef& value) {
        if (name->global_slot < 0) frame.push(name, value, CellSide::Shared);
    });
}

VariableTable created_names(Frame& frame, std::size_t room) {
    VariableTable table;
    table.data = make_ref<TableData>();
    TableData& data = *table.data;
    auto& entries = data.entries;
    auto enter = [&data](NameCell* cell) {
        data.entries.push_back(Binding{cell->name, std::move(cell->value)});
        data.name_bits |= cell->name->bit;
        if (cell->name->global_slot >= 0) data.has_global_names = true;
    };
    auto created = [](const NameCell* cell) { return cell->frame != 0 && cell->side == CellSide::Created; };
    if (frame.spilled) {  // many: entered, then sorted once
        frame.for_each_cell([&](NameCell* cell) {
            if (created(cell)) enter(cell);
        });
        sort_by_name(entries);
        return table;
    }
    // A few, in the frame's room: put in order of their names first (a frame
    // binds a name once), then entered.
    NameCell* order[Frame::kept_here];
    std::size_t count = 0;
    frame.for_each_cell([&](NameCell* cell) {
        if (!created(cell)) return;
        std::size_t at = count++;
        for (; at > 0 && order[at - 1]->name > cell->name; --at) order[at] = order[at - 1];
        order[at] = cell;
    });
    entries.reserve(count + room);
    for (std::size_t i = 0; i < count; ++i) enter(order[i]);
    return table;
}
