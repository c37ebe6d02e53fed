// tests/unit/syntax/split_per_statement_test.cpp — a text split a statement at
// a time gives the statements the whole split gives, and the same error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "syntax/splitter.h"

namespace {

using Words = std::vector<std::vector<std::string>>;

// Statements without words are left out, since the one-by-one split counts such statements through
// empties_before and trailing_empties instead of giving them spans.
Words words_of_whole(const std::string& text) {
    Words out;
    for (const Statement& statement : split_source(text)->statements) {
        if (statement.words.empty()) continue;
        auto& words = out.emplace_back();
        for (const Token* word : statement.words) words.emplace_back(word->text);
    }
    return out;
}

// Splits each span on its own, which must yield exactly one statement, and rebuilds the statement
// count from the trailing empties plus, for each span, the empties before it and the span itself.
// For "x = 1\n" the whole split has two statements, so one span with none before it requires one
// trailing empty.
Words words_one_by_one(const std::string& text, std::uint32_t& statements) {
    Words out;
    Ref<StatementList> list = split_per_statement(text, "<text>");
    statements = list->trailing_empties;
    for (const StatementSpan& span : list->spans) {
        Ref<StatementList> one = split_spanned_statement(*list, span);
        EXPECT_EQ(one->statements.size(), 1u);
        auto& words = out.emplace_back();
        for (const Token* word : one->statements.front().words) words.emplace_back(word->text);
        statements += span.empties_before + 1;
    }
    return out;
}

TEST(SplitPerStatement, GivesTheStatementsOfTheWholeSplit) {
    // The texts mix indentation, lines of blanks only, CRLF line ends, brackets spanning several
    // lines, and 5000 blanks of indentation before a long bracket.
    const std::string texts[] = {
        "",
        "x = 1",
        "x = 1\n",
        "  x = 1\n  y = 2\n\n\n   \t \nz = 3\n\n",
        "compare (x == 1) {\n    y = \"a b\"\n}\n$print$(y)",
        "a  b\r\nc\r\n",
        "f = {\n    end (arg0 + (1\n    + 2))\n}\n\nx = 'it''s'\n ",
        "t = \"(\"\nu = \")\"",
        std::string(5000, ' ') + "x = (" + std::string(5000, 'a') + ")\ny = 2",
    };
    for (const std::string& text : texts) {
        std::uint32_t statements = 0;
        EXPECT_EQ(words_one_by_one(text, statements), words_of_whole(text)) << text;
        EXPECT_EQ(statements, split_source(text)->statements.size()) << text;
    }
}

TEST(SplitPerStatement, RaisesTheErrorOfTheWholeSplit) {
    // For each text left open, both splits must throw and give equal messages and locations; a
    // non-empty whole shows that the whole split did throw.
    for (const char* text : {"x = (1 + 2", "a = 1\nb = \"open\nc = 3", "f = {\n    x = 1\n"}) {
        std::string whole;
        std::string one_by_one;
        try {
            split_source(text, "<text>");
        } catch (const ParseError& error) {
            whole = error.message + " " + error.where;
        }
        try {
            split_per_statement(text, "<text>");
        } catch (const ParseError& error) {
            one_by_one = error.message + " " + error.where;
        }
        EXPECT_FALSE(whole.empty()) << text;
        EXPECT_EQ(one_by_one, whole) << text;
    }
}

}  // namespace
