// Plane geometry of the engine: world points, vectors and rectangles in doubles, the six-number
// affine transform, angles in radians and in 1/64 degree, the mapping between world and device
// points, and small operations on caller-owned point arrays.
//
// Everything here is a pure function on values or on arrays the caller owns: nothing allocates,
// nothing keeps state, nothing reports errors. Every world-to-device conversion adds 0.5 and
// truncates toward zero (saturating, NaN becomes 0).
#pragma once

#include <cstdint>

namespace kelvo {

// A world point.
struct kv_point {
    double x;
    double y;
};

// A displacement; the same layout as kv_point. Adding and subtracting accept either kind.
struct kv_vector {
    double dx;
    double dy;
};

// A world rectangle; empty when all four values are KV_RECT_EMPTY_VALUE.
struct kv_rect {
    double xmin;
    double ymin;
    double xmax;
    double ymax;
};

// Affine transform: x' = a*x + b*y + c, y' = d*x + e*y + f. The identity is (1, 0, 0, 0, 1, 0).
struct kv_matrix {
    double a;
    double b;
    double c;
    double d;
    double e;
    double f;
};

// Angle in 1/64 degree, KV_ANGLE64_FULL to a full turn; normalised values lie in 0..23039.
using kv_angle64 = std::int32_t;

// A device point in window pixels, y growing downwards.
struct kv_device_point {
    std::int32_t x;
    std::int32_t y;
};

inline constexpr double KV_PI = 3.141592653589793;
inline constexpr double KV_PI_2 = 1.5707963267948966;
inline constexpr double KV_3PI_2 = 4.712388980384689;
inline constexpr double KV_2PI = 6.283185307179586;
inline constexpr double KV_SQRT_HALF = 0.7071067811865476;
inline constexpr double KV_ANGLE64_PER_RADIAN = 3666.9299;
inline constexpr kv_angle64 KV_ANGLE64_FULL = 23040;

inline constexpr double KV_RECT_EMPTY_VALUE = 1.7e38;
inline constexpr kv_rect KV_RECT_EMPTY = {KV_RECT_EMPTY_VALUE, KV_RECT_EMPTY_VALUE,
                                          KV_RECT_EMPTY_VALUE, KV_RECT_EMPTY_VALUE};
inline constexpr kv_matrix KV_MATRIX_IDENTITY = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0};

// ---- Angles (radians unless stated) ------------------------------------------------------------

// atan2(y, x) in (-pi, pi]; the axis directions are answered exactly (0 for (0, 0)).
double geo_angle_atan2(double y, double x);
// Counter-clockwise sweep from start to end in [0, 2pi]; equal angles give 0, a positive
// multiple of 2pi gives 2pi. Non-finite input gives NaN.
double geo_angle_sweep(double start, double end);
// The angle halfway along the counter-clockwise sweep from start to end, in [0, 2pi].
double geo_angle_bisect(double start, double end);
// 1 when the angle lies strictly inside the range (start, end), where end may exceed 2pi.
int geo_angle_in_range(double start, double end, double angle);
// Direction of the vector in [0, 2pi).
double geo_vector_angle(kv_vector v);
// Direction from one point to another in [0, 2pi).
double geo_point_direction(kv_point from, kv_point to);
// Counter-clockwise angle from u to v in [0, 2pi].
double geo_vector_angle_between(kv_vector u, kv_vector v);
// The unit vector (cos a, sin a).
kv_vector geo_vector_from_angle(double angle);
// Direction between device points (y down) in 1/64 degree, 0..23039.
kv_angle64 geo_dpoint_angle64(kv_device_point from, kv_device_point to);
// b - a, plus one full turn when negative.
kv_angle64 geo_angle64_diff(kv_angle64 a, kv_angle64 b);

// ---- Points and vectors ------------------------------------------------------------------------

