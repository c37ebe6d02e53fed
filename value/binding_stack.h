// value/binding_stack.h — the names of the compiled form's running blocks: one
// stack of bindings per name, on top the binding the innermost block sees.
//
// Block runs are strictly nested (a block that runs another waits for it), so
// their names need no table of their own: every block run, loop and call is a
// frame, numbered by its depth, and each binding it makes (an argument, a
// rebinding, a name it creates) is pushed onto that name's stack and popped
// when the frame ends. Entering a block or calling a function copies nothing;
// a lookup is the name's top binding, passed over while it belongs to a frame
// the looking view does not see:
// - frames above the view's own (an until's loop frame, while its condition is
//   read in the enclosing block), and the frames hidden from views made from
//   such a view (a call in that condition);
// - frames below the view's barrier (the body of a call with a pass-list or of
//   a class sees only what was handed to it, which its frame holds).
// A GlobalTable name is the GlobalTable's entry, unless the view's own block
// rebound it: every block run enters the globals on top of what it is handed.
#pragma once
#include <cstdint>
#include <new>

#include "base/name.h"
#include "base/small_pool.h"
#include "value/global_table.h"
#include "value/table.h"
#include "value/value.h"

// Which side of its block run a binding belongs to: the names the block shares
// with its caller (its arguments, and names it rebound), or the names it
// created.
enum class CellSide : std::uint8_t { Shared, Created };

struct NameCell {
    static void* operator new(std::size_t size) { return small_allocate(size); }
    static void* operator new(std::size_t, void* place) { return place; }
    static void operator delete(void* block) { small_free(block, sizeof(NameCell)); }
    static void operator delete(void*, void*) {}

    // A binding not yet on its name's stack: `below`, `made` and `next` are
    // set as it is bound or spilled.
    NameCell(ValueRef&& bound, Name bound_name, CellSide made_on)
        : value(std::move(bound)), name(bound_name), frame(0), side(made_on) {}

    ValueRef value;
    NameCell* below;  // the binding of the same name that this one hides
    Name name;
    std::uint64_t made;  // when it was made: g_cells_made at that moment
    std::uint32_t frame;  // 0 while staged, and once let go of
    CellSide side;
    NameCell* next;  // the frame's binding made before this one, for those past its room
};

// Every binding pushed so far, counted: tells the bindings an until pass made
// from those it found.
extern std::uint64_t g_cells_made;
// Bindings of GlobalTable names on the stack: while there are none, a GlobalTable
// name is its entry and nothing needs dropping.
extern std::uint64_t g_global_cells;

// The top of the name's stack: a GlobalTable name's own, apart from the others
// so that looking up any other name need not ask which kind it is.
inline NameCell*& stack_top(Name name) { return name->global_slot >= 0 ? name->global_top : name->top; }

// Frames whose bindings a view does not see although they lie between its
// barrier and its top: (low, high], and the ones its own parent hid.
struct HiddenFrames {
    std::uint32_t low;
    std::uint32_t high;
    const HiddenFrames* outer;
};

struct Frame;
// The innermost frame made and not yet ended: at first the frame numbered 0,
// which holds nothing and outlasts every other.
extern Frame* g_innermost_frame;

// One frame: the bindings of a block run, a loop or a call. Frames are made
// and ended strictly in nested order; ending one pops its bindings. The first
// few bindings live in the frame itself.
//
// A call's frame is made before its arguments are evaluated, and opened
// after: the arguments are staged in it as they come (they are no bindings
// yet, so what the arguments run sees nothing of them), and opening the frame
// binds them, a later one of a name replacing an earlier one.
struct Frame {
    static constexpr std::size_t kept_here = 4;
    struct Staged {};

    Frame* outer;
    std::uint32_t number;
    std::uint32_t kept = 0;  // bindings made in `room`, in order
    NameCell* spilled = nullptr;  // the bindings past the room (which is full), the newest first
    // The view of this frame hides the frames between it and the view it was
    // entered from, when that view does not see them (kept here for it).
    HiddenFrames hidden;  // written only when such a view is made
    union {
        NameCell room[kept_here];
    };

