// syntax/shared_text.cpp — storing and unsharing copy-on-write text.
#include "syntax/shared_text.h"

#include "syntax/statement.h"

TextBuffer::TextBuffer() = default;
TextBuffer::~TextBuffer() = default;

const std::string& SharedText::empty_text() {
    static const std::string empty;
    return empty;
}

void SharedText::assign(std::string text) {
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

std::string& SharedText::mutate() {
    TextBuffer& buffer = unshare(shared);
    buffer.body_split = nullptr;
    buffer.name = nullptr;
    return buffer.bytes;
}

Name name_of_text(const SharedText& text) {
    if (!text.shared) return find_name("");
    TextBuffer& buffer = *text.shared;
    if (!buffer.name) buffer.name = find_name(buffer.bytes);
    return buffer.name;
}
