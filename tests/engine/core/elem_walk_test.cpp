// List walkers and the painting loop.
#include "engine/core/element.h"

#include "elem_test_types.h"
#include "engine/core/error_report.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace kelvo;
using namespace elem_test;

using ElemWalk = TestTypes;

std::vector<std::uint32_t> painted() {
    return state().painted;
}
using ids = std::vector<std::uint32_t>;

// The list is 1, 2, 3 and container 6 with 5 and 4 inside. Element 3 is hidden and appears in no
// mode, and mode 5, which matches none of the named modes here, paints nothing.
TEST_F(ElemWalk, DrawModesChooseWhatIsPainted) {
    const kv_point parameter{0, 0};
    kv_element* plain = make(1);
    kv_element* moving = make(2);
    elem_dyna_add(moving, KV_DYNA_MOVE, 1, &parameter);
    kv_element* hidden = make(3);
    elem_set_visible(hidden, 0);
    kv_element* inner_moving = make(4);
    elem_dyna_add(inner_moving, KV_DYNA_MOVE, 1, &parameter);
    kv_element* inner_plain = make(5);
    kv_element* box = container(6, {inner_plain, inner_moving});
    kv_list list = list_of({plain, moving, hidden, box});
    struct Case {
        int mode;
        ids expected;
    };
    const Case cases[] = {
        {KV_DRAW_ALL, {1, 2, 6, 5, 4}},
        {KV_DRAW_ALL_BASE, {1, 2, 6, 5, 4}},
        {KV_DRAW_STATIC, {1, 6, 5}},  // what has no dynamics, also inside the container
        {KV_DRAW_DYNAMIC, {2, 6, 4}}, // the container is painted to reach its dynamics
        {5, {}},
    };
    for (const Case& c : cases) {
        // The record grows over calls, so it is cleared per case; the container's mode must follow
        // too, because tc_draw reads it from the state.
        state().painted.clear();
        state().container_draw_mode = c.mode;
        elem_list_draw_mode(list, nullptr, c.mode);
        EXPECT_EQ(painted(), c.expected) << "mode " << c.mode;
    }
    elem_list_free(list);
}

// Element 1 has no dynamics of its own and is painted in dynamic mode because its container has
// some.
TEST_F(ElemWalk, DynamicsOfAContainerReachEverythingInside) {
    const kv_point parameter{0, 0};
    kv_element* inner = make(1);
    kv_element* box = container(2, {inner});
    elem_dyna_add(box, KV_DYNA_MOVE, 1, &parameter);
    kv_element* after = make(3);
    kv_list list = list_of({box, after});
    state().container_draw_mode = KV_DRAW_DYNAMIC;
    elem_list_draw_mode(list, nullptr, KV_DRAW_DYNAMIC);
    // The flag is given back after the container: the next element is not painted.
    EXPECT_EQ(painted(), (ids{2, 1}));
    elem_list_free(list);
}

TEST_F(ElemWalk, HideAfterNextRedraw) {
    kv_element* e = make(1);
    elem_hide_deferred(e);
    kv_list list = list_of({e});
    elem_list_draw_mode(list, nullptr, KV_DRAW_ALL);
    EXPECT_EQ(painted(), (ids{1}));
    EXPECT_EQ(e->flags, KV_FLAG_VALID | 0x8880);
    // The record is not cleared in between, so finding {1} again shows that the second redraw
    // added nothing.
    elem_list_draw_mode(list, nullptr, KV_DRAW_ALL);
    EXPECT_EQ(painted(), (ids{1}));
    elem_list_free(list);
}

struct Progress {
    int calls = 0;
    // Calls are counted before the comparison, so the first one is number 1 and the default 0
    // never stops the painting.
    int stop_at = 0; // answer 0 at this call
};

// The client value is the address of a Progress, which must outlive the painting that calls back.
int progress_fn(int, int, std::uintptr_t client) {
    auto* p = reinterpret_cast<Progress*>(client);
    ++p->calls;
    return p->calls == p->stop_at ? 0 : 1;
}

