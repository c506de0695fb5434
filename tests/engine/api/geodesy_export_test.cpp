// The geodesy functions as a host sees them: through kelvo.h and libkelvo.so only.
#include "kelvo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Checks the geodesy exports against fixed coordinates: zone and band lookup, UTM projection, grid
// reference text, and round trips through two map projections. Each test calls the exports
// directly and keeps its results in local structs, so the tests can run in any order. The
// ellipsoid number and the caller-zone flag share one int argument. The failure test seeds its
// outputs with non-zero values to show that a refused call writes them.
constexpr int kWgs84 = 4;
constexpr int kCallerZone = 16;

// The export hands over memory that is released with std::free, so the unique_ptr owns it from the
// start. A null answer becomes "<null>", because building a std::string from a null pointer is
// undefined.
std::string utm_string(double lon, double lat, int zone, int flags) {
    std::unique_ptr<char, decltype(&std::free)> text(Dchar_geo2utmstring(lon, lat, zone, flags),
                                                     &std::free);
    return text ? std::string(text.get()) : std::string("<null>");
}

TEST(GeodesyExport, ZonesAndBands) {
    struct Zone {
        double lon;
        int zone;
    };
    // The zones follow floor((lon + 180) / 6) + 1: 9 gives 189 / 6 = 31.5, so 32. Longitude 180
    // gives 61 and is not wrapped to zone 1.
    for (Zone c :
         {Zone{9.0, 32}, Zone{-180.0, 1}, Zone{-3.0, 30}, Zone{179.9, 60}, Zone{180.0, 61}})
        EXPECT_EQ(Dint_utmzone(c.lon, 0.0), c.zone) << c.lon;

    struct Band {
        double lat;
        char band;
    };
    // Bands are 8 degrees high from -80, but X also takes 80.0 itself. Beyond either end, and for
    // NaN, the answer is '-'.
    for (Band c :
         {Band{50.0, 'U'}, Band{-80.0, 'C'}, Band{72.0, 'X'}, Band{80.0, 'X'}, Band{80.5, '-'},
          Band{-80.5, '-'}, Band{0.0, 'N'}, Band{-0.1, 'M'}, Band{NAN, '-'}})
        EXPECT_EQ(Dchar_utmband(0.0, c.lat), c.band) << c.lat;
}

TEST(GeodesyExport, UtmSymmetryAndEquator) {
    for (int ellipsoid = 0; ellipsoid <= 4; ++ellipsoid) {
        kelvo_dvector p{1, 1};
        ASSERT_EQ(Dvector_geo2utm(10.0, 0.0, &p, 0, ellipsoid), 1);
        EXPECT_EQ(p.y, 0.0);

        kelvo_dvector west{}, east{}, south{};
        // Zone 32 has its central meridian at 9 degrees, so points 2.5 degrees either side mirror
        // around the easting 500000. The southern northing is plainly negative, with no false
        // northing added.
        Dvector_geo2utm(9.0 - 2.5, 47.0, &west, 32, ellipsoid | kCallerZone);
        Dvector_geo2utm(9.0 + 2.5, 47.0, &east, 32, ellipsoid | kCallerZone);
        Dvector_geo2utm(9.0 + 2.5, -47.0, &south, 32, ellipsoid | kCallerZone);
        EXPECT_NEAR(east.x - 500000.0, 500000.0 - west.x, 1e-6);
        EXPECT_NEAR(east.y, west.y, 1e-6);
        EXPECT_NEAR(south.y, -east.y, 1e-6);
        EXPECT_NEAR(south.x, east.x, 1e-6);
    }
    // Without the caller-zone flag the zone comes from the longitude, whatever zone is passed.
    kelvo_dvector own{}, passed{};
    Dvector_geo2utm(9.0, 50.0, &own, 0, kWgs84);
    Dvector_geo2utm(9.0, 50.0, &passed, 31, kWgs84);
    EXPECT_EQ(own.x, 500000.0);
    EXPECT_EQ(passed.x, 500000.0);
    // Zone 31 is centred on 3 degrees, so longitude 9 now lies six degrees east of it, at an
    // easting near 930000.
    Dvector_geo2utm(9.0, 50.0, &passed, 31, kWgs84 | kCallerZone);
    EXPECT_GT(passed.x, 800000.0);
}

