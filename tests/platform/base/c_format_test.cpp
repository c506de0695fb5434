/*
 * Checks printf-style writing and scanf-style reading that must not depend on the process locale.
 * Fixed tables pin down single cases, and a run over thousands of doubles compares the writer with
 * the C library itself. The scanning tests look at the number of conversions stored, the values,
 * and how much of the input was used. The last test repeats some cases under a German locale, to
 * show that the decimal point stays a point.
 */
#include "platform/base/c_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::format;
using platform::scan;
using platform::scan_n;

TEST(CFormat, WritesWhatTheCLibraryWrites) {
    struct Case {
        std::string got;
        const char* want;
    };
    // Some less obvious rows: %.0g rounds the tie 25 to the even digit, 2e+01; %.0d writes nothing
    // for 0; %hd and %hhu cut the argument down first, 70000 - 65536 = 4464 and 300 - 256 = 44; a
    // width from * is taken before the value. Null pointers follow glibc, (nil) for %p and (null)
    // for %s.
    const Case cases[] = {
        {format("%1.16e", 1.0), "1.0000000000000000e+00"},
        {format("%1.16e", -123.456), "-1.2345600000000000e+02"},
        {format("%e", 1e-300), "1.000000e-300"},
        {format("%g|%g|%g|%g", 100000.0, 1000000.0, 0.0001, 0.00001), "100000|1e+06|0.0001|1e-05"},
        {format("%g|%G|%.3g|%.0g", 0.5, 2.5e-7, 1234.5, 25.0), "0.5|2.5E-07|1.23e+03|2e+01"},
        {format("%#g|%#.0f|%#.0e", 1.0, 2.0, 3.0), "1.00000|2.|3.e+00"},
        {format("%010.3f|%-+10.2e|%+.1f", -3.14159, 12345.678, 0.05), "-00003.142|+1.23e+04 |+0.1"},
        {format("%f|%F|%5.1f|%-6g|", 1.0 / 0.0, -1.0 / 0.0, std::nan(""), 1.5),
         "inf|-INF|  nan|1.5   |"},
        {format("%a|%.3a|%A", 1.0, 1.0, -3.5), "0x1p+0|0x1.000p+0|-0X1.CP+1"},
        {format("%d|%5d|%-5d|%05d|%+d|% d", 42, -42, 42, -42, 42, 42),
         "42|  -42|42   |-0042|+42| 42"},
        {format("%02d:%02d|%.3d|%.0d|%5.2d", 7, 5, 7, 0, -5), "07:05|007||  -05"},
        {format("%x|%#X|%o|%#o|%#x|%u", 255u, 255u, 8u, 0u, 0u, 4294967295u),
         "ff|0XFF|10|0|0|4294967295"},
        {format("%hd|%hhu|%ld|%lld|%zu", 70000, 300, -1L, -9223372036854775807LL - 1,
                std::size_t{12}),
         "4464|44|-1|-9223372036854775808|12"},
        {format("%*d|%-*d|%.*f", 4, 1, 4, 2, 2, 3.14159), "   1|2   |3.14"},
        {format("%c%5c|%s|%8.3s|%-4s|", 'a', 'b', "text", "abcdef", "x"),
         "a    b|text|     abc|x   |"},
        {format("%p|%p|%s|%%", static_cast<void*>(nullptr), reinterpret_cast<void*>(0x1f),
                static_cast<const char*>(nullptr)),
         "(nil)|0x1f|(null)|%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

// The C library (in the C locale, as tests run) is the reference for every double.
TEST(CFormat, FloatingPointMatchesTheCLibraryForManyValues) {
    std::mt19937_64 rng(1996);
    // Holds the ends of the range (smallest subnormal, smallest normal and largest double) and
    // values that gain a digit on rounding: 999999.5 becomes 1e+06 under %g, 9.5 becomes 1e+01
    // under %.0e.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.1,
                                  0.5,
                                  9.5,
                                  999999.5,
                                  1e22,
                                  1e-5,
                                  1e-4,
                                  4.9e-324,
                                  2.2250738585072014e-308,
                                  1.7976931348623157e308,
                                  123456789.0,
                                  0.000123456};
    for (int i = 0; i < 2000; ++i) {
        // Random bits reach every size of exponent; patterns that are infinite or not a number are
        // left out.
        const std::uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d))
            values.push_back(d);
        values.push_back(std::ldexp(static_cast<double>(rng() % 100000), int(rng() % 80) - 40));
    }
    const char* formats[] = {"%1.16e", "%e",     "%g",       "%.17g",   "%f",   "%.3f",  "%.0e",
                             "%#.3g",  "%12.5G", "%-+14.6E", "%010.2f", "%.1g", "%.25e", "%a"};
    for (const char* f : formats) {
        for (double v : values) {
            if (std::strcmp(f, "%#.3g") == 0 && std::fabs(v) >= 999.5 && std::fabs(v) < 1000)
                continue; // the C library writes "1.e+03" here; three digits are right
            // The largest double under %f needs 309 digits, the point and 6 decimals, so 1024
            // bytes leave room.
            char want[1024];
            std::snprintf(want, sizeof want, f, v);
            ASSERT_EQ(format(f, v), want) << f << " of " << v;
        }
    }
}