TEST_F(ElemWalk, ProgressEveryFiftyElementsOfTheOutermostList) {
    Progress progress;
    ASSERT_EQ(cb_set(0, &progress_fn, 50, 0, reinterpret_cast<std::uintptr_t>(&progress)), 0);
    progress_draw_start(cb_slot_get(0));
    std::vector<kv_element*> inner_elements;
    kv_list inner = nullptr;
    // Sixty inner elements would pass the interval of 50 on their own, so the missing call after
    // the first painting shows they are not counted.
    for (int i = 0; i < 60; ++i)
        inner = list_push(inner, reinterpret_cast<std::uintptr_t>(make(1000)));
    kv_element* box = make(999, {0, 0}, {1, 1}, 0, KV_SYMBOL);
    elem_set_sublist(box, inner);
    // list_push adds in front, so the box, pushed first, ends up last in the outer list. The
    // stopped painting below depends on that.
    kv_list list = list_push(nullptr, reinterpret_cast<std::uintptr_t>(box));
    for (int i = 0; i < 29; ++i)
        list =
            list_push(list, reinterpret_cast<std::uintptr_t>(make(static_cast<std::uint16_t>(i))));
    elem_list_draw_mode(list, nullptr, KV_DRAW_ALL); // 30 elements: no call
    EXPECT_EQ(progress.calls, 0);
    elem_list_draw_mode(list, nullptr, KV_DRAW_ALL); // the count runs on: 50 is reached
    EXPECT_EQ(progress.calls, 1);
    // One painting records 30 outer and 60 inner elements, 90 in all. The two together count 60
    // outer elements, which leaves 10 after the call at 50.
    EXPECT_EQ(state().painted.size(), 2u * 90u);
    // An answer of 0 stops at once: the element that reached the interval is not painted.
    progress.stop_at = 2;
    state().painted.clear();
    elem_list_draw_mode(list, nullptr, KV_DRAW_ALL); // count 10 .. 39: no call
    elem_list_draw_mode(list, nullptr, KV_DRAW_ALL); // the 10th element is the 50th
    EXPECT_EQ(progress.calls, 2);
    // The third painting records all 90. The fourth stops at its 10th element after 9, before it
    // reaches the box and its 60 elements.
    EXPECT_EQ(state().painted.size(), 90u + 9u);
    // The nesting depth has to return to 0 even though the last painting was broken off.
    EXPECT_EQ(cb_slot_get(0)->depth, 0);
    elem_list_free(list);
}

TEST_F(ElemWalk, BoundsDistanceMeasureAndContains) {
    kv_element* a = make(1, {0, 0}, {2, 1});
    kv_element* b = make(2, {5, -3}, {6, 4});
    kv_element* none = make(3, {0, 0}, {0, 0}, NO_BOUNDS);
    kv_element* gone = make(4, {-100, -100}, {100, 100});
    elem_delete(gone);
    // The element without bounds comes first, so the union must not start from its empty
    // rectangle. Boxes a and b join to 0,-3 and 6,4; the deleted one would stretch it to 100.
    kv_list list = list_of({none, a, gone, b});
    kv_rect r{};
    EXPECT_EQ(elem_list_bounds(list, nullptr, &r), 1);
    EXPECT_EQ(r.xmin, 0.0);
    EXPECT_EQ(r.ymin, -3.0);
    EXPECT_EQ(r.xmax, 6.0);
    EXPECT_EQ(r.ymax, 4.0);
    kv_list only_deleted = list_of({gone});
    r = KV_RECT_EMPTY;
    EXPECT_EQ(elem_list_bounds(only_deleted, nullptr, &r), 0);
    // Frees the nodes alone, since the deleted element still belongs to the other list and is
    // freed with it.
    list_free(only_deleted);

    // Element b starts at (5,-3), 2 away; the others that count start at the origin, about 5.1
    // away.
    EXPECT_EQ(elem_list_distance(list, nullptr, {5, -1}, 0), 2.0);
    elem_set_visible(b, 0);
    // With 1 as the last argument the hidden b is passed over, so the nearest corner is the
    // origin.
    EXPECT_DOUBLE_EQ(elem_list_distance(list, nullptr, {5, -1}, 1), std::hypot(5.0, 1.0));
    EXPECT_EQ(elem_list_distance(nullptr, nullptr, {0, 0}, 0), KV_FAR);

    // The hidden b still adds its 1 * 7, while the deleted element would have added 200 * 200.
    EXPECT_EQ(elem_list_measure(list, 2, nullptr, nullptr), 2.0 + 7.0); // areas; none adds 0
    EXPECT_EQ(elem_list_contains(list, nullptr, {5.5, 0}), 1);
    EXPECT_EQ(elem_list_contains(list, nullptr, {50, 50}), 0); // only the deleted one holds it
    elem_list_free(list);
}

