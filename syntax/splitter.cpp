// syntax/splitter.cpp — the source splitter and its memo of split results.
#include "syntax/splitter.h"

#include <cstdio>
#include <string>
#include <unordered_map>

#include "base/error.h"
#include "base/output.h"

namespace {

struct DelimiterState {
    int braces = 0;
    int parens = 0;
    int double_quote = 0;
    int single_quote = 0;

    int depth() const { return braces + parens + double_quote + single_quote; }

    void update(char c) {
        if (depth() == 0) {
            if (c == '"') double_quote = 1;
            else if (c == '\'') single_quote = 1;
            else if (c == '{') braces = 1;
            else if (c == '(') parens = 1;
        } else if (double_quote) {
            if (c == '"') double_quote = 0;
        } else if (single_quote) {
            if (c == '\'') single_quote = 0;
        } else if (braces) {
            if (c == '{') ++braces;
            else if (c == '}') --braces;
        } else if (parens) {
            if (c == '(') ++parens;
            else if (c == ')') --parens;
        }
    }
};

void finish_statement(StatementList& list, Statement& statement, std::string token) {
    statement.tokens.emplace_back().text = std::move(token);
    list.statements.push_back(std::move(statement));
    statement = Statement();
}

void index_words(StatementList& list) {
    for (Statement& statement : list.statements) {
        for (const Token& token : statement.tokens) {
            if (!token.text.empty()) statement.words.push_back(&token);
        }
    }
}

[[noreturn]] void raise_parse_error(const DelimiterState& s) {
    std::string message = "parser error, markers over 1, grammatically not valid.";
    for (int part : {s.braces, s.parens, s.double_quote, s.single_quote, 0}) {
        message += std::to_string(part);
        message += '/';
    }
    prepare_to_unwind();
    throw ParseError{std::move(message)};
}

// Tokens are contiguous stretches of the text: a character is dropped only
// before a token starts or where one ends, so a token is kept as its start and
// length and cut out once.
struct TokenSpan {
    std::size_t start = 0;
    std::size_t length = 0;

    void extend(std::size_t at) {
        if (length++ == 0) start = at;
    }
    std::string take(std::string_view text) {
        std::string token(text.substr(start, length));
        length = 0;
        return token;
    }
};

// Inside quotes only the closing quote counts: returns the position of the
// last character before it (or of the text's end), so the scan can skip there.
std::size_t skip_quoted(std::string_view text, std::size_t at, char quote) {
    std::size_t closing = text.find(quote, at + 1);
    return (closing == std::string_view::npos ? text.size() : closing) - 1;
}

Ref<StatementList> split_uncached(std::string_view text, int debug_level) {
    auto list = make_ref<StatementList>();
    if (debug_level == 1) write_out("debugging mode is activated, printing debug information while parsing.\n");
    DelimiterState state;
    Statement statement;
    TokenSpan token;
    bool line_start = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (debug_level != 0) {
            write_out(std::to_string(i) + "/" + std::string(1, c) + "\n");
        }
        if (c == '\n') {
            if (debug_level != 0) write_out("detected newline, reset\n");
            if (state.depth() == 0) {
                finish_statement(*list, statement, token.take(text));
                line_start = true;
                continue;
            }
        }
        state.update(c);
        bool blank = c == ' ' || c == '\t';
        if (blank && line_start) continue;
        line_start = false;
        if (blank && state.depth() == 0) {
            statement.tokens.emplace_back().text = token.take(text);
            continue;
        }
        token.extend(i);
        if (debug_level == 0 && (state.double_quote || state.single_quote) && state.depth() == 1) {
            std::size_t last = skip_quoted(text, i, state.double_quote ? '"' : '\'');
            token.length += last - i;
            i = last;
        }
    }
    if (state.depth() != 0) raise_parse_error(state);
    finish_statement(*list, statement, token.take(text));
    index_words(*list);
    return list;
}

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

struct SplitMemo {
    std::unordered_map<std::string, Ref<StatementList>, TextHash, std::equal_to<>> lists;
    std::size_t text_bytes = 0;
};

SplitMemo& memo() {
    static SplitMemo instance;
    return instance;
}

// The memo keeps at most this much source text; past it, it starts afresh.
constexpr std::size_t memo_byte_limit = 64u << 20;
constexpr std::size_t memo_entry_limit = 200000;

}  // namespace

Ref<StatementList> split_source(std::string_view text, int debug_level) {
    if (debug_level != 0) return split_uncached(text, debug_level);
    SplitMemo& m = memo();
    auto found = m.lists.find(text);
    if (found != m.lists.end()) return found->second;
    Ref<StatementList> list = split_uncached(text, 0);
    if (m.text_bytes + text.size() > memo_byte_limit || m.lists.size() >= memo_entry_limit) clear_split_memo();
    m.lists.emplace(std::string(text), list);
    m.text_bytes += text.size();
    return list;
}

std::string_view strip_ends(std::string_view text) {
    if (text.size() < 2) return std::string_view();
    return text.substr(1, text.size() - 2);
}

const StatementList& split_inner(const Token& token) {
    if (!token.inner) token.inner = split_source(strip_ends(token.text));
    return *token.inner;
}

void clear_split_memo() {
    memo().lists.clear();
    memo().text_bytes = 0;
}
