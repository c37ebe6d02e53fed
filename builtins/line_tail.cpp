// builtins/line_tail.cpp — keeping the text print left on the current console
// line. Only print's "nah" mode does any work here; the other modes just mark
// a fresh line, so printing whole lines costs nothing more than before.
#include "builtins/line_tail.h"

namespace {

// Longer text than this is no prompt; the editor then starts without one.
constexpr std::size_t max_tail = 4096;

std::string g_tail;
bool g_known = true;

}  // namespace

void note_text_without_line_end(std::string_view text) {
    std::size_t last_start = text.find_last_of("\n\r");
    if (last_start != std::string_view::npos) {
        g_tail.assign(text.substr(last_start + 1));
        g_known = true;
    } else {
        g_tail.append(text);
    }
    if (g_tail.size() > max_tail) {
        g_tail.clear();
        g_known = false;
    }
}

void note_line_start() {
    g_tail.clear();
    g_known = true;
}

void note_cursor_moved() {
    g_tail.clear();
    g_known = false;
}

std::optional<std::string_view> line_before_cursor() {
    if (!g_known) return std::nullopt;
    return std::string_view(g_tail);
}
