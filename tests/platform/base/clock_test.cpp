/*
 * Checks the clock functions against fixed calendar values, the system clock and themselves. The
 * calendar test pins TZ through ScopedTimeZone and then compares broken-down times field by field
 * with expect_time. TZ and the fixed millisecond clock are state of the whole process, so the
 * tests that change them put them back at their end.
 */
#include "platform/base/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

using platform::CalendarTime;

// Sets TZ for one test and puts the old value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Empty when TZ was unset, which is not the same as TZ set to an empty string. It holds a copy
    // because setenv may overwrite the text getenv pointed to.
    std::optional<std::string> old_;
};

void expect_time(const CalendarTime& t, int y, int mo, int d, int h, int mi, int s, int wd, int yd,
                 bool dst) {
    EXPECT_EQ(t.year, y);
    EXPECT_EQ(t.month, mo);
    EXPECT_EQ(t.day, d);
    EXPECT_EQ(t.hour, h);
    EXPECT_EQ(t.minute, mi);
    EXPECT_EQ(t.second, s);
    EXPECT_EQ(t.weekday, wd);
    EXPECT_EQ(t.yearday, yd);
    EXPECT_EQ(t.dst, dst);
}

TEST(Clock, UtcAndLocalBreakdown) {
    // POSIX counts the offset westward, so CET-1 is one hour ahead of UTC.
    ScopedTimeZone tz("CET-1CEST,M3.5.0,M10.5.0/3");
    CalendarTime t{};
    ASSERT_TRUE(platform::utc_time(0, t));
    expect_time(t, 1970, 1, 1, 0, 0, 0, 4, 0, false);
    ASSERT_TRUE(platform::local_time(-1, t));
    expect_time(t, 1970, 1, 1, 0, 59, 59, 4, 0, false);
    // 29 February 1996 12:00 UTC, winter time: 13:00 local.
    ASSERT_TRUE(platform::local_time(825595200, t));
    expect_time(t, 1996, 2, 29, 13, 0, 0, 4, 59, false);
    // 1 July 2040 00:00 UTC (past 2038), summer time: 02:00 local.
    ASSERT_TRUE(platform::local_time(2224713600, t));
    // Months count from 1, but yearday from 0 and weekday from Sunday as 0: 31+29+31+30+31+30
    // gives 182.
    expect_time(t, 2040, 7, 1, 2, 0, 0, 0, 182, true);
    ASSERT_TRUE(platform::utc_time(2224713600, t));
    expect_time(t, 2040, 7, 1, 0, 0, 0, 0, 182, false);
    // The year would be about 292 billion, so the call has to report failure.
    EXPECT_FALSE(platform::utc_time(INT64_MAX, t));
}

TEST(Clock, ClocksAdvance) {
    const std::int64_t now = platform::clock_now_seconds();
    EXPECT_NEAR(static_cast<double>(now), static_cast<double>(std::time(nullptr)), 2.0);
    EXPECT_NEAR(static_cast<double>(platform::clock_now_ms()) / 1000.0,
                static_cast<double>(std::time(nullptr)), 2.0);
    const std::int64_t m0 = platform::monotonic_ms();
    const double p0 = platform::processor_seconds();
    platform::sleep_ms(20);
    platform::sleep_ms(-5);
    EXPECT_GE(platform::monotonic_ms() - m0, 20);
    // volatile keeps the loop from being optimised away; sleeping alone uses hardly any processor
    // time.
    volatile double sink = 0;
    for (int i = 0; i < 2000000; ++i)
        sink = sink + i;
    EXPECT_GT(platform::processor_seconds(), p0);
}

TEST(Clock, MillisecondClockCanBeFixed) {
    platform::fix_clock_ms(857553247123); // 5 March 1997 09:14:07.123 UTC
    EXPECT_EQ(platform::clock_now_ms(), 857553247123);
    EXPECT_EQ(platform::clock_now_ms(), 857553247123);
    // A value of -1 lets the clock run again; without it later tests would see 1997.
    platform::fix_clock_ms(-1);
    EXPECT_NEAR(static_cast<double>(platform::clock_now_ms()) / 1000.0,
                static_cast<double>(std::time(nullptr)), 2.0);
}

} // namespace
