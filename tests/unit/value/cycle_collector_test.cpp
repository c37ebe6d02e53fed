// tests/unit/value/cycle_collector_test.cpp — the cycle collector frees Values
// that only reach themselves, and nothing that is still referred to from
// outside: a table on the stack, a kept method, a list element.
#include <gtest/gtest.h>

#include <algorithm>

#include "value/cycle_collector.h"
#include "value/scaffold.h"
#include "value/table.h"
#include "value/value.h"

namespace {

// An object with a member n and a method bound to it: the object's member
// table refers to the method, the method to the object.
ValueRef object_with_method(std::int64_t n) {
    VariableTable members;
    table_set(members, "n", new_ref(make_integer(n)));
    table_set(members, "m", new_ref(make_func(SharedText("{ end (self -> \"n\") }"))));
    return make_scaffold(std::move(members), new_ref(make_string("{}")), false);
}

// Values alive in the heap now.
std::size_t live_values() {
    std::size_t count = 0;
    for_each_heap_value([&count](const Value& value) { count += value.ref_count > 0; });
    return count;
}

TEST(CycleCollector, FreesDroppedObjectsAndTheirMethods) {
    collect_cycles();
    std::size_t before = live_values();
    for (int i = 0; i < 100; ++i) object_with_method(i);  // each dropped at once
    EXPECT_GT(live_values(), before);
    EXPECT_GE(collect_cycles(), 200u);  // the object and its method each time
    EXPECT_EQ(live_values(), before);
}

TEST(CycleCollector, FreesAListThatHoldsItself) {
    collect_cycles();
    std::size_t before = live_values();
    {
        ValueRef list = new_ref(make_list({}));
        list->items_to_change().push_back(new_ref(*list));  // an element sharing the list's own sequence
        list->items_to_change().push_back(list);            // and the list itself
    }
    EXPECT_GT(live_values(), before);
    collect_cycles();
    EXPECT_EQ(live_values(), before);
}

TEST(CycleCollector, FreesAnObjectStoredInAListStoredInItsOwnMember) {
    collect_cycles();
    std::size_t before = live_values();
    {
        ValueRef object = object_with_method(1);
        ValueRef list = new_ref(make_list({object}));
        object->attributes_to_change().set(intern_name("holder"), list);
    }
    collect_cycles();
    EXPECT_EQ(live_values(), before);
}

TEST(CycleCollector, KeepsWhatIsReferredToFromOutside) {
    ValueRef kept_method;
    VariableTable table;  // a running block's table
    {
        ValueRef object = object_with_method(7);
        kept_method = new_ref(*table_find(object->attributes(), "m"));  // a copy keeps the owner
        table_set(table, "o", object_with_method(8));
    }
    collect_cycles();
    // The method's object lives on through the method's owner reference.
    ASSERT_NE(kept_method->owner(), nullptr);
    EXPECT_EQ(table_find(kept_method->owner()->attributes(), "n")->int_value(), 7);
    // The object in the table is intact, members and all.
    Value* object = table_find(table, "o");
    ASSERT_EQ(object->type(), Tag::Scaffold);
    EXPECT_EQ(table_find(object->attributes(), "n")->int_value(), 8);
    EXPECT_EQ(table_find(object->attributes(), "m")->owner(), object);
    table.clear();
    kept_method = nullptr;
    collect_cycles();
}

TEST(CycleCollector, KeepsEverythingReachableFromOneOutsideReference) {
    ValueRef head = object_with_method(0);
    Value* last = head.get();
    for (int i = 1; i < 1000; ++i) {
        ValueRef next = object_with_method(i);
        last->attributes_to_change().set(intern_name("next"), next);
        last = next.get();
    }
    collect_cycles();
    const Value* walk = head.get();
    for (int i = 0; i < 999; ++i) walk = table_find(walk->attributes(), "next");
    EXPECT_EQ(table_find(walk->attributes(), "n")->int_value(), 999);
    head = nullptr;
    std::size_t before = live_values();
    EXPECT_GE(collect_cycles(), 2000u);
    EXPECT_LT(live_values(), before);
}

TEST(CycleCollector, CyclesDroppedInALoopAreCollectedAsTheHeapGrows) {
    collect_cycles();
    std::size_t before = g_values_live;
    std::size_t most = before;
    for (int i = 0; i < 40000; ++i) {
        {
            ValueRef list = new_ref(make_list({}));
            list->items_to_change().push_back(list);  // a list that holds itself, dropped at once
        }
        collect_cycles_when_due();
        most = std::max(most, g_values_live);
    }
    EXPECT_LT(most, before + 20000);  // far below the 40,000 dropped
    collect_cycles();
    EXPECT_EQ(g_values_live, before);
}

// What a variable holds after `p = $Class`: a copy of the object's scaffold,
// sharing its member table; the scaffold itself is held by its methods only.
Value variable_object(std::int64_t n) { return *object_with_method(n); }

TEST(CycleCollector, FreesAnObjectAtOnceWhenItsLastCopyLetsGo) {
    collect_cycles();
    std::size_t before = live_values();
    Value first = variable_object(1);
    Value second = first;  // both share the member table
    EXPECT_GT(live_values(), before);
    first = make_integer(0);
    EXPECT_EQ(table_find(second.attributes(), "n")->int_value(), 1);  // the other copy still holds it all
    second = make_integer(0);
    EXPECT_EQ(live_values(), before);  // no collection needed
}

TEST(CycleCollector, KeepsAnObjectWhoseMethodOrOwnerIsHeldElsewhere) {
    Value object = variable_object(2);
    ValueRef shared_method = *object.attributes().find_ref(intern_name("m"));  // the table's own method
    object = make_integer(0);
    ASSERT_NE(shared_method->owner(), nullptr);
    EXPECT_EQ(table_find(shared_method->owner()->attributes(), "n")->int_value(), 2);

    Value other = variable_object(3);
    ValueRef owner(table_find(other.attributes(), "m")->owner());  // `self` held by a running method
    other = make_integer(0);
    EXPECT_EQ(table_find(owner->attributes(), "n")->int_value(), 3);
    EXPECT_EQ(table_find(owner->attributes(), "m")->owner(), owner.get());
    shared_method = nullptr;
    owner = nullptr;
    collect_cycles();
}

}  // namespace
