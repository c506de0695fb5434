// Plane geometry: angles, points, arrays, device rounding, matrices and rectangles.
#include "engine/core/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using namespace kelvo;

constexpr double kEps = 1e-12;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

void expect_point(kv_point p, double x, double y, double eps = kEps) {
    EXPECT_NEAR(p.x, x, eps);
    EXPECT_NEAR(p.y, y, eps);
}

// An eps of 0 pins the exact arithmetic: a product formed in another order that differs in the
// last bit fails.
void expect_matrix(const kv_matrix& m, const kv_matrix& want, double eps = kEps) {
    EXPECT_NEAR(m.a, want.a, eps);
    EXPECT_NEAR(m.b, want.b, eps);
    EXPECT_NEAR(m.c, want.c, eps);
    EXPECT_NEAR(m.d, want.d, eps);
    EXPECT_NEAR(m.e, want.e, eps);
    EXPECT_NEAR(m.f, want.f, eps);
}

// A matrix made by one of the builders, as a value.
template <typename Builder, typename... Args>
kv_matrix built(Builder builder, Args... args) {
    // No element is set here, so the result depends on the builder filling all six. The matrix is
    // returned by value, so it outlives this local.
    kv_matrix m;
    return builder(m, args...);
}

kv_matrix translation(double dx, double dy) {
    return built(geo_matrix_translation, dx, dy);
}

kv_matrix scaling(double sx, double sy) {
    return built(geo_matrix_scaling, sx, sy);
}

// A positive angle takes (1, 0) to (cos, -sin). Tests that need a turn by +angle therefore pass a
// negative one.
kv_matrix rotation(double angle) {
    return built(geo_matrix_rotation, angle);
}

// ---- Angles ------------------------------------------------------------------------------------

TEST(GeoAngles, Atan2AnswersTheAxesExactly) {
    struct Case {
        double y, x, want;
    };
    const Case cases[] = {
        {0.0, 0.0, 0.0},     {0.0, 5.0, 0.0},       {0.0, -5.0, KV_PI},
        {3.0, 0.0, KV_PI_2}, {-3.0, 0.0, -KV_PI_2}, {1.0, 1.0, KV_PI / 4},
    };
    // Compared with EXPECT_EQ, without a tolerance, because code may test the axis directions for
    // equality. Two zeros give 0.
    for (const Case& c : cases)
        EXPECT_EQ(geo_angle_atan2(c.y, c.x), c.want) << c.y << ", " << c.x;
    EXPECT_EQ(geo_point_direction({2, 3}, {2, 3}), 0.0);
    // Directions lie in the turn from 0 upwards: straight down is 3 pi / 2 here, where
    // geo_angle_atan2 above gives -pi / 2.
    EXPECT_NEAR(geo_point_direction({0, 0}, {0, -1}), KV_3PI_2, 1e-15);
    EXPECT_EQ(geo_vector_angle({-1, 0}), KV_PI);
}

