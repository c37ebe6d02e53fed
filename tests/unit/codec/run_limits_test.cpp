// tests/unit/codec/run_limits_test.cpp — with a largest allocation set (as the
// fuzz harnesses set it), the codecs refuse absurd outputs with std::bad_alloc
// (the orderly "out of memory") before asking the allocator for them.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>

#include "base/run_limits.h"
#include "codec/base64.h"
#include "codec/byte_text.h"
#include "codec/lz77.h"

namespace {

struct LargestAllocation {
    std::size_t saved = g_largest_allocation;
    explicit LargestAllocation(std::size_t bytes) { g_largest_allocation = bytes; }
    ~LargestAllocation() { g_largest_allocation = saved; }
};

std::string token(std::int32_t offset, std::int32_t length, char next) {
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>((static_cast<std::uint32_t>(offset) >> (8 * i)) & 0xff);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((static_cast<std::uint32_t>(length) >> (8 * i)) & 0xff);
    out += next;
    return out;
}

std::string container(const std::string& tokens, std::uint64_t count) {
    std::string out;
    for (int i = 0; i < 8; ++i) out += static_cast<char>((count >> (8 * i)) & 0xff);
    return out + tokens;
}

TEST(RunLimits, Lz77RefusesAHugeOutputBeforeAllocating) {
    LargestAllocation limit(1 << 20);
    // 18 bytes of container ask for 2^31 bytes of output.
    std::string huge = container(token(0, 0, 'a') + token(1, INT32_MAX, 'b'), 2);
    EXPECT_THROW(lz77_decompress(huge), std::bad_alloc);
    std::string small = container(token(0, 0, 'a') + token(1, 1000, 'b'), 2);
    EXPECT_EQ(lz77_decompress(small), std::string(1001, 'a') + "b");
}

TEST(RunLimits, EncodersRefuseOutputsOverTheLimit) {
    LargestAllocation limit(1000);
    std::string bytes(600, 'x');
    EXPECT_THROW(encode_byte_text(bytes), std::bad_alloc);  // 1800 characters
    EXPECT_THROW(lz77_compress(bytes), std::bad_alloc);
    EXPECT_EQ(base64_encode(bytes).size(), 800u);
    EXPECT_THROW(base64_encode(std::string(900, 'x')), std::bad_alloc);
}

TEST(RunLimits, TheDefaultNeverBinds) {
    EXPECT_GE(g_largest_allocation, std::size_t(PTRDIFF_MAX));
    EXPECT_EQ(g_block_runs_left, LLONG_MAX);
}

}  // namespace
