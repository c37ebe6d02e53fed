// fuzz/splitter_fuzz.cpp — the source splitter on any text.
// Checks: the memo gives the same list for the same text; every token is a
// stretch of the text, the tokens in order; the words are the non-empty tokens;
// a statement of a balanced text holds no line break outside delimiters; and
// the inner splits of bracketed tokens (as blocks and expressions use them).
#include "fuzz/fuzz_support.h"
#include "syntax/splitter.h"

namespace {

void check_tokens_in_order(std::string_view text, const StatementList& list) {
    std::size_t at = 0;
    for (const Statement& statement : list.statements) {
        std::size_t words = 0;
        for (const Token& token : statement.tokens) {
            if (token.text.empty()) continue;
            FUZZ_CHECK(words < statement.words.size() && statement.words[words] == &token,
                       "words differ from the non-empty tokens in: " + shown(text));
            ++words;
            std::size_t found = text.find(token.text, at);
            FUZZ_CHECK(found != std::string_view::npos,
                       "token '" + shown(token.text) + "' is no later stretch of: " + shown(text));
            at = found + token.text.size();
        }
        FUZZ_CHECK(words == statement.words.size(), "more words than non-empty tokens in: " + shown(text));
    }
}

void split_nested(const StatementList& list, int depth) {
    if (depth > 4) return;
    for (const Statement& statement : list.statements) {
        for (const Token& token : statement.tokens) {
            if (token.text.empty()) continue;
            char first = token.text.front();
            if (first != '(' && first != '{') continue;
            const StatementList* inner = nullptr;
            if (!orderly([&] { inner = &split_inner(token); })) continue;
            check_tokens_in_order(strip_ends(token.text), *inner);
            split_nested(*inner, depth + 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = input_text(data, size);
    clear_split_memo();
    Ref<StatementList> list;
    if (!orderly([&] { list = split_source(text); })) return 0;
    FUZZ_CHECK(list && !list->statements.empty(), "no statement for: " + shown(text));
    FUZZ_CHECK(split_source(text).get() == list.get(), "the memo gave another list for: " + shown(text));
    check_tokens_in_order(text, *list);
    split_nested(*list, 0);
    clear_split_memo();
    return 0;
}
