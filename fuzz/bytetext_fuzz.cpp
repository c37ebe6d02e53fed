// fuzz/bytetext_fuzz.cpp — the byte text form (`decodebytes`).
// Checks: any bytes encode to three digits each and decode back; a text that
// decodes gives one byte per group of three and survives a round trip.
#include "codec/byte_text.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = input_text(data, size);
    g_largest_allocation = kFuzzLargestAllocation;
    std::string text = encode_byte_text(input);
    FUZZ_CHECK(text.size() == 3 * size, "encoded size " + std::to_string(text.size()));
    FUZZ_CHECK(decode_byte_text(text) == input, "bytes do not come back: " + shown(input));

    std::string bytes;
    if (!orderly([&] { bytes = decode_byte_text(input); })) return 0;
    FUZZ_CHECK(bytes.size() == (size + 2) / 3, "decoded size " + std::to_string(bytes.size()) + " for: " + shown(input));
    FUZZ_CHECK(decode_byte_text(encode_byte_text(bytes)) == bytes, "decoded bytes do not survive: " + shown(input));
    return 0;
}
