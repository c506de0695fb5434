// Plane geometry of the drawing workspace: tables of directions, polar points, intersections,
// sides, nearest points, grid points and fill pattern numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "app/model/plane_geometry.h"

using namespace velmar::geometry;

namespace {

// Used as grid steps that must be rejected. NaN makes every ordered comparison false, so a check
// for step <= 0 alone would let it through.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The tolerance applies to each coordinate separately, not to the distance between the points.
void ExpectPointNear(const kelvo_point& got, double x, double y, double tolerance) {
    EXPECT_NEAR(got.x, x, tolerance);
    EXPECT_NEAR(got.y, y, tolerance);
}

} // namespace

TEST(PlaneGeometry, DegreeConversionsTakePiAs3_1415926) {
    // 1.5707963 is exactly half of 3.1415926. With the full value of pi the result would be about
    // 1.5e-6 degrees below 90, far outside this tolerance.
    EXPECT_NEAR(RadToDeg(1.5707963), 90.0, 1e-12);
    EXPECT_NEAR(DegToRad(90.0), 1.5707963, 1e-15);
    EXPECT_NEAR(DegToRad(180.0), 3.1415926, 1e-15);
    // Not the exact value: 90 degrees are 1.5707963, not pi / 2.
    EXPECT_GT(std::fabs(DegToRad(90.0) - std::acos(0.0)), 1e-8);
}

// Angles run counter-clockwise from the positive x axis, in degrees from 0 up to but not including
// 360. The diagonals are not round numbers because of the shortened pi: 45 * pi / 3.1415926 is
// 45.0000008, and the other quadrants follow as 180 - 45.0000008, 180 + 45.0000008 and 360 -
// 45.0000008.
TEST(PlaneGeometry, DirectionAngleCoversEveryQuadrantAndTheAxes) {
    struct Case {
        double x1, y1, x2, y2, angle;
    };
    const Case cases[] = {
        {0, 0, 1, 0, 0.0},
        {0, 0, 0, 5, 90.0},
        {0, 0, -1, 0, 180.0},
        {0, 0, 0, -5, 270.0},
        {3, 4, 3, 4, 90.0}, // equal points
        {0, 0, 1, 1, 45.0000008},
        {0, 0, -1, 1, 134.9999992},
        {0, 0, -1, -1, 225.0000008},
        {0, 0, 1, -1, 314.9999992},
        {10, 20, 11, 19, 314.9999992},
        // Just below the x axis the angle would round to a full turn: it stays below 360.
        {0, 0, 1, -1e-300, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2);
        const double a = DirectionAngle(c.x1, c.y1, c.x2, c.y2);
        EXPECT_NEAR(a, c.angle, 1e-6);
        EXPECT_GE(a, 0.0);
        EXPECT_LT(a, 360.0);
        // The second function must return the identical double, not merely a close one.
        EXPECT_EQ(DirectionAngle2(c.x1, c.y1, c.x2, c.y2), a);
    }
}