TEST(GeoAngles, SweepAndBisect) {
    struct Case {
        double start, end, sweep;
    };
    // Equal angles sweep 0, but an end one or more whole turns above the start sweeps a full turn
    // and not 0. An end below the start is raised by whole turns: from 1 to -20 is -21, and four
    // turns bring it to about 4.13.
    const Case cases[] = {
        {1.0, 1.0, 0.0},          {0.0, KV_2PI, KV_2PI},      {0.0, 2 * KV_2PI, KV_2PI},
        {5.0, 1.0, KV_2PI - 4.0}, {KV_3PI_2, KV_PI_2, KV_PI}, {1.0, -20.0, -21.0 + 4 * KV_2PI},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(geo_angle_sweep(c.start, c.end), c.sweep, 1e-12) << c.start << " " << c.end;
    EXPECT_EQ(geo_angle_sweep(0.0, 2 * KV_2PI), KV_2PI);
    // The end is raised by a turn before averaging: (5 + 7.283) / 2 is about 6.14. Without that
    // step the result would be 3, on the opposite side.
    EXPECT_NEAR(geo_angle_bisect(5.0, 1.0), (5.0 + 1.0 + KV_2PI) / 2, 1e-12);
    // The bisector is not reduced to one turn: 3 pi / 2 and 5 pi / 2 average to 2 pi, not 0.
    EXPECT_NEAR(geo_angle_bisect(KV_3PI_2, KV_PI_2), KV_2PI, 1e-12);
    EXPECT_NEAR(geo_angle_bisect(0.0, KV_PI), KV_PI_2, 1e-12);
    // The angle runs counterclockwise from the first vector to the second, so swapping the two
    // would give pi / 2.
    EXPECT_NEAR(geo_vector_angle_between({1, 0}, {0, -1}), KV_3PI_2, 1e-12);
}

TEST(GeoAngles, SweepEndsForHugeAndNonFiniteAngles) {
    // At 1e300 adding 2 pi leaves a double unchanged, so a loop that adds single turns would not
    // end. No precise angle can be expected at this size, just a finite one.
    const double huge = geo_angle_sweep(0.0, -1e300);
    EXPECT_TRUE(std::isfinite(huge));
    const double far = geo_angle_sweep(0.0, 1e6);
    EXPECT_GE(far, 0.0);
    EXPECT_LE(far, KV_2PI);
    EXPECT_NEAR(far, std::fmod(1e6, KV_2PI), 1e-6);
    // Infinite and NaN input has to come out as NaN instead of looping.
    EXPECT_TRUE(std::isnan(geo_angle_sweep(0.0, -kInf)));
    EXPECT_TRUE(std::isnan(geo_angle_sweep(kNaN, 1.0)));
    EXPECT_TRUE(std::isnan(geo_angle_bisect(kInf, 1.0)));
}

TEST(GeoAngles, InRangeExcludesBothEnds) {
    struct Case {
        double start, end, angle;
        int want;
    };
    // The range 6 to 7 passes 2 pi, about 6.283. The angle 0.5 counts as 6.783 and is inside,
    // while 1.0 counts as 7.283 and is outside. 7 - 2 pi is the end itself one turn lower, so it
    // is excluded as well.
    const Case cases[] = {
        {1.0, 2.0, 1.0, 0}, {1.0, 2.0, 2.0, 0},          {1.0, 2.0, 1.5, 1},
        {1.0, 2.0, 2.5, 0}, {6.0, 7.0, 0.5, 1},          {6.0, 7.0, 6.5, 1},
        {6.0, 7.0, 6.0, 0}, {6.0, 7.0, 7.0 - KV_2PI, 0}, {6.0, 7.0, 1.0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(geo_angle_in_range(c.start, c.end, c.angle), c.want) << c.angle;
}

TEST(GeoAngles, DevicePointAngle64) {
    struct Case {
        kv_device_point to;
        kv_angle64 want;
    };
    // The unit is 1/64 degree, so 90 degrees is 5760. Device y grows downwards, which makes (0,
    // -10) point up. Straight down is pinned at 17281, one more than 270 * 64.
    const Case cases[] = {
        {{10, 0}, 0}, {{0, -10}, 5760}, {{-10, 0}, 11520}, {{0, 10}, 17281}, {{0, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(geo_dpoint_angle64({0, 0}, c.to), c.want) << c.to.x << ", " << c.to.y;
    EXPECT_EQ(geo_dpoint_angle64({5, 5}, {15, 5}), 0);

    // A full turn is 360 * 64 = 23040. Going from 23000 to 40 crosses zero: 40 - 23000 + 23040 =
    // 80.
    EXPECT_EQ(geo_angle64_diff(23000, 40), 80);
    EXPECT_EQ(geo_angle64_diff(40, 23000), 22960);
    EXPECT_EQ(geo_angle64_diff(100, 100), 0);
}

// ---- Points ------------------------------------------------------------------------------------

TEST(GeoPoints, VectorOperations) {
    const kv_vector v{3, 4};
    EXPECT_EQ(geo_vector_length(v), 5.0);
    const kv_vector n = geo_vector_normalize(v);
    EXPECT_NEAR(n.dx, 0.6, kEps);
    EXPECT_NEAR(n.dy, 0.8, kEps);
    // A zero vector has no direction; it stays zero instead of being divided by its length.
    const kv_vector z = geo_vector_normalize({0, 0});
    EXPECT_EQ(z.dx, 0.0);
    EXPECT_EQ(z.dy, 0.0);
    EXPECT_EQ(geo_vector_perp_left(v).dx, -4.0);
    EXPECT_EQ(geo_vector_perp_left(v).dy, 3.0);
    EXPECT_EQ(geo_vector_perp_right(v).dx, 4.0);
    EXPECT_EQ(geo_vector_perp_right(v).dy, -3.0);

    // The elements are two rows: x' = a * x + b * y + c and y' = d * x + e * y + f. A vector skips
    // c and f, giving (5, 12), while the point (1, 1) gains 100 and 200.
    const kv_matrix m{2, 3, 100, 5, 7, 200};
    const kv_vector t = geo_vector_transformed({1, 1}, m);
    EXPECT_EQ(t.dx, 5.0);
    EXPECT_EQ(t.dy, 12.0);
    expect_point(geo_point_transformed({1, 1}, m), 105, 212);
    kv_point p{1, 1};
    geo_point_transform(p, m);
    expect_point(p, 105, 212);

    expect_point(geo_vector_add(kv_point{1, 2}, kv_vector{3, 4}), 4, 6);
    // The second point is subtracted from the first, so the result leads from the second to the
    // first.
    const kv_vector d = geo_vector_sub(kv_point{1, 2}, kv_point{3, 5});
    EXPECT_EQ(d.dx, -2.0);
    EXPECT_EQ(d.dy, -3.0);
    expect_point(geo_point_polar({1, 1}, 2, KV_PI_2), 1, 3);
}

TEST(GeoPoints, NearIsStrict) {
    EXPECT_EQ(geo_point_near({0, 0}, {0.5, 0.5}, 1.0), 1);
    EXPECT_EQ(geo_point_near({0, 0}, {1.0, 0.0}, 1.0), 0);
    EXPECT_EQ(geo_point_near({0, 0}, {0.0, -1.0}, 1.0), 0);
    // 1.0, 1.5 and 0.5 are exact in binary, so this case hits the limit itself without rounding
    // error.
    EXPECT_EQ(geo_double_near(1.0, 1.5, 0.5), 0);
    EXPECT_EQ(geo_double_near(1.0, 1.25, 0.5), 1);
}

TEST(GeoPoints, BoundsAndNearest) {
    const kv_point pts[] = {{1, 5}, {-2, 3}, {4, -1}, {0, 7}};
    const kv_rect r = geo_points_bounds(pts, 4);
    EXPECT_EQ(r.xmin, -2.0);
    EXPECT_EQ(r.ymin, -1.0);
    EXPECT_EQ(r.xmax, 4.0);
    EXPECT_EQ(r.ymax, 7.0);
    // With a count of 0 the array does not contribute, and the sides keep the empty value.
    const kv_rect none = geo_points_bounds(pts, 0);
    EXPECT_EQ(none.xmin, KV_RECT_EMPTY_VALUE);
    EXPECT_EQ(none.ymax, KV_RECT_EMPTY_VALUE);

    // Two members at the same distance: the first wins.
    const kv_point tie[] = {{1, 0}, {-1, 0}, {0, 1}};
    expect_point(geo_points_nearest(tie, 3, {0, 0}), 1, 0);
    expect_point(geo_points_nearest(tie, 3, {0, 0.9}), 0, 1);
    // The count limits the search to the first point, although (0, 1) further on is nearer. With
    // no points, as below, the query point comes back.
    expect_point(geo_points_nearest(tie, 1, {0, 0.9}), 1, 0);
    expect_point(geo_points_nearest(tie, 0, {7, 8}), 7, 8);
}

TEST(GeoPoints, ArrayTransforms) {
    kv_point pts[] = {{1, 2}, {3, 4}};
    const kv_matrix m{2, 1, 10, 1, 3, 20};
    kv_point into[2];
    geo_points_transform_into(pts, 2, m, into);
    expect_point(into[1], 2 * 3 + 4 + 10, 3 + 12 + 20);
    // Works in place with just a, c, e and f: (1, 2) becomes (2 * 1 + 10, 3 * 2 + 20), without the
    // b and d terms used above.
    geo_points_transform_axes(pts, 2, m);
    expect_point(pts[0], 2 + 10, 6 + 20);
    geo_points_translate(pts, 2, -1, 1);
    // (3, 4) was first mapped to (16, 32), then moved by (-1, 1).
    expect_point(pts[1], 15, 33);

    // Signed coordinates stored as x, y pairs; the count passed below is the number of pairs, not
    // of bytes.
    const std::int8_t bytes[] = {-128, 127, 3, -4};
    kv_point fb[2];
    geo_points_from_bytes(bytes, 2, m, fb);
    expect_point(fb[0], -256 + 127 + 10, -128 + 381 + 20);
    kv_device_point db[2];
    const kv_matrix half{0.5, 0, 0, 0, 0.5, 0};
    geo_points_from_bytes_to_device(bytes, 2, half, db);
    EXPECT_EQ(db[0].x, -63); // -64 + 0.5 truncates toward zero
    EXPECT_EQ(db[0].y, 64);  // 63.5 + 0.5
    // 3 * 0.5 = 1.5, and adding 0.5 gives exactly 2.
    EXPECT_EQ(db[1].x, 2);
    EXPECT_EQ(db[1].y, -1); // -2 + 0.5

    kv_point copy[2] = {{0, 0}, {0, 0}};
    geo_points_copy(into, 2, copy);
    expect_point(copy[0], into[0].x, into[0].y);
    // A null source and a count of 0 are both accepted as nothing to copy.
    geo_points_copy(nullptr, 2, copy);
    geo_points_copy(into, 0, copy);
}

TEST(GeoPoints, ArrayInsertAndRemove) {
    // Three points are in use and the fourth slot is spare; (9, 9) is there to be overwritten by
    // the append.
    kv_point pts[4] = {{0, 0}, {1, 1}, {2, 2}, {9, 9}};
    std::int16_t count = 3;
    EXPECT_EQ(geo_point_array_insert({5, 5}, 3, pts, &count, 4), 1); // at index = count appends
    EXPECT_EQ(count, 4);
    expect_point(pts[3], 5, 5);
    // The count has reached the capacity, so the insertion reports 0 and shifts nothing; shifting
    // would write past the array.
    EXPECT_EQ(geo_point_array_insert({6, 6}, 0, pts, &count, 4), 0); // full
    EXPECT_EQ(count, 4);

    geo_point_array_remove(3, pts, &count); // the last index only decrements
    EXPECT_EQ(count, 3);
    expect_point(pts[2], 2, 2);
    // Removing the front moves the later points down one place and keeps their order.
    geo_point_array_remove(0, pts, &count);
    EXPECT_EQ(count, 2);
    expect_point(pts[0], 1, 1);
    expect_point(pts[1], 2, 2);
    EXPECT_EQ(geo_point_array_insert({7, 7}, 0, pts, &count, 4), 1); // at the front
    expect_point(pts[0], 7, 7);
    expect_point(pts[2], 2, 2);
    EXPECT_EQ(count, 3);

    // Outside the count, a missing count and a count that cannot grow change nothing.
    geo_point_array_remove(3, pts, &count);
    geo_point_array_remove(-1, pts, &count);
    geo_point_array_remove(0, pts, nullptr);
    EXPECT_EQ(count, 3);
    // An index above the count would leave a gap of unused slots, so 5 is refused with a count of
    // 3.
    EXPECT_EQ(geo_point_array_insert({7, 7}, 5, pts, &count, 4), 0);
    EXPECT_EQ(geo_point_array_insert({7, 7}, -1, pts, &count, 4), 0);
    std::int16_t full = INT16_MAX;
    // The capacity would allow one more point here, but the count is a 16-bit value and cannot go
    // beyond INT16_MAX.
    EXPECT_EQ(geo_point_array_insert({7, 7}, 0, pts, &full, 1 << 20), 0);
    EXPECT_EQ(full, INT16_MAX);
}

// ---- Device mapping ----------------------------------------------------------------------------

TEST(GeoDevice, RoundsHalfUpAndTruncatesTowardZero) {
    struct Case {
        double world;
        std::int32_t device;
    };
    // The mapping adds 0.5 and then cuts off the fraction. 2.5 becomes 3, -1.7 becomes -1.2 and
    // then -1, and -2.5 becomes exactly -2. Values outside the 32-bit range are held at its limits
    // and NaN becomes 0, because converting them directly is undefined in C++.
    const Case cases[] = {
        {2.5, 3},  {-1.7, -1},         {-0.4, 0},           {0.49, 0},         {-2.5, -2},
        {kNaN, 0}, {1e300, INT32_MAX}, {-1e300, INT32_MIN}, {kInf, INT32_MAX},
    };
    const kv_matrix id = KV_MATRIX_IDENTITY;
    for (const Case& c : cases) {
        const kv_device_point d = geo_point_to_device({c.world, c.world}, id);
        EXPECT_EQ(d.x, c.device) << c.world;
        EXPECT_EQ(d.y, c.device) << c.world;
    }
    // Only a, c, e and f are read.
    const kv_matrix view{2, 100, 10, 100, -1, 50};
    // x is 2 * 1.2 + 10 = 12.4, and y is -3.3 + 50 = 46.7, which rounds to 47. The values 100 in b
    // and d would show up at once if they were used.
    const kv_device_point d = geo_point_to_device({1.2, 3.3}, view);
    EXPECT_EQ(d.x, 12);
    EXPECT_EQ(d.y, 47);
    kv_point back[1];
    // The matrix is applied forwards and not inverted: 2 * 12 + 10 = 34 and -47 + 50 = 3. The
    // caller has to supply the matrix that leads from device to world.
    geo_points_from_device(&d, 1, view, back);
    expect_point(back[0], 34, 3);

    const kv_point world[] = {{0.5, -0.5}, {1.6, 2.4}};
    kv_device_point dev[2];
    geo_points_to_device(world, 2, id, dev);
    EXPECT_EQ(dev[0].x, 1);
    EXPECT_EQ(dev[0].y, 0);
    EXPECT_EQ(dev[1].x, 2);
    EXPECT_EQ(dev[1].y, 2);

    EXPECT_EQ(geo_dpoint_distance({0, 0}, {3, 4}), 5);
    // The length sqrt(2) is cut to the integer 1.
    EXPECT_EQ(geo_dpoint_distance({0, 0}, {1, 1}), 1);
    const kv_device_point s = geo_dpoint_add({1, -2}, {3, 4});
    EXPECT_EQ(s.x, 4);
    EXPECT_EQ(s.y, 2);
}

TEST(GeoDevice, LengthUnderMatrix) {
    const kv_matrix id = KV_MATRIX_IDENTITY;
    // The sign of the length survives the mapping, so a negative length stays negative.
    EXPECT_NEAR(geo_matrix_scale_length(-3, id), -3, kEps);
    EXPECT_EQ(geo_matrix_scale_length(0, {5, 6, 7, 8, 9, 10}), 0.0);
    EXPECT_NEAR(geo_matrix_scale_length(2, scaling(3, 3)), 6, kEps);
    // The image of a 45 degree vector: scaling (2, 0) halves the y part away.
    EXPECT_NEAR(geo_matrix_scale_length(1, scaling(2, 0)), std::sqrt(2.0), kEps);
    // A rotation keeps lengths, whatever direction the measured vector has.
    EXPECT_NEAR(geo_matrix_scale_length(4, rotation(0.7)), 4, 1e-12);

    EXPECT_EQ(geo_matrix_scale_int_length(0, scaling(3, 3)), 0);
    EXPECT_EQ(geo_matrix_scale_int_length(5, scaling(1.5, 1.5)), 8); // 7.5 rounds up
    // The magnitude is rounded and the sign put back, so -7.5 becomes -8. Device points differ:
    // there -2.5 becomes -2.
    EXPECT_EQ(geo_matrix_scale_int_length(-5, scaling(1.5, 1.5)), -8);
    // The magnitude is held at INT32_MAX before the sign returns, so the result is -INT32_MAX and
    // not INT32_MIN.
    EXPECT_EQ(geo_matrix_scale_int_length(INT32_MIN, scaling(4, 4)), -INT32_MAX);
}

// ---- Matrices ----------------------------------------------------------------------------------

TEST(GeoMatrix, MultiplyAppliesTheFirstFirst) {
    const kv_matrix t = translation(1, 0);
    const kv_matrix s = scaling(2, 2);
    kv_matrix ts;
    geo_matrix_multiply(t, s, ts);
    // The translation acts first: (0, 0) moves to (1, 0) and is then doubled to (2, 0). In the
    // other order the origin is doubled in place and then moved to (1, 0).
    expect_point(geo_point_transformed({0, 0}, ts), 2, 0);
    kv_matrix st;
    geo_matrix_multiply(s, t, st);
    expect_point(geo_point_transformed({0, 0}, st), 1, 0);

    kv_matrix m = t;
    // Appending puts the new step after the ones already in m, matching the product t, s.
    geo_matrix_append(m, s);
    expect_matrix(m, ts);
    // An operand may also receive the product.
    kv_matrix a = t;
    geo_matrix_multiply(a, s, a);
    // This requires the product to be complete before the output is written; otherwise later
    // elements would read values already overwritten.
    expect_matrix(a, ts);

    kv_matrix c;
    geo_matrix_copy(ts, c);
    expect_matrix(c, ts);
    geo_matrix_identity(c);
    expect_matrix(c, KV_MATRIX_IDENTITY);
}

TEST(GeoMatrix, SimpleBuilders) {
    kv_matrix m;
    expect_matrix(geo_matrix_translation_inverse(m, 2, 3), {1, 0, -2, 0, 1, -3});
    const double c = std::cos(0.3);
    const double s = std::sin(0.3);
    expect_matrix(rotation(0.3), {c, s, 0, -s, c, 0});
    // geo_matrix_rotation turns by -angle, geo_matrix_rotation_about by +angle.
    expect_point(geo_point_transformed({1, 0}, rotation(KV_PI_2)), 0, -1);
    geo_matrix_rotation_about(m, KV_PI_2, 1, 1);
    // (2, 1) lies one unit to the right of the centre (1, 1), and a quarter turn puts it one unit
    // above.
    expect_point(geo_point_transformed({2, 1}, m), 1, 2);
    expect_point(geo_point_transformed({1, 1}, m), 1, 1);

    // The two arguments give the direction of the mirror axis, and its length does not matter: (1,
    // 0) flips y and (0, 7) flips x. (0, 0) names no axis and yields the identity.
    expect_matrix(geo_matrix_mirroring(m, 1, 0), {1, 0, 0, 0, -1, 0});
    expect_matrix(geo_matrix_mirroring(m, 0, 7), {-1, 0, 0, 0, 1, 0});
    expect_matrix(geo_matrix_mirroring(m, 0, 0), KV_MATRIX_IDENTITY);

    geo_matrix_mirror_point(m, 1, 2);
    // Mirroring in a point is twice the centre minus the point: 2 - 3 = -1 and 4 - 3 = 1.
    expect_point(geo_point_transformed({3, 3}, m), -1, 1);
    geo_matrix_mirror_line(m, 0, 1, KV_PI / 4); // the line y = x + 1
    expect_point(geo_point_transformed({1, 0}, m), -1, 2);
    // (2, 3) lies on the line y = x + 1 and therefore stays where it is.
    expect_point(geo_point_transformed({2, 3}, m), 2, 3);
}

TEST(GeoMatrix, CompositeBuildersMatchTheirDefinition) {
    const double px = 3, py = -2, angle = 0.4, sx = 2, sy = 0.5;
    const kv_matrix tp = translation(px, py);
    const kv_matrix tn = translation(-px, -py);
    // The names give the actual turn; the signs look swapped because rotation() turns by minus its
    // argument.
    const kv_matrix rot_plus = rotation(-angle);
    const kv_matrix rot_minus = rotation(angle);
    const kv_matrix sc = scaling(sx, sy);
    kv_matrix want, tmp;

    // Innermost first: T(-p), then S, then T(p).
    geo_matrix_multiply(tn, sc, tmp);
    geo_matrix_multiply(tmp, tp, want);
    kv_matrix m;
    expect_matrix(geo_matrix_scaling_about(m, px, py, sx, sy), want, 0);

    kv_matrix t2, t3;
    // Read as steps on a point: move p to the origin, turn the slanted axis onto x, scale, turn
    // back, move back. The builder has to match this order exactly, as the tolerance is 0.
    geo_matrix_multiply(tn, rot_minus, tmp);
    geo_matrix_multiply(tmp, sc, t2);
    geo_matrix_multiply(t2, rot_plus, t3);
    geo_matrix_multiply(t3, tp, want);
    expect_matrix(geo_matrix_scaling_rotated_about(m, px, py, angle, sx, sy), want, 0);
    // Scaling along the turned x axis stretches that direction only.
    const kv_point along{px + std::cos(angle), py + std::sin(angle)};
    expect_point(geo_point_transformed(along, m), px + 2 * std::cos(angle),
                 py + 2 * std::sin(angle));

    geo_matrix_multiply(tn, rot_minus, tmp);
    // The same five steps, with a flip of y in place of the scaling, mirror in the slanted line
    // through p.
    geo_matrix_multiply(tmp, scaling(1, -1), t2);
    geo_matrix_multiply(t2, rot_plus, t3);
    geo_matrix_multiply(t3, tp, want);
    expect_matrix(geo_matrix_mirror_line(m, px, py, angle), want, 0);
}

TEST(GeoMatrix, RectToRectAndRangeToTurn) {
    kv_matrix m;
    // The x factor is 100 / 10 = 10 and the y factor (300 - 500) / 20 = -10.
    geo_matrix_rect_to_rect(m, 0, 0, 10, 20, 100, 500, 200, 300); // y axis flipped
    expect_point(geo_point_transformed({0, 0}, m), 100, 500);
    expect_point(geo_point_transformed({10, 20}, m), 200, 300);
    EXPECT_EQ(m.b, 0.0);
    EXPECT_EQ(m.d, 0.0);
    // Zero source extents: factor 1, first value onto first value.
    geo_matrix_rect_to_rect(m, 5, 7, 5, 7, 1, 2, 9, 9);
    // The offsets are 1 - 5 = -4 and 2 - 7 = -5. The replacement factor 1 avoids a division by the
    // zero extent.
    expect_matrix(m, {1, 0, -4, 0, 1, -5});

    geo_matrix_range_to_turn(m, 10, 20, -1, 1);
    expect_point(geo_point_transformed({10, -1}, m), 0, 0);
    expect_point(geo_point_transformed({20, 1}, m), KV_2PI, KV_2PI);
    geo_matrix_range_to_turn(m, 3, 3, 4, 4);
    // An empty range takes factor 1 as well and just moves its value to 0.
    expect_matrix(m, {1, 0, -3, 0, 1, -4});
}

TEST(GeoMatrix, Glyph) {
    kv_matrix m;
    // The scale is the wanted size over the glyph's own size: 4 / 8 and 2 / 4 both give 0.5. The
    // position goes into c and f.
    geo_matrix_glyph(m, 10, 20, 0.0f, 0.0f, 4.0f, 2.0f, 8, 4);
    expect_matrix(m, {0.5, 0, 10, 0, 0.5, 20});
    // A quarter turn maps the glyph's x axis onto world y.
    geo_matrix_glyph(m, 0, 0, static_cast<float>(KV_PI_2), 0.0f, 1.0f, 1.0f, 1, 1);
    // The angle passes through float, so the looser tolerance of 1e-7 is needed.
    expect_point(geo_point_transformed({1, 0}, m), 0, 1, 1e-7);
    // A slant leans the glyph's y axis to the right.
    geo_matrix_glyph(m, 0, 0, 0.0f, 0.5f, 1.0f, 1.0f, 1, 1);
    // The slant shifts x by sin(0.5) but leaves the height at 1, so slanted glyphs do not get
    // shorter.
    expect_point(geo_point_transformed({0, 1}, m), std::sin(0.5), 1, 1e-7);
}

TEST(GeoMatrix, Inversion) {
    kv_matrix inv;
    // Scale and translate.
    geo_matrix_invert({2, 0, 4, 0, -4, 8}, inv);
    // x' = 2x + 4 solves to x = 0.5x' - 2, and y' = -4y + 8 to y = -0.25y' + 2.
    expect_matrix(inv, {0.5, 0, -2, 0, -0.25, 2});
    // b = d = 0 with a = 0, and a singular general matrix, give the identity.
    expect_matrix(geo_matrix_invert({0, 0, 4, 0, 3, 8}, inv), KV_MATRIX_IDENTITY);
    // The determinant is 1 * 4 - 2 * 2 = 0. The identity returned here looks like an ordinary
    // result, so a caller cannot tell from it alone that there was no inverse.
    expect_matrix(geo_matrix_invert({1, 2, 3, 2, 4, 5}, inv), KV_MATRIX_IDENTITY);
    // A diagonal of zeros is not singular: it swaps the axes.
    geo_matrix_invert({0, 2, 1, 3, 0, -1}, inv);
    kv_matrix prod;
    geo_matrix_multiply({0, 2, 1, 3, 0, -1}, inv, prod);
    // The determinant is 0 * 0 - 2 * 3 = -6, so a test of a and e alone would reject an invertible
    // matrix.
    expect_matrix(prod, KV_MATRIX_IDENTITY);

    const kv_matrix general{1.5, -0.3, 7, 0.8, 2.2, -4};
    geo_matrix_invert(general, inv);
    // The product is checked from both sides, because matrix multiplication depends on the order.
    geo_matrix_multiply(general, inv, prod);
    expect_matrix(prod, KV_MATRIX_IDENTITY, 1e-12);
    geo_matrix_multiply(inv, general, prod);
    expect_matrix(prod, KV_MATRIX_IDENTITY, 1e-12);
}

TEST(GeoMatrix, UniformScaling) {
    kv_matrix in, out;
    kv_matrix want;
    // (b) a scaling along x only becomes uniform about its fixed x and the reference y.
    geo_matrix_scaling_about(in, 1, 5, 2, 1);
    // The return value 1 stands for a change along x. The input maps x to 2x - 1, which leaves x =
    // 1 fixed; y has no single fixed value, so the reference point supplies 3.
    EXPECT_EQ(geo_matrix_uniform_scaling(in, {3, 3}, out), 1);
    expect_matrix(out, geo_matrix_scaling_about(want, 1, 3, 2, 2));
    // (c) along y only.
    geo_matrix_scaling_about(in, 4, -2, 1, 3);
    // The return value 2 stands for y. Here y = -2 is the fixed value and the reference supplies x
    // = 7.
    EXPECT_EQ(geo_matrix_uniform_scaling(in, {7, 9}, out), 2);
    expect_matrix(out, geo_matrix_scaling_about(want, 7, -2, 3, 3));
    // (a) determinant of magnitude 1: a rotation or a mirror stays.
    in = rotation(0.9);
    EXPECT_EQ(geo_matrix_uniform_scaling(in, {1, 1}, out), 0);
    expect_matrix(out, in, 0);
    in = {-1, 0, 4, 0, 1, 0};
    EXPECT_EQ(geo_matrix_uniform_scaling(in, {1, 1}, out), 0);
    expect_matrix(out, in, 0);
    // (d) anything else: copied unchanged. b and d are not examined.
    in = {2, 0, 1, 0, 3, 1};
    EXPECT_EQ(geo_matrix_uniform_scaling(in, {1, 1}, out), 0);
    expect_matrix(out, in, 0);
    in = {3, 5, 0, 7, 1, 0};
    // e is 1 and a is 3, so this counts as a scaling along x in spite of 5 and 7, and the output
    // has zeros in their place.
    EXPECT_EQ(geo_matrix_uniform_scaling(in, {0, 0}, out), 1);
    expect_matrix(out, {3, 0, 0, 0, 3, 0});
}

TEST(GeoMatrix, DecomposeRotationPlusScaling) {
    kv_matrix rs, m;
    // The scaling has to come before the turn. Unequal factors applied after a turn would skew the
    // axes, and one angle could no longer describe both.
    geo_matrix_scaling_rotated_about(rs, 0, 0, 0, 2, 3); // plain scaling (2, 3)
    geo_matrix_multiply(rs, rotation(-0.5), m);          // then turn by +0.5
    geo_matrix_append(m, translation(4, -1));
    kv_vector t, s, a;
    geo_matrix_decompose(m, {4, -1}, t, s, a);
    EXPECT_NEAR(t.dx, 4, 1e-12);
    EXPECT_NEAR(t.dy, -1, 1e-12);
    EXPECT_NEAR(s.dx, 2, 1e-12);
    EXPECT_NEAR(s.dy, 3, 1e-12);
    // The two components are the angles of the x and the y axis; they agree because a pure turn
    // keeps the axes perpendicular.
    EXPECT_NEAR(a.dx, 0.5, 1e-12);
    EXPECT_NEAR(a.dy, 0.5, 1e-12);
}

// ---- Rectangles --------------------------------------------------------------------------------

TEST(GeoRect, AspectHelpers) {
    struct Case {
        const char* name;
        bool grow;
        double rx1, ry1, rx2, ry2;
        kv_point c1, c2, want;
    };
    // c1 is the anchor and c2 moves until the box has the reference ratio, here mostly 2 to 1.
    // Shrinking cuts 8 by 2 down to 4 by 2, growing extends it to 8 by 4, and negative extents
    // keep their sign. A zero extent has no sign: a missing height grows towards negative y, a
    // missing width towards positive x. Where no ratio can be formed, the corners stay unchanged.
    const Case cases[] = {
        {"shrink wide", false, 0, 0, 2, 1, {0, 0}, {8, 2}, {4, 2}},
        {"shrink tall", false, 0, 0, 2, 1, {0, 0}, {2, 4}, {2, 1}},
        {"shrink equal", false, 0, 0, 2, 1, {1, 1}, {5, 3}, {5, 3}},
        {"shrink negative", false, 0, 0, 2, 1, {0, 0}, {-8, -2}, {-4, -2}},
        {"grow wide", true, 0, 0, 2, 1, {0, 0}, {8, 2}, {8, 4}},
        {"grow tall", true, 0, 0, 2, 1, {0, 0}, {2, 4}, {8, 4}},
        {"grow flat", true, 0, 0, 2, 1, {0, 0}, {4, 0}, {4, -2}},
        {"grow thin", true, 0, 0, 2, 1, {0, 0}, {0, -3}, {6, -3}},
        {"grow point", true, 0, 0, 2, 1, {1, 1}, {1, 1}, {1, 1}},
        {"shrink no reference height", false, 0, 0, 2, 0, {0, 0}, {8, 2}, {8, 2}},
        {"grow no reference height", true, 0, 0, 2, 0, {0, 0}, {8, 2}, {8, 2}},
        {"grow no reference width", true, 0, 0, 0, 1, {0, 0}, {4, 0}, {4, 0}},
        {"shrink no height", false, 0, 0, 2, 1, {0, 0}, {8, 0}, {8, 0}},
        {"shrink NaN", false, 0, 0, kNaN, 1, {0, 0}, {8, 2}, {8, 2}},
    };
    for (const Case& c : cases) {
        // Working copies, because both functions change the corners they are given and the table
        // is const.
        kv_point c1 = c.c1;
        kv_point c2 = c.c2;
        if (c.grow)
            geo_rect_grow_to_aspect(c.rx1, c.ry1, c.rx2, c.ry2, c1, c2);
        else
            geo_rect_keep_aspect(c.rx1, c.ry1, c.rx2, c.ry2, c1, c2);
        SCOPED_TRACE(c.name);
        // The tolerance 0 states that the anchor corner is not recomputed.
        expect_point(c1, c.c1.x, c.c1.y, 0);
        expect_point(c2, c.want.x, c.want.y);
    }
}

TEST(GeoRect, CornersAndBoxTransform) {
    kv_point c3, c4;
    // The third corner takes x from the first and y from the second point; the fourth takes the
    // opposite pair.
    geo_rect_other_corners({1, 2}, {3, 4}, c3, c4);
    expect_point(c3, 1, 4, 0);
    expect_point(c4, 3, 2, 0);

    kv_point a{0, 0}, b{2, 1};
    // Even the identity reorders the corners: the first becomes (smallest x, largest y) and the
    // second (largest x, smallest y).
    geo_box_transform(a, b, KV_MATRIX_IDENTITY);
    expect_point(a, 0, 1, 0);
    expect_point(b, 2, 0, 0);
    kv_point p{0, 0}, q{2, 1};
    geo_box_transform(p, q, rotation(KV_PI_2)); // (x, y) -> (y, -x)
    // The mapped corners (0, 0) and (1, -2) span x from 0 to 1 and y from -2 to 0, so the same
    // ordering leaves them as they are.
    expect_point(p, 0, 0);
    expect_point(q, 1, -2);
}

} // namespace
