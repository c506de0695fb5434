/*
 * Turns characters of a text stream into integers and doubles, and prints both through
 * std::to_chars. The number readers skip white space, take characters while they fit and push the
 * first unwanted one back, so the next reader starts exactly there. The narrower integer readers
 * are range checks stacked on klv_read_integer, and a number's output parameter is assigned only
 * on success. Counted texts differ: they resize or clear their string first, so a failed read
 * leaves it changed.
 */
#include "engine/core/klv_numbers.h"

#include "platform/base/binary_file.h"
#include "platform/base/c_format.h"
#include "platform/base/text_file.h"

#include <charconv>
#include <limits>
#include <string_view>
#include <system_error>

namespace kelvo {

namespace {

// The white space "%d" and "%lf" skip.
bool is_space(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool is_digit(int c) {
    return c >= '0' && c <= '9';
}

bool is_letter(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int skip_space(platform::TextFile& in) {
    int c = in.get();
    while (is_space(c))
        c = in.get();
    return c;
}

// A negative c marks the end of input; there is no byte to return then.
void give_back(platform::TextFile& in, int c) {
    if (c >= 0)
        in.unget(c);
}

// Longest number text taken; a longer one is refused.
constexpr int MAX_NUMBER = 400;

} // namespace

bool klv_read_integer(platform::TextFile& in, std::int64_t& value) {
    int c = skip_space(in);
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = in.get();
    }
    // A sign is already consumed here and is not restored: after "-x" the stream continues at "x".
    if (!is_digit(c)) {
        give_back(in, c);
        return false;
    }
    // Accumulated negatively so that the smallest value fits.
    std::int64_t v = 0;
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    bool overflow = false;
    for (; is_digit(c); c = in.get()) {
        const int d = c - '0';
        // Tests whether v * 10 - d would fall below the lowest value before computing it. With v =
        // -922337203685477580, the digit 8 still fits and gives exactly the lowest value, while 9
        // sets the flag. The loop goes on after an overflow so that the remaining digits are
        // consumed too.
        if (v < (lowest + d) / 10)
            overflow = true;
        else
            v = v * 10 - d;
    }
    give_back(in, c);
    // The lowest value has no positive counterpart, so negating it for an unsigned text would
    // overflow.
    if (overflow || (!negative && v == lowest))
        return false;
    value = negative ? v : -v;
    return true;
}

bool klv_read_integer_in(platform::TextFile& in, std::int64_t lo, std::int64_t hi,
                         std::int64_t& value) {
    std::int64_t v = 0;
    if (!klv_read_integer(in, v) || v < lo || v > hi)
        return false;
    value = v;
    return true;
}

bool klv_read_i16(platform::TextFile& in, std::int16_t& value) {
    std::int64_t v = 0;
    if (!klv_read_integer_in(in, -32768, 65535, v))
        return false;
    // The range admits the signed and the unsigned spelling of the same bits: both -1 and 65535
    // end up as -1.
    value = static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
    return true;
}

bool klv_read_i32(platform::TextFile& in, std::int32_t& value) {
    std::int64_t v = 0;
    if (!klv_read_integer_in(in, -2147483648LL, 4294967295LL, v))
        return false;
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    return true;
}

bool klv_read_double(platform::TextFile& in, double& value) {
    char text[MAX_NUMBER + 1];
    int n = 0;
    bool too_long = false;
    // Characters beyond the buffer are dropped, but scanning continues, so an overlong number is
    // consumed whole before it is refused.
    auto keep = [&](int ch) {
        if (n < MAX_NUMBER)
            text[n++] = static_cast<char>(ch);
        else
            too_long = true;
    };
    int c = skip_space(in);
    bool negative = false;
    if (c == '+' || c == '-') {
        // The sign stays out of the buffer because from_chars rejects a leading plus; it is
        // applied at the end, which also keeps "-0" a negative zero.
        negative = c == '-';
        c = in.get();
    }
    int digits = 0;
    if (is_letter(c)) {
        // "inf", "infinity" or "nan"; from_chars tells which letters make one.
        while (is_letter(c) && n < 8) {
            // Eight letters are enough for "infinity". A word such as "infx" is refused further
            // down, because from_chars stops before its end.
            keep(c);
            c = in.get();
        }
    } else {
        for (; is_digit(c); c = in.get(), ++digits)
            keep(c);
        if (c == '.') {
            keep(c);
            for (c = in.get(); is_digit(c); c = in.get(), ++digits)
                keep(c);
        }
        // An exponent counts only after a digit in the mantissa, and once its letter is taken
        // digits must follow: "5." and ".5" pass, "1e+" fails.
        if (digits > 0 && (c == 'e' || c == 'E')) {
            keep(c);
            c = in.get();
            if (c == '+' || c == '-') {
                keep(c);
                c = in.get();
            }
            if (!is_digit(c)) {
                give_back(in, c);
                return false;
            }
            for (; is_digit(c); c = in.get())
                keep(c);
        }
        if (digits == 0) {
            give_back(in, c);
            return false;
        }
    }
    give_back(in, c);
    if (too_long || n == 0)
        return false;
    double v = 0.0;
    const auto r = std::from_chars(text, text + n, v);
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond the range of a double: the scanner's answer (infinity or zero).
        if (platform::scan(std::string_view(text, static_cast<std::size_t>(n)), "%lf", &v) != 1)
            return false;
    } else if (r.ec != std::errc() || r.ptr != text + n) {
        return false;
    }
    value = negative ? -v : v;
    return true;
}

char* klv_put_integer(char* p, std::int64_t value) {
    // The longest 64-bit integer takes 20 characters, so the room suffices and the error code
    // needs no check. No terminating zero is written.
    return std::to_chars(p, p + KV_NUMBER_ROOM, value).ptr;
}

char* klv_put_double(char* p, double value) {
    // What "%1.16e" prints: 17 significant digits and an exponent of at least two digits.
    return std::to_chars(p, p + KV_NUMBER_ROOM, value, std::chars_format::scientific, 16).ptr;
}

void klv_append_integer(std::string& out, std::int64_t value) {
    char buf[KV_NUMBER_ROOM];
    out.append(buf, klv_put_integer(buf, value));
}

void klv_append_double(std::string& out, double value) {
    char buf[KV_NUMBER_ROOM];
    out.append(buf, klv_put_double(buf, value));
}

bool klv_read_bytes(platform::BinaryFile& in, std::size_t n, std::string& out) {
    out.resize(n);
    // After a short read the string still has length n, so its contents count only when the answer
    // is true.
    return in.read_bytes(out.data(), n);
}

bool klv_read_counted_text(platform::TextFile& in, std::size_t n, std::string& out) {
    out.clear();
    if (n == 0)
        return true;
    int c = skip_space(in);
    // The loop reads one character past the text: for n = 3 and "abc" with a line end, c finally
    // holds that line end, which is checked and given back.
    for (std::size_t i = 0; i < n; ++i, c = in.get()) {
        if (c < 0)
            return false;
        out.push_back(static_cast<char>(c));
    }
    // The text ends its line: a count shorter than the data leaves bytes before the line end,
    // a longer one took the line end and the start of the next line.
    give_back(in, c);
    return c < 0 || c == '\n';
}

} // namespace kelvo
