/*
 * Turns object coordinates, angles and arc definitions into the plain points, matrices and arcs
 * the converter works with, holding no state between calls. An extrusion direction first becomes a
 * set of axes, which then either turn single points into world coordinates or enter the insert
 * matrix. The grid shift works on a matrix that already carries the insert's scales. Angles pass
 * between degrees and radians on the way, and the wrapping helpers decide which turn a result lies
 * in, so the unit and range of each function matter to its callers.
 */
#include "converter/geometry.h"

#include <algorithm>
#include <cmath>

namespace mtl {

namespace {

constexpr double kTwoPi = 2.0 * kPi;

// Brings an angle in radians into [-pi, pi]; large values lose their whole turns first so the
// loop below stays short.
double wrapSigned(double a) {
    // An infinite angle stays infinite after each subtraction, so the loops below would never end.
    if (!std::isfinite(a))
        return a;
    // For very large values one turn is smaller than the rounding step, and subtracting it would
    // change nothing.
    if (std::fabs(a) > 1e6)
        a = std::fmod(a, kTwoPi);
    while (a > kPi)
        a -= kTwoPi;
    while (a < -kPi)
        a += kTwoPi;
    return a;
}

// Brings an angle into one positive turn. The remainder keeps the sign of its input, so a negative
// one gets a turn added: -pi/2 becomes 3 pi/2.
double wrapPositive(double a) {
    if (!std::isfinite(a))
        return a;
    a = std::fmod(a, kTwoPi);
    if (a < 0.0)
        a += kTwoPi;
    return a;
}

} // namespace

bool geoIsZero(double x) {
    return std::fabs(x) < kGeoTolerance;
}
bool geoIsEqual(double a, double b) {
    return std::fabs(a - b) < kGeoTolerance;
}

DxfPoint3 geoCross(const DxfPoint3& a, const DxfPoint3& b) {
    return {a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, b.y * a.x - a.y * b.x};
}

DxfPoint3 geoNormalize(const DxfPoint3& v) {
    const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector comes back unchanged instead of being divided by zero.
    if (len == 0.0)
        return v;
    return {v.x / len, v.y / len, v.z / len};
}

double geoDistance2d(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

double geoDistance3d(const DxfPoint3& a, const DxfPoint3& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void geoPolarPoint(double cx, double cy, double r, double a, double& x, double& y) {
    x = cx + r * std::cos(a);
    y = cy + r * std::sin(a);
}

DxfOcs geoArbitraryAxis(const DxfPoint3& extrusion) {
    DxfOcs ocs;
    // The direction keeps its length while both axes are made unit length, so (0, 0, 2) doubles
    // every w coordinate.
    ocs.n = extrusion;
    // A direction too short to give axes is taken as the plain z axis.
    if (std::sqrt(extrusion.x * extrusion.x + extrusion.y * extrusion.y +
                  extrusion.z * extrusion.z) < kGeoTolerance)
        ocs.n = {0.0, 0.0, 1.0};
    const DxfPoint3& n = ocs.n;
    // Close to the z axis, a cross product with world z would be nearly zero, so world y is used.
    // For (0, 0, -1) this gives ax = (-1, 0, 0) and ay = (0, 1, 0).
    if (std::fabs(n.x) < 1.0 / 64.0 && std::fabs(n.y) < 1.0 / 64.0)
        ocs.ax = geoCross({0.0, 1.0, 0.0}, n);
    else
        ocs.ax = geoCross({0.0, 0.0, 1.0}, n);
    ocs.ax = geoNormalize(ocs.ax);
    ocs.ay = geoNormalize(geoCross(n, ocs.ax));
    return ocs;
}

bool geoCramerSolve(const double m[9], const double b[3], double out[3]) {
    auto det = [](const double a[9]) {
        return a[0] * (a[4] * a[8] - a[5] * a[7]) + a[1] * (a[5] * a[6] - a[3] * a[8]) +
               a[2] * (a[3] * a[7] - a[4] * a[6]);
    };
    const double d = det(m);
    if (d == 0.0)
        return false;
    // Each unknown is the determinant with its column replaced by b, divided by d. A fresh copy
    // per column keeps the earlier replacement out.
    for (int col = 0; col < 3; ++col) {
        double r[9];
        std::copy(m, m + 9, r);
        for (int row = 0; row < 3; ++row)
            r[row * 3 + col] = b[row];
        out[col] = det(r) / d;
    }
    return true;
}

void geoSolveCramer(const DxfOcs& ocs, DxfPoint3& p) {
    // The world axes are the identity, so solving them for the product leaves it unchanged.
    const DxfPoint3 q{p.x * ocs.ax.x + p.y * ocs.ay.x + p.z * ocs.n.x,
                      p.x * ocs.ax.y + p.y * ocs.ay.y + p.z * ocs.n.y,
                      p.x * ocs.ax.z + p.y * ocs.ay.z + p.z * ocs.n.z};
    // Assigned only once all three sums are done, since each of them reads the old p.
    p = q;
}

dxfMatrix geoIdentity() {
    return dxfMatrix{};
}

DxfPoint3 geoTransformPoint(const dxfMatrix& m, const DxfPoint3& p) {
    return {m.m[1][0] + m.m[1][1] * p.x + m.m[1][2] * p.y + m.m[1][3] * p.z,
            m.m[2][0] + m.m[2][1] * p.x + m.m[2][2] * p.y + m.m[2][3] * p.z,
            m.m[3][0] + m.m[3][1] * p.x + m.m[3][2] * p.y + m.m[3][3] * p.z};
}

// The product applies b to a point first, then a. It is built in a separate matrix, so the caller
// may assign it back to an operand.
dxfMatrix geoMultiply(const dxfMatrix& a, const dxfMatrix& b) {
    dxfMatrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

void geoInsertMatrix(dxfMatrix& m, const DxfPoint3& extrusion, const DxfPoint3& insertion,
                     double rotation_deg, double sx, double sy, double sz, const DxfPoint3& base) {
    const DxfOcs ocs = geoArbitraryAxis(extrusion);
    dxfMatrix e;
    const DxfPoint3* cols[3] = {&ocs.ax, &ocs.ay, &ocs.n};
    for (int c = 0; c < 3; ++c) {
        e.m[1][c + 1] = cols[c]->x;
        e.m[2][c + 1] = cols[c]->y;
        e.m[3][c + 1] = cols[c]->z;
    }
    dxfMatrix t;
    t.m[1][0] = insertion.x;
    t.m[2][0] = insertion.y;
    t.m[3][0] = insertion.z;
    const double rho = geoDegToRad(rotation_deg);
    dxfMatrix r;
    r.m[1][1] = std::cos(rho);
    r.m[1][2] = -std::sin(rho);
    r.m[2][1] = std::sin(rho);
    r.m[2][2] = std::cos(rho);
    dxfMatrix s;
    s.m[1][1] = sx;
    s.m[2][2] = sy;
    s.m[3][3] = sz;
    // A point meets these factors from right to left: scale, rotation, insertion, axes, then the
    // old m. The insertion point therefore counts in object coordinates. With scale 2, base x 1,
    // insertion x 10 and the rest neutral, x = 3 lands at 10 + 2 * (3 - 1) = 14.
    m = geoMultiply(geoMultiply(geoMultiply(geoMultiply(m, e), t), r), s);
    // The translation by minus the base point comes last.
    for (int row = 1; row < 4; ++row)
        m.m[row][0] -= m.m[row][1] * base.x + m.m[row][2] * base.y + m.m[row][3] * base.z;
}

void geoGridShift(dxfMatrix& m, double offset, bool along_y, double sx, double sy, double sz) {
    // The columns of m already contain the scales, so the offset is divided by them first: offset
    // 10 at scale 2 gives 5, which the column doubles again. A zero scale gives no shift instead
    // of an infinite one.
    auto inv = [](double s) { return std::fabs(s) > 1e-50 ? 1.0 / s : 0.0; };
    const double o[3] = {along_y ? 0.0 : offset * inv(sx), along_y ? offset * inv(sy) : 0.0,
                         0.0 * inv(sz)};
    for (int row = 1; row < 4; ++row)
        m.m[row][0] += m.m[row][1] * o[0] + m.m[row][2] * o[1] + m.m[row][3] * o[2];
}

double geoDegToRad(double deg) {
    // The result is wrapped, so 270 degrees gives -pi/2 and 360 gives 0. A full sweep would be
    // lost here; convert positions, not sweeps.
    return wrapSigned(deg * 0.017453292519943295);
}

double geoRadToDeg(double rad) {
    return rad * 57.29577951308232;
}

// Leaves start in (-360, 0] and end from 0 to 360 degrees above it. For 350 and 10 the sweep of
// -340 becomes 20, giving -10 and 10.
void geoNormalizeSweep(double& start, double& end) {
    double sweep = end - start;
    if (std::fabs(sweep) > 360.0)
        sweep -= std::trunc(sweep / 360.0) * 360.0;
    // Must come before the negative case below, which would turn a full circle into an empty
    // sweep.
    if (sweep == -360.0)
        sweep = 360.0;
    if (start <= -360.0 || start > 360.0)
        start -= std::trunc(start / 360.0) * 360.0;
    if (start > 0.0)
        start -= 360.0;
    if (sweep < 0.0)
        sweep += 360.0;
    end = start + sweep;
}

void geoRotationAngle(const DxfPoint3& v, double* angles, int n) {
    const double c1 = std::clamp(v.x, -1.0, 1.0);
    const double c2 = std::clamp(v.y, -1.0, 1.0);
    double a = std::acos(c1);
    // The arc cosine covers only the upper half turn, so a negative y selects the mirrored angle:
    // (0, -1) gives 270 degrees, not 90.
    if (std::acos(c2) > kPi / 2.0)
        a = kTwoPi - a;
    const double deg = geoRadToDeg(a);
    for (int i = 0; i < n; ++i)
        angles[i] -= deg;
}

double geoVectorAtan2(double x, double y) {
    if (x == 0.0) {
        if (y > 0.0)
            return kPi / 2.0;
        if (y < 0.0)
            return -kPi / 2.0;
        return 0.0;
    }
    // Deciding this by comparison gives pi for negative x even when y is a negative zero, where
    // the library call would return -pi.
    if (y == 0.0)
        return x > 0.0 ? 0.0 : kPi;
    return std::atan2(y, x);
}

double geoAngleOfVector(double x, double y) {
    double a = geoVectorAtan2(x, y);
    if (a < 0.0)
        a += kTwoPi;
    return a;
}

DxfPoint3 geoPointOnArc(double t, const DxfArc& arc, const DxfOcs& ocs, const dxfMatrix& m,
                        bool transform) {
    const double a =
        wrapPositive(geoDegToRad(arc.start_angle + (arc.end_angle - arc.start_angle) * t));
    DxfPoint3 off{arc.radius * std::cos(a), arc.radius * std::sin(a), 0.0};
    // Only the offset is turned into world axes, because the centre is in world coordinates
    // already.
    geoSolveCramer(ocs, off);
    DxfPoint3 p{arc.centre.x + off.x, arc.centre.y + off.y, arc.centre.z + off.z};
    if (transform)
        p = geoTransformPoint(m, p);
    return p;
}

void geoArcFromPoints(const DxfPoint3& centre, const DxfPoint3& start, DxfPoint3& end,
                      double& radius, double& start_angle, double& end_angle) {
    radius = geoDistance2d(centre.x, centre.y, start.x, start.y);
    start_angle = geoAngleOfVector(start.x - centre.x, start.y - centre.y);
    end_angle = geoAngleOfVector(end.x - centre.x, end.y - centre.y);
    if (!std::isfinite(end_angle) || !std::isfinite(start_angle))
        return;
    // Keeps the arc running counterclockwise, so the end may pass a full turn: 350 and 10 degrees
    // become 350 and 370. Equal angles stay equal.
    while (end_angle < start_angle)
        end_angle += kTwoPi;
    geoPolarPoint(centre.x, centre.y, radius, end_angle, end.x, end.y);
}

DxfArc geoBulgeToArc(const DxfPoint3& p1, const DxfPoint3& p2, double bulge) {
    DxfArc arc;
    // The bulge is the tangent of a quarter of the arc's angle, its sign giving the direction; 1
    // is a half circle.
    const double theta = 4.0 * std::atan(bulge);
    const double d = geoDistance2d(p1.x, p1.y, p2.x, p2.y);
    if (d == 0.0) {
        arc.centre = p1;
        return arc;
    }
    arc.radius = std::fabs(d / (2.0 * std::sin(theta / 2.0)));
    const double alpha = geoVectorAtan2(p2.x - p1.x, p2.y - p1.y);
    // Angle between the chord and the line from p1 to the centre. For (0, 0), (2, 0) and bulge 1
    // it is 0, so the centre is (1, 0), the radius 1 and the angles 180 to 360.
    const double phi = (kPi - std::fabs(theta)) / 2.0;
    const double beta = theta >= 0.0 ? alpha + phi : alpha - phi;
    arc.centre = {p1.x + arc.radius * std::cos(beta), p1.y + arc.radius * std::sin(beta), p1.z};
    if (theta >= 0.0) {
        arc.start_angle = geoRadToDeg(beta + kPi);
        arc.end_angle = geoRadToDeg(beta + kPi + theta);
    } else {
        // A negative bulge runs clockwise from p1, so the ends are swapped to keep the angles
        // rising.
        arc.start_angle = geoRadToDeg(beta + kPi + theta);
        arc.end_angle = geoRadToDeg(beta + kPi);
    }
    return arc;
}

bool geoVectorAngle(double ux, double uy, double vx, double vy, double& angle) {
    const double lu = std::hypot(ux, uy);
    const double lv = std::hypot(vx, vy);
    if (lu < kGeoTolerance || lv < kGeoTolerance)
        return false;
    // Rounding can push the cosine of parallel vectors just past 1, where the arc cosine is not a
    // number.
    angle = std::acos(std::clamp((ux * vx + uy * vy) / (lu * lv), -1.0, 1.0));
    return true;
}

// The corners must be given in order around the shape. Angles are measured at corners 0 and 2
// towards 1 and 3; a corner coinciding with its neighbour gives false.
bool geoIsRectangle(const double x[4], const double y[4]) {
    double a0 = 0.0, a2 = 0.0;
    if (!geoVectorAngle(x[0] - x[3], y[0] - y[3], x[0] - x[1], y[0] - y[1], a0))
        return false;
    if (!geoVectorAngle(x[2] - x[3], y[2] - y[3], x[2] - x[1], y[2] - y[1], a2))
        return false;
    return geoIsEqual(a0, kPi / 2.0) && geoIsEqual(a2, kPi / 2.0);
}

} // namespace mtl
