// Nearest points, distances, lengths, areas, points at a length and bounds of the element
// shapes.
#include "engine/core/geo_measure.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvo {

namespace {

// A segment shorter than this on both axes counts as a point, which keeps the projection from
// dividing by almost nothing.
constexpr double kPointSegment = 1e-5;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The best candidate of a scan: a later candidate replaces it only when strictly nearer.
struct Nearest {
    kv_point point;
    double dist;
    int segment; // the winning segment: i for (points[i-1], points[i]), 0 for the closing edge
};

void consider(Nearest& best, kv_point p, kv_point a, kv_point b, int segment) {
    const kv_point q = geo_segment_nearest_point(p, a, b);
    const double dist = geo_point_distance(p, q);
    // Ties keep the earlier candidate, so the order of a scan decides which segment is reported at
    // a shared vertex.
    if (dist < best.dist)
        best = {q, dist, segment};
}

Nearest first_candidate(kv_point p, kv_point a, kv_point b, int segment) {
    const kv_point q = geo_segment_nearest_point(p, a, b);
    return {q, geo_point_distance(p, q), segment};
}

// Scans the segments of an open polyline (n >= 2) from the last to the first.
Nearest scan_polyline(kv_point p, int n, const kv_point* points) {
    // Starting from a real segment means best always holds a valid segment number. At a corner
    // shared by segments 1 and 2, segment 2 is seen first and wins the tie, so vertex 1 is
    // reported as its lower end, with flag 0.
    Nearest best = first_candidate(p, points[n - 1], points[n - 2], n - 1);
    for (int i = n - 2; i >= 1; --i)
        consider(best, p, points[i], points[i - 1], i);
    return best;
}

// Scans a closed polygon (n >= 2): the closing edge first, then the edges from the last.
Nearest scan_polygon(kv_point p, int n, const kv_point* points) {
    // The closing edge wins ties at both of its ends. A nearest point exactly on vertex 0 is
    // therefore reported as index 0 with flag 1, since vertex 0 is the upper end of that edge.
    Nearest best = first_candidate(p, points[0], points[n - 1], 0);
    for (int i = n - 1; i >= 1; --i)
        consider(best, p, points[i], points[i - 1], i);
    return best;
}

// Index and flag of the winning segment's nearest point: the segment runs from vertex lo to
// vertex hi, (points[i-1], points[i]) for segment i and (points[n-1], points[0]) for the closing
// edge. The nearest point lies after lo (flag 0) when it is at least as near lo as hi.
void segment_index(const Nearest& best, int n, const kv_point* points, std::int32_t* index,
                   std::int32_t* flag) {
    // Segment 3 runs from vertex 2 to vertex 3; the closing edge of five points runs from vertex 4
    // to vertex 0.
    const int lo = best.segment == 0 ? n - 1 : best.segment - 1;
    const int hi = best.segment == 0 ? 0 : best.segment;
    const bool after_lo =
        geo_point_distance(best.point, points[lo]) <= geo_point_distance(best.point, points[hi]);
    // Either output may be null, which is how the variants that return only the point call this.
    // On a segment of length 10, a nearest point 3 along gives lo with flag 0, one 7 along gives
    // hi with flag 1.
    if (index != nullptr)
        *index = after_lo ? lo : hi;
    if (flag != nullptr)
        *flag = after_lo ? 0 : 1;
}

// The answers for fewer than two points: the one point, or the query point with index -1.
bool few_points(kv_point p, int n, const kv_point* points, kv_point& out, std::int32_t* index,
                std::int32_t* flag) {
    if (n >= 2 && points != nullptr)
        return false;
    const bool one = n == 1 && points != nullptr;
    // Without points the query point itself comes back, which looks like a hit at distance zero;
    // only the index -1 tells the two apart. The distance functions answer infinity in that case.
    out = one ? points[0] : p;
    if (index != nullptr)
        *index = one ? 0 : -1;
    if (flag != nullptr)
        *flag = 0;
    return true;
}

// Nearest point with its index and flag by one of the scans; fewer than two points answer as
// few_points does.
kv_point nearest_index(kv_point p, int n, const kv_point* points, std::int32_t* index,
                       std::int32_t* flag, Nearest (*scan)(kv_point, int, const kv_point*)) {
    kv_point out;
    // This check must come before the scan, because both scans read two points without testing n.
    if (few_points(p, n, points, out, index, flag))
        return out;
    const Nearest best = scan(p, n, points);
    segment_index(best, n, points, index, flag);
    return best.point;
}

// Segment k joins points k-1 and k, so k runs from 1 to n-1.
double segment_length(const kv_point* points, int k) {
    return geo_point_distance(points[k - 1], points[k]);
}

// Walks an open polyline (n >= 2) to the segment k that holds the point at length s.
kv_point polyline_walk(int n, const kv_point* points, double s, int& k) {
    if (s >= 0.0) {
        k = 1;
        // The last segment is taken without a test, so a length beyond the end carries on along
        // its line. With lengths 10 and 5, s = 12 becomes 2 on segment 2, and s = 20 becomes 10
        // there, 5 past the end.
        while (k < n - 1) {
            const double rest = s - segment_length(points, k);
            // A length that ends exactly on a vertex stays on the segment before it.
            if (rest <= 0.0)
                break;
            ++k;
            s = rest;
        }
    } else {
        // A negative s counts back from the last point, and the remainder stays negative so that
        // geo_segment_point_at measures it from the segment's end. With lengths 10 and 5, s = -7
        // becomes -2 on segment 1, that is 8 from the start.
        k = n - 1;
        while (k > 1) {
            const double sum = s + segment_length(points, k);
            if (sum >= 0.0)
                break;
            --k;
            s = sum;
        }
    }
    return geo_segment_point_at(points[k - 1], points[k], s);
}

// Distance for fewer than two points: to the one point, or infinity without points.
double few_points_distance(kv_point p, int n, const kv_point* points) {
    if (n == 1 && points != nullptr)
        return geo_point_distance(p, points[0]);
    // Larger than every finite distance, so a shape without points loses any comparison for the
    // nearest one.
    return kInfinity;
}

} // namespace

