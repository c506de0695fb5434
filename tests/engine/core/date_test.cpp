/*
 * Checks calendar dates, times and durations: validity, parsing, day arithmetic, conversion to
 * 32-bit seconds since 1970 and formatting. Most tests walk a table of cases and print the failing
 * input, so a new edge case is one more row. Where a conversion writes to a variable, the variable
 * starts at a marker value, which shows whether a failed call left it alone and a successful one
 * wrote it. Seconds built from calendar fields are also compared with the platform's own UTC
 * breakdown, and the last two tests depend on the machine's clock and its installed locales.
 */
#include "engine/core/date.h"

#include "platform/base/clock.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <ostream>
#include <string>

namespace kelvo {
// Comparison and printing for the checks below (found by argument-dependent lookup).
static bool operator==(kv_date a, kv_date b) {
    return a.day == b.day && a.month == b.month && a.year == b.year;
}
static std::ostream& operator<<(std::ostream& os, kv_date v) {
    // Day and month are 8-bit values that a stream would print as characters, so they are widened
    // to int first.
    return os << int{v.day} << '.' << int{v.month} << '.' << v.year;
}
} // namespace kelvo

using namespace kelvo;

namespace {

// Casts without checking, so impossible dates such as day 0 or month 13 reach the code under test.
// A day or month above 255 would wrap here, which is why those cases are given as text in the
// parsing test.
kv_date d(int day, int month, int year) {
    return kv_date{static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month),
                   static_cast<std::int16_t>(year)};
}

