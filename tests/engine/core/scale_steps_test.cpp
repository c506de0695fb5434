// Grid spacing, axis steps and label formats.
#include "engine/core/scale_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace {

using namespace kelvo;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The marker -77 is a value that no case expects, so an output still holding it was not written.
struct Axis {
    double low = -77, high = -77, step = -77;
    std::int16_t ticks = -77;
};

// Every case starts from a fresh Axis, so a result left over from the case before cannot pass.
// Step and bounds are compared with a tolerance because steps such as 0.02 have no exact binary
// form.
TEST(ScaleSteps, Linear) {
    struct Case {
        double min, max, step, low, high;
    };
    // The bounds widen to whole multiples of the step: 3..47 with step 5 becomes 0..50, and 0.25
    // is 12.5 steps of 0.02, so the upper bound moves to 13 steps, 0.26. Bounds already on a
    // multiple stay, as 1000 and 1400 do with step 50. The reversed range 7..0 keeps its order and
    // a positive step, unlike the time axis below.
    const Case cases[] = {
        {0, 7, 1, 0, 7},
        {3, 47, 5, 0, 50},
        {0, 0.25, 0.02, 0, 0.26},
        {-12, 7, 2, -12, 8},
        {-13, -1, 2, -14, -0.0},
        {7, 0, 1, 7, 0},
        {1000, 1400, 50, 1000, 1400},
    };
    for (const Case& c : cases) {
        Axis a;
        EXPECT_EQ(scale_step_linear(c.min, c.max, a.low, a.high, a.step, a.ticks), 1);
        SCOPED_TRACE(c.max);
        EXPECT_NEAR(a.step, c.step, 1e-12);
        EXPECT_NEAR(a.low, c.low, 1e-12);
        EXPECT_NEAR(a.high, c.high, 1e-12);
        EXPECT_EQ(a.ticks, 5);
    }
    // An empty or non-finite range leaves every output untouched.
    const double bad[][2] = {{5, 5}, {kNaN, 1}, {0, kInf}, {-1e308, 1e308}};
    // In the last pair both bounds are finite, but their difference of 2e308 exceeds the largest
    // double and becomes infinite, so the range is refused as well.
    for (const auto& b : bad) {
        Axis a;
        EXPECT_EQ(scale_step_linear(b[0], b[1], a.low, a.high, a.step, a.ticks), 0);
        EXPECT_EQ(a.low, -77);
        EXPECT_EQ(a.step, -77);
        EXPECT_EQ(a.ticks, -77);
    }
}

// Steps and bounds are whole seconds, which a double holds exactly, so these comparisons need no
// tolerance.
TEST(ScaleSteps, Time) {
    struct Case {
        double min, max, step;
        int ticks;
        double low, high;
    };
    // For 0..100 the step 8 would still give 12.5 intervals, more than 8, while 16 gives 6.25; the
    // upper bound then rises to 7 * 16 = 112. The tick count changes with the unit of the step: 6
    // for hours and days, 7 for a week, 12 for a year of 365 days.
    const Case cases[] = {
        {0, 86400, 14400, 6, 0, 86400},  // a day: 3600 doubled twice
        {86400, 0, -14400, 6, 86400, 0}, // reversed: the step is negated
        {0, 3 * 31536000.0, 31536000, 12, 0, 3 * 31536000.0},
        {0, 100, 16, 1, 0, 112}, // below 3 minutes: 1 s doubled until at most 8 fill it
        {0, 5, 1, 1, 0, 5},
        {0, 7 * 86400.0, 86400, 6, 0, 7 * 86400.0},
        {0, 21 * 86400.0, 604800, 7, 0, 21 * 86400.0},
    };
    for (const Case& c : cases) {
        Axis a;
        SCOPED_TRACE(c.max);
        EXPECT_EQ(scale_step_time(c.min, c.max, a.low, a.high, a.step, a.ticks), 1);
        EXPECT_EQ(a.step, c.step);
        EXPECT_EQ(a.ticks, c.ticks);
        EXPECT_EQ(a.low, c.low);
        EXPECT_EQ(a.high, c.high);
    }
    // A span of half a second is refused although it is finite and not empty; the linear axis
    // accepts even 0..0.25.
    for (const auto& b : {std::pair{0.0, 0.5}, std::pair{0.0, kInf}, std::pair{kNaN, 0.0}}) {
        Axis a;
        EXPECT_EQ(scale_step_time(b.first, b.second, a.low, a.high, a.step, a.ticks), 0);
        EXPECT_EQ(a.step, -77);
        EXPECT_EQ(a.ticks, -77);
    }
}

