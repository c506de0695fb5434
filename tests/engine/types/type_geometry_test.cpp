// Geometry of the basic types through the generic operations: creation, prim_get and prim_set,
// bounds, nearest points, distances, measures, containment, moving and the defining points.
#include "type_test_support.h"

#include "engine/core/error_report.h"

#include <string>

#include <cmath>

namespace {

using namespace types_test;

constexpr double EPS = 1e-9;

void expect_point(kv_point got, kv_point want, const char* what = "") {
    EXPECT_NEAR(got.x, want.x, EPS) << what;
    EXPECT_NEAR(got.y, want.y, EPS) << what;
}

void expect_points(const std::vector<kv_point>& got, const std::vector<kv_point>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        expect_point(got[i], want[i]);
}

int last_error(std::string* context) {
    int code = -1;
    int where = -1;
    return error_get(code, where, nullptr, context) == 0 ? code : -1;
}

TEST(BasicTypeGeometry, CreationRefusesTooFewPoints) {
    struct Case {
        int type;
        std::vector<kv_point> points;
    };
    const Case refused[] = {
        {KV_POLYLINE, {{0, 0}}},
        {KV_POLYGON, {{0, 0}, {1, 0}}},
        {KV_LINE, {}},
        {KV_CIRCLE, {}},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(make(c.type, c.points), nullptr) << c.type;
        std::string context;
        EXPECT_EQ(last_error(&context), KV_ERR_CREATE_ELEMENT);
        EXPECT_EQ(context, "new primitive");
    }
    // An empty point set is an element.
    EXPECT_NE(make(KV_POINT, {}), nullptr);
}

// Bounds, nearest point, distance, length, area, point at a length and containment, one row per
// element and query.
TEST(BasicTypeGeometry, MeasuresPerType) {
    struct Case {
        const char* what;
        int type;
        std::vector<kv_point> points;
        int flags;
        kv_rect bounds;
        kv_point query;
        kv_point nearest;
        double distance;
        double length;
        double area;
        double at;         // a length along the element
        kv_point at_point; // the point there
        int contains;      // the row's answer for the query
    };
    const double pi = KV_PI;
    const double r2 = std::sqrt(2.0);
    // clang-format off
    const Case cases[] = {
        // what, type, points, flags, bounds, query, nearest, distance, length, area, at, point
        // there, contains
        {"line", KV_LINE, {{0, 0}, {4, 0}}, 0, {0, 0, 4, 0}, {2, 3}, {2, 0}, 3, 4, 0, 1, {1, 0}, 0},
        {"degenerate line", KV_LINE, {{1, 1}, {1, 1}}, 0, {1, 1, 1, 1}, {5, 4}, {1, 1}, 5, 0, 0,
         0, {1, 1}, 0},
        {"polyline", KV_POLYLINE, {{0, 0}, {4, 0}, {4, 3}}, 3, {0, 0, 4, 3}, {5, 1}, {4, 1}, 1, 7,
         0, 5, {4, 1}, 0},
        {"triangle", KV_POLYGON, {{0, 0}, {4, 0}, {0, 3}}, 0, {0, 0, 4, 3}, {1, 0.5}, {1, 0}, 0.5,
         12, 6, 6, {2.4, 1.2}, -2},
        {"rectangle", KV_RECTANGLE, {{10, 20}, {0, 0}}, 0, {0, 0, 10, 20}, {5, 19}, {5, 20}, 1, 60,
         200, 15, {10, 5}, -2},
        {"circle", KV_CIRCLE, {{0, 0}, {3, 4}}, 0, {-5, -5, 5, 5}, {0, 10}, {0, 5}, 5, 10 * pi,
         25 * pi, 2.5 * pi, {0, 5}, 0},
        {"arc", KV_ARC, {{0, 0}, {2, 0}, {0, 5}}, 0, {0, 0, 2, 2}, {3, 3}, {r2, r2},
         std::sqrt(18.0) - 2, pi, 0, pi / 2, {r2, r2}, 0},
        {"segment", KV_ARC_PIE, {{0, 0}, {2, 0}, {0, 5}}, 0, {0, 0, 2, 2}, {0.2, 0.2}, {r2, r2},
         2 - std::sqrt(0.08), pi, pi - 2, pi / 2, {r2, r2}, 0},
        // Near the centre the sector's nearest point is its centre.
        {"sector", KV_ARC_SECTOR, {{0, 0}, {2, 0}, {0, 5}}, 0, {0, 0, 2, 2}, {0.3, 0.4}, {0, 0},
         0.5, pi, pi, pi / 2, {r2, r2}, -2},
        {"points", KV_POINT, {{0, 0}, {10, 0}, {10, 10}}, 0, {0, 0, 10, 10}, {6, 1}, {6, 0},
         std::sqrt(17.0), 0, 0, 3, {0, 0}, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        element_ptr e = make(c.type, c.points, -1, c.flags);
        ASSERT_NE(e, nullptr) << c.what;
        kv_rect r{};
        EXPECT_EQ(elem_bounds(e.get(), nullptr, &r), 1) << c.what;
        expect_point({r.xmin, r.ymin}, {c.bounds.xmin, c.bounds.ymin}, c.what);
        expect_point({r.xmax, r.ymax}, {c.bounds.xmax, c.bounds.ymax}, c.what);
        kv_point n{};
        EXPECT_EQ(elem_nearest_point(e.get(), c.query, &n), 1) << c.what;
        expect_point(n, c.nearest, c.what);
        EXPECT_NEAR(elem_distance(e.get(), nullptr, c.query, 0), c.distance, EPS) << c.what;
        EXPECT_NEAR(measure(e.get(), 1), c.length, EPS) << c.what;
        EXPECT_NEAR(measure(e.get(), 2), c.area, EPS) << c.what;
        kv_point at{-99, -99};
        EXPECT_EQ(measure(e.get(), 3, c.at, &at), 0.0) << c.what;
        // The point set has no measures: the out point stays.
        expect_point(at, c.type == KV_POINT ? kv_point{-99, -99} : c.at_point, c.what);
        EXPECT_EQ(measure(e.get(), 7), 0.0) << c.what;
        EXPECT_EQ(contains_row(e.get(), c.query), c.contains) << c.what;
        EXPECT_EQ(elem_contains(e.get(), nullptr, c.query), c.contains != 0 ? 1 : 0) << c.what;
    }
}

TEST(BasicTypeGeometry, CircleAnswersOnTheBoundaryAndFromItsCentre) {
    element_ptr c = make(KV_CIRCLE, {{0, 0}, {3, 4}});
    EXPECT_EQ(contains_row(c.get(), {5, 0}), -1);
    EXPECT_EQ(contains_row(c.get(), {1, 1}), -2);
    EXPECT_DOUBLE_EQ(elem_distance(c.get(), nullptr, {0, 0}, 0), 5.0);
    kv_point n{};
    elem_nearest_point(c.get(), {0, 0}, &n);
    expect_point(n, {5, 0});
    double got[5] = {};
    std::uint16_t count = 0;
    std::uint16_t flags = 9;
    elem_get(c.get(), nullptr, nullptr, nullptr, &count, &flags, got, nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(flags, 0);
    const double want[5] = {0, 0, 5, 0, 5};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(got[i], want[i]);
}

TEST(BasicTypeGeometry, GetAnswersTheCreatingParameters) {
    // A triangle hands out its vertices and the first again.
    element_ptr tri = make(KV_POLYGON, {{0, 0}, {4, 0}, {0, 3}}, -1, 5);
    kv_point out[5] = {};
    std::uint16_t count = 0;
    std::uint16_t flags = 9;
    elem_get(tri.get(), nullptr, nullptr, nullptr, &count, &flags, out, nullptr);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(flags, 0);
    expect_points({out, out + 4}, {{0, 0}, {4, 0}, {0, 3}, {0, 0}});
    // The polyline keeps its flags' low 8 bits.
    element_ptr pl = make(KV_POLYLINE, {{0, 0}, {1, 1}}, -1, 0x10B);
    elem_get(pl.get(), nullptr, nullptr, nullptr, &count, &flags, out, nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(flags, 0x0B);
    // Arcs: the three points, radius and the angles; the closed ones their kind as flags.
    double arc[9] = {};
    element_ptr sector = make(KV_ARC_SECTOR, {{0, 0}, {2, 0}, {0, 5}});
    elem_get(sector.get(), nullptr, nullptr, nullptr, &count, &flags, arc, nullptr);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(flags, 1);
    const double want[9] = {0, 0, 2, 0, 0, 2, 2, 0, KV_PI_2};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(arc[i], want[i], EPS) << i;
    // With null buffers only the counts come back.
    elem_get(sector.get(), nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr);
    EXPECT_EQ(count, 3);
}

TEST(BasicTypeGeometry, RectangleCornersRotationAndStraightening) {
    element_ptr r = make(KV_RECTANGLE, {{10, 20}, {0, 0}});
    kv_point out[5] = {};
    std::uint16_t count = 0;
    elem_get(r.get(), nullptr, nullptr, nullptr, &count, nullptr, out, nullptr);
    EXPECT_EQ(count, 4);
    expect_points({out, out + 5}, {{0, 0}, {10, 0}, {10, 20}, {0, 20}, {0, 0}});
    kv_matrix rot{};
    geo_matrix_rotation_about(rot, KV_PI / 4, 0, 0);
    elem_transform_geometry(r.get(), rot);
    elem_get(r.get(), nullptr, nullptr, nullptr, &count, nullptr, out, nullptr);
    EXPECT_EQ(count, 4);
    const double h = std::sqrt(0.5);
    expect_point(out[1], {10 * h, 10 * h});
    expect_point(out[3], {-20 * h, 20 * h});
    // Two points make it axis-aligned again; four are taken as they stand.
    const kv_point two[2] = {{5, 5}, {1, 2}};
    elem_change(r.get(), 0, 0, 2, 0, two, nullptr);
    elem_get(r.get(), nullptr, nullptr, nullptr, &count, nullptr, out, nullptr);
    expect_points({out, out + 4}, {{1, 2}, {5, 2}, {5, 5}, {1, 5}});
    const kv_point quad[4] = {{0, 0}, {3, 1}, {4, 4}, {-1, 2}};
    elem_change(r.get(), 0, 0, 4, 0, quad, nullptr);
    expect_points(points_of(r.get()), {{-1, 2}, {4, 4}, {3, 1}, {0, 0}});
}

TEST(BasicTypeGeometry, CircleStaysRoundUnderTransforms) {
    struct Case {
        double sx, sy;
        double radius;
        kv_point centre;
    };
    const Case cases[] = {
        {2, 1, 10, {2, 1}},                 // x alone: uniform about the centre
        {1, 3, 15, {1, 3}},                 // y alone
        {2, 3, 5 * std::sqrt(6.5), {2, 3}}, // both: the matrix is kept
        {-1, 1, 5, {-1, 1}},                // a mirror (determinant -1) is kept
    };
    for (const Case& c : cases) {
        element_ptr e = make(KV_CIRCLE, {{1, 1}, {4, 5}});
        kv_matrix m{};
        geo_matrix_scaling(m, c.sx, c.sy);
        elem_transform_geometry(e.get(), m);
        double got[5] = {};
        elem_get(e.get(), nullptr, nullptr, nullptr, nullptr, nullptr, got, nullptr);
        EXPECT_NEAR(got[4], c.radius, EPS) << c.sx << " " << c.sy;
        expect_point({got[0], got[1]}, c.centre);
    }
}

TEST(BasicTypeGeometry, ArcsFromTheirPointsAndUnderMoves) {
    // The end direction is moved onto the circle.
    element_ptr a = make(KV_ARC, {{0, 0}, {2, 0}, {0, 5}});
    double v[9] = {};
    elem_get(a.get(), nullptr, nullptr, nullptr, nullptr, nullptr, v, nullptr);
    expect_point({v[4], v[5]}, {0, 2});
    // From 3pi/2 to pi/2 the end angle grows past 2pi: a half circle through angle 0.
    element_ptr b = make(KV_ARC, {{0, 0}, {0, -1}, {0, 1}});
    elem_get(b.get(), nullptr, nullptr, nullptr, nullptr, nullptr, v, nullptr);
    EXPECT_NEAR(v[7], KV_3PI_2, EPS);
    EXPECT_NEAR(v[8], 2.5 * KV_PI, EPS);
    EXPECT_NEAR(measure(b.get(), 1), KV_PI, EPS);
    kv_rect box{};
    elem_bounds(b.get(), nullptr, &box);
    EXPECT_NEAR(box.xmax, 1.0, EPS);
    EXPECT_NEAR(box.xmin, 0.0, EPS);
    // Translating keeps radius and angles.
    elem_translate_geometry(a.get(), 3, 4);
    double t[9] = {};
    elem_get(a.get(), nullptr, nullptr, nullptr, nullptr, nullptr, t, nullptr);
    expect_point({t[0], t[1]}, {3, 4});
    expect_point({t[4], t[5]}, {3, 6});
    EXPECT_EQ(t[6], 2.0);
    EXPECT_EQ(t[7], 0.0);
    EXPECT_DOUBLE_EQ(t[8], KV_PI_2);
}

TEST(BasicTypeGeometry, MirroredArcKeepsItsSweepSide) {
    // The quarter arc in the first quadrant, mirrored at the y axis, lies in the second one.
    for (int type : {KV_ARC, KV_ARC_PIE, KV_ARC_SECTOR}) {
        element_ptr a = make(type, {{0, 0}, {2, 0}, {0, 2}});
        kv_matrix m{};
        geo_matrix_scaling(m, -1, 1);
        elem_transform_geometry(a.get(), m);
        double v[9] = {};
        elem_get(a.get(), nullptr, nullptr, nullptr, nullptr, nullptr, v, nullptr);
        EXPECT_NEAR(v[7], KV_PI_2, EPS) << type;
        EXPECT_NEAR(v[8], KV_PI, EPS) << type;
        kv_point mid{};
        measure(a.get(), 3, KV_PI_2, &mid);
        EXPECT_LT(mid.x, 0.0) << type;
        EXPECT_GT(mid.y, 0.0) << type;
    }
    // A scaling of x alone becomes uniform: the arc stays circular with twice the radius.
    element_ptr a = make(KV_ARC, {{0, 0}, {2, 0}, {0, 2}});
    kv_matrix m{};
    geo_matrix_scaling(m, 2, 1);
    elem_transform_geometry(a.get(), m);
    double v[9] = {};
    elem_get(a.get(), nullptr, nullptr, nullptr, nullptr, nullptr, v, nullptr);
    EXPECT_NEAR(v[6], 4.0, EPS);
    EXPECT_NEAR(v[8] - v[7], KV_PI_2, EPS);
}

TEST(BasicTypeGeometry, ClosedArcKindFollowsTheFlags) {
    // Segment and sector of the same quarter circle: areas and a point near the centre.
    element_ptr seg = make(KV_ARC_PIE, {{0, 0}, {2, 0}, {0, 2}});
    element_ptr sec = make(KV_ARC_SECTOR, {{0, 0}, {2, 0}, {0, 2}});
    EXPECT_NEAR(measure(seg.get(), 2), (KV_PI_2 - 1.0) * 2.0, EPS);
    EXPECT_NEAR(measure(sec.get(), 2), KV_PI_2 * 2.0, EPS);
    EXPECT_EQ(contains_row(seg.get(), {0.1, 0.1}), 0);
    EXPECT_EQ(contains_row(sec.get(), {0.1, 0.1}), -2);
    EXPECT_EQ(points_of(seg.get()).size(), 2u);
    expect_points(points_of(sec.get()), {{0, 2}, {2, 0}, {0, 0}});
    // Flags 1 (and any other nonzero kind) make the segment a sector; its type stays.
    for (int kind : {1, 7, 0x1FF}) {
        elem_change(seg.get(), 0, 0, 0, static_cast<std::uint16_t>(kind), nullptr, nullptr);
        EXPECT_EQ(seg->type, KV_ARC_PIE);
        EXPECT_NEAR(measure(seg.get(), 2), KV_PI_2 * 2.0, EPS) << kind;
        EXPECT_EQ(contains_row(seg.get(), {0.1, 0.1}), -2) << kind;
        kv_rect box{};
        elem_bounds(seg.get(), nullptr, &box);
        EXPECT_EQ(box.xmin, 0.0);
        std::uint16_t flags = 0;
        elem_get(seg.get(), nullptr, nullptr, nullptr, nullptr, &flags, nullptr, nullptr);
        EXPECT_EQ(flags, kind & 0xFF);
    }
}

TEST(BasicTypeGeometry, DefiningPointsStandLastToFirst) {
    struct Case {
        int type;
        std::vector<kv_point> points;
        std::vector<kv_point> listed;
    };
    const Case cases[] = {
        {KV_LINE, {{1, 1}, {2, 2}}, {{2, 2}, {1, 1}}},
        {KV_POLYLINE, {{1, 1}, {2, 2}, {3, 1}}, {{3, 1}, {2, 2}, {1, 1}}},
        {KV_POLYGON, {{1, 1}, {2, 2}, {3, 1}}, {{3, 1}, {2, 2}, {1, 1}}},
        {KV_POINT, {{1, 1}, {2, 2}}, {{2, 2}, {1, 1}}},
        {KV_CIRCLE, {{1, 1}, {2, 1}}, {{1, 1}}},
        {KV_ARC, {{0, 0}, {1, 0}, {0, 1}}, {{0, 1}, {1, 0}}},
    };
    for (const Case& c : cases) {
        element_ptr e = make(c.type, c.points);
        expect_points(points_of(e.get()), c.listed);
    }
    // The listed cells are the element's own: moving one moves the element.
    element_ptr line = make(KV_LINE, {{1, 1}, {2, 2}});
    kv_list list = elem_points(line.get(), nullptr);
    *reinterpret_cast<kv_point*>(list_value(list)) = {5, 5};
    list_free(list);
    EXPECT_DOUBLE_EQ(measure(line.get(), 1), std::sqrt(32.0));
}

TEST(BasicTypeGeometry, ChangingPointLists) {
    // Point set: five points to two; a null array changes nothing.
    element_ptr pts = make(KV_POINT, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    const kv_point two[2] = {{7, 7}, {8, 8}};
    elem_change(pts.get(), 0, 0, 2, 0, two, nullptr);
    expect_points(points_of(pts.get()), {{8, 8}, {7, 7}});
    elem_change(pts.get(), 0, 0, 9, 0, nullptr, nullptr);
    EXPECT_EQ(points_of(pts.get()).size(), 2u);
    // Polyline: a count below 2 changes only the flags; another count of 2 or more the points.
    element_ptr pl = make(KV_POLYLINE, {{0, 0}, {1, 0}, {2, 0}});
    std::uint16_t flags = 0;
    elem_change(pl.get(), 0, 0, 1, 4, two, nullptr);
    elem_get(pl.get(), nullptr, nullptr, nullptr, nullptr, &flags, nullptr, nullptr);
    EXPECT_EQ(flags, 4);
    EXPECT_EQ(points_of(pl.get()).size(), 3u);
    elem_change(pl.get(), 0, 0, 2, 1, two, nullptr);
    expect_points(points_of(pl.get()), {{8, 8}, {7, 7}});
    // Polygon: only a count above 2 replaces the vertices.
    element_ptr pg = make(KV_POLYGON, {{0, 0}, {1, 0}, {0, 1}});
    elem_change(pg.get(), 0, 0, 2, 0, two, nullptr);
    EXPECT_EQ(points_of(pg.get()).size(), 3u);
    const kv_point four[4] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    elem_change(pg.get(), 0, 0, 4, 0, four, nullptr);
    EXPECT_DOUBLE_EQ(measure(pg.get(), 2), 4.0);
}

TEST(BasicTypeGeometry, EmptyAndOnePointSets) {
    element_ptr none = make(KV_POINT, {});
    kv_rect r{};
    EXPECT_EQ(elem_bounds(none.get(), nullptr, &r), 0);
    EXPECT_EQ(r.xmin, KV_RECT_EMPTY_VALUE);
    kv_point n{};
    EXPECT_EQ(elem_nearest_point(none.get(), {1, 2}, &n), 0);
    EXPECT_EQ(n.x, KV_FAR);
    EXPECT_EQ(elem_distance(none.get(), nullptr, {1, 2}, 0), KV_FAR);
    EXPECT_EQ(points_of(none.get()).size(), 0u);
    std::uint16_t count = 9;
    elem_get(none.get(), nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr);
    EXPECT_EQ(count, 0);

    element_ptr one = make(KV_POINT, {{3, 4}});
    elem_nearest_point(one.get(), {10, 10}, &n);
    expect_point(n, {3, 4});
    EXPECT_DOUBLE_EQ(elem_distance(one.get(), nullptr, {0, 0}, 0), 5.0);
}

TEST(BasicTypeGeometry, CopiesAreIndependent) {
    for (int type : {KV_POINT, KV_LINE, KV_POLYLINE, KV_ARC, KV_CIRCLE, KV_RECTANGLE, KV_POLYGON,
                     KV_ARC_PIE, KV_ARC_SECTOR}) {
        element_ptr e = make(type, {{0, 0}, {2, 0}, {0, 2}});
        ASSERT_NE(e, nullptr) << type;
        element_ptr c(elem_copy(e.get(), 0));
        ASSERT_NE(c, nullptr) << type;
        elem_translate_geometry(e.get(), 10, 0);
        kv_rect a{};
        kv_rect b{};
        elem_bounds(e.get(), nullptr, &a);
        elem_bounds(c.get(), nullptr, &b);
        EXPECT_DOUBLE_EQ(a.xmin, b.xmin + 10) << type;
        EXPECT_DOUBLE_EQ(a.ymax, b.ymax) << type;
    }
}

} // namespace
