// fuzz/convert_fuzz.cpp — the text-to-number readers and the conversions
// on any text. Checks: a number read from text is written as text
// that reads back as the same number (floats to within their 20 written
// digits, away from the ends of the range); every conversion of the text and
// of what it converts to runs in order.
#include <cmath>

#include "fuzz/fuzz_support.h"
#include "value/convert.h"

namespace {

const char* const kTargets[] = {"string", "func", "integer", "float", "bytes", "list", "scaffold", ""};

void convert_all_ways(const Value& value, int depth) {
    for (const char* target : kTargets) {
        Value converted;
        if (!orderly([&] { converted = convert_value(value, target); })) continue;
        orderly([&] { (void)text_of(converted); });
        orderly([&] { (void)integer_of(converted); });
        orderly([&] { (void)float_of(converted); });
        if (depth < 1) convert_all_ways(converted, depth + 1);
    }
    Value copy = value;
    orderly([&] { (void)value_to_bytes(copy); });
    orderly([&] { (void)value_to_list(copy); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = input_text(data, size);
    g_largest_allocation = kFuzzLargestAllocation;

    std::int32_t integer = 0;
    if (orderly([&] { integer = parse_integer_text(text); })) {
        std::string written = integer_text(integer);
        std::int32_t back = 0;
        bool read = orderly([&] { back = parse_integer_text(written); });
        FUZZ_CHECK(read && back == integer, "integer " + written + " from: " + shown(text));
    }

    long double number = 0;
    if (orderly([&] { number = parse_float_text(text); })) {
        std::string general = float_general_text(number);
        std::string fixed = float_fixed_text(number);
        long double magnitude = std::fabs(number);
        if (std::isnan(number) || std::isinf(number) || number == 0 || (magnitude > 1e-4900L && magnitude < 1e4900L)) {
            long double back = 0;
            bool read = orderly([&] { back = parse_float_text(general); });
            FUZZ_CHECK(read, "float text " + general + " does not read back; from: " + shown(text));
            if (std::isnan(number)) {
                FUZZ_CHECK(std::isnan(back), general + " reads as " + float_general_text(back));
            } else if (std::isinf(number)) {
                FUZZ_CHECK(back == number, general + " reads as " + float_general_text(back));
            } else {
                FUZZ_CHECK(std::fabs(back - number) <= magnitude * 1e-18L,
                           general + " reads as " + float_general_text(back) + "; from: " + shown(text));
            }
        }
        (void)float_to_integer(number);
    }

    convert_all_ways(make_string(std::string(text)), 0);
    return 0;
}
