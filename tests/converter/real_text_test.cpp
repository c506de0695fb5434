// Real texts both ways against the library's exact conversions: the drawing file's reals must
// give the same bytes as "%1.16e", and DXF reals read the same values as std::from_chars.
#include "converter/dxf_reader.h"
#include "converter/real_text.h"
#include "converter_session.h"
#include "platform/base/c_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Compares realToText and dxfReadReal with the standard library. For writing, a value goes through
// viaRealText and viaLibrary and the two strings must be equal, first for chosen edge values and
// then for random ones. For reading, all texts form one input, and the values are taken from it in
// the order in which the texts were written.
std::string viaRealText(double v) {
    char text[mtl::kRealTextMax];
    return std::string(text, mtl::realToText(text, v));
}

// Precision 16 gives 17 significant digits. The longest result has 24 characters (sign, digit,
// point, 16 digits, e, sign, three exponent digits), so it fits the buffer. to_chars writes no
// terminating zero, hence the string is made from the two ends.
std::string viaLibrary(double v) {
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 16);
    return std::string(text, r.ptr);
}

TEST(RealText, EdgeValuesMatchTheFormatEngine) {
    // In 1e15 + 0.25 the digits are 1000000000000000.25, and the 18th is an exact 5: rounding to
    // even keeps .2, while .75 goes up to .8. Zero is listed with both signs because the text must
    // keep the minus.
    const double cases[] = {
        0.0, -0.0, 1.0, -1.0, 0.1, 0.125, 2.5, 123.125, -999.5, 1.0 / 3.0,
        // Exact ties at the 18th digit round half to even.
        1e15 + 0.25, 1e15 + 0.75, 4503599627370497.5,
        // Rounding that carries into a new decade.
        9.99999999999999999, 99999999999999.99, std::nextafter(1e17, 0.0), 1e16, 1e17, 1e-11,
        9.9999999999999999e-12, 1e-300, 1e300, std::numeric_limits<double>::max(),
        std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()};
    for (double v : cases) {
        SCOPED_TRACE(viaLibrary(v));
        EXPECT_EQ(viaRealText(v), viaLibrary(v));
        if (std::isfinite(v)) {
            EXPECT_EQ(viaRealText(v), platform::format("%1.16e", v));
        }
    }
    for (int k = -20; k <= 20; ++k) {
        const double p = std::pow(10.0, k);
        // The decimal exponent changes around a power of ten, so the neighbours on both sides are
        // tried as well as the power itself.
        for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), -p}) {
            SCOPED_TRACE(viaLibrary(v));
            EXPECT_EQ(viaRealText(v), viaLibrary(v));
        }
    }
}

TEST(RealText, RandomValuesMatchTheLibrary) {
    // The fixed seed makes a failure repeatable.
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> coordinate(-1e6, 1e6);
    long mismatches = 0;
    auto check = [&mismatches](double v) {
        // The counter goes up only when the texts differ. Five differences are printed in full,
        // the others are just counted for the check at the end.
        if (viaRealText(v) != viaLibrary(v) && ++mismatches <= 5) {
            ADD_FAILURE() << viaLibrary(v) << " gave " << viaRealText(v);
        }
    };
    for (int i = 0; i < 100000; ++i) {
        // Any 64 bits are a double, so this reaches denormals, infinities and NaN too. Comparing
        // texts works for NaN, where comparing values would not.
        check(std::bit_cast<double>(random()));
        const double c = coordinate(random);
        check(c);
        // Eighths have short, exact decimal forms, unlike most of the raw coordinates.
        check(std::round(c * 8.0) / 8.0);
        check(c * 1e-9);
        check(c * 1e10);
    }
    // Values a quarter apart near 2^52, where ties at the 18th digit occur.
    for (long a = 1; a < 20000; a += 3)
        check(1e15 + static_cast<double>(a) * 0.25);
    EXPECT_EQ(mismatches, 0);
}

// Value lines of many forms, each read through the reader and compared bit for bit.
TEST(RealText, ReadValuesMatchTheLibrary) {
    // 9007199254740993 is 2^53 + 1 and has no double of its own; the tie goes to the even
    // neighbour ending in 2. 12345678901234567890 is too large for a signed 64-bit integer. In
    // "1.5e" the exponent has no digits, so from_chars stops before the e and gives 1.5.
    std::vector<std::string> texts = {"0",
                                      "-0.0",
                                      "0.125",
                                      ".5",
                                      "-.5",
                                      "7.",
                                      "123.125",
                                      "9007199254740992",
                                      "9007199254740993",
                                      "0.1",
                                      "0.30000000000000004",
                                      "1234567890123456789",
                                      "12345678901234567890",
                                      "0.0000000000000000000001",
                                      "0.00000000000000000000001",
                                      "1e5",
                                      "2.5E-3",
                                      "1.5e",
                                      "007.250"};
    std::mt19937_64 random(17);
    std::uniform_int_distribution<long long> mantissa(-99999999999LL, 99999999999LL);
    std::uniform_int_distribution<int> decimals(0, 12);
    for (int i = 0; i < 20000; ++i) {
        std::string t = std::to_string(mantissa(random));
        const int k = decimals(random);
        const std::size_t digits = t[0] == '-' ? 1 : 0;
        // The point goes in only if at least one digit stays before it. With k = 2, -1234 becomes
        // -12.34, but -12 stays as it is. Here digits is the length of the sign.
        if (k > 0 && t.size() > digits + static_cast<std::size_t>(k))
            t.insert(t.size() - static_cast<std::size_t>(k), ".");
        texts.push_back(t);
    }
    std::string input;
    for (const std::string& t : texts)
        input += t + "\r\n";
    converter_test::Session session;
    session.input(input);
    // Each call has to take exactly one line; one line too many or too few would shift all the
    // values after it.
    for (const std::string& t : texts) {
        double expected = 0.0;
        std::from_chars(t.data(), t.data() + t.size(), expected);
        // Starts at a value other than 0, so that a call which sets nothing does not pass for the
        // first text, "0".
        double read = -1.0;
        mtl::dxfReadReal(read);
        // Comparing the bits tells -0.0 from 0.0, which == takes as equal.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(expected)) << t;
    }
}

} // namespace