TEST(ScaleSteps, LabelDigits) {
    struct Case {
        double a, b, step;
        int digits, decimals;
    };
    // The digit count is the width of the whole label, with sign and decimal point: -12.5 takes 5
    // characters, one of them a decimal, and 0.05 takes 4 with two decimals. A step of 2 needs no
    // decimals, so -0.5 is counted as "-0", which is 2.
    const Case cases[] = {
        {-12.5, 99, 0.5, 5, 1}, {0, 10, 1, 2, 0},     {0, 0.5, 0.05, 4, 2},
        {-0.5, 0.5, 2, 2, 0},   {0, 1000, 100, 4, 0},
    };
    for (const Case& c : cases) {
        std::int32_t digits = 0, decimals = 0;
        EXPECT_EQ(scale_label_digits(c.a, c.b, c.step, digits, decimals), 1);
        EXPECT_EQ(digits, c.digits) << c.a << " " << c.b << " " << c.step;
        EXPECT_EQ(decimals, c.decimals) << c.a << " " << c.b << " " << c.step;
    }
    std::int32_t digits = 0, decimals = 0;
    scale_label_digits(kInf, 0, 0, digits, decimals); // saturates, never overflows
    EXPECT_EQ(digits, INT32_MAX);
}

// Success is 0 here, while the step functions above answer 1. Types 1 and 4 must give the same
// results as the linear and the time axis for the same ranges.
TEST(ScaleSteps, ParamsByType) {
    double start = -77, end = -77, step = -77;
    std::int32_t ticks = -77;
    EXPECT_EQ(scale_params_calc(1, 3, 47, start, end, step, ticks), 0);
    EXPECT_EQ(step, 5);
    EXPECT_EQ(end, 50);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(scale_params_calc(4, 0, 86400, start, end, step, ticks), 0);
    EXPECT_EQ(step, 14400);
    EXPECT_EQ(ticks, 6);
    // The bounds are replaced by their decimal logarithms, 1 by 0 and 1000 by 3, and the results
    // stay in that scale: the end is 3, not 1000.
    EXPECT_EQ(scale_params_calc(10, 1, 1000, start, end, step, ticks), 0); // over 0..3
    EXPECT_NEAR(step, 0.5, 1e-12);
    EXPECT_NEAR(end, 3, 1e-12);
    EXPECT_EQ(ticks, 5);

    // An empty range: 0, no ticks, nothing else written.
    start = end = step = -77;
    EXPECT_EQ(scale_params_calc(0, 5, 5, start, end, step, ticks), 0);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(start, -77);
    EXPECT_EQ(step, -77);
    // The call before left 0 here, so without this reset the next check for 0 would prove nothing.
    ticks = -77;
    EXPECT_EQ(scale_params_calc(2, 0, 0.5, start, end, step, ticks), 0);
    EXPECT_EQ(ticks, 0);

    struct Bad {
        int type;
        double lower, upper;
        int status;
    };
    // Status 10 stands for bounds that cannot be used: 0 and -5 have no real logarithm, and the
    // others are not finite. Status 12 stands for a type outside the known ones, whatever its
    // bounds.
    const Bad bad[] = {
        {10, 0, 100, 10}, {11, -5, 100, 10}, {0, kNaN, 1, 10},
        {3, 0, kInf, 10}, {12, 0, 10, 12},   {-1, 0, 10, 12},
    };
    // The tick count is set to 0 on failure too, so it gets the marker back for each case. The
    // start is never written by a refused call and keeps its marker through the whole loop.
    for (const Bad& b : bad) {
        ticks = -77;
        EXPECT_EQ(scale_params_calc(b.type, b.lower, b.upper, start, end, step, ticks), b.status)
            << b.type;
        EXPECT_EQ(ticks, 0);
        EXPECT_EQ(start, -77);
    }
}

