// Pick points, references to single vertices inside the picked elements, and the vertex editors
// of a picked polyline or polygon.
//
// Every operation takes the drawing first and answers 1 without drawing, 52 when nothing is
// picked or (where stated) when there are no pick points. Before pick points are read or written,
// each is checked against its element: one whose element is no longer picked and valid, or whose
// vertex is no longer among the element's defining points, is dropped.
#pragma once

#include "engine/core/drawing.h"
#include "engine/core/geometry.h"

namespace kelvo {

enum kv_pick_points_status : int {
    KV_POINTS_OK = 0,
    KV_POINTS_NOTHING_PICKED = 50, // vertex editors: no element picked
    KV_POINTS_SEVERAL_PICKED = 51, // vertex editors: more than one element picked
    KV_POINTS_NOTHING = 52,
    KV_POINTS_BAD_TYPE = 108, // not a polyline or polygon, or too few points
    KV_POINTS_BAD_INDEX = 203,
};

// The vertex of the picked elements nearest to (x, y) within the snap box goes in front of the
// pick points (add 0: instead of them; add 1: unless it is there already). 0, or 52 when no
// vertex lies there (the pick points stay).
int pick_point(kv_drawing* drawing, double x, double y, int add);
// The vertices inside the rectangle go in front of the pick points, each once. Mode 0: of the
// pickable top-level elements, whose owners are added to the pick set; other modes: of the picked
// point, line, polyline, polygon and spline elements. 0, or 52 when none.
int pick_points(kv_drawing* drawing, double x1, double y1, double x2, double y2, int mode);
int pick_points_clear(kv_drawing* drawing);
// Each pick point moved by (dx, dy); the picked elements are told and projected; 0 or 52.
int pick_points_move(kv_drawing* drawing, double dx, double dy);
// Each pick point set to (x, y); the picked elements are told and projected; 0 or 52.
int pick_points_set(kv_drawing* drawing, double x, double y);
// Each pick point handed with the first picked element to its type's control-point setter; the
// answer of the last call; 52.
int pick_points_set_ex(kv_drawing* drawing, double x, double y, int selector, int flags);
// Copies at most n pick points, most recent first; *count the number copied; 0 or 52.
int pick_points_get(kv_drawing* drawing, kv_point* points, int n, int* count);

// Vertex editors of the one picked polyline or polygon (50 none, 51 several, 108 another type).
// Removes the vertex nearest to the point (its index written back) or the vertex of the index;
// a polyline keeps at least 2, a polygon 3 points (108); 203 without point and index or for an
// index outside the points.
int pick_point_remove(kv_drawing* drawing, const kv_point* point, int* index);
// Inserts (x, y) before the vertex of the index, or without index the nearest point on the
// element at its place; 203 for an index beyond the point count.
int pick_point_insert(kv_drawing* drawing, double x, double y, const int* index);
// The point becomes the nearest point on the element, *index the nearer vertex of that segment,
// *flag 1 when it lies before that vertex, else 0. 203 without point or index.
int pick_get_point_index(kv_drawing* drawing, kv_point* point, int* index, int* flag);

} // namespace kelvo
