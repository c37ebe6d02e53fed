// tests/unit/codec/base64_test.cpp — Base64 encoding, strict decoding and its errors.
#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "codec/base64.h"
#include "tests/unit/codec/codec_samples.h"

namespace {

using namespace std::string_literals;

// A byte string and its standard Base64 text, with the "=" padding.
struct Pair {
    std::string bytes;
    std::string text;
};

// The pairs cover inputs whose lengths leave 0, 1 and 2 bytes over after full groups of three, an
// embedded NUL (the s suffix keeps it in the string) and high bytes whose encoding uses "/" and
// "+".
const Pair kPairs[] = {
    {"", ""},
    {"a", "YQ=="},
    {"ab", "YWI="},
    {"abc", "YWJj"},
    {"\0"s, "AA=="},
    {"a\0b"s, "YQBi"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
    {"\xff\xfe\xfd", "//79"},
    {"\xfb\xef\xbe", "++++"},
};

TEST(Base64, EncodesAndDecodesKnownPairs) {
    for (const Pair& pair : kPairs) {
        EXPECT_EQ(base64_encode(pair.bytes), pair.text) << pair.text;
        EXPECT_EQ(base64_decode(pair.text), pair.bytes) << pair.text;
    }
}

// Only the high bits of the last character before the padding carry data: "R" (010001) and "Q"
// (010000) share their top two bits 01, so "YR==" decodes to "a" just as "YQ==" does; "J" and "L"
// differ only in the two low bits that "YWI=" leaves unused.
TEST(Base64, IgnoresUnusedLowBitsOfTheLastCharacter) {
    EXPECT_EQ(base64_decode("YR=="), "a");
    EXPECT_EQ(base64_decode("YWJ="), "ab");
    EXPECT_EQ(base64_decode("YWL="), "ab");
}

TEST(Base64, RoundTripsAllByteValuesAtEveryTailLength) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    // Cutting 0, 1 or 2 bytes gives lengths 256, 255 and 254, which leave 1, 0 and 2 bytes over,
    // so every padding case is checked once.
    for (std::size_t cut = 0; cut < 3; ++cut) {
        const std::string bytes = all.substr(cut);
        const std::string text = base64_encode(bytes);
        // The text has four characters for each started group of three bytes: 256 bytes give (256
        // + 2) / 3 * 4 = 344.
        EXPECT_EQ(text.size(), (bytes.size() + 2) / 3 * 4);
        EXPECT_EQ(base64_decode(text), bytes);
    }
    const std::string random = codec_samples::random_bytes(100000, 7);
    EXPECT_EQ(base64_decode(base64_encode(random)), random);
}

struct BadInput {
    std::string text;
    const char* reason;
};

// Each reason is checked as the ending of the full message "Invalid base64 encoded data - ".
const char* const kSize = "Size not divisible by 4";
const char* const kPadding = "Found more than 2 padding signs";
const char* const kChar = "Invalid character";

// The inputs show that the size is checked first, then the count of "=" signs, then each
// character: "YWJjYW Jj===" has twelve characters and so fails on its three pads before its space
// is looked at, while "YWJ=YWJj" fails as a character because the "=" is not at the end.
const BadInput kBadInputs[] = {
    {"YQ=", kSize},
    {"Y", kSize},
    {"YWJjYWJjY", kSize},
    {"YWJj\nYWJj", kSize},
    {"A===", kPadding},
    {"====", kPadding},
    {"YWJj=A==", kPadding},
    {"YW=j", kChar},
    {"=YWJ", kChar},
    {"YWJ\nYWJj", kChar},
    {"YWJjYW Jj", kSize},
    {"YWJjYW Jj===", kPadding},
    {"YWJjYWJ ", kChar},
    {"YW-j", kChar},
    {"YW_j", kChar},
    {"YWJ=YWJj", kChar},
    {"YWJjYWJjYW\x80j", kChar},
    {"Y\0Jj"s, kChar},
};

TEST(Base64, RejectsBadInputWithTheFirstFailingCheck) {
    for (const BadInput& bad : kBadInputs) {
        try {
            base64_decode(bad.text);
            ADD_FAILURE() << "no error for " << bad.text;
        } catch (const VelkError& error) {
            EXPECT_EQ(error.kind, ErrorKind::Runtime) << bad.text;
            EXPECT_EQ(error.message, std::string("Invalid base64 encoded data - ") + bad.reason)
                << bad.text;
        }
    }
}

// Every byte that is neither in the alphabet nor "=" is put at each of the eight positions of a
// valid text. The length stays 8, so the size check passes and the character check is what has to
// reject it.
TEST(Base64, RejectsEveryCharacterOutsideTheAlphabetInEveryPosition) {
    const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int c = 0; c < 256; ++c) {
        if (alphabet.find(static_cast<char>(c)) != std::string::npos || c == '=') continue;
        for (std::size_t at = 0; at < 8; ++at) {
            std::string text = "YWJjYWJj";
            text[at] = static_cast<char>(c);
            EXPECT_THROW(base64_decode(text), VelkError) << c << " at " << at;
        }
    }
}

}  // namespace
