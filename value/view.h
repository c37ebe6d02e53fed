// value/view.h — the names an expression can see: a lookup over a call's front
// bindings and up to two tables, with the GlobalTable between the tables.
//
// A running block sees its call's front bindings (arguments and `self`)
// first, then its shared names, then the GlobalTable entries, then its
// created names. A block's shared names hold a GlobalTable name only
// when the block rebound it, which is why they are searched before the globals.
// Evaluation never adds or rebinds names through a View; it can change the
// Values it reaches in place.
#pragma once
#include <new>

#include "value/global_table.h"
#include "value/table.h"
#include "value/value.h"

// The bindings a function call enters in front of everything its body sees:
// its arguments and `self`. They live in the call's frame rather than in a
// copy of the caller's table, which the call then shares. A nested block gets
// a copy of them, as it gets a copy of the table; code run in the same scope
// (`exec`, `also`) shares them. Names like GlobalTable entries never enter.
struct Front {
    static constexpr std::size_t capacity = 6;
    std::size_t count = 0;
    bool changed = false;  // a binding was entered since the front was made or reset
    union {
        Binding entries[capacity];  // the first `count` are made
    };

    Front() {}
    Front(const Front& other) { copy_entries(other); }
    Front& operator=(const Front&) = delete;
    ~Front() { clear(); }

    // Makes this front a copy of `other` again.
    void reset(const Front& other) {
        clear();
        copy_entries(other);
        changed = false;
    }
    void clear() {
        for (std::size_t i = 0; i < count; ++i) entries[i].~Binding();
        count = 0;
    }

    const ValueRef* find_ref(Name name) const {
        if (count == 0) return nullptr;
        if (entries[0].name == name) return &entries[0].value;  // a function's first argument, mostly
        for (std::size_t i = 1; i < count; ++i) {
            if (entries[i].name == name) return &entries[i].value;
        }
        return nullptr;
    }
    // Replaces the binding of the name, or adds one (the caller makes sure
    // there is room).
    void enter(Name name, ValueRef value) {
        changed = true;
        for (std::size_t i = 0; i < count; ++i) {
            if (entries[i].name == name) {
                entries[i].value = std::move(value);
                return;
            }
        }
        append(name, std::move(value));
    }
    // Adds a binding of a name the front does not hold (the caller makes
    // sure there is room).
    void append(Name name, ValueRef value) {
        changed = true;
        new (&entries[count]) Binding{name, std::move(value)};
        ++count;
    }
    const Binding* begin() const { return entries; }
    const Binding* end() const { return entries + count; }

private:
    void copy_entries(const Front& other) {  // into an empty front
        for (std::size_t i = 0; i < other.count; ++i) new (&entries[i]) Binding(other.entries[i]);
        count = other.count;
    }
};

// One place of the program's memory of where a name was found the last time
// it looked: the binding and the stamp of the table that held it (0, which no
// table has, when nothing is remembered). Past a front that does not hold the
// name, a binding found in the shared names is still the answer while that
// table keeps its stamp; a GlobalTable entry, or a binding found in the
// created names (remembered only for a name that is no GlobalTable name), is
// still the answer while the shared names do not hold the name (and, for the
// created names, while that table keeps its stamp). A name found nowhere (no
// GlobalTable name) is remembered as absent: while the shared names surely do
// not hold it, only the created names are searched for it. So is a name found
// in the created names when that table has a new stamp: a block that creates
// the same names on every run finds them there without the whole lookup.
struct LookupMemo {
    enum class Place : std::uint8_t { Shared, Created, Global, Absent };
    std::uint64_t stamp = 0;
    const ValueRef* binding = nullptr;
    Place place = Place::Shared;
};

struct View {
    const VariableTable* shared = nullptr;
    const VariableTable* created = nullptr;
    bool globals = true;
    const Front* front = nullptr;  // searched before the shared names

    // The lookup, telling `found` where past the front it found the name:
    // the place, the stamp of the table and the binding.
    template <typename Found>
    const ValueRef* find_ref_telling(Name name, Found&& found) const {
        if (!name) return nullptr;
        if (front) {
            if (const ValueRef* ref = front->find_ref(name)) return ref;
        }
        if (shared) {
            if (const ValueRef* ref = shared->find_ref(name)) {
                found(LookupMemo::Place::Shared, shared->data->stamp, ref);
                return ref;
            }
        }
        if (globals && name->global_slot >= 0) {
            found(LookupMemo::Place::Global, std::uint64_t{0}, static_cast<const ValueRef*>(nullptr));
            return &global_value(name);
        }
        if (!created) return nullptr;
        const ValueRef* ref = created->find_ref(name);
        if (ref) found(LookupMemo::Place::Created, created->data->stamp, ref);
        return ref;
    }
    const ValueRef* find_ref(Name name) const {
        return find_ref_telling(name, [](LookupMemo::Place, std::uint64_t, const ValueRef*) {});
    }
    // find_ref, with the memo of the place that looks: the front is searched
    // first (its bindings change with every call); past it, the memo answers
    // while it still holds, else the lookup is made and remembered.
    const ValueRef* find_ref(Name name, LookupMemo& memo) const {
        if (front) {
            if (const ValueRef* ref = front->find_ref(name)) return ref;
        }
        if (memo.place == LookupMemo::Place::Shared) {
            if (shared && shared->data && shared->data->stamp == memo.stamp) return memo.binding;
        } else if (!(shared && shared->may_hold(name))) {
            if (memo.place == LookupMemo::Place::Created) {
                if (created && created->data) {
                    if (created->data->stamp == memo.stamp) return memo.binding;
                    // Created anew (a block run again): searched there first.
                    if (const ValueRef* ref = created->find_ref(name)) {
                        memo.stamp = created->data->stamp;
                        memo.binding = ref;
                        return ref;
                    }
                }
            } else if (memo.place == LookupMemo::Place::Absent) {
                return created ? created->find_ref(name) : nullptr;
            } else if (globals) {
                return &global_value(name);
            }
        }
        return find_ref_remembering(name, memo);
    }
    const ValueRef* find_ref_remembering(Name name, LookupMemo& memo) const;
    Value* find(Name name) const {
        const ValueRef* ref = find_ref(name);
        return ref ? ref->get() : nullptr;
    }
};

// The view as one table: what a call or a block run receives as "a copy of
// the view", front bindings included. GlobalTable entries are left implicit.
// With room, the table is its own, with space for that many more entries.
VariableTable merged_view(const View& view, std::size_t room);
inline VariableTable materialise_view(const View& view, std::size_t room = 0) {
    bool only_shared = room == 0 && (!view.front || view.front->count == 0) &&
                       (!view.created || view.created->empty() || (view.shared && view.created->data == view.shared->data));
    if (only_shared) return view.shared ? *view.shared : VariableTable();  // shared, not copied
    return merged_view(view, room);
}

