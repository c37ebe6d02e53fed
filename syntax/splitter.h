// syntax/splitter.h — split_source: cuts text into statements (at line breaks) and
// tokens (at spaces and tabs), keeping quoted, braced and parenthesised stretches
// together. Results are immutable and memoised: the same text gives the same list.
#pragma once
#include <string_view>

#include "syntax/statement.h"

// Raises ParseError when the delimiters are unbalanced at the end of the text.
// The name says where the text came from (a file, "<exec>", ...) in messages.
Ref<StatementList> split_source(std::string_view text, std::string_view name = "<text>");
// The same without the memo: for texts that are read once (list and object
// text), whose split need not outlive its use.
Ref<StatementList> split_fresh(std::string_view text, int debug_level = 0, std::string_view name = "<text>");
// Splits a part of a source text in place: the tokens are views into the same
// bytes. The region must lie inside the source's bytes.
Ref<StatementList> split_region(SourceText& source, std::string_view region);

// Splits a text that is run once (an included file) as far as a run needs it
// at first: the whole text is scanned (an unbalanced text raises here, before
// anything runs), but only where each statement stands is kept. The run
// splits each statement when it reaches it (split_spanned_statement) and lets
// it go when it is done: a big text costs its bytes and a few bytes a
// statement, not its tokens and compiled forms all at once.
Ref<StatementList> split_per_statement(std::string text, std::string_view name);
// The one statement of the span, split in place in the list's source.
Ref<StatementList> split_spanned_statement(const StatementList& list, const StatementSpan& span);

// The text without its first and last character ("" when shorter than two).
std::string_view strip_ends(std::string_view text);

// The split of a token's text without its first and last character, memoised
// in the token itself.
const StatementList& split_inner_now(const Token& token);
inline const StatementList& split_inner(const Token& token) {
    if (token.inner) return *token.inner;
    return split_inner_now(token);
}

// Drops every memoised split (used by tests and when the memo grows too big).
void clear_split_memo();
