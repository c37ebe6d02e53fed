// codec/byte_text.cpp — encoding bytes as three-digit decimal groups and reading
// such groups back.
#include "codec/byte_text.h"

#include <array>
#include <cstring>

#include "base/error.h"
#include "base/run_limits.h"
#include "base/output.h"

namespace {

// Three ASCII digits per byte value, zero-padded, so byte b's text starts at offset 3b; for
// example, byte 7 gives "007" at offset 21.
constexpr std::array<char, 3 * 256> make_digit_table() {
    std::array<char, 3 * 256> table{};
    for (int b = 0; b < 256; ++b) {
        table[3 * b] = static_cast<char>('0' + b / 100);
        table[3 * b + 1] = static_cast<char>('0' + b / 10 % 10);
        table[3 * b + 2] = static_cast<char>('0' + b % 10);
    }
    return table;
}

constexpr auto kDigits = make_digit_table();

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads one group of at most three characters the way strtol does and
// returns the low 8 bits of its value.
unsigned char read_group(std::string_view group) {
    std::size_t i = 0;
    while (i < group.size() && is_c_space(group[i])) ++i;
    bool negative = false;
    if (i < group.size() && (group[i] == '+' || group[i] == '-')) {
        negative = group[i] == '-';
        ++i;
    }
    // A group with no digit after its optional sign, such as "ab" or " +", raises before anything
    // is returned.
    if (i == group.size() || !is_digit(group[i]))
        raise_error(ErrorKind::InvalidArgument, "stoi");
    int value = 0;
    for (; i < group.size() && is_digit(group[i]); ++i)
        value = value * 10 + (group[i] - '0');
    // The conversion to unsigned char keeps the low 8 bits, so "999" gives 231 and "-01" gives
    // 255.
    return static_cast<unsigned char>(negative ? -value : value);
}

}  // namespace

std::string encode_byte_text(std::string_view bytes) {
    check_allocation(bytes.size(), 2 * bytes.size());
    std::string out(bytes.size() * 3, '\0');
    char* dst = out.data();
    for (unsigned char b : bytes) {
        // Each byte copies its three table characters straight into place, so no formatting call
        // is made per byte.
        std::memcpy(dst, &kDigits[3 * b], 3);
        dst += 3;
    }
    return out;
}

std::string decode_byte_text(std::string_view text) {
    std::string out;
    // One byte per group, with a short last group counted too: 7 characters make groups at 0, 3
    // and 6, and (7 + 2) / 3 = 3.
    out.reserve((text.size() + 2) / 3);
    for (std::size_t at = 0; at < text.size(); at += 3)
        out.push_back(static_cast<char>(read_group(text.substr(at, 3))));
    return out;
}
