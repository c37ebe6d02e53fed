// value/binding_stack.cpp — frames of the binding stack: made, ended, and the
// GlobalTable names they drop.
#include "value/binding_stack.h"

#include <cstdlib>

std::uint64_t g_cells_made = 0;
std::uint64_t g_global_cells = 0;
namespace {
Frame outermost_frame{Frame::Outermost{}};
}  // namespace
Frame* g_innermost_frame = &outermost_frame;

void Frame::broken_order() { std::abort(); }  // nothing sound can follow

void Frame::drop_global_cells() {
    // Those past the room are freed; those in it are let go of (the room is
    // reused only when the frame ends).
    for (NameCell** link = &spilled; *link;) {
        NameCell* cell = *link;
        if (cell->name->global_slot < 0) {
            link = &cell->next;
            continue;
        }
        *link = cell->next;
        unbind(cell);
        delete cell;
    }
    for (std::uint32_t i = kept; i-- > 0;) {
        NameCell& cell = room[i];
        if (cell.frame == 0 || cell.name->global_slot < 0) continue;
        unbind(&cell);
        cell.frame = 0;
        cell.value = ValueRef();
    }
}
