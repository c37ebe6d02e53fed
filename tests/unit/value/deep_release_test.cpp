// tests/unit/value/deep_release_test.cpp — freeing deeply nested Values runs in
// bounded stack depth: each structure is built and dropped on a thread whose
// stack holds only a few thousand nested destructor frames; and it asks for
// no memory, so it also works while memory has run out. Also the largest
// allocation of the run limits for the string operators.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdlib>
#include <functional>
#include <new>

#include "../test_allocator.h"
#include "base/run_limits.h"
#include "value/operators.h"
#include "value/value.h"


namespace {

constexpr int kLevels = 300000;
constexpr std::size_t kSmallStack = std::size_t(1) << 20;

// Runs `work` on a thread with a 1 MB stack; a recursion per level overflows it.
void on_small_stack(std::function<void()> work) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kSmallStack);
    pthread_t thread;
    auto body = [](void* argument) -> void* {
        (*static_cast<std::function<void()>*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, body, &work), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// First of the file, so that no earlier release has left room behind.
TEST(DeepRelease, NestedListsAndObjectsFreeWhileMemoryIsRefused) {
    Name inner_name = intern_name("inner");
    ValueRef list = new_ref(make_list({}));
    ValueRef object = make_ref<Value>(Tag::Scaffold);
    for (int i = 0; i < kLevels; ++i) {
        list = new_ref(make_list({list, object}));
        ValueRef outer = make_ref<Value>(Tag::Scaffold);
        outer->attributes_to_change().set(inner_name, object);
        object = outer;
    }
    object = nullptr;
    g_memory_refused = true;
    list = nullptr;  // every level past the depth limit is set aside
    g_memory_refused = false;
    SUCCEED();
}

TEST(DeepRelease, NestedListsFreeWithoutRecursion) {
    bool done = false;
    on_small_stack([&] {
        ValueRef a = new_ref(make_list({}));
        for (int i = 0; i < kLevels; ++i) a = new_ref(make_list({a}));
        a = nullptr;  // the last reference to the outermost list
        done = true;
    });
    EXPECT_TRUE(done);
}

TEST(DeepRelease, NestedListsHeldByAPlainValue) {
    bool done = false;
    on_small_stack([&] {
        ValueRef a = new_ref(make_list({}));
        for (int i = 0; i < kLevels; ++i) a = new_ref(make_list({a, new_ref(make_integer(i))}));
        {
            Value outer = *a;  // shares the items
            a = nullptr;
        }  // `outer` is a plain Value dying on the stack
        done = true;
    });
    EXPECT_TRUE(done);
}

TEST(DeepRelease, NestedObjectsAndMethodOwnersFreeWithoutRecursion) {
    bool done = false;
    on_small_stack([&] {
        Name inner_name = intern_name("inner");
        Name method_name = intern_name("m");
        ValueRef object = make_ref<Value>(Tag::Scaffold);
        for (int i = 0; i < kLevels; ++i) {
            ValueRef outer = make_ref<Value>(Tag::Scaffold);
            // a bound method whose owner is the object holding the chain
            ValueRef method = make_ref<Value>(Tag::Func);
            method->set_is_method(true);
            method->set_owner(object);
            outer->attributes_to_change().set(inner_name, object);
            outer->attributes_to_change().set(method_name, method);
            object = outer;
        }
        object = nullptr;
        done = true;
    });
    EXPECT_TRUE(done);
}

TEST(DeepRelease, SharedItemsSurviveTheRelease) {
    ValueRef shared = new_ref(make_list({new_ref(make_integer(7))}));
    ValueRef a = new_ref(make_list({shared}));
    for (int i = 0; i < 1000; ++i) a = new_ref(make_list({a, shared}));
    a = nullptr;
    ASSERT_EQ(shared->ref_count, 1);
    ASSERT_EQ(shared->items().size(), 1u);
    EXPECT_EQ(shared->items()[0]->int_value(), 7);
}

}  // namespace

// With a largest allocation set (as the fuzz harnesses set it), repetition
// and concatenation refuse absurd strings with std::bad_alloc, the orderly
// "out of memory", before asking the allocator.
namespace {

struct LargestAllocation {
    std::size_t saved = g_largest_allocation;
    explicit LargestAllocation(std::size_t bytes) { g_largest_allocation = bytes; }
    ~LargestAllocation() { g_largest_allocation = saved; }
};

TEST(RunLimits, RepetitionAndConcatenationRefuseHugeStrings) {
    LargestAllocation limit(1 << 20);
    Value a = make_string("a");
    EXPECT_THROW(apply_operator(a, make_integer(1000000000000LL), "*"), std::bad_alloc);
    EXPECT_EQ(apply_operator(a, make_integer(1000), "*").text().size(), 1000u);
    Value half = make_string(std::string(600000, 'x'));
    EXPECT_THROW(apply_operator(half, half, "+"), std::bad_alloc);
}

}  // namespace
