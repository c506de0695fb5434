// Intersections, containment and predicates of the element shapes.
#include "engine/core/geo_intersect.h"

#include <cmath>
#include <cstdint>
#include <new>

namespace kelvo {

namespace {

constexpr double kCoincide = 0.0001; // points coincide, segment ends may be overshot by this
constexpr double kParallel = 1e-5;   // determinant of parallel lines, tangent discriminant

// Pushes a new point record onto the list. A non-finite point is never handed out; a point
// whose record or node cannot be had is left out.
kv_list push_point(kv_list list, kv_point p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return list;
    kv_point* record = new (std::nothrow) kv_point(p);
    if (record == nullptr)
        return list;
    const kv_list head = list_push(list, reinterpret_cast<std::uintptr_t>(record));
    if (head == list)
        delete record;
    return head;
}

// Moves a point record that already exists onto the list, freeing it when no node can be had.
kv_list push_record(kv_list list, kv_point* record) {
    const kv_list head = list_push(list, reinterpret_cast<std::uintptr_t>(record));
    if (head == list)
        delete record;
    return head;
}

kv_point* record_of(const kv_list_node* node) {
    return reinterpret_cast<kv_point*>(list_value(node));
}

// Walks a temporary list of points: those whose direction from the centre lies in the angle
// range move onto the caller's list, the others are freed, and so are all temporary nodes.
kv_list keep_in_range(kv_list found, kv_point centre, double start, double end, kv_list list) {
    while (found != nullptr) {
        kv_point* p = record_of(found);
        if (geo_angle_in_range(start, end, geo_point_direction(centre, *p)) != 0)
            list = push_record(list, p);
        else
            delete p;
        found = list_pop(found);
    }
    return list;
}

// As keep_in_range, for points that must lie in the ranges of two arcs.
kv_list keep_in_both_ranges(kv_list found, kv_point centre1, double start1, double end1,
                            kv_point centre2, double start2, double end2, kv_list list) {
    while (found != nullptr) {
        kv_point* p = record_of(found);
        if (geo_angle_in_range(start1, end1, geo_point_direction(centre1, *p)) != 0 &&
            geo_angle_in_range(start2, end2, geo_point_direction(centre2, *p)) != 0)
            list = push_record(list, p);
        else
            delete p;
        found = list_pop(found);
    }
    return list;
}

} // namespace

// ---- Linear algebra and point predicates -------------------------------------------------------

double geo_det2(double a, double b, double c, double d) {
    return a * d - b * c;
}

int geo_solve2(double& u, double& v, double a1, double b1, double c1, double a2, double b2,
               double c2) {
    const double det = a1 * b2 - b1 * a2;
    // A NaN determinant also counts as singular, so no NaN parameters come out.
    if (!(std::fabs(det) > kParallel))
        return 0;
    u = (c1 * b2 - b1 * c2) / det;
    v = (a1 * c2 - c1 * a2) / det;
    return 1;
}

int geo_lines_intersect_params(double& t, double& s, kv_point p1, kv_point p2, kv_point q1,
                               kv_point q2) {
    // t*(p2 - p1) - s*(q2 - q1) = q1 - p1; the determinant is the cross product of the
    // directions.
    return geo_solve2(t, s, p2.x - p1.x, -(q2.x - q1.x), q1.x - p1.x, p2.y - p1.y, -(q2.y - q1.y),
                      q1.y - p1.y);
}

int geo_points_differ(kv_point p, kv_point q) {
    return geo_point_near(p, q, kCoincide) != 0 ? 0 : 1;
}

int geo_points_differ_b(kv_point p, kv_point q) {
    return geo_points_differ(p, q);
}

int geo_points_moved(kv_point p, kv_point q, double tolerance) {
    return std::fabs(q.x - p.x) >= tolerance || std::fabs(q.y - p.y) >= tolerance ? 1 : 0;
}

int geo_box_nondegenerate(kv_point corner1, kv_point corner2) {
    return std::fabs(corner1.x - corner2.x) > kCoincide &&
                   std::fabs(corner1.y - corner2.y) > kCoincide
               ? 1
               : 0;
}

int geo_arc_points_valid(kv_point p1, kv_point p2, kv_point p3) {
    if (geo_point_near(p1, p2, kCoincide) != 0 || geo_point_near(p1, p3, kCoincide) != 0 ||
        geo_point_near(p2, p3, kCoincide) != 0)
        return 0;
    return geo_angle_sweep(geo_point_direction(p1, p2), geo_point_direction(p1, p3)) == 0.0 ? 0 : 1;
}

int geo_point_in_box(double x1, double y1, double x2, double y2, double px, double py) {
    if (!(x1 <= px && px <= x2))
        return 0;
    return (y1 <= py && py <= y2) || (y2 <= py && py <= y1) ? 1 : 0;
}

// ---- Boxes -------------------------------------------------------------------------------------

int geo_box_relation(const kv_rect& a, const kv_rect& b) {
    if (b.xmin > a.xmax || b.ymin > a.ymax || b.xmax < a.xmin || b.ymax < a.ymin)
        return 0;
    if (geo_box_inside_box(a, b) != 0)
        return 2;
    if (geo_box_inside_box(b, a) != 0)
        return 1;
    return -1;
}

int geo_box_inside_box(const kv_rect& a, const kv_rect& b) {
    return b.xmin > a.xmin && b.ymin > a.ymin && b.xmax < a.xmax && b.ymax < a.ymax ? 1 : 0;
}

int geo_box_normalize(double x1, double y1, double x2, double y2, kv_point& corner1,
                      kv_point& corner2) {
    corner1 = {x1 < x2 ? x1 : x2, y1 > y2 ? y1 : y2};
    corner2 = {x1 > x2 ? x1 : x2, y1 < y2 ? y1 : y2};
    return 1;
}

// ---- Containment -------------------------------------------------------------------------------

int geo_circle_contains(kv_point p, kv_point centre, double radius) {
    const double d = geo_point_distance(p, centre);
    if (d < radius)
        return -2;
    if (d == radius)
        return -1;
    return 0;
}

int geo_pie_contains(kv_point p, kv_point centre, double radius, double start_angle,
                     double end_angle) {
    if (geo_angle_in_range(start_angle, end_angle, geo_point_direction(centre, p)) == 0)
        return 0;
    return geo_circle_contains(p, centre, radius);
}

int geo_chord_contains(kv_point p, kv_point centre, kv_point start_point, kv_point end_point,
                       double radius, double start_angle, double end_angle) {
    const double sweep = geo_angle_sweep(start_angle, end_angle);
    if (geo_circle_contains(p, centre, radius) != -2)
        return 0;
    // The centre belongs to the shape when the arc is at least a half circle.
    if (geo_point_near(p, centre, kCoincide) != 0)
        return sweep >= KV_PI ? -2 : 0;
    // Otherwise the point is inside when the way to the centre crosses the chord exactly when
    // the arc is less than a half circle.
    double t = 0.0;
    double s = 0.0;
    bool crosses = false;
    if (geo_lines_intersect_params(t, s, start_point, end_point, p, centre) != 0) {
        const double chord = geo_point_distance(start_point, end_point);
        const double way = geo_point_distance(p, centre);
        crosses = -kCoincide < t * chord && t * chord < chord + kCoincide && -kCoincide < s * way &&
                  s * way < way + kCoincide;
    }
    if (crosses)
        return sweep < KV_PI ? -2 : 0;
    return sweep >= KV_PI ? -2 : 0;
}

int geo_polygon_contains(kv_point p, const kv_point* points, int n) {
    if (points == nullptr || n < 1)
        return 0;
    const kv_rect box = geo_points_bounds(points, n);
    if (geo_point_in_box(box.xmin, box.ymin, box.xmax, box.ymax, p.x, p.y) == 0)
        return 0;
    // Count the edges crossed by the ray from p to the left. An edge counts when exactly one of
    // its ends lies above p, so a ray through a vertex counts it once.
    bool inside = false;
    kv_point prev = points[n - 1];
    for (int i = 0; i < n; ++i) {
        const kv_point cur = points[i];
        if ((cur.y > p.y) != (prev.y > p.y)) {
            const double x = prev.x + (p.y - prev.y) * (cur.x - prev.x) / (cur.y - prev.y);
            if (x < p.x)
                inside = !inside;
        }
        prev = cur;
    }
    return inside ? -2 : 0;
}

// ---- Intersections -----------------------------------------------------------------------------

kv_list geo_segment_intersections(kv_point p1, kv_point p2, kv_point q1, kv_point q2,
                                  kv_list list) {
    double t = 0.0; // on the second segment
    double s = 0.0; // on the first segment
    if (geo_lines_intersect_params(t, s, q1, q2, p1, p2) == 0)
        return list;
    const double la = geo_point_distance(p1, p2);
    const double lb = geo_point_distance(q1, q2);
    const double db = lb * t;
    const double da = la * s;
    if (!(-kCoincide < db && db < lb + kCoincide && -kCoincide < da && da < la + kCoincide))
        return list;
    return push_point(list, {p1.x + s * (p2.x - p1.x), p1.y + s * (p2.y - p1.y)});
}

kv_list geo_polyline_segment_intersections(kv_point p1, kv_point p2, const kv_point* points, int n,
                                           kv_list list) {
    for (int i = n - 1; i >= 1; --i)
        list = geo_segment_intersections(p1, p2, points[i], points[i - 1], list);
    return list;
}

kv_list geo_polyline_polyline_intersections(const kv_point* a, int na, const kv_point* b, int nb,
                                            kv_list list) {
    for (int i = na - 1; i >= 1; --i)
        list = geo_polyline_segment_intersections(a[i], a[i - 1], b, nb, list);
    return list;
}

kv_list geo_segment_circle_intersections(kv_point p1, kv_point p2, kv_point centre, double radius,
                                         kv_list list) {
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;
    const double dd = dx * dx + dy * dy;
    if (!(dd > 0.0))
        return list; // a segment without length meets nothing
    const double len = std::sqrt(dd);
    const double ox = p1.x - centre.x;
    const double oy = p1.y - centre.y;
    const double b = (dx * ox + dy * oy) / dd;
    const double c = (ox * ox + oy * oy - radius * radius) / dd;
    const double disc = b * b - c;
    auto accept = [&](double t, kv_list l) {
        const double along = len * t;
        if (-kCoincide <= along && along <= len + kCoincide)
            l = push_point(l, {p1.x + t * dx, p1.y + t * dy});
        return l;
    };
    if (disc < -kParallel)
        return list;
    if (std::fabs(disc) < kParallel)
        return accept(-b, list);
    const double s = std::sqrt(std::fabs(disc));
    list = accept(-b + s, list);
    return accept(-b - s, list);
}

kv_list geo_polyline_circle_intersections(const kv_point* points, int n, kv_point centre,
                                          double radius, kv_list list) {
    for (int i = n - 1; i >= 1; --i)
        list = geo_segment_circle_intersections(points[i], points[i - 1], centre, radius, list);
    return list;
}

kv_list geo_segment_arc_intersections(kv_point p1, kv_point p2, kv_point centre, double radius,
                                      double start_angle, double end_angle, kv_list list) {
    const kv_list found = geo_segment_circle_intersections(p1, p2, centre, radius, nullptr);
    return keep_in_range(found, centre, start_angle, end_angle, list);
}

kv_list geo_polyline_arc_intersections(const kv_point* points, int n, kv_point centre,
                                       double radius, double start_angle, double end_angle,
                                       kv_list list) {
    for (int i = n - 1; i >= 1; --i)
        list = geo_segment_arc_intersections(points[i], points[i - 1], centre, radius, start_angle,
                                             end_angle, list);
    return list;
}

kv_list geo_circle_circle_intersections(kv_point centre1, double radius1, kv_point centre2,
                                        double radius2, kv_list list) {
    const double d = geo_point_distance(centre1, centre2);
    if (d < kCoincide || radius1 + radius2 + kCoincide < d || d + radius2 + kCoincide < radius1 ||
        radius1 + d + kCoincide < radius2)
        return list;
    double cos_a = (d * d - radius2 * radius2 + radius1 * radius1) / (2.0 * radius1 * d);
    if (std::fabs(std::fabs(cos_a) - 1.0) < kParallel)
        cos_a = cos_a / std::fabs(cos_a);
    // Beyond +-1 (also below -1, where nearly internally tangent circles end up) or NaN there is
    // no angle and so no point.
    if (!(std::fabs(cos_a) <= 1.0))
        return list;
    const double alpha = std::acos(cos_a);
    const double beta = geo_point_direction(centre1, centre2);
    if (std::fabs(alpha) * radius1 < kCoincide)
        return push_point(list, geo_point_polar(centre1, radius1, beta));
    list = push_point(list, geo_point_polar(centre1, radius1, beta + alpha));
    return push_point(list, geo_point_polar(centre1, radius1, beta - alpha));
}

kv_list geo_circle_arc_intersections(kv_point circle_centre, double circle_radius,
                                     kv_point arc_centre, double arc_radius, double arc_start,
                                     double arc_end, kv_list list) {
    const kv_list found = geo_circle_circle_intersections(circle_centre, circle_radius, arc_centre,
                                                          arc_radius, nullptr);
    return keep_in_range(found, arc_centre, arc_start, arc_end, list);
}

kv_list geo_arc_arc_intersections(kv_point centre1, double radius1, double start1, double end1,
                                  kv_point centre2, double radius2, double start2, double end2,
                                  kv_list list) {
    const kv_list found =
        geo_circle_circle_intersections(centre1, radius1, centre2, radius2, nullptr);
    return keep_in_both_ranges(found, centre1, start1, end1, centre2, start2, end2, list);
}

kv_list geo_point_list_free(kv_list list) {
    while (list != nullptr) {
        delete record_of(list);
        list = list_pop(list);
    }
    return nullptr;
}

// ---- Arc construction --------------------------------------------------------------------------

int geo_arc_from_points(kv_point* points, kv_point& centre, double& radius, double& start_angle,
                        double& end_angle) {
    centre = points[0];
    radius = geo_point_distance(points[0], points[1]);
    double start = geo_point_direction(points[0], points[1]);
    double end = geo_point_direction(points[0], points[2]);
    points[2] = geo_point_polar(centre, radius, end);
    if (start < 0.0)
        start += KV_2PI;
    else if (start > KV_2PI)
        start -= KV_2PI;
    // Both directions lie in [0, 2pi), so one turn is enough.
    if (end < start)
        end += KV_2PI;
    start_angle = start;
    end_angle = end;
    return 1;
}

int geo_arc_transform(kv_point* points, kv_point inner, double& radius, double& start_angle,
                      double& end_angle) {
    kv_point centre;
    double start = 0.0;
    double end = 0.0;
    geo_arc_from_points(points, centre, radius, start, end);
    const double a = geo_point_direction(centre, inner);
    if (geo_angle_in_range(start, end, a) == 0) {
        // The transform reversed the arc (a mirror): its ends change places.
        geo_point_swap(points[1], points[2]);
        geo_double_swap(start, end);
        if (start > KV_2PI)
            start -= KV_2PI;
        if (end < start)
            end += KV_2PI;
    }
    start_angle = start;
    end_angle = end;
    return 1;
}

} // namespace kelvo