TEST_F(ElemWalk, SublistAnswers) {
    kv_element* child = make(1);
    kv_element* box = container(2, {child});
    kv_list out = nullptr;
    EXPECT_EQ(elem_get_sublist(box, &out, 0, 0), 1);
    EXPECT_EQ(reinterpret_cast<kv_element*>(list_value(out)), child);
    // With 1 as the third argument the container's type must match the fourth: a symbol asked for
    // as a picture answers 0.
    EXPECT_EQ(elem_get_sublist(box, &out, 1, KV_PICTURE), 0);
    EXPECT_EQ(elem_get_sublist(box, &out, 1, KV_SYMBOL), 1);
    elem_delete(child);
    // The child is still in the list but no longer valid, and a container without a valid element
    // answers -2.
    EXPECT_EQ(elem_get_sublist(box, &out, 1, KV_SYMBOL), -2);
    kv_element* plain = make(3);
    EXPECT_EQ(elem_get_sublist(plain, &out, 0, 0), -2);
    // The variable held the box's list before, so null here shows that the call clears it for an
    // element without a list.
    EXPECT_EQ(out, nullptr);
    elem_free(box);
    elem_free(plain);
}

TEST_F(ElemWalk, ColourChangeGoesIntoContainers) {
    kv_element* child = make(1);
    kv_element* gone = make(2);
    elem_delete(gone);
    kv_element* box = container(3, {child});
    kv_element* empty_box = container(4, {gone});
    kv_element* plain = make(5);
    kv_list list = list_of({box, empty_box, plain});
    // Selector 1 has the bit that t_attr_change tests, so a part that is reached turns from 1 to
    // 42.
    elem_list_attr_change(list, 1, 42);
    auto color = [](const kv_element* e) { return static_cast<test_attr*>(e->attr)->color; };
    EXPECT_EQ(color(child), 42);
    EXPECT_EQ(color(plain), 42);
    EXPECT_EQ(color(box), 1);       // the walk went into its list instead
    EXPECT_EQ(color(gone), 1);      // a container holding no valid element is not entered;
    EXPECT_EQ(color(empty_box), 1); // its own attribute row is KV_SYMBOL's no-op
    elem_list_free(list);
}

TEST_F(ElemWalk, BlinkingElementsAreCollectedOnceContentsFirst) {
    const kv_point parameter{0, 0};
    kv_element* deep = make(1);
    elem_dyna_add(deep, KV_DYNA_BLINK, 1, &parameter);
    kv_element* box = container(2, {deep});
    elem_dyna_add(box, KV_DYNA_BLINK, 1, &parameter);
    kv_element* steady = make(3);
    kv_element* top = make(4);
    elem_dyna_add(top, KV_DYNA_BLINK, 1, &parameter);
    kv_list list = list_of({box, steady, top});
    // Element 4 is put into the result beforehand to show that the walk does not add it a second
    // time.
    kv_list result = list_push(nullptr, reinterpret_cast<std::uintptr_t>(top));
    elem_list_collect_blinking(list, &result);
    std::vector<std::uint32_t> got;
    for (kv_list_node* n = result; n != nullptr; n = list_next(n))
        got.push_back(reinterpret_cast<kv_element*>(list_value(n))->id);
    // Element 1 is pushed before its container 2, so 2 ends in front. Element 3 does not blink and
    // is missing.
    EXPECT_EQ(got, (ids{2, 1, 4})); // each pushed in front; top was there already
    list_free(result);
    elem_list_free(list);
}

TEST_F(ElemWalk, PlainWalkersReachEveryElement) {
    kv_element* a = make(1);
    kv_element* b = make(2);
    kv_list list = list_of({a, b});
    elem_list_set_layer(list, 4);
    elem_list_set_group(list, 5);
    elem_list_set_id(list, 6);
    elem_list_set_mask(list, 7);
    elem_list_translate(list, 1, 2);
    elem_list_set_pickable(list, KV_STATE_NOT_PICKABLE);
    for (const kv_element* e : {a, b}) {
        EXPECT_EQ(e->layer, 4);
        EXPECT_EQ(e->group, 5);
        EXPECT_EQ(e->id, 6u);
        EXPECT_EQ(e->mask, 7u);
        // The second corner starts at (1,1) and moves by (1,2), so y becomes 3.
        EXPECT_EQ(static_cast<test_prim*>(e->prim)->b.y, 3.0);
        EXPECT_EQ(elem_get_pickable(e), 2);
    }
    // Deleting marks the elements and keeps them in the list, which is why they can be brought
    // back and still have to be freed.
    elem_list_delete(list);
    EXPECT_EQ(elem_is_valid(b), 0);
    elem_list_undelete(list);
    EXPECT_EQ(elem_get_state(a), 309);
    elem_list_free(list);
}

} // namespace
