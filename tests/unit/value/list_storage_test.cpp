// Long lists: storage that grows past the size mapped in bulk, shrinks back
// below it, and is shared and unshared on the way, keeps every element.
#include <gtest/gtest.h>

#include "value/value.h"

namespace {

std::int64_t sum_of(const Value& list) {
    std::int64_t sum = 0;
    for (const ValueRef& element : list.items()) sum += element->int_value();
    return sum;
}

TEST(ListStorage, GrowsSharesAndShrinksAcrossTheBulkSize) {
    Value list = make_list({});
    constexpr std::int64_t count = 200000;  // 1.6 MB of references
    for (std::int64_t i = 0; i < count; ++i) list.items_to_change().push_back(new_ref(make_integer(i)));
    EXPECT_EQ(sum_of(list), count * (count - 1) / 2);

    Value copy = list;  // shares the storage until one side changes it
    copy.items_to_change().erase(copy.items_to_change().begin(), copy.items_to_change().begin() + count / 2);
    EXPECT_EQ(list.items().size(), static_cast<std::size_t>(count));
    EXPECT_EQ(copy.items().size(), static_cast<std::size_t>(count / 2));
    EXPECT_EQ(copy.items()[0]->int_value(), count / 2);

    copy.items_to_change().resize(10);
    copy.items_to_change().shrink_to_fit();  // back under the bulk size
    EXPECT_EQ(sum_of(copy), 10 * count / 2 + 45);
    EXPECT_EQ(sum_of(list), count * (count - 1) / 2);
}

}  // namespace
