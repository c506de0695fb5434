/*
 * Writes a double as text with 17 significant digits, using integer arithmetic where it can be
 * exact in 128 bits. realToText splits the number into mantissa and binary exponent, estimates the
 * decimal exponent and lets scaleTo17Digits produce the digits, correcting the estimate if needed.
 * Values outside that range go to std::to_chars through generalPath. Neither way writes a
 * terminating zero; the returned end marks the length.
 */
#include "converter/real_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace mtl {

namespace {

using Wide = unsigned __int128;

// Powers of five up to the largest that fits in 63 bits.
constexpr auto kPow5 = [] {
    // The last entry is 5^27, about 7.45e18; 5^28 would pass 2^63.
    std::array<std::uint64_t, 28> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 5;
    return p;
}();

constexpr std::uint64_t kDigits16 = 10'000'000'000'000'000;  // 10^16
constexpr std::uint64_t kDigits17 = 100'000'000'000'000'000; // 10^17

// Every other value goes through the library's exact conversion.
char* generalPath(char* out, double v) {
    return std::to_chars(out, out + kRealTextMax, v, std::chars_format::scientific, 16).ptr;
}

constexpr auto kTwoDigits = [] {
    std::array<char, 200> t{};
    for (std::size_t i = 0; i < 100; ++i) {
        t[2 * i] = static_cast<char>('0' + i / 10);
        t[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return t;
}();

void twoDigits(char* p, std::uint32_t x) {
    std::memcpy(p, kTwoDigits.data() + 2 * x, 2);
}

// x < 10^8 as eight digits with leading zeros.
char* eightDigits(char* p, std::uint32_t x) {
    const std::uint32_t a = x / 10000;
    const std::uint32_t b = x % 10000;
    twoDigits(p, a / 100);
    twoDigits(p + 2, a % 100);
    twoDigits(p + 4, b / 100);
    twoDigits(p + 6, b % 100);
    return p + 8;
}

enum class Scaled { ok, too_small, too_large, unsupported };

// m * 2^e * 10^(16 - exponent) rounded to an integer, half to even, from the exact product; ok
// when the integer part before rounding has 17 digits.
Scaled scaleTo17Digits(std::uint64_t m, int e, int exponent, std::uint64_t& digits) {
    // 10^q is 5^q times 2^q, so only 5^q is multiplied and 2^q joins the shift. The table limits q
    // to 0 to 27, which means exponents from -11 to 16.
    const int q = 16 - exponent;
    if (q < 0 || q >= static_cast<int>(kPow5.size()))
        return Scaled::unsupported;
    // m < 2^53 and 5^q < 2^63: the product is exact in 128 bits.
    const Wide product = static_cast<Wide>(m) * kPow5[static_cast<std::size_t>(q)];
    const int shift = e + q;
    if (shift >= 0) {
        // m has its top bit at 2^52, so a larger shift exceeds 10^17 anyway; up to 10 the product
        // stays below 2^126.
        if (shift > 10)
            return Scaled::too_large;
        const Wide whole = product << shift;
        if (whole < kDigits16)
            return Scaled::too_small;
        if (whole >= kDigits17)
            return Scaled::too_large;
        digits = static_cast<std::uint64_t>(whole);
        return Scaled::ok;
    }
    const int s = -shift;
    // The product is below 2^116, so nothing would be left, and a shift by 128 or more is
    // undefined.
    if (s >= 127)
        return Scaled::too_small;
    const Wide whole = product >> s;
    if (whole < kDigits16)
        return Scaled::too_small;
    if (whole >= kDigits17)
        return Scaled::too_large;
    const Wide rest = product - (whole << s);
    const Wide half = Wide{1} << (s - 1);
    digits = static_cast<std::uint64_t>(whole);
    // Rounding up can reach 10^17 itself, which realToText puts right.
    if (rest > half || (rest == half && (digits & 1) != 0))
        ++digits;
    return Scaled::ok;
}

} // namespace

char* realToText(char* out, double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    // Infinities, NaN and subnormal numbers, which lack the implicit top bit added below.
    if (biased == 0x7ff || (biased == 0 && fraction != 0))
        return generalPath(out, v);
    char* p = out;
    if (negative)
        *p++ = '-';
    int exponent = 0;
    std::uint64_t digits = 0;
    // Only zero is left here; a negative zero keeps the sign already written.
    if (biased == 0) {
        for (char c : std::string_view("0.0000000000000000e+00"))
            *p++ = c;
        return p;
    }
    const std::uint64_t m = fraction | (std::uint64_t{1} << 52);
    // 1075 is the exponent bias 1023 plus the 52 fraction bits, as m is taken as an integer.
    const int e = biased - 1075;
    // 2^(e + 52) <= |v| < 2^(e + 53): the decimal exponent is this or one more.
    exponent = ((e + 52) * 78913) >> 18;
    Scaled s = scaleTo17Digits(m, e, exponent, digits);
    for (int tries = 0; tries < 2 && (s == Scaled::too_small || s == Scaled::too_large); ++tries) {
        exponent += s == Scaled::too_small ? -1 : 1;
        s = scaleTo17Digits(m, e, exponent, digits);
    }
    if (s != Scaled::ok)
        return generalPath(out, v);
    if (digits == kDigits17) {
        digits = kDigits16;
        ++exponent;
    }
    // One digit, the point and twice eight digits.
    const std::uint64_t high = digits / 100'000'000;
    *p++ = static_cast<char>('0' + high / 100'000'000);
    *p++ = '.';
    p = eightDigits(p, static_cast<std::uint32_t>(high % 100'000'000));
    p = eightDigits(p, static_cast<std::uint32_t>(digits % 100'000'000));
    *p++ = 'e';
    *p++ = exponent < 0 ? '-' : '+';
    // Two digits are enough: the exponent lies between -11 and 17 on this path.
    const int a = exponent < 0 ? -exponent : exponent;
    *p++ = static_cast<char>('0' + a / 10);
    *p++ = static_cast<char>('0' + a % 10);
    return p;
}

} // namespace mtl
