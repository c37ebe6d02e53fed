// tests/unit/codec/lz77_test.cpp — the LZ77 container, the exact token stream of the
// fast compressor (checked against the exhaustive search), round trips and
// the rejection of malformed containers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/error.h"
#include "codec/lz77.h"
#include "tests/unit/codec/codec_samples.h"

namespace {

using namespace std::string_literals;
using codec_samples::english_text;
using codec_samples::periodic;
using codec_samples::random_bytes;

// One token of the container: copy `length` bytes starting `offset` bytes back, then write `next`.
// The fields are signed 64-bit so that tests can build negative or out-of-range values.
struct Token {
    std::int64_t offset;
    std::int64_t length;
    char next;
    bool operator==(const Token&) const = default;
};

// Writes the low `size` bytes of `value`, least significant first: value 0x0102 with size 4 gives
// 02 01 00 00.
void put_le(std::string& out, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// Builds a container as an 8-byte token count followed by 9 bytes for each token (4 for the
// offset, 4 for the length, 1 for the next byte). The count is a separate argument so that tests
// can make it disagree with the tokens.
std::string container(const std::vector<Token>& tokens, std::uint64_t count) {
    std::string out;
    put_le(out, count, 8);
    for (const Token& t : tokens) {
        // The cast to 32 bits keeps the two's-complement bits, so an offset of -1 is stored as ff
        // ff ff ff.
        put_le(out, static_cast<std::uint32_t>(t.offset), 4);
        put_le(out, static_cast<std::uint32_t>(t.length), 4);
        out.push_back(t.next);
    }
    return out;
}

std::string container(const std::vector<Token>& tokens) {
    return container(tokens, tokens.size());
}

TEST(Lz77, CompressesTheDocumentedExamples) {
    const struct {
        std::string input;
        std::vector<Token> tokens;
    } cases[] = {
        {"", {}},
        {"abc", {{0, 0, 'a'}, {0, 0, 'b'}, {0, 0, 'c'}}},
        {"aaaa", {{0, 0, 'a'}, {1, 2, 'a'}}},
        {"abcabcabcX", {{0, 0, 'a'}, {0, 0, 'b'}, {0, 0, 'c'}, {3, 6, 'X'}}},
        {std::string(40, 'a'), {{0, 0, 'a'}, {1, 18, 'a'}, {20, 18, 'a'}, {0, 0, 'a'}}},
        {"abab", {{0, 0, 'a'}, {0, 0, 'b'}, {2, 1, 'b'}}},
        {"\0\0\0"s, {{0, 0, '\0'}, {1, 1, '\0'}}},
    };
    // Every case is checked three ways: the output of both compressors must equal the expected
    // container byte for byte, and that container must decompress back to the input.
    for (const auto& c : cases) {
        const std::string expected = container(c.tokens);
        EXPECT_EQ(lz77_compress(c.input), expected) << c.input;
        EXPECT_EQ(lz77_compress_exhaustive(c.input), expected) << c.input;
        EXPECT_EQ(lz77_decompress(expected), c.input) << c.input;
    }
    // Three literal tokens give 8 + 3 * 9 = 35 bytes.
    EXPECT_EQ(lz77_compress("abc").size(), 35u);
    // An empty input is only the count, which is zero.
    EXPECT_EQ(lz77_compress(""), std::string(8, '\0'));
}

// Two copies of a 20-byte stretch `distance` bytes apart, with unrelated filler.
std::string repeat_at_distance(std::size_t distance) {
    // The raw values are below 26 and are shifted into upper-case letters for the marker and
    // lower-case letters for the filler, so the filler never matches the marker. The second marker
    // begins exactly `distance` bytes after the first.
    std::string marker = random_bytes(20, 11, 26);
    for (char& c : marker) c = static_cast<char>('A' + c);
    std::string filler = random_bytes(distance - 20, 12, 26);
    for (char& c : filler) c = static_cast<char>('a' + c);
    return marker + filler + marker + "!";
}

struct Sample {
    const char* name;
    std::string bytes;
};

// Besides general inputs, the samples put match distances, periods and input lengths on both sides
// of 4096 and 8192.
std::vector<Sample> oracle_samples() {
    std::vector<Sample> samples = {
        {"random bytes", random_bytes(3000, 1)},
        {"two-letter random", random_bytes(6000, 2, 2)},
        {"four-letter random", random_bytes(6000, 3, 4)},
        {"english text", english_text(40000, 4)},
        {"one repeated byte", std::string(5000, 'z')},
        {"period 2", periodic(3000, "ab")},
        {"period 3", periodic(3000, "abc")},
        {"period 7", periodic(3000, "abcdefg")},
        {"period 19", periodic(3000, "abcdefghijklmnopqrs")},
        {"zero bytes", std::string(300, '\0')},
        {"mostly zero bytes", periodic(200, "\0\0\0\1"s) + random_bytes(3000, 5, 3)},
        {"distance 4095", repeat_at_distance(4095)},
        {"distance 4096", repeat_at_distance(4096)},
        {"distance 4097", repeat_at_distance(4097)},
        {"period 4096", periodic(9000, random_bytes(4096, 6))},
        {"period 4097", periodic(9000, random_bytes(4097, 7))},
    };
    for (std::size_t n : {4095, 4096, 4097, 4098, 8193}) {
        samples.push_back({"english around the window", english_text(n, 8)});
        samples.push_back({"four-letter around the window", random_bytes(n, 9, 4)});
    }
    return samples;
}

// The exhaustive compressor is the reference: the fast one must produce the identical container
// for every sample.
TEST(Lz77, FastCompressorMatchesTheExhaustiveSearch) {
    for (const Sample& sample : oracle_samples()) {
        const std::string expected = lz77_compress_exhaustive(sample.bytes);
        EXPECT_EQ(lz77_compress(sample.bytes), expected)
            << sample.name << ", " << sample.bytes.size() << " bytes";
        EXPECT_EQ(lz77_decompress(expected), sample.bytes) << sample.name;
    }
}

// Every prefix length from 0 to 60 is checked, so each way the input can end during a match is
// covered.
TEST(Lz77, MatchesTheExhaustiveSearchForEveryShortLength) {
    const std::string sources[] = {periodic(60, "aab"), random_bytes(60, 10, 3),
                                   std::string(60, 'q')};
    for (const std::string& source : sources) {
        for (std::size_t n = 0; n <= source.size(); ++n) {
            const std::string input = source.substr(0, n);
            EXPECT_EQ(lz77_compress(input), lz77_compress_exhaustive(input)) << n;
        }
    }
}

// Small blocks also switch the search strategy between blocks: inputs of few
// distinct bytes make the compressor take up 8-byte prefixes after a block.
TEST(Lz77, OutputDoesNotDependOnTheSearchBlockSize) {
    const std::string inputs[] = {english_text(12000, 12), random_bytes(12000, 13, 4),
                                  random_bytes(12000, 14, 2), periodic(12000, "abcde")};
    for (const std::string& input : inputs) {
        const std::string expected = lz77_compress_exhaustive(input);
        // A block size of 3 makes the compressor switch blocks many times, and 5000 makes one
        // block larger than 4096.
        for (std::size_t block : {3, 100, 1000, 4096, 5000})
            EXPECT_EQ(lz77_compress_in_blocks(input, block), expected) << block;
    }
}

TEST(Lz77, RoundTripsLargerInputs) {
    const std::string inputs[] = {random_bytes(300000, 14), english_text(1500000, 15),
                                  std::string(100000, '\0'), random_bytes(200000, 16, 2)};
    for (const std::string& input : inputs)
        EXPECT_EQ(lz77_decompress(lz77_compress(input)), input) << input.size();
}

// A token with length 0 writes only its byte whatever its offset, and a length of -3 (stored as
// fffffffd) copies nothing as well.
TEST(Lz77, TokensWithoutCopyIgnoreTheirOffset) {
    const std::string text = container({{0, 0, 'a'}, {-5, 0, 'b'}, {9999, -3, 'c'}, {1, 0, 'd'}});
    EXPECT_EQ(lz77_decompress(text), "abcd");
    // A copy may run far past its own start and may be longer than 18.
    EXPECT_EQ(lz77_decompress(container({{0, 0, 'x'}, {1, 30, 'y'}})),
              std::string(31, 'x') + "y");
}

TEST(Lz77, RejectsMalformedContainers) {
    // Two tokens make a container of 8 + 2 * 9 = 26 bytes, which is cut short or extended below.
    const std::string two = container({{0, 0, 'a'}, {1, 1, 'b'}});
    // The cases cover a count that disagrees with the tokens present, counts too large to
    // allocate, a copy from offset 0, a copy before any output, an offset past the output written
    // so far, and negative offsets down to INT32_MIN.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty text", ""},
        {"short header", std::string(7, '\0')},
        {"missing token", container({{0, 0, 'a'}}, 2)},
        {"partial token", two.substr(0, two.size() - 1)},
        {"trailing byte", two + "x"},
        {"huge count", container({{0, 0, 'a'}}, ~std::uint64_t(0))},
        {"count beyond memory", container({}, std::uint64_t(1) << 62)},
        {"copy with offset 0", container({{0, 0, 'a'}, {0, 1, 'b'}})},
        {"copy before any output", container({{1, 1, 'a'}})},
        {"offset beyond output", container({{0, 0, 'a'}, {0, 0, 'b'}, {3, 2, 'c'}})},
        {"negative offset", container({{0, 0, 'a'}, {-1, 1, 'b'}})},
        {"most negative offset", container({{0, 0, 'a'}, {INT32_MIN, 4, 'b'}})},
    };
    for (const auto& c : cases) {
        try {
            lz77_decompress(c.text);
            ADD_FAILURE() << "no error for " << c.name;
        } catch (const VelkError& error) {
            EXPECT_EQ(error.kind, ErrorKind::Error) << c.name;
            // rfind with start position 0 returns 0 only when the message begins with the prefix.
            EXPECT_EQ(error.message.rfind("malformed LZ77 data: ", 0), 0u) << error.message;
        }
    }
}

}  // namespace
