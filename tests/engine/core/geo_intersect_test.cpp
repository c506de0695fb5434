// Intersections, containment, box relations, predicates and arc construction.
#include "engine/core/geo_intersect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace kelvo;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The points of an intersection list from its head, and the list freed.
std::vector<kv_point> take(kv_list list) {
    std::vector<kv_point> out;
    for (const kv_list_node* n = list; n != nullptr; n = list_next(n))
        out.push_back(*geo_point_list_point(n));
    geo_point_list_free(list);
    return out;
}

void expect_point(kv_point p, double x, double y, double eps = 1e-9) {
    EXPECT_NEAR(p.x, x, eps);
    EXPECT_NEAR(p.y, y, eps);
}

double deg(double d) {
    return d * KV_PI / 180.0;
}

// ---- Predicates --------------------------------------------------------------------------------

TEST(GeoPredicates, SolveAndParallel) {
    double u = 7, v = 7;
    EXPECT_EQ(geo_solve2(u, v, 1, 1, 3, 1, -1, 1), 1);
    EXPECT_DOUBLE_EQ(u, 2);
    EXPECT_DOUBLE_EQ(v, 1);
    u = v = 7;
    EXPECT_EQ(geo_solve2(u, v, 1, 2, 3, 2, 4, 5), 0);
    EXPECT_EQ(u, 7.0);
    EXPECT_EQ(geo_det2(1, 2, 3, 4), -2.0);
    // The cross product of the raw directions decides: short segments count as parallel.
    double t, s;
    EXPECT_EQ(geo_lines_intersect_params(t, s, {0, 0}, {0.002, 0}, {0.001, -0.002}, {0.001, 0.002}),
              0);
    EXPECT_EQ(geo_lines_intersect_params(t, s, {0, 0}, {4, 0}, {1, -1}, {1, 1}), 1);
    EXPECT_DOUBLE_EQ(t, 0.25);
    EXPECT_DOUBLE_EQ(s, 0.5);
}

TEST(GeoPredicates, PointsAndBoxes) {
    EXPECT_EQ(geo_points_differ({0, 0}, {0.00009, -0.00009}), 0);
    EXPECT_EQ(geo_points_differ({0, 0}, {0.0001, 0}), 1);
    EXPECT_EQ(geo_points_differ_b({0, 0}, {0, 0.0002}), 1);
    EXPECT_EQ(geo_points_moved({1, 1}, {1.5, 1}, 0.5), 1);
    EXPECT_EQ(geo_points_moved({1, 1}, {1.4, 0.6}, 0.5), 0);
    EXPECT_EQ(geo_box_nondegenerate({0, 0}, {1, 1}), 1);
    EXPECT_EQ(geo_box_nondegenerate({0, 0}, {1, 0.0001}), 0);

    EXPECT_EQ(geo_arc_points_valid({0, 0}, {1, 0}, {0, 1}), 1);
    EXPECT_EQ(geo_arc_points_valid({0, 0}, {1, 0}, {1.00005, 0}), 0); // two points coincide
    EXPECT_EQ(geo_arc_points_valid({0, 0}, {1, 0}, {2, 0}), 0);       // same direction
    EXPECT_EQ(geo_arc_points_valid({0, 0}, {0, 0.00005}, {0, 1}), 0);

    EXPECT_EQ(geo_point_in_box(2, 0, 0, 1, 1, 0.5), 0); // x must come ascending
    EXPECT_EQ(geo_point_in_box(0, 1, 2, 0, 1, 0.5), 1); // y in either order
    EXPECT_EQ(geo_point_in_box(0, 0, 2, 1, 2, 1), 1);   // inclusive
}

TEST(GeoBoxes, Relation) {
    struct Case {
        kv_rect a, b;
        int want;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {0, 0, 10, 10}, -1},                                      // equal
        {{0, 0, 10, 10}, {10, 0, 20, 10}, -1},                                     // shared edge
        {{0, 0, 10, 10}, {10.1, 0, 20, 10}, 0},                                    // 0.1 apart
        {{0, 0, 10, 10}, {0, 10.1, 10, 20}, 0}, {{0, 0, 10, 10}, {2, 2, 8, 8}, 2}, // inside
        {{2, 2, 8, 8}, {0, 0, 10, 10}, 1},                                         // containing
        {{0, 0, 10, 10}, {0, 2, 8, 8}, -1},   // inside but touching
        {{0, 0, 10, 10}, {5, 5, 15, 15}, -1}, // overlap
    };
    for (const Case& c : cases) {
        EXPECT_EQ(geo_box_relation(c.a, c.b), c.want)
            << c.b.xmin << " " << c.b.ymin << " " << c.b.xmax << " " << c.b.ymax;
    }
    EXPECT_EQ(geo_box_inside_box({0, 0, 10, 10}, {1, 1, 9, 9}), 1);
    EXPECT_EQ(geo_box_inside_box({0, 0, 10, 10}, {0, 1, 9, 9}), 0);

    kv_point c1, c2;
    EXPECT_EQ(geo_box_normalize(2, 0, 0, 3, c1, c2), 1);
    expect_point(c1, 0, 3, 0);
    expect_point(c2, 2, 0, 0);
}

