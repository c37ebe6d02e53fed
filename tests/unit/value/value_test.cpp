// tests/unit/value/value_test.cpp — the Value record: defaults, copies sharing
// elements and members, assignment, normalisation, and the table walk order.
#include <gtest/gtest.h>

#include "value/table.h"
#include "value/value.h"

namespace {

TEST(Value, Defaults) {
    Value v;
    EXPECT_EQ(v.type, Tag::Unspecified);
    EXPECT_EQ(tag_name(v.type), "unspecified");
    EXPECT_TRUE(v.text.empty() && v.byte_data.empty() && v.arg_names.empty());
    EXPECT_EQ(v.int_value, 0);
    EXPECT_EQ(v.real_value, 0.0L);
    EXPECT_TRUE(v.items.empty() && v.attributes.empty());
    EXPECT_FALSE(v.is_method);
}

TEST(Value, CopySharesElementsButNotTheSequence) {
    ValueRef element = new_ref(make_integer(1));
    Value list = make_list({element});
    Value copy = list;
    copy.items[0]->int_value = 9;  // change through the copy's reference
    EXPECT_EQ(list.items[0]->int_value, 9);
    copy.items.push_back(new_ref(make_integer(2)));
    EXPECT_EQ(list.items.size(), 1u);
    EXPECT_EQ(copy.items.size(), 2u);
}

TEST(Value, CopySharesMembers) {
    Value object;
    object.type = Tag::Scaffold;
    table_set(object.attributes, "n", new_ref(make_integer(0)));
    Value copy = object;
    table_find(copy.attributes, "n")->int_value = 5;
    EXPECT_EQ(table_find(object.attributes, "n")->int_value, 5);
    table_set(copy.attributes, "m", new_ref(make_integer(1)));
    EXPECT_EQ(table_find(object.attributes, "m"), nullptr);
}

TEST(Value, AssignKeepsIdentityAndSelfAssignmentChangesNothing) {
    ValueRef target = new_ref(make_integer(1));
    ValueRef alias = target;
    assign_value(*target, make_string("x"));
    EXPECT_EQ(alias->type, Tag::String);
    EXPECT_EQ(alias->text, "x");
    assign_value(*target, *target);
    EXPECT_EQ(target->text, "x");
    // A list assigned one of its own elements survives the replacement.
    ValueRef list = new_ref(make_list({new_ref(make_integer(4))}));
    assign_value(*list, *list->items[0]);
    EXPECT_EQ(list->type, Tag::Integer);
    EXPECT_EQ(list->int_value, 4);
}

TEST(Value, NormaliseEmptiesForeignSlotsOnly) {
    Value f;
    f.type = Tag::Func;
    f.text = "{x}";
    set_int_value(f, 3);
    normalise_value(f);
    EXPECT_EQ(f.text, "{x}");
    EXPECT_EQ(f.int_value, 0);

    ValueRef member = new_ref(make_integer(1));
    Value list = make_list({});
    table_set(attributes_to_change(list), "m", member);
    normalise_value(list);
    EXPECT_TRUE(list.attributes.empty());
    EXPECT_EQ(member->int_value, 1);
}

TEST(Value, ForeignCountFollowsLifetimes) {
    long before = g_foreign_values;
    {
        Value v = make_string("a");
        set_int_value(v, 1);
        Value copy = v;
        EXPECT_EQ(g_foreign_values, before + 2);
    }
    EXPECT_EQ(g_foreign_values, before);
}

TEST(VariableTable, WalksInUnsignedByteOrder) {
    VariableTable table;
    for (const char* name : {"b", "ab", "a", "B", "A", "_", "\xc3\xa9"}) table_set(table, name, new_ref(Value()));
    std::vector<std::string> order;
    for (const Binding* b : ordered_bindings(table)) order.push_back(b->name->text);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "_", "a", "ab", "b", "\xc3\xa9"}));
}

TEST(VariableTable, CopiesAreIndependentTables) {
    VariableTable a;
    table_set(a, "x", new_ref(make_integer(1)));
    VariableTable b = a;
    table_set(b, "y", new_ref(make_integer(2)));
    table_set(b, "x", new_ref(make_integer(3)));
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(table_find(a, "x")->int_value, 1);
    VariableTable merged = merge_tables(a, b);
    EXPECT_EQ(table_find(merged, "x")->int_value, 3);
    EXPECT_EQ(merged.size(), 2u);
}

}  // namespace
