// value/lz77_tokens.h — the LZ77 token record, the codec's constants, the
// match-length rule shared by both compressors, and container writing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Lz77Token {
    std::int32_t offset;  // distance back from the end of the output, 0 for a literal
    std::int32_t length;  // bytes to copy before `next`, 0 for a literal
    unsigned char next;   // byte appended after the copy
};

constexpr std::size_t kLz77Window = 4096;
constexpr std::size_t kLz77MaxCopy = 18;
constexpr std::size_t kLz77HeaderSize = 8;
constexpr std::size_t kLz77TokenSize = 9;

// Longest copy allowed at `pos` of an n-byte input: at most 18, and it must
// leave the last input byte for `next`.
inline std::size_t lz77_copy_limit(std::size_t n, std::size_t pos) {
    const std::size_t room = n - 1 - pos;
    return room < kLz77MaxCopy ? room : kLz77MaxCopy;
}

// Number of bytes, up to `limit`, for which data[from + j] == data[pos + j].
// The source may run into the bytes being matched (from + j >= pos).
inline std::size_t lz77_match_length(const unsigned char* data, std::size_t from,
                                     std::size_t pos, std::size_t limit) {
    std::size_t j = 0;
    while (j < limit && data[from + j] == data[pos + j]) ++j;
    return j;
}

// The container bytes of a token list.
std::string lz77_write_tokens(const std::vector<Lz77Token>& tokens);
