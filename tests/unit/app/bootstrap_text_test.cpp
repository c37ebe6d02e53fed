// tests/unit/app/bootstrap_text_test.cpp — the carried bootstrap text: it matches
// app/bootstrap.VELK, its REPL literal decodes to app/shell.VELK, the shell's
// bonus literal decodes to app/bonus.VELK, and all three split cleanly.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/bootstrap_text.h"
#include "codec/base64.h"
#include "syntax/splitter.h"

namespace {

std::string source_file(const std::string& name) {
    std::ifstream in(std::string(VELK_TEXT_SOURCE_DIR) + "/app/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Literal {
    std::string rest;     // the text with the literal's content removed
    std::string content;  // what stood between the quotes
};

// Cuts out the content of the string literal that follows the prefix, such as
// the Base64 text after `REPL = "`.
Literal cut_literal(const std::string& text, const std::string& prefix) {
    std::size_t start = text.find(prefix);
    EXPECT_NE(start, std::string::npos) << prefix;
    if (start == std::string::npos) return {text, ""};
    start += prefix.size();
    std::size_t end = text.find('"', start);
    EXPECT_NE(end, std::string::npos) << prefix;
    return {text.substr(0, start) + text.substr(end), text.substr(start, end - start)};
}

TEST(BootstrapText, BeginsWithAnEmptyLine) {
    ASSERT_FALSE(bootstrap_text().empty());
    EXPECT_EQ(bootstrap_text().front(), '\n');
}

TEST(BootstrapText, CarriesTheSourcesNestedAsBase64) {
    Literal repl = cut_literal(std::string(bootstrap_text()), "REPL = \"");
    Literal bootstrap_source = cut_literal(source_file("bootstrap.VELK"), "REPL = \"");
    EXPECT_EQ(bootstrap_source.content, "@SHELL_BASE64@");
    EXPECT_EQ(repl.rest, bootstrap_source.rest);

    Literal bonus = cut_literal(base64_decode(repl.content), "bonus = \"");
    Literal shell_source = cut_literal(source_file("shell.VELK"), "bonus = \"");
    EXPECT_EQ(shell_source.content, "@BONUS_BASE64@");
    EXPECT_EQ(bonus.rest, shell_source.rest);

    EXPECT_EQ(base64_decode(bonus.content), source_file("bonus.VELK"));
    // The shell the program knows itself by is the one the bootstrap writes.
    EXPECT_EQ(shell_text(), base64_decode(repl.content));
}

// Splits the text and, recursively, every block and parenthesised token in it,
// as running the text would.
void split_all_levels(std::string_view text) {
    for (const Statement& statement : split_source(text)->statements) {
        for (const Token& token : statement.tokens) {
            if (!token.text.empty() && (token.text.front() == '{' || token.text.front() == '(')) {
                split_all_levels(strip_ends(token.text));
            }
        }
    }
}

TEST(BootstrapText, AllThreeTextsHaveBalancedDelimitersAtEveryLevel) {
    Literal repl = cut_literal(std::string(bootstrap_text()), "REPL = \"");
    std::string shell = base64_decode(repl.content);
    std::string bonus = base64_decode(cut_literal(shell, "bonus = \"").content);
    for (const std::string& text : {std::string(bootstrap_text()), shell, bonus}) {
        EXPECT_NO_THROW(split_all_levels(text));
    }
}

}  // namespace
