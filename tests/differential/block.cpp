// tests/differential/block.cpp — the text of generated statements.
#include "block.h"

namespace {

void render_into(const Block& block, int indent, std::string& out) {
    std::string pad(static_cast<std::size_t>(indent) * 4, ' ');
    for (const Stmt& stmt : block) {
        out += pad + stmt.open + "\n";
        // A line without a closing text stands alone; a braced body is written one level deeper,
        // four more spaces, and its closing line goes back to the opening line's indentation.
        if (!stmt.has_body()) continue;
        render_into(stmt.body, indent + 1, out);
        out += pad + stmt.close + "\n";
    }
}

}  // namespace

std::string render_block(const Block& block, int indent) {
    std::string out;
    render_into(block, indent, out);
    return out;
}
