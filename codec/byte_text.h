// codec/byte_text.h — the decimal text form of byte strings: every byte as
// three zero-padded decimal digits, concatenated without separators.
#pragma once
#include <string>
#include <string_view>

// Writes each byte as exactly three digits (000 to 255); k bytes give 3k characters.
std::string encode_byte_text(std::string_view bytes);

// Reads the text in groups of three characters (the last group may be shorter).
// Each group is read like strtol in base 10 (leading white space, optional sign,
// digits, the rest ignored) and its low 8 bits become one byte. A group without
// digits raises an invalid-argument VelkError "stoi"; nothing is returned then.
std::string decode_byte_text(std::string_view text);
