// Intersections, containment and predicates of the element shapes: segments, open polylines,
// closed polygons, boxes, circles, arcs and the pie and chord shapes.
//
// Tolerances are absolute, in world units: points coincide when they differ by less than 0.0001
// on both axes, lines are parallel when the cross product of their directions is at most 1e-5.
// Containment answers -2 inside, -1 on the boundary (circle and pie only), 0 outside.
//
// The intersection operations push each point they find as a heap kv_point record onto the
// front of the caller's list and answer the new head. The caller owns nodes and records and
// frees both with geo_point_list_free. A point whose record or node cannot be had is left out;
// the list stays valid.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/list.h"

namespace kelvo {

// ---- Linear algebra and point predicates -------------------------------------------------------

// a*d - b*c.
double geo_det2(double a, double b, double c, double d);
// Solves a1*u + b1*v = c1, a2*u + b2*v = c2 by Cramer's rule. 0 (u and v unset) when the
// determinant is at most 1e-5 in magnitude, else 1.
int geo_solve2(double& u, double& v, double a1, double b1, double c1, double a2, double b2,
               double c2);
// Solves p1 + t*(p2 - p1) = q1 + s*(q2 - q1); 0 when the lines are parallel.
int geo_lines_intersect_params(double& t, double& s, kv_point p1, kv_point p2, kv_point q1,
                               kv_point q2);
// 1 when the points differ by at least 0.0001 on one axis. Two names, one behaviour.
int geo_points_differ(kv_point p, kv_point q);
int geo_points_differ_b(kv_point p, kv_point q);
// 1 when q differs from p by at least the tolerance on one axis.
int geo_points_moved(kv_point p, kv_point q, double tolerance);
// 1 when the box is wider and higher than 0.0001.
int geo_box_nondegenerate(kv_point corner1, kv_point corner2);
// 1 when the three points define an arc: no two coincide and the directions from p1 to p2 and
// to p3 differ.
int geo_arc_points_valid(kv_point p1, kv_point p2, kv_point p3);
// 1 when x1 <= px <= x2 and py lies between y1 and y2 (in either order), all inclusive.
int geo_point_in_box(double x1, double y1, double x2, double y2, double px, double py);

// ---- Boxes (xmin <= xmax, ymin <= ymax) --------------------------------------------------------

// 0 disjoint (touching boxes are not), 2 b strictly inside a, 1 b strictly contains a, -1 every
// other overlap (equal boxes included).
int geo_box_relation(const kv_rect& a, const kv_rect& b);
// 1 when b lies strictly inside a.
int geo_box_inside_box(const kv_rect& a, const kv_rect& b);
// corner1 = (min x, max y), corner2 = (max x, min y); answers 1.
int geo_box_normalize(double x1, double y1, double x2, double y2, kv_point& corner1,
                      kv_point& corner2);

// ---- Containment -------------------------------------------------------------------------------

int geo_circle_contains(kv_point p, kv_point centre, double radius);
int geo_pie_contains(kv_point p, kv_point centre, double radius, double start_angle,
                     double end_angle);
// The shape bounded by the arc and the chord between its end points; -2 or 0.
int geo_chord_contains(kv_point p, kv_point centre, kv_point start_point, kv_point end_point,
                       double radius, double start_angle, double end_angle);
// Crossing parity of the closed polygon; -2 or 0. Each vertex counts once.
int geo_polygon_contains(kv_point p, const kv_point* points, int n);

// ---- Intersections (each pushes its points onto the list and answers the new head) ------------

kv_list geo_segment_intersections(kv_point p1, kv_point p2, kv_point q1, kv_point q2, kv_list list);
// Polyline segments are visited from the last to the first, each with its later point first.
kv_list geo_polyline_segment_intersections(kv_point p1, kv_point p2, const kv_point* points, int n,
                                           kv_list list);
kv_list geo_polyline_polyline_intersections(const kv_point* a, int na, const kv_point* b, int nb,
                                            kv_list list);
// 0, 1 or 2 points; the one nearer p1 ends up first.
kv_list geo_segment_circle_intersections(kv_point p1, kv_point p2, kv_point centre, double radius,
                                         kv_list list);
kv_list geo_polyline_circle_intersections(const kv_point* points, int n, kv_point centre,
                                          double radius, kv_list list);
kv_list geo_segment_arc_intersections(kv_point p1, kv_point p2, kv_point centre, double radius,
                                      double start_angle, double end_angle, kv_list list);
kv_list geo_polyline_arc_intersections(const kv_point* points, int n, kv_point centre,
                                       double radius, double start_angle, double end_angle,
                                       kv_list list);
kv_list geo_circle_circle_intersections(kv_point centre1, double radius1, kv_point centre2,
                                        double radius2, kv_list list);
kv_list geo_circle_arc_intersections(kv_point circle_centre, double circle_radius,
                                     kv_point arc_centre, double arc_radius, double arc_start,
                                     double arc_end, kv_list list);
kv_list geo_arc_arc_intersections(kv_point centre1, double radius1, double start1, double end1,
                                  kv_point centre2, double radius2, double start2, double end2,
                                  kv_list list);

// The point record a node of an intersection list holds.
inline const kv_point* geo_point_list_point(const kv_list_node* node) {
    return reinterpret_cast<const kv_point*>(list_value(node));
}
// Frees the point records and the nodes of an intersection list; answers null.
kv_list geo_point_list_free(kv_list list);

// ---- Arc construction --------------------------------------------------------------------------

// points = centre, start point, end direction. Sets centre, radius and the angle range; the
// third point is moved onto the circle. Answers 1.
int geo_arc_from_points(kv_point* points, kv_point& centre, double& radius, double& start_angle,
                        double& end_angle);
// Recomputes an arc from its three transformed points; the transformed inner point tells whether
// the transform reversed the arc, in which case the ends are exchanged. Answers 1.
int geo_arc_transform(kv_point* points, kv_point inner, double& radius, double& start_angle,
                      double& end_angle);

} // namespace kelvo
