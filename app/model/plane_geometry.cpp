/*
 * Plane helpers for directions, offsets, intersections, circles, fill pattern numbers and grid
 * snapping, all without shared state. Several build on one another: FootOfPerpendicular takes a
 * direction, lays out a second point with PolarPoint and intersects the two lines. Directions are
 * in degrees, counterclockwise from the x axis with y upwards, while RotatePoint takes radians.
 * The line functions treat their point pairs as endless lines, not as segments.
 */
#include "app/model/plane_geometry.h"

#include <cmath>
#include <utility>

namespace velmar::geometry {

namespace {

// Lines whose two y values differ by less than this are taken as horizontal.
constexpr double kHorizontalTolerance = 0.01;

} // namespace

double DegToRad(double angle) {
    // The factor is 3.1415926 / 180, and RadToDeg uses 180 / 3.1415926, so a round trip through
    // both gives back the angle apart from rounding.
    return angle * 0.017453292222222222;
}

double RadToDeg(double angle) {
    return angle * 57.295780490442965;
}

double DirectionAngle(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // The angle to the x axis is found first and then moved to its quadrant: (0, 0) to (-1, 1)
    // gives 180 - 45 = 135, to (1, -1) 360 - 45 = 315. A dx of 0 is handled apart to avoid the
    // division; two equal points therefore give 90.
    const double a = dx == 0.0 ? 90.0 : RadToDeg(std::atan(std::fabs(dy) / std::fabs(dx)));
    if (dy >= 0.0 && dx < 0.0)
        return 180.0 - a;
    if (dy < 0.0 && dx < 0.0)
        return 180.0 + a;
    if (dy < 0.0) {
        // A direction just below the x axis would round to a full turn; it is 0.
        const double r = 360.0 - a;
        return r < 360.0 ? r : 0.0;
    }
    return a;
}

double DirectionAngle2(double x1, double y1, double x2, double y2) {
    return DirectionAngle(x1, y1, x2, y2);
}

kelvo_point PolarPoint(double x, double y, double distance, double angle) {
    // At most one turn is added or removed, enough for a DirectionAngle result plus 90, which
    // stays below 450.
    if (angle > 360.0)
        angle -= 360.0;
    else if (angle < 0.0)
        angle += 360.0;
    const double rad = DegToRad(angle);
    return {x + distance * std::cos(rad), y + distance * std::sin(rad)};
}

void OffsetSegment(double x1, double y1, double x2, double y2, kelvo_point& start, kelvo_point& end,
                   double distance) {
    // A positive distance shifts to the left of the direction of travel: (0, 0) to (10, 0) with
    // distance 2 becomes about (0, 2) to (10, 2).
    const double b = DirectionAngle(x1, y1, x2, y2) + 90.0;
    start = PolarPoint(x1, y1, distance, b);
    end = PolarPoint(x2, y2, distance, b);
}

kelvo_point LineIntersection(const kelvo_point& a1, const kelvo_point& a2, const kelvo_point& b1,
                             const kelvo_point& b2) {
    // Parallel lines that are not horizontal keep this value, so a2 comes back as if it were a
    // crossing; LinesCross tells the cases apart.
    kelvo_point r = a2;
    if (a1.y != a2.y && b1.y != b2.y) {
        // x change per unit of y along each line.
        const double ka = (a2.x - a1.x) / (a2.y - a1.y);
        const double kb = (b2.x - b1.x) / (b2.y - b1.y);
        if (ka != kb) {
            r.y = b1.y + ((a1.x - b1.x) - (a1.y - b1.y) * ka) / (kb - ka);
            r.x = a1.x + (r.y - a1.y) * ka;
        }
    }
    const bool a_flat = std::fabs(a2.y - a1.y) < kHorizontalTolerance;
    const bool b_flat = std::fabs(b2.y - b1.y) < kHorizontalTolerance;
    // Overrides the general result for nearly horizontal lines. If both are flat, the second block
    // runs last and the result is (a2.x, b1.y).
    if (a_flat) {
        r.y = a1.y;
        r.x = b_flat ? a2.x : b2.x - (b2.y - a2.y) * (b2.x - b1.x) / (b2.y - b1.y);
    }
    if (b_flat) {
        r.y = b1.y;
        r.x = a_flat ? a2.x : a2.x - (a2.y - b1.y) * (a2.x - a1.x) / (a2.y - a1.y);
    }
    return r;
}

bool LinesCross(const kelvo_point& a1, const kelvo_point& a2, const kelvo_point& b1,
                const kelvo_point& b2) {
    const bool a_flat = std::fabs(a2.y - a1.y) < kHorizontalTolerance;
    const bool b_flat = std::fabs(b2.y - b1.y) < kHorizontalTolerance;
    if (a_flat || b_flat)
        return a_flat != b_flat;
    // Compared exactly, so lines a rounding error away from parallel count as crossing.
    return (a2.x - a1.x) / (a2.y - a1.y) != (b2.x - b1.x) / (b2.y - b1.y);
}

kelvo_point CircleFrom3Points(const kelvo_point (&points)[3]) {
    // Relative to the first point, the centre (u, v) solves 2 (u, v) . p = |p|^2 for the other
    // two points p: the perpendicular bisectors of the first with each of them. The
    // determinant is twice SideOfLine's cross product, so refused points are exactly those
    // without a centre.
    const double bx = points[1].x - points[0].x;
    const double by = points[1].y - points[0].y;
    const double cx = points[2].x - points[0].x;
    const double cy = points[2].y - points[0].y;
    // Becomes 0 when the points lie on one line, so SideOfLine must be non-zero beforehand. For
    // (0, 0), (4, 0), (0, 2) it is 16 and the centre is (2, 1).
    const double d = 2.0 * (bx * cy - by * cx);
    const double b2 = bx * bx + by * by;
    const double c2 = cx * cx + cy * cy;
    return {points[0].x + (cy * b2 - by * c2) / d, points[0].y + (bx * c2 - cx * b2) / d};
}

double SegmentLength(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

double Distance(double x1, double y1, double x2, double y2) {
    return SegmentLength(x1, y1, x2, y2);
}

int FillPatternIndex(int style, int type) {
    // Must come before the next test, which would turn style 4, type 13 into 14.
    if (style == 4 && type == 13)
        return 0;
    if ((style == 2 && type <= 8) || (style == 4 && type >= 9))
        return type + 1;
    return 1;
}

FillStyle FillPatternStyle(int number) {
    if (number < 0 || number > kLastFillPattern)
        return {};
    if (number == 0)
        return {4, 13};
    if (number == 1)
        return {1, -1};
    // Numbers 2 to 9 map to style 2 with types 1 to 8, and higher ones to style 4 from type 9 on,
    // so FillPatternIndex leads back from 9 to (2, 8) to 9.
    return {number <= 9 ? 2 : 4, number - 1};
}

kelvo_point FootOfPerpendicular(const kelvo_point& p1, const kelvo_point& p2,
                                const kelvo_point& q) {
    const double a = DirectionAngle(p1.x, p1.y, p2.x, p2.y) + 90.0;
    // The length 10 only fixes a second point on the perpendicular; the foot does not depend on it
    // and may lie beyond p1 or p2.
    const kelvo_point r = PolarPoint(q.x, q.y, 10.0, a);
    return LineIntersection(p1, p2, q, r);
}

int SideOfLine(const kelvo_point& a, const kelvo_point& b, const kelvo_point& c) {
    const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // Positive means c is left of the way from a to b: (0, 0), (10, 0) and (5, 3) give 30, so 2.
    if (cross > 0.0)
        return 2;
    if (cross < 0.0)
        return 1;
    return 0;
}

int FindNearestPoint(double x, double y, std::span<const kelvo_point> points) {
    if (points.empty())
        return -1;
    int best = 0;
    double best_distance = Distance(x, y, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double d = Distance(x, y, points[i].x, points[i].y);
        // Strictly less, so the first of several equally near points wins.
        if (d < best_distance) {
            best_distance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

int IsSamePoint(double x1, double y1, double x2, double y2) {
    return x1 == x2 && y1 == y2 ? 1 : 0;
}

void SwapValues(double& a, double& b) {
    std::swap(a, b);
}

void SwapPoints(kelvo_point& a, kelvo_point& b) {
    std::swap(a, b);
}

kelvo_point RotatePoint(const kelvo_point& point, const kelvo_point& centre, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double dx = point.x - centre.x;
    const double dy = point.y - centre.y;
    return {centre.x + c * dx - s * dy, centre.y + s * dx + c * dy};
}

kelvo_point GridPointAt(const kelvo_point& world, double step_x, double step_y) {
    // A zero, negative, infinite or NaN step on either axis leaves both coordinates unsnapped.
    // With step 10, 25 goes to 20 and 35 to 40, as ties go to the even multiple.
    const auto usable = [](double step) { return std::isfinite(step) && step > 0.0; };
    if (!usable(step_x) || !usable(step_y))
        return world;
    // nearbyint rounds in the default mode, to nearest with ties to even.
    return {step_x * std::nearbyint(world.x / step_x), step_y * std::nearbyint(world.y / step_y)};
}

} // namespace velmar::geometry
