// The numerics of weighted quadratic spline segments: a segment runs from its start joint P to its
// end joint Q along the conic arc whose end tangents meet in its control point C; its weight w in
// [0, 1] puts the curve through the shoulder point S = C + w (M - C), M the chord midpoint
// (w = 1 the chord, w = 0 the corner path P-C-Q, w = 0.5 a parabola). Splitting a segment at its
// shoulder gives two halves of weight next(w) = 1 / (1 / sqrt(2w) + 1); the sequence of a weight
// w0 = w, w(k+1) = next(w(k)) drives subdivision, arc length, area and the drawing polyline.
//
// Implicit conics are six doubles for x², xy, x, y², y and 1; lines are a x + b y + c = 0 as
// three doubles, normalised so that the larger of a and b in magnitude is exactly 1.
//
// The module keeps one engine-wide error flag (engine_globals): operations that fail set it to 1
// and leave their outputs as documented; the spline element resets and tests it. Nothing here is
// reentrant across threads.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/list.h"

#include <cstdint>

namespace kelvo {

// Flatness and coincidence tolerance.
inline constexpr double KV_SPLINE_EPS = 1e-10;
// Tolerance for degenerate differences.
inline constexpr double KV_SPLINE_TINY = 1e-15;
// Subdivision depth of arc lengths (up to 2^14 chords per segment).
inline constexpr int KV_SPLINE_LENGTH_DEPTH = 14;
// Terms of the area series (weights w0 .. w19).
inline constexpr int KV_SPLINE_AREA_DEPTH = 20;
// Depth of the drawing polyline: 33 points per curved segment.
inline constexpr int KV_SPLINE_POLYLINE_DEPTH = 5;
// Points of a curved segment's drawing polyline (P, 31 shoulder points, Q).
inline constexpr int KV_SPLINE_SEGMENT_POINTS = (1 << KV_SPLINE_POLYLINE_DEPTH) + 1;
// The deepest weight sequence any operation uses (w0 .. w20).
inline constexpr int KV_SPLINE_MAX_WEIGHTS = 21;
// Lengths below this give the start point of a segment.
inline constexpr double KV_SPLINE_LENGTH_MIN = 0.0001;
// Halving steps of the point at a length on one segment at most.
inline constexpr int KV_SPLINE_POINT_DEPTH = 64;

// The error flag.
int spline_error_get();
void spline_error_set(int value);

// A whole spline as the spline element keeps it: n segments, segment i from joint i to joint
// i + 1 with control point i + 1 and weight i; mode 1 closed (joint n repeats joint 0), -1 open.
struct kv_spline_shape {
    std::int32_t mode = 1;
    const kv_point* controls = nullptr; // n + 2
    const kv_point* joints = nullptr;   // n + 1
    const double* weights = nullptr;    // n
};

// ---- Whole splines -----------------------------------------------------------------------------

double spline_length(int n, const kv_spline_shape& spline);
// The enclosed area of a closed spline, whichever way it runs; 0.0 for an open one.
double spline_area(int n, const kv_spline_shape& spline);
// The point at the arc length. The length wraps around the total (open splines too); a total of 0
// or a length or total that is not finite gives the first joint.
void spline_point_at_length(kv_point* out, int n, const kv_spline_shape& spline, double length);

// ---- Segments ----------------------------------------------------------------------------------

// The weight sequence w0 .. w(count - 1) of w into `out` (count at most KV_SPLINE_MAX_WEIGHTS).
void spline_weights_sequence(double w, int count, double* out);
double spline_segment_length(kv_point c, kv_point p, kv_point q, double w);
// The length by subdivision from the level on, with the weight sequence of the segment.
double spline_segment_length_rec(kv_point c, kv_point p, kv_point q, const double* weights,
                                 int level);
// The point at the arc length from P; a length at or beyond the segment's gives Q.
void spline_segment_point_at_length(kv_point* out, kv_point c, kv_point p, kv_point q, double w,
                                    double length);
// The signed area between chord and arc (the sign of the triangle C, P, Q).
double spline_segment_area(kv_point c, kv_point p, kv_point q, double w);
double spline_triangle_area(kv_point a, kv_point b, kv_point d);
// A new list of new points: P, the shoulder points of the subdivision to the depth in curve
// order, Q (free it with spline_point_list_free). Null with the error flag when memory is short.
kv_list spline_segment_polyline(kv_point c, kv_point p, kv_point q, double w, int depth);
// Writes the shoulder points of one subtree in curve order from `out` on and answers the end.
// `weights` holds w0 .. w(depth).
kv_point* spline_segment_polyline_rec(kv_point c, kv_point p, kv_point q, int level, int depth,
                                      const double* weights, kv_point* out);
// C for w <= 0, M for w >= 1, else C (1 - w) + M w; a w outside [0, 1] sets the error flag.
void spline_shoulder_from_weight(kv_point* out, kv_point c, kv_point p, kv_point q, double w);
// The conic through P and Q touching P-C and Q-C, through the shoulder D. D outside the triangle
// C, P, Q: error flag, `out` unchanged; a line that cannot be formed: error flag, `out` zeroed.
void spline_segment_conic(kv_point c, kv_point p, kv_point q, kv_point d, double out[6]);
// The weight at which the conic crosses the median C-M; -1.0 with the error flag when none.
double spline_weight_from_conic(kv_point p, kv_point q, kv_point c, const double conic[6]);

// ---- Geometry ----------------------------------------------------------------------------------

// B (1 - t) + A t for t in [0, 1]; otherwise the error flag and A.
void spline_point_between(kv_point* out, kv_point a, kv_point b, double t);
// The t with X = B + t (A - B); -1.0 with the error flag when X is not on the segment or the
// segment is degenerate.
double spline_segment_param(kv_point a, kv_point b, kv_point x);
// X within 1e-10 of the line through A and B and inside their box, edges included.
bool spline_point_on_segment(kv_point x, kv_point a, kv_point b);
// The normalised line through A and B: 1, or -1 when A and B coincide within 1e-15.
int spline_line_through(kv_point a, kv_point b, double out[3]);
// Divides by the larger of a and b in magnitude (b on a tie), which becomes exactly 1: 1, or -1
// when a and b are both 0.
int spline_line_normalize(double a, double b, double c, double out[3]);
double spline_line_eval(double a, double b, double c, double x, double y);
double spline_orient(kv_point x, kv_point a, kv_point b);
// The segments X-Y and A-B cross strictly.
bool spline_segments_cross(kv_point x, kv_point y, kv_point a, kv_point b);
// 1 when X lies in the triangle A, B, D (edges included), else -1.
int spline_point_in_triangle(kv_point a, kv_point b, kv_point d, kv_point x);
// Real roots of a x² + b x + c: their number (1 for a double root, both outputs set), -1 for
// an equation without x.
int spline_quadratic_roots(double a, double b, double c, double out[2]);
// A new list of the new points (0, 1 or 2) where the line meets the conic; the error flag when
// the line is not normalised.
kv_list spline_line_conic_intersect(const double line[3], const double conic[6]);
// Pushes a new copy of the point; answers the new head (the list unchanged and the error flag
// when memory is short).
kv_list spline_point_list_push(kv_list list, kv_point point);
// Frees a list of points the two operations above made.
void spline_point_list_free(kv_list list);

} // namespace kelvo