// ---- Nearest points ----------------------------------------------------------------------------

kv_point geo_segment_nearest_point(kv_point p, kv_point a, kv_point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    if (std::fabs(dx) < kPointSegment && std::fabs(dy) < kPointSegment)
        return a;
    // t is the projection of p onto the line as a fraction of the segment. From (0, 0) to (10, 0),
    // the point (3, 4) gives 30 / 100 = 0.3 and so (3, 0), while (12, 4) gives 1.2 and falls back
    // to b.
    const double t = (dx * (p.x - a.x) + dy * (p.y - a.y)) / (dx * dx + dy * dy);
    if (t < 0.0)
        return a;
    if (t <= 1.0)
        return {a.x + t * dx, a.y + t * dy};
    return b;
}

kv_point geo_polyline_nearest_point(kv_point p, int n, const kv_point* points) {
    return geo_polyline_nearest_index(p, n, points, nullptr, nullptr);
}

kv_point geo_polyline_nearest_index(kv_point p, int n, const kv_point* points, std::int32_t* index,
                                    std::int32_t* flag) {
    return nearest_index(p, n, points, index, flag, scan_polyline);
}

kv_point geo_polygon_nearest_point(kv_point p, int n, const kv_point* points) {
    return geo_polygon_nearest_index(p, n, points, nullptr, nullptr);
}

kv_point geo_polygon_nearest_index(kv_point p, int n, const kv_point* points, std::int32_t* index,
                                   std::int32_t* flag) {
    return nearest_index(p, n, points, index, flag, scan_polygon);
}

// The corners may be any opposite pair, since the other two are built from their coordinates. Only
// the outline counts: the centre of a square is answered with a point on the edge from corner1 to
// c3, which wins the four-way tie.
kv_point geo_rect_nearest_point(kv_point p, kv_point corner1, kv_point corner2) {
    const kv_point c3{corner2.x, corner1.y};
    const kv_point c4{corner1.x, corner2.y};
    Nearest best = first_candidate(p, corner1, c3, 0);
    consider(best, p, corner2, c3, 1);
    consider(best, p, corner2, c4, 2);
    consider(best, p, corner1, c4, 3);
    return best.point;
}

// Goes out from the centre through p to the radius, so points inside the circle are also moved
// onto its line.
kv_point geo_circle_nearest_point(kv_point p, kv_point centre, double radius) {
    return geo_point_polar(centre, radius, geo_point_direction(centre, p));
}

