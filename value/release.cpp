// value/release.cpp — the bounded-depth release behind ~ItemData and ~TableData.
#include "value/release.h"

#include <utility>

#include "value/value.h"

namespace {

// Releases nested deeper than this are set aside.
constexpr int kNestedReleaseLimit = 64;

int g_release_depth = 0;
std::size_t g_set_aside_count = 0;  // vectors waiting to be released

// What was set aside at the depth limit, each the last holder of its Values.
struct SetAside {
    std::vector<RefVector> item_vectors;
    std::vector<BindingVector> member_vectors;

    std::vector<RefVector>& of(RefVector*) { return item_vectors; }
    std::vector<BindingVector>& of(BindingVector*) { return member_vectors; }
};

// Made on the first set-aside and never destroyed: Values may still die during
// the static destruction at exit.
SetAside& set_aside() {
    static auto* pending = new SetAside();
    return *pending;
}

template <typename Elements>
[[gnu::noinline]] void put_aside(Elements& elements) {
    set_aside().of(&elements).push_back(std::move(elements));
    ++g_set_aside_count;
}

// Releases what was set aside, last first. Each release runs at depth 1, so
// what it sets aside in turn is taken by this same loop.
[[gnu::noinline]] void release_set_aside() {
    SetAside& pending = set_aside();
    ++g_release_depth;
    while (g_set_aside_count != 0) {
        --g_set_aside_count;
        if (!pending.item_vectors.empty()) {
            RefVector refs = std::move(pending.item_vectors.back());
            pending.item_vectors.pop_back();
        } else {
            BindingVector entries = std::move(pending.member_vectors.back());
            pending.member_vectors.pop_back();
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

TableData::~TableData() { release_vector(entries); }

void release_nested(RefVector& refs) { release_vector(refs); }

void release_nested(BindingVector& entries) { release_vector(entries); }
