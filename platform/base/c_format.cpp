// The printf and scanf engines. Digits of floating-point numbers come from std::to_chars and
// std::from_chars, which never consult the locale; the C rules around them (signs, padding,
// "%g" style choice and trailing zeros, "#", the scanf input grammar) are applied here.
#include "platform/base/c_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace platform {

namespace {

// A va_list wrapped in a struct can be passed by reference on every ABI.
struct VaArgs {
    // Helpers that take the struct by reference advance this one list, so arguments are used up in
    // the order the format names them.
    std::va_list ap;
};

// Takes an int so that the scanner's -1 and -2 can be passed in and count as no space. The range
// from tab to carriage return also covers line feed, vertical tab and form feed.
bool is_space(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool is_digit(int c) {
    return c >= '0' && c <= '9';
}
char to_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
char to_upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
bool is_floating_conversion(char c) {
    return c != '\0' && std::string_view("eEfFgGaA").find(c) != std::string_view::npos;
}

// Reads a decimal number from the format, saturating instead of overflowing.
int read_format_number(const char*& f) {
    // f stops at the first non-digit, and no digits at all give 0: "12d" goes 1, 12 and leaves f
    // at 'd', while the "." of "%.f" gives precision 0.
    long long v = 0;
    while (is_digit(static_cast<unsigned char>(*f))) {
        v = std::min<long long>(v * 10 + (*f - '0'), std::numeric_limits<int>::max());
        ++f;
    }
    return static_cast<int>(v);
}

// L and ll stay apart because a floating conversion takes a long double for L only, although
// with_length_types() maps both to long long.
enum class Length { none, hh, h, l, ll, z, j, t, L };

// Advances f past the modifier, or leaves it in place when there is none: "hhd" gives hh, "hd"
// gives h, and both leave f at 'd'.
Length read_length(const char*& f) {
    struct Entry {
        char letter;
        Length once;
        Length twice; // "hh", "ll"
    };
    static constexpr Entry table[] = {{'h', Length::h, Length::hh},  {'l', Length::l, Length::ll},
                                      {'q', Length::ll, Length::ll}, {'z', Length::z, Length::z},
                                      {'j', Length::j, Length::j},   {'t', Length::t, Length::t},
                                      {'L', Length::L, Length::L}};
    for (const Entry& e : table) {
        if (*f != e.letter)
            continue;
        ++f;
        // Equal entries mean the letter has no double form, so a second 'z' stays in the format
        // and is taken as the conversion character.
        if (e.twice != e.once && *f == e.letter) {
            ++f;
            return e.twice;
        }
        return e.once;
    }
    return Length::none;
}

// Calls fn.template operator()<Signed, Unsigned>() with the integer types a length names.
template <class Fn>
decltype(auto) with_length_types(Length len, Fn&& fn) {
    // The return type is deduced once for the whole function, so every branch must return the same
    // type; the callers' lambdas cast to a common type, return bool or return nothing.
    switch (len) {
    case Length::hh:
        return fn.template operator()<signed char, unsigned char>();
    case Length::h:
        return fn.template operator()<short, unsigned short>();
    case Length::l:
        return fn.template operator()<long, unsigned long>();
    case Length::ll:
    case Length::L:
        return fn.template operator()<long long, unsigned long long>();
    case Length::z:
        return fn.template operator()<std::make_signed_t<std::size_t>, std::size_t>();
    case Length::j:
        return fn.template operator()<std::intmax_t, std::uintmax_t>();
    case Length::t:
        return fn.template operator()<std::ptrdiff_t, std::make_unsigned_t<std::ptrdiff_t>>();
    default:
        return fn.template operator()<int, unsigned>();
    }
}

// ---------------------------------------------------------------------------------------------
// printf

struct Spec {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alt = false;
    // Has no effect together with left, and format_integer() drops it when a precision is given.
    bool zero = false;
    int width = 0;
    int prec = -1; // -1: not given
    Length len = Length::none;
    char conv = 0;
};

// Appends prefix (sign, "0x"), `zeros` zeros and body, padded to the field width. Zero padding
// goes between prefix and body; it is asked for only where C allows it.
void emit(std::string& out, const Spec& s, std::string_view prefix, std::size_t zeros,
          std::string_view body, bool zero_pad) {
    // For "%05d" of -42 the prefix is "-" and the body "42", so the length is 3 and fill is 2: the
    // zeros go after the sign and give "-0042". With '-' the same fill becomes trailing spaces,
    // whatever zero_pad says.
    const std::size_t len = prefix.size() + zeros + body.size();
    const std::size_t width = static_cast<std::size_t>(s.width);
    const std::size_t fill = width > len ? width - len : 0;
    if (fill > 0 && !s.left && !zero_pad)
        out.append(fill, ' ');
    out.append(prefix);
    if (fill > 0 && !s.left && zero_pad)
        out.append(fill, '0');
    out.append(zeros, '0');
    out.append(body);
    if (fill > 0 && s.left)
        out.append(fill, ' ');
}

// Works on the magnitude alone, so the same steps serve signed and unsigned values of every
// length; the sign comes back only as a prefix for d and i.
void format_integer(std::string& out, const Spec& s, std::uintmax_t magnitude, bool negative) {
    int base = 10;
    if (s.conv == 'o')
        base = 8;
    else if (s.conv == 'x' || s.conv == 'X' || s.conv == 'p')
        base = 16;
    char digits[80];
    char* end = std::to_chars(digits, digits + sizeof digits, magnitude, base).ptr;
    std::size_t n = static_cast<std::size_t>(end - digits);
    if (s.conv == 'X')
        std::transform(digits, end, digits, to_upper);
    // An explicit precision of 0 prints the value 0 as no digits at all; width and sign still
    // apply.
    if (s.prec == 0 && magnitude == 0)
        n = 0;
    // Precision is a minimum digit count: "%.5d" of 42 has n = 2 and gets 3 zeros, "00042".
    std::size_t zeros = 0;
    if (s.prec > 0 && static_cast<std::size_t>(s.prec) > n)
        zeros = static_cast<std::size_t>(s.prec) - n;
    // '#' makes an octal number start with 0, but adds no second one: 8 gives "010", 0 stays "0",
    // and "%#.3o" of 8 already has its zero from the precision. The n == 0 case makes "%#.0o" of 0
    // print "0".
    if (s.conv == 'o' && s.alt && zeros == 0 && (n == 0 || digits[0] != '0'))
        zeros = 1;
    std::string_view prefix;
    if (s.conv == 'd' || s.conv == 'i') {
        if (negative)
            prefix = "-";
        else if (s.plus)
            prefix = "+";
        else if (s.space)
            prefix = " ";
    } else if (s.conv == 'p' || (s.alt && magnitude != 0 && s.conv == 'x')) {
        // A pointer gets the prefix even without '#', while "%#x" of 0 prints a bare "0".
        prefix = "0x";
    } else if (s.alt && magnitude != 0 && s.conv == 'X') {
        prefix = "0X";
    }
    // A precision turns the '0' flag off: "%08.3d" of 5 gives five spaces and "005".
    emit(out, s, prefix, zeros, std::string_view(digits, n), s.zero && s.prec < 0);
}

// Position of the exponent letter in a to_chars result, or its end.
std::size_t exponent_pos(std::string_view body, char letter) {
    // Returning the full length when there is no exponent lets the callers treat fixed notation as
    // a text that is all mantissa.
    const std::size_t p = body.find(letter);
    return p == std::string_view::npos ? body.size() : p;
}

template <class F>
void format_floating(std::string& out, const Spec& s, F value) {
    // The sign bit is tested rather than value < 0, so that negative zero prints as "-0.000000".
    const bool negative = std::signbit(value);
    const bool upper = s.conv == 'E' || s.conv == 'F' || s.conv == 'G' || s.conv == 'A';
    std::string prefix = negative ? "-" : s.plus ? "+" : s.space ? " " : "";
    if (!std::isfinite(value)) {
        // Infinity and NaN are padded with spaces even under the '0' flag, and precision has no
        // effect on them.
        emit(out, s, prefix, 0,
             std::isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf"), false);
        return;
    }
    // The digits are made from the absolute value and the sign stays in the prefix, which is what
    // lets emit() put zero padding between the two.
    const F a = std::fabs(value);
    const char kind = to_lower(s.conv);
    const int prec = s.prec < 0 ? 6 : s.prec;
    // Room for the integer digits of the largest value, the point, the precision and an exponent.
    const std::size_t room =
        static_cast<std::size_t>(prec) + (std::numeric_limits<F>::max_exponent10 + 40);
    // With an IEEE double max_exponent10 is 308, so room is the precision plus 348 and the stack
    // buffer serves precisions up to 164. Beyond that, or for a long double with a larger range,
    // the string takes over.
    std::array<char, 512> small;
    std::string large;
    char* buf = small.data();
    if (room > small.size()) {
        large.resize(room);
        buf = large.data();
    }
    char* const buf_end = buf + room;
    std::size_t n = 0;
    // Moves the tail one byte to the right and grows n. The to_chars calls are given buf_end - 1
    // as their limit, which keeps one byte free for this point.
    auto insert_point_before = [&](std::size_t pos) {
        std::memmove(buf + pos + 1, buf + pos, n - pos);
        buf[pos] = '.';
        ++n;
    };
    switch (kind) {
    case 'f':
        n = static_cast<std::size_t>(
            std::to_chars(buf, buf_end - 1, a, std::chars_format::fixed, prec).ptr - buf);
        if (s.alt && prec == 0)
            buf[n++] = '.';
        break;
    case 'e':
        n = static_cast<std::size_t>(
            std::to_chars(buf, buf_end - 1, a, std::chars_format::scientific, prec).ptr - buf);
        // The point belongs to the mantissa, so it goes before the exponent: "%#.0e" of 100000
        // turns "1e+05" into "1.e+05".
        if (s.alt && prec == 0)
            insert_point_before(exponent_pos({buf, n}, 'e'));
        break;
    case 'g': {
        // C's style choice: with P significant digits and X the exponent of the "%e" form,
        // use "%f" with P - 1 - X decimals when P > X >= -4, else "%e" with P - 1 decimals.
        const int p = prec == 0 ? 1 : prec;
        // The exponent is taken from the already rounded text, not from the value: 999999.9 with 6
        // digits becomes "1.00000e+06", so X is 6 and the exponent style stays.
        n = static_cast<std::size_t>(
            std::to_chars(buf, buf_end - 1, a, std::chars_format::scientific, p - 1).ptr - buf);
        const std::size_t epos = exponent_pos({buf, n}, 'e');
        int x = 0;
        // std::from_chars accepts a minus sign but no plus sign, so "e+05" is read from behind the
        // plus and "e-05" from the minus.
        std::from_chars(buf + epos + (buf[epos + 1] == '+' ? 2 : 1), buf + n, x);
        // With P = 6, 100000 has X = 5 and is printed again with 0 decimals, while 0.0001 has X =
        // -4 and gets 9 decimals, "0.000100000", before its zeros are cut.
        if (p > x && x >= -4)
            n = static_cast<std::size_t>(
                std::to_chars(buf, buf_end - 1, a, std::chars_format::fixed, p - 1 - x).ptr - buf);
        // Searched again because the buffer may now hold the fixed form, where the mantissa runs
        // to the end.
        std::size_t mant_end = exponent_pos({buf, n}, 'e');
        const std::size_t point = std::string_view(buf, mant_end).find('.');
        if (!s.alt) {
            // Zeros are cut only behind a point, so "100000" keeps its own. In "1.50000e+10" cut
            // moves from 7 back to 3 and the exponent closes up, giving "1.5e+10"; if no decimal
            // is left, the point goes as well.
            if (point != std::string_view::npos) {
                std::size_t cut = mant_end;
                while (cut > point + 1 && buf[cut - 1] == '0')
                    --cut;
                if (cut == point + 1)
                    cut = point;
                std::memmove(buf + cut, buf + mant_end, n - mant_end);
                n -= mant_end - cut;
            }
        } else if (point == std::string_view::npos) {
            // Under '#' the zeros stay and there is always a point: "%#.1g" of 5 gives "5.".
            insert_point_before(mant_end);
        }
        break;
    }
    default: { // 'a'
        // Without a precision to_chars writes the shortest hexadecimal digits that give the value
        // back exactly; the default of 6 does not apply here.
        auto r = s.prec < 0 ? std::to_chars(buf, buf_end - 1, a, std::chars_format::hex)
                            : std::to_chars(buf, buf_end - 1, a, std::chars_format::hex, prec);
        n = static_cast<std::size_t>(r.ptr - buf);
        if (s.alt && std::string_view(buf, n).find('.') == std::string_view::npos)
            insert_point_before(exponent_pos({buf, n}, 'p'));
        // to_chars writes no "0x". Keeping it in the prefix puts zero padding behind it, as in
        // "0x001.8p+0".
        prefix += upper ? "0X" : "0x";
        break;
    }
    }
    if (upper)
        std::transform(buf, buf + n, buf, to_upper);
    // Unlike with integers, a precision does not switch zero padding off here.
    emit(out, s, prefix, 0, std::string_view(buf, n), s.zero);
}

// Reads an argument of type T (types narrower than int arrive promoted to int).
template <class T>
T int_arg(VaArgs& va) {
    using Passed = std::conditional_t<(sizeof(T) < sizeof(int)), int, T>;
    // Casting back cuts a promoted value to the named type: "%hhd" of 300 prints 44.
    return static_cast<T>(va_arg(va.ap, Passed));
}

// The value is read at the width the length names and only then widened; reading another width
// would put all later arguments out of step.
std::intmax_t signed_integer_arg(VaArgs& va, Length len) {
    return with_length_types(
        len, [&]<class S, class U>() { return static_cast<std::intmax_t>(int_arg<S>(va)); });
}

// Converting through the unsigned type of the same width keeps "%x" of -1 at the digits of an
// unsigned int instead of those of the widest type.
std::uintmax_t unsigned_integer_arg(VaArgs& va, Length len) {
    return with_length_types(
        len, [&]<class S, class U>() { return static_cast<std::uintmax_t>(int_arg<U>(va)); });
}

// Serves %n of both engines: the argument is a pointer to the signed type of the length, and a
// count too large for it is cut by the cast.
void store_count(VaArgs& va, Length len, std::size_t count) {
    with_length_types(len, [&]<class S, class U>() { *va_arg(va.ap, S*) = static_cast<S>(count); });
}

// A wide character as one byte: ASCII passes, anything else becomes '?'.
char narrow(std::uint32_t wc) {
    return wc < 0x80 ? static_cast<char>(wc) : '?';
}

// Walks the format once, copying literal runs and handing each parsed Spec to its formatter. A
// string argument must not point into out, because padding or earlier output may move its storage.
void format_engine(std::string& out, const char* fmt, VaArgs& va) {
    // out may already hold text; %n counts only what this call has added.
    const std::size_t start = out.size();
    const char* f = fmt;
    while (*f != '\0') {
        if (*f != '%') {
            const char* lit = f;
            while (*f != '\0' && *f != '%')
                ++f;
            out.append(lit, static_cast<std::size_t>(f - lit));
            continue;
        }
        // Kept so that an unfinished or unknown conversion can be copied out from its '%'.
        const char* spec_start = f++;
        Spec s;
        for (;; ++f) {
            if (*f == '-')
                s.left = true;
            else if (*f == '+')
                s.plus = true;
            else if (*f == ' ')
                s.space = true;
            else if (*f == '#')
                s.alt = true;
            else if (*f == '0')
                s.zero = true;
            else
                break;
        }
        if (*f == '*') {
            ++f;
            const int w = va_arg(va.ap, int);
            // A negative width argument means left alignment: -5 acts like the flag '-' with width
            // 5. The smallest int has no positive counterpart, so it becomes the largest one.
            if (w < 0) {
                s.left = true;
                s.width =
                    w == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -w;
            } else {
                s.width = w;
            }
        } else {
            s.width = read_format_number(f);
        }
        if (*f == '.') {
            ++f;
            if (*f == '*') {
                ++f;
                const int p = va_arg(va.ap, int);
                // A negative precision argument counts as none given, so "%.*f" with -1 prints the
                // default 6 decimals.
                s.prec = p < 0 ? -1 : p;
            } else {
                s.prec = read_format_number(f);
            }
        }
        s.len = read_length(f);
        s.conv = *f;
        // The format ended inside a conversion: the rest is copied as it stands, and f is not
        // moved past the terminator.
        if (s.conv == '\0') {
            out.append(spec_start);
            break;
        }
        ++f;
        if (is_floating_conversion(s.conv)) {
            // A float arrives promoted to double, so only L changes the type that is read; the
            // other lengths make no difference.
            if (s.len == Length::L)
                format_floating(out, s, va_arg(va.ap, long double));
            else
                format_floating(out, s, va_arg(va.ap, double));
            continue;
        }
        switch (s.conv) {
        case 'd':
        case 'i': {
            const std::intmax_t v = signed_integer_arg(va, s.len);
            // Negating in unsigned arithmetic also works for the smallest value, whose magnitude
            // does not fit the signed type.
            const std::uintmax_t mag =
                v < 0 ? std::uintmax_t{0} - static_cast<std::uintmax_t>(v) : std::uintmax_t(v);
            format_integer(out, s, mag, v < 0);
            break;
        }
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            format_integer(out, s, unsigned_integer_arg(va, s.len), false);
            break;
        case 'p': {
            const void* p = va_arg(va.ap, void*);
            if (p == nullptr) {
                emit(out, s, "", 0, "(nil)", false);
            } else {
                // Dropping the precision keeps it from adding zeros to an address or switching off
                // the '0' flag.
                s.prec = -1;
                format_integer(out, s, reinterpret_cast<std::uintptr_t>(p), false);
            }
            break;
        }
        case 'c': {
            const int c = va_arg(va.ap, int);
            const char ch =
                s.len == Length::l ? narrow(static_cast<std::uint32_t>(c)) : static_cast<char>(c);
            // Passed with length 1 rather than as a C string, so a zero byte is written like any
            // other.
            emit(out, s, "", 0, std::string_view(&ch, 1), false);
            break;
        }
        case 's': {
            const std::size_t max =
                s.prec < 0 ? std::numeric_limits<std::size_t>::max() : std::size_t(s.prec);
            if (s.len == Length::l) {
                const wchar_t* w = va_arg(va.ap, const wchar_t*);
                std::string text;
                // Each wide character becomes one byte, so the size of text is also the number of
                // characters taken and can be held against the precision. A null pointer prints as
                // empty.
                for (; w != nullptr && *w != 0 && text.size() < max; ++w)
                    text += narrow(static_cast<std::uint32_t>(*w));
                emit(out, s, "", 0, text, false);
                break;
            }
            const char* str = va_arg(va.ap, const char*);
            // A null pointer prints as "(null)" only if the precision has room for all 6
            // characters; it is never shown in part.
            if (str == nullptr)
                str = max >= 6 ? "(null)" : "";
            // strnlen looks at no more than max bytes, so "%.4s" may be given an array of 4
            // characters without a terminator.
            emit(out, s, "", 0, std::string_view(str, ::strnlen(str, max)), false);
            break;
        }
        case 'n':
            store_count(va, s.len, out.size() - start);
            break;
        case '%':
            // Flags, width and precision in front of the second '%' are parsed but have no effect.
            out += '%';
            break;
        default: // unknown conversion: written as it stands
            // f already stands behind the conversion character, so the copy includes it. No
            // argument is read for the conversion itself.
            out.append(spec_start, static_cast<std::size_t>(f - spec_start));
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// scanf

class StringSource final : public ScanSource {
public:
    explicit StringSource(std::string_view in) : in_(in) {}
    // Bytes come out as 0 to 255, which keeps a 0xFF byte apart from the -1 for the end. A zero
    // byte in the view is ordinary input.
    int get() override { return pos_ < in_.size() ? static_cast<unsigned char>(in_[pos_++]) : -1; }
    // Only steps back, so it must follow a get() that delivered a byte; Scanner::unget() sees to
    // that.
    void unget(int) override { --pos_; }

private:
    std::string_view in_;
    std::size_t pos_ = 0;
};

// Matches input against a format with one byte of look-ahead: a scan method reads until a byte no
// longer fits and gives that one back. run() sets left_ before each conversion; consumed_ and
// done_ add up over the whole call.
class Scanner {
public:
    Scanner(ScanSource& src, VaArgs& va) : src_(src), va_(va) {}

    int run(const char* fmt);
    std::size_t consumed() const { return consumed_; }

private:
    enum class Outcome { ok, matching_failure, input_failure };

    int get() {
        // The end of input is not counted, so consumed_ holds just the bytes taken and not given
        // back.
        const int c = src_.get();
        if (c >= 0)
            ++consumed_;
        return c;
    }
    void unget(int c) {
        // The negative marks for the end and for a used-up width are ignored, so callers can hand
        // back whatever stopped them without checking. left_ is not restored, hence a field is
        // finished once its last byte went back.
        if (c >= 0) {
            src_.unget(c);
            --consumed_;
        }
    }
    // Next byte of a field of limited width; -2 once the width is used up (nothing read then).
    int next() {
        // A value other than -1 lets scan_chars() tell a used-up width from the end of input.
        if (left_ == 0)
            return -2;
        --left_;
        return get();
    }
    // Skips white space; false at the end of input.
    bool skip_space() {
        // Reads with get(), not next(), so leading space does not use up the field width.
        int c = get();
        while (is_space(c))
            c = get();
        unget(c);
        return c >= 0;
    }

    Outcome scan_integer(char conv, Length len, bool suppress);
    Outcome scan_floating(Length len, bool suppress);
    Outcome scan_chars(char conv, Length len, bool suppress, const char*& f);

    ScanSource& src_;
    VaArgs& va_;
    std::size_t consumed_ = 0;
    std::size_t left_ = 0;
    // Counts stored conversions; suppressed ones and %n are left out.
    int done_ = 0;
};

// Checks the range before it takes the pointer argument, so a value that does not fit leaves the
// target untouched. The scan ends there, so the argument left in the list is not missed.
template <class T>
bool store_if_fits(VaArgs& va, std::uintmax_t mag, bool negative) {
    using U = std::make_unsigned_t<T>;
    if constexpr (std::is_signed_v<T>) {
        // The negative side reaches one further: for a 32-bit int the limit is 2147483647, or
        // 2147483648 after a minus sign.
        const std::uintmax_t limit = negative ? std::uintmax_t(std::numeric_limits<T>::max()) + 1
                                              : std::uintmax_t(std::numeric_limits<T>::max());
        if (mag > limit)
            return false;
        // The negation is done in the unsigned type, since the magnitude of the smallest value has
        // no positive form in T.
        const U bits = static_cast<U>(negative ? U(0) - static_cast<U>(mag) : static_cast<U>(mag));
        *va_arg(va.ap, T*) = static_cast<T>(bits);
    } else {
        // An unsigned target accepts "-0" but no other negative number; "-1" is a matching
        // failure.
        if ((negative && mag != 0) || mag > std::numeric_limits<T>::max())
            return false;
        *va_arg(va.ap, T*) = static_cast<T>(mag);
    }
    return true;
}

// Stores an integer into the target its length names, if the value fits there.
template <bool is_signed>
bool store_integer(VaArgs& va, Length len, std::uintmax_t mag, bool negative) {
    return with_length_types(len, [&]<class S, class U>() {
        return store_if_fits<std::conditional_t<is_signed, S, U>>(va, mag, negative);
    });
}

int digit_value(int c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    // Larger than any base in use, so a non-digit, the end of input and a used-up width all stop
    // the digit loop.
    return 99;
}

// Base 0 stands for "decide by the prefix". Under %i "0x1F" gives 31, "017" switches to base 8 and
// gives 1 * 8 + 7 = 15, and "17" falls through to base 10.
Scanner::Outcome Scanner::scan_integer(char conv, Length len, bool suppress) {
    int base = conv == 'o'                                   ? 8
               : (conv == 'x' || conv == 'X' || conv == 'p') ? 16
               : conv == 'i'                                 ? 0
                                                             : 10;
    int c = next();
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = next();
    }
    bool digits = false;
    if (c == '0' && (base == 0 || base == 16)) {
        // The leading 0 is a digit in its own right, so a plain "0" is a complete number even
        // though the loop below finds nothing more.
        digits = true;
        c = next();
        if (c == 'x' || c == 'X') {
            base = 16;
            c = next();
        } else if (base == 0) {
            base = 8;
        }
    }
    if (base == 0)
        base = 10;
    std::uintmax_t mag = 0;
    bool overflow = false;
    for (int d = digit_value(c); d < base; d = digit_value(c)) {
        digits = true;
        // Tests before multiplying, so mag never wraps. With a 64-bit maximum of
        // 18446744073709551615, a mag of 1844674407370955161 may still take the digit 5 but not 6.
        // After an overflow the loop goes on, so the rest of the digits is consumed too.
        if (mag >
            (std::numeric_limits<std::uintmax_t>::max() - std::uintmax_t(d)) / std::uintmax_t(base))
            overflow = true;
        else
            mag = mag * std::uintmax_t(base) + std::uintmax_t(d);
        c = next();
    }
    unget(c);
    if (!digits)
        return Outcome::matching_failure;
    // Comes before the overflow test: a suppressed field only has to look like a number, whatever
    // its size.
    if (suppress)
        return Outcome::ok;
    if (overflow)
        return Outcome::matching_failure;
    bool stored;
    if (conv == 'p') {
        if (negative || mag > std::numeric_limits<std::uintptr_t>::max())
            return Outcome::matching_failure;
        *va_arg(va_.ap, void**) = reinterpret_cast<void*>(static_cast<std::uintptr_t>(mag));
        stored = true;
    } else if (conv == 'd' || conv == 'i') {
        stored = store_integer<true>(va_, len, mag, negative);
    } else {
        stored = store_integer<false>(va_, len, mag, negative);
    }
    if (!stored)
        return Outcome::matching_failure;
    ++done_;
    return Outcome::ok;
}

// word must be in lower case and longer than i. The test for c >= 0 keeps the end marks from being
// cast to a character.
bool matches_word(int c, const char* word, std::size_t i) {
    return c >= 0 && to_lower(static_cast<char>(c)) == word[i];
}

// text carries no sign and, for hex, no "0x", since from_chars would not accept that prefix. The
// sign is applied at the end and so reaches zero and infinity as well.
template <class F>
void store_floating(VaArgs& va, const std::string& text, bool negative, bool hex) {
    F v{};
    const char* first = text.data();
    const char* last = first + text.size();
    const auto r =
        std::from_chars(first, last, v, hex ? std::chars_format::hex : std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond the type's range: infinity, or zero below it, as the C library answers. The
        // decimal exponent of the first significant digit decides which.
        long long exp10 = 0;
        // Power of ten of the first non-zero digit: "123" gives 2, and "0.001" gives -3, two for
        // the zeros behind the point and one for the digit itself.
        long long lead = 0;
        bool seen_point = false;
        bool seen_digit = false;
        const char* p = first;
        for (; p != last && *p != 'e' && *p != 'E' && *p != 'p' && *p != 'P'; ++p) {
            if (*p == '.') {
                seen_point = true;
            } else if (!seen_digit && *p == '0') {
                if (seen_point)
                    --lead;
            } else {
                if (!seen_digit && seen_point)
                    --lead;
                if (!seen_point && seen_digit)
                    ++lead;
                seen_digit = true;
            }
        }
        if (p != last) {
            // from_chars takes no plus sign, so it is stepped over; a minus sign stays and is
            // parsed.
            const char* digits = p + 1 + (p[1] == '+' ? 1 : 0);
            // An exponent beyond long long only tells its sign; both summands stay far from
            // overflow (lead is bounded by the text length).
            constexpr long long huge = std::numeric_limits<long long>::max() / 4;
            if (std::from_chars(digits, last, exp10).ec == std::errc::result_out_of_range)
                exp10 = *digits == '-' ? -huge : huge;
            exp10 = std::clamp(exp10, -huge, huge);
            if (hex)
                exp10 = exp10 / 3; // binary to decimal magnitude is enough to tell the side
        }
        // A rough exponent is enough, because only values far from 1 get here: for a double
        // "1e400" gives 0 + 400 and infinity, "0.001e-400" gives -3 - 400 and zero.
        v = lead + exp10 >= 0 ? std::numeric_limits<F>::infinity() : F(0);
    }
    *va_arg(va.ap, F*) = negative ? -v : v;
}

// Gathers the field as text in the form from_chars accepts and leaves the conversion to
// store_floating(); infinity and NaN are stored directly. "-0x1.8p1" yields negative, hex and the
// text "1.8p1", which is stored as -3.
Scanner::Outcome Scanner::scan_floating(Length len, bool suppress) {
    std::string text;
    bool negative = false;
    bool hex = false;
    int c = next();
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = next();
    }
    bool special = false;
    if (matches_word(c, "inf", 0) || matches_word(c, "nan", 0)) {
        // "inf", "infinity" or "nan", any letter case; "infin" is no number.
        const char* word = matches_word(c, "inf", 0) ? "infinity" : "nan";
        std::size_t i = 0;
        for (; i < 3; ++i) {
            if (!matches_word(c, word, i))
                return unget(c), Outcome::matching_failure;
            c = next();
        }
        // After "inf" an 'i' commits to the long word, since only one byte can be given back. With
        // any other byte the short word stands: "info" reads as infinity and leaves the 'o'.
        if (word[3] != '\0' && matches_word(c, word, 3)) {
            for (; word[i] != '\0'; ++i) {
                if (!matches_word(c, word, i))
                    return unget(c), Outcome::matching_failure;
                c = next();
            }
        }
        text = word[0] == 'i' ? "inf" : "nan";
        special = true;
    } else {
        bool digits = false;
        if (c == '0') {
            digits = true;
            text += '0';
            c = next();
            if (c == 'x' || c == 'X') {
                // The zero belonged to the prefix, so text and digits start afresh; "0x" without a
                // hexadecimal digit behind it is then a matching failure.
                hex = true;
                text.clear();
                digits = false;
                c = next();
            }
        }
        // In hex 'e' is a digit, which is why the exponent letter below is 'p' there.
        auto is_mantissa_digit = [&](int ch) {
            return hex ? ch >= 0 && digit_value(ch) < 16 : is_digit(ch);
        };
        for (; is_mantissa_digit(c); c = next()) {
            digits = true;
            text += static_cast<char>(c);
        }
        if (c == '.') {
            text += '.';
            c = next();
            for (; is_mantissa_digit(c); c = next()) {
                digits = true;
                text += static_cast<char>(c);
            }
        }
        // One digit on either side of the point is enough: "5." and ".5" are numbers, "." is not.
        if (!digits)
            return unget(c), Outcome::matching_failure;
        // An exponent letter is consumed even without digits after it ("1e" reads as 1), as the
        // C library does.
        if (c == (hex ? 'p' : 'e') || c == (hex ? 'P' : 'E')) {
            // Held apart from text until a digit follows, because from_chars should not see a bare
            // exponent: "1e+" consumes three bytes and converts "1".
            std::string exponent(1, hex ? 'p' : 'e');
            c = next();
            if (c == '+' || c == '-') {
                exponent += static_cast<char>(c);
                c = next();
            }
            bool exp_digits = false;
            for (; is_digit(c); c = next()) {
                exp_digits = true;
                exponent += static_cast<char>(c);
            }
            if (exp_digits)
                text += exponent;
        }
    }
    unget(c);
    // A suppressed field is consumed and checked, but takes no argument and does not raise done_.
    if (suppress)
        return Outcome::ok;
    if (special) {
        const bool is_nan = text[0] == 'n';
        if (len == Length::l) {
            const double v = is_nan ? std::numeric_limits<double>::quiet_NaN()
                                    : std::numeric_limits<double>::infinity();
            *va_arg(va_.ap, double*) = negative ? -v : v;
        } else if (len == Length::L) {
            const long double v = is_nan ? std::numeric_limits<long double>::quiet_NaN()
                                         : std::numeric_limits<long double>::infinity();
            *va_arg(va_.ap, long double*) = negative ? -v : v;
        } else {
            const float v = is_nan ? std::numeric_limits<float>::quiet_NaN()
                                   : std::numeric_limits<float>::infinity();
            *va_arg(va_.ap, float*) = negative ? -v : v;
        }
    } else if (len == Length::l) {
        store_floating<double>(va_, text, negative, hex);
    } else if (len == Length::L) {
        store_floating<long double>(va_, text, negative, hex);
    } else {
        store_floating<float>(va_, text, negative, hex);
    }
    ++done_;
    return Outcome::ok;
}

// %c, %s and %[: bytes into a char array (%s and %[ add a NUL).
Scanner::Outcome Scanner::scan_chars(char conv, Length len, bool suppress, const char*& f) {
    // Used by %[ only: one flag for each byte value. f comes in behind the '[' and is moved past
    // the closing ']', so run() goes on after the set.
    std::array<bool, 256> set{};
    if (conv == '[') {
        bool invert = false;
        if (*f == '^') {
            invert = true;
            ++f;
        }
        const char* first = f;
        // A ']' right after '[' or '[^' belongs to the set.
        for (; *f != '\0' && (*f != ']' || f == first); ++f) {
            const unsigned char lo = static_cast<unsigned char>(*f);
            // "a-z" adds the whole range and skips two characters. A '-' right before the ']'
            // stands for itself, and in a descending range such as "z-a" the three characters are
            // added one by one.
            if (f[1] == '-' && f[2] != ']' && f[2] != '\0' &&
                static_cast<unsigned char>(f[2]) >= lo) {
                // The counter is wider than a byte, so a range ending at 255 still terminates.
                for (unsigned c = lo; c <= static_cast<unsigned char>(f[2]); ++c)
                    set[c] = true;
                f += 2;
            } else {
                set[lo] = true;
            }
        }
        if (*f == ']')
            ++f;
        if (invert)
            for (bool& b : set)
                b = !b;
    }
    char* dst = nullptr;
    wchar_t* wdst = nullptr;
    // The caller's array must hold the whole field, plus the terminator for %s and %[; only the
    // width in the format limits how much is stored.
    if (!suppress) {
        if (len == Length::l)
            wdst = va_arg(va_.ap, wchar_t*);
        else
            dst = va_arg(va_.ap, char*);
    }
    std::size_t count = 0;
    int c = next();
    for (; c >= 0; c = next()) {
        const bool take = conv == 'c' ? true : conv == 's' ? !is_space(c) : set[std::size_t(c)];
        if (!take)
            break;
        if (dst != nullptr)
            dst[count] = static_cast<char>(c);
        // Bytes are widened one by one; multibyte sequences are not decoded.
        if (wdst != nullptr)
            wdst[count] = static_cast<wchar_t>(c);
        ++count;
    }
    if (conv != 'c')
        unget(c);
    // With nothing taken, -1 means the input was at its end, while -2 or a real byte means it did
    // not match. The target array is then left unwritten, without even a terminator.
    if (count == 0)
        return c == -1 ? Outcome::input_failure : Outcome::matching_failure;
    if (suppress)
        return Outcome::ok;
    if (conv != 'c') {
        if (dst != nullptr)
            dst[count] = '\0';
        if (wdst != nullptr)
            wdst[count] = 0;
    }
    ++done_;
    return Outcome::ok;
}

// Returns the number of stored conversions, or -1 if the input ends before the first. For "12 abc"
// with "%d %s", %d reads 12 and gives back the space, the format's space skips it, %s stores
// "abc", and the result is 2 with 6 bytes consumed.
int Scanner::run(const char* fmt) {
    const char* f = fmt;
    auto input_failure = [&] { return done_ == 0 ? -1 : done_; };
    while (*f != '\0') {
        const unsigned char fc = static_cast<unsigned char>(*f);
        if (is_space(fc)) {
            while (is_space(static_cast<unsigned char>(*f)))
                ++f;
            // The result is ignored on purpose of the grammar: white space in the format also
            // matches no input at all, even at the end.
            skip_space();
            continue;
        }
        if (fc != '%' || f[1] == '%') {
            if (fc == '%') {
                ++f; // "%%" matches one '%' after optional white space
                if (!skip_space())
                    return input_failure();
            }
            const int c = get();
            if (c < 0)
                return input_failure();
            if (c != fc) {
                // The byte that did not match stays unread, so a caller can go on from consumed().
                unget(c);
                return done_;
            }
            ++f;
            continue;
        }
        ++f;
        bool suppress = false;
        if (*f == '*') {
            suppress = true;
            ++f;
        }
        // A missing width reads as 0, which is treated below as no limit.
        const int width = read_format_number(f);
        const Length len = read_length(f);
        const char conv = *f;
        if (conv == '\0')
            return done_;
        ++f;
        // Handled before any input is touched, so %n also works at the end of input and skips no
        // white space.
        if (conv == 'n') {
            if (!suppress)
                store_count(va_, len, consumed_);
            continue;
        }
        // %c and %[ take white space as data; the other conversions skip it first, and running out
        // of input there is an input failure.
        if (conv != 'c' && conv != '[' && !skip_space())
            return input_failure();
        // %c without a width takes exactly one byte; the others run until a byte does not fit.
        left_ = width > 0 ? std::size_t(width)
                          : (conv == 'c' ? 1 : std::numeric_limits<std::size_t>::max());
        Outcome outcome;
        if (is_floating_conversion(conv)) {
            outcome = scan_floating(len, suppress);
        } else {
            switch (conv) {
            case 'd':
            case 'i':
            case 'u':
            case 'o':
            case 'x':
            case 'X':
            case 'p':
                outcome = scan_integer(conv, len, suppress);
                break;
            case 'c':
            case 's':
            case '[':
                outcome = scan_chars(conv, len, suppress, f);
                break;
            default: // unknown conversion
                return done_;
            }
        }
        if (outcome == Outcome::input_failure)
            return input_failure();
        if (outcome == Outcome::matching_failure)
            return done_;
    }
    return done_;
}

} // namespace

int vformat_append(std::string& out, const char* fmt, std::va_list ap) {
    VaArgs va;
    // Works on a copy, so the caller's list stays where it was and still needs its own va_end.
    va_copy(va.ap, ap);
    const std::size_t before = out.size();
    format_engine(out, fmt, va);
    va_end(va.ap);
    const std::size_t n = out.size() - before;
    // When the length does not fit an int the answer is -1, but the text has been appended all the
    // same.
    return n > std::size_t(std::numeric_limits<int>::max()) ? -1 : static_cast<int>(n);
}

std::string format(const char* fmt, ...) {
    std::string out;
    std::va_list ap;
    va_start(ap, fmt);
    vformat_append(out, fmt, ap);
    va_end(ap);
    return out;
}

int format_append(std::string& out, const char* fmt, ...) {
    std::va_list ap;
    va_start(ap, fmt);
    const int n = vformat_append(out, fmt, ap);
    va_end(ap);
    return n;
}

// Returns the full length even when the text was cut, so a result of size or more shows
// truncation. "hello" into 4 bytes stores "hel" with its terminator and returns 5. Since the text
// is built apart first, arguments may point into buf.
int format_to_buffer(char* buf, std::size_t size, const char* fmt, ...) {
    std::string out;
    std::va_list ap;
    va_start(ap, fmt);
    const int n = vformat_append(out, fmt, ap);
    va_end(ap);
    // With size 0 buf is not touched and may be null; the length is still returned.
    if (size > 0) {
        const std::size_t k = std::min(out.size(), size - 1);
        std::memcpy(buf, out.data(), k);
        buf[k] = '\0';
    }
    return n;
}

int vscan_source(ScanSource& src, std::size_t* consumed, const char* fmt, std::va_list ap) {
    VaArgs va;
    va_copy(va.ap, ap);
    Scanner scanner(src, va);
    const int r = scanner.run(fmt);
    va_end(va.ap);
    // Set after failures too, and then includes the bytes of a field that was begun but did not
    // match.
    if (consumed != nullptr)
        *consumed = scanner.consumed();
    return r;
}

// The view's length ends the input, so no terminator is needed.
int vscan(std::string_view in, std::size_t* consumed, const char* fmt, std::va_list ap) {
    StringSource src(in);
    return vscan_source(src, consumed, fmt, ap);
}

int scan(std::string_view in, const char* fmt, ...) {
    std::va_list ap;
    va_start(ap, fmt);
    const int r = vscan(in, nullptr, fmt, ap);
    va_end(ap);
    return r;
}

int scan_n(std::string_view in, std::size_t* consumed, const char* fmt, ...) {
    std::va_list ap;
    va_start(ap, fmt);
    const int r = vscan(in, consumed, fmt, ap);
    va_end(ap);
    return r;
}

} // namespace platform
