/*
 * Answers wall-clock, monotonic and processor time, and splits epoch seconds into calendar fields.
 * Both breakdowns take one path: a range check, the reentrant C library call, then from_tm, which
 * turns a null result into false. The only state kept between calls is the atomic fixed_ms, shared
 * by fix_clock_ms and clock_now_ms.
 */
#include "platform/base/clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <limits>
#include <thread>

namespace platform {

namespace {

// Shifts C's offsets to the header's ranges: tm_year 96 and tm_mon 0 become 1996 and 1. On null,
// out stays untouched. A negative tm_isdst (unknown) gives dst false.
bool from_tm(const std::tm* tm, CalendarTime& out) {
    if (tm == nullptr)
        return false;
    out.year = tm->tm_year + 1900;
    out.month = tm->tm_mon + 1;
    out.day = tm->tm_mday;
    out.hour = tm->tm_hour;
    out.minute = tm->tm_min;
    out.second = tm->tm_sec;
    out.weekday = tm->tm_wday;
    out.yearday = tm->tm_yday;
    out.dst = tm->tm_isdst > 0;
    return true;
}

// Guards the casts below: with a 32-bit time_t, 2147483648 is refused instead of wrapping.
bool fits_time_t(std::int64_t seconds) {
    return seconds >= std::numeric_limits<std::time_t>::min() &&
           seconds <= std::numeric_limits<std::time_t>::max();
}

// The time fix_clock_ms set, -1 while the wall clock runs.
std::atomic<std::int64_t> fixed_ms{-1};

} // namespace

std::int64_t clock_now_ms() {
    const std::int64_t fixed = fixed_ms.load(std::memory_order_relaxed);
    if (fixed >= 0)
        return fixed;
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void fix_clock_ms(std::int64_t ms) {
    // Zero is a valid fixed time, the epoch itself; -5 is stored as -1.
    fixed_ms.store(ms < 0 ? -1 : ms, std::memory_order_relaxed);
}

// Reads the system clock directly, so a fixed time does not show here.
std::int64_t clock_now_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool local_time(std::int64_t seconds, CalendarTime& out) {
    if (!fits_time_t(seconds))
        return false;
    // localtime_r need not read TZ again; tzset makes a changed TZ count, as localtime does.
    ::tzset();
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    return from_tm(::localtime_r(&t, &tm), out);
}

bool utc_time(std::int64_t seconds, CalendarTime& out) {
    if (!fits_time_t(seconds))
        return false;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    return from_tm(::gmtime_r(&t, &tm), out);
}

std::int64_t monotonic_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double processor_seconds() {
    timespec ts{};
    // If the process clock can't be read, std::clock supplies the value, scaled to seconds.
    if (::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) != 0)
        return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void sleep_ms(std::int64_t ms) {
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace platform