    // A frame made within the innermost one, and opened.
    Frame() : Frame(Staged{}) { open(); }
    // A frame numbered as the next within the innermost one but not opened:
    // the innermost when it is opened must be the one it was made in.
    explicit Frame(Staged) : outer(g_innermost_frame), number(outer->number + 1) {}
    struct Outermost {};
    explicit Frame(Outermost) : outer(nullptr), number(0) {}
    ~Frame() {
        if (kept) end_cells();
        if (g_innermost_frame == this) g_innermost_frame = outer;
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    bool empty() const { return kept == 0; }
    // Visits the frame's bindings, the newest first (those let go of too:
    // their `frame` is 0).
    template <typename Visit>
    void for_each_cell(Visit&& visit) {
        for (NameCell* cell = spilled; cell; cell = cell->next) visit(cell);
        for (std::uint32_t i = kept; i-- > 0;) visit(&room[i]);
    }

    // Makes this frame the innermost one, binding what was staged in it;
    // `distinct` when the caller knows no two staged bindings name one name.
    void open(bool distinct = false) {
        g_innermost_frame = this;
        if (!kept) return;
        if (distinct && !spilled) return bind_distinct();
        bind_staged();
    }
    // Ends the frame's bindings; the frame stays (each pass of a loop is the
    // same frame, emptied as a pass ends).
    void clear() {
        if (kept) end_cells();
    }
    // Stages a binding on the shared side of a frame not opened yet (no
    // GlobalTable name: those stay out of what a call hands on).
    void stage(Name name, ValueRef&& value) { make_cell(name, std::move(value), CellSide::Shared); }
    void stage(Name name, const ValueRef& value) { make_cell(name, ValueRef(value), CellSide::Shared); }
    // Pushes a binding of the name (on top of its stack) made by this frame.
    NameCell* push(Name name, const ValueRef& value, CellSide side) { return push(name, ValueRef(value), side); }
    NameCell* push(Name name, ValueRef&& value, CellSide side) {
        NameCell* cell = make_cell(name, std::move(value), side);
        NameCell*& top = stack_top(name);
        cell->below = top;
        cell->frame = number;
        cell->made = g_cells_made++;
        top = cell;
        if (name->global_slot >= 0) ++g_global_cells;
        return cell;
    }
    // Binds the name in this frame: replaces this frame's binding of it, or
    // pushes one.
    void enter(Name name, ValueRef&& value, CellSide side) {
        NameCell* top = stack_top(name);
        if (top && top->frame == number) {
            top->value = std::move(value);
            return;
        }
        push(name, std::move(value), side);
    }
    // Pops the bindings of GlobalTable names this frame made: a block run
    // sees the GlobalTable entries on top of what it is handed.
    void drop_global_names() {
        if (g_global_cells > 0) drop_global_cells();
    }

private:
    NameCell* make_cell(Name name, ValueRef&& value, CellSide side) {
        if (kept < kept_here) return new (&room[kept++]) NameCell(std::move(value), name, side);
        auto* cell = new NameCell(std::move(value), name, side);
        cell->next = spilled;
        spilled = cell;
        return cell;
    }
    // The newest first: a name bound already in this frame was bound by a
    // later stage, which wins; the earlier one is let go of. Staged bindings
    // are of the shared side (`made` tells only created names apart) and of
    // no GlobalTable name.
    void bind_staged() {
        for_each_cell([this](NameCell* cell) {
            Name name = cell->name;
            if (name->top && name->top->frame == number) {
                cell->value = ValueRef();
                return;
            }
            cell->below = name->top;
            cell->frame = number;
            name->top = cell;
        });
    }
    // The bindings staged in the room, of distinct names, bound.
    void bind_distinct() {
        for (std::uint32_t i = 0; i < kept; ++i) {
            NameCell& cell = room[i];
            NameCell*& top = cell.name->top;
            cell.below = top;
            cell.frame = number;
            top = &cell;
        }
    }
    void end_cells() {
        if (spilled) end_spilled();
        for (std::uint32_t i = kept; i-- > 0;) {
            unbind(&room[i]);
            room[i].~NameCell();
        }
        kept = 0;
    }
    void end_spilled() {
        for (NameCell* cell = spilled; cell;) {
            NameCell* next = cell->next;
            unbind(cell);
            delete cell;
            cell = next;
        }
        spilled = nullptr;
    }
    // Takes the binding off its name's stack, where it is on top: a frame
    // ends after every frame made within it, and each name's bindings lie in
    // the order of their frames. A binding of frame 0 was staged and never
    // bound, or let go of already.
    static void unbind(NameCell* cell) {
        if (cell->frame == 0) return;
        NameCell*& top = stack_top(cell->name);
        if (top != cell) broken_order();
        top = cell->below;
        if (cell->name->global_slot >= 0) --g_global_cells;
    }
    [[noreturn]] static void broken_order();
    void drop_global_cells();
};
