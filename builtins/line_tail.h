// builtins/line_tail.h — what stands on the console line before the cursor:
// the text print wrote since the last line end or carriage return, which the
// line editor takes over as its prompt.
#pragma once
#include <optional>
#include <string>
#include <string_view>

// Print wrote this text and left the cursor after it ("nah").
void note_text_without_line_end(std::string_view text);
// The cursor is back at the start of a line (a line end or a carriage return).
void note_line_start();
// The cursor was placed somewhere unknown (a cursor-position sequence).
void note_cursor_moved();

// The text before the cursor on its line, or nothing when it cannot be known.
std::optional<std::string_view> line_before_cursor();