kv_point geo_vector_add(kv_point p, kv_point q);
kv_point geo_vector_add(kv_point p, kv_vector v);
kv_point geo_vector_add(kv_vector v, kv_point p);
kv_vector geo_vector_add(kv_vector u, kv_vector v);
kv_vector geo_vector_sub(kv_point p, kv_point q);
kv_point geo_vector_sub(kv_point p, kv_vector v);
kv_vector geo_vector_sub(kv_vector u, kv_vector v);
kv_vector geo_vector_negate(kv_vector v);
// Turned by +90 degrees: (-dy, dx).
kv_vector geo_vector_perp_left(kv_vector v);
// Turned by -90 degrees: (dy, -dx).
kv_vector geo_vector_perp_right(kv_vector v);
kv_vector geo_vector_scale(kv_vector v, double factor);
double geo_vector_length(kv_vector v);
// v divided by its length; the zero vector stays (0, 0).
kv_vector geo_vector_normalize(kv_vector v);
// The linear part of the matrix applied to v.
kv_vector geo_vector_transformed(kv_vector v, const kv_matrix& m);
kv_point geo_point_transformed(kv_point p, const kv_matrix& m);
void geo_point_transform(kv_point& p, const kv_matrix& m);
void geo_point_offset(kv_point& p, double dx, double dy);
kv_point geo_point_polar(kv_point centre, double radius, double angle);
kv_point geo_point_midpoint(kv_point p, kv_point q);
double geo_point_distance(kv_point p, kv_point q);
// 1 when both coordinates differ by strictly less than the tolerance.
int geo_point_near(kv_point p, kv_point q, double tolerance);
// 1 when |a - b| is strictly less than the tolerance.
int geo_double_near(double a, double b, double tolerance);
void geo_double_swap(double& a, double& b);
void geo_point_swap(kv_point& p, kv_point& q);

// ---- Point arrays (caller-owned, n is the count) -----------------------------------------------

// Copies n points; nothing when a pointer is null or n <= 0. The arrays may overlap.
void geo_points_copy(const kv_point* source, int n, kv_point* destination);
// Bounding rectangle of the points; KV_RECT_EMPTY for n < 1.
kv_rect geo_points_bounds(const kv_point* points, int n);
// The member nearest to p; the first of equally near members wins. With no members (n < 1 or
// no array) the answer is p itself.
kv_point geo_points_nearest(const kv_point* points, int n, kv_point p);
void geo_points_translate(kv_point* points, int n, double dx, double dy);
void geo_points_transform(kv_point* points, int n, const kv_matrix& m);
void geo_points_transform_into(const kv_point* source, int n, const kv_matrix& m,
                               kv_point* destination);
// x' = a*x + c, y' = e*y + f; b and d are ignored.
void geo_points_transform_axes(kv_point* points, int n, const kv_matrix& m);
// n pairs of signed bytes (x, y), mapped by the full matrix into world points.
void geo_points_from_bytes(const std::int8_t* pairs, int n, const kv_matrix& m,
                           kv_point* destination);
// Inserts the point at index (0..count), moving the later points up. Answers 0 and changes
// nothing when the array (of the given capacity) is full, the count cannot grow or the index
// lies outside 0..count; else 1.
int geo_point_array_insert(kv_point point, int index, kv_point* points, std::int16_t* count,
                           int capacity);
// Removes the point at index, moving the later points down. An index outside the count or a
// null count pointer changes nothing.
void geo_point_array_remove(int index, kv_point* points, std::int16_t* count);

// ---- Device mapping (view matrices carry only a, c, e and f) -----------------------------------

kv_device_point geo_point_to_device(kv_point p, const kv_matrix& m);
void geo_points_to_device(const kv_point* points, int n, const kv_matrix& m,
                          kv_device_point* destination);
void geo_points_from_device(const kv_device_point* points, int n, const kv_matrix& m,
                            kv_point* destination);
// n pairs of signed bytes mapped by the full matrix and rounded to device points.
void geo_points_from_bytes_to_device(const std::int8_t* pairs, int n, const kv_matrix& m,
                                     kv_device_point* destination);
std::int32_t geo_dpoint_distance(kv_device_point p, kv_device_point q);
kv_device_point geo_dpoint_add(kv_device_point p, kv_device_point q);
// The length a distance takes under the matrix: the image of a 45 degree vector of that length,
// with the length's sign.
double geo_matrix_scale_length(double length, const kv_matrix& m);
std::int32_t geo_matrix_scale_int_length(std::int32_t length, const kv_matrix& m);

// ---- Matrices ----------------------------------------------------------------------------------
// Every builder overwrites all six entries of its output and returns it. A o B applies B first.

