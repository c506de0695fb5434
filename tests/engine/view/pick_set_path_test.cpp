// The pick set, the pick path, inserting, the walk and the inquiry.
#include "view_test_support.h"

#include <algorithm>

namespace {

using namespace view_test;

using Pick = DrawingTest;

TEST_F(Pick, ToggleAndAddLists) {
    // The result tells whether the element is picked after the call. With 0 as the last argument
    // the call can add but not remove. New elements go to the front, so rectangle ends up before
    // line.
    EXPECT_EQ(pick_toggle_element(d(), f.line, 1), 1);
    EXPECT_EQ(pick_toggle_element(d(), f.line, 0), 1); // already picked: unchanged
    EXPECT_EQ(pick_toggle_element(d(), f.rectangle, 1), 1);
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.rectangle, f.line}));
    EXPECT_EQ(pick_toggle_element(d(), f.rectangle, 1), 0);
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.line}));

    // Only already picked elements: 1, nothing changes.
    EXPECT_EQ(pick_add_list(d(), list_of({f.line}), 1), 1);
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.line}));
    // New ones keep their order before the earlier picked; repeats are dropped.
    EXPECT_EQ(pick_add_list(d(), list_of({f.polyline, f.line, f.a, f.polyline}), 0), 1);
    // Of the four given, line is skipped as already picked and the second polyline as a repeat.
    // That leaves polyline and a, placed before line.
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.polyline, f.a, f.line}));
    EXPECT_EQ(pick_add_list(d(), nullptr, 0), 0);
    int count = 0;
    EXPECT_EQ(pick_get_count(d(), &count), 0);
    EXPECT_EQ(count, 3);

    // On an empty pick set with copy 0 the caller's nodes become the pick set, repeats dropped;
    // with copy 1 the pick set gets nodes of its own.
    pick_clear(d());
    kv_list mine = list_of({f.b, f.a, f.b});
    EXPECT_EQ(pick_add_list(d(), mine, 0), 1);
    // The same node pointer: the list now belongs to the pick set, so mine must not be used after
    // the next pick_clear.
    EXPECT_EQ(d()->pick_set, mine);
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.b, f.a}));
    pick_clear(d());
    mine = list_of({f.b, f.a});
    EXPECT_EQ(pick_add_list(d(), mine, 1), 1);
    EXPECT_NE(d()->pick_set, mine);
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.b, f.a}));
    kv_list out = nullptr;
    EXPECT_EQ(pick_get_list(d(), &out), 1);
    // The caller gets the pick set's own list, not a copy, so changing it changes the selection.
    EXPECT_EQ(out, d()->pick_set);
    EXPECT_EQ(pick_clear(nullptr), 1);
}

