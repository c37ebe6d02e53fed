// tests/unit/value/value_test.cpp — the Value record: defaults, copies sharing
// elements and members, assignment, independent slots across tag changes,
// normalisation, deep release, and the table walk order.
#include <gtest/gtest.h>

#include "value/table.h"
#include "value/value.h"

namespace {

TEST(Value, Defaults) {
    Value v;
    EXPECT_EQ(v.type(), Tag::Unspecified);
    EXPECT_EQ(tag_name(v.type()), "unspecified");
    EXPECT_TRUE(v.text().empty() && v.byte_data().empty() && v.arg_names().empty());
    EXPECT_EQ(v.int_value(), 0);
    EXPECT_EQ(v.real_value(), 0.0L);
    EXPECT_TRUE(v.items().empty() && v.attributes().empty());
    EXPECT_FALSE(v.is_method());
    EXPECT_EQ(v.owner(), nullptr);
    EXPECT_EQ(v.cache_holder(), nullptr);
}

TEST(Value, CopySharesElementsButNotTheSequence) {
    ValueRef element = new_ref(make_integer(1));
    Value list = make_list({element});
    Value copy = list;
    copy.items()[0]->set_int_value(9);  // change through the copy's reference
    EXPECT_EQ(list.items()[0]->int_value(), 9);
    copy.items_to_change().push_back(new_ref(make_integer(2)));
    EXPECT_EQ(list.items().size(), 1u);
    EXPECT_EQ(copy.items().size(), 2u);
}

TEST(Value, CopySharesMembers) {
    Value object(Tag::Scaffold);
    table_set(object.attributes_to_change(), "n", new_ref(make_integer(0)));
    Value copy = object;
    table_find(copy.attributes(), "n")->set_int_value(5);
    EXPECT_EQ(table_find(object.attributes(), "n")->int_value(), 5);
    table_set(copy.attributes_to_change(), "m", new_ref(make_integer(1)));
    EXPECT_EQ(table_find(object.attributes(), "m"), nullptr);
}

TEST(Value, AssignKeepsIdentityAndSelfAssignmentChangesNothing) {
    ValueRef target = new_ref(make_integer(1));
    ValueRef alias = target;
    assign_value(*target, make_string("x"));
    EXPECT_EQ(alias->type(), Tag::String);
    EXPECT_EQ(alias->text(), "x");
    assign_value(*target, *target);
    EXPECT_EQ(target->text(), "x");
    // A list assigned one of its own elements survives the replacement.
    ValueRef list = new_ref(make_list({new_ref(make_integer(4))}));
    assign_value(*list, *list->items()[0]);
    EXPECT_EQ(list->type(), Tag::Integer);
    EXPECT_EQ(list->int_value(), 4);
}

// Every slot keeps its content whatever the tag, and whichever tag the Value
// moves through: the record only changes where it keeps each slot.
TEST(Value, SlotsStayIndependentAcrossTagChanges) {
    ValueRef owner = new_ref(Value(Tag::Scaffold));
    auto cache = make_ref<ParseCache>();
    Value v(Tag::Func);
    v.set_text(SharedText("{x}"));
    v.set_owner(owner);
    v.set_is_method(true);
    v.set_int_value(7);
    v.set_real_value(2.5L);
    v.set_byte_data(SharedText("b"));
    v.set_cache_holder(cache);
    NameList names;
    names = std::vector<std::string>{"p"};
    v.set_arg_names(names);
    for (Tag tag : {Tag::Integer, Tag::Float, Tag::String, Tag::Scaffold, Tag::Bytes, Tag::List, Tag::Cfunc,
                    Tag::Unspecified, Tag::Func}) {
        v.retag(tag);
        Value copy = v;
        for (const Value* each : {&v, &copy}) {
            EXPECT_EQ(each->type(), tag);
            EXPECT_EQ(each->text(), "{x}") << tag_name(tag);
            EXPECT_EQ(each->int_value(), 7) << tag_name(tag);
            EXPECT_EQ(each->real_value(), 2.5L) << tag_name(tag);
            EXPECT_EQ(each->byte_data(), "b") << tag_name(tag);
            EXPECT_EQ(each->owner(), owner.get()) << tag_name(tag);
            EXPECT_EQ(each->cache_holder(), cache.get()) << tag_name(tag);
            EXPECT_TRUE(each->is_method());
            ASSERT_EQ(each->arg_names().size(), 1u);
            EXPECT_EQ(each->arg_names()[0], "p");
        }
    }
    EXPECT_EQ(owner->ref_count, 2u);  // the test's reference and v's
}

TEST(Value, NormaliseEmptiesForeignSlotsOnly) {
    Value f(Tag::Func);
    f.set_text(SharedText("{x}"));
    f.set_int_value(3);
    EXPECT_TRUE(f.foreign());
    normalise_value(f);
    EXPECT_EQ(f.text(), "{x}");
    EXPECT_EQ(f.int_value(), 0);
    EXPECT_FALSE(f.foreign());

    ValueRef member = new_ref(make_integer(1));
    Value list = make_list({});
    table_set(list.attributes_to_change(), "m", member);
    normalise_value(list);
    EXPECT_TRUE(list.attributes().empty());
    EXPECT_EQ(member->int_value(), 1);

    // A conversion leaves the old payload until the clean-up.
    Value n = make_integer(42);
    n.set_text(SharedText("42"));
    n.retag(Tag::String);
    EXPECT_EQ(n.int_value(), 42);
    normalise_value(n);
    EXPECT_EQ(n.int_value(), 0);
    EXPECT_EQ(n.text(), "42");
}

TEST(Value, ForeignCountFollowsLifetimes) {
    long before = g_foreign_values;
    {
        Value v = make_string("a");
        v.set_int_value(1);
        Value copy = v;
        Value moved = std::move(copy);
        EXPECT_EQ(g_foreign_values, before + 2);
    }
    EXPECT_EQ(g_foreign_values, before);
}

TEST(Value, ClearLeavesTheEmptyTagAndAnEmptyParseCache) {
    Value c(Tag::Scaffold);
    auto cache = make_ref<ParseCache>();
    cache->cached_code = "x = 1";
    c.set_cache_holder(cache);
    table_set(c.attributes_to_change(), "x", new_ref(make_integer(1)));
    c.clear();
    EXPECT_EQ(c.type(), Tag::Cleared);
    EXPECT_TRUE(c.attributes().empty());
    EXPECT_EQ(c.cache_holder(), cache.get());
    EXPECT_TRUE(cache->cached_code.empty());
}

// Releasing a chain of nested lists must not recurse once per level.
TEST(Value, DeepChainsAreReleasedWithoutDeepRecursion) {
    ValueRef chain = new_ref(make_list({}));
    for (int i = 0; i < 2000000; ++i) chain = new_ref(make_list({chain}));
    chain = nullptr;
    SUCCEED();
}

// Whatever a Value held, becoming an integer leaves exactly what assigning a
// fresh integer leaves: the tag, the number, no flag and no extension.
TEST(Value, BecomingAnIntegerEqualsAssigningOne) {
    Value method = make_func(SharedText(std::string("{ end 1 }")));
    method.set_is_method(true);
    Value foreign = make_integer(3);
    foreign.set_text(SharedText(std::string("foreign text")));
    for (Value start : {Value(), make_integer(5), make_float(2.5L), make_string("abc"),
                        make_list({new_ref(make_integer(1))}), method, foreign}) {
        Value became = start;
        became.become_integer(7);
        Value assigned = start;
        assigned = make_integer(7);
        EXPECT_EQ(became.type(), Tag::Integer);
        EXPECT_EQ(became.int_value(), 7);
        EXPECT_TRUE(became.is_plain());
        EXPECT_EQ(became.is_method(), assigned.is_method());
        EXPECT_EQ(became.text().str(), assigned.text().str());
    }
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
    EXPECT_EQ(table_find(a, "x")->int_value(), 1);
    VariableTable merged = merge_tables(a, b);
    EXPECT_EQ(table_find(merged, "x")->int_value(), 3);
    EXPECT_EQ(merged.size(), 2u);
}

// More names than a table's name bits tell apart: every table made from
// others (a copy grown, a merge, one without global names, an erase) still
// finds each of its names and none it does not hold.
TEST(VariableTable, FindsEveryNameAfterCopiesMergesAndErases) {
    VariableTable odd, even;
    for (int i = 0; i < 150; ++i) table_set(i % 2 ? odd : even, "bits" + std::to_string(i), new_ref(make_integer(i)));
    VariableTable grown = odd;
    reserve_room(grown, 3);
    VariableTable merged = merge_tables(odd, even);
    VariableTable filtered = without_global_names(merged);
    VariableTable erased = merged;
    erased.erase(find_name("bits7"));
    for (int i = 0; i < 150; ++i) {
        std::string name = "bits" + std::to_string(i);
        EXPECT_EQ(table_find(grown, name) != nullptr, i % 2 == 1) << name;
        ASSERT_NE(table_find(merged, name), nullptr) << name;
        EXPECT_EQ(table_find(merged, name)->int_value(), i);
        EXPECT_NE(table_find(filtered, name), nullptr) << name;
        EXPECT_EQ(table_find(erased, name) != nullptr, i != 7) << name;
    }
    EXPECT_EQ(table_find(merged, "bits150"), nullptr);
}

// A table made at once from bindings in any order is the table set() makes
// from them one by one, a later binding of a name replacing an earlier one.
TEST(VariableTable, MadeAtOnceEqualsMadeOneByOne) {
    std::vector<Binding> bindings;
    VariableTable one_by_one;
    for (int i = 0; i < 300; ++i) {
        Name name = intern_name("many" + std::to_string((i * 37) % 120));
        ValueRef value = new_ref(make_integer(i));
        bindings.push_back(Binding{name, value});
        one_by_one.set(name, value);
    }
    bindings.push_back(Binding{intern_name("print"), new_ref(make_integer(-1))});
    one_by_one.set(intern_name("print"), bindings.back().value);
    VariableTable at_once = table_of_bindings(bindings);
    ASSERT_EQ(at_once.size(), one_by_one.size());
    for (const Binding& binding : one_by_one) EXPECT_EQ(at_once.find_ref(binding.name)->get(), binding.value.get());
    EXPECT_EQ(at_once.data->has_global_names, one_by_one.data->has_global_names);
}

}  // namespace