kv_point geo_arc_nearest_point(kv_point p, kv_point centre, kv_point start_point,
                               kv_point end_point, double radius, double start_angle,
                               double end_angle) {
    // Within the angle range the nearest point lies on the ray from the centre; elsewhere it must
    // be one of the ends, and end_point wins a tie. The end points are taken as given, so they
    // have to agree with the angles and radius.
    if (geo_angle_in_range(start_angle, end_angle, geo_point_direction(centre, p)) != 0)
        return geo_circle_nearest_point(p, centre, radius);
    return geo_point_distance(p, end_point) <= geo_point_distance(p, start_point) ? end_point
                                                                                  : start_point;
}

kv_point geo_pie_nearest_point(kv_point p, kv_point centre, kv_point start_point,
                               kv_point end_point, double radius, double start_angle,
                               double end_angle) {
    const kv_point q =
        geo_arc_nearest_point(p, centre, start_point, end_point, radius, start_angle, end_angle);
    // The centre competes with the arc's nearest point and wins a tie. geo_pie_distance makes the
    // same choice, so the two must be changed together.
    return geo_point_distance(p, centre) <= geo_point_distance(p, q) ? centre : q;
}

// ---- Distances ---------------------------------------------------------------------------------

double geo_segment_distance(kv_point p, kv_point a, kv_point b) {
    return geo_point_distance(p, geo_segment_nearest_point(p, a, b));
}

double geo_polyline_distance(kv_point p, int n, const kv_point* points) {
    if (n < 2 || points == nullptr)
        return few_points_distance(p, n, points);
    return scan_polyline(p, n, points).dist;
}

double geo_polygon_distance(kv_point p, int n, const kv_point* points) {
    if (n < 2 || points == nullptr)
        return few_points_distance(p, n, points);
    return scan_polygon(p, n, points).dist;
}

// Measures to the four edges, so a point inside the rectangle has a positive distance too. The
// edges match those in geo_rect_nearest_point.
double geo_rect_distance(kv_point p, kv_point corner1, kv_point corner2) {
    const kv_point c3{corner2.x, corner1.y};
    const kv_point c4{corner1.x, corner2.y};
    return std::min({geo_segment_distance(p, corner1, c3), geo_segment_distance(p, corner2, c3),
                     geo_segment_distance(p, corner2, c4), geo_segment_distance(p, corner1, c4)});
}

double geo_circle_distance(kv_point p, kv_point centre, double radius) {
    // The absolute value treats both sides of the line alike: with radius 5, the distances 3 and 7
    // from the centre both give 2.
    return std::fabs(geo_point_distance(p, centre) - radius);
}

double geo_arc_distance(kv_point p, kv_point centre, kv_point start_point, kv_point end_point,
                        double radius, double start_angle, double end_angle) {
    // The same split by direction as in geo_arc_nearest_point, which keeps the distance in step
    // with the point reported there.
    if (geo_angle_in_range(start_angle, end_angle, geo_point_direction(centre, p)) != 0)
        return geo_circle_distance(p, centre, radius);
    return std::min(geo_point_distance(p, start_point), geo_point_distance(p, end_point));
}

double geo_pie_distance(kv_point p, kv_point centre, kv_point start_point, kv_point end_point,
                        double radius, double start_angle, double end_angle) {
    const double arc =
        geo_arc_distance(p, centre, start_point, end_point, radius, start_angle, end_angle);
    const double to_centre = geo_point_distance(p, centre);
    return to_centre <= arc ? to_centre : arc;
}

// ---- Lengths, areas and points at a length -----------------------------------------------------

double geo_segment_length(kv_point a, kv_point b) {
    return geo_point_distance(a, b);
}

double geo_polyline_length(int n, const kv_point* points) {
    double sum = 0.0;
    if (points == nullptr)
        return sum;
    // With fewer than two points the loop does not run and the length is 0.
    for (int k = 1; k < n; ++k)
        sum += segment_length(points, k);
    return sum;
}

double geo_polygon_perimeter(int n, const kv_point* points) {
    if (n < 1 || points == nullptr)
        return 0.0;
    // Two points count their segment twice, there and back; a single point gives 0.
    return geo_point_distance(points[0], points[n - 1]) + geo_polyline_length(n, points);
}

