// syntax/source_text.cpp — finding the partner of every opener in one pass.
#include "syntax/source_text.h"

#include <algorithm>

namespace {

// One stack per kind, so parentheses pair only with parentheses and braces only with braces. A
// closer with no open partner is skipped, and an opener left unclosed keeps no_partner. For
// "({)}", partners[0] = 2 and partners[1] = 3.
void pair_brackets(const std::string& bytes, std::vector<std::uint32_t>& partners) {
    std::vector<std::uint32_t> open_parens;
    std::vector<std::uint32_t> open_braces;
    for (std::uint32_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == '(') {
            open_parens.push_back(i);
        } else if (c == ')' && !open_parens.empty()) {
            partners[open_parens.back()] = i;
            open_parens.pop_back();
        } else if (c == '{') {
            open_braces.push_back(i);
        } else if (c == '}' && !open_braces.empty()) {
            partners[open_braces.back()] = i;
            open_braces.pop_back();
        }
    }
}

// Walking backwards, each quote gets the position of the next same quote after it, and the last
// one gets no_partner. For '"a"b"', the quotes at 0, 2 and 4 get 2, 4 and no_partner.
void pair_quotes(const std::string& bytes, std::vector<std::uint32_t>& partners) {
    std::uint32_t next_double = SourceText::no_partner;
    std::uint32_t next_single = SourceText::no_partner;
    for (std::size_t i = bytes.size(); i-- > 0;) {
        auto at = static_cast<std::uint32_t>(i);
        if (bytes[i] == '"') {
            partners[i] = next_double;
            next_double = at;
        } else if (bytes[i] == '\'') {
            partners[i] = next_single;
            next_single = at;
        }
    }
}

}  // namespace

std::size_t SourceText::line_at(std::size_t offset) const {
    std::size_t line = 1;
    // Stops at the text's end, so an offset past it gives the last line's number.
    for (std::size_t i = 0; i < offset && i < bytes.size(); ++i) line += bytes[i] == '\n';
    return line;
}

// Walking backwards, `next` holds the nearest special position seen so far, and a special position
// points to itself. For "ab c", next_special is [2, 2, 2, 4]. Closing brackets are not special.
void find_specials(const std::string& bytes, std::vector<std::uint32_t>& next_special) {
    auto next = static_cast<std::uint32_t>(bytes.size());
    for (std::size_t i = bytes.size(); i-- > 0;) {
        char c = bytes[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '"' || c == '\'' || c == '{' || c == '(') {
            next = static_cast<std::uint32_t>(i);
        }
        next_special[i] = next;
    }
}

SourceIndex index_of(SourceText& source) {
    // Offsets must fit in 32 bits and stay below no_partner, so longer texts get a null index. An
    // empty vector also marks "not built yet", so an empty text is left unindexed.
    if (source.bytes.size() >= SourceText::no_partner || source.bytes.empty()) return SourceIndex{};
    if (source.partners.empty()) {
        source.partners.assign(source.bytes.size(), SourceText::no_partner);
        pair_brackets(source.bytes, source.partners);
        pair_quotes(source.bytes, source.partners);
        source.next_special.assign(source.bytes.size(), 0);
        find_specials(source.bytes, source.next_special);
    }
    return SourceIndex{source.partners.data(), source.next_special.data()};
}

bool holds_pass_mark(SourceText& source, std::string_view part) {
    if (part.size() < 2) return false;
    // Too long for 32-bit marks, so the part itself is searched.
    if (source.bytes.size() >= SourceText::no_partner) return part.find("$L") != std::string_view::npos;
    if (!source.pass_marks_made) {
        // Successive finds give the marks in ascending order, which lower_bound below needs.
        for (std::size_t at = source.bytes.find("$L"); at != std::string::npos; at = source.bytes.find("$L", at + 1)) {
            source.pass_marks.push_back(static_cast<std::uint32_t>(at));
        }
        source.pass_marks_made = true;
    }
    std::size_t begin = source.offset_of(part);
    auto mark = std::lower_bound(source.pass_marks.begin(), source.pass_marks.end(), begin);
    // The first mark at or after the part's start counts only if its "L" lies inside. With a part
    // at 10 of size 5, a mark at 13 counts (14 < 15), but a mark at 14 does not.
    return mark != source.pass_marks.end() && *mark + 1 < begin + part.size();
}
