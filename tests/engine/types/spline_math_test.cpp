// The numerics of weighted quadratic spline segments: lengths, areas, points at lengths, the
// drawing subdivision, conics and weights, roots and the error flag.
#include "engine/core/engine_globals.h"
#include "engine/types/spline_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace kelvo;

// The weight of a quarter circle whose control point is the corner of its tangents.
const double QUARTER = 1.0 / (1.0 + std::cos(KV_PI / 4.0));

// Left side of the conic's equation at p, 0 for a point on the curve. The y² factor sits at index
// 3, behind the x term.
double conic_value(const double k[6], kv_point p) {
    return k[0] * p.x * p.x + k[1] * p.x * p.y + k[2] * p.x + k[3] * p.y * p.y + k[4] * p.y + k[5];
}

std::vector<kv_point> list_points(kv_list list) {
    std::vector<kv_point> out;
    for (kv_list_node* n = list; n != nullptr; n = list_next(n))
        out.push_back(*reinterpret_cast<const kv_point*>(list_value(n)));
    return out;
}

// The error flag outlives a single call, so it is cleared on both sides of a test and a failure
// provoked in one cannot show up in the next.
class SplineMath : public ::testing::Test {
protected:
    void SetUp() override { spline_error_set(0); }
    void TearDown() override { spline_error_set(0); }
};

TEST_F(SplineMath, SegmentLengthsAndAreas) {
    struct row {
        const char* what;
        kv_point c, p, q;
        double w;
        double length, area, tolerance;
    };
    // The sector of the unit circle less the triangle of its radii, about 0.285. The sign follows
    // the side of the control point: right of the way from p to q, as here, is negative, while
    // left, as in the rows with the legs and the parabola, is positive.
    const double quarter_area = -(KV_PI / 4.0 - 0.5);
    const row rows[] = {
        {"joints equal", {1, 1}, {2, 2}, {2, 2}, 0.5, 0.0, 0.0, 0.0},
        {"weight 1 is the chord", {0, 5}, {0, 0}, {3, 4}, 1.0, 5.0, 0.0, 0.0},
        {"weight 0 is the legs", {3, 4}, {0, 0}, {6, 0}, 0.0, 10.0, 12.0, 0.0},
        {"quarter circle", {1, 1}, {1, 0}, {0, 1}, QUARTER, KV_PI_2, quarter_area, 1e-7},
        // A parabola's area is two thirds of its control triangle.
        {"parabola", {0, 2}, {-1, 0}, {1, 0}, 0.5, std::nan(""), 4.0 / 3.0, 1e-12},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        if (!std::isnan(r.length)) {
            EXPECT_NEAR(spline_segment_length(r.c, r.p, r.q, r.w), r.length, r.tolerance + 1e-15);
        }
        EXPECT_NEAR(spline_segment_area(r.c, r.p, r.q, r.w), r.area, r.tolerance + 1e-15);
    }
    EXPECT_EQ(spline_error_get(), 0);
}

TEST_F(SplineMath, ShoulderAndSubdivisionLieOnTheSegmentsConic) {
    const kv_point c{1, 1}, p{1, 0}, q{0, 1};
    kv_point s{};
    // The shoulder is w times the middle of the joints plus 1 - w times the control point: 0.5 *
    // 0.5 + 0.5 * 1 = 0.75.
    spline_shoulder_from_weight(&s, c, p, q, 0.5);
    EXPECT_DOUBLE_EQ(s.x, 0.75);
    EXPECT_DOUBLE_EQ(s.y, 0.75);
    spline_shoulder_from_weight(&s, c, p, q, QUARTER);
    double conic[6] = {};
    spline_segment_conic(c, p, q, s, conic);
    // A refused conic would leave the six zeros in place, and conic_value would then be 0 for any
    // point, so the loop below would prove nothing.
    ASSERT_EQ(spline_error_get(), 0);
    const kv_list list = spline_segment_polyline(c, p, q, QUARTER, KV_SPLINE_POLYLINE_DEPTH);
    const std::vector<kv_point> points = list_points(list);
    spline_point_list_free(list);
    // 33 points bound 32 pieces, which puts the middle at index 16. Another count stops the test,
    // since the checks below index into the vector.
    ASSERT_EQ(points.size(), 33u);
    EXPECT_EQ(points.front().x, p.x);
    EXPECT_EQ(points.back().y, q.y);
    for (const kv_point& pt : points) {
        EXPECT_NEAR(conic_value(conic, pt), 0.0, 1e-12);
        // The quarter circle of radius 1 around the origin.
        EXPECT_NEAR(std::hypot(pt.x, pt.y), 1.0, 1e-12);
    }
    // The 16th point is the shoulder, the curve's crossing of the median.
    EXPECT_NEAR(points[16].x, s.x, 1e-15);
}

