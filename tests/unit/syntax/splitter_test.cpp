// tests/unit/syntax/splitter_test.cpp — the source splitter: statements, tokens, the
// delimiter contexts and the parse error's depth suffix.
#include <gtest/gtest.h>

#include "base/error.h"
#include "syntax/splitter.h"

namespace {

using Tokens = std::vector<std::vector<std::string>>;

// Flattens each statement of the split into its token texts, keeping empty tokens.
Tokens split(const std::string& text) {
    Tokens out;
    for (const Statement& s : split_source(text)->statements) {
        std::vector<std::string> tokens;
        for (const Token& t : s.tokens) tokens.emplace_back(t.text);
        out.push_back(tokens);
    }
    return out;
}

struct SplitCase {
    std::string text;
    Tokens expected;
};

TEST(Splitter, SplitsStatementsAndTokens) {
    // Each expected list holds one statement's tokens. "  a" gives two empty tokens before a
    // because blanks on the first line are not skipped, and ") } x" shows that a closer with no
    // opener is an ordinary character.
    const SplitCase cases[] = {
        {"", {{""}}},
        {"x = 5", {{"x", "=", "5"}}},
        {"x = \"((\"", {{"x", "=", "\"((\""}}},
        {"$print$(\"a b\")", {{"$print$(\"a b\")"}}},
        {"a  b", {{"a", "", "b"}}},
        {"x\n\n", {{"x"}, {""}, {""}}},
        {"a \nb", {{"a", ""}, {"b"}}},
        {"  a", {{"", "", "a"}}},
        {"x\n   y", {{"x"}, {"y"}}},
        {"x=\"a\"b", {{"x=\"a\"b"}}},
        {"compare (x == 1) {\n  y = 2\n}", {{"compare", "(x == 1)", "{\n  y = 2\n}"}}},
        {"a\r\nb", {{"a\r"}, {"b"}}},
        {"'it''s'", {{"'it''s'"}}},
        {") } x", {{")", "}", "x"}}},
        {"f (a\nb) c", {{"f", "(a\nb)", "c"}}},
        {"{(}", {{"{(}"}}},
        {"(\"{\")", {{"(\"{\")"}}},
        {"x\ty", {{"x", "y"}}},
    };
    for (const SplitCase& c : cases) {
        if (c.expected.empty()) continue;
        EXPECT_EQ(split(c.text), c.expected) << "text: " << c.text;
    }
}

TEST(Splitter, ClosingBraceInsideStringClosesTheBlock) {
    // Quotes are not recognised inside braces: the quoted } closes the block.
    EXPECT_THROW(split_source("compare (1) {\n$print$(\"}\")\n}"), ParseError);
    EXPECT_EQ(split("{ \"} x"), (Tokens{{"{ \"}", "x"}}));
}

// The block token keeps its lines as written. Split again, it gives four statements, the middle
// two starting with a and b, so both the four spaces and the tab before them are skipped.
TEST(Splitter, BlockBodyIndentationIsSkippedWhenSplitAgain) {
    Ref<StatementList> outer = split_source("f = {\n    a = 1\n\tb = 2\n}");
    const Token& block = outer->statements[0].tokens[2];
    const StatementList& body = split_inner(block);
    ASSERT_EQ(body.statements.size(), 4u);
    EXPECT_EQ(body.statements[1].tokens[0].text, "a");
    EXPECT_EQ(body.statements[2].tokens[0].text, "b");
}

// "a  b " has the tokens a, empty, b and a trailing empty one; words points only to a and b.
TEST(Splitter, WordsSkipEmptyTokens) {
    Ref<StatementList> list = split_source("a  b ");
    const Statement& s = list->statements[0];
    ASSERT_EQ(s.words.size(), 2u);
    EXPECT_EQ(s.words[0]->text, "a");
    EXPECT_EQ(s.words[1]->text, "b");
}

TEST(Splitter, ParseErrorReportsEachDepth) {
    const std::pair<std::string, std::string> cases[] = {
        {"x = (1 + 2", "0/1/0/0/0/"},
        {"$print$(\")\")", "0/0/1/0/0/"},
        {"{ {", "2/0/0/0/0/"},
        {"'abc", "0/0/0/1/0/"},
        {"f = { (", "1/0/0/0/0/"},
    };
    for (const auto& [text, suffix] : cases) {
        try {
            split_source(text);
            ADD_FAILURE() << "no parse error for " << text;
        } catch (const ParseError& error) {
            EXPECT_EQ(error.message, "parser error, markers over 1, grammatically not valid." + suffix) << text;
        }
    }
}

TEST(Splitter, IdenticalTextsShareOneResult) {
    Ref<StatementList> a = split_source("x = 1\ny = 2");
    Ref<StatementList> b = split_source(std::string("x = 1\ny = 2"));
    EXPECT_EQ(a.get(), b.get());
}

TEST(Splitter, ZeroBytesAreOrdinaryCharacters) {
    std::string text("a\0b c", 5);
    Tokens tokens = split(text);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0][0], std::string("a\0b", 3));
}

}  // namespace

