// fuzz/lz77_fuzz.cpp — LZ77. Checks: decompressing a compression
// gives the input; the fast compressor agrees with the exhaustive reference
// and with a small block size on small inputs; a container that decompresses
// compresses and decompresses back to the same bytes.
#include "codec/lz77.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = input_text(data, size);
    g_largest_allocation = kFuzzLargestAllocation;
    std::string packed = lz77_compress(input);
    std::string unpacked;
    bool ok = orderly([&] { unpacked = lz77_decompress(packed); });
    FUZZ_CHECK(ok && unpacked == input, "compression does not decompress to the input: " + shown(input));
    if (size <= 256) {  // the reference is slow
        FUZZ_CHECK(lz77_compress_exhaustive(input) == packed, "differs from the exhaustive compressor: " + shown(input));
        std::size_t block = size ? 1 + data[0] % 64 : 1;
        FUZZ_CHECK(lz77_compress_in_blocks(input, block) == packed,
                   "block size " + std::to_string(block) + " changes the output for: " + shown(input));
    }

    std::string bytes;
    if (!orderly([&] { bytes = lz77_decompress(input); })) return 0;
    if (bytes.size() > (std::size_t(1) << 18)) return 0;  // long copies: compressing them again is slow
    std::string repacked = lz77_compress(bytes);
    FUZZ_CHECK(lz77_decompress(repacked) == bytes, "decompressed bytes do not survive a round trip: " + shown(input));
    return 0;
}
