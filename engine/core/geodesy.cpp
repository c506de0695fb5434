// Geodesy: UTM, plate carree and spherical Mercator on five reference ellipsoids.
#include "engine/core/geodesy.h"

#include "engine/core/geometry.h"
#include "platform/base/numeric.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace kelvo {

// The exported pair of doubles stands for a world point.
static_assert(sizeof(kelvo_dvector) == sizeof(kv_point) && offsetof(kelvo_dvector, x) == 0 &&
              offsetof(kelvo_dvector, y) == offsetof(kv_point, y));

const std::array<kv_ellipsoid, KV_NELLIPSOIDS> kv_ellipsoids = {{
    {6377397.0, 6356079.0, 0.006674312537}, // Bessel 1841
    {6378388.0, 6356912.0, 0.006722653118}, // International 1924 (Hayford)
    {6378245.0, 6356863.0, 0.006693427508}, // Krassovsky 1940
    {6378160.0, 6356775.0, 0.006694454221}, // Australian National 1966
    {6378137.0, 6356752.0, 0.006694478167}, // WGS 84
}};

namespace {

constexpr double kScale = 0.9996;          // k0 of the transverse Mercator projection
constexpr double kFalseEasting = 500000.0; // metres
constexpr double kSquare = 100000.0;       // side of a 100-km grid square
// Added to southern northings for the grid reference, so that row letters and the position
// inside the square are computed from non-negative values.
constexpr double kSouthernFalseNorthing = 10000000.0;
constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// Non-negative remainder of v divided by m.
std::int64_t mod_floor(std::int64_t v, std::int64_t m) {
    std::int64_t r = v % m;
    return r < 0 ? r + m : r;
}

} // namespace

const kv_ellipsoid* geo_ellipsoid(int flags) {
    int index = flags & KV_GEO_ELLIPSOID_MASK;
    return index < KV_NELLIPSOIDS ? &kv_ellipsoids[static_cast<std::size_t>(index)] : nullptr;
}

// The ellipsoid for an export with an out record: null for a null out, and null with the out
// record set to (0, 0) for an ellipsoid number without a table row.
static const kv_ellipsoid* geo_out_ellipsoid(kelvo_dvector* out, int flags) {
    if (out == nullptr)
        return nullptr;
    const kv_ellipsoid* ell = geo_ellipsoid(flags);
    if (ell == nullptr) {
        out->x = 0.0;
        out->y = 0.0;
    }
    return ell;
}

double utm_meridian_integrand(double t, double e2) {
    double s = std::sin(t);
    return std::pow(1.0 - e2 * s * s, -1.5);
}

int math_romberg(kv_integrand f, double param, double lower, double upper, double* result) {
    constexpr int kRefinements = 10;
    double r[kRefinements + 1];
    double h = upper - lower;
    // Running trapezoid sum without the factor h: half the end values plus every midpoint so far.
    double sum = (f(lower, param) + f(upper, param)) / 2.0;
    r[0] = h * sum;
    std::int64_t intervals = 1;
    for (int j = 1; j <= kRefinements; ++j) {
        double previous = r[0];
        h /= 2.0;
        intervals *= 2;
        for (std::int64_t k = 1; k < intervals; k += 2)
            sum += f(lower + static_cast<double>(k) * h, param);
        r[j] = h * sum;
        // Richardson extrapolation in place, from the newest trapezoid value down to R[0].
        double q = 0.25;
        for (int i = j - 1; i >= 0; --i) {
            r[i] = (r[i + 1] - q * r[i]) / (1.0 - q);
            q *= 0.25;
        }
        if (std::fabs(previous - r[0]) <= 1e-10 * std::fabs(r[0]))
            break;
    }
    *result = r[0];
    return 1;
}

int utm_project(double longitude, double latitude, kelvo_dvector* out, int zone, int flags) {
    out->x = 0.0;
    out->y = 0.0;
    const kv_ellipsoid& ell = *geo_ellipsoid(flags);
    const double a = ell.a;
    const double b = ell.b;
    const double e2 = ell.e2;

    const double dlambda = (longitude + 183.0 - 6.0 * static_cast<double>(zone)) * kDegToRad;
    const double phi = latitude * kDegToRad;
    const double sin_phi = std::sin(phi);
    const double cos_phi = std::cos(phi);
    const double tan_phi = std::tan(phi);

    const double ep2 = e2 / (1.0 - e2);
    const double c = ep2 * cos_phi * cos_phi;
    const double t = tan_phi * tan_phi;
    const double n = a / std::sqrt(1.0 - e2 * sin_phi * sin_phi);
    const double aa = dlambda * cos_phi;

    double arc = 0.0;
    int status = math_romberg(utm_meridian_integrand, e2, 0.0, phi, &arc);
    const double m = b * b / a * arc;

    const double a2 = aa * aa;
    const double a3 = a2 * aa;
    const double a4 = a3 * aa;
    const double a5 = a4 * aa;
    const double a6 = a5 * aa;

    out->x = kFalseEasting + kScale * (n * aa + n * a3 * (1.0 - t + c) / 6.0 +
                                       n * a5 *
                                           (5.0 - 18.0 * t + t * t + 14.0 * c - 58.0 * t * c +
                                            13.0 * c * c - 64.0 * t * c * c) /
                                           120.0);
    out->y = kScale * (m + n * tan_phi *
                               (a2 / 2.0 + a4 * (5.0 - t + 9.0 * c + 4.0 * c * c) / 24.0 +
                                a6 *
                                    (61.0 - 58.0 * t + t * t + 270.0 * c - 330.0 * t * c +
                                     445.0 * c * c - 680.0 * t * c * c) /
                                    720.0));
    return status;
}

} // namespace kelvo

