/*
 * Checks the conversions from double to integer, which round or cut and stay within the limits of
 * the result type, where a plain cast out of range would be undefined.
 */
#include "platform/base/numeric.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(Numeric, RoundHalfUpTruncatesTowardZero) {
    struct Case {
        double in;
        int out;
    };
    // The results match adding 0.5 and cutting toward zero: 2.5 becomes 3.0 and gives 3, while
    // -1.7 becomes -1.2 and gives -1, not -2. NaN gives 0.
    const Case cases[] = {{2.5, 3},
                          {-1.7, -1},
                          {-0.4, 0},
                          {0.49, 0},
                          {-2.5, -2},
                          {1e300, INT32_MAX},
                          {-1e300, INT32_MIN},
                          {std::numeric_limits<double>::quiet_NaN(), 0},
                          {std::numeric_limits<double>::infinity(), INT32_MAX}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::round_half_up_trunc<int>(c.in), c.out) << c.in;
}

TEST(Numeric, TruncSaturatesAtEveryWidth) {
    EXPECT_EQ(platform::trunc_sat<std::int16_t>(40000.0), INT16_MAX);
    EXPECT_EQ(platform::trunc_sat<std::int16_t>(-40000.0), INT16_MIN);
    EXPECT_EQ(platform::trunc_sat<std::uint8_t>(-3.0), 0);
    // 9.3e18 lies just above 2^63, which is about 9.22e18.
    EXPECT_EQ(platform::trunc_sat<std::int64_t>(9.3e18), INT64_MAX);
    EXPECT_EQ(platform::trunc_sat<std::int64_t>(-9.3e18), INT64_MIN);
    EXPECT_EQ(platform::trunc_sat<std::int32_t>(2147483647.9), INT32_MAX);
    EXPECT_EQ(platform::trunc_sat<std::int32_t>(-7.9), -7);
}

} // namespace
