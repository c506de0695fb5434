// Splines under the selection: pick points on control points, bending the curve through them,
// the hit search, handles, the vertex editors, the element's data through the picked-element
// inquiry and change, and the pick measures.
#include "view_test_support.h"

#include "engine/core/engine_globals.h"
#include "engine/types/spline_math.h"
#include "engine/view/pick_hit.h"
#include "engine/view/pick_points.h"
#include "engine/view/pick_props.h"

#include <cmath>

namespace {

using namespace view_test;

// 1 / (1 + 0.7071) = 0.5858, the weight that turns a segment with a right-angled corner into a
// quarter circle. The curve's middle lies the remaining 0.4142 of the way from the chord's middle
// to the corner.
const double QUARTER = 1.0 / (1.0 + std::cos(KV_PI / 4.0));

// Adds an open and a closed spline to the fixture's drawing and works on them through the pick
// functions. In kind 4 data the control points come first, then one number per joint, then one
// weight per segment; 4 means closed and -4 open. A segment's middle lies (1 - weight) of the way
// from its chord to its control point, which gives the expected heights in these tests.
class SplinePick : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // An open arc from (60, 50) to (95, 50) about (78, 95), nearly straight: its bounds
        // reach y = 54.5 only.
        arc = spline({{60, 50}, {78, 95}, {95, 50}, {1, 0}, {0, 0}, {0.9, 0}}, 1, -4);
        // A circle of radius 10 around (85, 75), starting at (95, 75).
        ring = spline({{95, 65},
                       {95, 85},
                       {75, 85},
                       {75, 65},
                       {0.5, 0},
                       {0.5, 0},
                       {0.5, 0},
                       {0.5, 0},
                       {QUARTER, 0},
                       {QUARTER, 0},
                       {QUARTER, 0},
                       {QUARTER, 0}},
                      4, 4);
        // The inner call puts the arc behind the last element and returns its place, so the ring
        // follows the arc. The update comes once both are in the list.
        list_insert_after(list_insert_after(list_last(f.drawing->elements), v(arc)), v(ring));
        drawing_update(f.drawing);
    }
    // Representation r of the element's data.
    std::vector<kv_point> data(const kv_element* e, int r) const {
        // Asks for the count first, without a buffer. The variable second goes in as the
        // representation and comes back as something else, so it is set again before the second
        // call.
        std::uint16_t n = 0;
        auto second = static_cast<std::uint16_t>(r);
        elem_get(e, nullptr, nullptr, nullptr, &n, &second, nullptr, nullptr);
        // An open spline of n segments needs 3n + 3 points and a closed one 3n, so for a closed
        // spline the last three stay zero.
        std::vector<kv_point> out(std::max(3u * n + 3u, 1u));
        second = static_cast<std::uint16_t>(r);
        elem_get(e, nullptr, nullptr, nullptr, &n, &second, out.data(), nullptr);
        return out;
    }
    // The shoulder point of the arc (its polyline's middle point).
    kv_point shoulder() const { return data(arc, 5)[16]; }

    kv_element* arc = nullptr;
    kv_element* ring = nullptr;
};