// Leap years follow the Gregorian rule: 1900 has no 29 February because it divides by 100 but not
// by 400, while 2000 has one.
TEST(Date, Validity) {
    struct Case {
        kv_date date;
        int valid;
    };
    const Case cases[] = {
        {d(29, 2, 1996), 1}, {d(29, 2, 2000), 1}, {d(29, 2, 1900), 0}, {d(29, 2, 1997), 0},
        {d(31, 4, 1997), 0}, {d(30, 4, 1997), 1}, {d(0, 5, 1997), 0},  {d(1, 13, 1997), 0},
        {d(1, 0, 1997), 0},  {d(31, 12, 1), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(date_valid(c.date), c.valid) << c.date;

    // Hour 24 is accepted with any minute and second, not just as 24:00:00. Minutes and seconds
    // stop at 59.
    EXPECT_EQ(time_valid(kv_time{24, 59, 59}), 1);
    EXPECT_EQ(time_valid(kv_time{25, 0, 0}), 0);
    EXPECT_EQ(time_valid(kv_time{0, 60, 0}), 0);
    EXPECT_EQ(time_valid(kv_time{0, 0, 60}), 0);
}

TEST(Date, ParseInEveryStyle) {
    struct Case {
        const char* text;
        int style;
        int ok;
        kv_date date;
    };
    // Styles 1 and 3 separate with dots, 2 and 4 with slashes; 1 and 4 put the day first, 2 and 3
    // the month. Style 0 reads like 4. A year below 70 gets 2000 added and one from 70 to 1899
    // gets 1900, so 69 becomes 2069, 100 becomes 2000 and 1850 becomes 3750.
    const Case cases[] = {
        {"12.5.96", 1, 1, d(12, 5, 1996)},
        {"5/12/96", 2, 1, d(12, 5, 1996)},
        {"5.12.1996", 3, 1, d(12, 5, 1996)},
        {"12/5/1996", 4, 1, d(12, 5, 1996)},
        {"12/5/1996", 0, 1, d(12, 5, 1996)},
        {"12.5.96 and more", 1, 1, d(12, 5, 1996)},
        {"1.1.69", 1, 1, d(1, 1, 2069)}, // two-digit years
        {"1.1.70", 1, 1, d(1, 1, 1970)},
        {"1.1.5", 1, 1, d(1, 1, 2005)},
        {"1.1.100", 1, 1, d(1, 1, 2000)},
        {"1.1.1850", 1, 1, d(1, 1, 3750)}, // every year below 1900 counts as two-digit
        {"1.1.32767", 1, 1, d(1, 1, 32767)},
        {"12.5", 1, 0, {}},
        {"12.5.96", 2, 0, {}}, // separator of another style
        {"31.4.1997", 1, 0, {}},
        {"29.2.1900", 1, 0, {}},
        {"257.1.1996", 1, 0, {}}, // would wrap to day 1 in 8 bits
        {"1.257.1996", 1, 0, {}},
        {"1.1.32768", 1, 0, {}}, // beyond 16 bits
        {"1.1.99999999999", 1, 0, {}},
        {"", 1, 0, {}},
    };
    for (const auto& c : cases) {
        // No case expects 9.9.9999, so the value still being there means the parser wrote nothing,
        // as it must on failure.
        kv_date out = d(9, 9, 9999);
        EXPECT_EQ(date_parse(out, c.text, c.style), c.ok) << c.text << " style " << c.style;
        EXPECT_EQ(out, c.ok ? c.date : d(9, 9, 9999)) << c.text;
    }
}

TEST(Date, ParseDateAndTime) {
    struct Case {
        const char* text;
        int style;
        int ok;
        kv_date date;
        int hour, minute;
    };
    // The separator and field order follow the style as for plain dates, and style 7 reads like 4.
    // The time is required and uses a colon in each style.
    const Case cases[] = {
        {"24.12.96 18:30", 1, 1, d(24, 12, 1996), 18, 30},
        {"24.12.1996 18:30", 1, 1, d(24, 12, 1996), 18, 30},
        {"12/24/96 18:30", 2, 1, d(24, 12, 1996), 18, 30},
        {"12.24.96 7:05", 3, 1, d(24, 12, 1996), 7, 5},
        {"24/12/96 0:00", 7, 1, d(24, 12, 1996), 0, 0},
        {"24.12.96 24:00", 1, 1, d(24, 12, 1996), 24, 0},
        {"24.12.96 25:00", 1, 0, {}, 0, 0},
        {"24.12.96 280:00", 1, 0, {}, 0, 0}, // would wrap to 24 in 8 bits
        {"24.12.96 -1:00", 1, 0, {}, 0, 0},
        {"24.12.96 18:60", 1, 0, {}, 0, 0},
        {"24.12.96", 1, 0, {}, 0, 0},
        {"31.11.96 18:30", 1, 0, {}, 0, 0},
    };
    for (const auto& c : cases) {
        kv_date date{};
        // The texts carry no seconds, so starting at 9 shows that the parser itself sets them to
        // 0.
        kv_time time{9, 9, 9};
        EXPECT_EQ(datetime_parse(date, time, c.text, c.style), c.ok) << c.text;
        // For a failed parse just the return value is checked; the contents of date and time are
        // left open.
        if (c.ok == 0)
            continue;
        EXPECT_EQ(date, c.date) << c.text;
        EXPECT_EQ(time.hour, c.hour) << c.text;
        EXPECT_EQ(time.minute, c.minute) << c.text;
        EXPECT_EQ(time.second, 0) << c.text;
    }
}

TEST(Date, DayCounts) {
    EXPECT_EQ(date_days_in_year(1996), 366);
    EXPECT_EQ(date_days_in_year(1997), 365);
    EXPECT_EQ(date_days_in_year(1900), 365);
    EXPECT_EQ(date_days_in_year(2000), 366);

    struct Case {
        kv_date date;
        int of_year, to_end;
    };
    // Both counts include the day itself, so together they make the length of the year plus one: 1
    // March 1996 gives 61 + 306 = 367. A month outside 1 to 12 gives 0 for both.
    const Case cases[] = {
        {d(1, 1, 1997), 1, 365},  {d(31, 12, 1997), 365, 1}, {d(31, 12, 1996), 366, 1},
        {d(1, 3, 1996), 61, 306}, {d(1, 3, 1900), 60, 306},  {d(1, 13, 1996), 0, 0},
        {d(1, 0, 1996), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(date_day_of_year(c.date), c.of_year) << c.date;
        EXPECT_EQ(date_days_to_year_end(c.date), c.to_end) << c.date;
    }
}

TEST(Date, DiffDays) {
    struct Case {
        kv_date a, b;
        int days;
    };
    // The result is a minus b. From 1900 to 2000 there are 100 * 365 + 24 = 36524 days, as 1900
    // adds no leap day, and any 400 years have 146097. Year 0 counts as a year, so -399 to 1 is
    // also 400 years. An impossible month gives 0, the same answer as two equal dates.
    const Case cases[] = {
        {d(1, 3, 1996), d(28, 2, 1996), 2},          {d(1, 3, 1997), d(28, 2, 1997), 1},
        {d(1, 1, 1997), d(31, 12, 1996), 1},         {d(31, 12, 1996), d(1, 1, 1997), -1},
        {d(1, 1, 2000), d(1, 1, 1900), 36524},       {d(1, 1, 2001), d(1, 1, 1601), 146097},
        {d(1, 3, 2000), d(28, 2, 1996), 1463},       {d(1, 1, -399), d(1, 1, 1), -146097},
        {d(1, 1, 32767), d(1, 1, -32768), 23936167}, {d(1, 13, 1997), d(1, 1, 1997), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(date_diff_days(c.a, c.b), c.days) << c.a << " - " << c.b;

    // Counts from the first date and time to the second: 1440 + 15 - 1410 = 45. Seconds are
    // dropped before subtracting; the exact gap is 44 minutes and 1 second.
    EXPECT_EQ(datetime_diff_minutes(d(31, 12, 1996), d(1, 1, 1997), kv_time{23, 30, 59},
                                    kv_time{0, 15, 0}),
              45);
}

TEST(Date, TextsToSeconds) {
    struct Case {
        int (*convert)(std::int32_t&, std::string_view, int);
        const char* text;
        int ok;
        std::int32_t seconds;
    };
    // The largest 32-bit value is 2147483647. Midnight on 19.1.2038 is 2147472000, and 03:14 adds
    // 11640 to give 2147483640, which still fits; one minute more does not. Anything before 1970
    // is refused as well.
    const Case cases[] = {
        {date_text_to_seconds, "1.1.1970", 1, 0},
        {date_text_to_seconds, "2.1.1970", 1, 86400},
        {date_text_to_seconds, "31.12.1969", 0, 0},
        {date_text_to_seconds, "1.1.69", 0, 0}, // 2069: beyond 32 bits
        {date_text_to_seconds, "19.1.2038", 1, 2147472000},
        {date_text_to_seconds, "20.1.2038", 0, 0},
        {date_text_to_seconds, "31.4.1997", 0, 0},
        {datetime_text_to_seconds, "1.1.1970 00:01", 1, 60},
        {datetime_text_to_seconds, "24.12.96 18:30", 1, 851452200},
        {datetime_text_to_seconds, "19.1.2038 03:14", 1, 2147483640},
        {datetime_text_to_seconds, "19.1.2038 03:15", 0, 0},
        {datetime_text_to_seconds, "31.12.1969 23:59", 0, 0},
        {datetime_text_to_seconds, "24.12.96 25:00", 0, 0},
    };
    for (const auto& c : cases) {
        // A refused text must leave this -7 in place.
        std::int32_t out = -7;
        EXPECT_EQ(c.convert(out, c.text, 1), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.seconds : -7) << c.text;
    }

    struct DurationCase {
        int (*convert)(std::int32_t&, std::string_view);
        const char* text;
        int ok;
        std::int32_t seconds;
    };
    // Hours have no limit of their own, just that of the result: 596523 * 3600 + 14 * 60 =
    // 2147483640 fits, 596524 * 3600 does not. In "1:305" the minutes are read as 30 and the last
    // digit is ignored, while "1:5" means five minutes.
    const DurationCase durations[] = {
        {hm_text_to_seconds, "1:30", 1, 5400},
        {hm_text_to_seconds, "1:5", 1, 3900},
        {hm_text_to_seconds, "1:305", 1, 5400}, // minutes are at most two digits
        {hm_text_to_seconds, "1:60", 0, 0},
        {hm_text_to_seconds, "1", 0, 0},
        {hm_text_to_seconds, "596523:14", 1, 2147483640},
        {hm_text_to_seconds, "596524:00", 0, 0}, // beyond 32 bits
        {hms_text_to_seconds, "0:01:05", 1, 65},
        {hms_text_to_seconds, "2:00:00", 1, 7200},
        {hms_text_to_seconds, "0:01:60", 0, 0},
        {hms_text_to_seconds, "0:60:00", 0, 0},
        {hms_text_to_seconds, "0:01", 0, 0},
    };
    for (const auto& c : durations) {
        std::int32_t out = -7;
        EXPECT_EQ(c.convert(out, c.text), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.seconds : -7) << c.text;
    }
}

TEST(Date, ToSecondsEdges) {
    std::int32_t out = -7;
    EXPECT_EQ(datetime_to_seconds(d(1, 1, 1969), kv_time{0, 0, 0}, out), 0);
    EXPECT_EQ(datetime_to_seconds(d(1, 13, 1990), kv_time{0, 0, 0}, out), 0);
    EXPECT_EQ(datetime_to_seconds(d(1, 1, 32767), kv_time{0, 0, 0}, out), 0);
    // Must come before the successful call below: it shows that none of the three refusals, too
    // early, bad month and too late, touched the output.
    EXPECT_EQ(out, -7);
    EXPECT_EQ(datetime_to_seconds(d(1, 1, 1970), kv_time{0, 0, 59}, out), 1); // seconds dropped
    EXPECT_EQ(out, 0);
}

// Seconds made from calendar fields and the UTC breakdown of those seconds agree over the whole
// 32-bit range.
TEST(Date, SecondsAgreeWithTheUtcBreakdown) {
    // The step is a whole number of minutes because datetime_to_seconds drops seconds. It equals
    // 85 days, 17 hours and 37 minutes, so date and time of day both shift from sample to sample.
    // The counter has 64 bits because the last addition passes INT32_MAX.
    for (std::int64_t s = 0; s <= INT32_MAX; s += 123457 * 60) {
        platform::CalendarTime t{};
        ASSERT_TRUE(platform::utc_time(s, t));
        std::int32_t out = -1;
        ASSERT_EQ(datetime_to_seconds(d(t.day, t.month, t.year),
                                      kv_time{static_cast<std::uint8_t>(t.hour),
                                              static_cast<std::uint8_t>(t.minute), 0},
                                      out),
                  1)
            << s;
        EXPECT_EQ(out, s);
    }
}

TEST(Date, Formats) {
    struct Case {
        int (*format)(std::int32_t, std::string&, int);
        std::int32_t seconds;
        int style;
        const char* text;
    };
    // The expected texts are in UTC: 90000 seconds are 25 hours, hence 2 January at 01:00. Styles
    // other than 1 to 3 give day/month with slashes, even negative ones. Times before 1970 can be
    // formatted, although the conversions to seconds refuse them.
    const Case cases[] = {
        {time_format_date, 86400, 1, "02.01.70"},
        {time_format_date, 86400, 2, "01/02/70"},
        {time_format_date, 86400, 3, "01.02.70"},
        {time_format_date, 86400, 4, "02/01/70"},
        {time_format_date, 86400, -3, "02/01/70"},
        {time_format_date, 946684800, 1, "01.01.00"},
        {time_format_date, -86400, 1, "31.12.69"},
        {time_format_datetime, 90000, 1, "02.01.70\n01:00"},
        {time_format_datetime, 90000, 2, "01/02/70\n01:00"},
        {time_format_datetime, 90000, 3, "01.02.70\n01:00"},
        {time_format_datetime, 90000 + 59 * 60 + 59, 0, "02/01/70\n01:59"},
    };
    for (const auto& c : cases) {
        // The old content has to be replaced, not appended to.
        std::string out = "old";
        EXPECT_EQ(c.format(c.seconds, out, c.style), 1);
        EXPECT_EQ(out, c.text) << c.seconds << " style " << c.style;
    }

    struct DurationCase {
        std::int32_t seconds;
        const char* hm;
        const char* hms;
    };
    // Hours run on past 24 and are not padded, so 90061 gives 25:01:01. For -3725 the division
    // leaves -1 hour, -2 minutes and -5 seconds, each printed with its own sign.
    const DurationCase durations[] = {
        {3725, "1:02", "1:02:05"},
        {0, "0:00", "0:00:00"},
        {90061, "25:01", "25:01:01"},
        {-3725, "-1:-2", "-1:-2:-5"}, // truncating division, as the arithmetic gives it
    };
    for (const auto& c : durations) {
        std::string hm, hms;
        EXPECT_EQ(seconds_format_hm(c.seconds, hm), 1);
        EXPECT_EQ(seconds_format_hms(c.seconds, hms), 1);
        EXPECT_EQ(hm, c.hm) << c.seconds;
        EXPECT_EQ(hms, c.hms) << c.seconds;
    }

    std::string out;
    EXPECT_EQ(date_format(d(5, 3, 1996), out), 1);
    // This format ends with a line break and has a four-digit year, unlike time_format_date.
    EXPECT_EQ(out, "05/03/1996\n");
}

TEST(Date, TodayIsTheLocalDate) {
    kv_date today{};
    platform::CalendarTime before{}, after{};
    // The clock is read before and after the call because midnight may pass in between; today may
    // match either reading.
    ASSERT_TRUE(platform::local_time(platform::clock_now_seconds(), before));
    ASSERT_EQ(date_today(today), 1);
    ASSERT_TRUE(platform::local_time(platform::clock_now_seconds(), after));
    EXPECT_EQ(date_valid(today), 1);
    EXPECT_TRUE(today == d(before.day, before.month, before.year) ||
                today == d(after.day, after.month, after.year))
        << today;
}

// Dates are read and written the same way whatever locale the process runs in.
TEST(Date, GermanLocaleChangesNothing) {
    // Copied into a string, since later setlocale calls may overwrite the text the pointer refers
    // to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // A missing locale fails the test instead of skipping it. The failed setlocale changed
    // nothing, so there is nothing to restore before leaving.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        FAIL() << "locale de_DE.UTF-8 is missing; install it with: scripts/velmar.sh install";
    kv_date date{};
    kv_time time{};
    std::int32_t seconds = 0;
    std::string text;
    EXPECT_EQ(date_parse(date, "12.5.96", 1), 1);
    EXPECT_EQ(date, d(12, 5, 1996));
    EXPECT_EQ(datetime_parse(date, time, "24.12.1996 18:30", 1), 1);
    EXPECT_EQ(hms_text_to_seconds(seconds, "0:01:05"), 1);
    EXPECT_EQ(seconds, 65);
    EXPECT_EQ(time_format_datetime(90000, text, 1), 1);
    EXPECT_EQ(text, "02.01.70\n01:00");
    // The locale belongs to the whole process and would leak into later tests. The checks above
    // use EXPECT, which does not leave the test, so this line is reached even when one fails.
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace
