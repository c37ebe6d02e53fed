// value/text_cycles.cpp — the containers whose text is being written right now.
#include "value/text_cycles.h"

#include <algorithm>
#include <vector>

#include "base/error.h"

namespace {

std::vector<const void*>& open_containers() {
    static std::vector<const void*> open;
    return open;
}

}  // namespace

TextCycleGuard::TextCycleGuard(const void* key) : container(key) {
    if (!container) return;  // empty containers hold nothing
    auto& open = open_containers();
    if (std::find(open.begin(), open.end(), container) != open.end()) {
        container = nullptr;
        raise_error("a list or object that holds itself has no text");
    }
    open.push_back(container);
}

TextCycleGuard::~TextCycleGuard() {
    if (container) open_containers().pop_back();
}
