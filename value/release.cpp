// value/release.cpp — the bounded-depth release behind ~Value.
#include "value/release.h"

#include <vector>

#include "value/value.h"

namespace {

// Releases nested deeper than this are set aside.
constexpr int kNestedReleaseLimit = 64;

int g_release_depth = 0;

// References set aside at the depth limit; each may be the last one.
struct HeldValues {
    Ref<ItemData> items;
    Ref<TableData> members;
    ValueRef owner;
};

// Never destroyed: Values may still die during the static destruction at exit.
std::vector<HeldValues>& set_aside() {
    static auto* pending = new std::vector<HeldValues>();
    return *pending;
}

// Releases what was set aside, last first. Each release runs at depth 1, so
// what it sets aside in turn is taken by this same loop.
void release_set_aside() {
    std::vector<HeldValues>& pending = set_aside();
    ++g_release_depth;
    while (!pending.empty()) {
        HeldValues held = std::move(pending.back());
        pending.pop_back();
    }
    --g_release_depth;
}

}  // namespace

void release_held_values(Value& value) {
    if (g_release_depth >= kNestedReleaseLimit) {
        set_aside().push_back(
            HeldValues{std::move(value.items.data), std::move(value.attributes.data), std::move(value.owner)});
        return;
    }
    ++g_release_depth;
    value.items.data = nullptr;
    value.attributes.data = nullptr;
    value.owner = nullptr;
    --g_release_depth;
    if (g_release_depth == 0 && !set_aside().empty()) release_set_aside();
}
