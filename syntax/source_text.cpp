// syntax/source_text.cpp — finding the partner of every opener in one pass.
#include "syntax/source_text.h"

namespace {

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

const std::uint32_t* partners_of(SourceText& source) {
    if (source.bytes.size() >= SourceText::no_partner) return nullptr;
    if (source.partners.empty() && !source.bytes.empty()) {
        source.partners.assign(source.bytes.size(), SourceText::no_partner);
        pair_brackets(source.bytes, source.partners);
        pair_quotes(source.bytes, source.partners);
    }
    return source.partners.data();
}
