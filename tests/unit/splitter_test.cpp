// tests/unit/splitter_test.cpp — the source splitter: statements, tokens, the
// delimiter contexts and the parse error's depth suffix.
#include <gtest/gtest.h>

#include "core/error.h"
#include "core/splitter.h"

namespace {

using Tokens = std::vector<std::vector<std::string>>;

// Reduces each statement of split_source's result to the texts of all its tokens, empty ones
// included, so an expected split can be written as nested string lists with one inner list per
// statement.
Tokens split(const std::string& text) {
    Tokens out;
    for (const Statement& s : split_source(text)->statements) {
        std::vector<std::string> tokens;
        for (const Token& t : s.tokens) tokens.push_back(t.text);
        out.push_back(tokens);
    }
    return out;
}

struct SplitCase {
    std::string text;
    Tokens expected;
};

TEST(Splitter, SplitsStatementsAndTokens) {
    // Empty text still gives one statement holding one empty token. Each extra blank between
    // words, and each blank before a line end or on the first line, adds an empty token, while
    // indentation after a newline is dropped. A carriage return stays in its token, and brackets
    // or quotes keep blanks and newlines inside one token.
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
    // After the opening brace the quote opens nothing, so the first } closes the token after four
    // characters and x follows as a token of its own.
    EXPECT_EQ(split("{ \"} x"), (Tokens{{"{ \"}", "x"}}));
}

TEST(Splitter, BlockBodyIndentationIsSkippedWhenSplitAgain) {
    Ref<StatementList> outer = split_source("f = {\n    a = 1\n\tb = 2\n}");
    const Token& block = outer->statements[0].tokens[2];
    const StatementList& body = split_inner(block);
    ASSERT_EQ(body.statements.size(), 4u);
    EXPECT_EQ(body.statements[1].tokens[0].text, "a");
    EXPECT_EQ(body.statements[2].tokens[0].text, "b");
}

TEST(Splitter, WordsSkipEmptyTokens) {
    Ref<StatementList> list = split_source("a  b ");
    const Statement& s = list->statements[0];
    ASSERT_EQ(s.words.size(), 2u);
    EXPECT_EQ(s.words[0]->text, "a");
    EXPECT_EQ(s.words[1]->text, "b");
}

// The suffix gives the depths left open at the end as braces/parens/double quotes/single quotes,
// then a field that is 0 in every case here. In the second case the ) closes the parenthesis, the
// first quote having opened nothing inside it, and the second quote then opens a string that never
// ends, giving 0/0/1/0/0/.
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

// Equal text gives the very same StatementList, whether it is passed as a literal or as a
// std::string.
TEST(Splitter, IdenticalTextsShareOneResult) {
    Ref<StatementList> a = split_source("x = 1\ny = 2");
    Ref<StatementList> b = split_source(std::string("x = 1\ny = 2"));
    EXPECT_EQ(a.get(), b.get());
}

TEST(Splitter, ZeroBytesAreOrdinaryCharacters) {
    // The length 5 keeps the zero byte, which splits nothing: the first token is the three bytes
    // a, zero, b.
    std::string text("a\0b c", 5);
    Tokens tokens = split(text);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0][0], std::string("a\0b", 3));
}

}  // namespace
