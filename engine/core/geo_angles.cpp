// Angles in radians and in 1/64 degree.
#include "engine/core/geometry.h"

#include "platform/base/numeric.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace kelvo {

namespace {

// Angles are brought into range by adding or subtracting whole turns one at a time, so that the
// usual cases keep their exact values (a sweep of 0..4pi is 2pi, not 0). A gap of many turns is
// first closed by one multiple of 2pi, and the loops are bounded, so no input loops for long.
constexpr double kJumpGap = 64.0 * KV_2PI;
constexpr int kMaxTurnSteps = 256;

// Raises v by whole turns until it is at least floor.
double raise_to(double v, double floor) {
    if (floor - v > kJumpGap)
        v += std::floor((floor - v) / KV_2PI - 1.0) * KV_2PI;
    for (int i = 0; v < floor && i < kMaxTurnSteps; ++i)
        v += KV_2PI;
    return v;
}

// Lowers v by whole turns while it exceeds ceiling.
double lower_to(double v, double ceiling) {
    if (v - ceiling > kJumpGap)
        v -= std::floor((v - ceiling) / KV_2PI - 1.0) * KV_2PI;
    for (int i = 0; v > ceiling && i < kMaxTurnSteps; ++i)
        v -= KV_2PI;
    return v;
}

// Raises a negative value by whole turns, then lowers it into [0, 2pi].
double into_turn(double v) {
    return lower_to(raise_to(v, 0.0), KV_2PI);
}

} // namespace

double geo_angle_atan2(double y, double x) {
    if (y == 0.0)
        return x >= 0.0 ? 0.0 : KV_PI;
    if (x == 0.0) {
        if (y > 0.0)
            return KV_PI_2;
        if (y < 0.0)
            return -KV_PI_2;
    }
    return std::atan2(y, x);
}

double geo_angle_sweep(double start, double end) {
    if (!std::isfinite(start) || !std::isfinite(end))
        return std::numeric_limits<double>::quiet_NaN();
    end = raise_to(end, start);
    return into_turn(end - start);
}

double geo_angle_bisect(double start, double end) {
    if (!std::isfinite(start) || !std::isfinite(end))
        return std::numeric_limits<double>::quiet_NaN();
    end = raise_to(end, start);
    return into_turn((start + end) / 2.0);
}

int geo_angle_in_range(double start, double end, double angle) {
    if (end <= KV_2PI)
        return start < angle && angle < end ? 1 : 0;
    return angle > start || angle + KV_2PI < end ? 1 : 0;
}

double geo_vector_angle(kv_vector v) {
    double a = geo_angle_atan2(v.dy, v.dx);
    if (a < 0.0)
        a += KV_2PI;
    return a;
}

double geo_point_direction(kv_point from, kv_point to) {
    return geo_vector_angle(geo_vector_sub(to, from));
}

double geo_vector_angle_between(kv_vector u, kv_vector v) {
    return geo_angle_sweep(geo_vector_angle(u), geo_vector_angle(v));
}

kv_vector geo_vector_from_angle(double angle) {
    // Most directions are unturned: cos and sin of +-0 are 1 and the zero itself.
    if (angle == 0.0)
        return {1.0, angle};
    return {std::cos(angle), std::sin(angle)};
}

kv_angle64 geo_dpoint_angle64(kv_device_point from, kv_device_point to) {
    // Device y grows downwards, so the y difference is taken the other way round.
    const double dy = static_cast<double>(from.y) - static_cast<double>(to.y);
    const double dx = static_cast<double>(to.x) - static_cast<double>(from.x);
    kv_angle64 n =
        platform::round_half_up_trunc<kv_angle64>(geo_angle_atan2(dy, dx) * KV_ANGLE64_PER_RADIAN);
    if (n < 0)
        n += KV_ANGLE64_FULL;
    return n;
}

kv_angle64 geo_angle64_diff(kv_angle64 a, kv_angle64 b) {
    std::int64_t d = static_cast<std::int64_t>(b) - a;
    if (d < 0)
        d += KV_ANGLE64_FULL;
    return static_cast<kv_angle64>(d);
}

} // namespace kelvo
