/*
 * Checks a Romberg integrator against integrals with known values, then uses it as the reference
 * for the UTM projection. On a zone's central meridian the northing has to equal the scaled
 * meridian arc. A shared counter, reset before a run, bounds how often the integrand is evaluated.
 */
#include "engine/core/geodesy.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace kelvo;

double constant_three(double, double) {
    return 3.0;
}
double square(double x, double) {
    return x * x;
}

int calls = 0;
double counting_square(double x, double) {
    ++calls;
    return x * x;
}

TEST(Romberg, ConstantSquareAndEmptyInterval) {
    double r = -1.0;
    calls = 0;
    EXPECT_EQ(math_romberg(counting_square, 0.0, 0.0, 1.0, &r), 1);
    EXPECT_NEAR(r, 1.0 / 3.0, 1e-10);
    EXPECT_LE(calls, 1025); // at most ten halvings: 1024 intervals

    calls = 0;
    EXPECT_EQ(math_romberg(constant_three, 0.0, 0.0, 1.0, &r), 1);
    EXPECT_DOUBLE_EQ(r, 3.0);

    EXPECT_EQ(math_romberg(square, 0.0, 2.0, 2.0, &r), 1);
    EXPECT_EQ(r, 0.0);

    // Integrating downwards gives the negative.
    EXPECT_EQ(math_romberg(square, 0.0, 1.0, 0.0, &r), 1);
    EXPECT_NEAR(r, -1.0 / 3.0, 1e-10);
}

TEST(Utm, CentralMeridianIsTheScaledMeridianArc) {
    for (int ellipsoid = 0; ellipsoid < KV_NELLIPSOIDS; ++ellipsoid) {
        const kv_ellipsoid& e = kv_ellipsoids[static_cast<std::size_t>(ellipsoid)];
        for (double lat : {50.0, -33.0, 0.0}) {
            kelvo_dvector p{};
            // Zone 32 is centred on 32 * 6 - 183 = 9 degrees east, so the easting is exactly the
            // 500000 offset.
            ASSERT_EQ(Dvector_geo2utm(9.0, lat, &p, 32, ellipsoid | KV_GEO_CALLER_ZONE), 1);
            double arc = 0.0;
            math_romberg(utm_meridian_integrand, e.e2, 0.0, lat * M_PI / 180.0, &arc);
            EXPECT_EQ(p.x, 500000.0);
            // b * b / a equals a * (1 - e2), the constant factor of the meridian arc integral;
            // 0.9996 is the UTM scale.
            EXPECT_DOUBLE_EQ(p.y, 0.9996 * e.b * e.b / e.a * arc);
        }
    }
    // 50 degrees north on WGS 84 is about 5538.6 km from the equator.
    kelvo_dvector p{};
    utm_project(9.0, 50.0, &p, 32, 4);
    EXPECT_NEAR(p.y, 5538630.0, 1.0);
}

} // namespace
