// interp/block_scope.h — where a run of the compiled form keeps its names on
// the binding stack: the frames of its two sides, rebinding and creating
// names, and the bindings a block or a call is entered with.
//
// A run's shared side (what it shares with its caller, and its rebindings)
// and its created side (the names it creates) are frames. For a compare, a
// call, a class body or a block operand both are the run's own frame. An each
// pass rebinds into the loop's frame, which lasts for every pass, and creates
// in a frame of the pass. An until pass is the other way round: the loop's
// frame is the loop table, which keeps the names every pass creates, and the
// pass rebinds into a frame of its own, so that its rebindings end with it.
#pragma once
#include <cstdint>

#include "value/binding_stack.h"
#include "value/view.h"

struct Scope {
    Frame* shared = nullptr;
    Frame* created = nullptr;
    // An until pass: its shared side is a snapshot of the loop table taken as
    // the pass began. Only the bindings of the created frame made since
    // `pass_start` are names the pass created, not the snapshot's (for every
    // other run, all of them).
    std::uint64_t pass_start = 0;
};

// Whether the binding belongs to the run's created side.
inline bool on_created_side(const Scope& scope, const NameCell& cell) {
    return cell.frame == scope.created->number && cell.side == CellSide::Created && cell.made >= scope.pass_start;
}

// A new Value bound to a name the view does not see, in the created frame.
inline Value& create_binding(const Scope& scope, Name name) {
    ValueRef fresh = make_ref<Value>();
    Value& value = *fresh;
    scope.created->push(name, std::move(fresh), CellSide::Created);
    return value;
}

// Rebinds the name (list, index, where, class): on the shared side when the
// name is there (or is a GlobalTable name), otherwise on the created side.
// The usual case, a name the run's own frames bind already (a loop's pass
// rebinding it again), replaces that binding here; the rest push one.
// `seen` is the binding the view sees of a name that is no GlobalTable name.
void rebind_pushing(const Scope& scope, NameCell* seen, Name name, ValueRef&& value);
void rebind_global_on_stack(const Scope& scope, Name name, ValueRef&& value);
inline void rebind_on_stack(const Scope& scope, const View& view, Name name, ValueRef&& value) {
    if (name->global_slot >= 0) return rebind_global_on_stack(scope, name, std::move(value));
    NameCell* cell = view.seen_cell(name);
    if (cell && (cell->frame == scope.shared->number || on_created_side(scope, *cell))) {
        cell->value = std::move(value);
        return;
    }
    rebind_pushing(scope, cell, name, std::move(value));
}

// The names the frame created, as a table with room for `room` more. Their
// Values move to the table: the frame's run is over and the frame ends next.
VariableTable created_names(Frame& frame, std::size_t room);

// Enters what a table view holds into a frame that stands for it (a call or a
// block run from eval's table), GlobalTable names aside: the block run enters
// the GlobalTable on top of them.
void enter_table_view(const View& from, Frame& frame);
