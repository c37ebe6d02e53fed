// syntax/source_text.h — the text that statements and tokens are cut from.
//
// A split keeps one copy of its text; its tokens are views into it, and the
// split of a bracketed token's inside (a block body, a parenthesised
// expression) is a view into the same text again. Nested splits therefore
// copy nothing, and the partners of the brackets and quotes, found in one
// pass over the text, let a split jump over every nested stretch instead of
// scanning it again at each level.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"

struct SourceText : RefCounted {
    std::string bytes;
    std::string name = "<text>";  // where the text came from, for messages: a file, "<exec>", ...
    // For each "(", "{", '"' and "'": where the stretch it opens ends, by the
    // splitter's rules for a stretch opened there (parentheses count only
    // parentheses, braces only braces, a quote ends at the next same quote);
    // no_partner when it never ends. Made on first use.
    std::vector<std::uint32_t> partners;
    // For each position: the first position from it on that holds a blank, a
    // line break, a quote or an opening bracket (the characters that end or
    // start something at depth 0); the text's size when none follows.
    std::vector<std::uint32_t> next_special;

    // Where a "$" followed by "L" stands (the start of a call's pass-list
    // piece), in order. Made on first use.
    std::vector<std::uint32_t> pass_marks;
    bool pass_marks_made = false;

    static constexpr std::uint32_t no_partner = UINT32_MAX;

    explicit SourceText(std::string text) : bytes(std::move(text)) {}

    // Where the text of a view into these bytes begins.
    std::size_t offset_of(std::string_view part) const { return static_cast<std::size_t>(part.data() - bytes.data()); }
    // The line (from 1) that the byte at this offset stands on.
    std::size_t line_at(std::size_t offset) const;
};

// The partners and the next special characters of a text, made once; null
// for texts too long to index, which are then scanned character by character.
struct SourceIndex {
    const std::uint32_t* partners = nullptr;
    const std::uint32_t* next_special = nullptr;
};
SourceIndex index_of(SourceText& source);

// Whether a "$" followed by "L" stands within the part (a view into the
// source's bytes), both bytes inside it: found among the source's marks,
// without looking at the part's bytes.
bool holds_pass_mark(SourceText& source, std::string_view part);
