// codec/lz77_decompress.cpp — reading the LZ77 container and rebuilding the
// bytes. A first pass validates every token and sums the output size, so the
// output is allocated once and nothing is produced from a malformed container;
// the second pass copies, never reading outside the bytes already written.
#include "codec/lz77.h"

#include <cstring>

#include "base/error.h"
#include "base/run_limits.h"
#include "codec/lz77_tokens.h"

namespace {

std::uint64_t get_le(const char* src, int size) {
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(src[i]);
    return value;
}

Lz77Token read_token(const char* src) {
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(get_le(src, 4))),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(get_le(src + 4, 4))),
            static_cast<unsigned char>(src[8])};
}

// Far beyond any real output; keeps the size sum from overflowing.
constexpr std::uint64_t kMaxOutput = std::uint64_t(1) << 48;

[[noreturn]] void malformed(const std::string& what) {
    raise_error(ErrorKind::Error, "malformed LZ77 data: " + what);
}

// The token count, after checking that the container holds exactly that many
// tokens (compared by division, so a huge count cannot overflow).
std::uint64_t checked_token_count(std::string_view container) {
    if (container.size() < kLz77HeaderSize)
        malformed("shorter than the 8-byte header");
    const std::uint64_t count = get_le(container.data(), 8);
    const std::size_t body = container.size() - kLz77HeaderSize;
    if (body % kLz77TokenSize != 0 || count != body / kLz77TokenSize)
        malformed("header announces " + std::to_string(count) + " tokens but " +
                  std::to_string(body) + " bytes of tokens follow");
    return count;
}

// Output size of the whole container; raises on a copy reaching outside it.
std::uint64_t checked_output_size(const char* tokens, std::uint64_t count) {
    std::uint64_t size = 0;
    for (std::uint64_t k = 0; k < count; ++k) {
        const Lz77Token token = read_token(tokens + k * kLz77TokenSize);
        if (token.length > 0) {
            if (token.offset <= 0 || std::uint64_t(token.offset) > size)
                malformed("token " + std::to_string(k) + " copies from offset " +
                          std::to_string(token.offset) + " with " + std::to_string(size) +
                          " bytes of output");
            size += std::uint64_t(token.length);
        }
        size += 1;
        if (size > kMaxOutput) malformed("output too large");
    }
    return size;
}

// Appends `length` bytes starting `offset` back; an overlapping copy repeats
// the bytes it has just written.
char* copy_back(char* out, std::size_t offset, std::size_t length) {
    const char* from = out - offset;
    if (offset >= length) {
        std::memcpy(out, from, length);
    } else {
        for (std::size_t i = 0; i < length; ++i) out[i] = from[i];
    }
    return out + length;
}

}  // namespace

std::string lz77_decompress(std::string_view container) {
    const std::uint64_t count = checked_token_count(container);
    const char* tokens = container.data() + kLz77HeaderSize;
    const std::uint64_t size = checked_output_size(tokens, count);
    check_allocation(static_cast<std::size_t>(size));
    std::string out;
    out.resize(static_cast<std::size_t>(size));
    char* dst = out.data();
    for (std::uint64_t k = 0; k < count; ++k) {
        const Lz77Token token = read_token(tokens + k * kLz77TokenSize);
        if (token.length > 0) dst = copy_back(dst, std::size_t(token.offset), std::size_t(token.length));
        *dst++ = static_cast<char>(token.next);
    }
    return out;
}