using kelvo::geo_ellipsoid;
using kelvo::kv_ellipsoid;

extern "C" {

int Dint_utmzone(double longitude, double /*latitude*/) {
    return platform::trunc_sat<int>((longitude + 180.0) / 6.0) + 1;
}

char Dchar_utmband(double /*longitude*/, double latitude) {
    // Written so that NaN lands outside the bands too.
    if (!(latitude >= -80.0 && latitude <= 80.0))
        return '-';
    int index = platform::trunc_sat<int>((latitude + 80.0) * 0.125);
    if (index > 19) // exactly 80 degrees belongs to the last band
        index = 19;
    return kelvo::kv_utm_band_letters[index];
}

int Dvector_geo2utm(double longitude, double latitude, kelvo_dvector* out, int zone, int flags) {
    if (kelvo::geo_out_ellipsoid(out, flags) == nullptr)
        return 0;
    if ((flags & kelvo::KV_GEO_CALLER_ZONE) == 0)
        zone = platform::trunc_sat<int>((longitude + 180.0) / 6.0 + 1.0);
    kelvo::utm_project(longitude, latitude, out, zone, flags);
    return 1;
}

char* Dchar_geo2utmstring(double longitude, double latitude, int zone, int flags) {
    if (geo_ellipsoid(flags) == nullptr)
        return nullptr;
    if (zone == 0 || (flags & kelvo::KV_GEO_CALLER_ZONE) == 0)
        zone = Dint_utmzone(longitude, latitude);
    kelvo_dvector p{};
    Dvector_geo2utm(longitude, latitude, &p, zone, flags | kelvo::KV_GEO_CALLER_ZONE);

    // Beyond +-1e15 m nothing is meaningful; the bound keeps every integer below in range.
    const double x = std::fmax(-1e15, std::fmin(p.x, 1e15));
    double y = std::fmax(-1e15, std::fmin(p.y, 1e15));
    if (y < 0.0)
        y += kelvo::kSouthernFalseNorthing;

    const std::int64_t ex = platform::trunc_sat<std::int64_t>(x / kelvo::kSquare);
    const std::int64_t ny = platform::trunc_sat<std::int64_t>(y / kelvo::kSquare);
    const std::int64_t column = kelvo::mod_floor(
        platform::trunc_sat<std::int64_t>(x / kelvo::kSquare + 8.0 * (zone - 1.0) - 1.0), 24);
    const std::int64_t row = kelvo::mod_floor(ny + (zone % 2 == 0 ? 5 : 0), 20);
    const long long east = platform::trunc_sat<std::int64_t>(x) - ex * 100000;
    const long long north = platform::trunc_sat<std::int64_t>(y) - ny * 100000;

    const char band = Dchar_utmband(longitude, latitude);
    const char col_letter = kelvo::kv_utm_column_letters[column];
    const char row_letter = kelvo::kv_utm_row_letters[row];
    // Integers and single characters only: the output does not depend on the locale.
    int length = std::snprintf(nullptr, 0, "%2d%c %c%c %lld %lld", zone, band, col_letter,
                               row_letter, east, north);
    if (length < 0)
        return nullptr;
    std::size_t size = static_cast<std::size_t>(length) + 1 < 25 ? 25 : length + 1;
    char* text = static_cast<char*>(std::malloc(size));
    if (text == nullptr)
        return nullptr;
    std::snprintf(text, size, "%2d%c %c%c %lld %lld", zone, band, col_letter, row_letter, east,
                  north);
    return text;
}

kelvo_dvector* Dvector_geo2platt(double longitude, double latitude, kelvo_dvector* out, int flags) {
    const kv_ellipsoid* ell = kelvo::geo_out_ellipsoid(out, flags);
    if (ell == nullptr)
        return nullptr;
    out->x = longitude * kelvo::kDegToRad * ell->a;
    out->y = latitude * kelvo::kDegToRad * ell->a;
    return out;
}

kelvo_dvector* Dvector_platt2geo(double x, double y, kelvo_dvector* out, int flags) {
    const kv_ellipsoid* ell = kelvo::geo_out_ellipsoid(out, flags);
    if (ell == nullptr)
        return nullptr;
    out->x = x / ell->a * 57.29577951308232;
    out->y = y / ell->a * 57.29577951308232;
    return out;
}

kelvo_dvector* Dvector_geo2mercat(double longitude, double latitude, kelvo_dvector* out,
                                  int flags) {
    const kv_ellipsoid* ell = kelvo::geo_out_ellipsoid(out, flags);
    if (ell == nullptr)
        return nullptr;
    out->x = longitude * kelvo::kDegToRad * ell->a;
    // At the poles the tangent runs off to infinity, and so does y.
    out->y = ell->a * std::log(std::tan(latitude * kelvo::kDegToRad / 2.0 + std::numbers::pi / 4));
    return out;
}

kelvo_dvector* Dvector_mercat2geo(double x, double y, kelvo_dvector* out, int flags) {
    const kv_ellipsoid* ell = kelvo::geo_out_ellipsoid(out, flags);
    if (ell == nullptr)
        return nullptr;
    out->x = x / ell->a * kelvo::kRadToDeg;
    out->y = (2.0 * std::atan(std::exp(y / ell->a)) - std::numbers::pi / 2) * kelvo::kRadToDeg;
    return out;
}

} // extern "C"
