// tests/unit/value/text_writing_cost_test.cpp — writing the text of deeply
// nested lists and objects asks for memory in proportion to the text: every
// level appends to the one text being written instead of making the text of
// the level inside it and copying that. A copy per level would ask for about
// the square of the depth.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../test_allocator.h"
#include "value/convert.h"
#include "value/operators.h"
#include "value/value_text.h"

namespace {

constexpr int kLevels = 2000;  // deep enough, and shallow enough for the stack of a sanitized build
constexpr std::size_t kBytesPerLevel = 256;  // a copy per level asks for thousands

ValueRef nested_list(int levels) {
    ValueRef list = new_ref(make_list({}));
    for (int i = 0; i < levels; ++i) list = new_ref(make_list({list}));
    return list;
}

ValueRef nested_object(int levels) {
    ValueRef object = new_ref(Value(Tag::Scaffold));
    for (int i = 0; i < levels; ++i) {
        Value outer(Tag::Scaffold);
        table_set(outer.attributes_to_change(), "a", object);
        object = new_ref(std::move(outer));
    }
    return object;
}

void expect_linear(const char* writer, const std::function<void()>& write) {
    EXPECT_LT(bytes_allocated_by(write), kLevels * kBytesPerLevel) << writer;
}

TEST(TextWritingCost, NestedListsAreWrittenInOnePass) {
    ValueRef list = nested_list(kLevels);
    expect_linear("list text", [&] { EXPECT_EQ(encode_list_text(list->items()).size(), 2u * kLevels + 2); });
    expect_linear("string conversion", [&] { EXPECT_EQ(text_of(*list).size(), 2u * kLevels + 2); });
    expect_linear("func conversion", [&] { convert_value(*list, Tag::Func); });
    expect_linear("equality", [&] { EXPECT_TRUE(values_equal(*list, *list)); });
}

TEST(TextWritingCost, NestedObjectsAreWrittenInOnePass) {
    ValueRef object = nested_object(kLevels);
    expect_linear("object text", [&] { EXPECT_EQ(encode_class_text(*object).size(), 7u * kLevels + 3); });
    expect_linear("string conversion", [&] { EXPECT_EQ(text_of(*object).size(), 7u * kLevels + 3); });
}

}  // namespace