double geo_circle_length(double radius) {
    return radius * KV_2PI;
}

double geo_arc_length(double radius, double start_angle, double end_angle) {
    // Angles are in radians, so sweep times radius is the length directly.
    return geo_angle_sweep(start_angle, end_angle) * radius;
}

double geo_polygon_area(int n, const kv_point* points) {
    if (n < 1 || points == nullptr)
        return 0.0;
    // Trapezoids under each edge; the orientation only changes the sign.
    double sum = 0.0;
    // Each term is twice the signed area between an edge and the x axis, hence the final halving.
    // The triangle (0, 0), (4, 0), (0, 3) gives 0 + 12 + 0, so 6.
    for (int i = 1; i < n; ++i)
        sum += (points[i - 1].x - points[i].x) * (points[i - 1].y + points[i].y);
    sum += (points[n - 1].x - points[0].x) * (points[n - 1].y + points[0].y);
    return std::fabs(sum) / 2.0;
}

double geo_circle_area(double radius) {
    return radius * radius * KV_PI;
}

double geo_pie_area(double radius, double start_angle, double end_angle) {
    return geo_angle_sweep(start_angle, end_angle) * radius * radius / 2.0;
}

double geo_chord_area(double radius, double start_angle, double end_angle) {
    // The sector less the triangle formed by the centre and the chord. Above a half circle the
    // sine turns negative, so the triangle is added, as it should be when the centre lies inside
    // the shape.
    const double theta = geo_angle_sweep(start_angle, end_angle);
    return (theta - std::sin(theta)) * radius * radius / 2.0;
}

kv_point geo_segment_point_at(kv_point a, kv_point b, double s) {
    // A negative length is measured from b towards a: on (0, 0) to (10, 0), s = -3 gives (7, 0).
    // Nothing is clamped, so s = 12 gives (12, 0). The swap touches only the local copies.
    if (s < 0.0) {
        geo_point_swap(a, b);
        s = -s;
    }
    const double len = geo_point_distance(a, b);
    // Coinciding ends have no direction, so the length is ignored and the shared point returned.
    if (len == 0.0)
        return a;
    return {a.x + s * (b.x - a.x) / len, a.y + s * (b.y - a.y) / len};
}

kv_point geo_polyline_point_at(int n, const kv_point* points, double s) {
    kv_vector normal;
    return geo_polyline_point_at_normal(n, points, s, normal);
}

kv_point geo_polyline_point_at_normal(int n, const kv_point* points, double s, kv_vector& normal) {
    // Set before the early returns, so fewer than two points leave a zero normal.
    normal = {0.0, 0.0};
    if (n < 1 || points == nullptr)
        return {0.0, 0.0};
    if (n == 1)
        return points[0];
    int k = 1;
    const kv_point q = polyline_walk(n, points, s, k);
    // The direction always runs from the earlier to the later point, even for negative s, so the
    // normal keeps its side. Exactly on an inner vertex, a non-negative s uses the segment before
    // it and a negative s the one after it.
    const kv_vector d = geo_vector_sub(points[k], points[k - 1]);
    normal = geo_vector_perp_right(d);
    return q;
}

kv_point geo_polygon_point_at(int n, const kv_point* points, double s) {
    if (n < 1 || points == nullptr)
        return {0.0, 0.0};
    if (n == 1)
        return points[0];
    if (s >= 0.0) {
        // Unlike the open polyline, the last stretch here is the closing edge. On a square of side
        // 10, s = 35 leaves 5 after three edges and ends halfway along it; lengths beyond the
        // perimeter run on past points[0] and do not wrap round.
        for (int k = 1; k < n; ++k) {
            const double rest = s - segment_length(points, k);
            if (rest <= 0.0)
                return geo_segment_point_at(points[k - 1], points[k], s);
            s = rest;
        }
        return geo_segment_point_at(points[n - 1], points[0], s);
    }
    // Backwards from the first point: the closing edge comes first.
    const double sum = s + geo_point_distance(points[n - 1], points[0]);
    // s itself is passed on, not sum: being negative, it is measured back from points[0].
    if (sum >= 0.0)
        return geo_segment_point_at(points[n - 1], points[0], s);
    int k = 1;
    // The remainder is still negative, so the walk counts it back from points[n - 1], just where
    // the closing edge was left. On the square of side 10, s = -12 leaves -2, a point 2 before the
    // last vertex. The segment number is not needed.
    return polyline_walk(n, points, sum, k);
}

