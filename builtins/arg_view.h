// builtins/arg_view.h — reading a builtin's argument as text or bytes without
// copying it when it already has that form. Big texts (whole files, Base64
// payloads) pass through the host builtins by reference this way; the other
// tags are converted into a holder the caller keeps alive.
#pragma once
#include <string>
#include <string_view>

#include "value/table.h"

// The text of argument `index` (as value_to_text on a copy would give it).
std::string_view arg_text_view(VariableTable& table, int index, std::string& holder);

// The bytes of argument `index` (as value_to_bytes on a copy would give them):
// the payload of a "bytes" Value, empty for every other tag.
std::string_view arg_bytes_view(VariableTable& table, int index);
