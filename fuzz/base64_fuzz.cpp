// fuzz/base64_fuzz.cpp — Base64. Checks: any bytes encode and
// decode back; a text that decodes re-encodes to a text of the same size that
// decodes to the same bytes.
#include "codec/base64.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = input_text(data, size);
    g_largest_allocation = kFuzzLargestAllocation;
    std::string encoded = base64_encode(input);
    FUZZ_CHECK(encoded.size() == (size + 2) / 3 * 4, "encoded size " + std::to_string(encoded.size()));
    std::string back;
    bool decoded = orderly([&] { back = base64_decode(encoded); });
    FUZZ_CHECK(decoded && back == input, "bytes do not come back: " + shown(input) + "\nencoded: " + encoded);

    std::string bytes;
    if (!orderly([&] { bytes = base64_decode(input); })) return 0;
    std::string again = base64_encode(bytes);
    FUZZ_CHECK(again.size() == input.size(), "re-encoded size " + std::to_string(again.size()) + " for: " + shown(input));
    FUZZ_CHECK(base64_decode(again) == bytes, "re-encoding of " + shown(input) + " decodes differently: " + again);
    return 0;
}
