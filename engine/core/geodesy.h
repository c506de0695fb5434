// Geodesy: reference ellipsoids, the transverse Mercator projection behind the UTM exports, and
// the Romberg integration of the meridian arc. The exports themselves are declared in kelvo.h.
#pragma once

#include "kelvo.h"

#include <array>

namespace kelvo {

// One reference ellipsoid: semi-major axis a, semi-minor axis b (metres, rounded to whole
// metres) and the squared eccentricity (a^2 - b^2) / a^2.
struct kv_ellipsoid {
    double a;
    double b;
    double e2;
};

// Bessel 1841, International 1924, Krassovsky 1940, Australian National 1966, WGS 84.
inline constexpr int KV_NELLIPSOIDS = 5;
extern const std::array<kv_ellipsoid, KV_NELLIPSOIDS> kv_ellipsoids;

inline constexpr char kv_utm_band_letters[] = "CDEFGHJKLMNPQRSTUVWX";
inline constexpr char kv_utm_column_letters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";
inline constexpr char kv_utm_row_letters[] = "ABCDEFGHJKLMNPQRSTUV";

// Flag bits of the geodesy functions.
inline constexpr int KV_GEO_ELLIPSOID_MASK = 15;
inline constexpr int KV_GEO_CALLER_ZONE = 16;

// The ellipsoid that flags & 15 selects, or null when the number has no table row.
const kv_ellipsoid* geo_ellipsoid(int flags);

// Integrand of the meridian arc: (1 - e2 * sin^2 t)^(-3/2).
double utm_meridian_integrand(double t, double e2);

// Romberg integration of f(x, param) from lower to upper into *result: trapezoid sums with up to
// ten halvings (1024 intervals), extrapolated after each, until R[0] changes by at most 1e-10 of
// itself. Always answers 1.
using kv_integrand = double (*)(double x, double param);
int math_romberg(kv_integrand f, double param, double lower, double upper, double* result);

// Transverse Mercator of (longitude, latitude) in degrees into out (metres) in the given zone on
// the ellipsoid of flags & 15, which must have a table row. Answers the integration's result (1).
int utm_project(double longitude, double latitude, kelvo_dvector* out, int zone, int flags);

} // namespace kelvo
