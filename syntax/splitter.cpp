// syntax/splitter.cpp — the source splitter and its memo of split results.
#include "syntax/splitter.h"

#include <algorithm>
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

const char* left_open(const DelimiterState& s) {
    if (s.braces) return "a brace";
    if (s.parens) return "a parenthesis";
    if (s.double_quote) return "a double quote";
    return "a single quote";
}

// `opened_at` is where the stretch that is still open began.
[[noreturn]] void raise_parse_error(const DelimiterState& s, const SourceText& source, std::size_t opened_at) {
    std::string message = "parser error, markers over 1, grammatically not valid.";
    for (int part : {s.braces, s.parens, s.double_quote, s.single_quote, 0}) {
        message += std::to_string(part);
        message += '/';
    }
    std::string where = source.name + ":" + std::to_string(source.line_at(opened_at)) + ": " + left_open(s) +
                        " opened here is never closed";
    prepare_to_unwind();
    throw ParseError{std::move(message), std::move(where)};
}

// Tokens are contiguous stretches of the text: a character is dropped only
// before a token starts or where one ends, so a token is kept as its start and
// length and cut out as a view.
struct TokenSpan {
    std::size_t start = 0;
    std::size_t length = 0;

    void extend(std::size_t at) {
        if (length++ == 0) start = at;
    }
    std::string_view take(const SourceText& source) {
        std::string_view token(source.bytes.data() + start, length);
        length = 0;
        return token;
    }
};

void index_worded_statements(StatementList& list) {
    std::uint32_t empties = 0;
    for (const Statement& s : list.statements) {
        if (s.words.empty()) {
            ++empties;
        } else {
            list.worded.push_back(WordedStatement{&s, empties});
            empties = 0;
        }
    }
    list.trailing_empties = empties;
}

// Builds the statement list of one split while the scan goes on.
struct ListBuilder {
    Ref<StatementList> list = make_ref<StatementList>();
    Statement statement;
    TokenSpan token;

    void end_token() {
        Token& added = statement.tokens.emplace_back();
        added.text = token.take(*list->source);
        added.source = list->source.get();
    }
    void end_statement(std::size_t) {
        end_token();
        list->statements.push_back(std::move(statement));
        statement = Statement();
    }
    Ref<StatementList> finish(std::size_t end) {
        end_statement(end);
        for (Statement& s : list->statements) {
            for (const Token& t : s.tokens) {
                if (!t.text.empty()) s.words.push_back(&t);
            }
        }
        index_worded_statements(*list);
        return std::move(list);
    }
};

// Keeps, while the scan goes on, only where each statement with words stands
// (a statement of blanks alone has none) and how many without words come
// before it.
struct SpanBuilder {
    Ref<StatementList> list = make_ref<StatementList>();
    TokenSpan token;
    std::size_t statement_begin = 0;
    bool has_words = false;
    std::uint32_t empties = 0;

    void end_token() {
        has_words = has_words || token.length > 0;
        token.length = 0;
    }
    void end_statement(std::size_t at) {
        end_token();
        if (has_words) {
            list->spans.push_back(StatementSpan{static_cast<std::uint32_t>(statement_begin),
                                                static_cast<std::uint32_t>(at), empties});
            empties = 0;
        } else {
            ++empties;
        }
        has_words = false;
        statement_begin = at + 1;
    }
    Ref<StatementList> finish(std::size_t end) {
        end_statement(end);
        list->trailing_empties = empties;
        list->split_per_statement = true;
        return std::move(list);
    }
};

void trace_character(std::size_t index, char c) {
    write_out(std::to_string(index) + "/" + std::string(1, c) + "\n");
    if (c == '\n') write_out("detected newline, reset\n");
}

// Where the stretch opened at `at` ends, when it ends before `end`: a quote
// at its next same quote, a bracket at its partner. Without partners, quotes
// are still found by searching; brackets then take the scan.
std::size_t stretch_end(const SourceText& source, const std::uint32_t* partners, std::size_t at, std::size_t end) {
    std::size_t closing = std::string::npos;
    char c = source.bytes[at];
    if (partners) {
        if (partners[at] != SourceText::no_partner) closing = partners[at];
    } else if (c == '"' || c == '\'') {
        closing = source.bytes.find(c, at + 1);
    }
    return closing < end ? closing : std::string::npos;
}

