// tests/differential/block.h — generated statements as a small tree, and
// their text.
//
// A statement is one line, or a line that opens a braced body followed by
// the body's statements and a closing line (a function literal, a class, a
// compare, until or each body, a block run inside an expression).
#pragma once

#include <string>
#include <vector>

struct Stmt {
    std::string open;        // the line, or the line that ends with "{"
    std::vector<Stmt> body;  // the braced body, when close is not empty
    std::string close;       // "}" and what follows it on the closing line

    static Stmt line(std::string text) { return Stmt{std::move(text), {}, {}}; }
    static Stmt block(std::string open, std::vector<Stmt> body, std::string close = "}") {
        return Stmt{std::move(open), std::move(body), std::move(close)};
    }
    bool has_body() const { return !close.empty(); }
};

using Block = std::vector<Stmt>;

// The text of the statements, four spaces of indentation per level, each
// line ended by a line feed.
std::string render_block(const Block& block, int indent = 0);