TEST_F(SplineMath, PointAtLengthWrapsAroundTheTotal) {
    // An open spline of two straight segments along the x axis, total length 10.
    const kv_point controls[4] = {{-1, 0}, {2, 1}, {7, 1}, {11, 0}};
    const kv_point joints[3] = {{0, 0}, {4, 0}, {10, 0}};
    // Weight 1 turns both segments into their chords, 4 and 6 long, whatever the control points at
    // y = 1, so x equals the length travelled.
    const double weights[2] = {1.0, 1.0};
    const kv_spline_shape open{-1, controls, joints, weights};
    ASSERT_DOUBLE_EQ(spline_length(2, open), 10.0);
    struct row {
        double length;
        double x;
    };
    // Lengths wrap by the total of 10: -1 becomes 9 and 25 becomes 5. The total itself stays at
    // the last joint instead of falling back to 0, whereas -10 gives the first.
    for (const row& r : {row{-1, 9}, row{25, 5}, row{10, 10}, row{0, 0}, row{3, 3}, row{-10, 0}}) {
        kv_point out{-7, -7};
        spline_point_at_length(&out, 2, open, r.length);
        EXPECT_NEAR(out.x, r.x, 1e-12) << r.length;
        EXPECT_EQ(out.y, 0.0) << r.length;
    }
    // Values too large or undefined to wrap need only land on the curve. The start of -7 fails the
    // range check if nothing is written, and so does a NaN result.
    for (double endless : {1e300, -1e300, HUGE_VAL, std::nan("")}) {
        kv_point out{-7, -7};
        spline_point_at_length(&out, 2, open, endless);
        EXPECT_TRUE(out.x >= 0.0 && out.x <= 10.0) << endless;
    }
    // A total of 0 answers the first joint.
    const kv_point same[3] = {{5, 5}, {5, 5}, {5, 5}};
    const kv_spline_shape empty{-1, controls, same, weights};
    kv_point out{};
    spline_point_at_length(&out, 2, empty, 3.0);
    EXPECT_EQ(out.x, 5.0);
    // On one segment, a length at or beyond its own gives the end joint.
    spline_segment_point_at_length(&out, {1, 1}, {1, 0}, {0, 1}, QUARTER, 2.0);
    EXPECT_EQ(out.x, 0.0);
    EXPECT_EQ(out.y, 1.0);
    spline_segment_point_at_length(&out, {1, 1}, {1, 0}, {0, 1}, QUARTER, KV_PI / 4.0);
    EXPECT_NEAR(out.x, KV_SQRT_HALF, 1e-6);
    EXPECT_NEAR(out.y, KV_SQRT_HALF, 1e-6);
}