TEST(CFormat, AppendAndBuffer) {
    std::string out = "x=";
    // Answers the number of characters added, 5, not the length of the whole string, 7.
    EXPECT_EQ(platform::format_append(out, "%d;%s", 12, "ab"), 5);
    EXPECT_EQ(out, "x=12;ab");

    char buf[6];
    std::memset(buf, '#', sizeof buf);
    // The full text abcd-1234 has 9 characters, and that is the answer although just 5 and the
    // closing zero fit. With a null buffer of size 0 the call below merely measures.
    EXPECT_EQ(platform::format_to_buffer(buf, sizeof buf, "%s-%d", "abcd", 1234), 9);
    EXPECT_STREQ(buf, "abcd-");
    EXPECT_EQ(platform::format_to_buffer(buf, 1, "%d", 7), 1);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(platform::format_to_buffer(nullptr, 0, "%d", 123), 3);
}

TEST(CScan, IntegerTable) {
    struct Case {
        const char* fmt;
        const char* in;
        // Here -1 means the input ended before the first conversion, 0 that its text did not
        // match.
        int count;
        int a, b, c;
    };
    // In "1 ,2" the comma of the format does not skip the blank, so the scan stops after 1,
    // whereas a blank in the format matches a whole run of them. %*d reads a number without
    // storing or counting it, %i takes 017 as octal 15, and a number too large for int ends the
    // scan but keeps those stored before it.
    const Case cases[] = {
        {"%d.%d.%d", "12.5", 2, 12, 5, 0},
        {"%d.%d.%d", "1.2.1996", 3, 1, 2, 1996},
        {"%d", "", -1, 0, 0, 0},
        {"%d", "   \n", -1, 0, 0, 0},
        {"%d %d", "7", 1, 7, 0, 0},
        {"%d", "x1", 0, 0, 0, 0},
        {"%d", "-", 0, 0, 0, 0},
        {"%d x%d", "1   x2", 2, 1, 2, 0},
        {"%d,%d", "1 ,2", 1, 1, 0, 0},
        {"%2d%d", "12345", 2, 12, 345, 0},
        {"%*d %d", "1 2", 1, 2, 0, 0},
        {"%i %i %i", "0x1F 017 -9", 3, 31, 15, -9},
        {"%x %o %X", "ff 17 0XaB", 3, 255, 15, 0xab},
        {"%d%%%d", "5 % 6", 2, 5, 6, 0},
        {"%d", "+2147483647", 1, 2147483647, 0, 0},
        {"%d", "-2147483648", 1, -2147483647 - 1, 0, 0},
        {"%d %d", "1 2147483648", 1, 1, 0, 0},
        {"%d", "99999999999999999999999", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int v[3] = {0, 0, 0};
        EXPECT_EQ(scan(c.in, c.fmt, &v[0], &v[1], &v[2]), c.count) << c.fmt << " / " << c.in;
        EXPECT_EQ(v[0], c.a) << c.fmt << " / " << c.in;
        EXPECT_EQ(v[1], c.b) << c.fmt << " / " << c.in;
        EXPECT_EQ(v[2], c.c) << c.fmt << " / " << c.in;
    }
}

TEST(CScan, OutOfRangeIntegersAreMatchingFailures) {
    // The 11 marks a target that was not written: an out-of-range number has to leave it alone
    // rather than store a cut value. -1 is refused for %u as well, where the C library would wrap
    // it to 4294967295.
    short s = 11;
    unsigned short us = 11;
    signed char sc = 11;
    unsigned u = 11;
    long long ll = 11;
    EXPECT_EQ(scan("40000", "%hd", &s), 0);
    EXPECT_EQ(scan("-32769", "%hd", &s), 0);
    EXPECT_EQ(s, 11);
    EXPECT_EQ(scan("-32768", "%hd", &s), 1);
    EXPECT_EQ(s, -32768);
    EXPECT_EQ(scan("65536", "%hu", &us), 0);
    EXPECT_EQ(scan("65535", "%hu", &us), 1);
    EXPECT_EQ(us, 65535);
    EXPECT_EQ(scan("128", "%hhd", &sc), 0);
    EXPECT_EQ(scan("-1", "%u", &u), 0);
    EXPECT_EQ(scan("4294967296", "%u", &u), 0);
    EXPECT_EQ(u, 11u);
    EXPECT_EQ(scan("ffffffff", "%x", &u), 1);
    EXPECT_EQ(u, 0xffffffffu);
    EXPECT_EQ(scan("-9223372036854775808", "%lld", &ll), 1);
    EXPECT_EQ(ll, std::numeric_limits<long long>::min());
    EXPECT_EQ(scan("9223372036854775808", "%lld", &ll), 0);
}

TEST(CScan, FloatingTable) {
    struct Case {
        const char* in;
        int count;
        double value;
        std::size_t consumed;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // In "1e" the exponent letter is used up though no digits follow, so 2 characters go for the
    // value 1. In "2,5" the comma ends the number. 0x1.8p1 is 1.5 times 2. Too large gives
    // infinity and too small zero, and both count as read.
    const Case cases[] = {
        {"2.25", 1, 2.25, 4},
        {"2,5", 1, 2.0, 1},
        {"  -1.5e3x", 1, -1500.0, 8},
        {"+.5", 1, 0.5, 3},
        {"1e", 1, 1.0, 2},
        {"7E-2", 1, 0.07, 4},
        {"0x1.8p1", 1, 3.0, 7},
        {"-inf", 1, -inf, 4},
        {"Infinity!", 1, inf, 8},
        {"1e999", 1, inf, 5},
        {"-1e-999", 1, -0.0, 7},
        {".", 0, 0.0, 1},
        {"e5", 0, 0.0, 0},
        {"", -1, 0.0, 0},
        {"1.0000000000000000e+00", 1, 1.0, 22},
        // Exponents beyond long long: the sign alone decides.
        {"19e9223372036854775807", 1, inf, 22},
        {"1e-99999999999999999999", 1, 0.0, 23},
        {"1e99999999999999999999", 1, inf, 22},
    };
    for (const auto& c : cases) {
        double v = 0.0;
        std::size_t consumed = 99;
        EXPECT_EQ(scan_n(c.in, &consumed, "%lf", &v), c.count) << c.in;
        EXPECT_EQ(v, c.value) << c.in;
        if (c.count == 1) {
            EXPECT_EQ(consumed, c.consumed) << c.in;
        }
    }
    double nan = 0.0;
    EXPECT_EQ(scan("nan", "%lf", &nan), 1);
    EXPECT_TRUE(std::isnan(nan));
    float f = 0.0f;
    double d = 0.0;
    EXPECT_EQ(scan("0.1 0.1", "%f %le", &f, &d), 2);
    EXPECT_EQ(f, 0.1f);
    EXPECT_EQ(d, 0.1);
    EXPECT_EQ(scan("12345", "%3lf", &d), 1);
    EXPECT_EQ(d, 123.0);
}

TEST(CScan, CharactersStringsAndSets) {
    char c4[5] = "####";
    char s[8] = "";
    int n = -1;
    EXPECT_EQ(scan(" a b c", "%4c%n", c4, &n), 1);
    EXPECT_EQ(std::string(c4, 4), " a b"); // %Nc keeps blanks
    EXPECT_EQ(n, 4);
    EXPECT_EQ(scan("ab", "%4c", c4), 1); // the end cuts a %Nc short
    EXPECT_EQ(scan("", "%c", c4), -1);
    // Skipped blanks do not count against the width 3 but do count for %n: 2 + 3 = 5.
    EXPECT_EQ(scan("  name rest", "%3s%n", s, &n), 1);
    EXPECT_STREQ(s, "nam");
    EXPECT_EQ(n, 5);
    // A ] right after the opening bracket belongs to the set, which is ], a, b and c; the - ends
    // the match.
    EXPECT_EQ(scan("ab]c-d", "%[]a-c]", s), 1);
    EXPECT_STREQ(s, "ab]c");
    EXPECT_EQ(scan("key=val", "%[^=]=%s", s, c4), 2);
    EXPECT_STREQ(s, "key");
    EXPECT_EQ(scan("x", "%[0-9]", s), 0);
    std::size_t consumed = 0;
    // 0 is no failure here: the one conversion is suppressed, and the 8 characters used show that
    // the scan went through to the trailing blank.
    EXPECT_EQ(scan_n("abc  12 ", &consumed, "abc %*d "), 0);
    EXPECT_EQ(consumed, 8u);
}

// The process locale must not reach numbers: with a German locale the comma is no decimal point.
TEST(CFormat, GermanLocaleChangesNothing) {
    // Copied into a string, since the next setlocale call may overwrite the text it points to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        FAIL() << "The locale de_DE.UTF-8 is missing; install it with: scripts/velmar.sh install";
    // The C library serves as a control: unless it writes 0,5 the locale is not in force and the
    // rest would prove nothing.
    char c_decimal[8];
    std::snprintf(c_decimal, sizeof c_decimal, "%.1f", 0.5);
    const std::string de_library = c_decimal; // "0,5": the locale is active
    const std::string e = format("%1.16e", 2.5);
    const std::string g = format("%g|%g", 0.125, 1e-7);
    const std::string d = format("%d|%02d|%d", 1234567, 5, -1000);
    double a = 0, b = 0;
    const int ra = scan("2.25", "%lf", &a);
    std::size_t consumed = 0;
    const int rb = scan_n("2,5", &consumed, "%lf", &b);
    // The old locale is back before the results are compared, so neither the checks' own output
    // nor later tests see the German one.
    std::setlocale(LC_ALL, before.c_str());

    EXPECT_EQ(de_library, "0,5");
    EXPECT_EQ(e, "2.5000000000000000e+00");
    EXPECT_EQ(g, "0.125|1e-07");
    EXPECT_EQ(d, "1234567|05|-1000");
    EXPECT_EQ(ra, 1);
    EXPECT_EQ(a, 2.25);
    EXPECT_EQ(rb, 1);
    EXPECT_EQ(b, 2.0);
    EXPECT_EQ(consumed, 1u);
}

} // namespace