// Scans the bytes [begin, end) of the source into the builder. Each character
// is looked at once: a stretch opened at depth 0 is passed over to its end at
// once when its end is known. `line_start` says the bytes begin right after a
// statement break.
template <typename Builder>
Ref<StatementList> scan(Builder& builder, std::size_t begin, std::size_t end, int debug_level, SourceIndex index,
                        bool line_start) {
    const SourceText& text = *builder.list->source;
    if (debug_level == 1) write_out("debugging mode is activated, printing debug information while parsing.\n");
    DelimiterState state;
    std::size_t opened_at = begin;
    for (std::size_t i = begin; i < end; ++i) {
        char c = text.bytes[i];
        if (debug_level != 0) trace_character(i - begin, c);
        if (c == '\n' && state.depth() == 0) {
            builder.end_statement(i);
            line_start = true;
            continue;
        }
        bool opens = state.depth() == 0;
        state.update(c);
        if (opens && state.depth() != 0) opened_at = i;
        bool blank = c == ' ' || c == '\t';
        if (blank && line_start) continue;
        line_start = false;
        if (blank && state.depth() == 0) {
            builder.end_token();
            continue;
        }
        builder.token.extend(i);
        if (index.next_special && state.depth() == 0 && i + 1 < end) {
            // Ordinary characters up to the next special one join the token at once.
            std::size_t next = index.next_special[i + 1] < end ? index.next_special[i + 1] : end;
            builder.token.length += next - (i + 1);
            i = next - 1;
            continue;
        }
        if (debug_level == 0 && opens && state.depth() == 1) {
            std::size_t closing = stretch_end(text, index.partners, i, end);
            if (closing != std::string::npos) {
                builder.token.length += closing - i;
                i = closing;
                state = DelimiterState();
            }
        }
    }
    if (state.depth() != 0) raise_parse_error(state, text, opened_at);
    return builder.finish(end);
}

Ref<StatementList> split_span(Ref<SourceText> source, std::size_t begin, std::size_t end, int debug_level,
                              SourceIndex index, bool line_start = false) {
    ListBuilder builder;
    builder.list->source = std::move(source);
    return scan(builder, begin, end, debug_level, index, line_start);
}

struct SplitMemo {
    // Keys are views into the sources of the lists they map to.
    std::unordered_map<std::string_view, Ref<StatementList>> lists;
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

Ref<StatementList> split_fresh(std::string_view text, int debug_level, std::string_view name) {
    auto source = make_ref<SourceText>(std::string(text));
    source->name = std::string(name);
    std::size_t size = source->bytes.size();
    return split_span(std::move(source), 0, size, debug_level, SourceIndex{});
}

Ref<StatementList> split_source(std::string_view text, std::string_view name) {
    SplitMemo& m = memo();
    auto found = m.lists.find(text);
    if (found != m.lists.end() && found->second->source->name == name) return found->second;
    Ref<StatementList> list = split_fresh(text, 0, name);
    if (found != m.lists.end()) {
        m.lists.erase(found);  // the same text under another name: the newer one is kept
    } else {
        if (m.text_bytes + text.size() > memo_byte_limit || m.lists.size() >= memo_entry_limit) clear_split_memo();
        m.text_bytes += text.size();
    }
    m.lists.emplace(std::string_view(list->source->bytes), list);
    return list;
}

// Below this size a part is scanned as it stands: the partners pay off only
// where long bracketed stretches would otherwise be scanned level by level.
constexpr std::size_t partner_threshold = 4096;

Ref<StatementList> split_region(SourceText& source, std::string_view region) {
    std::size_t begin = source.offset_of(region);
    SourceIndex index = region.size() >= partner_threshold ? index_of(source) : SourceIndex{};
    return split_span(Ref<SourceText>(&source), begin, begin + region.size(), 0, index);
}

std::string_view strip_ends(std::string_view text) {
    if (text.size() < 2) return std::string_view();
    return text.substr(1, text.size() - 2);
}

const StatementList& split_inner_now(const Token& token) {
    token.inner = split_region(*token.source, strip_ends(token.text));
    return *token.inner;
}

Ref<StatementList> split_per_statement(std::string text, std::string_view name) {
    if (text.size() >= SourceText::no_partner) return split_fresh(text, 0, name);  // offsets past 32 bits
    SpanBuilder builder;
    builder.list->source = make_ref<SourceText>(std::move(text));
    builder.list->source->name = std::string(name);
    const std::string& bytes = builder.list->source->bytes;
    std::size_t size = bytes.size();
    // No more statements than lines: room for them all at once, which a big
    // text would otherwise need twice over while the spans grow.
    builder.list->spans.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    return scan(builder, 0, size, 0, SourceIndex{}, false);
}

Ref<StatementList> split_spanned_statement(const StatementList& list, const StatementSpan& span) {
    SourceText& source = *list.source;
    std::size_t size = span.end - span.begin;
    SourceIndex index = size >= partner_threshold ? index_of(source) : SourceIndex{};
    return split_span(list.source, span.begin, span.end, 0, index, span.begin > 0);
}

void clear_split_memo() {
    memo().lists.clear();
    memo().text_bytes = 0;
}
