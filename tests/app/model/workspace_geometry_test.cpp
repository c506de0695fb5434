// The workspace's plane geometry members: thin forwards to the free functions (whose own tables
// are in plane_geometry_test.cpp). These tables catch a forward that swaps or drops an argument,
// and the member forms of the nearest-point search (pointer and count).
#include <gtest/gtest.h>

#include <cmath>

#include "app/model/drawing_workspace.h"
#include "app/model/plane_geometry.h"
#include "model_support.h"

namespace model_test {
namespace {

// Calls each geometry member with small hand-checked figures and compares the result with the
// expected point, length, side or index. The inputs are mostly asymmetric, so swapped arguments
// change the result. The tests share no state beyond the fixture, and the workspace is never
// started.
class GeometryMemberTest : public ::testing::Test {
protected:
    // Declared before ws, so both exist when the workspace is built and outlive it.
    Messages messages;
    StartDir start;
    velmar::CDrawingWorkspace ws; // no engine: the geometry members need none
};

void ExpectPointNear(const kelvo_point& got, double x, double y, double tolerance) {
    EXPECT_NEAR(got.x, x, tolerance);
    EXPECT_NEAR(got.y, y, tolerance);
}

TEST_F(GeometryMemberTest, PolarPointAndOffsetSegment) {
    struct Case {
        double angle, used;
    };
    // One full turn at most is added or taken off: 450 becomes 90, but 800 becomes 440 and not 80,
    // and -400 becomes -40.
    const Case cases[] = {{450.0, 90.0}, {800.0, 440.0}, {-400.0, -40.0}, {30.0, 30.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        kelvo_point p{};
        ws.PolarPoint(100.0, -50.0, 10.0, c.angle, p);
        const double rad = velmar::geometry::DegToRad(c.used);
        EXPECT_DOUBLE_EQ(p.x, 100.0 + 10.0 * std::cos(rad));
        EXPECT_DOUBLE_EQ(p.y, -50.0 + 10.0 * std::sin(rad));
    }
    kelvo_point s{}, e{};
    // The segment runs to the right at y = 2; a distance of 3 moves it to its left side, to y = 5.
    ws.OffsetSegment(1.0, 2.0, 11.0, 2.0, s, e, 3.0);
    ExpectPointNear(s, 1.0, 5.0, 1e-6);
    ExpectPointNear(e, 11.0, 5.0, 1e-6);
}

TEST_F(GeometryMemberTest, LineIntersectionAndFootOfPerpendicular) {
    // Serves both tables: for the intersections b1 and b2 span the second line, for the feet b1 is
    // the point and b2 stays unused.
    struct Case {
        const char* what;
        kelvo_point a1, a2, b1, b2;
        double x, y;
    };
    // The oblique lines are y = 2x and y = 6 - x, which meet at (2, 4). In the last row the true
    // crossing is at y = 0.0025, but a line this flat counts as horizontal at its first y, 0.
    const Case intersections[] = {
        {"oblique lines", {0, 0}, {4, 8}, {0, 6}, {6, 0}, 2, 4},
        {"parallel gives the first line's second point", {0, 0}, {3, 1}, {0, 5}, {6, 7}, 3, 1},
        {"near horizontal at its first y", {0, 0}, {10, 0.005}, {5, -5}, {5, 5}, 5, 0},
    };
    for (const Case& c : intersections) {
        SCOPED_TRACE(c.what);
        kelvo_point r{};
        ws.LineIntersection(c.a1, c.a2, c.b1, c.b2, r);
        ExpectPointNear(r, c.x, c.y, 1e-12);
    }
    // In the oblique row the factor along (4, 2) is 80 / 20 = 4, giving (16, 8). The foot may
    // therefore lie beyond the second point.
    const Case feet[] = {
        {"horizontal", {0, 2}, {10, 2}, {3, 7}, {}, 3, 2},
        {"vertical", {-1, 0}, {-1, 10}, {5, 3}, {}, -1, 3},
        {"oblique", {0, 0}, {4, 2}, {20, 0}, {}, 16, 8},
    };
    for (const Case& c : feet) {
        SCOPED_TRACE(c.what);
        kelvo_point r{};
        ws.FootOfPerpendicular(c.a1, c.a2, c.b1, r);
        ExpectPointNear(r, c.x, c.y, 1e-5);
    }
}

TEST_F(GeometryMemberTest, LengthsAndSides) {
    // Both are 3-4-5 triangles; the coordinates differ, so a mixed-up pair would give another
    // length.
    EXPECT_DOUBLE_EQ(ws.SegmentLength(1, 1, 4, 5), 5.0);
    EXPECT_DOUBLE_EQ(ws.Distance(-1, -1, 2, 3), 5.0);
    struct Case {
        const char* what;
        kelvo_point a, b, c;
        int side;
    };
    // The side is that of c seen from a towards b, with y pointing up: 2 left, 1 right, 0 on the
    // line, even behind a.
    const Case cases[] = {
        {"left", {0, 0}, {1, 0}, {0, 1}, 2},
        {"right", {0, 0}, {1, 0}, {0, -1}, 1},
        {"behind a on the line", {0, 0}, {-5, 1}, {5, -1}, 0},
        {"ahead on the line", {1, 1}, {2, 2}, {7, 7}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ws.SideOfLine(c.a, c.b, c.c), c.side);
    }
}

TEST_F(GeometryMemberTest, FindNearestPointOverPointerAndCount) {
    const kelvo_point points[] = {{300000, 0}, {200000, 0}, {0, 250000}, {-200000, 0}};
    // Everything 200,000 away and more: still the nearest, the first of a tie.
    EXPECT_EQ(ws.FindNearestPoint(0.0, 0.0, points, 4), 1);
    // With a count of 1 the nearer points behind it must not be looked at.
    EXPECT_EQ(ws.FindNearestPoint(0.0, 0.0, points, 1), 0);
    // The index counts from the pointer passed, so the fourth point of the array is 1 here.
    EXPECT_EQ(ws.FindNearestPoint(0.0, 0.0, points + 2, 2), 1);
    // No points: a miss.
    EXPECT_EQ(ws.FindNearestPoint(0.0, 0.0, points, 0), -1);
    EXPECT_EQ(ws.FindNearestPoint(0.0, 0.0, points, -3), -1);
    EXPECT_EQ(ws.FindNearestPoint(0.0, 0.0, nullptr, 4), -1);
}

} // namespace
} // namespace model_test
