// fuzz/objecttext_fuzz.cpp — the object text reader (class text,
// `reconstructclass`). Checks as for list text: what reads is written, and
// the written text reads back as the same data and writes the same again.
#include "fuzz/fuzz_support.h"
#include "fuzz/value_data.h"
#include "syntax/splitter.h"
#include "value/value_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = input_text(data, size);
    g_largest_allocation = value_text_largest_allocation(size);
    clear_split_memo();
    Value first;
    if (!orderly([&] { first = read_class_text(text); })) return 0;
    FUZZ_CHECK(first.type() == Tag::Scaffold, "object text read as " + tag_name(first.type()) + ": " + shown(text));
    std::string written;
    if (!written_or_too_deep([&] { written = encode_class_text(first); }, text)) {
        cut_owner_cycles(first);
        return 0;
    }
    if (text_can_carry(first)) {
        Value second;
        bool read = orderly([&] { second = read_class_text(written); });
        FUZZ_CHECK(read, "written object text does not read back: " + shown(written) + "\nfrom: " + shown(text));
        std::string why;
        FUZZ_CHECK(same_data(first, second, why),
                   why + "\nafter writing: " + shown(written) + "\nfrom: " + shown(text));
        std::string again = encode_class_text(second);
        if (written.find('.') == std::string::npos) {
            FUZZ_CHECK(again == written, "rewritten: " + shown(again) + "\nwritten: " + shown(written));
        }
        cut_owner_cycles(second);
    }
    cut_owner_cycles(first);
    clear_split_memo();
    return 0;
}
