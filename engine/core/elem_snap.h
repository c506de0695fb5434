// Defining points in a rectangle, the four snaps of the pointer (to a defining point, to the
// nearest point of an element, to the nearest point of any kind, to an intersection) and the
// intersection points of elements.
//
// The pick rectangle is the small box around the pointer that the caller builds; the snap
// tolerance is 0.3536 times the distance between its corners (x1, y1) and (x2, y2). Among the
// candidates within the tolerance the nearest one wins, the earlier one on ties.
#pragma once

#include "engine/core/element.h"
#include "engine/core/geometry.h"
#include "engine/core/list.h"
#include "engine/core/spatial_index.h"

#include <cstddef>

namespace kelvo {

struct kv_view;

// The snap tolerance of a pick rectangle.
double elem_snap_tolerance(const kv_rect& pick);

// For each pickable element (none of 0x2200) of the list (with basic_only: of the types point,
// line, polyline, polygon and spline) whose bounds are not empty and meet the rectangle (a spline
// is examined whatever its bounds, as its control points may lie off its curve): every defining
// point inside or on the rectangle is pushed onto *points (a pointer to the point inside the
// element), and when one was found and elements is given the element is pushed onto *elements.
// 1 when any point was found, else 0.
int elem_list_points_in_rect(kv_list list, kv_view* view, const kv_rect& rect, kv_list* points,
                             kv_list* elements, int basic_only);

// The snaps meet the elements of the list, or the candidates of a grid covering the rectangle,
// in list order.
//
// Snaps the reference point to the nearest defining point lying in the pick rectangle of a valid,
// shown element whose bounds meet the rectangle; 1 with the point in *out when one lies within
// the tolerance, else 0 (*out untouched).
int elem_list_snap_point(kv_elem_source list, kv_view* view, const kv_rect& pick,
                         const kv_point& reference, kv_point* out);
// The same with each element's nearest point to the reference (elem_nearest_point).
int elem_list_snap_nearest(kv_elem_source list, kv_view* view, const kv_rect& pick,
                           const kv_point& reference, kv_point* out);
// The same with elem_nearest_point_any.
int elem_list_snap_nearest_all(kv_elem_source list, kv_view* view, const kv_rect& pick,
                               const kv_point& reference, kv_point* out);
// The elements within the tolerance of the reference point (by elem_distance) are the
// candidates; with at least two of them the intersection points of every pair are snapped to as
// above. 1 with the point in *out, else 0.
int elem_list_snap_intersection(kv_elem_source list, kv_view* view, const kv_rect& pick,
                                const kv_point& reference, kv_point* out);

// Pushes the intersection points of the two elements in front of the list (heap kv_point records,
// freed with geo_point_list_free) and answers the new head. Both need bounds (without a view)
// that meet, and the first must be of a type from KV_LINE to KV_ARC_SECTOR; lines and polylines
// count as open polylines, rectangles and polygons as closed ones, then circles and the three
// arc types. Any other pair (texts among them) adds nothing.
kv_list elem_intersections(const kv_element* first, const kv_element* second, kv_list points);

// A new list of the intersection points of every pair of elements of the list, each pair once,
// in list order.
kv_list elem_list_intersections(kv_list list);

// The total number of intersection points of the list's elements; the first n of them are copied
// into the array (none for n below 1) and all are freed.
std::size_t elem_list_intersections_get(kv_list list, kv_point* points, std::size_t n);

} // namespace kelvo
