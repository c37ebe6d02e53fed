// value/shared_text.h — the text slot of a Value: copy-on-write bytes.
//
// Short texts live inline (copying them allocates nothing); longer ones live
// in a shared buffer, so copying a Value that holds a file, a function's source
// or a long string costs a reference count instead of a copy of the bytes. The
// first change through a copy unshares it.
#pragma once
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "value/ref.h"

struct TextBuffer : RefCounted {
    std::string bytes;
};

struct SharedText {
    std::string inline_bytes;  // used while `shared` is null
    Ref<TextBuffer> shared;

    SharedText() = default;
    explicit SharedText(std::string text) { assign(std::move(text)); }

    const std::string& str() const { return shared ? shared->bytes : inline_bytes; }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }

    std::size_t size() const { return str().size(); }
    bool empty() const { return str().empty(); }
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
    void clear() {
        shared = nullptr;
        inline_bytes.clear();
    }
    void swap(SharedText& other) noexcept {
        inline_bytes.swap(other.inline_bytes);
        std::swap(shared, other.shared);
    }

private:
    void assign(std::string text);
};

inline bool operator==(const SharedText& a, const SharedText& b) { return a.str() == b.str(); }
inline bool operator==(const SharedText& a, std::string_view b) { return a.str() == b; }
inline bool operator==(const SharedText& a, const char* b) { return a.str() == b; }
inline bool operator==(const SharedText& a, const std::string& b) { return a.str() == b; }
inline std::string operator+(const SharedText& a, const SharedText& b) { return a.str() + b.str(); }
inline std::string operator+(const std::string& a, const SharedText& b) { return a + b.str(); }
inline std::string operator+(const SharedText& a, const std::string& b) { return a.str() + b; }
inline std::ostream& operator<<(std::ostream& out, const SharedText& text) { return out << text.str(); }
