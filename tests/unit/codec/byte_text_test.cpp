// tests/unit/codec/byte_text_test.cpp — the three-digit decimal text of byte strings.
#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "codec/byte_text.h"

namespace {

using namespace std::string_literals;

// Each byte is written as its unsigned value in three zero-padded digits, so 0x41 is "065" and
// 0xff is "255"; the s suffix keeps the leading NUL byte.
TEST(ByteText, EncodesEachByteAsThreeDigits) {
    EXPECT_EQ(encode_byte_text("\x00\x41\xff"s), "000065255");
    EXPECT_EQ(encode_byte_text(""), "");
    EXPECT_EQ(encode_byte_text("\x07\x63"), "007099");
}

TEST(ByteText, RoundTripsEveryByteValue) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string text = encode_byte_text(all);
    EXPECT_EQ(text.size(), 3 * all.size());
    EXPECT_EQ(decode_byte_text(text), all);
}

struct Decoded {
    std::string text;
    std::string bytes;
};

// Decoding takes three characters at a time, and a final group may be shorter ("0650" gives 65 and
// 0). Each group skips leading whitespace, takes a sign, stops at the first non-digit, and keeps
// the low byte of the result: "999" gives 231, "-12" gives 244 and "256" gives 0.
const Decoded kDecoded[] = {
    {"", ""},
    {"000065255", "\x00\x41\xff"s},
    {"0650", "\x41\x00"s},
    {"06", "\x06"},
    {"999", "\xe7"},
    {"-12", "\xf4"},
    {"+12", "\x0c"},
    {"7a", "\x07"},
    {"1x2", "\x01"},
    {"  5", "\x05"},
    {"\t\n7", "\x07"},
    {"\v-1\f\r2", "\xff\x02"},
    {"256", "\x00"s},
};

TEST(ByteText, ReadsGroupsLikeStrtol) {
    for (const Decoded& c : kDecoded) EXPECT_EQ(decode_byte_text(c.text), c.bytes) << c.text;
}

// A group with no digits after its whitespace and sign fails: in "065 " the second group is " ",
// and in "065- 1" the second group is "- 1".
TEST(ByteText, GroupWithoutDigitsIsAnInvalidArgument) {
    for (const std::string text : {"abc", "   ", "065abc", "-", "+x1", "065 ", "065- 1", "- 1"}) {
        try {
            decode_byte_text(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const VelkError& error) {
            EXPECT_EQ(error.kind, ErrorKind::InvalidArgument) << text;
            EXPECT_EQ(error.message, "stoi") << text;
        }
    }
}

}  // namespace
