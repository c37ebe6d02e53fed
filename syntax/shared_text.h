// syntax/shared_text.h — the text slot of a Value: copy-on-write bytes.
//
// The bytes live in a shared buffer (none at all for the empty text), so
// copying a Value costs a reference count instead of a copy of the bytes, and
// a Value that holds no text carries one null pointer. The first change
// through a copy unshares it.
#pragma once
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "base/name.h"
#include "base/ref.h"

struct StatementList;
struct SourceText;

struct TextBuffer : RefCounted {
    std::string bytes;
    // Where the bytes were cut from, when they are a function literal's token:
    // its body is then split in place there. Dropped when the bytes change.
    Ref<SourceText> origin;
    std::size_t origin_offset = 0;
    // Memo: the split of the bytes without their first and last character,
    // which is how a function's body is run. Dropped when the bytes change.
    Ref<StatementList> body_split;
    // Memo: the interned name equal to the bytes, once one exists.
    Name name = nullptr;
    // The bytes are a line read at the prompt (what `exec` of them is named).
    bool typed_at_prompt = false;

    TextBuffer();
    ~TextBuffer();
};

struct SharedText {
    Ref<TextBuffer> shared;  // null for the empty text

    SharedText() = default;
    explicit SharedText(std::string text) { assign(std::move(text)); }

    const std::string& str() const { return shared ? shared->bytes : empty_text(); }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }

    std::size_t size() const { return shared ? shared->bytes.size() : 0; }
    bool empty() const { return size() == 0; }
    const char* data() const { return str().data(); }
    const char* c_str() const { return str().c_str(); }
    char operator[](std::size_t i) const { return str()[i]; }
    std::size_t find(std::string_view part, std::size_t from = 0) const { return str().find(part, from); }
    char front() const { return str().front(); }
    char back() const { return str().back(); }
    std::string::const_iterator begin() const { return str().begin(); }
    std::string::const_iterator end() const { return str().end(); }

    // The bytes to change in place; unshares them first.
    std::string& mutate();
    // Text made from a view into a source text, which it remembers.
    static SharedText cut_from(SourceText& source, std::string_view part);
    // The text of one byte. The 256 of them are made once and shared by every
    // holder (a change through one unshares it, as for any shared text), so
    // the strings of single characters cost no buffer each.
    static SharedText of_byte(unsigned char byte);

    SharedText& operator=(std::string text) {
        assign(std::move(text));
        return *this;
    }
    SharedText& operator=(const char* text) { return *this = std::string(text); }
    SharedText& operator+=(std::string_view more) {
        mutate().append(more);
        return *this;
    }
    SharedText& operator+=(char c) {
        mutate().push_back(c);
        return *this;
    }
    void clear() { shared = nullptr; }
    void swap(SharedText& other) noexcept { std::swap(shared, other.shared); }

private:
    void assign(std::string text);
    static const std::string& empty_text();
};

// The interned name equal to the text, or nullptr when no table has bound it
// (memoised in the text's buffer; find_name_of_text looks it up).
Name find_name_of_text(const SharedText& text);
inline Name name_of_text(const SharedText& text) {
    if (text.shared && text.shared->name) return text.shared->name;
    return find_name_of_text(text);
}

inline bool operator==(const SharedText& a, const SharedText& b) { return a.str() == b.str(); }
inline bool operator==(const SharedText& a, std::string_view b) { return a.str() == b; }
inline bool operator==(const SharedText& a, const char* b) { return a.str() == b; }
inline bool operator==(const SharedText& a, const std::string& b) { return a.str() == b; }
inline std::string operator+(const SharedText& a, const SharedText& b) { return a.str() + b.str(); }
inline std::string operator+(const std::string& a, const SharedText& b) { return a + b.str(); }
inline std::string operator+(const SharedText& a, const std::string& b) { return a.str() + b; }
inline std::ostream& operator<<(std::ostream& out, const SharedText& text) { return out << text.str(); }