namespace {

// The splitting rules applied one character at a time, as plainly as they
// can be written: the reference the memoised, skipping splitter must match.
Tokens reference_split(const std::string& text, std::string& error) {
    // Braces and parentheses count nesting, while the quote flags are only 0 or 1. Only the
    // outermost open context is followed: inside it only its own opener and closer change depth,
    // so a quote or parenthesis inside braces opens nothing.
    int braces = 0, parens = 0, dq = 0, sq = 0;
    // One statement exists before any character is read, so empty text gives one statement holding
    // one empty token.
    Tokens out(1);
    std::string token;
    // False at the start, so blanks opening the first line become empty tokens. It is set after
    // each top-level newline so that indentation on later lines is dropped.
    bool line_start = false;
    for (char c : text) {
        int depth = braces + parens + dq + sq;
        // A newline inside a bracket or quote stays in the token; only at depth zero does it end
        // both the token and the statement.
        if (c == '\n' && depth == 0) {
            out.back().push_back(token);
            out.emplace_back();
            token.clear();
            line_start = true;
            continue;
        }
        if (depth == 0) {
            if (c == '"') dq = 1;
            else if (c == '\'') sq = 1;
            else if (c == '{') braces = 1;
            else if (c == '(') parens = 1;
        } else if (dq) {
            if (c == '"') dq = 0;
        } else if (sq) {
            if (c == '\'') sq = 0;
        } else if (braces) {
            braces += c == '{' ? 1 : c == '}' ? -1 : 0;
        } else {
            parens += c == '(' ? 1 : c == ')' ? -1 : 0;
        }
        // The blank test comes after the depth update, so a blank inside any context is kept,
        // while at depth zero it ends the token. In "a  b" the second blank ends an empty token.
        bool blank = c == ' ' || c == '\t';
        if (blank && line_start) continue;
        token += c;
        line_start = false;
        if (braces + parens + dq + sq == 0 && blank) {
            token.pop_back();
            out.back().push_back(token);
            token.clear();
        }
    }
    // The last token is pushed even when empty, so "x\n\n" ends with two statements of one empty
    // token each.
    out.back().push_back(token);
    if (braces + parens + dq + sq != 0) {
        // Depths are written as braces/parens/double/single, then 0, matching the suffix that the
        // splitter's message ends with.
        error = std::to_string(braces) + "/" + std::to_string(parens) + "/" + std::to_string(dq) + "/" +
                std::to_string(sq) + "/0/";
    }
    return out;
}

TEST(Splitter, MatchesTheCharacterByCharacterRules) {
    // A fixed seed makes the 3000 texts the same on every run. Lengths run from 0 to 23
    // characters, drawn from letters, blank, tab, newline and each quote and bracket.
    const std::string alphabet = "ab \t\n\"'{}()";
    unsigned seed = 12345;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        std::size_t length = (seed = seed * 1103515245 + 12345) % 24;
        for (std::size_t i = 0; i < length; ++i) {
            seed = seed * 1103515245 + 12345;
            text += alphabet[(seed >> 16) % alphabet.size()];
        }
        std::string expected_error;
        Tokens expected = reference_split(text, expected_error);
        // A text the reference finds open must throw with the same depths, and one it accepts must
        // split into the same tokens.
        try {
            Tokens actual = split(text);
            EXPECT_TRUE(expected_error.empty()) << "no parse error for " << text;
            EXPECT_EQ(actual, expected) << "text: " << text;
        } catch (const ParseError& error) {
            EXPECT_EQ(error.message, "parser error, markers over 1, grammatically not valid." + expected_error)
                << "text: " << text;
        }
    }
}

// A split of a part of a text, done in place with the partners of the whole
// text's brackets and quotes, must equal a plain split of that part on its own.
TEST(Splitter, SplitsOfPartsMatchTheRules) {
    const std::string alphabet = "ab \t\n\"'{}(){}()";
    unsigned seed = 777;
    auto next = [&seed] { return (seed = seed * 1103515245 + 12345) >> 16; };
    for (int round = 0; round < 1000; ++round) {
        // Plain words in front make the parts long enough to be split with
        // the partners of the whole text.
        std::string text;
        // The filler is 4400 characters of "ab a". The begin offset falls in its first 8
        // characters, and the part reaches past the filler's end by up to length random
        // characters. For example, a begin of 3 and an extra of 5 give 4400 - 3 + 5 = 4402
        // characters.
        for (int i = 0; i < 1100; ++i) text += "ab a";
        std::size_t filler = text.size();
        std::size_t length = next() % 40;
        for (std::size_t i = 0; i < length; ++i) text += alphabet[next() % alphabet.size()];
        auto source = make_ref<SourceText>(text);
        std::size_t begin = next() % 8;
        std::size_t size = filler - begin + next() % (length + 1);
        std::string part = text.substr(begin, size);
        std::string expected_error;
        Tokens expected = reference_split(part, expected_error);
        try {
            Tokens actual;
            Ref<StatementList> list = split_region(*source, std::string_view(source->bytes).substr(begin, size));
            for (const Statement& s : list->statements) {
                actual.emplace_back();
                for (const Token& t : s.tokens) actual.back().emplace_back(t.text);
            }
            EXPECT_TRUE(expected_error.empty()) << "no parse error for " << part;
            EXPECT_EQ(actual, expected) << "part: " << part;
        } catch (const ParseError& error) {
            EXPECT_EQ(error.message, "parser error, markers over 1, grammatically not valid." + expected_error)
                << "part: " << part;
        }
    }
}

TEST(Splitter, NestedSplitsAreViewsIntoOneText) {
    Ref<StatementList> outer = split_source("f = {\n  g = (1 + (2 * 3))\n}");
    const Token& block = outer->statements[0].tokens[2];
    // Body statement 1 is g = (1 + (2 * 3)). Its third token is the outer parenthesis, whose inner
    // split gives 1, + and (2 * 3).
    const Token& expression = split_inner(block).statements[1].tokens[2];
    const Token& inner = split_inner(expression).statements[0].tokens[2];
    EXPECT_EQ(inner.text, "(2 * 3)");
    EXPECT_EQ(inner.source, outer->source.get());
    // The nested token still points at the one SourceText, and its offset there is 17, the length
    // of the text before (2 * 3).
    EXPECT_EQ(outer->source->offset_of(inner.text), std::string("f = {\n  g = (1 + ").size());
}

}  // namespace
