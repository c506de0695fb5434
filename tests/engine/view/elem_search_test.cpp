// Searches over element lists: criteria, drawing order, paths, nearest and containing element.
#include "view_test_support.h"

#include "engine/core/elem_search.h"

namespace {

using namespace view_test;

using Search = DrawingTest;

kv_rect box_around(kv_point p, double h) {
    return {p.x - h, p.y - h, p.x + h, p.y + h};
}

TEST_F(Search, NearestKeepsTheFirstOfEqualDistances) {
    kv_element* l1 = line({0, 0}, {10, 0});
    kv_element* l2 = line({0, 2}, {10, 2});
    kv_list list = list_of({l1, l2});
    kv_rect box = box_around({5, 1}, 50);
    double best = 1e30;
    EXPECT_EQ(elem_list_find_nearest(list, nullptr, &box, {5, 1}, &best, 20, 0), l1);
    EXPECT_DOUBLE_EQ(best, 1.0);
    // The search box shrank to 1.42 x the best distance around the point.
    EXPECT_DOUBLE_EQ(box.xmax, 5 + 1.42);
    elem_list_free(list);
}

TEST_F(Search, NearestEntersLevelsOnlyWithDepthAndWhenStrictlyNearer) {
    kv_element* top = line({0, 0}, {10, 0});
    kv_element* deep = line({0, 3}, {10, 3});
    kv_element* lvl = level({deep});
    kv_list list = list_of({top, lvl});
    struct row {
        kv_point point;
        int depth;
        kv_element* expected;
    };
    for (const row& r : {row{{5, 2.5}, 20, deep}, row{{5, 1.5}, 20, top}, row{{5, 2.5}, 1, lvl}}) {
        kv_rect box = box_around(r.point, 50);
        double best = 1e30;
        EXPECT_EQ(elem_list_find_nearest(list, nullptr, &box, r.point, &best, r.depth, 0),
                  r.expected)
            << r.point.y << ' ' << r.depth;
    }
    // Nested at exactly the distance of the top element: the earlier (top) one stays.
    kv_rect box = box_around({5, 1.5}, 50);
    double best = 1e30;
    EXPECT_EQ(elem_list_find_nearest(list, nullptr, &box, {5, 1.5}, &best, 20, 0), top);
    // Deleted and hidden elements are not found; hidden ones with the include flag are.
    elem_delete(top);
    elem_set_visible(lvl, 0);
    box = box_around({5, 0}, 50);
    best = 1e30;
    EXPECT_EQ(elem_list_find_nearest(list, nullptr, &box, {5, 0}, &best, 20, 0), nullptr);
    box = box_around({5, 0}, 50);
    best = 1e30;
    EXPECT_EQ(elem_list_find_nearest(list, nullptr, &box, {5, 0}, &best, 20, 1), deep);
    elem_list_free(list);
}

TEST_F(Search, ContainingTakesTheLaterOverlapAndFallsBackToTheLevel) {
    kv_element* r1 = rect({0, 0}, {10, 10});
    kv_element* r2 = rect({5, 5}, {15, 15});
    kv_list list = list_of({r1, r2});
    EXPECT_EQ(elem_list_find_containing(list, nullptr, {7, 7}, 20, 0), r2);
    EXPECT_EQ(elem_list_find_containing(list, nullptr, {2, 2}, 20, 0), r1);
    EXPECT_EQ(elem_list_find_containing(list, nullptr, {20, 20}, 20, 0), nullptr);
    elem_list_free(list);

    // A level whose contents do not contain the point is tested itself (its own area is that of
    // its contents, so it does not contain it either); one whose contents do answers the content.
    kv_element* inside = rect({0, 0}, {10, 10});
    kv_element* lvl = level({inside, line({0, 20}, {10, 20})});
    list = list_of({lvl});
    EXPECT_EQ(elem_list_find_containing(list, nullptr, {5, 5}, 20, 0), inside);
    EXPECT_EQ(elem_list_find_containing(list, nullptr, {5, 5}, 1, 0), lvl);
    EXPECT_EQ(elem_list_find_containing(list, nullptr, {5, 15}, 20, 0), nullptr);
    elem_list_free(list);
}

TEST_F(Search, SelectionByLayerGroupRectangleAndId) {
    f.a->layer = 7;
    f.rectangle->layer = 7;
    f.inner->layer = 7;
    f.line->group = 3;
    f.a->group = 3;
    f.polyline->id = 42;
    f.b->id = 43;
    kv_list layer = elem_list_select_layer(f.drawing->elements, nullptr, 7, 20, 0, 0);
    // Pushed in front: the walk met the rectangle, then "a", then the level "inner" whole.
    EXPECT_EQ(elements_of(layer), (std::vector<kv_element*>{f.inner, f.a, f.rectangle}));
    list_free(layer);
    layer = elem_list_select_layer(f.drawing->elements, nullptr, 7, 1, 0, 0);
    EXPECT_EQ(elements_of(layer), (std::vector<kv_element*>{f.rectangle}));
    list_free(layer);

    kv_list group = elem_list_select_group(f.drawing->elements, 3);
    EXPECT_EQ(elements_of(group), (std::vector<kv_element*>{f.line})); // top level only
    list_free(group);

    EXPECT_EQ(elem_list_find_id(f.drawing->elements, 42, 20, 0, 0), f.polyline);
    EXPECT_EQ(elem_list_find_id(f.drawing->elements, 43, 20, 0, 0), f.b);
    EXPECT_EQ(elem_list_find_id(f.drawing->elements, 43, 2, 0, 0), nullptr);
    EXPECT_EQ(elem_list_find_id(f.drawing->elements, 43, 20, 1, KV_PICTURE), nullptr);

    // Strictly inside (mode 0) against touching (mode 1); corners in any order; not-pickable
    // and deleted elements are left out.
    kv_list in = elem_list_select_in_rect(f.drawing->elements, nullptr, {45, 36, 0, 0}, 0);
    EXPECT_EQ(elements_of(in), (std::vector<kv_element*>{f.line, f.polyline}));
    list_free(in);
    in = elem_list_select_in_rect(f.drawing->elements, nullptr, {0, 0, 50, 35}, 1);
    EXPECT_EQ(elements_of(in), (std::vector<kv_element*>{f.line, f.polyline, f.rectangle}));
    list_free(in);
    elem_set_pickable(f.line, KV_STATE_NOT_PICKABLE);
    elem_delete(f.polyline);
    in = elem_list_select_in_rect(f.drawing->elements, nullptr, {0, 0, 50, 35}, 1);
    EXPECT_EQ(elements_of(in), (std::vector<kv_element*>{f.rectangle}));
    list_free(in);
}

TEST_F(Search, SortByDrawingAndPaths) {
    kv_list set = list_of({f.b, f.line, f.rectangle});
    elem_delete(f.rectangle);
    kv_list sorted = elem_list_sort_by_drawing(f.drawing->elements, &set, nullptr);
    EXPECT_EQ(elements_of(sorted), (std::vector<kv_element*>{f.b, f.line}));
    EXPECT_EQ(elements_of(set), (std::vector<kv_element*>{f.rectangle})); // never met
    list_free(sorted);
    list_free(set);
    elem_undelete(f.rectangle);

    kv_list path = nullptr;
    int depth = -1;
    kv_list_node* node = elem_list_find_path(f.drawing->elements, f.b, 20, 0, 0, &path, &depth);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(depth, 3);
    ASSERT_EQ(list_length(path), 3u);
    EXPECT_EQ(reinterpret_cast<kv_list_node*>(list_value(path)), node);
    EXPECT_EQ(at(reinterpret_cast<kv_list>(list_value(path)), 0), f.b);
    EXPECT_EQ(at(reinterpret_cast<kv_list>(list_value(list_next(path))), 0), f.inner);
    EXPECT_EQ(at(reinterpret_cast<kv_list>(list_value(list_next(list_next(path)))), 0), f.outer);
    // Depth 2 does not reach "b"; the path and depth stay as they were.
    EXPECT_EQ(elem_list_find_path(f.drawing->elements, f.b, 2, 0, 0, &path, &depth), nullptr);
    EXPECT_EQ(depth, 3);
    EXPECT_NE(elem_list_find_path(f.drawing->elements, f.line, 1, 0, 0, &path, &depth), nullptr);
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(list_length(path), 1u);
    list_free(path);
}

} // namespace