kv_matrix& geo_matrix_identity(kv_matrix& m);
kv_matrix& geo_matrix_translation(kv_matrix& m, double dx, double dy);
kv_matrix& geo_matrix_translation_inverse(kv_matrix& m, double dx, double dy);
kv_matrix& geo_matrix_scaling(kv_matrix& m, double sx, double sy);
// T(p) o S(sx, sy) o T(-p).
kv_matrix& geo_matrix_scaling_about(kv_matrix& m, double px, double py, double sx, double sy);
// T(p) o Rot(+angle) o S(sx, sy) o Rot(-angle) o T(-p): scaling along turned axes.
kv_matrix& geo_matrix_scaling_rotated_about(kv_matrix& m, double px, double py, double angle,
                                            double sx, double sy);
// (cos, sin, 0, -sin, cos, 0): a rotation by -angle.
kv_matrix& geo_matrix_rotation(kv_matrix& m, double angle);
// Counter-clockwise rotation by the angle about (px, py).
kv_matrix& geo_matrix_rotation_about(kv_matrix& m, double angle, double px, double py);
// a = -1 when mirror_x is non-zero, e = -1 when mirror_y is non-zero.
kv_matrix& geo_matrix_mirroring(kv_matrix& m, int mirror_y, int mirror_x);
// Reflection in the line through (px, py) at the angle.
kv_matrix& geo_matrix_mirror_line(kv_matrix& m, double px, double py, double angle);
// Point reflection about (px, py).
kv_matrix& geo_matrix_mirror_point(kv_matrix& m, double px, double py);
// Maps x1 -> X1, x2 -> X2 and y1 -> Y1, y2 -> Y2 independently. An axis whose source extent is
// 0 gets factor 1 with the first source value mapped onto the first target value.
kv_matrix& geo_matrix_rect_to_rect(kv_matrix& m, double x1, double y1, double x2, double y2,
                                   double X1, double Y1, double X2, double Y2);
// Maps [x0, x1] and [y0, y1] each onto [0, 2pi]; a zero extent gets factor 1.
kv_matrix& geo_matrix_range_to_turn(kv_matrix& m, double x0, double x1, double y0, double y1);
// Placement of a vector-font glyph: T(x, y) o Rot(angle) o Shear(slant) o Scale.
kv_matrix& geo_matrix_glyph(kv_matrix& m, double x, double y, float angle, float slant,
                            float height, float width, std::int16_t cell_height,
                            std::int16_t cell_width);
// out = second o first: the first is applied first.
kv_matrix& geo_matrix_multiply(const kv_matrix& first, const kv_matrix& second, kv_matrix& out);
// m := second o m.
kv_matrix& geo_matrix_append(kv_matrix& m, const kv_matrix& second);
void geo_matrix_copy(const kv_matrix& source, kv_matrix& destination);
// out = inverse of m; the identity for a singular matrix.
kv_matrix& geo_matrix_invert(const kv_matrix& m, kv_matrix& out);
// Adapts m for shapes that must stay round, about the reference point: 0 unchanged, 1 uniform
// scaling from a scaling along x, 2 from a scaling along y.
int geo_matrix_uniform_scaling(const kv_matrix& m, kv_point reference, kv_matrix& out);
// Splits m at the reference point into a translation, the scales of the two axes and the
// angles the two axes are turned by.
void geo_matrix_decompose(const kv_matrix& m, kv_point reference, kv_vector& translation,
                          kv_vector& scales, kv_vector& angles);

// ---- Rectangles and boxes ----------------------------------------------------------------------

// out3 = (x1, y2), out4 = (x2, y1).
void geo_rect_other_corners(kv_point corner1, kv_point corner2, kv_point& out3, kv_point& out4);
// Shrinks the rectangle (corner1, corner2) to the reference aspect ratio by moving corner2.
void geo_rect_keep_aspect(double x1, double y1, double x2, double y2, kv_point& corner1,
                          kv_point& corner2);
// Grows the rectangle (corner1, corner2) to the reference aspect ratio by moving corner2.
void geo_rect_grow_to_aspect(double x1, double y1, double x2, double y2, kv_point& corner1,
                             kv_point& corner2);
// Transforms both corners, then corner1 = (min x, max y), corner2 = (max x, min y).
void geo_box_transform(kv_point& corner1, kv_point& corner2, const kv_matrix& m);

} // namespace kelvo
