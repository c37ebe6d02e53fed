// value/table.h — VariableTable: a map from interned name to a shared Value.
//
// Entries are kept sorted by the address of their interned name, which makes
// lookups cheap; walks that must follow ascending byte order of the names
// (listing variables, writing object text) use ordered_bindings(). Tables are
// copy-on-write: copying a table shares its entries until one copy changes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/name.h"
#include "base/small_pool.h"
#include "base/ref.h"

struct Value;

struct Binding {
    Name name;
    Ref<Value> value;
};

using BindingVector = std::vector<Binding, SmallAllocator<Binding>>;

struct TableData : RefCounted {
    static void* operator new(std::size_t size) { return small_allocate(size); }
    // value/release.cpp: the storage of a table whose members were set aside
    // holds them until they are released.
    static void operator delete(void* block);

    BindingVector entries;  // sorted by name address
    std::uint64_t name_bits = 0;    // the bits of every name entered (and perhaps some no longer held)
    bool has_global_names = false;  // some entry is named like a GlobalTable entry
    bool in_collection = false;     // taken into the cycle collector's graph

    TableData() = default;
    TableData(const TableData& other)
        : RefCounted(), entries(other.entries), name_bits(other.name_bits), has_global_names(other.has_global_names),
          in_collection(other.in_collection) {}
    TableData& operator=(const TableData&) = delete;
    ~TableData();  // value/release.cpp: frees nested members in bounded stack depth
};

// Up to this many entries a straight scan beats a binary search.
constexpr std::size_t kScannedTableSize = 8;

struct VariableTable {
    Ref<TableData> data;

    std::size_t size() const { return data ? data->entries.size() : 0; }
    bool empty() const { return size() == 0; }
    const Binding* begin() const { return data ? data->entries.data() : nullptr; }
    const Binding* end() const { return data ? data->entries.data() + data->entries.size() : nullptr; }

    Value* find(Name name) const;             // nullptr when absent
    // The entry of the name, or nullptr.
    const Binding* entry_of(Name name) const {
        if (!data || !name || !(data->name_bits & name->bit)) return nullptr;
        const Binding* entry = data->entries.data();
        const Binding* end = entry + data->entries.size();
        if (end - entry > static_cast<std::ptrdiff_t>(kScannedTableSize)) return search(name);
        // Not unrolled: most tables a name is found in hold a few entries.
#pragma GCC unroll 1
        for (; entry != end; ++entry) {
            if (entry->name == name) return entry;
        }
        return nullptr;
    }
    const Binding* search(Name name) const;  // binary search of a larger table
    const Ref<Value>* find_ref(Name name) const {
        const Binding* entry = entry_of(name);
        return entry ? &entry->value : nullptr;
    }
    // find_ref that first tries the place where the name was found the last
    // time (`place`, which it keeps up to date): tables made alike, such as
    // the members of objects of one class, hold a name at the same place.
    const Ref<Value>* find_ref_at(Name name, std::uint16_t& place) const {
        if (name && data && place < data->entries.size() && data->entries[place].name == name) {
            return &data->entries[place].value;
        }
        const Binding* entry = entry_of(name);
        if (!entry) return nullptr;
        std::size_t at = static_cast<std::size_t>(entry - data->entries.data());
        if (at <= UINT16_MAX) place = static_cast<std::uint16_t>(at);
        return &entry->value;
    }
    // Whether the table may hold the name (false means it surely does not).
    bool may_hold(Name name) const { return data && (data->name_bits & name->bit); }
    void set(Name name, Ref<Value> value);    // adds or replaces the reference
    bool erase(Name name);
    void clear() { data = nullptr; }
};

// Finds by text; convenient outside the hot paths.
Value* table_find(const VariableTable& table, std::string_view name);
void table_set(VariableTable& table, std::string_view name, Ref<Value> value);

// Makes the table its own (unshared) with space for `room` more entries.
void reserve_room(VariableTable& table, std::size_t room);

// Drops every reference the table holds and empties it.
void release_table(VariableTable& table);

// The entries in ascending byte order of their names (unsigned comparison).
std::vector<const Binding*> ordered_bindings(const VariableTable& table);

// Sorts bindings into a table's order, keeping those of one name in the
// order they came.
void sort_by_name(BindingVector& entries);
void sort_by_name(std::vector<Binding>& entries);

// The table without entries named like GlobalTable entries.
VariableTable without_global_names(const VariableTable& table);

// Entries of `over` win over entries of `under`.
VariableTable merge_tables(const VariableTable& under, const VariableTable& over);

// A table of the bindings, given in any order: made at once rather than by a
// set() each, which moves the entries after the place of every name entered.
// Of a name bound more than once, the last binding counts, as with set().
VariableTable table_of_bindings(std::vector<Binding> bindings);
