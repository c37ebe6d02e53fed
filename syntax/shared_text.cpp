// syntax/shared_text.cpp — storing and unsharing copy-on-write text.
#include "syntax/shared_text.h"

#include "syntax/source_text.h"
#include "syntax/statement.h"

// Defined here rather than inline in the header, likely so that a TextBuffer's Ref members can be
// built and destroyed where SourceText and StatementList are complete types.
TextBuffer::TextBuffer() = default;
TextBuffer::~TextBuffer() = default;

const std::string& SharedText::empty_text() {
    static const std::string empty;
    return empty;
}

// A null buffer stands for the empty text. When this holder is the buffer's only owner, the buffer
// is reused and its memos are cleared because they describe the old bytes. Otherwise a new buffer
// is made, so other holders keep the old bytes.
void SharedText::assign(std::string text) {
    if (text.empty()) {
        shared = nullptr;
    } else if (shared && shared.unique()) {
        shared->bytes = std::move(text);
        shared->body_split = nullptr;
        shared->origin = nullptr;
        shared->name = nullptr;
    } else {
        shared = make_ref<TextBuffer>();
        shared->bytes = std::move(text);
    }
}

// The caller may change the returned bytes, so the split, origin and name memos are cleared before
// the bytes are handed out.
std::string& SharedText::mutate() {
    TextBuffer& buffer = unshare(shared);
    buffer.body_split = nullptr;
    buffer.origin = nullptr;
    buffer.name = nullptr;
    return buffer.bytes;
}

SharedText SharedText::cut_from(SourceText& source, std::string_view part) {
    SharedText text{std::string(part)};
    // An empty part makes no buffer, so no origin is recorded for it.
    if (text.shared) {
        text.shared->origin = Ref<SourceText>(&source);
        text.shared->origin_offset = source.offset_of(part);
    }
    return text;
}

SharedText SharedText::of_byte(unsigned char byte) {
    static SharedText texts[256];
    SharedText& text = texts[byte];
    // Each byte's entry is built on its first request; later calls return copies that share that
    // buffer.
    if (!text.shared) text = std::string(1, static_cast<char>(byte));
    return text;
}

Name find_name_of_text(const SharedText& text) {
    if (!text.shared) return find_name("");
    TextBuffer& buffer = *text.shared;
    // A null result is not memoised, so the lookup runs again once a name may have been bound.
    if (!buffer.name) buffer.name = find_name(buffer.bytes);
    return buffer.name;
}