// ---- Containment -------------------------------------------------------------------------------

TEST(GeoContainment, Polygons) {
    const kv_point square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const kv_point wide[] = {{0, 0}, {20, 0}, {20, 10}, {0, 10}};
    const kv_point concave[] = {{0, 0}, {10, 0}, {10, 10}, {5, 2}, {0, 10}}; // notch from above
    const kv_point diamond[] = {{5, 0}, {10, 5}, {5, 10}, {0, 5}};
    struct Case {
        const char* name;
        const kv_point* pts;
        int n;
        kv_point p;
        int want;
    };
    const Case cases[] = {
        {"square centre", square, 4, {5, 5}, -2},
        {"square diagonal", square, 4, {2, 2}, -2},
        {"square other diagonal", square, 4, {8, 2}, -2},
        {"wide centre", wide, 4, {10, 5}, -2},
        {"wide diagonal", wide, 4, {4, 2}, -2},
        {"wide far diagonal", wide, 4, {16, 8}, -2},
        {"concave notch", concave, 5, {5, 8}, 0},
        {"concave inside", concave, 5, {2, 2}, -2},
        {"outside box", square, 4, {11, 5}, 0},
        {"diamond level with left vertex", diamond, 4, {2, 5}, -2},
        {"diamond level with vertex outside", diamond, 4, {-1, 5}, 0},
        {"diamond in box outside", diamond, 4, {1, 1}, 0},
        {"diamond centre", diamond, 4, {5, 5}, -2},
        {"no points", square, 0, {5, 5}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(geo_polygon_contains(c.p, c.pts, c.n), c.want) << c.name;
}

TEST(GeoContainment, CirclePieChord) {
    EXPECT_EQ(geo_circle_contains({0.5, 0}, {0, 0}, 1), -2);
    EXPECT_EQ(geo_circle_contains({0, 1}, {0, 0}, 1), -1);
    EXPECT_EQ(geo_circle_contains({1, 1}, {0, 0}, 1), 0);

    // Quarter pie from 0 to 90 degrees.
    EXPECT_EQ(geo_pie_contains({0.3, 0.3}, {0, 0}, 1, 0, KV_PI_2), -2);
    EXPECT_EQ(geo_pie_contains({0.6, 0.8}, {0, 0}, 1, 0, KV_PI_2), -1);
    EXPECT_EQ(geo_pie_contains({-0.3, 0.3}, {0, 0}, 1, 0, KV_PI_2), 0);
    EXPECT_EQ(geo_pie_contains({0.5, 0}, {0, 0}, 1, 0, KV_PI_2), 0); // on a radius: open range

    const kv_point c{0, 0};
    // 270 degrees from 0 to 3pi/2: the centre belongs to it.
    EXPECT_EQ(geo_chord_contains(c, c, {1, 0}, {0, -1}, 1, 0, KV_3PI_2), -2);
    // 90 degrees from 0 to pi/2: it does not.
    EXPECT_EQ(geo_chord_contains(c, c, {1, 0}, {0, 1}, 1, 0, KV_PI_2), 0);
    EXPECT_EQ(geo_chord_contains({0.6, 0.6}, c, {1, 0}, {0, 1}, 1, 0, KV_PI_2), -2);
    EXPECT_EQ(geo_chord_contains({0.3, 0.3}, c, {1, 0}, {0, 1}, 1, 0, KV_PI_2), 0);
    EXPECT_EQ(geo_chord_contains({-0.5, 0.2}, c, {1, 0}, {0, -1}, 1, 0, KV_3PI_2), -2);
    EXPECT_EQ(geo_chord_contains({0.6, -0.6}, c, {1, 0}, {0, -1}, 1, 0, KV_3PI_2), 0);
    EXPECT_EQ(geo_chord_contains({2, 2}, c, {1, 0}, {0, -1}, 1, 0, KV_3PI_2), 0);
}

// ---- Intersections -----------------------------------------------------------------------------

TEST(GeoIntersections, SegmentAgainstSegment) {
    struct Case {
        const char* name;
        kv_point p1, p2, q1, q2;
        int count;
    };
    const Case cases[] = {
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, 1},
        {"meeting at an end", {0, 0}, {1, 0}, {1, 0}, {1, 5}, 1},
        {"ends 0.00005 apart along the line", {0, 0}, {1, 0}, {1.00005, -1}, {1.00005, 1}, 1},
        {"miss by 0.0002 beyond an end", {0, 0}, {1, 0}, {1.0002, -1}, {1.0002, 1}, 0},
        {"collinear overlap", {0, 0}, {2, 0}, {1, 0}, {3, 0}, 0},
        {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, 0},
        {"short segments count as parallel",
         {0, 0},
         {0.002, 0},
         {0.001, -0.002},
         {0.001, 0.002},
         0},
    };
    for (const Case& c : cases) {
        const std::vector<kv_point> pts =
            take(geo_segment_intersections(c.p1, c.p2, c.q1, c.q2, nullptr));
        EXPECT_EQ(static_cast<int>(pts.size()), c.count) << c.name;
    }
    const std::vector<kv_point> pts =
        take(geo_segment_intersections({0, 0}, {2, 2}, {0, 2}, {2, 0}, nullptr));
    ASSERT_EQ(pts.size(), 1u);
    expect_point(pts[0], 1, 1);
}

TEST(GeoIntersections, PolylinePushOrder) {
    // A vertical segment crossing a zigzag three times. Segments are visited from the last, so
    // the first segment's point is pushed last and ends up in front.
    const kv_point zigzag[] = {{0, 0}, {1, 2}, {2, 0}, {3, 2}};
    const std::vector<kv_point> pts =
        take(geo_polyline_segment_intersections({0.5, -1}, {0.5, 3}, zigzag, 4, nullptr));
    ASSERT_EQ(pts.size(), 1u);
    const std::vector<kv_point> horiz =
        take(geo_polyline_segment_intersections({-1, 1}, {4, 1}, zigzag, 4, nullptr));
    ASSERT_EQ(horiz.size(), 3u);
    expect_point(horiz[0], 0.5, 1);
    expect_point(horiz[1], 1.5, 1);
    expect_point(horiz[2], 2.5, 1);

    // Polyline against polyline: the first list's segments from the last as well.
    const kv_point cross[] = {{-1, 1}, {1.25, 1}, {4, 1}};
    const std::vector<kv_point> pp =
        take(geo_polyline_polyline_intersections(cross, 3, zigzag, 4, nullptr));
    ASSERT_EQ(pp.size(), 3u);
    expect_point(pp[0], 0.5, 1);
    expect_point(pp[1], 1.5, 1);
    expect_point(pp[2], 2.5, 1);

    // Appends in front of what the list held.
    kv_list list = geo_segment_intersections({0, 0}, {2, 2}, {0, 2}, {2, 0}, nullptr);
    list = geo_polyline_segment_intersections({0.5, -1}, {0.5, 3}, zigzag, 4, list);
    const std::vector<kv_point> both = take(list);
    ASSERT_EQ(both.size(), 2u);
    expect_point(both[0], 0.5, 1);
    expect_point(both[1], 1, 1);
}

TEST(GeoIntersections, SegmentAgainstCircle) {
    const kv_point c{0, 0};
    // Crossing: two points, the one nearer p1 first.
    std::vector<kv_point> pts =
        take(geo_segment_circle_intersections({-2, 0}, {2, 0}, c, 1, nullptr));
    ASSERT_EQ(pts.size(), 2u);
    expect_point(pts[0], -1, 0);
    expect_point(pts[1], 1, 0);
    // Tangent: one point.
    pts = take(geo_segment_circle_intersections({-2, 1}, {2, 1}, c, 1, nullptr));
    ASSERT_EQ(pts.size(), 1u);
    expect_point(pts[0], 0, 1);
    // An end inside: one point.
    pts = take(geo_segment_circle_intersections({0, 0}, {3, 0}, c, 1, nullptr));
    ASSERT_EQ(pts.size(), 1u);
    expect_point(pts[0], 1, 0);
    // Missing, and a segment without length.
    EXPECT_TRUE(take(geo_segment_circle_intersections({-2, 2}, {2, 2}, c, 1, nullptr)).empty());
    EXPECT_TRUE(take(geo_segment_circle_intersections({1, 0}, {1, 0}, c, 1, nullptr)).empty());
    // Polyline: segments from the last, later point as p1.
    const kv_point line[] = {{-2, 0}, {0, 0}, {0, 2}};
    pts = take(geo_polyline_circle_intersections(line, 3, c, 1, nullptr));
    ASSERT_EQ(pts.size(), 2u);
    expect_point(pts[0], -1, 0);
    expect_point(pts[1], 0, 1);
}

TEST(GeoIntersections, CircleAgainstCircle) {
    // External touch (d = r1 + r2): one point.
    std::vector<kv_point> pts =
        take(geo_circle_circle_intersections({0, 0}, 1, {3, 0}, 2, nullptr));
    ASSERT_EQ(pts.size(), 1u);
    expect_point(pts[0], 1, 0);
    // Concentric: none.
    EXPECT_TRUE(take(geo_circle_circle_intersections({0, 0}, 1, {0, 0}, 1, nullptr)).empty());
    // Two points: beta - alpha pushed last, so it is first.
    pts = take(geo_circle_circle_intersections({0, 0}, 1, {1, 0}, 1, nullptr));
    ASSERT_EQ(pts.size(), 2u);
    expect_point(pts[0], 0.5, -std::sqrt(0.75));
    expect_point(pts[1], 0.5, std::sqrt(0.75));
    // Too far apart, one inside the other.
    EXPECT_TRUE(take(geo_circle_circle_intersections({0, 0}, 1, {5, 0}, 1, nullptr)).empty());
    EXPECT_TRUE(take(geo_circle_circle_intersections({0, 0}, 5, {1, 0}, 1, nullptr)).empty());
    // Nearly internally tangent with the first circle inside: the cosine falls below -1 beyond
    // the clamp. No point, and certainly no NaN point.
    EXPECT_TRUE(
        take(geo_circle_circle_intersections({0, 0}, 0.001, {0.001, 0}, 0.00209, nullptr)).empty());
    // Non-finite input never gives a point.
    EXPECT_TRUE(take(geo_circle_circle_intersections({0, 0}, kNaN, {1, 0}, 1, nullptr)).empty());
    EXPECT_TRUE(take(geo_circle_circle_intersections({0, 0}, 0, {1, 0}, 1, nullptr)).empty());
    EXPECT_TRUE(
        take(geo_segment_circle_intersections({-kInf, 0}, {2, 0}, {0, 0}, 1, nullptr)).empty());
    EXPECT_TRUE(
        take(geo_segment_intersections({kNaN, 0}, {2, 0}, {0, -1}, {0, 1}, nullptr)).empty());
}

TEST(GeoIntersections, ArcFilters) {
    // Arc from 350 to 10 degrees about the origin, radius 1 (crosses angle 0).
    const double start = deg(350);
    const double end = deg(370);
    const kv_point c{0, 0};
    auto through = [&](double angle) {
        const kv_point far = geo_point_polar(c, 2, angle);
        return take(geo_segment_arc_intersections(c, far, c, 1, start, end, nullptr));
    };
    std::vector<kv_point> pts = through(0.1);
    ASSERT_EQ(pts.size(), 1u);
    expect_point(pts[0], std::cos(0.1), std::sin(0.1));
    EXPECT_EQ(through(-0.1).size(), 1u);
    EXPECT_TRUE(through(start).empty()); // exactly at the start angle
    EXPECT_TRUE(through(deg(10)).empty());
    EXPECT_TRUE(through(KV_PI).empty());

    const kv_point line[] = {{-2, 0}, {2, 0}};
    pts = take(geo_polyline_arc_intersections(line, 2, c, 1, start, end, nullptr));
    ASSERT_EQ(pts.size(), 1u);
    expect_point(pts[0], 1, 0);

    // Circle against arc: tested from the arc's centre. The unit circle about (1, 0) meets the
    // unit circle about the origin at 60 and -60 degrees seen from the origin.
    pts = take(geo_circle_arc_intersections({1, 0}, 1, c, 1, 0, KV_PI_2, nullptr));
    ASSERT_EQ(pts.size(), 1u);
    expect_point(pts[0], 0.5, std::sqrt(0.75));
    // Arc against arc: each point tested from its own centre. Seen from (1, 0) the upper point
    // lies at 120 degrees, the lower at 240.
    pts = take(geo_arc_arc_intersections(c, 1, deg(-90) + KV_2PI, deg(90) + KV_2PI, {1, 0}, 1,
                                         deg(90), deg(180), nullptr));
    ASSERT_EQ(pts.size(), 1u);
    expect_point(pts[0], 0.5, std::sqrt(0.75));
    pts = take(geo_arc_arc_intersections(c, 1, deg(-90) + KV_2PI, deg(90) + KV_2PI, {1, 0}, 1,
                                         deg(200), deg(260), nullptr));
    ASSERT_EQ(pts.size(), 1u);
    expect_point(pts[0], 0.5, -std::sqrt(0.75));
    EXPECT_TRUE(take(geo_arc_arc_intersections(c, 1, deg(100), deg(260), {1, 0}, 1, deg(90),
                                               deg(270), nullptr))
                    .empty());
}

TEST(GeoIntersections, FailedNodeDropsThePointAndKeepsTheList) {
    kv_list list = geo_segment_intersections({0, 0}, {2, 2}, {0, 2}, {2, 0}, nullptr);
    // The first node is refused: that point is dropped (its record freed), the next one kept.
    list_test_fail_next_alloc(0);
    list = geo_segment_circle_intersections({-2, 0}, {2, 0}, {0, 0}, 1, list);
    list_test_clear_alloc_failure();
    std::vector<kv_point> pts = take(list);
    ASSERT_EQ(pts.size(), 2u);
    expect_point(pts[0], -1, 0);
    expect_point(pts[1], 1, 1);

    // In a filtering operation the move onto the caller's list fails.
    list_test_fail_next_alloc(2); // two temporary nodes succeed, the first move fails
    list = geo_circle_arc_intersections({1, 0}, 1, {0, 0}, 1, 0, KV_2PI - 0.001, nullptr);
    list_test_clear_alloc_failure();
    pts = take(list);
    EXPECT_EQ(pts.size(), 1u);
}

// ---- Arc construction --------------------------------------------------------------------------

TEST(GeoArcs, FromPoints) {
    kv_point pts[3] = {{0, 0}, {1, 0}, {0, 5}};
    kv_point centre;
    double r, s, e;
    EXPECT_EQ(geo_arc_from_points(pts, centre, r, s, e), 1);
    expect_point(centre, 0, 0, 0);
    EXPECT_DOUBLE_EQ(r, 1);
    EXPECT_DOUBLE_EQ(s, 0);
    EXPECT_DOUBLE_EQ(e, KV_PI_2);
    expect_point(pts[2], 0, 1);

    kv_point down[3] = {{0, 0}, {1, 0}, {0, -5}};
    geo_arc_from_points(down, centre, r, s, e);
    EXPECT_NEAR(e, KV_3PI_2, 1e-15);
    expect_point(down[2], 0, -1);

    // A start past the end direction: the end is raised by a turn.
    kv_point wrap[3] = {{1, 1}, {1, 0}, {2, 1}};
    geo_arc_from_points(wrap, centre, r, s, e);
    EXPECT_NEAR(s, KV_3PI_2, 1e-15);
    EXPECT_NEAR(e, KV_2PI, 1e-15);
}

TEST(GeoArcs, TransformKeepsOrReversesOrientation) {
    // Quarter arc 0..pi/2 about the origin, inner point at 45 degrees.
    const kv_point inner0 = geo_point_polar({0, 0}, 0.5, KV_PI / 4);

    // Mirror in the x axis: start and end points and angles change places.
    kv_point pts[3] = {{0, 0}, {1, 0}, {0, -1}};
    double r, s, e;
    EXPECT_EQ(geo_arc_transform(pts, {inner0.x, -inner0.y}, r, s, e), 1);
    expect_point(pts[1], 0, -1);
    expect_point(pts[2], 1, 0);
    EXPECT_NEAR(s, KV_3PI_2, 1e-15);
    EXPECT_NEAR(e, KV_2PI, 1e-15);

    // A rotation by 90 degrees keeps the orientation.
    kv_point rot[3] = {{0, 0}, {0, 1}, {-1, 0}};
    const kv_point inner_rot = geo_point_polar({0, 0}, 0.5, 3 * KV_PI / 4);
    geo_arc_transform(rot, inner_rot, r, s, e);
    expect_point(rot[1], 0, 1);
    expect_point(rot[2], -1, 0);
    EXPECT_NEAR(s, KV_PI_2, 1e-15);
    EXPECT_NEAR(e, KV_PI, 1e-15);
    EXPECT_DOUBLE_EQ(r, 1);
}

} // namespace
