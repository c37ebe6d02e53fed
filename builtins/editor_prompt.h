// builtins/editor_prompt.h — turning the text left before the cursor into the
// line editor's prompt, with the columns it fills on the console.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct EditorPrompt {
    std::string text;     // for the editor: colour sequences between two markers
    std::size_t columns;  // console columns the visible characters fill
};

// Colour sequences (ESC [ ... m) stay in the prompt, each between two marker
// characters, so the editor writes them without counting them as columns; the
// bell and the other control characters that do not move the cursor are left
// out, as is the marker itself. Text that is not valid UTF-8 is shown as
// U+FFFD when `utf8` is true and as "?" otherwise, since the editor refuses a
// prompt it cannot decode. Gives nothing when the text moves the cursor in a
// way a prompt cannot repeat: any other escape sequence, a backspace, a
// vertical move.
// Columns are counted with wcwidth in the calling thread's locale.
std::optional<EditorPrompt> editor_prompt(std::string_view line, char marker, bool utf8);
