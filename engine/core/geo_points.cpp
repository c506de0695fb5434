// World points, vectors and caller-owned point arrays.
#include "engine/core/geometry.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace kelvo {

kv_point geo_vector_add(kv_point p, kv_point q) {
    return {p.x + q.x, p.y + q.y};
}

kv_point geo_vector_add(kv_point p, kv_vector v) {
    return {p.x + v.dx, p.y + v.dy};
}

kv_point geo_vector_add(kv_vector v, kv_point p) {
    return {v.dx + p.x, v.dy + p.y};
}

kv_vector geo_vector_add(kv_vector u, kv_vector v) {
    return {u.dx + v.dx, u.dy + v.dy};
}

kv_vector geo_vector_sub(kv_point p, kv_point q) {
    return {p.x - q.x, p.y - q.y};
}

kv_point geo_vector_sub(kv_point p, kv_vector v) {
    return {p.x - v.dx, p.y - v.dy};
}

kv_vector geo_vector_sub(kv_vector u, kv_vector v) {
    return {u.dx - v.dx, u.dy - v.dy};
}

kv_vector geo_vector_negate(kv_vector v) {
    return {-v.dx, -v.dy};
}

// A quarter turn that keeps the length, counter-clockwise where y points up: (1, 0) becomes (0,
// 1). geo_vector_perp_right gives the opposite vector.
kv_vector geo_vector_perp_left(kv_vector v) {
    return {-v.dy, v.dx};
}

kv_vector geo_vector_perp_right(kv_vector v) {
    return {v.dy, -v.dx};
}

kv_vector geo_vector_scale(kv_vector v, double factor) {
    return {factor * v.dx, factor * v.dy};
}

// hypot avoids the overflow or underflow that squaring very large or very small components could
// cause.
double geo_vector_length(kv_vector v) {
    return std::hypot(v.dx, v.dy);
}

kv_vector geo_vector_normalize(kv_vector v) {
    const double len = geo_vector_length(v);
    // Written as a negated comparison so that a NaN length also ends here, along with the zero
    // vector that would otherwise divide by zero.
    if (!(len > 0.0))
        return {0.0, 0.0};
    return {v.dx / len, v.dy / len};
}

// The offsets c and f are left out because a vector has no position; the difference of two
// transformed points equals their transformed difference.
kv_vector geo_vector_transformed(kv_vector v, const kv_matrix& m) {
    return {m.a * v.dx + m.b * v.dy, m.d * v.dx + m.e * v.dy};
}

kv_point geo_point_transformed(kv_point p, const kv_matrix& m) {
    return {m.a * p.x + m.b * p.y + m.c, m.d * p.x + m.e * p.y + m.f};
}

void geo_point_transform(kv_point& p, const kv_matrix& m) {
    // The point is passed by value, so both new coordinates are computed from the old x and y.
    p = geo_point_transformed(p, m);
}

void geo_point_offset(kv_point& p, double dx, double dy) {
    p.x += dx;
    p.y += dy;
}

