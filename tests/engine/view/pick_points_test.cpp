// Tests of pick points and the vertex editors.
#include "engine/view/pick_points.h"

#include "element_points.h"
#include "view_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using namespace view_test;

class PointsTest : public ViewTest {
protected:
    void pick(std::initializer_list<kv_element*> elements) {
        pick_clear(f.drawing);
        pick_add_list(f.drawing, list_of(elements), 0);
    }
    // A non-zero status becomes an empty vector, so an empty result can mean either no pick points
    // or a failed read. The count is the number of points written, which makes it a valid end for
    // the copy.
    std::vector<kv_point> pick_points_now() {
        std::array<kv_point, 16> out{};
        int count = 0;
        if (pick_points_get(f.drawing, out.data(), 16, &count) != 0)
            return {};
        return {out.begin(), out.begin() + count};
    }
    static std::vector<kv_point> vertices(kv_element* e) { return points_of(e); }
};

// Length, order and coordinates must match exactly. Passing both end iterators makes std::equal
// answer false for different lengths instead of reading past the shorter range.
bool same(const std::vector<kv_point>& a, std::initializer_list<kv_point> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](kv_point p, kv_point q) { return p.x == q.x && p.y == q.y; });
}

TEST_F(PointsTest, PickPointAddsInFront) {
    EXPECT_EQ(pick_point(f.drawing, 10, 20, 0), 52);
    pick({f.polyline});
    EXPECT_EQ(pick_point(f.drawing, 11, 21, 0), 0);
    // A last argument of 0 starts afresh: the entry for {10, 20} from the call before is dropped,
    // and {24, 34} finds the vertex {25, 35}.
    EXPECT_EQ(pick_point(f.drawing, 24, 34, 0), 0);
    EXPECT_TRUE(same(pick_points_now(), {{25, 35}}));
    EXPECT_EQ(pick_point(f.drawing, 11, 21, 1), 0);
    EXPECT_EQ(pick_point(f.drawing, 11, 21, 1), 0); // already there: no change
    EXPECT_TRUE(same(pick_points_now(), {{10, 20}, {25, 35}}));
    // Nothing near: 52, the pick points stay.
    EXPECT_EQ(pick_point(f.drawing, 90, 90, 0), 52);
    EXPECT_EQ(pick_points_now().size(), 2u);

    kv_point one[1]{};
    int count = -1;
    // Two pick points exist but there is room for one. The status is still 0, and the count tells
    // how many were written, not how many there are.
    EXPECT_EQ(pick_points_get(f.drawing, one, 1, &count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(one[0].x, 10);
    EXPECT_EQ(pick_points_get(f.drawing, one, 0, &count), 0);
    EXPECT_EQ(count, 0);

    // The offset reaches the element itself: {10, 20} becomes {11, 22} and {25, 35} becomes {26,
    // 37}. The third vertex is no pick point and stays.
    EXPECT_EQ(pick_points_move(f.drawing, 1, 2), 0);
    EXPECT_TRUE(same(vertices(f.polyline), {{11, 22}, {26, 37}, {40, 20}}));
    EXPECT_EQ(pick_points_set(f.drawing, 5, 5), 0);
    EXPECT_TRUE(same(vertices(f.polyline), {{5, 5}, {5, 5}, {40, 20}}));
    // Only splines fill the control-point setter: a polyline answers 0 and keeps its points.
    EXPECT_EQ(pick_points_set_ex(f.drawing, 7, 7, 1, 0), 0);
    EXPECT_TRUE(same(vertices(f.polyline), {{5, 5}, {5, 5}, {40, 20}}));

    EXPECT_EQ(pick_points_clear(f.drawing), 0);
    for (int r :
         {pick_points_move(f.drawing, 1, 1), pick_points_set(f.drawing, 1, 1),
          pick_points_set_ex(f.drawing, 1, 1, 1, 0), pick_points_get(f.drawing, one, 1, &count)})
        EXPECT_EQ(r, 52);
}

TEST_F(PointsTest, PickPointsInARectangle) {
    EXPECT_EQ(pick_points(f.drawing, 0, 0, 45, 45, 1), 52);
    EXPECT_EQ(pick_points(f.drawing, 80, 80, 90, 90, 0), 52);
    // The corners may come in either order. Mode 0 also picks the elements it finds: two vertices
    // of the line and three of the polyline make the five points.
    EXPECT_EQ(pick_points(f.drawing, 45, 45, 0, 0, 0), 0);
    EXPECT_EQ(elements_of(f.drawing->pick_set), (std::vector<kv_element*>{f.line, f.polyline}));
    EXPECT_EQ(pick_points_now().size(), 5u);
    // Again over part of it: each point once, the new ones in front.
    EXPECT_EQ(pick_points(f.drawing, 0, 0, 12, 12, 1), 0);
    const auto now = pick_points_now();
    // Only {10, 10} lies within 0..12 on both axes. It was a pick point already, so the total
    // stays at five while the point comes to the front.
    ASSERT_EQ(now.size(), 5u);
    EXPECT_EQ(now[0].x, 10);
    EXPECT_EQ(now[0].y, 10);
    // Mode 1 takes only the basic types of the pick set: a picked level gives nothing.
    pick({f.outer});
    EXPECT_EQ(pick_points(f.drawing, 0, 0, 100, 100, 1), 52);
}

TEST_F(PointsTest, StaleEntriesAreDropped) {
    pick({f.polyline, f.line});
    ASSERT_EQ(pick_point(f.drawing, 40, 20, 0), 0);
    ASSERT_EQ(pick_point(f.drawing, 40, 10, 1), 0);
    ASSERT_EQ(pick_points_now().size(), 2u);
    // A killed element's entries go with it.
    pick_toggle_element(f.drawing, f.polyline, 1);
    ASSERT_EQ(pick_kill(f.drawing), 0);
    // The kill freed the line, so the fixture's pointer would dangle.
    f.line = nullptr;
    pick_toggle_element(f.drawing, f.polyline, 0);
    EXPECT_TRUE(same(pick_points_now(), {{40, 20}}));
    // A vertex edit replaces the point storage: old entries are not written through.
    const int end = 3;
    EXPECT_EQ(pick_point_insert(f.drawing, 50, 20, &end), 0);
    // Two outcomes are accepted: the entry still fits and the move succeeds, or the entries were
    // dropped and none is left. The vertices must then show {40, 20} either untouched or moved to
    // {41, 21}.
    EXPECT_EQ(pick_points_move(f.drawing, 1, 1) == 0 || pick_points_now().empty(), true);
    EXPECT_TRUE(same(vertices(f.polyline), {{10, 20}, {25, 35}, {40, 20}, {50, 20}}) ||
                same(vertices(f.polyline), {{10, 20}, {25, 35}, {41, 21}, {50, 20}}));
    // A deleted element or one no longer picked is not touched.
    ASSERT_EQ(pick_point(f.drawing, 10, 20, 0), 0);
    elem_delete(f.polyline);
    EXPECT_EQ(pick_points_move(f.drawing, 1, 1), 52);
    elem_undelete(f.polyline);
    ASSERT_EQ(pick_point(f.drawing, 10, 20, 0), 0);
    // The rectangle goes in before the polyline goes out, so the pick set is not empty and the 52
    // comes from the leftover entry.
    pick_toggle_element(f.drawing, f.rectangle, 0);
    pick_toggle_element(f.drawing, f.polyline, 1);
    EXPECT_EQ(pick_points_move(f.drawing, 1, 1), 52);
    // Just the first vertex is compared, since the third may have moved above. The empty check
    // turns a lost vertex list into a failed comparison instead of an out-of-range access.
    EXPECT_TRUE(same(vertices(f.polyline).empty() ? std::vector<kv_point>{}
                                                  : std::vector<kv_point>{vertices(f.polyline)[0]},
                     {{10, 20}}));
}

TEST_F(PointsTest, VertexEditors) {
    int index = 0;
    const kv_point near{26, 34};
    // Removal wants exactly one picked element: none gives 50, two give 51, and a rectangle is
    // refused with 108.
    EXPECT_EQ(pick_point_remove(f.drawing, &near, &index), 50);
    pick({f.polyline, f.line});
    EXPECT_EQ(pick_point_remove(f.drawing, &near, &index), 51);
    pick({f.rectangle});
    EXPECT_EQ(pick_point_remove(f.drawing, &near, &index), 108);

    kv_element* triangle = make(KV_POLYGON, {{60, 60}, {80, 60}, {70, 80}});
    kv_element* square = make(KV_POLYGON, {{60, 60}, {80, 60}, {80, 80}, {60, 80}});
    f.drawing->elements = list_append(f.drawing->elements, list_of({triangle, square}));
    pick({triangle});
    // A polygon keeps at least three vertices, so the triangle is refused before the missing point
    // matters.
    EXPECT_EQ(pick_point_remove(f.drawing, nullptr, &index), 108);
    pick({square});
    // Without a point the index chooses the vertex, so it must be given and lie in 0..3 for the
    // square. Index 1 then removes {80, 60}.
    EXPECT_EQ(pick_point_remove(f.drawing, nullptr, nullptr), 203);
    index = 4;
    EXPECT_EQ(pick_point_remove(f.drawing, nullptr, &index), 203);
    index = 1;
    f.drawing->unchanged = 1;
    EXPECT_EQ(pick_point_remove(f.drawing, nullptr, &index), 0);
    EXPECT_TRUE(same(vertices(square), {{60, 60}, {80, 80}, {60, 80}}));
    EXPECT_EQ(f.drawing->unchanged, 0);

    pick({f.polyline});
    // With a point the nearest vertex is chosen and its index written back: {26, 34} is next to
    // {25, 35}, index 1.
    EXPECT_EQ(pick_point_remove(f.drawing, &near, &index), 0);
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(same(vertices(f.polyline), {{10, 20}, {40, 20}}));
    // Two vertices are the least a polyline may have.
    EXPECT_EQ(pick_point_remove(f.drawing, &near, &index), 108);

    // Insert: at the count appends, beyond it 203, without index at the nearest place.
    int at = 2;
    EXPECT_EQ(pick_point_insert(f.drawing, 50, 25, &at), 0);
    EXPECT_TRUE(same(vertices(f.polyline), {{10, 20}, {40, 20}, {50, 25}}));
    at = 4;
    EXPECT_EQ(pick_point_insert(f.drawing, 50, 25, &at), 203);
    // The new vertex is the foot of the point on the segment, not the point itself: {20, 21} lands
    // on {10, 20}-{40, 20} as {20, 20}.
    EXPECT_EQ(pick_point_insert(f.drawing, 20, 21, nullptr), 0);
    EXPECT_TRUE(same(vertices(f.polyline), {{10, 20}, {20, 20}, {40, 20}, {50, 25}}));

    kv_point p{31, 22};
    int flag = -1;
    EXPECT_EQ(pick_get_point_index(f.drawing, &p, nullptr, &flag), 203);
    // The point is moved onto the nearest segment, {20, 20}-{40, 20}, so its y goes from 22 to 20.
    // The index is that of the segment's end, the place where a vertex inserted there would go.
    EXPECT_EQ(pick_get_point_index(f.drawing, &p, &index, &flag), 0);
    EXPECT_EQ(p.x, 31);
    EXPECT_EQ(p.y, 20);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(flag, 1);
}

} // namespace
