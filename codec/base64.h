// codec/base64.h — strict Base64 (standard alphabet, "=" padding) over byte strings.
#pragma once
#include <string>
#include <string_view>

// Encodes any bytes; the result has 4 * ceil(n / 3) characters and no line breaks.
std::string base64_encode(std::string_view bytes);

// Decodes strictly: no character outside the alphabet is skipped. Raises a
// runtime VelkError for a size not divisible by 4, for more than two "=" among
// the last four characters, or for any invalid character (checked in that order).
std::string base64_decode(std::string_view text);
