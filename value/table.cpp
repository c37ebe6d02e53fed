// value/table.cpp — lookups, updates, ordered walks and merges of VariableTables.
#include "value/table.h"

#include <algorithm>

#include "value/value.h"



namespace {

// Compares interned names by address, the order entries are kept in, for lower_bound.
bool name_less(const Binding& binding, Name name) { return binding.name < name; }

// Gives an absent table fresh data with room for four entries. Otherwise it replaces shared data
// with a copy of its entries and flags, leaving the other holders theirs.
[[gnu::noinline]] void make_own_data(VariableTable& table) {
    if (!table.data) {
        table.data = make_ref<TableData>();
        table.data->entries.reserve(4);
    } else {
        table.data = make_ref<TableData>(*table.data);
    }
}

// The table's entries, its own to change: made, or copied while shared.
inline BindingVector& mutable_entries(VariableTable& table) {
    if (!table.data || !table.data.unique()) make_own_data(table);
    return table.data->entries;
}

}  // namespace

// Expects non-null data, which entry_of checks before calling this. lower_bound gives the first
// entry not below the name, and only an exact match counts.
const Binding* VariableTable::search(Name name) const {
    const auto& entries = data->entries;
    auto it = std::lower_bound(entries.begin(), entries.end(), name, name_less);
    if (it == entries.end() || it->name != name) return nullptr;
    return &*it;
}

Value* VariableTable::find(Name name) const {
    const Ref<Value>* ref = find_ref(name);
    return ref ? ref->get() : nullptr;
}

// Unshares first, so other copies of the table keep the old entries. The name's bit joins
// name_bits only on insertion, as a replaced entry already set it.
void VariableTable::set(Name name, Ref<Value> value) {
    auto& entries = mutable_entries(*this);
    if (name->global_slot >= 0) data->has_global_names = true;
    // The place of the name in the order, found as find_ref finds a name.
    auto it = entries.begin();
    // Both branches give the first entry not below the name, since entries stay sorted. In [A, C],
    // a name B between them lands before C, which moves one place.
    if (entries.size() > kScannedTableSize) {
        it = std::lower_bound(entries.begin(), entries.end(), name, name_less);
    } else {
        while (it != entries.end() && it->name < name) ++it;
    }
    if (it != entries.end() && it->name == name) {
        it->value = std::move(value);
    } else {
        entries.insert(it, Binding{name, std::move(value)});
        data->name_bits |= name->bit;
    }
}

// Checks presence before unsharing, so erasing an absent name copies nothing. name_bits keeps the
// erased name's bit, so may_hold may still answer true for it.
bool VariableTable::erase(Name name) {
    if (!find_ref(name)) return false;
    auto& entries = mutable_entries(*this);
    auto it = std::lower_bound(entries.begin(), entries.end(), name, name_less);
    entries.erase(it);
    return true;
}

Value* table_find(const VariableTable& table, std::string_view name) {
    return table.find(find_name(name));
}

void table_set(VariableTable& table, std::string_view name, Ref<Value> value) {
    table.set(intern_name(name), std::move(value));
}

void release_table(VariableTable& table) { table.clear(); }

// With 3 entries and room 5, 8 are reserved. Unshared data just grows in place; otherwise fresh
// data is reserved before the old entries and flags are copied in.
void reserve_room(VariableTable& table, std::size_t room) {
    std::size_t wanted = table.size() + room;
    if (table.data && table.data.unique()) {
        table.data->entries.reserve(wanted);
        return;
    }
    auto fresh = make_ref<TableData>();
    fresh->entries.reserve(wanted);
    if (table.data) {
        fresh->entries = table.data->entries;  // keeps the reserved capacity
        fresh->has_global_names = table.data->has_global_names;
        fresh->name_bits = table.data->name_bits;
    }
    table.data = std::move(fresh);
}

// Sorts by name text, not by address. The pointers point into the table's entries, so they hold
// only while the table is not changed.
std::vector<const Binding*> ordered_bindings(const VariableTable& table) {
    std::vector<const Binding*> order;
    order.reserve(table.size());
    for (const Binding& binding : table) order.push_back(&binding);
    std::sort(order.begin(), order.end(),
              [](const Binding* a, const Binding* b) { return a->name->text < b->name->text; });
    return order;
}

namespace {

// The insertion sort swaps only on strictly smaller names, so bindings of one name keep their
// order, as stable_sort keeps it for larger sets.
template <typename Bindings>
void sort_bindings(Bindings& entries) {
    auto by_name = [](const Binding& a, const Binding& b) { return a.name < b.name; };
    if (entries.size() > kScannedTableSize) return std::stable_sort(entries.begin(), entries.end(), by_name);
    // A few entries: sorted in place, without the merge sort's buffer.
    for (std::size_t i = 1; i < entries.size(); ++i) {
        for (std::size_t j = i; j > 0 && by_name(entries[j], entries[j - 1]); --j) std::swap(entries[j], entries[j - 1]);
    }
}

}  // namespace

void sort_by_name(BindingVector& entries) { sort_bindings(entries); }
void sort_by_name(std::vector<Binding>& entries) { sort_bindings(entries); }

VariableTable without_global_names(const VariableTable& table) {
    // A table with no global names is returned sharing its data. The filtered copy keeps every
    // name bit, which name_bits allows, and leaves has_global_names false.
    if (!table.data || !table.data->has_global_names) return table;
    VariableTable result;
    result.data = make_ref<TableData>();
    result.data->name_bits = table.data->name_bits;
    for (const Binding& binding : table) {
        if (binding.name->global_slot < 0) result.data->entries.push_back(binding);
    }
    return result;
}

// Walks both sorted tables once; on a name in both, under's entry is skipped and over's taken.
// With names in that order, under [a:1, b:2] and over [b:3, c:4] give [a:1, b:3, c:4].
VariableTable merge_tables(const VariableTable& under, const VariableTable& over) {
    if (under.empty() || under.data == over.data) return over;  // one table merged with itself is itself
    if (over.empty()) return under;
    VariableTable result;
    result.data = make_ref<TableData>();
    result.data->has_global_names = under.data->has_global_names || over.data->has_global_names;
    result.data->name_bits = under.data->name_bits | over.data->name_bits;
    auto& out = result.data->entries;
    out.reserve(under.size() + over.size());
    const Binding* a = under.begin();
    const Binding* b = over.begin();
    while (a != under.end() || b != over.end()) {
        if (b == over.end() || (a != under.end() && a->name < b->name)) {
            out.push_back(*a++);
        } else {
            if (a != under.end() && a->name == b->name) ++a;
            out.push_back(*b++);
        }
    }
    return result;
}

// The stable sort puts a name's later bindings after its earlier ones, so each overwrites the
// entry kept before it. [x:1, y:2, x:3] gives x:3 and y:2.
VariableTable table_of_bindings(std::vector<Binding> bindings) {
    sort_by_name(bindings);
    VariableTable table;
    table.data = make_ref<TableData>();
    auto& entries = table.data->entries;
    entries.reserve(bindings.size());
    for (Binding& binding : bindings) {
        if (!entries.empty() && entries.back().name == binding.name) {
            entries.back().value = std::move(binding.value);
            continue;
        }
        table.data->name_bits |= binding.name->bit;
        if (binding.name->global_slot >= 0) table.data->has_global_names = true;
        entries.push_back(std::move(binding));
    }
    return table;
}
