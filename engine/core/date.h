// Dates, times of day and second counts.
//
// A drawing stores its creation and modification date; time-valued scales and charts take dates,
// date-and-time and duration texts typed by users, turn them into seconds and label their axes.
//
// Seconds count from 1 January 1970 00:00 and are computed from the calendar fields alone, with
// no time zone and no daylight saving time; they are printed back through the UTC breakdown, so a
// date written and read back keeps its fields. Second counts are 32-bit signed values: a
// conversion whose result lies outside them (after 19 January 2038) fails.
//
// Leap years follow the Gregorian rule for every year: divisible by 4 and not by 100, or by 400.
//
// Date texts come in four styles (the caller chooses one by number):
//   1 day.month.year   2 month/day/year   3 month.day.year   any other value day/month/year
// A parsed year below 1900 is read as a two-digit year: below 70 it gets 2000 added, otherwise
// 1900 (96 is 1996, 5 is 2005, 100 is 2000; the rule applies to every year below 1900).
//
// Parsers and conversions answer 1 on success and 0 on failure; on failure their outputs are left
// as they were. Text is read like C's sscanf: characters after the last field are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvo {

struct kv_date {
    std::uint8_t day;   // 1..31
    std::uint8_t month; // 1..12
    std::int16_t year;  // four digits
};
static_assert(sizeof(kv_date) == 4);

struct kv_time {
    std::uint8_t hour;   // 0..24
    std::uint8_t minute; // 0..59
    std::uint8_t second; // 0..59
};
static_assert(sizeof(kv_time) == 3);

// The date styles; every value other than the first three reads and writes day/month/year.
enum kv_date_style : int {
    KV_DATE_DMY_DOT = 1,
    KV_DATE_MDY_SLASH = 2,
    KV_DATE_MDY_DOT = 3,
    KV_DATE_DMY_SLASH = 4,
};

// Days per month, one row for normal and one for leap years.
inline constexpr std::uint8_t kv_month_days[2][12] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

// 1 when the month is 1..12 and the day lies between 1 and the month's length in that year.
int date_valid(kv_date date);

// Today's local date. 1, or 0 when the clock cannot be read.
int date_today(kv_date& out);

// Three numbers "d.d.d" (styles 1 and 3) or "d/d/d" (style 2 and any other) in the style's field
// order, the two-digit year rule applied; 1 when they make a valid date.
int date_parse(kv_date& out, std::string_view text, int style);

// "dd/mm/yyyy\n" (the drawing's date inquiry); 1.
int date_format(kv_date date, std::string& out);

// 366 for a leap year, else 365.
int date_days_in_year(int year);

// Day plus the lengths of the months before it: 1 for 1 January. 0 for a month outside 1..12.
int date_day_of_year(kv_date date);

// Days in the year minus the day of the year plus 1: 1 for 31 December. 0 for a month outside
// 1..12.
int date_days_to_year_end(kv_date date);

// a - b in days (31.12.1996 - 1.1.1997 is -1). 0 when either month lies outside 1..12.
int date_diff_days(kv_date a, kv_date b);

// 1 when hour <= 24, minute <= 59 and second <= 59 (24:59 passes).
int time_valid(kv_time time);

// Minutes from (a, time_a) to (b, time_b); the seconds are ignored.
std::int64_t datetime_diff_minutes(kv_date a, kv_date b, kv_time time_a, kv_time time_b);

// Seconds from 1.1.1970 00:00 to the date and time, the time's seconds dropped. 0 for a year
// before 1970, a month outside 1..12 or a result beyond 32 bits.
int datetime_to_seconds(kv_date date, kv_time time, std::int32_t& out);

// Five numbers "d.d.d h:m" (styles 1 and 3) or "d/d/d h:m" (style 2 and any other), the date in
// the style's field order, then hour and minute; seconds 0; two-digit year rule. 1 when the date
// and the time are valid.
int datetime_parse(kv_date& date_out, kv_time& time_out, std::string_view text, int style);

// date_parse, then the seconds of that day at 00:00.
int date_text_to_seconds(std::int32_t& out, std::string_view text, int style);

// datetime_parse, then its seconds.
int datetime_text_to_seconds(std::int32_t& out, std::string_view text, int style);

// "h:mm": hours and minutes 0..59 (at most two digits), answered as seconds.
int hm_text_to_seconds(std::int32_t& out, std::string_view text);

// "h:mm:ss": hours, minutes and seconds 0..59 (at most two digits each), answered as seconds.
int hms_text_to_seconds(std::int32_t& out, std::string_view text);

// The UTC calendar date of the seconds with a two-digit year, in the style's order and separator
// ("02.01.70" for 86400 in style 1). 1, or 0 when the date cannot be broken down.
int time_format_date(std::int32_t seconds, std::string& out, int style);

// The same date, a line break and "hh:mm" ("01/02/70\n01:00" for 90000 in style 2).
int time_format_datetime(std::int32_t seconds, std::string& out, int style);

// "h:mm" and "h:mm:ss" of a duration in seconds ("1:02" and "1:02:05" for 3725). Negative
// durations follow the same arithmetic with truncating division; 1.
int seconds_format_hm(std::int32_t seconds, std::string& out);
int seconds_format_hms(std::int32_t seconds, std::string& out);

} // namespace kelvo
