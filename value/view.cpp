// value/view.cpp — views of the binding stack, and a view turned into a table.
#include "value/view.h"

#include <algorithm>

#include "value/global_table.h"

NameCell* View::first_seen(NameCell* cell) const {
    // A name's bindings lie in the order of their frames, so below the
    // barrier nothing more is seen.
    while (cell && cell->frame >= barrier && !sees_frame(cell->frame)) cell = cell->below;
    return cell;
}

View hiding_frame_view(const View& from, Frame& frame) {
    View view = from;
    view.top = frame.number;
    view.own_frame = frame.number;
    frame.hidden = HiddenFrames{from.top, frame.number - 1, from.hidden};
    view.hidden = &frame.hidden;
    std::uint32_t lowest = view.top;
    for (const HiddenFrames* range = view.hidden; range; range = range->outer) lowest = std::min(lowest, range->low);
    view.plain_span = lowest - view.barrier;
    // The newest range is the highest: the frames above it are the view's own.
    view.upper_from = frame.number;
    view.upper_span = 0;
    return view;
}

View barrier_view(Frame& frame) {
    View view;
    view.stacked = true;
    view.top = frame.number;
    view.own_frame = frame.number;
    view.barrier = frame.number;
    return view;
}

VariableTable materialise_view(const View& view, std::size_t room) {
    if (!view.stacked) {
        VariableTable shared = view.shared ? *view.shared : VariableTable();
        if (view.created && !view.created->empty() && view.created->data != shared.data) {
            VariableTable created = view.globals ? without_global_names(*view.created) : *view.created;
            shared = merge_tables(created, shared);
        }
        if (room > 0) reserve_room(shared, room);
        return shared;
    }
    std::vector<Binding> entries;
    for_each_seen(view, [&entries](Name name, const ValueRef& value) { entries.push_back(Binding{name, value}); });
    VariableTable table = table_of_bindings(std::move(entries));
    if (room > 0) reserve_room(table, room);
    return table;
}
