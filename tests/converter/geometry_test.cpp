/*
 * Checks the converter's geometry helpers against values worked out by hand: object axes, angles,
 * bulge arcs, insert matrices, points on arcs, rectangles and a three by three equation solver.
 * The inputs are literals and the tests share nothing but a tolerance, so their order does not
 * matter. Units differ between helpers: arcs and sweeps hold degrees, while the results of
 * geoDegToRad, geoAngleOfVector and geoArcFromPoints are in radians.
 */
#include "converter/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace mtl;

constexpr double kEps = 1e-9;

TEST(ConverterGeometry, ArbitraryAxis) {
    struct Case {
        DxfPoint3 n;
        DxfPoint3 ax, ay;
    };
    // These factors bring the expected axes to unit length. For n = (0.0155, 0, 1) the world y
    // axis crossed with n is (1, 0, -0.0155), whose length is the root of 1 + 0.0155 squared. The
    // values 0.0155 and 0.0157 lie just either side of 1/64 = 0.015625.
    const double r1 = 1.0 / std::sqrt(1.0 + 0.0155 * 0.0155);
    const double r2 = 1.0 / std::sqrt(1.0 + 0.0157 * 0.0157);
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        // Below 1/64 the world y axis is used, above it the z axis.
        {{0.0155, 0, 1}, {r1, 0, -0.0155 * r1}, {0, 1, 0}},
        {{0.0157, 0, 1}, {0, 1, 0}, {-r2, 0, 0.0157 * r2}},
        // A direction of no length counts as the z axis.
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        const DxfOcs ocs = geoArbitraryAxis(c.n);
        EXPECT_NEAR(ocs.ax.x, c.ax.x, kEps) << c.n.x << " " << c.n.z;
        EXPECT_NEAR(ocs.ax.y, c.ax.y, kEps);
        EXPECT_NEAR(ocs.ax.z, c.ax.z, kEps);
        EXPECT_NEAR(ocs.ay.x, c.ay.x, 1e-6);
        EXPECT_NEAR(ocs.ay.y, c.ay.y, 1e-6);
        EXPECT_NEAR(ocs.ay.z, c.ay.z, 1e-6);
    }
}

TEST(ConverterGeometry, Angles) {
    // The result lies within half a turn of zero: 270 becomes -90 degrees. A half turn keeps its
    // sign, so 180 gives pi and -540 gives -pi.
    EXPECT_NEAR(geoDegToRad(270), -kPi / 2, kEps);
    EXPECT_NEAR(geoDegToRad(180), kPi, kEps);
    EXPECT_NEAR(geoDegToRad(-540), -kPi, kEps);
    // At 1e300 subtracting 360 is lost in rounding, so a loop taking off one turn at a time would
    // not end.
    EXPECT_TRUE(std::isfinite(geoDegToRad(1e300)));

    struct Sweep {
        double start, end, out_start, out_end;
    };
    // A start beyond the end drops by a turn, so 350 to 10 becomes -10 to 10. One full turn stays
    // 0 to 360, whichever way it was given, but two turns collapse to 0 to 0.
    const Sweep sweeps[] = {{350, 10, -10, 10},   {0, 360, 0, 360},  {0, 720, 0, 0},
                            {90, 90, -270, -270}, {0, -360, 0, 360}, {720, 810, 0, 90}};
    for (const Sweep& s : sweeps) {
        double a = s.start, b = s.end;
        geoNormalizeSweep(a, b);
        EXPECT_DOUBLE_EQ(a, s.out_start) << s.start << " " << s.end;
        EXPECT_DOUBLE_EQ(b, s.out_end) << s.start << " " << s.end;
    }
    // This angle runs from 0 up to a full turn, so straight down is 3/2 pi and not -pi/2 as
    // std::atan2 would give.
    EXPECT_DOUBLE_EQ(geoAngleOfVector(0, -1), 3 * kPi / 2);
    EXPECT_DOUBLE_EQ(geoAngleOfVector(-1, 0), kPi);
    EXPECT_DOUBLE_EQ(geoVectorAtan2(0, 0), 0.0);
}

TEST(ConverterGeometry, BulgeArcs) {
    // A bulge is the tangent of a quarter of the arc's angle, so 1 means 180 degrees: a half
    // circle over the chord of 2, with its centre at (1, 0).
    const DxfArc up = geoBulgeToArc({0, 0, 0}, {2, 0, 0}, 1.0);
    EXPECT_NEAR(up.centre.x, 1, kEps);
    EXPECT_NEAR(up.centre.y, 0, kEps);
    EXPECT_NEAR(up.radius, 1, kEps);
    // Counterclockwise from 180 to 360 degrees: through (1, -1).
    EXPECT_NEAR(up.start_angle, 180, kEps);
    EXPECT_NEAR(up.end_angle, 360, kEps);
    // A negative bulge runs clockwise, but the arc is still stored counterclockwise, hence 0 to
    // 180 through (1, 1).
    const DxfArc down = geoBulgeToArc({0, 0, 0}, {2, 0, 0}, -1.0);
    EXPECT_NEAR(down.start_angle, 0, kEps);
    EXPECT_NEAR(down.end_angle, 180, kEps);
    // The two points differ in z alone, so there is no chord in the plane; radius 0 marks the
    // missing arc.
    const DxfArc none = geoBulgeToArc({3, 4, 5}, {3, 4, 9}, 0.5);
    EXPECT_EQ(none.radius, 0.0);
    EXPECT_EQ(none.centre.x, 3.0);
}