// One turn is subtracted above 360 or added below 0, and the result may still be out of range: 800
// becomes 440 and -400 becomes -40. Exactly 360 stays as it is, while -360 becomes 0.
TEST(PlaneGeometry, PolarPointReducesTheAngleOnlyOnce) {
    struct Case {
        double angle, used;
    };
    const Case cases[] = {
        {0.0, 0.0},     {90.0, 90.0},    {360.0, 360.0}, {450.0, 90.0},
        {800.0, 440.0}, {-400.0, -40.0}, {-90.0, 270.0}, {-360.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const kelvo_point p = PolarPoint(100.0, -50.0, 10.0, c.angle);
        // The expected point uses the reduced angle from the table, so a second reduction or a
        // missing one shows up in the last digits.
        const double rad = DegToRad(c.used);
        EXPECT_DOUBLE_EQ(p.x, 100.0 + 10.0 * std::cos(rad));
        EXPECT_DOUBLE_EQ(p.y, -50.0 + 10.0 * std::sin(rad));
    }
    // 450 reduces to 90, straight up: (1, 1) plus 2 in y is (1, 3). The cosine of the shortened
    // right angle is about 2.7e-8 instead of 0, hence the loose tolerance.
    ExpectPointNear(PolarPoint(1.0, 1.0, 2.0, 450.0), 1.0, 3.0, 1e-6);
    // 800 is 440 after one turn, not 80: with pi taken as 3.1415926 the two differ slightly.
    EXPECT_NE(PolarPoint(0.0, 0.0, 1.0, 800.0).x, PolarPoint(0.0, 0.0, 1.0, 80.0).x);
}

// Both ends shift by the same distance at right angles to the segment. Left of a segment pointing
// right is +y, left of one pointing up is -x, and a negative distance goes to the right. The two
// output points are overwritten by each call.
TEST(PlaneGeometry, OffsetSegmentMovesToTheLeftOfItsDirection) {
    kelvo_point s{}, e{};
    OffsetSegment(0, 0, 10, 0, s, e, 2.0);
    ExpectPointNear(s, 0, 2, 1e-6);
    ExpectPointNear(e, 10, 2, 1e-6);
    OffsetSegment(0, 0, 10, 0, s, e, -2.0);
    ExpectPointNear(s, 0, -2, 1e-6);
    ExpectPointNear(e, 10, -2, 1e-6);
    OffsetSegment(0, 0, 0, 10, s, e, 2.0);
    ExpectPointNear(s, -2, 0, 1e-6);
    ExpectPointNear(e, -2, 10, 1e-6);
}

// The lines are unbounded, not segments. Parallel lines return a2, here (10, 10), which a caller
// cannot tell from a real crossing by the value alone.
TEST(PlaneGeometry, LineIntersectionTable) {
    struct Case {
        const char* what;
        kelvo_point a1, a2, b1, b2;
        double x, y;
    };
    const Case cases[] = {
        {"crossing diagonals", {0, 0}, {10, 10}, {0, 10}, {10, 0}, 5, 5},
        {"vertical and oblique", {2, 0}, {2, 10}, {0, 0}, {10, 5}, 2, 1},
        {"parallel gives the first line's second point",
         {0, 0},
         {10, 10},
         {0, 5},
         {10, 15},
         10,
         10},
        // A line whose y values differ by less than 0.01 counts as horizontal at its first y.
        {"first line near horizontal", {0, 0}, {10, 0.005}, {5, -5}, {5, 5}, 5, 0},
        {"first line exactly horizontal", {0, 3}, {10, 3}, {0, 0}, {6, 6}, 3, 3},
        {"second line near horizontal", {5, -5}, {5, 5}, {0, 1}, {10, 1.009}, 5, 1},
        {"second line exactly horizontal", {0, 0}, {4, 8}, {-3, 2}, {7, 2}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tight tolerance proves the near-horizontal rule: the true crossing of the 0.005 case
        // is at y 0.0025, but the line is taken at its first y and gives 0. Likewise the 1.009
        // case gives 1 and not 1.0045.
        ExpectPointNear(LineIntersection(c.a1, c.a2, c.b1, c.b2), c.x, c.y, 1e-12);
    }
}

// The centre is equally far from all three points, whatever their order. In the first case
// symmetry puts it at y 1, and x * x + 1 = (3 - x) * (3 - x) gives x = 4 / 3. The last case moves
// the same triangle to 1e6, where 1e-9 is only about nine steps of a double.
TEST(PlaneGeometry, CircleFrom3PointsFindsTheCentre) {
    struct Case {
        kelvo_point p[3];
        double x, y;
    };
    const Case cases[] = {
        {{{0, 0}, {0, 2}, {3, 1}}, 4.0 / 3.0, 1},
        {{{0, 0}, {1, 1}, {2, 0}}, 1, 0},
        {{{2, 0}, {1, 1}, {0, 0}}, 1, 0},
        {{{1e6, 1e6}, {1e6, 1e6 + 2}, {1e6 + 3, 1e6 + 1}}, 1e6 + 4.0 / 3.0, 1e6 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        ExpectPointNear(CircleFrom3Points(c.p), c.x, c.y, 1e-9);
    }
    // Points SideOfLine calls collinear have no centre.
    const kelvo_point line[3] = {{0, 0}, {1, 1}, {2, 2}};
    // Confirms the precondition first: these points really are what SideOfLine reports as
    // collinear.
    ASSERT_EQ(SideOfLine(line[0], line[1], line[2]), 0);
    const kelvo_point c = CircleFrom3Points(line);
    // At least one coordinate is infinite or not a number, so callers can detect the missing
    // centre only by testing for finite values.
    EXPECT_FALSE(std::isfinite(c.x) && std::isfinite(c.y));
}

TEST(PlaneGeometry, SegmentLengthAndDistanceAgree) {
    EXPECT_DOUBLE_EQ(SegmentLength(1, 1, 4, 5), 5.0);
    EXPECT_DOUBLE_EQ(Distance(1, 1, 4, 5), 5.0);
    EXPECT_DOUBLE_EQ(Distance(4, 5, 1, 1), 5.0);
}

// Returns 2 for left, 1 for right and 0 for on the line, seen from a towards b. For the downward
// line, (0, -10) cross (1, -5) is 0 * -5 - (-10 * 1) = 10, positive, so left. When a equals b the
// product is 0 for every c, so 0 does not prove that c lies on a real line.
TEST(PlaneGeometry, SideOfLineBySignOfTheCrossProduct) {
    struct Case {
        const char* what;
        kelvo_point a, b, c;
        int side;
    };
    const Case cases[] = {
        {"left", {0, 0}, {1, 0}, {0, 1}, 2},
        {"right", {0, 0}, {1, 0}, {0, -1}, 1},
        {"ahead on the line", {0, 0}, {1, 0}, {2, 0}, 0},
        {"behind a on the line", {0, 0}, {1, 0}, {-5, 0}, 0},
        {"behind a on an oblique line", {0, 0}, {-5, 1}, {5, -1}, 0},
        {"c equals a", {3, 4}, {7, 9}, {3, 4}, 0},
        {"a equals b", {3, 4}, {3, 4}, {9, 9}, 0},
        {"left of a downward line", {0, 0}, {0, -10}, {1, -5}, 2},
        {"right of a leftward line", {0, 0}, {-10, 0}, {-5, 1}, 1},
        {"far from the origin", {1e6, 1e6}, {1e6 + 1, 1e6}, {1e6, 1e6 + 1e-3}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SideOfLine(c.a, c.b, c.c), c.side);
    }
}

// The foot is not limited to the segment. For the line through (4, 2) and the point (20, 0) the
// factor is (20 * 4 + 0 * 2) / (4 * 4 + 2 * 2) = 4, which gives (16, 8), well past the segment's
// end.
TEST(PlaneGeometry, FootOfPerpendicularTable) {
    struct Case {
        const char* what;
        kelvo_point p1, p2, q;
        double x, y;
    };
    const Case cases[] = {
        {"horizontal", {0, 0}, {10, 0}, {3, 5}, 3, 0},
        {"horizontal, point below", {10, 2}, {0, 2}, {-4, -7}, -4, 2},
        {"vertical", {0, 0}, {0, 10}, {5, 3}, 0, 3},
        {"vertical downward", {1, 10}, {1, 0}, {-5, 3}, 1, 3},
        {"oblique", {0, 0}, {10, 10}, {0, 10}, 5, 5},
        {"oblique, beyond the segment", {0, 0}, {4, 2}, {20, 0}, 16, 8},
        {"point on the line", {0, 0}, {10, 5}, {4, 2}, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectPointNear(FootOfPerpendicular(c.p1, c.p2, c.q), c.x, c.y, 1e-5);
    }
}

// The result is an index into the points, or -1 when there are none. Only a strictly smaller
// distance replaces the best so far: distances 5, 1, 1 give index 1. Starting from the first
// point's own distance, not from a fixed limit, keeps far points findable.
TEST(PlaneGeometry, FindNearestPointStartsFromTheFirstPoint) {
    struct Case {
        const char* what;
        std::vector<kelvo_point> points;
        int index;
    };
    const Case cases[] = {
        {"none", {}, -1},
        {"one", {{5, 5}}, 0},
        {"ties keep the first", {{1, 0}, {0, 1}, {-1, 0}}, 0},
        {"a later tie keeps the earlier", {{5, 0}, {0, 1}, {1, 0}}, 1},
        {"the last", {{5, 0}, {4, 0}, {0, 0.5}}, 2},
        // In millimetres 200 m are 200,000 units: still the nearest, not index 0.
        {"all 200,000 away", {{300000, 0}, {200000, 0}, {0, 250000}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FindNearestPoint(0.0, 0.0, c.points), c.index);
    }
}

// No tolerance is applied, so points that differ by rounding alone count as different; -0.0 and
// 0.0 still compare equal.
TEST(PlaneGeometry, IsSamePointIsExactAndSwapValuesExchanges) {
    EXPECT_EQ(IsSamePoint(1.5, -2.0, 1.5, -2.0), 1);
    EXPECT_EQ(IsSamePoint(0.0, 0.0, -0.0, 0.0), 1);
    EXPECT_EQ(IsSamePoint(1.5, -2.0, 1.5, -2.0 + 1e-12), 0);
    EXPECT_EQ(IsSamePoint(1.5, -2.0, 1.5 + 1e-12, -2.0), 0);
    double a = 1.0, b = -7.5;
    SwapValues(a, b);
    EXPECT_EQ(a, -7.5);
    EXPECT_EQ(b, 1.0);
}

// Numbers outside 0 to 26 give style 0, as -1 and 27 show.
TEST(PlaneGeometry, FillPatternStyleMapsTheNumbersAndFillPatternIndexReadsThemBack) {
    struct Case {
        int number, style, type;
    };
    // Type -1 keeps the engine's fill type; style 0 sets nothing.
    const Case cases[] = {{0, 4, 13},  {1, 1, -1},  {2, 2, 1},   {9, 2, 8},  {10, 4, 9},
                          {23, 4, 22}, {26, 4, 25}, {-1, 0, -1}, {27, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const FillStyle fill = FillPatternStyle(c.number);
        EXPECT_EQ(fill.style, c.style);
        EXPECT_EQ(fill.type, c.type);
        // Style 0 belongs to no pattern, so there is nothing to read back.
        if (fill.style != 0) {
            EXPECT_EQ(FillPatternIndex(fill.style, fill.type), c.number);
        }
    }
}

TEST(PlaneGeometry, FillPatternIndexInvertsThePatternNumbers) {
    // Pattern n sets: 0 style 4 index 13; 1 style 1 (index unchanged); 2..9 style 2 index n - 1;
    // 10..26 style 4 index n - 1. A negative number sets nothing, so there is no pair for -1.
    for (int n = 0; n <= 26; ++n) {
        SCOPED_TRACE(n);
        // Style 1 ignores the index, so any index left from an earlier pattern must still read
        // back as 1.
        if (n == 1) {
            EXPECT_EQ(FillPatternIndex(1, 0), 1);
            EXPECT_EQ(FillPatternIndex(1, 13), 1);
            continue;
        }
        // The pair is worked out here without FillPatternStyle, so the two functions cannot hide
        // each other's errors. Pattern 9 gives 2/8 and pattern 10 gives 4/9.
        const int style = n == 0 ? 4 : (n <= 9 ? 2 : 4);
        const int type = n == 0 ? 13 : n - 1;
        // 14 sets style 4 index 13, which is also pattern 0's pair: it reads back as 0.
        EXPECT_EQ(FillPatternIndex(style, type), n == 14 ? 0 : n);
    }
    struct Case {
        int style, type, index;
    };
    // Pairs that no pattern sets fall back to 1. 2/9 and 4/8 lie just outside the index ranges of
    // their styles; the others have a style no pattern uses or one that is no style at all.
    const Case others[] = {{2, 9, 1}, {4, 8, 1}, {3, 4, 1}, {0, 0, 1}, {-1, 13, 1}};
    for (const Case& c : others) {
        SCOPED_TRACE(testing::Message() << c.style << "/" << c.type);
        EXPECT_EQ(FillPatternIndex(c.style, c.type), c.index);
    }
}

// Each coordinate is divided by its step, rounded and multiplied back: 14.9 / 10 rounds to 1 and
// gives 10. Halves go to the even number, so 2.5 becomes 2 and -1.5 becomes -2. Both steps must be
// finite and above 0; one bad step leaves both coordinates alone.
TEST(PlaneGeometry, GridPointAtRoundsToTheNearestGridPoint) {
    struct Case {
        const char* what;
        kelvo_point world;
        double step_x, step_y;
        double x, y;
    };
    const Case cases[] = {
        {"nearest", {14.9, -5.1}, 10, 10, 10, -10},
        {"on the grid", {20, -30}, 10, 10, 20, -30},
        {"halves go to the even quotient", {5, 25}, 10, 10, 0, 20},
        {"negative halves", {-15, -25}, 10, 10, -20, -20},
        {"two steps", {14.9, 0.3}, 10, 0.5, 10, 0.5},
        {"step 0 snaps nothing", {14.9, -5.1}, 0, 0, 14.9, -5.1},
        {"one step 0 snaps nothing", {14.9, -5.1}, 10, 0, 14.9, -5.1},
        {"negative step", {14.9, -5.1}, -10, -10, 14.9, -5.1},
        {"step not a number", {14.9, -5.1}, kNaN, 10, 14.9, -5.1},
        {"infinite step", {14.9, -5.1}, 10, kInf, 14.9, -5.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const kelvo_point p = GridPointAt(c.world, c.step_x, c.step_y);
        // Compared exactly, because a point that is not snapped must come back unchanged to the
        // last bit.
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
}
