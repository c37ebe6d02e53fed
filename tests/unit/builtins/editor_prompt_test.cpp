// tests/unit/builtins/editor_prompt_test.cpp — the line editor's prompt made
// from the text before the cursor, and the note print keeps of that text.
#include <gtest/gtest.h>
#include <locale.h>

#include <string>

#include "builtins/editor_prompt.h"
#include "builtins/line_tail.h"

namespace {

// Wide characters count two columns only in a UTF-8 locale.
struct Utf8Locale {
    // newlocale gives null when C.UTF-8 is not installed; the test then stops at its ASSERT
    // instead of counting columns in the wrong locale.
    locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    // uselocale changes only this thread's locale and returns the one it replaces, so the old
    // locale can be put back.
    locale_t previous = locale ? uselocale(locale) : static_cast<locale_t>(0);
    // The previous locale is restored before the new one is freed, since freeing a locale the
    // thread still uses is undefined.
    ~Utf8Locale() {
        if (previous) uselocale(previous);
        if (locale) freelocale(locale);
    }
};

// Columns count only what is printed. In the red warning, each escape is wrapped in the marker
// byte and counts zero, leaving "/d" 2 + " !stdlib" 8 + " $ " 3 = 13. The tab after "ab" pads to
// column 8, and "c" makes 9. Each invalid byte becomes a three-byte sequence counting one column,
// so the cut pair gives 2 and the three bytes of the surrogate give 3.
TEST(EditorPrompt, MarksColoursAndCountsColumns) {
    Utf8Locale utf8;
    ASSERT_TRUE(utf8.locale);
    struct Case {
        const char* name;
        std::string line;
        std::string prompt;
        std::size_t columns;
    };
    const Case cases[] = {
        {"empty", "", "", 0},
        {"plain", "dir $ ", "dir $ ", 6},
        {"the shell's red warning", "/d\x1b[31m !stdlib\x1b[0m $ ", "/d\1\x1b[31m\1 !stdlib\1\x1b[0m\1 $ ", 13},
        {"colour at the end", "> \x1b[1;32m", "> \1\x1b[1;32m\1", 2},
        {"bell, marker and delete print nothing", "a\a\1b\x7f", "ab", 2},
        {"tab to the next multiple of 8", "ab\tc", "ab      c", 9},
        {"UTF-8 text", "gr\xC3\xBC\xC3\x9F ", "gr\xC3\xBC\xC3\x9F ", 5},
        {"wide characters take two", "\xE6\x97\xA5> ", "\xE6\x97\xA5> ", 4},
        {"a stray byte", "a\xFF", "a\xEF\xBF\xBD", 2},
        {"a cut sequence", "\xE6\x97", "\xEF\xBF\xBD\xEF\xBF\xBD", 2},
        {"an overlong sequence", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", 2},
        {"a surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 3},
    };
    for (const Case& c : cases) {
        // The marker is '\1' and the last argument turns UTF-8 handling on; the next test passes
        // false.
        std::optional<EditorPrompt> prompt = editor_prompt(c.line, '\1', true);
        ASSERT_TRUE(prompt) << c.name;
        EXPECT_EQ(prompt->text, c.prompt) << c.name;
        EXPECT_EQ(prompt->columns, c.columns) << c.name;
    }
}

// Without UTF-8, each of the two high bytes becomes '?' and counts one column, and '!' makes 3.
// The colour escape is still wrapped in markers.
TEST(EditorPrompt, WithoutUtf8EveryOtherByteIsAQuestionMark) {
    std::optional<EditorPrompt> prompt = editor_prompt("\xC3\xBC\x1b[31m!", '\1', false);
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->text, "??\1\x1b[31m\1!");
    EXPECT_EQ(prompt->columns, 3u);
}

// Only colour escapes are accepted. Screen clears, cursor moves, backspace, a title sequence, a
// vertical tab and an escape cut off before its final letter all give no prompt.
TEST(EditorPrompt, RefusesTextThatMovesTheCursor) {
    for (const char* line : {"a\x1b[2J", "a\x1b[5;1H", "ab\b", "a\x1b", "a\x1b[31", "a\x1b]0;title\a", "a\vb"}) {
        EXPECT_FALSE(editor_prompt(line, '\1', true)) << line;
    }
}

// The tail is process-wide state, so the test starts with note_line_start. A '\n' or '\r' inside
// noted text restarts the tail after it.
TEST(LineTail, FollowsTheTextAfterTheLastLineStart) {
    note_line_start();
    note_text_without_line_end("ab");
    note_text_without_line_end("cd");
    EXPECT_EQ(line_before_cursor(), "abcd");
    note_text_without_line_end("x\ny\rz");
    EXPECT_EQ(line_before_cursor(), "z");
    note_line_start();
    EXPECT_EQ(line_before_cursor(), "");

    // After a cursor move the tail is unknown until noted text brings a line end; text without one
    // leaves it unknown.
    note_cursor_moved();
    note_text_without_line_end("after a move");
    EXPECT_FALSE(line_before_cursor());
    note_text_without_line_end("known again\nprompt ");
    EXPECT_EQ(line_before_cursor(), "prompt ");

    // A tail of 5000 bytes is more than is kept, so it becomes unknown until the next line start.
    note_text_without_line_end(std::string(5000, 'x'));
    EXPECT_FALSE(line_before_cursor());
    note_line_start();
    EXPECT_EQ(line_before_cursor(), "");
}

}  // namespace
