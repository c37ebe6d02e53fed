// value/view.h — the names an expression can see.
//
// Two kinds of view. The plain path's running block sees up to two tables
// with the GlobalTable between them: its shared names, then the GlobalTable
// entries, then its created names (a block's shared names hold a GlobalTable
// name only when the block rebound it, which is why they are searched first).
// The compiled form's running block sees the binding stack
// (value/binding_stack.h) from its frame down to its barrier. Tables also
// stand for what a builtin hands an evaluation (eval) on both paths.
// Evaluation never adds or rebinds names through a View; it can change the
// Values it reaches in place.
#pragma once
#include <cstdint>

#include "value/binding_stack.h"
#include "value/global_table.h"
#include "value/table.h"
#include "value/value.h"

struct View {
    View() = default;
    View(const VariableTable* shared_names, const VariableTable* created_names, bool sees_globals)
        : shared(shared_names), created(created_names), globals(sees_globals) {}
    // The view of the frame made next within the innermost one, which `from`
    // (a stacked view that does not hide the frames above it) sees from:
    // what `from` sees and that frame's bindings. Made field by field: the
    // parent view was itself just made field by field.
    struct Next {};
    View(const View& from, Next)
        : stacked(true), top(from.top + 1), barrier(from.barrier), own_frame(from.top + 1), hidden(from.hidden),
          plain_span(from.hidden ? from.plain_span : from.plain_span + 1), upper_from(from.upper_from),
          upper_span(from.hidden ? from.upper_span + 1 : from.upper_span) {}

    const VariableTable* shared = nullptr;
    const VariableTable* created = nullptr;
    bool globals = true;
    // The binding stack, seen from frame `top` down to frame `barrier`, less
    // the hidden frames; a GlobalTable name's own binding counts only from
    // `own_frame` on (the running block's shared side).
    bool stacked = false;
    std::uint32_t top = 0;
    std::uint32_t barrier = 0;
    std::uint32_t own_frame = 0;
    const HiddenFrames* hidden = nullptr;
    // A binding of frame f with f - barrier <= plain_span, or with
    // f - upper_from <= upper_span (unsigned), is seen without a closer look:
    // the frames from the barrier up to the top, or up to the lowest hidden
    // one and from above the highest hidden one up to the top.
    std::uint32_t plain_span = 0;
    std::uint32_t upper_from = UINT32_MAX;
    std::uint32_t upper_span = 0;

    const ValueRef* find_ref(Name name) const {
        if (!name) return nullptr;
        if (stacked) return stacked_ref(name);
        if (shared) {
            if (const ValueRef* ref = shared->find_ref(name)) return ref;
        }
        if (globals && name->global_slot >= 0) return &global_value(name);
        return created ? created->find_ref(name) : nullptr;
    }
    Value* find(Name name) const {
        const ValueRef* ref = find_ref(name);
        return ref ? ref->get() : nullptr;
    }

    // The binding of the name the view sees on the stack (a name that is no
    // GlobalTable name): its top binding, or the first one beneath it that the
    // view sees.
    NameCell* seen_cell(Name name) const {
        NameCell* cell = name->top;
        if (cell && (cell->frame > top || hidden)) cell = first_seen(cell);
        return cell && cell->frame >= barrier ? cell : nullptr;
    }
    bool sees_frame(std::uint32_t frame) const {
        if (frame > top || frame < barrier) return false;
        for (const HiddenFrames* range = hidden; range; range = range->outer) {
            if (frame > range->low && frame <= range->high) return false;
        }
        return true;
    }

private:
    const ValueRef* stacked_ref(Name name) const {
        NameCell* cell = name->top;  // none for a GlobalTable name
        if (cell && (cell->frame - barrier <= plain_span || cell->frame - upper_from <= upper_span)) return &cell->value;
        return stacked_ref_apart(name);
    }
    // A GlobalTable name, a name found nowhere, or one whose top binding the
    // view passes over.
    const ValueRef* stacked_ref_apart(Name name) const {
        if (name->global_slot >= 0) {
            NameCell* cell = name->global_top;
            if (cell && (cell->frame > top || hidden)) cell = first_seen(cell);
            if (cell && cell->frame >= own_frame) return &cell->value;
            return &global_value(name);
        }
        NameCell* cell = seen_cell(name);
        return cell ? &cell->value : nullptr;
    }
    // The first binding from `cell` down that the view does not pass over.
    NameCell* first_seen(NameCell* cell) const;
};

// The view of frame `frame` that sees only the frame's own bindings.
View barrier_view(Frame& frame);
// The view of the frame that will be made next within the innermost one,
// which `from` (a stacked view) sees from: what `from` sees and that
// frame's own bindings. Each pass of a loop is such a frame.
inline View next_frame_view(const View& from) { return View(from, View::Next{}); }
// frame_view of a view that does not see the frames above it.
View hiding_frame_view(const View& from, Frame& frame);
// The view of a block run in frame `frame` entered from `from`: it sees what
// `from` sees (less the frames above `from`, kept hidden in the frame) and the
// frame's own bindings; with a barrier, or from a table, only those.
inline View frame_view(const View& from, Frame& frame, bool barrier) {
    if (barrier || !from.stacked) return barrier_view(frame);
    if (from.top + 1 != frame.number) return hiding_frame_view(from, frame);
    return View(from, View::Next{});
}

// The view as one table: what a call or a block run receives as "a copy of
// the view". GlobalTable entries are left implicit (a stacked view's own
// binding of a GlobalTable name is kept, as the plain path keeps a rebinding).
// With room, the table is its own, with space for that many more entries.
VariableTable materialise_view(const View& view, std::size_t room = 0);
// Calls `visit(name, value reference)` for every binding the view sees,
// GlobalTable entries aside.
template <typename Visit>
void for_each_seen(const View& view, Visit&& visit);

// ---- the template

template <typename Visit>
void for_each_seen(const View& view, Visit&& visit) {
    if (!view.stacked) {
        if (view.shared) {
            for (const Binding& binding : *view.shared) visit(binding.name, binding.value);
        }
        if (view.created) {
            for (const Binding& binding : *view.created) {
                if (view.shared && view.shared->find_ref(binding.name)) continue;
                if (view.globals && binding.name->global_slot >= 0) continue;
                visit(binding.name, binding.value);
            }
        }
        return;
    }
    for (Frame* frame = g_innermost_frame; frame && frame->number >= view.barrier; frame = frame->outer) {
        if (!view.sees_frame(frame->number)) continue;
        frame->for_each_cell([&](NameCell* cell) {
            if (cell->frame != 0 && view.find_ref(cell->name) == &cell->value) visit(cell->name, cell->value);
        });
    }
}
