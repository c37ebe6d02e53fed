// value/lz77_tokens.cpp — writing LZ77 tokens into the little-endian container.
#include "value/lz77_tokens.h"

namespace {

// Writes the low `size` bytes of value, least significant byte first.
void put_le(char* dst, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) dst[i] = static_cast<char>(value >> (8 * i));
}

}  // namespace

std::string lz77_write_tokens(const std::vector<Lz77Token>& tokens) {
    // The layout is an 8-byte token count, then 9 bytes per token: a 4-byte offset, a 4-byte
    // length, and the next byte. Two tokens give 8 + 18 = 26 bytes.
    std::string out(kLz77HeaderSize + kLz77TokenSize * tokens.size(), '\0');
    put_le(out.data(), tokens.size(), 8);
    char* dst = out.data() + kLz77HeaderSize;
    for (const Lz77Token& token : tokens) {
        put_le(dst, static_cast<std::uint32_t>(token.offset), 4);
        put_le(dst + 4, static_cast<std::uint32_t>(token.length), 4);
        dst[8] = static_cast<char>(token.next);
        dst += kLz77TokenSize;
    }
    return out;
}
