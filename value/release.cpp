// value/release.cpp — the bounded-depth release behind ~ItemData and ~TableData.
#include "value/release.h"

#include <utility>

#include "value/value.h"

namespace {

// Releases nested deeper than this are set aside.
constexpr int kNestedReleaseLimit = 64;

int g_release_depth = 0;
std::size_t g_set_aside_count = 0;  // vectors waiting in set_aside()

// What was set aside at the depth limit, each the last holder of its Values.
// Never destroyed: Values may still die during the static destruction at exit.
struct SetAside {
    std::vector<std::vector<Ref<Value>>> item_vectors;
    std::vector<std::vector<Binding>> member_vectors;

    bool empty() const { return item_vectors.empty() && member_vectors.empty(); }
};

SetAside& set_aside() {
    static auto* pending = new SetAside();
    return *pending;
}

// Releases what was set aside, last first. Each release runs at depth 1, so
// what it sets aside in turn is taken by this same loop.
void release_set_aside() {
    SetAside& pending = set_aside();
    ++g_release_depth;
    while (!pending.empty()) {
        if (!pending.item_vectors.empty()) {
            std::vector<Ref<Value>> refs = std::move(pending.item_vectors.back());
            pending.item_vectors.pop_back();
            --g_set_aside_count;
        } else {
            std::vector<Binding> entries = std::move(pending.member_vectors.back());
            pending.member_vectors.pop_back();
            --g_set_aside_count;
        }
    }
    --g_release_depth;
}

template <typename Element>
void release_vector(std::vector<Element>& elements, std::vector<std::vector<Element>>& aside) {
    if (elements.empty()) return;
    if (g_release_depth >= kNestedReleaseLimit) {
        aside.push_back(std::move(elements));
        ++g_set_aside_count;
        return;
    }
    ++g_release_depth;
    elements.clear();
    --g_release_depth;
    if (g_release_depth == 0 && g_set_aside_count != 0) release_set_aside();
}

}  // namespace

ItemData::~ItemData() { release_nested(refs); }

TableData::~TableData() { release_nested(entries); }

void release_nested(std::vector<Ref<Value>>& refs) { release_vector(refs, set_aside().item_vectors); }

void release_nested(std::vector<Binding>& entries) { release_vector(entries, set_aside().member_vectors); }
