// State bits, state codes, the display filter, and null elements through every operation.
#include "engine/core/element.h"

#include "elem_test_types.h"
#include "engine/core/attribs.h"
#include "engine/core/display_filter.h"

#include <gtest/gtest.h>

namespace {

using namespace kelvo;
using namespace elem_test;

using ElemState = TestTypes;

TEST_F(ElemState, StateCodesOfSettersAndGetters) {
    kv_element* e = make(1);
    // A fresh element has the sum 309. Each property adds its own code, and the opposite state has
    // another code: 4 and 2 for pickable or not, 32 and 64 for changeable, 256 and 128 for
    // modifiable.
    EXPECT_EQ(elem_get_state(e), 1 + 4 + 16 + 32 + 256);
    elem_set_pickable(e, KV_STATE_NOT_PICKABLE);
    EXPECT_EQ(elem_get_pickable(e), 2);
    // The mask covers more than one bit, and comparing with the whole mask requires all of them to
    // be set.
    EXPECT_EQ(e->flags & KV_FLAGS_NOT_PICKABLE, KV_FLAGS_NOT_PICKABLE);
    elem_set_pickable(e, KV_STATE_PICKABLE);
    EXPECT_EQ(elem_get_pickable(e), 4);
    elem_set_changeable(e, KV_STATE_NOT_CHANGEABLE);
    elem_set_modifiable(e, 7); // anything but 256 makes it not modifiable
    EXPECT_EQ(elem_get_changeable(e), 64);
    EXPECT_EQ(elem_get_modifiable(e), 128);
    // 64 and 128 have taken the places of 32 and 256, which gives 213; the rest is untouched.
    EXPECT_EQ(elem_get_state(e), 1 + 4 + 16 + 64 + 128);
    elem_set_changeable(e, KV_STATE_CHANGEABLE);
    elem_set_modifiable(e, KV_STATE_MODIFIABLE);
    // Blinking is set straight in the flags here. Together with hiding it turns the codes 1 and 16
    // into a single 8, so the sum below is 300.
    e->flags |= KV_FLAG_RT_BLINKING;
    elem_set_visible(e, 0);
    EXPECT_EQ(elem_get_state(e), 4 + 8 + 32 + 256);
    e->flags |= KV_FLAG_NOT_COMPUTABLE;
    elem_set_visible(e, 1); // showing clears "not computable" too
    EXPECT_EQ(e->flags & KV_FLAGS_NOT_SHOWN, 0);
    elem_free(e);
}

TEST_F(ElemState, DeleteAndUndeleteClearTheStoredBitsToo) {
    kv_element* e = make(1);
    // Sets two stored bits by hand so that undeleting has something to clear.
    e->flags |= KV_FLAG_HIDDEN | KV_FLAG_NOT_PICKABLE;
    elem_delete(e);
    EXPECT_EQ(e->flags & KV_FLAG_VALID, 0);
    // The combined state of a deleted element is 0, but the single getters below still answer with
    // their negative codes. Code that tests for 0 works only with the combined one.
    EXPECT_EQ(elem_get_state(e), 0);
    EXPECT_EQ(elem_get_pickable(e), 2);
    EXPECT_EQ(elem_get_changeable(e), 64);
    EXPECT_EQ(elem_get_modifiable(e), 128);
    // Setters leave a deleted element alone.
    elem_set_layer(e, 9);
    elem_set_visible(e, 1);
    EXPECT_EQ(e->layer, 0);
    // Showing a deleted element has no effect: the bits that keep it from being shown are still
    // there.
    EXPECT_NE(e->flags & KV_FLAGS_NOT_SHOWN, 0);
    elem_undelete(e);
    // Exact equality is the point: undeleting does not bring back the hidden and not pickable bits
    // from before, so the element returns with the full default state.
    EXPECT_EQ(e->flags, KV_FLAG_VALID);
    EXPECT_EQ(elem_get_state(e), 309);
    elem_free(e);
}

TEST_F(ElemState, UpdateMarksWhatCannotBeComputed) {
    kv_element* e = make(1, {0, 0}, {1, 1}, UNDRAWABLE);
    // The update itself sets the flag when the element's geometry cannot be computed, and
    // elem_is_shown respects it.
    elem_update(e, nullptr);
    EXPECT_NE(e->flags & KV_FLAG_NOT_COMPUTABLE, 0);
    EXPECT_EQ(elem_is_shown(e), 0);
    const kv_point pts[2] = {{0, 0}, {1, 1}};
    // Gives the element a geometry that can be computed. After the second update the flag has to
    // be gone, so the mark is not permanent.
    elem_change(e, 1, 0, 1, 0, pts, nullptr);
    elem_update(e, nullptr);
    EXPECT_EQ(e->flags, KV_FLAG_VALID);
    elem_free(e);
}

// Every operation takes a null element and answers its empty value.
TEST_F(ElemState, NullElementThroughEveryOperation) {
    kv_element* n = nullptr;
    kv_point p{1, 1};
    kv_point out{5, 5};
    kv_rect r{};
    kv_list_node node{};
    kv_attribs attribs{};
    // The outputs start with values other than the expected ones, so it shows which calls write
    // them. elem_get resets type, id and text even for a null element and skips the outputs passed
    // as null; the nearest point functions leave out at 5.
    std::int16_t type = 3;
    std::uint32_t id = 3;
    char text[4] = "xyz";
    EXPECT_EQ(elem_get(n, &type, &id, nullptr, nullptr, nullptr, nullptr, text), 0);
    EXPECT_EQ(type, -1);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(text[0], '\0');
    EXPECT_EQ(elem_change(n, 1, 1, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(elem_is_valid(n) + elem_exists(n) + elem_is_shown(n) + elem_get_type(n) +
                  elem_get_layer(n) + elem_get_group(n),
              0);
    EXPECT_EQ(elem_get_id(n) + elem_get_mask(n), 0u);
    EXPECT_EQ(elem_get_prim(n), nullptr);
    EXPECT_EQ(elem_get_attr(n), nullptr);
    elem_draw(n, nullptr);
    elem_style(n, nullptr);
    elem_update(n, nullptr);
    EXPECT_EQ(elem_bounds(n, nullptr, &r), 0);
    EXPECT_EQ(r.xmin, KV_RECT_EMPTY_VALUE);
    EXPECT_EQ(elem_nearest_point(n, p, &out), 0);
    EXPECT_EQ(elem_nearest_point_any(n, p, &out), 0);
    EXPECT_EQ(out.x, 5.0);
    EXPECT_EQ(elem_distance(n, nullptr, p, 0), KV_FAR);
    EXPECT_EQ(elem_measure(n, 1, nullptr, nullptr), 0.0);
    EXPECT_EQ(elem_contains(n, nullptr, p), 0);
    elem_translate_geometry(n, 1, 1);
    elem_transform_geometry(n, KV_MATRIX_IDENTITY);
    elem_translate(n, {1, 1});
    elem_transform(n, KV_MATRIX_IDENTITY);
    EXPECT_EQ(elem_points(n, &node), &node);
    // 108 is also what a deleted element answers further down, so a caller cannot tell the two
    // apart by this number.
    EXPECT_EQ(elem_points_set_ex(n, &p, 0, 0, 1, 0), 108);
    elem_points_moved(n, nullptr);
    elem_config(n);
    EXPECT_EQ(elem_set_sublist(n, nullptr), 0);
    kv_list sub = &node;
    // The answer is -2, but the output is set to null as well, so the old list in sub is not
    // mistaken for a result.
    EXPECT_EQ(elem_get_sublist(n, &sub, 0, 0), -2);
    EXPECT_EQ(sub, nullptr);
    elem_attr_get(n, &attribs);
    elem_attr_set(n, &attribs);
    elem_attr_change(n, 1, 1);
    EXPECT_EQ(elem_draw_append(n, nullptr, p, 0, 0), 0);
    EXPECT_EQ(elem_map_subworld(n, &p, 1, &out, 5), 0);
    elem_delete(n);
    elem_undelete(n);
    elem_set_visible(n, 1);
    elem_set_changeable(n, 32);
    elem_set_modifiable(n, 256);
    elem_set_pickable(n, 4);
    elem_hide_deferred(n);
    elem_set_layer(n, 1);
    elem_set_group(n, 1);
    elem_set_mask(n, 1);
    elem_set_id(n, 1);
    // The same negative codes a deleted element gives, so callers can treat null and deleted
    // alike.
    EXPECT_EQ(elem_get_changeable(n), 64);
    EXPECT_EQ(elem_get_modifiable(n), 128);
    EXPECT_EQ(elem_get_pickable(n), 2);
    EXPECT_EQ(elem_get_state(n), 0);
    elem_filter_apply(n, kv_display_filter{});
    EXPECT_EQ(elem_dyna_add(n, 2, 1, &p), 0);
    EXPECT_EQ(elem_dyna_remove(n, 2), 0);
    elem_dyna_delete(n);
    EXPECT_EQ(elem_dyna_has(n, 2), 0);
    double value[2] = {0, 0};
    EXPECT_EQ(elem_dyna_get(n, 2, 0, nullptr, nullptr), 0);
    EXPECT_EQ(elem_dyna_get_value(n, value), 0);
    EXPECT_EQ(elem_dyna_set_value(n, value, 1, 0, 0), 0);
    EXPECT_EQ(elem_dyna_blink(n), 0);
    elem_free(n);
    // Null values in a list are skipped the same way.
    kv_list list = list_of({nullptr});
    elem_list_delete(list);
    elem_list_draw_mode(list, nullptr, KV_DRAW_ALL);
    // The null value is left out of the copy, and with nothing else in the list the copy is empty,
    // so there is nothing to free for it.
    EXPECT_EQ(elem_list_copy(list, 1), nullptr);
    list_free(list);
}

TEST_F(ElemState, DispatchersAndAccessorsReachTheRows) {
    kv_element* e = make(6, {1, 2}, {4, 6});
    std::int16_t type = 0;
    std::uint16_t first = 0;
    // Starts at 9 so that the 0 below shows the call wrote it.
    std::uint16_t second = 9;
    kv_point pts[2]{};
    char text[2] = "x";
    EXPECT_EQ(elem_get(e, &type, nullptr, nullptr, &first, &second, pts, text), 1);
    EXPECT_EQ(type, KV_CIRCLE);
    EXPECT_EQ(first, 6);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(pts[1].y, 6.0);
    // The distance between the two points: 3 across and 4 up give 5.
    EXPECT_EQ(elem_measure(e, 1, nullptr, nullptr), 5.0);
    EXPECT_EQ(elem_contains(e, nullptr, {2, 3}), 1); // the row's -2 counts as inside
    EXPECT_EQ(elem_contains(e, nullptr, {0, 0}), 0);
    kv_point near{};
    EXPECT_EQ(elem_nearest_point(e, {0, 0}, &near), 1);
    EXPECT_EQ(near.x, 1.0);
    // Without a list to add to, a new one is made, and its nodes belong to the caller.
    kv_list points = elem_points(e, nullptr);
    EXPECT_EQ(list_length(points), 2u);
    list_free(points);
    // The whole mapping is applied: a rotated mapping moves x into y.
    const kv_point in[2] = {{1, 0}, {0, 2}};
    kv_point mapped[2]{};
    // Both points fit x' = 10 - y and y' = 20 + x: (1, 0) becomes (10, 21) and (0, 2) becomes (8,
    // 20). A mapping that only shifted or scaled would fail here.
    EXPECT_EQ(elem_map_subworld(e, in, 2, mapped, 5), 1);
    EXPECT_EQ(mapped[0].x, 10.0);
    EXPECT_EQ(mapped[0].y, 21.0);
    EXPECT_EQ(mapped[1].x, 8.0);
    EXPECT_EQ(mapped[1].y, 20.0);
    // Selectors without a mapping of their own leave the identity.
    EXPECT_EQ(elem_map_subworld(e, in, 1, mapped, 6), 1);
    EXPECT_EQ(mapped[0].x, 1.0);
    elem_delete(e);
    EXPECT_EQ(elem_points_set_ex(e, nullptr, 0, 0, 1, 0), 108);
    EXPECT_EQ(elem_map_subworld(e, in, 1, mapped, 5), 0);
    elem_free(e);
}

// Part of a drawing: layer 7 and others, with and without mask and name.
class ElemFilter : public TestTypes {
protected:
    // The base fixture is set up first and torn down last, so the elements are made and freed
    // while it is in place.
    void SetUp() override {
        TestTypes::SetUp();
        on7 = make(1);
        on7->layer = 7;
        on7_masked = make(2);
        on7_masked->layer = 7;
        on7_masked->mask = 0x4;
        on3 = make(3);
        on3->layer = 3;
        inner = make(4);
        inner->layer = 7;
        // inner is held by box only and is not in the top list. It is reached, and later freed,
        // through its container.
        box = container(5, {inner});
        box->layer = 3;
        list = list_of({on7, on7_masked, on3, box});
    }
    void TearDown() override {
        elem_list_free(list);
        TestTypes::TearDown();
    }
    // Looks at the runtime bit only, which is the one the filter sets, and not at the stored
    // KV_FLAG_HIDDEN.
    static bool hidden(const kv_element* e) { return (e->flags & KV_FLAG_RT_HIDDEN) != 0; }

    // Plain pointers for the checks; the list is what owns the elements, and TearDown frees them
    // through it.
    kv_element *on7, *on7_masked, *on3, *inner, *box;
    kv_list list;
};

TEST_F(ElemFilter, HideLayerSevenIncludingElementsWithoutMask) {
    kv_display_filter f;
    f.layer = 7;
    f.action = KV_FILTER_HIDE;
    f.mode = KV_FILTER_APPLY_MATCHING;
    // The last argument limits how deep the filter goes. 20 is enough to reach inner, although
    // box, which holds it, does not match; a container is searched whether or not it matches
    // itself.
    elem_list_filter(list, f, 20);
    EXPECT_TRUE(hidden(on7));
    EXPECT_TRUE(hidden(on7_masked));
    EXPECT_FALSE(hidden(on3));
    EXPECT_FALSE(hidden(box));
    EXPECT_TRUE(hidden(inner)); // contained lists are filtered too
}

TEST_F(ElemFilter, OppositeModeHidesWhatDoesNotMatch) {
    kv_display_filter f;
    f.layer = 7;
    f.action = KV_FILTER_SHOW;
    f.mode = KV_FILTER_APPLY_OPPOSITE;
    // Hidden beforehand to show that the opposite mode does not touch matching elements: on7
    // matches, and the show action is not applied to it.
    on7->flags |= KV_FLAG_RT_HIDDEN; // "left as it is"
    elem_list_filter(list, f, 20);
    EXPECT_TRUE(hidden(on7));
    EXPECT_FALSE(hidden(on7_masked));
    EXPECT_TRUE(hidden(on3));
    // box is on layer 3 and gets the reverse of the action, so it is hidden, while inner on layer
    // 7 matches and stays as it was.
    EXPECT_TRUE(hidden(box));
    EXPECT_FALSE(hidden(inner));
}

TEST_F(ElemFilter, RestrictedMaskSkipsElementsWithoutMaskAndDepthOneStaysOnTop) {
    kv_display_filter f;
    f.mask = 0x6;
    f.action = KV_FILTER_NOT_PICKABLE;
    f.mode = KV_FILTER_APPLY_MATCHING | KV_FILTER_APPLY_OPPOSITE;
    elem_list_filter(list, f, 1);
    // One shared bit is enough to match: 0x6 and 0x4 have 0x4 in common.
    EXPECT_EQ(on7_masked->flags & KV_FLAG_RT_NOT_PICKABLE, KV_FLAG_RT_NOT_PICKABLE);
    EXPECT_EQ(on7->flags & KV_FLAG_RT_NOT_PICKABLE, 0); // mask 0: left alone
    // Matching by type and name, with blinking.
    kv_display_filter g;
    g.type = KV_SYMBOL + 256; // the low 8 bits name the type
    g.action = KV_FILTER_BLINK;
    g.mode = KV_FILTER_APPLY_MATCHING;
    elem_list_filter(list, g, 1);
    EXPECT_EQ(box->flags & KV_FLAG_RT_BLINKING, KV_FLAG_RT_BLINKING);
    EXPECT_EQ(on7->flags & KV_FLAG_RT_BLINKING, 0);
    // A depth of 1 ends at the top list, so what box contains is not visited.
    EXPECT_EQ(inner->flags & KV_FLAG_RT_BLINKING, 0);
    // Takes the type out of the comparison, so only the name condition is left to decide and an
    // element without a name does not match.
    g.type = KV_FILTER_ANY;
    g.name_condition = 1;
    elem_list_filter(list, g, 1);
    EXPECT_EQ(on7->flags & KV_FLAG_RT_BLINKING, 0); // no name
}

} // namespace
