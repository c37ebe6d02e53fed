// codec/lz77_tokens.h — the LZ77 token record, the codec's constants, the
// match-length rule shared by both compressors, and container writing.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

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

// `value` with its bytes in little-endian order in memory.
inline std::uint32_t lz77_little_endian(std::uint32_t value) {
    if constexpr (std::endian::native == std::endian::big)
        value = (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
    return value;
}

// A container being written: start it, put the tokens in order, then finish
// it, which fills in the token count and returns the bytes.
struct Lz77Writer {
    std::string bytes;  // header and tokens, plus spare room at the end
    std::size_t used;   // bytes written so far
};

Lz77Writer lz77_start_container(std::size_t expected_tokens);
void lz77_grow_container(Lz77Writer& writer);
std::string lz77_finish_container(Lz77Writer& writer);

inline void lz77_put_token(Lz77Writer& writer, const Lz77Token& token) {
    if (writer.bytes.size() - writer.used < kLz77TokenSize) lz77_grow_container(writer);
    char* dst = writer.bytes.data() + writer.used;
    const std::uint32_t fields[2] = {lz77_little_endian(static_cast<std::uint32_t>(token.offset)),
                                     lz77_little_endian(static_cast<std::uint32_t>(token.length))};
    std::memcpy(dst, fields, 8);
    dst[8] = static_cast<char>(token.next);
    writer.used += kLz77TokenSize;
}
