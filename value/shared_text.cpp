// value/shared_text.cpp — storing and unsharing copy-on-write text.
#include "value/shared_text.h"

#include "core/statement.h"

TextBuffer::TextBuffer() = default;
TextBuffer::~TextBuffer() = default;

const std::string& SharedText::empty_text() {
    static const std::string empty;
    return empty;
}

void SharedText::assign(std::string text) {
    // Empty text holds no buffer. A buffer held only here is reused, with its cached split and
    // name cleared as stale. A shared buffer is left to its other holders.
    if (text.empty()) {
        shared = nullptr;
    } else if (shared && shared.unique()) {
        shared->bytes = std::move(text);
        shared->body_split = nullptr;
        shared->name = nullptr;
    } else {
        shared = make_ref<TextBuffer>();
        shared->bytes = std::move(text);
    }
}

// Copies the bytes only while another holder shares them. The caches are always cleared, since the
// caller changes the bytes.
std::string& SharedText::mutate() {
    if (!shared) {
        shared = make_ref<TextBuffer>();
    } else if (!shared.unique()) {
        auto copy = make_ref<TextBuffer>();
        copy->bytes = shared->bytes;
        shared = std::move(copy);
    }
    shared->body_split = nullptr;
    shared->name = nullptr;
    return shared->bytes;
}

Name name_of_text(const SharedText& text) {
    if (!text.shared) return find_name("");
    TextBuffer& buffer = *text.shared;
    // Looked up once per buffer and cached there, so copies sharing the buffer share the lookup.
    if (!buffer.name) buffer.name = find_name(buffer.bytes);
    return buffer.name;
}