TEST(GeodesyExport, GridReferenceText) {
    EXPECT_EQ(utm_string(9.0, 50.0, 32, kWgs84), "32U NA 0 38630");
    // The southern remainder wraps upwards: 100000 less 38630 and a fraction leaves 61369.
    EXPECT_EQ(utm_string(9.0, -50.0, 32, kWgs84), "32F NK 0 61369");
    // Zone 0 with the flag, or any zone without it, takes the zone of the longitude.
    EXPECT_EQ(utm_string(9.0, 50.0, 0, kWgs84 | kCallerZone), "32U NA 0 38630");
    EXPECT_EQ(utm_string(9.0, 50.0, 5, kWgs84), "32U NA 0 38630");
    // A single-digit zone is padded to two places; a large caller zone still fits the text.
    EXPECT_EQ(utm_string(-177.0, 10.0, 0, kWgs84).substr(0, 4), " 1P ");
    std::string big = utm_string(9.0, 50.0, 2000000000, kWgs84 | kCallerZone);
    EXPECT_EQ(big.substr(0, 11), "2000000000U");
}

TEST(GeodesyExport, EllipsoidWithoutTableRow) {
    kelvo_dvector p{7, 7};
    EXPECT_EQ(Dvector_geo2utm(9.0, 50.0, &p, 0, 7), 0);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_EQ(Dchar_geo2utmstring(9.0, 50.0, 0, 7), nullptr);
    using Fn = kelvo_dvector* (*)(double, double, kelvo_dvector*, int);
    for (Fn fn : {Fn{Dvector_geo2platt}, Fn{Dvector_platt2geo}, Fn{Dvector_geo2mercat},
                  Fn{Dvector_mercat2geo}}) {
        p = {7, 7};
        // These four answer the output pointer on success and null on failure.
        EXPECT_EQ(fn(9.0, 50.0, &p, 7 | kCallerZone), nullptr);
        EXPECT_EQ(p.x, 0.0);
        EXPECT_EQ(p.y, 0.0);
        EXPECT_EQ(fn(9.0, 50.0, nullptr, kWgs84), nullptr);
    }
    EXPECT_EQ(Dvector_geo2utm(9.0, 50.0, nullptr, 0, kWgs84), 0);
}

TEST(GeodesyExport, PlateCarreeAndMercatorRoundTrips) {
    // The last latitude stops at 85 because the Mercator northing grows without bound towards the
    // pole.
    const double points[][2] = {{0.0, 0.0}, {9.0, 50.0}, {-120.5, -33.25}, {179.0, 85.0}};
    for (int ellipsoid = 0; ellipsoid <= 4; ++ellipsoid) {
        for (const auto& g : points) {
            kelvo_dvector m{}, back{};
            ASSERT_EQ(Dvector_geo2platt(g[0], g[1], &m, ellipsoid), &m);
            ASSERT_EQ(Dvector_platt2geo(m.x, m.y, &back, ellipsoid), &back);
            EXPECT_NEAR(back.x, g[0], 1e-9);
            EXPECT_NEAR(back.y, g[1], 1e-9);

            ASSERT_EQ(Dvector_geo2mercat(g[0], g[1], &m, ellipsoid), &m);
            EXPECT_EQ(m.x == 0.0, g[0] == 0.0);
            if (g[1] == 0.0) {
                // The equator is compared with a tolerance, since the Mercator logarithm may leave
                // a tiny rest there.
                EXPECT_NEAR(m.y, 0.0, 1e-6);
            }
            ASSERT_EQ(Dvector_mercat2geo(m.x, m.y, &back, ellipsoid), &back);
            EXPECT_NEAR(back.x, g[0], 1e-9);
            EXPECT_NEAR(back.y, g[1], 1e-9);
        }
    }
    // Plate carree on the WGS 84 sphere: one degree of longitude is a * pi / 180.
    kelvo_dvector m{};
    Dvector_geo2platt(1.0, -2.0, &m, kWgs84);
    EXPECT_DOUBLE_EQ(m.x, 6378137.0 * M_PI / 180.0);
    EXPECT_DOUBLE_EQ(m.y, -2.0 * 6378137.0 * M_PI / 180.0);
}

} // namespace
