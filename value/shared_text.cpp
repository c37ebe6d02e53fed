// value/shared_text.cpp — storing and unsharing copy-on-write text.
#include "value/shared_text.h"

namespace {

// Texts up to this size stay inline: std::string keeps them without a heap block.
constexpr std::size_t inline_limit = 15;

}  // namespace

void SharedText::assign(std::string text) {
    if (text.size() <= inline_limit) {
        shared = nullptr;
        inline_bytes = std::move(text);
        return;
    }
    inline_bytes.clear();
    if (shared && shared.unique()) {
        shared->bytes = std::move(text);
    } else {
        shared = make_ref<TextBuffer>();
        shared->bytes = std::move(text);
    }
}

std::string& SharedText::mutate() {
    if (!shared) return inline_bytes;
    if (!shared.unique()) {
        auto copy = make_ref<TextBuffer>();
        copy->bytes = shared->bytes;
        shared = std::move(copy);
    }
    return shared->bytes;
}
