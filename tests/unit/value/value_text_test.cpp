// tests/unit/value/value_text_test.cpp — list text and object text: randomised
// write-then-read round trips over the forms that are meant to come back.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "value/convert.h"
#include "value/value_text.h"

namespace {

// Random Values limited to what the text forms give back unchanged: 32-bit
// integers, floats whose text has a point, strings without double quotes or
// parentheses, functions, nested lists (in list text) and nested objects (in
// object text).
struct Generator {
    std::mt19937_64 rng;

    explicit Generator(unsigned seed) : rng(seed) {}

    // Draws a value in [0, n) as the 64-bit draw modulo n, so n must be positive; each case seeds
    // its own Generator, so a failing seed replays the same Value.
    int below(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

    Value integer() {
        // Keeping the low 32 bits of the draw covers the whole signed 32-bit range: a draw ending
        // in 0xFFFFFFFF gives -1.
        return make_integer(static_cast<std::int32_t>(static_cast<std::uint32_t>(rng())));
    }

    Value floating() {
        while (true) {
            // A random signed 64-bit integer divided by 2 to a random power from 0 to 63, and one
            // time in four also divided by 1e30; drafts whose general text has no point are drawn
            // again.
            long double x = static_cast<long double>(static_cast<std::int64_t>(rng())) /
                            static_cast<long double>(1ULL << below(64));
            if (below(4) == 0) x /= 1e30L;
            if (float_general_text(x).find('.') != std::string::npos) return make_float(x);
        }
    }

    Value text() {
        static const std::string alphabet = "abcXYZ019 \t\n{}$'C.,;-+*/=<>\\";
        std::string s;
        // Up to eleven characters, and none when below(12) gives 0, so empty strings are part of
        // the mix.
        for (int n = below(12); n > 0; --n) s += alphabet[static_cast<std::size_t>(below(int(alphabet.size())))];
        return make_string(s);
    }

    Value function() {
        return make_func(SharedText(below(2) ? "{x = 1}" : "{\n    end (arg0 + \"a b\")\n}"));
    }

    Value list(int depth) {
        RefVector items;
        for (int n = below(6); n > 0; --n) {
            // Kind 4, the nested list, is only drawn while depth is above zero, so list(4) nests
            // at most five lists deep.
            int kind = below(depth > 0 ? 5 : 4);
            items.push_back(new_ref(kind == 0   ? integer()
                                    : kind == 1 ? floating()
                                    : kind == 2 ? text()
                                    : kind == 3 ? function()
                                                : list(depth - 1)));
        }
        return make_list(std::move(items));
    }

    Value object(int depth) {
        Value o(Tag::Scaffold);
        for (int n = below(5); n > 0; --n) {
            // Names are one letter, sometimes followed by a number below 100; a repeated name
            // replaces the earlier member, so an object can hold fewer members than the loop drew.
            std::string name(1, static_cast<char>('a' + below(26)));
            if (below(2)) name += std::to_string(below(100));
            int kind = below(depth > 0 ? 5 : 4);
            table_set(o.attributes_to_change(), name,
                      new_ref(kind == 0   ? integer()
                              : kind == 1 ? floating()
                              : kind == 2 ? text()
                              : kind == 3 ? function()
                                          : object(depth - 1)));
        }
        return o;
    }
};

// A float comes back as the value of its 20-digit text.
long double as_read_back(long double x) { return parse_float_text(float_general_text(x)); }

::testing::AssertionResult same_value(const Value& written, const Value& read, const std::string& at);

::testing::AssertionResult same_members(const Value& written, const Value& read, const std::string& at) {
    // Both sides are walked in ordered_bindings order, so members are paired by name order rather
    // than by the order they were set.
    auto w = ordered_bindings(written.attributes());
    auto r = ordered_bindings(read.attributes());
    if (w.size() != r.size()) return ::testing::AssertionFailure() << at << ": member count differs";
    for (std::size_t i = 0; i < w.size(); ++i) {
        std::string where = at + "." + w[i]->name->text;
        if (w[i]->name != r[i]->name) return ::testing::AssertionFailure() << where << ": name differs";
        auto result = same_value(*w[i]->value, *r[i]->value, where);
        if (!result) return result;
        // Object text gives functions back as methods, so a plain function read back as a member
        // counts as a mismatch even when its text matches.
        if (r[i]->value->type() == Tag::Func && !r[i]->value->is_method()) {
            return ::testing::AssertionFailure() << where << ": function read back is not a method";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult same_value(const Value& written, const Value& read, const std::string& at) {
    if (written.type() != read.type()) {
        return ::testing::AssertionFailure() << at << ": tag " << tag_name(read.type()) << " instead of "
                                             << tag_name(written.type());
    }
    bool equal = true;
    switch (written.type()) {
    case Tag::Integer: equal = written.int_value() == read.int_value(); break;
    // The read value is compared with the written float after it has passed through its own text,
    // since the text keeps only 20 digits.
    case Tag::Float: equal = as_read_back(written.real_value()) == read.real_value(); break;
    case Tag::String:
    case Tag::Func: equal = written.text() == read.text(); break;
    case Tag::List:
        if (written.items().size() != read.items().size()) return ::testing::AssertionFailure() << at << ": length differs";
        for (std::size_t i = 0; i < written.items().size(); ++i) {
            auto result = same_value(*written.items()[i], *read.items()[i], at + "[" + std::to_string(i) + "]");
            if (!result) return result;
        }
        break;
    // Objects are settled entirely by the member comparison and skip the shared failure message
    // below.
    case Tag::Scaffold: return same_members(written, read, at);
    default: break;
    }
    if (!equal) return ::testing::AssertionFailure() << at << ": " << text_of(read) << " instead of " << text_of(written);
    return ::testing::AssertionSuccess();
}

TEST(ValueText, RandomListsComeBack) {
    for (unsigned seed = 1; seed <= 400; ++seed) {
        Generator generate(seed);
        Value original = generate.list(4);
        std::string text = encode_list_text(original.items());
        Value read = make_list(parse_list_text(text));
        ASSERT_TRUE(same_value(original, read, "list")) << "seed " << seed << ", text " << text;
        // Writing the read list again must give exactly the same text, so the text form is a fixed
        // point after one round trip.
        EXPECT_EQ(encode_list_text(read.items()), text) << "seed " << seed;
    }
}

TEST(ValueText, RandomObjectsComeBack) {
    for (unsigned seed = 1; seed <= 400; ++seed) {
        Generator generate(seed);
        Value original = generate.object(3);
        std::string text = encode_class_text(original);
        Value read = read_class_text(text);
        ASSERT_TRUE(same_value(original, read, "object")) << "seed " << seed << ", text " << text;
        // As with lists, re-encoding the read object must reproduce the text exactly, which also
        // checks the member order in object text.
        EXPECT_EQ(encode_class_text(read), text) << "seed " << seed;
    }
}

}  // namespace
