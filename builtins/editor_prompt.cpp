// builtins/editor_prompt.cpp — building the line editor's prompt from the text
// already on the cursor's line: colour sequences marked as taking no columns,
// tabs expanded, anything the editor cannot redraw refused.
#include "builtins/editor_prompt.h"

#include <wchar.h>

namespace {

constexpr char escape = '\x1b';
constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the UTF-8 sequence at `at` with its code point, or 0 when the
// bytes there are not one (a stray byte, a cut or overlong sequence, a
// surrogate, a code point past U+10FFFF).
std::size_t utf8_sequence(std::string_view text, std::size_t at, char32_t& code) {
    unsigned char lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (lead >= 0xF5 || length == 0 || at + length > text.size()) return 0;
    code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

std::size_t columns_of(char32_t code) {
    int width = wcwidth(static_cast<wchar_t>(code));
    return width < 0 ? 1 : static_cast<std::size_t>(width);
}

// The end of the escape sequence starting at `at`, when it is a colour
// sequence (ESC [ parameters m); 0 otherwise.
std::size_t colour_sequence_end(std::string_view text, std::size_t at) {
    if (at + 1 >= text.size() || text[at + 1] != '[') return 0;
    std::size_t i = at + 2;
    while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == ';' || text[i] == ':')) ++i;
    if (i < text.size() && text[i] == 'm') return i + 1;
    return 0;
}

// Control characters that leave the cursor where it is and print nothing.
bool is_silent_control(unsigned char c) {
    return c < 0x20 && c != '\b' && c != '\n' && c != '\v' && c != '\f' && c != '\r' && c != '\t' && c != 0x1b;
}

}  // namespace

std::optional<EditorPrompt> editor_prompt(std::string_view line, char marker, bool utf8) {
    EditorPrompt prompt{std::string(), 0};
    std::size_t i = 0;
    while (i < line.size()) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        if (line[i] == marker) {
            ++i;
        } else if (c == escape) {
            std::size_t end = colour_sequence_end(line, i);
            if (end == 0) return std::nullopt;
            prompt.text += marker;
            prompt.text.append(line.substr(i, end - i));
            prompt.text += marker;
            i = end;
        } else if (c == '\t') {
            do {
                prompt.text += ' ';
                ++prompt.columns;
            } while (prompt.columns % 8 != 0);
            ++i;
        } else if (is_silent_control(c) || c == 0x7F) {
            ++i;
        } else if (c < 0x20) {
            return std::nullopt;
        } else if (c < 0x80) {
            prompt.text += static_cast<char>(c);
            ++prompt.columns;
            ++i;
        } else {
            char32_t code = 0;
            std::size_t length = utf8 ? utf8_sequence(line, i, code) : 0;
            if (length == 0) {
                prompt.text.append(utf8 ? replacement : std::string_view("?"));
                ++prompt.columns;
                ++i;
            } else {
                prompt.text.append(line.substr(i, length));
                prompt.columns += columns_of(code);
                i += length;
            }
        }
    }
    return prompt;
}