kv_point geo_point_polar(kv_point centre, double radius, double angle) {
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

kv_point geo_point_midpoint(kv_point p, kv_point q) {
    return {(p.x + q.x) * 0.5, (p.y + q.y) * 0.5};
}

double geo_point_distance(kv_point p, kv_point q) {
    return std::hypot(q.x - p.x, q.y - p.y);
}

// Each axis is tested on its own, so the accepted region is a square: an offset of (0.9, 0.9) is
// near at tolerance 1 although the distance is about 1.27. The comparison is strict, so a
// tolerance of 0 rejects even equal points.
int geo_point_near(kv_point p, kv_point q, double tolerance) {
    return std::fabs(p.x - q.x) < tolerance && std::fabs(p.y - q.y) < tolerance ? 1 : 0;
}

int geo_double_near(double a, double b, double tolerance) {
    return std::fabs(a - b) < tolerance ? 1 : 0;
}

void geo_double_swap(double& a, double& b) {
    const double t = a;
    a = b;
    b = t;
}

void geo_point_swap(kv_point& p, kv_point& q) {
    const kv_point t = p;
    p = q;
    q = t;
}

void geo_points_copy(const kv_point* source, int n, kv_point* destination) {
    if (source == nullptr || destination == nullptr || n <= 0)
        return;
    // memmove permits source and destination to overlap, for example when shifting points within
    // one array.
    std::memmove(destination, source, static_cast<std::size_t>(n) * sizeof(kv_point));
}

kv_rect geo_points_bounds(const kv_point* points, int n) {
    if (points == nullptr || n < 1)
        return KV_RECT_EMPTY;
    // Starting from the first point rather than from KV_RECT_EMPTY means the result depends on
    // real coordinates only.
    kv_rect r{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < n; ++i) {
        const kv_point& p = points[i];
        if (p.x < r.xmin)
            r.xmin = p.x;
        if (p.y < r.ymin)
            r.ymin = p.y;
        if (p.x > r.xmax)
            r.xmax = p.x;
        if (p.y > r.ymax)
            r.ymax = p.y;
    }
    return r;
}

// Without points the query point itself comes back. The strict comparison keeps the lowest index
// among equally near points.
kv_point geo_points_nearest(const kv_point* points, int n, kv_point p) {
    if (points == nullptr || n < 1)
        return p;
    int best = 0;
    double best_dist = geo_point_distance(points[0], p);
    for (int i = 1; i < n; ++i) {
        const double dist = geo_point_distance(points[i], p);
        if (dist < best_dist) {
            best = i;
            best_dist = dist;
        }
    }
    return points[best];
}

void geo_points_translate(kv_point* points, int n, double dx, double dy) {
    for (int i = 0; i < n; ++i)
        geo_point_offset(points[i], dx, dy);
}

void geo_points_transform(kv_point* points, int n, const kv_matrix& m) {
    for (int i = 0; i < n; ++i)
        geo_point_transform(points[i], m);
}

// Source and destination may be the same array, since each point is read before its slot is
// written. A destination that starts inside the source further on would overwrite points not yet
// read.
void geo_points_transform_into(const kv_point* source, int n, const kv_matrix& m,
                               kv_point* destination) {
    for (int i = 0; i < n; ++i)
        destination[i] = geo_point_transformed(source[i], m);
}

// Uses only a, c, e and f, so it agrees with geo_points_transform only when b and d are zero.
void geo_points_transform_axes(kv_point* points, int n, const kv_matrix& m) {
    for (int i = 0; i < n; ++i) {
        points[i].x = m.a * points[i].x + m.c;
        points[i].y = m.e * points[i].y + m.f;
    }
}

void geo_points_from_bytes(const std::int8_t* pairs, int n, const kv_matrix& m,
                           kv_point* destination) {
    for (int i = 0; i < n; ++i) {
        // Point i takes the signed bytes 2i and 2i + 1, so pairs must hold 2n values.
        const kv_point p{static_cast<double>(pairs[2 * i]), static_cast<double>(pairs[2 * i + 1])};
        destination[i] = geo_point_transformed(p, m);
    }
}

int geo_point_array_insert(kv_point point, int index, kv_point* points, std::int16_t* count,
                           int capacity) {
    if (points == nullptr || count == nullptr)
        return 0;
    const int n = *count;
    // The last test keeps n + 1 representable in the 16-bit count, whatever capacity says.
    if (n < 0 || n >= capacity || n >= std::numeric_limits<std::int16_t>::max())
        return 0;
    // An index equal to n is allowed and appends.
    if (index < 0 || index > n)
        return 0;
    // Runs from the end down so that no point is overwritten before it has moved: inserting at 1
    // into A, B, C moves C to 3, then B to 2.
    for (int i = n; i > index; --i)
        points[i] = points[i - 1];
    points[index] = point;
    *count = static_cast<std::int16_t>(n + 1);
    return 1;
}

void geo_point_array_remove(int index, kv_point* points, std::int16_t* count) {
    if (points == nullptr || count == nullptr)
        return;
    const int n = *count;
    // This also rejects every index when the count is zero or negative.
    if (index < 0 || index >= n)
        return;
    *count = static_cast<std::int16_t>(n - 1);
    // Closes the gap in ascending order, keeping the sequence; the slot just past the new end
    // retains its old value.
    for (int i = index; i < n - 1; ++i)
        points[i] = points[i + 1];
}

} // namespace kelvo
