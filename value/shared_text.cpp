// value/shared_text.cpp — storing and unsharing copy-on-write text.
#include "value/shared_text.h"

const std::string& SharedText::empty_text() {
    static const std::string empty;
    return empty;
}

void SharedText::assign(std::string text) {
    if (text.empty()) {
        shared = nullptr;
    } else if (shared && shared.unique()) {
        shared->bytes = std::move(text);
    } else {
        shared = make_ref<TextBuffer>();
        shared->bytes = std::move(text);
    }
}

std::string& SharedText::mutate() {
    if (!shared) {
        shared = make_ref<TextBuffer>();
    } else if (!shared.unique()) {
        auto copy = make_ref<TextBuffer>();
        copy->bytes = shared->bytes;
        shared = std::move(copy);
    }
    return shared->bytes;
}
