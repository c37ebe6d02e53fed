// value/release.cpp — the bounded-depth release behind ~ItemData and ~TableData.
#include "value/release.h"

#include <new>
#include <utility>

#include "base/small_pool.h"
#include "value/value.h"

namespace {

// Releases nested deeper than this are set aside.
constexpr int kNestedReleaseLimit = 64;

int g_release_depth = 0;
std::size_t g_set_aside_count = 0;  // vectors waiting to be released

// A vector set aside, kept in the storage of the record it came from.
template <typename Elements>
struct Pending {
    Elements elements;
    Pending* next;
};
static_assert(sizeof(Pending<RefVector>) <= sizeof(ItemData) && alignof(Pending<RefVector>) <= alignof(ItemData));
static_assert(sizeof(Pending<BindingVector>) <= sizeof(TableData) &&
              alignof(Pending<BindingVector>) <= alignof(TableData));

// The vectors of one kind waiting to be released, last set aside first. A
// record's destructor hands its vector over; the record's operator delete,
// which runs right after, moves it into the record's own storage.
template <typename Elements>
struct PendingList {
    Pending<Elements>* first = nullptr;
    alignas(Elements) unsigned char handed_over[sizeof(Elements)];
    bool holding = false;

    Elements& handed() { return *std::launder(reinterpret_cast<Elements*>(handed_over)); }
};

PendingList<RefVector> g_items;
PendingList<BindingVector> g_members;

PendingList<RefVector>& pending_of(RefVector*) { return g_items; }
PendingList<BindingVector>& pending_of(BindingVector*) { return g_members; }

template <typename Elements>
[[gnu::noinline]] void put_aside(Elements& elements) {
    PendingList<Elements>& list = pending_of(&elements);
    if (list.holding) {  // not on its way to the storage of its record: released at once
        elements.clear();
        return;
    }
    new (list.handed_over) Elements(std::move(elements));
    list.holding = true;
    ++g_set_aside_count;
}

// Called with the storage of a record just destroyed: keeps what its
// destructor handed over there and says so, or says the storage is free.
template <typename Elements>
bool keep_in_storage(PendingList<Elements>& list, void* block) {
    if (!list.holding) return false;
    list.first = new (block) Pending<Elements>{std::move(list.handed()), list.first};
    list.handed().~Elements();
    list.holding = false;
    return true;
}

template <typename Elements>
void release_first(PendingList<Elements>& list, void (*free_storage)(void*)) {
    Pending<Elements>* node = list.first;
    list.first = node->next;
    Elements elements = std::move(node->elements);
    node->~Pending<Elements>();
    free_storage(node);
}  // `elements` is released here: what that sets aside joins the lists

void free_item_storage(void* block) { ::operator delete(block); }
void free_member_storage(void* block) { small_free(block, sizeof(TableData)); }

// Releases what was set aside, last first. Each release runs at depth 1, so
// what it sets aside in turn is taken by this same loop.
[[gnu::noinline]] void release_set_aside() {
    ++g_release_depth;
    while (g_set_aside_count != 0) {
        --g_set_aside_count;
        if (g_items.first) {
            release_first(g_items, free_item_storage);
        } else {
            release_first(g_members, free_member_storage);
        }
    }
    --g_release_depth;
}

// The common case costs a counter: releases nest as they always did until the
// depth limit, and only then is anything set aside.
template <typename Elements>
inline void release_vector(Elements& elements) {
    if (elements.empty()) return;
    if (g_release_depth >= kNestedReleaseLimit) return put_aside(elements);
    ++g_release_depth;
    elements.clear();
    if (--g_release_depth == 0 && g_set_aside_count != 0) release_set_aside();
}

}  // namespace

ItemData::~ItemData() { release_vector(refs); }

void* ItemData::operator new(std::size_t size) { return ::operator new(size); }

void ItemData::operator delete(void* block) {
    if (!keep_in_storage(g_items, block)) free_item_storage(block);
}

TableData::~TableData() { release_vector(entries); }

void TableData::operator delete(void* block) {
    if (!keep_in_storage(g_members, block)) free_member_storage(block);
}

void release_nested(RefVector& refs) { release_vector(refs); }

void release_nested(BindingVector& entries) { release_vector(entries); }
