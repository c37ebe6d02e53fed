// syntax/statement.cpp — the memos a token keeps about its own text: its
// interned name and which statement keyword it is.
#include "syntax/statement.h"

namespace {

const char* const keyword_texts[] = {"compare", "each",  "until", "end",  "add",   "remove", "list",
                                     "where",   "index", "exec",  "also", "class", "delete"};

}  // namespace

std::span<const char* const> statement_keyword_texts() { return keyword_texts; }

Name find_token_name(const Token& token) {
    std::uint64_t generation = name_generation();
    if (token.name_generation_seen == generation) return nullptr;
    token.name = find_name(token.text);
    if (!token.name) token.name_generation_seen = generation;
    return token.name;
}

Keyword find_keyword(const Token& token) {
    token.keyword = Keyword::None;
    for (int k = 0; k < static_cast<int>(Keyword::None); ++k) {
        if (token.text == keyword_texts[k]) token.keyword = static_cast<Keyword>(k);
    }
    return token.keyword;
}
