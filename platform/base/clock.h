// Clock, calendar breakdown, processor time and sleeping.
#pragma once

#include <cstdint>

namespace platform {

// Seconds since 1 January 1970 00:00 UTC.
std::int64_t clock_now_seconds();
// Milliseconds since 1 January 1970 00:00 UTC: the wall clock to the millisecond, or the time a
// test fixed.
std::int64_t clock_now_ms();
// Fixes what clock_now_ms answers (tests); a negative value lets the wall clock run again.
void fix_clock_ms(std::int64_t ms);

struct CalendarTime {
    int year;    // full year, e.g. 1996
    int month;   // 1..12
    int day;     // 1..31
    int hour;    // 0..23
    int minute;  // 0..59
    int second;  // 0..60
    int weekday; // 0 = Sunday
    int yearday; // 0..365
    bool dst;    // daylight saving time in effect
};

// Breakdown in the local time zone (TZ) or in UTC; false if the year does not fit. Thread-safe.
bool local_time(std::int64_t seconds, CalendarTime& out);
bool utc_time(std::int64_t seconds, CalendarTime& out);

// Milliseconds of a clock that never goes back (its origin is unspecified).
std::int64_t monotonic_ms();
// Processor time used by this process, in seconds.
double processor_seconds();
// Sleeps for ms milliseconds (nothing for ms <= 0).
void sleep_ms(std::int64_t ms);

} // namespace platform
