// codec/base64.cpp — table-driven Base64 encoder and strict decoder.
// Encoding maps each 12-bit half of a 3-byte group to two characters at once.
// Decoding uses one 256-entry table per character position whose entries are
// the 6-bit value already shifted into place; bytes outside the alphabet map
// to a marker above bit 23, so OR-ing the four entries of a group and testing
// the top byte detects any invalid character with one comparison.
#include "codec/base64.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "base/run_limits.h"

#include "base/error.h"

namespace {

constexpr char kAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint32_t kInvalid = 0xFF000000u;

constexpr std::array<char, 2 * 4096> make_pair_table() {
    std::array<char, 2 * 4096> table{};
    for (int i = 0; i < 4096; ++i) {
        table[2 * i] = kAlphabet[i >> 6];
        table[2 * i + 1] = kAlphabet[i & 63];
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> make_decode_table(int shift) {
    std::array<std::uint32_t, 256> table{};
    for (auto& entry : table) entry = kInvalid;
    for (std::uint32_t v = 0; v < 64; ++v)
        table[static_cast<unsigned char>(kAlphabet[v])] = v << shift;
    return table;
}

constexpr auto kPairs = make_pair_table();
constexpr auto kDecode0 = make_decode_table(18);
constexpr auto kDecode1 = make_decode_table(12);
constexpr auto kDecode2 = make_decode_table(6);
constexpr auto kDecode3 = make_decode_table(0);

[[noreturn]] void fail(const char* reason) {
    raise_error(ErrorKind::Runtime,
                std::string("Invalid base64 encoded data - ") + reason);
}

// The 24 bits of the first `count` characters at `in` (2 to 4), or a value
// with the top byte set when one of them is outside the alphabet.
std::uint32_t group_bits(const unsigned char* in, int count) {
    std::uint32_t bits = kDecode0[in[0]] | kDecode1[in[1]];
    if (count > 2) bits |= kDecode2[in[2]];
    if (count > 3) bits |= kDecode3[in[3]];
    return bits;
}

void encode_tail(const unsigned char* in, std::size_t rest, char* out) {
    std::uint32_t bits = std::uint32_t(in[0]) << 16;
    if (rest == 2) bits |= std::uint32_t(in[1]) << 8;
    std::memcpy(out, &kPairs[2 * (bits >> 12)], 2);
    out[2] = rest == 2 ? kAlphabet[(bits >> 6) & 63] : '=';
    out[3] = '=';
}

int count_padding(std::string_view text) {
    int padding = 0;
    for (std::size_t i = text.size() - 4; i < text.size(); ++i)
        padding += text[i] == '=';
    return padding;
}

}  // namespace

std::string base64_encode(std::string_view bytes) {
    const std::size_t groups = bytes.size() / 3;
    const std::size_t rest = bytes.size() % 3;
    check_allocation((groups + (rest != 0)) * 4);
    std::string out((groups + (rest != 0)) * 4, '\0');
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    char* dst = out.data();
    for (std::size_t g = 0; g < groups; ++g, in += 3, dst += 4) {
        const std::uint32_t bits = (std::uint32_t(in[0]) << 16) |
                                   (std::uint32_t(in[1]) << 8) | in[2];
        std::memcpy(dst, &kPairs[2 * (bits >> 12)], 2);
        std::memcpy(dst + 2, &kPairs[2 * (bits & 0xFFF)], 2);
    }
    if (rest != 0) encode_tail(in, rest, dst);
    return out;
}

std::string base64_decode(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() % 4 != 0) fail("Size not divisible by 4");
    const int padding = count_padding(text);
    if (padding > 2) fail("Found more than 2 padding signs");

    const std::size_t groups = text.size() / 4;
    const std::size_t full = padding > 0 ? groups - 1 : groups;
    std::string out(groups * 3 - padding, '\0');
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    for (std::size_t g = 0; g < full; ++g, in += 4, dst += 3) {
        const std::uint32_t bits = group_bits(in, 4);
        if (bits & kInvalid) fail("Invalid character");
        dst[0] = static_cast<unsigned char>(bits >> 16);
        dst[1] = static_cast<unsigned char>(bits >> 8);
        dst[2] = static_cast<unsigned char>(bits);
    }
    if (padding > 0) {
        // The last group carries 4 - padding characters; the low bits of its
        // last character that do not complete a byte are ignored.
        const std::uint32_t bits = group_bits(in, 4 - padding);
        if (bits & kInvalid) fail("Invalid character");
        dst[0] = static_cast<unsigned char>(bits >> 16);
        if (padding == 1) dst[1] = static_cast<unsigned char>(bits >> 8);
    }
    return out;
}