TEST_F(Pick, InsertionPlacement) {
    // Nothing picked: appended at the end of the element list, picked alone at depth 1.
    kv_element* n1 = line({0, 0}, {1, 1});
    EXPECT_EQ(drawing_insert_element(d(), n1), 1);
    EXPECT_EQ(elements_of(d()->elements).back(), n1);
    EXPECT_EQ(picked(), (std::vector<kv_element*>{n1}));
    EXPECT_EQ(d()->pick_depth, 1);
    EXPECT_EQ(drawing_status_get(d()), 13);

    // A top-level element picked: right after it.
    pick_clear(d());
    // The element is toggled in without a path; the insertion works out the position itself.
    pick_toggle_element(d(), f.line, 0);
    kv_element* n2 = line({0, 0}, {2, 2});
    EXPECT_EQ(drawing_insert_element(d(), n2), 1);
    EXPECT_EQ(at(d()->elements, 1), n2);
    // The path stays current: the next one follows n2.
    kv_element* n3 = line({0, 0}, {3, 3});
    EXPECT_EQ(drawing_insert_element(d(), n3), 1);
    // line is at index 0 and n2 at 1. Had the insertion gone back to line, n3 would be at index 1
    // and not 2.
    EXPECT_EQ(at(d()->elements, 2), n3);

    // The empty level picked: inside it, one deeper.
    pick_clear(d());
    pick_toggle_element(d(), f.empty, 0);
    ASSERT_EQ(pick_path_build(d(), KV_PICK_DEPTH, 0, 0), 1);
    kv_element* n4 = line({0, 0}, {4, 4});
    EXPECT_EQ(drawing_insert_element(d(), n4), 1);
    EXPECT_EQ(elements_of(contents(f.empty)), (std::vector<kv_element*>{n4}));
    // The level is at depth 1, so what is put inside it is at depth 2.
    EXPECT_EQ(d()->pick_depth, 2);

    // A level with contents picked: beside it.
    pick_clear(d());
    // inner holds b, so it does not count as empty. The new element goes into outer right after
    // it, which is again depth 2.
    pick_toggle_element(d(), f.inner, 0);
    kv_element* n5 = line({0, 0}, {5, 5});
    EXPECT_EQ(drawing_insert_element(d(), n5), 1);
    EXPECT_EQ(elements_of(contents(f.outer)), (std::vector<kv_element*>{f.a, f.inner, n5}));
    EXPECT_EQ(d()->pick_depth, 2);

    // An empty picture picked: inside it.
    kv_element* picture = container(KV_PICTURE, {});
    d()->elements = list_append(d()->elements, list_of({picture}));
    pick_clear(d());
    pick_toggle_element(d(), picture, 0);
    kv_element* n6 = line({0, 0}, {6, 6});
    EXPECT_EQ(drawing_insert_element(d(), n6), 1);
    EXPECT_EQ(elements_of(contents(picture)), (std::vector<kv_element*>{n6}));

    // A list: the first where the path points, the rest right after it, all picked.
    pick_clear(d());
    pick_toggle_element(d(), f.polyline, 0);
    kv_element* m1 = line({0, 0}, {7, 7});
    kv_element* m2 = line({0, 0}, {8, 8});
    kv_element* m3 = line({0, 0}, {9, 9});
    // A null list inserts nothing and returns 0.
    EXPECT_EQ(pick_insert_list(d(), nullptr), 0);
    EXPECT_EQ(pick_insert_list(d(), list_of({m1, m2, m3})), 1);
    const std::vector<kv_element*> top = elements_of(d()->elements);
    const auto it = std::find(top.begin(), top.end(), f.polyline);
    // Has to stop the test on failure, since the next line steps up to four places past the
    // iterator.
    ASSERT_NE(it, top.end());
    EXPECT_EQ(std::vector<kv_element*>(it + 1, it + 4), (std::vector<kv_element*>{m1, m2, m3}));
    EXPECT_EQ(picked(), (std::vector<kv_element*>{m1, m2, m3}));
}

TEST_F(Pick, PathLevelAndUnlink) {
    kv_element* parent = nullptr;
    kv_list parent_list = nullptr;
    kv_list_node* node = nullptr;
    kv_element* element = nullptr;
    // With nothing picked there is no path to report.
    EXPECT_EQ(pick_path_level(d(), &parent, &parent_list, &node, &element), 0);
    pick_toggle_element(d(), f.b, 0);
    // The path is built on demand from the picked element: outer, inner, b, hence depth 3. The
    // list returned is the one inner itself holds, not a copy.
    EXPECT_EQ(pick_path_level(d(), &parent, &parent_list, &node, &element), 1);
    EXPECT_EQ(parent, f.inner);
    EXPECT_EQ(parent_list, contents(f.inner));
    EXPECT_EQ(element, f.b);
    EXPECT_EQ(d()->pick_depth, 3);
    // Takes b out of its parent's list and drops the path, but does not free the element; the test
    // owns it from here on.
    EXPECT_EQ(pick_unlink_current(d(), &element), 1);
    EXPECT_EQ(element, f.b);
    EXPECT_EQ(contents(f.inner), nullptr);
    EXPECT_EQ(d()->pick_path, nullptr);
    // Not in the hierarchy any more: reported, nothing found.
    error_report(-1, "", -1);
    // b is still picked, but no list in the drawing contains it, so its path cannot be rebuilt.
    EXPECT_EQ(pick_unlink_current(d(), &element), 0);
    int code = -1;
    int where = -1;
    std::string context;
    ASSERT_EQ(error_get(code, where, nullptr, &context), 0);
    EXPECT_EQ(code, KV_ERR_DATABASE);
    EXPECT_EQ(where, KV_DRAWING);
    EXPECT_EQ(context, "no path to element");
    // The pick set still refers to b, so it has to be emptied before the element is freed.
    pick_clear(d());
    elem_free(f.b);
}

