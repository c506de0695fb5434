// Mapping between world points and device points, and lengths under a matrix.
//
// Device values are the world values with 0.5 added, truncated toward zero (2.5 -> 3,
// -1.7 -> -1, -0.4 -> 0); out-of-range values saturate and NaN becomes 0.
#include "engine/core/geometry.h"

#include "platform/base/numeric.h"

#include <cmath>
#include <cstdint>

namespace kelvo {

namespace {

std::int32_t to_device(double v) {
    return platform::round_half_up_trunc<std::int32_t>(v);
}

kv_device_point to_device(kv_point p) {
    return {to_device(p.x), to_device(p.y)};
}

} // namespace

kv_device_point geo_point_to_device(kv_point p, const kv_matrix& m) {
    return to_device(kv_point{m.a * p.x + m.c, m.e * p.y + m.f});
}

void geo_points_to_device(const kv_point* points, int n, const kv_matrix& m,
                          kv_device_point* destination) {
    for (int i = 0; i < n; ++i)
        destination[i] = geo_point_to_device(points[i], m);
}

void geo_points_from_device(const kv_device_point* points, int n, const kv_matrix& m,
                            kv_point* destination) {
    for (int i = 0; i < n; ++i) {
        destination[i] = {m.a * static_cast<double>(points[i].x) + m.c,
                          m.e * static_cast<double>(points[i].y) + m.f};
    }
}

void geo_points_from_bytes_to_device(const std::int8_t* pairs, int n, const kv_matrix& m,
                                     kv_device_point* destination) {
    for (int i = 0; i < n; ++i) {
        const kv_point p{static_cast<double>(pairs[2 * i]), static_cast<double>(pairs[2 * i + 1])};
        destination[i] = to_device(geo_point_transformed(p, m));
    }
}

std::int32_t geo_dpoint_distance(kv_device_point p, kv_device_point q) {
    const double dx = static_cast<double>(q.x) - static_cast<double>(p.x);
    const double dy = static_cast<double>(q.y) - static_cast<double>(p.y);
    return to_device(std::hypot(dx, dy));
}

kv_device_point geo_dpoint_add(kv_device_point p, kv_device_point q) {
    // Summed in 64 bits and narrowed modulo 2^32, so extreme points wrap instead of overflowing.
    return {static_cast<std::int32_t>(static_cast<std::int64_t>(p.x) + q.x),
            static_cast<std::int32_t>(static_cast<std::int64_t>(p.y) + q.y)};
}

double geo_matrix_scale_length(double length, const kv_matrix& m) {
    if (length == 0.0)
        return 0.0;
    const double v = length * KV_SQRT_HALF;
    const double r = std::hypot((m.a + m.b) * v, (m.d + m.e) * v);
    return length < 0.0 ? -r : r;
}

std::int32_t geo_matrix_scale_int_length(std::int32_t length, const kv_matrix& m) {
    if (length == 0)
        return 0;
    const double v = static_cast<double>(length) * KV_SQRT_HALF;
    const std::int32_t r = to_device(std::hypot((m.a + m.b) * v, (m.d + m.e) * v));
    // r is never negative, so its negation cannot overflow.
    return length < 0 ? -r : r;
}

} // namespace kelvo
