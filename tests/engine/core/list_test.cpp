/*
 * Checks the linked-list operations by building a list from plain numbers, applying an operation
 * and comparing the values and keys read back. Operations that can change the head return the new
 * one, so the tests store the result in the owning List again; when an operation absorbs a second
 * list, that owner's head is set to null so the nodes are freed once. Several tests walk a table
 * of cases, one compares the set operations with a plain vector version on random input, and one
 * makes allocations fail. The failure setting outlasts a single call, so the fixture clears it
 * after each test.
 */
#include "engine/core/list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <utility>
#include <vector>

using namespace kelvo;

namespace {

using Values = std::vector<std::uintptr_t>;
using Keys = std::vector<std::uint32_t>;

// Owns the nodes of a list for the length of a test, so every test is leak-free.
struct List {
    kv_list head = nullptr;
    List() = default;
    // list_push puts a node in front, so the values are pushed from last to first: for {1, 2, 3}
    // the pushes are 3, 2, 1 and the list reads 1, 2, 3.
    explicit List(const Values& values) {
        for (auto it = values.rbegin(); it != values.rend(); ++it)
            head = list_push(head, *it);
    }
    // Lets helpers such as keyed return a List by value. The source is left with a null head,
    // which its destructor can pass to list_free.
    List(List&& other) noexcept : head(std::exchange(other.head, nullptr)) {}
    List(const List&) = delete;
    // Tests assign to head directly, which frees nothing, so the old head must be empty or already
    // consumed by the operation whose result is stored.
    List& operator=(const List&) = delete;
    ~List() { list_free(head); }
};

Values values_of(kv_list list) {
    Values out;
    for (; list != nullptr; list = list_next(list))
        out.push_back(list_value(list));
    return out;
}

Keys keys_of(kv_list list) {
    Keys out;
    for (; list != nullptr; list = list_next(list))
        out.push_back(list_key(list));
    return out;
}

// Gives each key k the value 100 + k, so key 2 holds 102 and a test can tell which node it is
// looking at. The keys may come in any order, as list_keyed_set keeps them ascending.
List keyed(const Keys& keys) {
    List l;
    for (std::uint32_t k : keys)
        l.head = list_keyed_set(l.head, 100 + k, k);
    return l;
}

class ListTest : public ::testing::Test {
protected:
    // Runs even when an assertion ended the test early, so an armed failure can't reach the next
    // test.
    void TearDown() override { list_test_clear_alloc_failure(); }
};

TEST_F(ListTest, EveryOperationAcceptsNull) {
    // Starts at a value the add below must not return, so the later check for 1 shows that the key
    // was really written.
    std::uint32_t key = 7;
    EXPECT_EQ(list_pop(nullptr), nullptr);
    EXPECT_EQ(list_drop_next(nullptr), nullptr);
    EXPECT_EQ(list_free(nullptr), nullptr);
    EXPECT_EQ(list_free_each(nullptr, nullptr), nullptr);
    EXPECT_EQ(list_next(nullptr), nullptr);
    EXPECT_EQ(list_last(nullptr), nullptr);
    EXPECT_EQ(list_key(nullptr), 0u);
    list_key_set(nullptr, 3);
    EXPECT_EQ(list_value(nullptr), 0u);
    list_value_set(nullptr, 3);
    EXPECT_EQ(list_length(nullptr), 0u);
    EXPECT_EQ(list_contains(nullptr, 0), 0);
    // An empty second list counts as contained, even in an empty first one.
    EXPECT_EQ(list_contains_all(nullptr, nullptr), 1);
    EXPECT_EQ(list_append(nullptr, nullptr), nullptr);
    EXPECT_EQ(list_splice_after_head(nullptr, nullptr), nullptr);
    EXPECT_EQ(list_reverse(nullptr), nullptr);
    EXPECT_EQ(list_copy(nullptr), nullptr);
    EXPECT_EQ(list_remove(nullptr, 1), nullptr);
    list_replace_value(nullptr, 1, 2);
    EXPECT_EQ(list_replace_members(nullptr, nullptr, 1), nullptr);
    EXPECT_EQ(list_replace_with_list(nullptr, nullptr, 1), nullptr);
    list_for_each(nullptr, nullptr);
    list_for_each_arg(nullptr, nullptr, nullptr);
    EXPECT_EQ(list_keyed_remove(nullptr, 1), nullptr);
    EXPECT_EQ(list_keyed_find(nullptr, 1), 0u);
    EXPECT_EQ(list_of_lists_remove(nullptr, 1), nullptr);
    EXPECT_EQ(list_of_lists_free(nullptr), nullptr);

    // The creating operations make a one-node list out of nothing.
    List a, b, c, d, e, f;
    a.head = list_push(nullptr, 1);
    b.head = list_insert_after(nullptr, 2);
    c.head = list_insert_where(nullptr, 3, nullptr);
    d.head = list_move_front(nullptr, 4);
    e.head = list_move_back(nullptr, 5);
    f.head = list_keyed_add(nullptr, 6, &key);
    EXPECT_EQ(values_of(a.head), Values{1});
    EXPECT_EQ(values_of(b.head), Values{2});
    EXPECT_EQ(values_of(c.head), Values{3});
    EXPECT_EQ(values_of(d.head), Values{4});
    EXPECT_EQ(values_of(e.head), Values{5});
    EXPECT_EQ(values_of(f.head), Values{6});
    EXPECT_EQ(key, 1u);

    // Operations given null functions or an empty partner leave the list alone.
    list_for_each(a.head, nullptr);
    EXPECT_EQ(list_replace_members(a.head, nullptr, 9), a.head);
    EXPECT_EQ(list_append(a.head, nullptr), a.head);
    EXPECT_EQ(list_splice_after_head(a.head, nullptr), a.head);
    EXPECT_EQ(values_of(a.head), Values{1});
}

TEST_F(ListTest, NodeAccessAndRemoval) {
    List l(Values{1, 2, 3, 4});
    EXPECT_EQ(list_length(l.head), 4u);
    EXPECT_EQ(list_value(list_last(l.head)), 4u);
    // Nodes made by list_push carry key 0 until one is set.
    EXPECT_EQ(list_key(l.head), 0u);
    list_key_set(l.head, 9);
    list_value_set(l.head, 10);
    EXPECT_EQ(list_key(l.head), 9u);
    EXPECT_EQ(list_contains(l.head, 3), 1);
    EXPECT_EQ(list_contains(l.head, 5), 0);

    // Returns the new node and not the head, so the result must not be stored in l.head.
    kv_list_node* inserted = list_insert_after(l.head, 11);
    EXPECT_EQ(list_value(list_next(inserted)), 2u);
    EXPECT_EQ(values_of(l.head), (Values{10, 11, 2, 3, 4}));

    // Removes the node after the given one and returns the node that follows it: 11 goes from 10,
    // 11, 2, 3, 4 and the node with 2 comes back. After the last node there is nothing to remove
    // and the result is null.
    EXPECT_EQ(list_value(list_drop_next(l.head)), 2u);
    EXPECT_EQ(list_drop_next(list_last(l.head)), nullptr);
    l.head = list_pop(l.head);
    EXPECT_EQ(values_of(l.head), (Values{2, 3, 4}));
}

TEST_F(ListTest, RemoveActsOnTheFirstOccurrence) {
    struct Case {
        Values in;
        std::uintptr_t value;
        Values out;
    };
    // Covers a match at the head, a match further in with a later duplicate that stays, an absent
    // value and an empty list.
    const Case cases[] = {
        {{1, 2, 1}, 1, {2, 1}}, {{2, 1, 3, 1}, 1, {2, 3, 1}}, {{1, 2}, 3, {1, 2}}, {{}, 1, {}}};
    for (const auto& c : cases) {
        List l(c.in);
        l.head = list_remove(l.head, c.value);
        EXPECT_EQ(values_of(l.head), c.out) << c.value;
    }
}

TEST_F(ListTest, MoveFrontAndBack) {
    struct Case {
        Values in;
        std::uintptr_t value;
        Values front;
        Values back;
    };
    const Case cases[] = {
        {{1, 2, 3}, 1, {1, 2, 3}, {2, 3, 1}},          // head
        {{1, 2, 3}, 3, {3, 1, 2}, {1, 2, 3}},          // last
        {{1, 2, 3, 2}, 2, {2, 1, 3, 2}, {1, 3, 2, 2}}, // twice: only the first occurrence moves
        {{1, 2}, 5, {5, 1, 2}, {1, 2, 5}},             // absent: added
        {{}, 5, {5}, {5}},
    };
    for (const auto& c : cases) {
        // Two lists from the same input, because each operation rearranges the nodes it is given.
        List f(c.in), b(c.in);
        f.head = list_move_front(f.head, c.value);
        b.head = list_move_back(b.head, c.value);
        EXPECT_EQ(values_of(f.head), c.front) << c.value;
        EXPECT_EQ(values_of(b.head), c.back) << c.value;
    }

    // A moved node carries key 0, like a freshly made one; a head that stays keeps its key.
    List k = keyed({1, 2, 3});
    // The values here are 101, 102 and 103. 101 is already in front, so nothing moves and its key
    // survives.
    k.head = list_move_front(k.head, 101);
    EXPECT_EQ(keys_of(k.head), (Keys{1, 2, 3}));
    k.head = list_move_front(k.head, 102);
    EXPECT_EQ(keys_of(k.head), (Keys{0, 1, 3}));
    // 103 is already last, yet its key still becomes 0; only the head case above is left
    // untouched.
    k.head = list_move_back(k.head, 103);
    EXPECT_EQ(keys_of(k.head), (Keys{0, 1, 0}));
}

// The node's value comes first and the new value second, so the answer is 1 as long as the node
// belongs before the new one.
std::int16_t less_than(std::uintptr_t node_value, std::uintptr_t new_value) {
    return node_value < new_value ? 1 : 0;
}

// The new value goes in front of the first node for which the function returns 0. For 5 in {2, 4,
// 6}, 2 and 4 hold and 6 fails, so 5 lands before 6. An equal value fails the strict comparison,
// so a new 4 goes ahead of the 4s already there.
TEST_F(ListTest, InsertWhere) {
    struct Case {
        Values in;
        std::uintptr_t value;
        Values out;
    };
    const Case cases[] = {
        {{}, 5, {5}},
        {{2, 4, 6}, 5, {2, 4, 5, 6}},
        {{2, 4, 6}, 9, {2, 4, 6, 9}}, // holds for every node: at the end
        {{2, 4, 6}, 1, {1, 2, 4, 6}}, // the head fails: in front
        {{2, 4, 4, 6}, 4, {2, 4, 4, 4, 6}},
    };
    for (const auto& c : cases) {
        List l(c.in);
        l.head = list_insert_where(l.head, c.value, less_than);
        EXPECT_EQ(values_of(l.head), c.out) << c.value;
    }
}

TEST_F(ListTest, AppendSpliceCopyReverse) {
    List a(Values{1, 2, 3});
    List b(Values{4, 5});
    List both;
    both.head = list_append(a.head, b.head);
    a.head = b.head = nullptr;
    EXPECT_EQ(values_of(both.head), (Values{1, 2, 3, 4, 5}));

    List c(Values{7, 8});
    both.head = list_splice_after_head(both.head, c.head);
    c.head = nullptr;
    EXPECT_EQ(values_of(both.head), (Values{1, 7, 8, 2, 3, 4, 5}));

    List empty;
    List d(Values{9});
    // With no head to splice behind, the second list itself becomes the result.
    empty.head = list_splice_after_head(empty.head, d.head);
    d.head = nullptr;
    EXPECT_EQ(values_of(empty.head), Values{9});

    // Starts from non-zero keys, since otherwise the checks below couldn't show that a copy and a
    // reversal both reset them to 0.
    List k = keyed({1, 2, 3});
    List copy;
    copy.head = list_copy(k.head);
    EXPECT_EQ(values_of(copy.head), values_of(k.head));
    EXPECT_EQ(keys_of(copy.head), (Keys{0, 0, 0}));
    // Equal values alone would also pass if the same list were returned, so the heads are compared
    // too.
    EXPECT_NE(copy.head, k.head);

    k.head = list_reverse(k.head);
    EXPECT_EQ(values_of(k.head), (Values{103, 102, 101}));
    EXPECT_EQ(keys_of(k.head), (Keys{0, 0, 0}));
}

TEST_F(ListTest, ReplaceWithList) {
    struct Case {
        Values in;
        Values second;
        std::uintptr_t value;
        Values out;
    };
    // The matching node is dropped and the whole second list takes its place. The cases put the
    // match in the middle, at the end and at the head, as the head case changes the pointer that
    // is returned.
    const Case cases[] = {
        {{1, 2, 3}, {7, 8, 9}, 2, {1, 7, 8, 9, 3}},
        {{1, 2, 3}, {7, 8}, 3, {1, 2, 7, 8}},
        {{1, 2, 3}, {7}, 1, {7, 2, 3}},
        {{1, 2, 3}, {7, 8}, 5, {1, 2, 3, 7, 8}}, // absent: appended
        {{1, 2, 3}, {}, 2, {1, 3}},              // no second list: the node goes
        {{1, 2, 3}, {}, 1, {2, 3}},
        {{1, 2, 3}, {}, 5, {1, 2, 3}},
        {{}, {7, 8}, 1, {7, 8}},
    };
    for (const auto& c : cases) {
        List l(c.in);
        List second(c.second);
        l.head = list_replace_with_list(l.head, second.head, c.value);
        second.head = nullptr; // its nodes belong to the result now
        EXPECT_EQ(values_of(l.head), c.out) << c.value;
    }
}

TEST_F(ListTest, ReplaceMembers) {
    struct Case {
        Values in;
        Values second;
        Values out;
    };
    // The first value of the second list is replaced by 9, and each later value removes one
    // occurrence. For {1, 2, 2, 3, 2} with {3, 2, 2}, 3 becomes 9, giving 1, 2, 2, 9, 2, and the
    // two 2s take away the first two, leaving 1, 9, 2.
    const Case cases[] = {
        {{1, 2, 3, 4}, {2, 4, 1}, {9, 3}},
        {{1, 2, 2, 3}, {3, 2}, {1, 2, 9}},
        {{1, 2, 2, 3, 2}, {3, 2, 2}, {1, 9, 2}},
        {{1, 2, 3}, {5, 1}, {2, 3}}, // first value absent: only the removals
        {{1, 2, 3}, {}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        List l(c.in);
        List second(c.second);
        l.head = list_replace_members(l.head, second.head, 9);
        EXPECT_EQ(values_of(l.head), c.out);
        // The second list is only read and stays with its owner, unlike in list_replace_with_list.
        EXPECT_EQ(values_of(second.head), c.second);
    }
}

// Short and long second lists take different ways through list_contains_all and
// list_replace_members; both must agree with the plain definition, duplicates included.
TEST_F(ListTest, SetOperationsAgreeWithTheirDefinition) {
    // The fixed seed repeats the same rounds on every run with one standard library; the
    // distributions may give other numbers with another.
    std::mt19937 rng(12345);
    for (int round = 0; round < 400; ++round) {
        // Lists of up to 40 values, and second lists of up to 20, draw from just 13 different
        // numbers, so duplicates are frequent and empty lists occur too.
        std::uniform_int_distribution<int> len(0, 40), val(0, 12);
        Values in(static_cast<std::size_t>(len(rng)));
        Values second(static_cast<std::size_t>(len(rng) / 2));
        for (auto& v : in)
            v = static_cast<std::uintptr_t>(val(rng));
        for (auto& v : second)
            v = static_cast<std::uintptr_t>(val(rng));

        // Asks only whether each value is present, not how often: {2, 2} is contained in {2}. An
        // empty second list gives true.
        bool all = std::all_of(second.begin(), second.end(), [&](std::uintptr_t v) {
            return std::find(in.begin(), in.end(), v) != in.end();
        });
        Values expected = in;
        if (!second.empty() && !in.empty()) {
            auto first = std::find(expected.begin(), expected.end(), second[0]);
            if (first != expected.end())
                *first = 12; // the new value, also among the values removed below
            // Starts at 1 because second[0] was used for the replacement, and goes on even when
            // that value was absent. With {3, 12} and second {3, 12}, the 3 becomes 12, then the
            // first 12 is erased and {12} is left.
            for (std::size_t i = 1; i < second.size(); ++i) {
                auto it = std::find(expected.begin(), expected.end(), second[i]);
                if (it != expected.end())
                    expected.erase(it);
            }
        }

        List l(in), s(second);
        // Has to come before the replacement, which changes l.
        EXPECT_EQ(list_contains_all(l.head, s.head), all ? 1 : 0) << round;
        l.head = list_replace_members(l.head, s.head, 12);
        EXPECT_EQ(values_of(l.head), expected) << round;
    }
}

// The key chosen is the lowest unused one from 1 up, and the node goes to its place in key order:
// {1, 2, 4} has its gap at 3, {2, 3} gets 1 in front, and {1, 2, 3} is extended with 4.
TEST_F(ListTest, KeyedAddTakesTheFirstFreeKey) {
    struct Case {
        Keys in;
        std::uint32_t key;
        Keys out;
    };
    const Case cases[] = {
        {{1, 2, 4}, 3, {1, 2, 3, 4}},
        {{}, 1, {1}},
        {{2, 3}, 1, {1, 2, 3}},
        {{1, 2, 3}, 4, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        List l = keyed(c.in);
        std::uint32_t key = 0;
        l.head = list_keyed_add(l.head, 55, &key);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(keys_of(l.head), c.out);
        EXPECT_EQ(list_keyed_find(l.head, key), 55u);
    }
}

TEST_F(ListTest, KeyedSetRemoveFind) {
    List l = keyed({5, 2, 9, 7}); // inserted in front, between and at the end
    EXPECT_EQ(keys_of(l.head), (Keys{2, 5, 7, 9}));
    // Key 7 is present, so its value changes from 107 to 77 and no node is added.
    l.head = list_keyed_set(l.head, 77, 7);
    EXPECT_EQ(keys_of(l.head), (Keys{2, 5, 7, 9}));
    EXPECT_EQ(list_keyed_find(l.head, 7), 77u);
    // A missing key gives 0, the same result as a key whose stored value is 0.
    EXPECT_EQ(list_keyed_find(l.head, 3), 0u);
    l.head = list_keyed_remove(l.head, 2);
    // Key 3 isn't in the list, so this call changes nothing; the calls around it take away the
    // first and the last node.
    l.head = list_keyed_remove(l.head, 3);
    l.head = list_keyed_remove(l.head, 9);
    EXPECT_EQ(keys_of(l.head), (Keys{5, 7}));
    EXPECT_EQ(values_of(l.head), (Values{105, 77}));
}

TEST_F(ListTest, CallbacksRunInOrder) {
    // Static, so that the lambdas below can reach it without a capture and still convert to plain
    // function pointers. It is cleared first because it keeps its contents if the test runs again
    // in one process.
    static Values seen;
    seen.clear();
    List l(Values{3, 1, 2});
    list_for_each(l.head, [](std::uintptr_t v) { seen.push_back(v); });
    Values with_arg;
    list_for_each_arg(
        l.head, [](std::uintptr_t v, void* arg) { static_cast<Values*>(arg)->push_back(v * 10); },
        &with_arg);
    // The callback gets each value in list order as the list is freed, which adds 103, 101, 102
    // after the 3, 1, 2 seen earlier.
    l.head = list_free_each(l.head, [](std::uintptr_t v) { seen.push_back(v + 100); });
    EXPECT_EQ(l.head, nullptr);
    EXPECT_EQ(seen, (Values{3, 1, 2, 103, 101, 102}));
    EXPECT_EQ(with_arg, (Values{30, 10, 20}));
}

TEST_F(ListTest, ListsOfLists) {
    List outer;
    const Values inner_values[] = {{1, 2}, {2}, {3}, {2, 2}};
    for (auto it = std::rbegin(inner_values); it != std::rend(inner_values); ++it) {
        List inner(*it);
        // The outer node stores the inner head as an integer. Clearing inner.head next passes the
        // nodes on to the outer list before inner is destroyed.
        outer.head = list_push(outer.head, reinterpret_cast<std::uintptr_t>(inner.head));
        inner.head = nullptr;
    }
    outer.head = list_of_lists_remove(outer.head, 2);
    // {2} became empty and its outer node went; the others lost only their first 2.
    ASSERT_EQ(list_length(outer.head), 3u);
    std::vector<Values> left;
    for (kv_list n = outer.head; n != nullptr; n = list_next(n))
        left.push_back(values_of(reinterpret_cast<kv_list>(list_value(n))));
    EXPECT_EQ(left, (std::vector<Values>{{1}, {3}, {2}}));
    // Frees the inner lists along with the outer nodes. The destructor of List would free only the
    // outer nodes, as to it the inner heads are plain numbers.
    outer.head = list_of_lists_free(outer.head);
    EXPECT_EQ(outer.head, nullptr);
}

// Every creating operation that cannot get a node leaves its list exactly as it was, and nothing
// leaks (LeakSanitizer checks the latter at exit).
TEST_F(ListTest, FailedAllocationLeavesTheListIntact) {
    struct Case {
        const char* name;
        std::size_t successes; // allocations that succeed before the failing one
        std::function<kv_list(kv_list)> op;
    };
    // Starts non-zero, so the 0 expected after a failed add shows that the operation wrote it.
    std::uint32_t key = 99;
    const Case cases[] = {
        {"push", 0, [](kv_list l) { return list_push(l, 9); }},
        {"insert_after", 0,
         [](kv_list l) {
             // Failure is reported as null because the usual result is the new node; the list
             // itself is unchanged, so l is handed back for the common checks.
             EXPECT_EQ(list_insert_after(l, 9), nullptr);
             return l;
         }},
        {"insert_where front", 0, [](kv_list l) { return list_insert_where(l, 0, less_than); }},
        {"insert_where middle", 0, [](kv_list l) { return list_insert_where(l, 3, less_than); }},
        {"move_front absent", 0, [](kv_list l) { return list_move_front(l, 9); }},
        {"move_back absent", 0, [](kv_list l) { return list_move_back(l, 9); }},
        {"keyed_add", 0,
         [&key](kv_list l) {
             kv_list r = list_keyed_add(l, 9, &key);
             EXPECT_EQ(key, 0u);
             return r;
         }},
        {"keyed_set new", 0, [](kv_list l) { return list_keyed_set(l, 9, 3); }},
        {"copy first", 0,
         [](kv_list l) {
             EXPECT_EQ(list_copy(l), nullptr);
             return l;
         }},
        {"copy partial", 2,
         [](kv_list l) {
             // Two nodes are already copied when the third allocation fails, so list_copy must
             // free them before it returns null.
             EXPECT_EQ(list_copy(l), nullptr);
             return l;
         }},
    };
    for (const auto& c : cases) {
        // The gap at 3 makes both keyed operations need a new node: the add would pick key 3, and
        // the set asks for it directly.
        List l = keyed({1, 2, 4, 5});
        const Values values = values_of(l.head);
        const Keys keys = keys_of(l.head);
        kv_list old_head = l.head;
        list_test_fail_next_alloc(c.successes);
        l.head = c.op(l.head);
        // Cleared inside the loop because the next case needs working allocations to build its
        // list.
        list_test_clear_alloc_failure();
        EXPECT_EQ(l.head, old_head) << c.name;
        EXPECT_EQ(values_of(l.head), values) << c.name;
        EXPECT_EQ(keys_of(l.head), keys) << c.name;
    }

    // Moving a value that is present and reversing need no node, so they still work.
    List l(Values{1, 2, 3});
    // Armed only after the list is built, since building it takes nodes.
    list_test_fail_next_alloc();
    // The three moves bring the list back to its start: 3, 1, 2, then 3, 2, 1, then 1, 2, 3.
    l.head = list_move_front(l.head, 3);
    l.head = list_move_back(l.head, 1);
    l.head = list_reverse(l.head);
    EXPECT_EQ(values_of(l.head), (Values{1, 2, 3}));
}

} // namespace
