// Nearest points, distances, lengths, areas, points at a length and bounds.
#include "engine/core/geo_measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using namespace kelvo;

constexpr double kInf = std::numeric_limits<double>::infinity();

// An eps of 0 turns both checks into exact equality, because EXPECT_NEAR accepts a difference no
// larger than eps. The tests use it where an input or end point has to come back unrounded.
void expect_point(kv_point p, double x, double y, double eps = 1e-9) {
    EXPECT_NEAR(p.x, x, eps);
    EXPECT_NEAR(p.y, y, eps);
}

TEST(GeoNearest, Segment) {
    // Geometrically the far end is nearer to (5, 5), yet exactly (0, 0) is expected: a segment
    // this short collapses to its start point.
    expect_point(geo_segment_nearest_point({5, 5}, {0, 0}, {0.000005, 0.000005}), 0, 0, 0);
    // The foot of the perpendicular is at x = 5, beyond the end at 2, so the answer is clamped to
    // that end. The next case clamps to the start in the same way.
    expect_point(geo_segment_nearest_point({5, 1}, {0, 0}, {2, 0}), 2, 0, 0);
    expect_point(geo_segment_nearest_point({-5, 1}, {0, 0}, {2, 0}), 0, 0, 0);
    expect_point(geo_segment_nearest_point({1, 1}, {0, 0}, {2, 0}), 1, 0, 0);
    EXPECT_DOUBLE_EQ(geo_segment_distance({1, 3}, {0, 0}, {2, 0}), 3);
}

TEST(GeoNearest, PolylineAndPolygonIndex) {
    const kv_point pl[] = {{0, 0}, {4, 0}, {4, 4}};
    // The index names the nearer end of the winning segment, and the flag is 1 when that end is
    // the segment's second point. For (3, 0.1) the foot (3, 0) is 1 from points[1] and 3 from
    // points[0], which gives index 1 and flag 1.
    struct Case {
        kv_point p;
        kv_point want;
        int index, flag;
    };
    const Case cases[] = {
        {{1, 0.1}, {1, 0}, 0, 0}, {{3, 0.1}, {3, 0}, 1, 1}, {{4.1, 1}, {4, 1}, 1, 0},
        {{4.1, 3}, {4, 3}, 2, 1}, {{5, -1}, {4, 0}, 1, 0}, // a tie at the shared vertex: the higher
                                                           // segment wins
    };
    for (const Case& c : cases) {
        // -9 is no expected result, so an output that was left unwritten fails the comparison.
        std::int32_t index = -9, flag = -9;
        const kv_point q = geo_polyline_nearest_index(c.p, 3, pl, &index, &flag);
        expect_point(q, c.want.x, c.want.y);
        EXPECT_EQ(index, c.index) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(flag, c.flag) << c.p.x << ", " << c.p.y;
    }
    std::int32_t index = -9;
    geo_polyline_nearest_index({1, 0.1}, 3, pl, &index, nullptr); // the flag may be null
    EXPECT_EQ(index, 0);

    // Equally near two segments: the higher segment (points[1], points[2]) wins.
    const kv_point vee[] = {{0, 0}, {2, 2}, {4, 0}};
    std::int32_t flag = -9;
    // Both legs are 1 / sqrt(2) away, with feet (1.5, 1.5) and (2.5, 1.5). The foot on the second
    // leg is nearer to points[1], the first point of that leg, hence index 1 and flag 0.
    expect_point(geo_polyline_nearest_index({2, 1}, 3, vee, &index, &flag), 2.5, 1.5);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(flag, 0);

    // On a polygon the closing edge is examined first and wins all ties.
    const kv_point tri[] = {{0, 0}, {4, 0}, {2, 2}};
    const kv_point square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // The centre is 2 away from all four sides; the closing side lies on x = 0 and supplies (0,
    // 2).
    expect_point(geo_polygon_nearest_point({2, 2}, 4, square), 0, 2);
    // On the closing edge (points[0], points[2]).
    const kv_point q = geo_polygon_nearest_index({0.5, 0.6}, 3, tri, &index, &flag);
    expect_point(q, 0.55, 0.55);
    // The closing edge runs from the last point to points[0]. Index 0 is therefore its second
    // point and sets the flag, while index 2 below is its first point and clears it.
    EXPECT_EQ(index, 0);
    EXPECT_EQ(flag, 1);
    geo_polygon_nearest_index({1.5, 1.4}, 3, tri, &index, &flag);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(flag, 0);
    // A point equally near the closing edge and the first edge, at the shared vertex.
    expect_point(geo_polygon_nearest_point({-1, -1}, 3, tri), 0, 0);
    // The flag tells which edge won here: points[0] is the second point of the closing edge but
    // the first point of the first edge, which would give 0.
    geo_polygon_nearest_index({-1, -1}, 3, tri, &index, &flag);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(flag, 1);
    geo_polygon_nearest_index({3, -1}, 3, tri, &index, &flag);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(flag, 1);

    EXPECT_DOUBLE_EQ(geo_polyline_distance({1, 0.1}, 3, pl), 0.1);
    // The query point is inside, and the distance is measured to the outline. Both slanted edges
    // are 0.5 / sqrt(2) = sqrt(0.125) away, the base 1.5.
    EXPECT_NEAR(geo_polygon_distance({2, 1.5}, 3, tri), std::sqrt(0.125), 1e-12);
}

