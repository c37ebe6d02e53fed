// core/statement.h — what the splitter produces: tokens, statements, statement lists.
// Split results are immutable and shared: the same text always gives the same
// StatementList object from the splitter's memo. Tokens carry memo slots for work
// that depends only on their text (their own inner split, their name lookup).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "value/name.h"
#include "value/ref.h"
#include "value/shared_text.h"

struct StatementList;
struct CallShape;

struct Token {
    std::string text;
    // Memo: the split of text without its first and last character (block bodies,
    // parenthesised expressions, argument lists).
    mutable Ref<StatementList> inner;
    // Memo: the interned name equal to text, or nullptr while none exists; when
    // null, name_generation_seen says for which name generation that was checked.
    mutable Name name = nullptr;
    mutable std::uint64_t name_generation_seen = UINT64_MAX;
    // Memo: which statement keyword the token is (-1 none, -2 not checked yet).
    mutable signed char keyword = -2;
    // Memo: what a literal token reads as (0 not read yet, 1 integer, 2 float,
    // 3 string: the text without its quotes, 4 function: the whole token; the
    // text is shared with every Value made from it).
    mutable signed char literal_kind = 0;
    mutable SharedText literal_text;
    mutable std::int64_t literal_integer = 0;
    mutable long double literal_float = 0.0L;
    // Memo: the pieces of a call token ("$callee$(args)$L(names)").
    mutable Ref<CallShape> call_shape;
};

struct Statement {
    std::vector<Token> tokens;         // every token, empty ones included
    std::vector<const Token*> words;   // the non-empty tokens, in order
};

struct StatementList : RefCounted {
    std::vector<Statement> statements;
};

// A call token cut at its "$" bytes: the callee expression, the split argument
// list and the split pass-list, each present or not.
struct CallShape : RefCounted {
    Token callee;
    bool has_arguments = false;
    bool arguments_empty = false;  // "$f$()": an empty argument text passes nothing
    Ref<StatementList> arguments;
    bool has_pass_list = false;
    Ref<StatementList> pass_list;
};
