// fuzz/decodelist_fuzz.cpp — the list text reader (`decodelist`).
// Checks: a list text that reads is written by the list text writer, and what
// was written reads back as the same data (when the text form can carry it),
// and writes to the same text again.
#include "fuzz/fuzz_support.h"
#include "fuzz/value_data.h"
#include "syntax/splitter.h"
#include "value/value_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = input_text(data, size);
    g_largest_allocation = value_text_largest_allocation(size);
    clear_split_memo();
    Value first;
    if (!orderly([&] { first = make_list(parse_list_text(text)); })) return 0;
    std::string written;
    if (!written_or_too_deep([&] { written = encode_list_text(first.items()); }, text)) {
        cut_owner_cycles(first);
        return 0;
    }
    if (text_can_carry(first)) {
        Value second;
        bool read = orderly([&] { second = make_list(parse_list_text(written)); });
        FUZZ_CHECK(read, "written list text does not read back: " + shown(written) + "\nfrom: " + shown(text));
        std::string why;
        FUZZ_CHECK(same_data(first, second, why),
                   why + "\nafter writing: " + shown(written) + "\nfrom: " + shown(text));
        std::string again = encode_list_text(second.items());
        if (written.find('.') == std::string::npos) {  // floats may move in their last digit
            FUZZ_CHECK(again == written, "rewritten: " + shown(again) + "\nwritten: " + shown(written));
        }
        cut_owner_cycles(second);
    }
    cut_owner_cycles(first);
    clear_split_memo();
    return 0;
}