// Follows the height of the curve's middle while the control point and then the weight change. The
// chord lies at y = 50, so at weight 0.9 only a tenth of the control point's distance reaches the
// curve.
TEST_F(SplinePick, PickPointsBendTheCurve) {
    // The rectangle round the control point misses the arc's bounds.
    kv_rect bounds{};
    ASSERT_EQ(elem_bounds(arc, view, &bounds), 1);
    ASSERT_LT(bounds.ymax, 60.0);
    // The arc is not selected beforehand; finding its control point in the rectangle also puts it
    // into the pick set.
    EXPECT_EQ(pick_points(f.drawing, 76, 93, 80, 97, 0), 0);
    EXPECT_EQ(elements_of(f.drawing->pick_set), (std::vector<kv_element*>{arc}));
    kv_point got[2] = {};
    int count = 0;
    ASSERT_EQ(pick_points_get(f.drawing, got, 2, &count), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(got[0].x, 78.0);
    // 50 + 0.1 * (95 - 50) = 54.5.
    EXPECT_NEAR(shoulder().y, 54.5, 1e-9);

    EXPECT_EQ(pick_points_move(f.drawing, 0, -20), 0);
    // The control point is now at y = 75: 50 + 0.1 * 25 = 52.5.
    EXPECT_NEAR(shoulder().y, 52.5, 1e-9);
    EXPECT_EQ(pick_points_set(f.drawing, 78, 35), 0);
    // A control point below the chord bends the curve downwards: 50 + 0.1 * (35 - 50) = 48.5.
    EXPECT_NEAR(shoulder().y, 48.5, 1e-9);
    // Through the pick point, the weight of the control point's segment.
    EXPECT_EQ(pick_points_set_ex(f.drawing, 0.5, 0, 4, 2), 0);
    // Index 5 is the arc's only weight, behind three control points and two joint numbers. At 0.5
    // the middle goes to 50 + 0.5 * (35 - 50) = 42.5.
    EXPECT_EQ(data(arc, 4)[5].x, 0.5);
    EXPECT_NEAR(shoulder().y, 42.5, 1e-9);
    EXPECT_EQ(pick_points_set_ex(f.drawing, 0, 0, 3, 0), 203);
    EXPECT_EQ(spline_error_get(), 0);
}

TEST_F(SplinePick, HitsHandlesAndVertexEditors) {
    pick({arc});
    kv_hit_out out;
    int in_pick_set = -1;
    int cursor = -1;
    // The first point is beside the control point, far from the curve itself, and the second is
    // about one unit below the curve's middle, so vertex and move hits are told apart.
    EXPECT_EQ(pick_hit_search(f.drawing, {78.5, 95}, out, &in_pick_set, &cursor, 0, 0), 0);
    EXPECT_EQ(cursor, KV_HIT_VERTEX);
    EXPECT_EQ(pick_hit_search(f.drawing, {78, 53.5}, out, &in_pick_set, &cursor, 0, 0), 0);
    EXPECT_EQ(cursor, KV_HIT_MOVE);

    redraw();
    // A deep copy, since the surface is drawn on again below.
    const QImage before = window->surface().copy();
    EXPECT_EQ(pick_draw_handles(f.drawing), 0);
    kv_point c1{78, 95};
    kv_device_point d{};
    dev_world_to_device(view, &c1, 1, &d);
    EXPECT_NE(pixel(window->surface(), d.x + 2, d.y + 2), pixel(before, d.x + 2, d.y + 2));
    // Drawing the handles a second time removes them and has to restore every pixel.
    EXPECT_EQ(pick_draw_handles(f.drawing), 0);
    EXPECT_EQ(window->surface(), before);

    kv_point p{78, 95};
    int index = 0;
    int flag = 0;
    // The vertex editors turn a spline down with 108; its control points are edited through pick
    // points instead.
    EXPECT_EQ(pick_point_remove(f.drawing, &p, &index), 108);
    EXPECT_EQ(pick_point_insert(f.drawing, 70, 52, nullptr), 108);
    EXPECT_EQ(pick_get_point_index(f.drawing, &p, &index, &flag), 108);
}

TEST_F(SplinePick, ChangeReplacesThePartAndDropsItsPickPoints) {
    pick({arc});
    ASSERT_EQ(pick_point(f.drawing, 78, 95, 0), 0);
    const std::vector<kv_point> kept = data(arc, 5);
    const kv_point fresh[6] = {{60, 50}, {78, 80}, {95, 50}, {1, 0}, {0, 0}, {0.5, 0}};
    // Kind 0 is refused and the geometry stays.
    EXPECT_EQ(pick_change_element(f.drawing, 1, 2, 1, 0, fresh, nullptr), 52);
    EXPECT_EQ(data(arc, 5)[16].y, kept[16].y);
    // The kind travels as an unsigned 16-bit number, so the -4 of an open spline is passed as
    // 65532.
    EXPECT_EQ(
        pick_change_element(f.drawing, 1, 2, 1, static_cast<std::uint16_t>(-4), fresh, nullptr), 0);
    // The new control point and weight give 50 + 0.5 * (80 - 50) = 65.
    EXPECT_NEAR(shoulder().y, 65.0, 1e-9);
    kv_point got{};
    int count = -1;
    // The pick point set at the start belonged to the replaced part, so none is left; count starts
    // at -1 to show that it is written.
    EXPECT_EQ(pick_points_get(f.drawing, &got, 1, &count), 52);
    EXPECT_EQ(count, 0);
}

// Each representation needs its own room; one point short copies nothing and reports it.
TEST_F(SplinePick, InquireElementByRepresentation) {
    struct row {
        kv_element* e;
        int representation;
        int room;
    };
    // Representations 1 to 4 take 3n points closed and 3n + 3 open; representation 5 is a polyline
    // of 33 points per segment, 4 * 33 = 132 for the ring.
    const row rows[] = {{ring, 1, 12}, {ring, 2, 12}, {ring, 3, 12}, {ring, 4, 12}, {ring, 5, 132},
                        {arc, 1, 6},   {arc, 4, 6},   {arc, 5, 33},  {arc, 9, 3}};
    std::vector<char> text(512, 'x');
    for (const row& r : rows) {
        SCOPED_TRACE(r.representation);
        pick({r.e});
        int type = -1, count = -1, second = r.representation;
        kv_data_room room{};
        std::vector<kv_point> buffer(static_cast<std::size_t>(r.room), kv_point{-7, -7});
        // With one point too little room the answer is 0, but the type, the needed room and the
        // closing mode are still filled in.
        EXPECT_EQ(pick_inquire_element(f.drawing, &type, nullptr, nullptr, &count, &second,
                                       buffer.data(), r.room - 1, text.data(), &room),
                  0);
        EXPECT_EQ(type, KV_CSPLINE);
        EXPECT_EQ(room.points, r.room);
        EXPECT_EQ(buffer[0].x, -7.0);
        // Comes back as 1 for closed and as 0xFFFF, which is -1 in 16 bits, for open. This
        // overwrites the representation, which is therefore set again before the next call.
        EXPECT_EQ(second, r.e == ring ? 1 : 0xFFFF);
        second = r.representation;
        EXPECT_EQ(pick_inquire_element(f.drawing, &type, nullptr, nullptr, &count, &second,
                                       buffer.data(), r.room, text.data(), &room),
                  1);
        // The count is in points for the polyline and in segments for the other representations.
        EXPECT_EQ(count, r.representation == 5 ? r.room : (r.e == ring ? 4 : 1));
        const std::vector<kv_point> want = data(r.e, r.representation);
        for (int i = 0; i < r.room; ++i)
            EXPECT_EQ(buffer[static_cast<std::size_t>(i)].x, want[static_cast<std::size_t>(i)].x)
                << i;
        EXPECT_EQ(text[0], '\0');
    }
}

TEST_F(SplinePick, Measures) {
    pick({ring});
    double length = 0, area = 0;
    EXPECT_EQ(pick_inquire_length(f.drawing, &length), 0);
    EXPECT_NEAR(length, 20 * KV_PI, 1e-5);
    EXPECT_EQ(pick_inquire_area(f.drawing, &area), 0);
    EXPECT_NEAR(area, 100 * KV_PI, 1e-5);
    kv_point p{};
    // Half of the circumference from the start at (95, 75) ends at the opposite side of the
    // circle, (75, 75).
    EXPECT_EQ(pick_inquire_point(f.drawing, 10 * KV_PI, &p), 0);
    EXPECT_NEAR(p.x, 75, 1e-5);
    EXPECT_NEAR(p.y, 75, 1e-5);
}

} // namespace
