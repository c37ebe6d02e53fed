// syntax/statement.h — what the splitter produces: tokens, statements, statement lists.
// Split results are immutable and shared: the same text always gives the same
// StatementList object from the splitter's memo. Tokens are views into the
// source text the list holds. Tokens carry memo slots for work
// that depends only on their text (their own inner split, their name lookup).
#pragma once
#include <span>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/memo_slot.h"
#include "base/name.h"
#include "base/ref.h"
#include "syntax/shared_text.h"
#include "syntax/source_text.h"

struct StatementList;
struct CallShape;

// The thirteen statement keywords, in a fixed order, and the two memo states of
// a token that is not (or not yet known to be) one of them.
enum class Keyword : signed char {
    Compare, Each, Until, End, Add, Remove, List, Where, Index, Exec, Also, Class, Delete,
    None,       // checked: the token is no keyword
    Unchecked,  // not checked yet
};

// What a literal token has been read as, once it has been read.
enum class LiteralMemo : signed char {
    Unread,
    Integer,   // literal_integer
    Float,     // literal_float
    String,    // literal_text: the token without its quotes
    Function,  // literal_text: the whole brace token
};

struct Token {
    std::string_view text;       // a view into the source's bytes
    SourceText* source = nullptr;  // kept alive by the StatementList holding the token
    // Memo: the split of text without its first and last character (block bodies,
    // parenthesised expressions, argument lists).
    mutable Ref<StatementList> inner;
    // Memo: the interned name equal to text, or nullptr while none exists; when
    // null, name_generation_seen says for which name generation that was checked.
    mutable Name name = nullptr;
    mutable std::uint64_t name_generation_seen = UINT64_MAX;
    // Memo: which statement keyword the token is.
    mutable Keyword keyword = Keyword::Unchecked;
    // Memo: what a literal token reads as; the text is shared with every Value
    // made from it.
    mutable LiteralMemo literal_kind = LiteralMemo::Unread;
    // Memo: where in an object's table the member this token names was found
    // the last time (a name in an attribute path).
    mutable std::uint16_t member_place = 0;
    mutable SharedText literal_text;
    mutable std::int64_t literal_integer = 0;
    mutable long double literal_float = 0.0L;
    // Memo: the pieces of a call token ("$callee$(args)$L(names)").
    mutable Ref<CallShape> call_shape;
    // Memo: the token's compiled form as an expression, made by the interpreter.
    mutable MemoSlot compiled;
};

struct Statement {
    std::vector<Token> tokens;         // every token, empty ones included
    std::vector<const Token*> words;   // the non-empty tokens, in order
    // Memo: what the statement is and its parts, made by the interpreter.
    mutable MemoSlot compiled;
};

// A statement with words, and how many empty statements stand right before it.
struct WordedStatement {
    const Statement* statement;
    std::uint32_t empties_before;
};

// Where a statement with words stands in its source ([begin, end), without
// its line break), and how many statements without words stand right before
// it.
struct StatementSpan {
    std::uint32_t begin;
    std::uint32_t end;
    std::uint32_t empties_before;
};

struct StatementList : RefCounted {
    Ref<SourceText> source;  // the text every token of the list is a view into
    std::vector<Statement> statements;
    // The same statements without the empty ones, which a run can pass over
    // when they have nothing to do, and how many empty ones end the list.
    std::vector<WordedStatement> worded;
    std::uint32_t trailing_empties = 0;
    // A list split per statement (split_per_statement) holds no statements
    // but the spans of those with words; trailing_empties counts as above.
    bool split_per_statement = false;
    std::vector<StatementSpan> spans;
};

// A text cut from a call token, its argument text or its pass-list text: a
// stretch of the token when its pieces stand side by side there (or empty),
// else the pieces joined.
struct CallText {
    std::string_view stretch;
    std::string joined;
    bool is_joined = false;

    std::string_view text() const { return is_joined ? std::string_view(joined) : stretch; }
};

// A call token cut at its "$" bytes: the callee expression, the argument text
// and the pass-list text, each present or not. The two texts are split when
// the call first needs them, which is when the language splits them: the
// argument text once the callee is evaluated, the pass-list text once the
// arguments are; a split that fails raises the splitter's error then.
struct CallShape : RefCounted {
    Token callee;  // a view into the call token's own text
    bool has_arguments = false;
    bool has_pass_list = false;
    CallText argument_text;
    CallText pass_text;
    // Made by the first split of the argument text.
    mutable bool arguments_split = false;
    mutable bool arguments_empty = false;  // "$f$()": an empty argument text passes nothing
    mutable Ref<StatementList> arguments;
    mutable std::uint32_t argument_count = 0;  // the tokens of the argument list, or 0 when it passes nothing
    // Made by the first split of the pass-list text.
    mutable Ref<StatementList> pass_list;
    // Memo: the call's compiled form, made by the interpreter.
    mutable MemoSlot compiled;
};

// The interned name equal to the token's text, or nullptr while no table has
// bound that name (memoised in the token).
Name find_token_name(const Token& token);
inline Name token_name(const Token& token) {
    if (token.name) return token.name;
    if (token.name_generation_seen == name_generation()) return nullptr;  // checked since the last new name
    return find_token_name(token);
}

// The texts of the statement keywords, in the order of Keyword.
std::span<const char* const> statement_keyword_texts();

// The statement keyword the token is, or Keyword::None (memoised in the token).
Keyword find_keyword(const Token& token);
inline Keyword keyword_of(const Token& token) {
    if (token.keyword != Keyword::Unchecked) return token.keyword;
    return find_keyword(token);
}
