#include "engine/core/date.h"

#include "platform/base/c_format.h"
#include "platform/base/clock.h"

#include <array>
#include <limits>

namespace kelvo {

namespace {

bool is_leap(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool month_ok(int month) {
    return month >= 1 && month <= 12;
}

// Days before the first of each month, one row for normal and one for leap years.
constexpr auto days_before_month = [] {
    std::array<std::array<int, 12>, 2> table{};
    for (int leap = 0; leap < 2; ++leap) {
        for (int m = 1; m < 12; ++m)
            table[leap][m] = table[leap][m - 1] + kv_month_days[leap][m - 1];
    }
    return table;
}();

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days of all years from year 0 up to (not including) `year`, negative below year 0. The sum of
// the year lengths of a range of years is then one difference, however far apart they lie.
std::int64_t days_before_year(std::int64_t year) {
    // Multiples of k in [0, year), counted negative below 0.
    auto multiples = [year](std::int64_t k) { return floor_div(year - 1, k) + 1; };
    return 365 * year + multiples(4) - multiples(100) + multiples(400);
}

// The year a parsed year stands for: years below 1900 are two-digit years.
int expand_year(int year) {
    if (year >= 1900)
        return year;
    return year < 70 ? year + 2000 : year + 1900;
}

// The date of the fields when they make a valid date. Fields are checked as integers, so a day
// of 257 or a year beyond 16 bits fails instead of wrapping into range.
bool make_date(int day, int month, int year, kv_date& out) {
    if (!month_ok(month) || year < std::numeric_limits<std::int16_t>::min() ||
        year > std::numeric_limits<std::int16_t>::max())
        return false;
    if (day < 1 || day > kv_month_days[is_leap(year) ? 1 : 0][month - 1])
        return false;
    out = kv_date{static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month),
                  static_cast<std::int16_t>(year)};
    return true;
}

bool make_time(int hour, int minute, int second, kv_time& out) {
    if (hour < 0 || hour > 24 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    out = kv_time{static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(minute),
                  static_cast<std::uint8_t>(second)};
    return true;
}

bool month_first(int style) {
    return style == KV_DATE_MDY_SLASH || style == KV_DATE_MDY_DOT;
}

bool dot_style(int style) {
    return style == KV_DATE_DMY_DOT || style == KV_DATE_MDY_DOT;
}

// The three date numbers in the order they stand in the text, as the style puts them.
bool date_from_fields(int first, int second, int year, int style, kv_date& out) {
    const int day = month_first(style) ? second : first;
    const int month = month_first(style) ? first : second;
    return make_date(day, month, expand_year(year), out);
}

bool fits_seconds(std::int64_t seconds) {
    return seconds >= std::numeric_limits<std::int32_t>::min() &&
           seconds <= std::numeric_limits<std::int32_t>::max();
}

// Appends the two-digit-year date of a UTC breakdown in the style's order and separator.
void append_date(std::string& out, const platform::CalendarTime& t, int style) {
    const int first = month_first(style) ? t.month : t.day;
    const int second = month_first(style) ? t.day : t.month;
    const int year = t.year % 100;
    if (dot_style(style))
        platform::format_append(out, "%02d.%02d.%02d", first, second, year);
    else
        platform::format_append(out, "%02d/%02d/%02d", first, second, year);
}

} // namespace

int date_valid(kv_date date) {
    kv_date checked{};
    return make_date(date.day, date.month, date.year, checked) ? 1 : 0;
}

int date_today(kv_date& out) {
    platform::CalendarTime t{};
    if (!platform::local_time(platform::clock_now_seconds(), t))
        return 0;
    // The breakdown counts years from 1900; years before 1970 count as the next century.
    const int since_1900 = t.year - 1900;
    const int year = since_1900 < 70 ? since_1900 + 2000 : since_1900 + 1900;
    return make_date(t.day, t.month, year, out) ? 1 : 0;
}

int date_parse(kv_date& out, std::string_view text, int style) {
    int a = 0, b = 0, c = 0;
    const int n = dot_style(style) ? platform::scan(text, "%d.%d.%d", &a, &b, &c)
                                   : platform::scan(text, "%d/%d/%d", &a, &b, &c);
    if (n != 3)
        return 0;
    return date_from_fields(a, b, c, style, out) ? 1 : 0;
}

int date_format(kv_date date, std::string& out) {
    out = platform::format("%02d/%02d/%d\n", date.day, date.month, date.year);
    return 1;
}

int date_days_in_year(int year) {
    return is_leap(year) ? 366 : 365;
}

int date_day_of_year(kv_date date) {
    if (!month_ok(date.month))
        return 0;
    return date.day + days_before_month[is_leap(date.year) ? 1 : 0][date.month - 1];
}

int date_days_to_year_end(kv_date date) {
    if (!month_ok(date.month))
        return 0;
    return date_days_in_year(date.year) - date_day_of_year(date) + 1;
}

int date_diff_days(kv_date a, kv_date b) {
    if (!month_ok(a.month) || !month_ok(b.month))
        return 0;
    if (a.year == b.year)
        return date_day_of_year(a) - date_day_of_year(b);
    // Days from the earlier date x to the later date y in a later year: the rest of x's year,
    // the days of y's year up to y, and every year strictly between.
    const bool a_first = a.year < b.year;
    const kv_date x = a_first ? a : b;
    const kv_date y = a_first ? b : a;
    const std::int64_t days = date_days_to_year_end(x) + date_day_of_year(y) - 1 +
                              days_before_year(y.year) - days_before_year(x.year + 1);
    return static_cast<int>(a_first ? -days : days);
}

int time_valid(kv_time time) {
    return time.hour <= 24 && time.minute <= 59 && time.second <= 59 ? 1 : 0;
}

std::int64_t datetime_diff_minutes(kv_date a, kv_date b, kv_time time_a, kv_time time_b) {
    const std::int64_t days = date_diff_days(b, a);
    return (days * 24 - time_a.hour + time_b.hour) * 60 - time_a.minute + time_b.minute;
}

int datetime_to_seconds(kv_date date, kv_time time, std::int32_t& out) {
    if (date.year < 1970 || !month_ok(date.month))
        return 0;
    const std::int64_t seconds =
        60 * datetime_diff_minutes(kv_date{1, 1, 1970}, date, kv_time{0, 0, 0}, time);
    if (!fits_seconds(seconds))
        return 0;
    out = static_cast<std::int32_t>(seconds);
    return 1;
}

int datetime_parse(kv_date& date_out, kv_time& time_out, std::string_view text, int style) {
    int a = 0, b = 0, c = 0, hour = 0, minute = 0;
    const int n = dot_style(style)
                      ? platform::scan(text, "%d.%d.%d %d:%d", &a, &b, &c, &hour, &minute)
                      : platform::scan(text, "%d/%d/%d %d:%d", &a, &b, &c, &hour, &minute);
    kv_date date{};
    kv_time time{};
    if (n != 5 || !date_from_fields(a, b, c, style, date) || !make_time(hour, minute, 0, time))
        return 0;
    date_out = date;
    time_out = time;
    return 1;
}

int date_text_to_seconds(std::int32_t& out, std::string_view text, int style) {
    kv_date date{};
    if (date_parse(date, text, style) == 0)
        return 0;
    return datetime_to_seconds(date, kv_time{0, 0, 0}, out);
}

int datetime_text_to_seconds(std::int32_t& out, std::string_view text, int style) {
    kv_date date{};
    kv_time time{};
    if (datetime_parse(date, time, text, style) == 0)
        return 0;
    return datetime_to_seconds(date, time, out);
}

int hm_text_to_seconds(std::int32_t& out, std::string_view text) {
    int hours = 0, minutes = 0;
    if (platform::scan(text, "%d:%2d", &hours, &minutes) != 2 || minutes < 0 || minutes > 59)
        return 0;
    const std::int64_t seconds = (std::int64_t{hours} * 60 + minutes) * 60;
    if (!fits_seconds(seconds))
        return 0;
    out = static_cast<std::int32_t>(seconds);
    return 1;
}

int hms_text_to_seconds(std::int32_t& out, std::string_view text) {
    int hours = 0, minutes = 0, secs = 0;
    if (platform::scan(text, "%d:%2d:%2d", &hours, &minutes, &secs) != 3 || minutes < 0 ||
        minutes > 59 || secs < 0 || secs > 59)
        return 0;
    const std::int64_t seconds = (std::int64_t{hours} * 60 + minutes) * 60 + secs;
    if (!fits_seconds(seconds))
        return 0;
    out = static_cast<std::int32_t>(seconds);
    return 1;
}

int time_format_date(std::int32_t seconds, std::string& out, int style) {
    platform::CalendarTime t{};
    if (!platform::utc_time(seconds, t))
        return 0;
    out.clear();
    append_date(out, t, style);
    return 1;
}

int time_format_datetime(std::int32_t seconds, std::string& out, int style) {
    platform::CalendarTime t{};
    if (!platform::utc_time(seconds, t))
        return 0;
    out.clear();
    append_date(out, t, style);
    platform::format_append(out, "\n%02d:%02d", t.hour, t.minute);
    return 1;
}

int seconds_format_hm(std::int32_t seconds, std::string& out) {
    const long s = seconds;
    out = platform::format("%ld:%02ld", s / 3600, (s / 60) % 60);
    return 1;
}

int seconds_format_hms(std::int32_t seconds, std::string& out) {
    const long s = seconds;
    out = platform::format("%ld:%02ld:%02ld", s / 3600, (s % 3600) / 60, s % 60);
    return 1;
}

} // namespace kelvo
