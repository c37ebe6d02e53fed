// codec/lz77_tokens.cpp — managing the buffer of an LZ77 container being written.
#include "codec/lz77_tokens.h"

#include <utility>

// Capacity is reserved for the expected tokens up front, but the string is
// lengthened (and so zero-filled) a slice at a time, just ahead of the writes.
constexpr std::size_t kGrowStep = 64 * 1024;

Lz77Writer lz77_start_container(std::size_t expected_tokens) {
    Lz77Writer writer{std::string(), kLz77HeaderSize};
    writer.bytes.reserve(kLz77HeaderSize + kLz77TokenSize * expected_tokens);
    writer.bytes.resize(kLz77HeaderSize);
    return writer;
}

void lz77_grow_container(Lz77Writer& writer) {
    writer.bytes.resize(writer.bytes.size() + kGrowStep);
}

std::string lz77_finish_container(Lz77Writer& writer) {
    writer.bytes.resize(writer.used);
    const std::uint64_t count = (writer.used - kLz77HeaderSize) / kLz77TokenSize;
    for (int i = 0; i < 8; ++i) writer.bytes[i] = static_cast<char>(count >> (8 * i));
    return std::move(writer.bytes);
}