TEST_F(Pick, TheWalk) {
    int type = 0;
    std::uint32_t mask = 7;
    int depth = 0;
    // Puts the walk at its start with nothing picked, which is why the type is -1. The following
    // pick_down then enters the top level and picks its first element.
    EXPECT_EQ(pick_first(d(), &type, &mask, &depth), 0);
    EXPECT_EQ(type, -1);
    EXPECT_EQ(pick_down(d(), &type, &mask, &depth), 0);
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.line}));
    EXPECT_EQ(type, KV_LINE);
    EXPECT_EQ(depth, 1);
    // Deleted elements are skipped.
    elem_delete(f.polyline);
    // With polyline deleted, the step from line leads to rectangle, and the step back skips it as
    // well.
    EXPECT_EQ(pick_next(d(), &type, &mask, &depth), 0);
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.rectangle}));
    EXPECT_EQ(pick_prev(d(), &type, &mask, &depth), 0);
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.line}));
    EXPECT_EQ(pick_prev(d(), &type, &mask, &depth), 53); // the first: stays picked
    // A failed step reports depth 0, although line is still picked at depth 1.
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.line}));
    elem_undelete(f.polyline);
    // Four steps from line: polyline, rectangle, empty, outer. The undelete above is needed for
    // the count to work out.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pick_next(d(), &type, &mask, &depth), 0);
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.outer}));
    EXPECT_EQ(pick_next(d(), &type, &mask, &depth), 53); // the last: stays picked
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.outer}));
    // Down through the level and up again.
    EXPECT_EQ(pick_down(d(), &type, &mask, &depth), 0);
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.a}));
    // Going down picks the first element of the level, and the depth grows by one each time: outer
    // 1, a 2, b 3.
    EXPECT_EQ(depth, 2);
    EXPECT_EQ(pick_next(d(), &type, &mask, &depth), 0);
    EXPECT_EQ(pick_down(d(), &type, &mask, &depth), 0);
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.b}));
    EXPECT_EQ(depth, 3);
    EXPECT_EQ(pick_down(d(), &type, &mask, &depth), 53); // a line has no contents
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.b}));
    EXPECT_EQ(pick_up(d(), &type, &mask, &depth), 0);
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.inner}));
    EXPECT_EQ(pick_prev(d(), &type, &mask, &depth), 0);
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.a}));
    EXPECT_EQ(pick_up(d(), &type, &mask, &depth), 0);
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(pick_up(d(), &type, &mask, &depth), 53); // at the top: nothing picked
    EXPECT_EQ(d()->pick_set, nullptr);
    // Climbing past the top has left no position, so further steps up or sideways fail with 53 as
    // well.
    EXPECT_EQ(pick_up(d(), &type, &mask, &depth), 53);
    EXPECT_EQ(pick_next(d(), &type, &mask, &depth), 53);
    kv_drawing* empty = drawing_new();
    // A drawing without elements has nothing to enter, so even going down fails.
    EXPECT_EQ(pick_down(empty, &type, &mask, &depth), 53);
    drawing_free(empty);
}

TEST_F(Pick, InquireAndSortByView) {
    int depth = -1;
    int type = 0;
    std::uint32_t mask = 1;
    int kind = -1;
    EXPECT_EQ(pick_inquire(d(), &depth, &type, &mask, &kind), 52);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(type, -1);
    pick_toggle_element(d(), f.a, 0);
    // A single picked element gives kind 1, with its own depth.
    EXPECT_EQ(pick_inquire(d(), &depth, &type, &mask, &kind), 0);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(depth, 2);
    pick_toggle_element(d(), f.inner, 0);
    // a and inner are both in outer, and the kind is 2. The type is that of inner, which stands in
    // front because it was picked last.
    EXPECT_EQ(pick_inquire(d(), &depth, &type, &mask, &kind), 0);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(type, KV_SYMBOL);
    EXPECT_EQ(d()->pick_kind, 2);
    pick_toggle_element(d(), f.line, 0);
    EXPECT_EQ(pick_inquire(d(), &depth, &type, &mask, &kind), 0);
    // line is at the top level, so the picked elements no longer share one list and the kind
    // becomes 4. The depth is again that of the front element.
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(depth, 1);

    pick_clear(d());
    EXPECT_EQ(pick_sort_view(d(), 1), 50);
    // Picked in mixed order. The drawing's own order, going into each level as it is met, is line,
    // rectangle, a, b; direction 1 gives this order and 0 its reverse.
    pick_add_list(d(), list_of({f.rectangle, f.b, f.line, f.a}), 0);
    EXPECT_EQ(pick_sort_view(d(), 0), 0);
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.b, f.a, f.rectangle, f.line}));
    EXPECT_EQ(pick_sort_view(d(), 1), 0);
    EXPECT_EQ(picked(), (std::vector<kv_element*>{f.line, f.rectangle, f.a, f.b}));
    kv_drawing* empty = drawing_new();
    pick_toggle_element(empty, f.a, 0);
    // a belongs to the fixture's drawing and cannot be found in this one, so sorting fails with
    // 53.
    EXPECT_EQ(pick_sort_view(empty, 1), 53);
    pick_clear(empty);
    drawing_free(empty);
}

} // namespace