TEST(GeoNearest, FewPointsReadNothingBeyondTheArray) {
    // Heap arrays of exactly n points, so AddressSanitizer sees any read past them.
    auto one = std::make_unique<kv_point[]>(1);
    one[0] = {3, 4};
    std::int32_t index = -9, flag = -9;
    expect_point(geo_polyline_nearest_index({0, 0}, 1, one.get(), &index, &flag), 3, 4, 0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(flag, 0);
    expect_point(geo_polygon_nearest_index({0, 0}, 1, one.get(), &index, &flag), 3, 4, 0);
    EXPECT_EQ(index, 0);
    EXPECT_DOUBLE_EQ(geo_polyline_distance({0, 0}, 1, one.get()), 5);
    EXPECT_DOUBLE_EQ(geo_polygon_distance({0, 0}, 1, one.get()), 5);
    EXPECT_EQ(geo_polyline_length(1, one.get()), 0.0);
    EXPECT_EQ(geo_polygon_perimeter(1, one.get()), 0.0);
    EXPECT_EQ(geo_polygon_area(1, one.get()), 0.0);
    // A single point has no direction to continue in, so the length asked for has no effect and
    // the point itself comes back.
    expect_point(geo_polyline_point_at(1, one.get(), 7), 3, 4, 0);
    expect_point(geo_polygon_point_at(1, one.get(), -7), 3, 4, 0);

    const kv_point* none = nullptr;
    // Without points the query point is returned and the index becomes -1. A negative count, as in
    // the next call, behaves like 0.
    expect_point(geo_polyline_nearest_index({1, 2}, 0, none, &index, &flag), 1, 2, 0);
    EXPECT_EQ(index, -1);
    expect_point(geo_polygon_nearest_index({1, 2}, -3, one.get(), &index, &flag), 1, 2, 0);
    EXPECT_EQ(index, -1);
    // An empty set is infinitely far away, so it loses a nearest-distance comparison against a
    // finite distance.
    EXPECT_EQ(geo_polyline_distance({0, 0}, 0, none), kInf);
    EXPECT_EQ(geo_polygon_distance({0, 0}, 0, one.get()), kInf);
    EXPECT_EQ(geo_polyline_length(0, none), 0.0);
    EXPECT_EQ(geo_polygon_perimeter(0, one.get()), 0.0);
    EXPECT_EQ(geo_polygon_area(-1, one.get()), 0.0);
    // Seeded with 9 so that the zero checked below shows the function writes the normal even
    // without points.
    kv_vector normal{9, 9};
    expect_point(geo_polyline_point_at_normal(0, none, 3, normal), 0, 0, 0);
    EXPECT_EQ(normal.dx, 0.0);
    expect_point(geo_polygon_point_at(0, one.get(), 3), 0, 0, 0);

    auto two = std::make_unique<kv_point[]>(2);
    two[0] = {0, 0};
    two[1] = {2, 0};
    expect_point(geo_polyline_nearest_point({1, 5}, 2, two.get()), 1, 0);
    // A negative length counts back from the end: 2 - 0.5 = 1.5.
    expect_point(geo_polyline_point_at(2, two.get(), -0.5), 1.5, 0);
    // The closing edge retraces the first one, so two points give 2 + 2 = 4.
    EXPECT_DOUBLE_EQ(geo_polygon_perimeter(2, two.get()), 4);
}

TEST(GeoNearest, RectCircleArcPie) {
    expect_point(geo_rect_nearest_point({5, 1}, {0, 0}, {4, 2}), 4, 1);
    expect_point(geo_rect_nearest_point({1, -3}, {0, 0}, {4, 2}), 1, 0);
    // An inside point is measured to the nearest side, here the top at y = 2, and does not get 0.
    EXPECT_DOUBLE_EQ(geo_rect_distance({2, 1.5}, {0, 0}, {4, 2}), 0.5);
    // The corner is equally near two edges: the first examined edge (bottom) gives it.
    expect_point(geo_rect_nearest_point({5, -1}, {0, 0}, {4, 2}), 4, 0);

    expect_point(geo_circle_nearest_point({0, 3}, {0, 0}, 1), 0, 1);
    // The centre has no direction of its own; the point at angle 0 is the answer.
    expect_point(geo_circle_nearest_point({0, 0}, {0, 0}, 1), 1, 0);
    EXPECT_DOUBLE_EQ(geo_circle_distance({0, 3}, {0, 0}, 1), 2);
    EXPECT_DOUBLE_EQ(geo_circle_distance({0, 0.25}, {0, 0}, 1), 0.75);

    // Quarter arc 0..pi/2, radius 1.
    const kv_point c{0, 0}, sp{1, 0}, ep{0, 1};
    expect_point(geo_arc_nearest_point({2, 2}, c, sp, ep, 1, 0, KV_PI_2), std::sqrt(0.5),
                 std::sqrt(0.5));
    // Exactly in the start direction: the range is open, so the nearer end point answers.
    expect_point(geo_arc_nearest_point({3, 0}, c, sp, ep, 1, 0, KV_PI_2), 1, 0, 0);
    // Both arc ends are sqrt(5) away from (-1, -1), and the end point is chosen over the start
    // point.
    expect_point(geo_arc_nearest_point({-1, -1}, c, sp, ep, 1, 0, KV_PI_2), 0, 1, 0); // a tie
    EXPECT_DOUBLE_EQ(geo_arc_distance({3, 0}, c, sp, ep, 1, 0, KV_PI_2), 2);
    EXPECT_NEAR(geo_arc_distance({2, 2}, c, sp, ep, 1, 0, KV_PI_2), std::sqrt(8.0) - 1, 1e-12);

    // Near the centre the pie's answer is the centre.
    expect_point(geo_pie_nearest_point({0.1, 0.2}, c, sp, ep, 1, 0, KV_PI_2), 0, 0, 0);
    // The arc is about 0.094 away and the centre about 0.906, so the query point is pushed out to
    // radius 1.
    expect_point(geo_pie_nearest_point({0.1, 0.9}, c, sp, ep, 1, 0, KV_PI_2),
                 0.1 / std::hypot(0.1, 0.9), 0.9 / std::hypot(0.1, 0.9));
    EXPECT_NEAR(geo_pie_distance({-0.3, -0.4}, c, sp, ep, 1, 0, KV_PI_2), 0.5, 1e-12);
    EXPECT_NEAR(geo_pie_distance({0.1, 0.9}, c, sp, ep, 1, 0, KV_PI_2), 1 - std::hypot(0.1, 0.9),
                1e-12);
}

TEST(GeoMeasure, LengthsAndAreas) {
    const kv_point ccw[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const kv_point cw[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    EXPECT_DOUBLE_EQ(geo_polygon_area(4, ccw), 1);
    // Clockwise order would make a signed area -1; the result is the magnitude.
    EXPECT_DOUBLE_EQ(geo_polygon_area(4, cw), 1);
    EXPECT_DOUBLE_EQ(geo_polygon_perimeter(4, ccw), 4);
    // The polyline leaves out the closing side that the perimeter counts, hence 3 against 4.
    EXPECT_DOUBLE_EQ(geo_polyline_length(4, ccw), 3);
    EXPECT_DOUBLE_EQ(geo_segment_length({0, 0}, {3, 4}), 5);
    EXPECT_DOUBLE_EQ(geo_circle_length(2), 4 * KV_PI);
    EXPECT_DOUBLE_EQ(geo_circle_area(2), 4 * KV_PI);
    EXPECT_DOUBLE_EQ(geo_arc_length(2, 0, KV_PI_2), KV_PI);
    // An end below the start means the arc passes angle 0: the sweep is 1 - 6 + 2 pi, about 1.283.
    EXPECT_NEAR(geo_arc_length(1, 6, 1), KV_2PI - 5, 1e-12);
    EXPECT_DOUBLE_EQ(geo_pie_area(2, 0, KV_PI_2), KV_PI);
    // The sector area pi minus the triangle area 2, with the radius 2 contributing r * r / 2 = 2
    // as the factor.
    EXPECT_NEAR(geo_chord_area(2, 0, KV_PI_2), (KV_PI_2 - 1) * 2, 1e-12);
    EXPECT_NEAR(geo_chord_area(1, 0, KV_PI), KV_PI / 2, 1e-12);
}

TEST(GeoMeasure, PointsAtALength) {
    const kv_point pl[] = {{0, 0}, {10, 0}, {10, 10}};
    struct Case {
        double s, x, y;
    };
    // The path is 20 long. -5 counts from the end and equals 15. Lengths outside the path extend
    // the outer segments in a straight line: 25 goes 5 past (10, 10), and -25 goes 5 before the
    // start.
    const Case polyline[] = {
        {15, 10, 5}, {-5, 10, 5}, {25, 10, 15}, {-25, -5, 0}, {0, 0, 0}, {10, 10, 0}, {3, 3, 0},
    };
    for (const Case& c : polyline) {
        // expect_point reports its own lines, so the trace is what identifies the failing length.
        SCOPED_TRACE(c.s);
        expect_point(geo_polyline_point_at(3, pl, c.s), c.x, c.y);
    }
    kv_vector normal;
    // The normal keeps the segment's length, here 10, and is not a unit vector.
    expect_point(geo_polyline_point_at_normal(3, pl, 15, normal), 10, 5);
    EXPECT_DOUBLE_EQ(normal.dx, 10); // (dy, -dx) of (10, 0)-(10, 10)
    EXPECT_DOUBLE_EQ(normal.dy, 0);
    // Before the start the first segment (10, 0) supplies the normal, giving (0, -10).
    geo_polyline_point_at_normal(3, pl, -25, normal);
    EXPECT_DOUBLE_EQ(normal.dx, 0);
    EXPECT_DOUBLE_EQ(normal.dy, -10);

    const kv_point sq[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The perimeter is 40, so 35 and -5 both land on the closing side. A length past 40 does not
    // wrap round: 45 runs 5 beyond (0, 0) along the closing side's direction to (0, -5).
    const Case polygon[] = {
        {35, 0, 5}, {-5, 0, 5}, {5, 5, 0}, {45, 0, -5}, {-15, 5, 10}, {-45, -5, 0},
    };
    for (const Case& c : polygon) {
        SCOPED_TRACE(c.s);
        expect_point(geo_polygon_point_at(4, sq, c.s), c.x, c.y);
    }

    expect_point(geo_segment_point_at({0, 0}, {4, 0}, -1), 3, 0);
    expect_point(geo_segment_point_at({1, 1}, {1, 1}, 5), 1, 1, 0);

    // The length pi on radius 2 is an angle of pi / 2. With radius 0 there is no such angle, and
    // the centre is returned below.
    expect_point(geo_circle_point_at(2, {1, 1}, KV_PI), 1 + 2 * std::cos(KV_PI_2),
                 1 + 2 * std::sin(KV_PI_2));
    expect_point(geo_circle_point_at(0, {1, 1}, 3), 1, 1, 0);
    expect_point(geo_arc_point_at(1, {0, 0}, 0, KV_PI_2, 0.5), std::cos(0.5), std::sin(0.5));
    expect_point(geo_arc_point_at(1, {0, 0}, 0, KV_PI_2, -0.5), std::cos(KV_PI_2 - 0.5),
                 std::sin(KV_PI_2 - 0.5));
    // The arc is only pi / 2 long; a longer length carries on along the circle and is not clamped
    // to the end point.
    expect_point(geo_arc_point_at(1, {0, 0}, 0, KV_PI_2, 2), std::cos(2.0), std::sin(2.0));
}

TEST(GeoMeasure, Bounds) {
    auto expect_rect = [](kv_rect r, double x0, double y0, double x1, double y1) {
        EXPECT_NEAR(r.xmin, x0, 1e-12);
        EXPECT_NEAR(r.ymin, y0, 1e-12);
        EXPECT_NEAR(r.xmax, x1, 1e-12);
        EXPECT_NEAR(r.ymax, y1, 1e-12);
    };
    const kv_point c{0, 0};
    expect_rect(geo_circle_bounds({1, 2}, 3), -2, -1, 4, 5);
    expect_rect(geo_arc_bounds(c, {1, 0}, {0, 1}, 1, 0, KV_PI_2), 0, 0, 1, 1);
    // The range passes angle 0, which supplies xmax = 1 although both end points have x = 0.
    expect_rect(geo_arc_bounds(c, {0, -1}, {0, 1}, 1, KV_3PI_2, KV_3PI_2 + KV_PI), 0, -1, 1, 1);
    expect_rect(geo_arc_bounds(c, {1, 0}, {-1, 0}, 1, 0, KV_PI), -1, 0, 1, 1);
    // A range passing angle 0 that also covers pi/2 in its wrapped part.
    expect_rect(geo_arc_bounds(c, {0, -1}, {-1, 0}, 1, KV_3PI_2, KV_3PI_2 + KV_3PI_2), -1, -1, 1,
                1);

    const kv_point sp = geo_point_polar(c, 1, KV_PI / 4);
    const kv_point ep = geo_point_polar(c, 1, 3 * KV_PI / 4);
    const kv_rect pie = geo_pie_bounds(c, sp, ep, 1, KV_PI / 4, 3 * KV_PI / 4);
    // The centre supplies ymin = 0, the top of the circle at pi / 2 supplies ymax = 1, and the end
    // points give the x range.
    expect_rect(pie, ep.x, 0, sp.x, 1);

    kv_rect r{0, 0, 1, 1};
    geo_rect_extend(r, -1, 0.5, 0.5, 3);
    expect_rect(r, -1, 0, 1, 3);
    geo_rect_extend_point(r, 5, -5);
    expect_rect(r, -1, -5, 5, 3);
    // Starting from the empty rectangle is no union: xmin/ymin move, xmax/ymax stay.
    kv_rect e = KV_RECT_EMPTY;
    geo_rect_extend(e, 0, 0, 1, 1);
    // The empty value is larger than 1, so a minimum replaces it and a maximum keeps it. A union
    // has to be seeded with a real rectangle or point.
    EXPECT_EQ(e.xmin, 0.0);
    EXPECT_EQ(e.xmax, KV_RECT_EMPTY_VALUE);

    kv_point corners[4];
    // The corners follow the outline, so consecutive entries share an edge.
    geo_box_corners(0, 1, 2, 3, corners);
    expect_point(corners[0], 0, 1, 0);
    expect_point(corners[1], 2, 1, 0);
    expect_point(corners[2], 2, 3, 0);
    expect_point(corners[3], 0, 3, 0);
}

} // namespace
