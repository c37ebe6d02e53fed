// value/text_cycles.cpp — the containers whose text is being written right now,
// kept as a set: a text nested a million levels deep looks each one up at once.
#include "value/text_cycles.h"

#include <unordered_set>

#include "base/error.h"

namespace {

std::unordered_set<const void*>& open_containers() {
    static std::unordered_set<const void*> open;
    return open;
}

}  // namespace

TextCycleGuard::TextCycleGuard(const void* key) : container(key) {
    if (!container) return;  // empty containers hold nothing
    if (!open_containers().insert(container).second) {
        container = nullptr;
        raise_error("a list or object that holds itself has no text");
    }
}

TextCycleGuard::~TextCycleGuard() {
    if (container) open_containers().erase(container);
}