TEST_F(SplineMath, ConicOfAShoulderOutsideItsTriangleKeepsTheCoefficients) {
    double conic[6] = {1, 2, 3, 4, 5, 6};
    spline_segment_conic({1, 1}, {1, 0}, {0, 1}, {2, 1.5}, conic);
    EXPECT_EQ(spline_error_get(), 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(conic[i], i + 1.0);
}

TEST_F(SplineMath, WeightShoulderConicWeightRoundTrips) {
    std::mt19937 random(15);
    std::uniform_real_distribution<double> coordinate(-100.0, 100.0);
    std::uniform_real_distribution<double> weight(0.02, 0.98);
    int checked = 0;
    for (int i = 0; i < 200; ++i) {
        const kv_point c{coordinate(random), coordinate(random)};
        const kv_point p{coordinate(random), coordinate(random)};
        const kv_point q{coordinate(random), coordinate(random)};
        // A thin triangle makes the conic ill-conditioned, which could swamp the tolerance of
        // 1e-7; fabs accepts both windings.
        if (std::fabs(spline_triangle_area(c, p, q)) < 10.0)
            continue;
        const double w = weight(random);
        kv_point s{};
        double conic[6] = {};
        spline_shoulder_from_weight(&s, c, p, q, w);
        spline_segment_conic(c, p, q, s, conic);
        // Here the joints come first and the control point after them, unlike the calls above; a
        // mix-up would still compile.
        const double back = spline_weight_from_conic(p, q, c, conic);
        ASSERT_EQ(spline_error_get(), 0) << i;
        EXPECT_NEAR(back, w, 1e-7) << i;
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

TEST_F(SplineMath, QuadraticRoots) {
    // count is -1 when a and b are both 0 and no equation remains. A single root, double or
    // linear, has to fill both slots; of two, the one nearer 0 comes first.
    struct row {
        double a, b, c;
        int count;
        double r0, r1;
    };
    // The last row needs a root formula without cancellation: -b plus the square root of b² - 4 is
    // the difference of two doubles near 1e8, spaced about 1.5e-8 apart, for a result of 2e-8.
    const row rows[] = {
        {1, -2, 1, 1, 1, 1}, {1, 0, 1, 0, 0, 0},  {0, 0, 5, -1, 0, 0},         {1, 0, 0, 1, 0, 0},
        {0, 2, -4, 1, 2, 2}, {1, -3, 2, 2, 1, 2}, {1, 1e8, 1, 2, -1e-8, -1e8},
    };
    for (const row& r : rows) {
        double roots[2] = {-7, -7};
        ASSERT_EQ(spline_quadratic_roots(r.a, r.b, r.c, roots), r.count) << r.a << " " << r.b;
        if (r.count < 1)
            continue;
        EXPECT_NEAR(roots[0], r.r0, std::fabs(r.r0) * 1e-12) << r.b;
        EXPECT_NEAR(roots[1], r.r1, std::fabs(r.r1) * 1e-12) << r.b;
    }
}

TEST_F(SplineMath, GeometryFailuresSetTheFlag) {
    kv_point out{};
    // The factor belongs to the first point: 0.25 further down gives 0.25 * 1 + 0.75 * 3 = 2.5. At
    // 1.5, beyond the range, the answer is the first point with the flag set.
    spline_point_between(&out, {1, 2}, {3, 4}, 1.5);
    EXPECT_EQ(out.x, 1.0);
    EXPECT_EQ(out.y, 2.0);
    EXPECT_EQ(spline_error_get(), 1);
    spline_error_set(0);
    spline_point_between(&out, {1, 2}, {3, 4}, 0.25);
    EXPECT_EQ(out.x, 2.5);
    EXPECT_EQ(spline_error_get(), 0);
    EXPECT_EQ(spline_segment_param({1, 1}, {1, 1}, {1, 1}), -1.0);
    EXPECT_EQ(spline_error_get(), 1);
    spline_error_set(0);
    EXPECT_EQ(spline_segment_param({4, 0}, {0, 0}, {1, 0.5}), -1.0);
    EXPECT_EQ(spline_error_get(), 1);
    spline_error_set(0);
    EXPECT_DOUBLE_EQ(spline_segment_param({4, 8}, {0, 0}, {1, 2}), 0.25);
    EXPECT_EQ(spline_error_get(), 0);
    // The engine's reset clears the flag.
    spline_error_set(1);
    engine_globals_reset();
    EXPECT_EQ(spline_error_get(), 0);
}

TEST_F(SplineMath, LinesTrianglesAndIntersections) {
    double line[3] = {};
    // The line is kept as line[0] x + line[1] y + line[2] = 0, scaled here to a y factor of 1:
    // -0.5 * 2 + 1 = 0 at (2, 1).
    ASSERT_EQ(spline_line_through({0, 0}, {2, 1}, line), 1);
    EXPECT_EQ(line[1], 1.0);
    EXPECT_DOUBLE_EQ(line[0], -0.5);
    EXPECT_EQ(spline_line_through({1, 1}, {1, 1}, line), -1);
    EXPECT_EQ(spline_point_in_triangle({0, 0}, {4, 0}, {0, 4}, {1, 1}), 1);
    EXPECT_EQ(spline_point_in_triangle({0, 0}, {4, 0}, {0, 4}, {2, 2}), 1); // on an edge
    EXPECT_EQ(spline_point_in_triangle({0, 0}, {4, 0}, {0, 4}, {3, 3}), -1);
    // The unit circle x² + y² - 1 and the line y = x: two points, the second root's first.
    const double circle[6] = {1, 0, 0, 1, 0, -1};
    const double diagonal[3] = {1, -1, 0};
    const kv_list list = spline_line_conic_intersect(diagonal, circle);
    const std::vector<kv_point> points = list_points(list);
    spline_point_list_free(list);
    ASSERT_EQ(points.size(), 2u);
    for (const kv_point& p : points)
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-15);
    // The line x = 5 misses the circle: an empty list, which is no error.
    const double far[3] = {1, 0, -5};
    EXPECT_EQ(spline_line_conic_intersect(far, circle), nullptr);
    EXPECT_EQ(spline_error_get(), 0);
}

} // namespace