double geo_polygon_measure(int n, const kv_point* points, std::int16_t selector, const void* in_out,
                           kv_point* out) {
    // Selector 1 answers the perimeter and 2 the area. Selector 3 reads a double length through
    // in_out and delivers the point through out, writing nothing if either is null. Its 0.0 is no
    // measure, and unknown selectors answer the same.
    switch (selector) {
    case 1:
        return geo_polygon_perimeter(n, points);
    case 2:
        return geo_polygon_area(n, points);
    case 3:
        if (in_out != nullptr && out != nullptr)
            *out = geo_polygon_point_at(n, points, *static_cast<const double*>(in_out));
        return 0.0;
    default:
        return 0.0;
    }
}

kv_point geo_circle_point_at(double radius, kv_point centre, double s) {
    // Guards the division. The length is counted from angle 0, so a negative s simply runs the
    // other way.
    if (radius == 0.0)
        return centre;
    return geo_point_polar(centre, radius, s / radius);
}

kv_point geo_arc_point_at(double radius, kv_point centre, double start_angle, double end_angle,
                          double s) {
    if (radius == 0.0)
        return centre;
    // A non-negative length starts at the start angle, a negative one goes back from the end
    // angle. Neither is held within the arc, so a longer length continues round the circle.
    const double angle = s >= 0.0 ? start_angle + s / radius : end_angle + s / radius;
    return geo_point_polar(centre, radius, angle);
}

// ---- Bounds and boxes --------------------------------------------------------------------------

kv_rect geo_circle_bounds(kv_point centre, double radius) {
    return {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius};
}

kv_rect geo_arc_bounds(kv_point centre, kv_point start_point, kv_point end_point, double radius,
                       double start_angle, double end_angle) {
    // An axis direction inside the (open) range puts the circle's extreme into the bounds;
    // 2pi inside the range is how a range passing angle 0 shows.
    auto inside = [&](double a) { return geo_angle_in_range(start_angle, end_angle, a) != 0; };
    kv_rect r;
    // If the arc does not pass an axis direction, the extreme on that side is at one of its ends.
    // An end lying exactly on the axis needs no special case: a quarter arc from 0 to pi/2 with
    // radius 5 gets its top from the end point at height 5.
    r.ymax = inside(KV_PI_2) ? centre.y + radius : std::max(start_point.y, end_point.y);
    r.xmin = inside(KV_PI) ? centre.x - radius : std::min(start_point.x, end_point.x);
    r.ymin = inside(KV_3PI_2) ? centre.y - radius : std::min(start_point.y, end_point.y);
    r.xmax = inside(KV_2PI) ? centre.x + radius : std::max(start_point.x, end_point.x);
    return r;
}

kv_rect geo_pie_bounds(kv_point centre, kv_point start_point, kv_point end_point, double radius,
                       double start_angle, double end_angle) {
    kv_rect r = geo_arc_bounds(centre, start_point, end_point, radius, start_angle, end_angle);
    // The straight sides run from the centre to the arc's ends, so adding the centre is enough to
    // cover them.
    geo_rect_extend_point(r, centre.x, centre.y);
    return r;
}

// The first pair must hold the lower values and the second the upper ones: x1 is compared only
// with xmin and x2 only with xmax. The rect must already be filled in, because it only ever grows.
void geo_rect_extend(kv_rect& rect, double x1, double y1, double x2, double y2) {
    if (rect.xmin > x1)
        rect.xmin = x1;
    if (rect.ymin > y1)
        rect.ymin = y1;
    if (rect.xmax < x2)
        rect.xmax = x2;
    if (rect.ymax < y2)
        rect.ymax = y2;
}

void geo_rect_extend_point(kv_rect& rect, double x, double y) {
    geo_rect_extend(rect, x, y, x, y);
}

// Needs room for four points and goes round the outline, so neighbours in the array share an edge
// and the last joins back to the first.
void geo_box_corners(double x1, double y1, double x2, double y2, kv_point* out) {
    out[0] = {x1, y1};
    out[1] = {x2, y1};
    out[2] = {x2, y2};
    out[3] = {x1, y2};
}

} // namespace kelvo
