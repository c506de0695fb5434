// Nearest points, distances, lengths, areas, points at a length and bounds of the element
// shapes: segments, open polylines, closed polygons, box outlines, circles, arcs, pies and
// chord shapes.
//
// Wherever candidates are compared a later one wins only when it is strictly better, so the
// scan order decides ties. The only tolerance is 1e-5: a segment whose ends differ by less on
// both axes counts as a point.
//
// Point counts may come from drawing files, so every operation reads only its n points: with
// n = 1 the shape is that one point (index 0, flag 0); with n <= 0 lengths and areas are 0,
// distances positive infinity, a nearest point is the query point (index -1) and a point at a
// length is (0, 0).
#pragma once

#include "engine/core/geometry.h"

#include <cstdint>

namespace kelvo {

// ---- Nearest points ----------------------------------------------------------------------------

kv_point geo_segment_nearest_point(kv_point p, kv_point a, kv_point b);
// Segments are scanned from the last to the first, so the higher segment wins a tie.
kv_point geo_polyline_nearest_point(kv_point p, int n, const kv_point* points);
// As geo_polyline_nearest_point. For the winning segment (points[i-1], points[i]) index is i - 1
// and flag 0 when the nearest point is at least as near points[i-1] (it lies after that
// vertex), else index i and flag 1 (it lies before that vertex). flag may be null.
kv_point geo_polyline_nearest_index(kv_point p, int n, const kv_point* points, std::int32_t* index,
                                    std::int32_t* flag);
// The closing edge is examined first, so it wins every tie.
kv_point geo_polygon_nearest_point(kv_point p, int n, const kv_point* points);
// On the closing edge the index is n - 1 with flag 0 when the nearest point is at least as near
// points[n-1] as points[0], else 0 with flag 1.
kv_point geo_polygon_nearest_index(kv_point p, int n, const kv_point* points, std::int32_t* index,
                                   std::int32_t* flag);
kv_point geo_rect_nearest_point(kv_point p, kv_point corner1, kv_point corner2);
kv_point geo_circle_nearest_point(kv_point p, kv_point centre, double radius);
// Outside the (open) angle range the nearer end point; the end point wins a tie.
kv_point geo_arc_nearest_point(kv_point p, kv_point centre, kv_point start_point,
                               kv_point end_point, double radius, double start_angle,
                               double end_angle);
kv_point geo_pie_nearest_point(kv_point p, kv_point centre, kv_point start_point,
                               kv_point end_point, double radius, double start_angle,
                               double end_angle);

// ---- Distances ---------------------------------------------------------------------------------

double geo_segment_distance(kv_point p, kv_point a, kv_point b);
double geo_polyline_distance(kv_point p, int n, const kv_point* points);
double geo_polygon_distance(kv_point p, int n, const kv_point* points);
double geo_rect_distance(kv_point p, kv_point corner1, kv_point corner2);
double geo_circle_distance(kv_point p, kv_point centre, double radius);
double geo_arc_distance(kv_point p, kv_point centre, kv_point start_point, kv_point end_point,
                        double radius, double start_angle, double end_angle);
double geo_pie_distance(kv_point p, kv_point centre, kv_point start_point, kv_point end_point,
                        double radius, double start_angle, double end_angle);

// ---- Lengths, areas and points at a length -----------------------------------------------------

double geo_segment_length(kv_point a, kv_point b);
double geo_polyline_length(int n, const kv_point* points);
double geo_polygon_perimeter(int n, const kv_point* points);
double geo_circle_length(double radius);
double geo_arc_length(double radius, double start_angle, double end_angle);
double geo_polygon_area(int n, const kv_point* points);
double geo_circle_area(double radius);
double geo_pie_area(double radius, double start_angle, double end_angle);
double geo_chord_area(double radius, double start_angle, double end_angle);
// The point s along the segment from a; a negative s is measured from b towards a.
kv_point geo_segment_point_at(kv_point a, kv_point b, double s);
// The point s along the polyline from its first point; a negative s is measured back from the
// last point. Lengths beyond either end continue along the end segment.
kv_point geo_polyline_point_at(int n, const kv_point* points, double s);
// As geo_polyline_point_at; normal is (dy, -dx) of the segment the point lies on, not
// normalised ((0, 0) without a segment).
kv_point geo_polyline_point_at_normal(int n, const kv_point* points, double s, kv_vector& normal);
// Around the polygon from its first point, the closing edge last; a negative s goes backwards
// from the first point over the closing edge first.
kv_point geo_polygon_point_at(int n, const kv_point* points, double s);
// The closed outline's measure by selector, as the area types answer it: 1 the perimeter, 2 the
// area, 3 writes the point at the distance *in_out along the outline to *out (answer 0); any other
// selector answers 0.
double geo_polygon_measure(int n, const kv_point* points, std::int16_t selector, const void* in_out,
                           kv_point* out);
// Counter-clockwise from angle 0; a circle without radius answers its centre.
kv_point geo_circle_point_at(double radius, kv_point centre, double s);
// From the start angle, or for a negative s back from the end angle; beyond the arc the circle
// continues. An arc without radius answers its centre.
kv_point geo_arc_point_at(double radius, kv_point centre, double start_angle, double end_angle,
                          double s);

// ---- Bounds and boxes --------------------------------------------------------------------------

kv_rect geo_circle_bounds(kv_point centre, double radius);
kv_rect geo_arc_bounds(kv_point centre, kv_point start_point, kv_point end_point, double radius,
                       double start_angle, double end_angle);
kv_rect geo_pie_bounds(kv_point centre, kv_point start_point, kv_point end_point, double radius,
                       double start_angle, double end_angle);
// Widens the rectangle to cover the box. Not a union when started from KV_RECT_EMPTY: callers
// start from their first rectangle.
void geo_rect_extend(kv_rect& rect, double x1, double y1, double x2, double y2);
void geo_rect_extend_point(kv_rect& rect, double x, double y);
// (x1, y1), (x2, y1), (x2, y2), (x1, y2) into out[0..3].
void geo_box_corners(double x1, double y1, double x2, double y2, kv_point* out);

} // namespace kelvo