TEST(ConverterGeometry, InsertMatrixAndGridShift) {
    dxfMatrix m = geoIdentity();
    // The base point is taken off first, then come scale, rotation and insertion point: (2, 1)
    // becomes (1, 0), (2, 0), (0, 2) and at last (10, 2).
    geoInsertMatrix(m, {0, 0, 1}, {10, 0, 0}, 90, 2, 2, 2, {1, 1, 0});
    const DxfPoint3 p = geoTransformPoint(m, {2, 1, 0});
    EXPECT_NEAR(p.x, 10, kEps);
    EXPECT_NEAR(p.y, 2, kEps);
    // A column step of 20 along the rotated x axis, without the scale.
    geoGridShift(m, 20, false, 2, 2, 2);
    // The base point itself lands on (10, 0) before the shift. Had the step been scaled as well, y
    // would be 40.
    const DxfPoint3 q = geoTransformPoint(m, {1, 1, 0});
    EXPECT_NEAR(q.x, 10, kEps);
    EXPECT_NEAR(q.y, 20, kEps);
    // A zero scale gives no shift instead of a division by zero.
    dxfMatrix z = geoIdentity();
    geoGridShift(z, 5, true, 1, 0, 1);
    EXPECT_EQ(z.m[2][0], 0.0);
}

TEST(ConverterGeometry, ArcsAndRectangles) {
    // Extrusion (0, 0, -1): the object x axis is the world's -x.
    const DxfOcs ocs = geoArbitraryAxis({0, 0, -1});
    DxfArc arc;
    arc.radius = 1;
    arc.start_angle = 0;
    arc.end_angle = 90;
    // The first argument picks the end of the arc: 0 gives the start angle's point, mirrored to
    // (-1, 0), and 1 the end angle's, at (0, 1).
    const DxfPoint3 a = geoPointOnArc(0, arc, ocs, geoIdentity(), false);
    const DxfPoint3 b = geoPointOnArc(1, arc, ocs, geoIdentity(), false);
    EXPECT_NEAR(a.x, -1, kEps);
    EXPECT_NEAR(b.y, 1, kEps);

    DxfPoint3 end{0, 1, 0};
    double r = 0, sa = 0, ea = 0;
    geoArcFromPoints({0, 0, 0}, {1, 0, 0}, end, r, sa, ea);
    EXPECT_NEAR(r, 1, kEps);
    EXPECT_NEAR(sa, 0, kEps);
    EXPECT_NEAR(ea, kPi / 2, kEps);
    // The end lies just below the x axis, at about -0.001 radians, while the start is at pi/2. The
    // end has to gain a full turn to stay behind the start.
    DxfPoint3 end2{1, -0.001, 0};
    geoArcFromPoints({0, 0, 0}, {0, 1, 0}, end2, r, sa, ea);
    EXPECT_GE(ea, sa);

    const double rx[4] = {0, 2, 2, 0}, ry[4] = {0, 0, 1, 1};
    EXPECT_TRUE(geoIsRectangle(rx, ry));
    const double px[4] = {0, 2, 3, 0}, py[4] = {0, 0, 1, 1};
    EXPECT_FALSE(geoIsRectangle(px, py));
    // The corners coincide in pairs, so two sides have no length; such a collapsed outline is
    // refused.
    const double dx[4] = {0, 0, 2, 2}, dy[4] = {0, 0, 1, 1};
    EXPECT_FALSE(geoIsRectangle(dx, dy));

    const double m[9] = {2, 0, 0, 0, 3, 0, 0, 0, 4};
    const double rhs[3] = {2, 6, 12};
    double x[3];
    ASSERT_TRUE(geoCramerSolve(m, rhs, x));
    EXPECT_DOUBLE_EQ(x[0], 1);
    EXPECT_DOUBLE_EQ(x[1], 2);
    EXPECT_DOUBLE_EQ(x[2], 3);
    // The second three values are twice the first, so the determinant is zero and the solver
    // reports failure.
    const double singular[9] = {1, 2, 3, 2, 4, 6, 0, 0, 1};
    EXPECT_FALSE(geoCramerSolve(singular, rhs, x));
}

} // namespace
