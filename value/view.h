// value/view.h — the names an expression can see: a lookup over up to two tables
// with the GlobalTable between them.
//
// A running block sees its shared names first, then the GlobalTable entries,
// then its created names. A block's shared names hold a GlobalTable name only
// when the block rebound it, which is why they are searched before the globals.
// Evaluation never adds or rebinds names through a View; it can change the
// Values it reaches in place.
#pragma once
#include "value/global_table.h"
#include "value/table.h"
#include "value/value.h"

struct View {
    const VariableTable* shared = nullptr;
    const VariableTable* created = nullptr;
    bool globals = true;

    const ValueRef* find_ref(Name name) const {
        if (!name) return nullptr;
        if (shared) {
            if (const ValueRef* ref = shared->find_ref(name)) return ref;
        }
        if (globals && name->global_slot >= 0) return &global_value(name);
        if (created) return created->find_ref(name);
        return nullptr;
    }
    Value* find(Name name) const {
        const ValueRef* ref = find_ref(name);
        return ref ? ref->get() : nullptr;
    }
};

// The view as one table: what a call or a block run receives as "a copy of
// the view". GlobalTable entries are left implicit. With room, the table is
// its own, with space for that many more entries.
VariableTable materialise_view(const View& view, std::size_t room = 0);