TEST(ScaleSteps, FormatByType) {
    struct Case {
        int type;
        double lower, upper, step;
        int status, digits, decimals;
    };
    // Types 0 and 1 take their counts from the range and step, the first case repeating one of
    // LabelDigits; the other accepted types have fixed widths of 6, 8 or 14. Refused with status
    // 10 and both counts set to 0 are an empty range, a NaN bound, and a step that is zero,
    // negative or larger than the range, such as 11 over 0..10.
    const Case cases[] = {
        {0, -12.5, 99, 0.5, 0, 5, 1}, {1, 0, 10, 1, 0, 2, 0},     {2, 0, 10, 1, 0, 6, 0},
        {3, 0, 10, 1, 0, 6, 0},       {4, 0, 10, 1, 0, 8, 0},     {7, 0, 10, 1, 0, 8, 0},
        {8, 0, 10, 1, 0, 14, 0},      {9, 0, 10, 1, 0, 14, 0},    {10, 0, 10, 1, 0, 6, 0},
        {11, 0, 10, 1, 0, 6, 0},      {0, 10, 10, 1, 10, 0, 0},   {0, 0, 10, 0, 10, 0, 0},
        {0, 0, 10, 11, 10, 0, 0},     {0, kNaN, 10, 1, 10, 0, 0}, {5, 0, 10, -1, 10, 0, 0},
    };
    for (const Case& c : cases) {
        std::int32_t digits = -77, decimals = -77;
        EXPECT_EQ(scale_format_calc(c.type, c.lower, c.upper, c.step, digits, decimals), c.status)
            << c.type << " " << c.step;
        EXPECT_EQ(digits, c.digits) << c.type << " " << c.step;
        EXPECT_EQ(decimals, c.decimals) << c.type << " " << c.step;
    }
    // Another type answers 12 and leaves the counts alone.
    std::int32_t digits = -77, decimals = -77;
    EXPECT_EQ(scale_format_calc(12, 0, 10, 1, digits, decimals), 12);
    EXPECT_EQ(digits, -77);
    EXPECT_EQ(decimals, -77);
}

TEST(GridSpacing, Limit) {
    struct Case {
        double spacing, a, b;
        std::int16_t n;
        double want;
    };
    // Spacing 1 over 0..100 would draw 100 lines, so a limit of 10 widens it to 10; spacing 5 over
    // 0..10 needs only 2 and stays. A limit of 0 yields the whole range as spacing. Zero or
    // negative spacings and non-finite bounds leave the value alone. In the last case 1e10 /
    // 1e-310 overflows to infinity, and the result must still be the finite 1e10.
    const Case cases[] = {
        {1, 0, 100, 10, 10}, {1, 100, 0, 10, 10}, {5, 0, 10, 10, 5},
        {1, 0, 100, 0, 100}, {0, 0, 100, 10, 0},  {-1, 0, 100, 10, -1},
        {1, 0, kInf, 10, 1}, {1, kNaN, 5, 10, 1}, {1e-310, 0, 1e10, 1, 1e10},
    };
    for (const Case& c : cases) {
        double spacing = c.spacing;
        grid_spacing_limit(spacing, c.a, c.b, c.n);
        EXPECT_DOUBLE_EQ(spacing, c.want) << c.spacing << " " << c.b << " " << c.n;
    }
    // A huge range against a tiny spacing leaves about n lines, not millions.
    double spacing = 0.001;
    grid_spacing_limit(spacing, 0, 1e9, 10);
    EXPECT_LE(1e9 / spacing, 11.0);
    EXPECT_GE(1e9 / spacing, 9.0);
}

} // namespace
