#include "converter/dxf_reader.h"

#include "converter/messages.h"
#include "converter/state.h"
#include "platform/base/cp1252.h"
#include "platform/base/path_resolver.h"
#include "platform/base/posix_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <system_error>
#include <unistd.h>

namespace mtl {

namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;
// Room for the longest value line and its end, and then some.
constexpr std::size_t kMinBufferSize = 4096;
// Code lines are short; anything past this is looked at no further.
constexpr std::size_t kCodeLineMax = kDxfValueMax;

DxfInput& input() {
    return g_mtl.input;
}

const char* bytes(const DxfInput& d) {
    return d.memory != nullptr ? d.memory : d.buffer.get();
}

// Reads up to n bytes of the window at offset at into to; 0 at its end or on an error.
std::size_t readWindow(const DxfInput& d, char* to, std::size_t n, std::int64_t at) {
    for (;;) {
        const ssize_t got = ::pread(d.window_fd, to, n, static_cast<off_t>(d.window_start + at));
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            return 0;
    }
}

// Reads more of the file or window behind the unread bytes; false when nothing more comes.
bool refill(DxfInput& d) {
    if (d.memory != nullptr || (d.file == nullptr && d.window_fd < 0) || d.file_end) {
        d.file_end = true;
        return false;
    }
    const std::size_t keep = d.end - d.pos;
    if (d.pos > 0 && keep > 0)
        std::memmove(d.buffer.get(), d.buffer.get() + d.pos, keep);
    d.buffer_offset += static_cast<std::int64_t>(d.pos);
    d.pos = 0;
    d.end = keep;
    // Reading ends at the size measured at opening, also when the file grows meanwhile.
    const std::int64_t left = d.size - (d.buffer_offset + static_cast<std::int64_t>(keep));
    const std::size_t room = d.capacity - keep;
    const std::size_t want =
        left <= 0
            ? 0
            : (static_cast<std::uint64_t>(left) < room ? static_cast<std::size_t>(left) : room);
    std::size_t n = 0;
    if (want > 0)
        n = d.window_fd >= 0 ? readWindow(d, d.buffer.get() + keep, want,
                                          d.buffer_offset + static_cast<std::int64_t>(keep))
                             : std::fread(d.buffer.get() + keep, 1, want, d.file);
    if (n == 0) {
        d.file_end = true;
        return false;
    }
    d.end += n;
    return true;
}

// The offset in the data where the reading stands.
std::size_t here(const DxfInput& d) {
    return static_cast<std::size_t>(d.buffer_offset) + d.pos;
}

// Moves the reading to an offset in the data; bytes not held are read when asked for.
void moveTo(DxfInput& d, std::size_t offset) {
    if (d.memory != nullptr) {
        d.pos = offset;
        return;
    }
    const auto at = static_cast<std::int64_t>(offset);
    if (at >= d.buffer_offset && at <= d.buffer_offset + static_cast<std::int64_t>(d.end)) {
        d.pos = static_cast<std::size_t>(at - d.buffer_offset);
        return;
    }
    d.buffer_offset = at;
    d.pos = d.end = 0;
    d.file_end = false;
}

struct Line {
    std::string_view text; // at most the limit, without the line end
    bool line_end = false; // the line ends within the data read
    bool too_long = false; // more than the limit
    bool none = false;     // the end of the data, no byte of the line
    std::size_t lf = 0;    // buffer index of the LF when line_end
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Lines up to this long are looked at byte by byte before the general search.
constexpr std::size_t kShortLine = 32;

// The index of the first LF among the eight bytes at p, 8 when there is none: the bytes are
// compared all at once in one word.
std::size_t lineFeedIn8(const char* p) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, 8);
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    const std::uint64_t x = w ^ (kOnes * '\n');
    // The high bit of every zero byte of x; a byte above the first zero byte may be marked too.
    const std::uint64_t zero = (x - kOnes) & ~x & (kOnes << 7);
    if (zero == 0)
        return 8;
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<std::size_t>(std::countr_zero(zero)) / 8;
    for (std::size_t i = 0; i < 8; ++i)
        if (p[i] == '\n')
            return i;
    return 8;
}

// The line at the read position, not consumed.
Line currentLine(DxfInput& d, std::size_t limit) {
    // Most lines of a drawing are a few bytes long: their end is found by a short scan.
    if (d.end - d.pos > kShortLine && limit >= kShortLine) {
        const char* base = bytes(d) + d.pos;
        for (std::size_t at = 0; at < kShortLine; at += 8) {
            const std::size_t len = at + lineFeedIn8(base + at);
            if (len == at + 8)
                continue;
            Line l;
            l.line_end = true;
            l.lf = d.pos + len;
            l.text = std::string_view(base, len > 0 && base[len - 1] == '\r' ? len - 1 : len);
            return l;
        }
    }
    for (;;) {
        const char* base = bytes(d) + d.pos;
        const std::size_t avail = d.end - d.pos;
        const std::size_t look = avail < limit + 2 ? avail : limit + 2;
        if (const void* p = std::memchr(base, '\n', look)) {
            const std::size_t len = static_cast<std::size_t>(static_cast<const char*>(p) - base);
            std::size_t text_len = len;
            if (text_len > 0 && base[text_len - 1] == '\r')
                --text_len;
            Line l;
            l.line_end = true;
            l.lf = d.pos + len;
            if (text_len > limit) {
                l.too_long = true;
                text_len = limit;
            }
            l.text = std::string_view(base, text_len);
            return l;
        }
        if (avail >= limit + 2) {
            Line l;
            l.too_long = true;
            l.text = std::string_view(base, limit);
            return l;
        }
        if (!refill(d)) {
            const char* b = bytes(d) + d.pos;
            const std::size_t n = d.end - d.pos;
            Line l;
            if (n == 0) {
                l.none = true;
                return l;
            }
            std::size_t text_len = n;
            if (b[text_len - 1] == '\r')
                --text_len;
            l.text = std::string_view(b, text_len);
            return l;
        }
    }
}

// Consumes the rest of the current line and its end; false when no byte was left at all.
bool skipRest(DxfInput& d) {
    bool any = false;
    for (;;) {
        const char* base = bytes(d) + d.pos;
        const std::size_t avail = d.end - d.pos;
        if (avail > 0)
            any = true;
        if (const void* p = std::memchr(base, '\n', avail)) {
            d.pos += static_cast<std::size_t>(static_cast<const char*>(p) - base) + 1;
            ++d.line;
            return true;
        }
        d.pos = d.end;
        if (!refill(d))
            return any;
    }
}

void consume(DxfInput& d, const Line& l) {
    if (l.line_end) {
        d.pos = l.lf + 1;
        ++d.line;
    } else if (l.too_long) {
        skipRest(d);
    } else {
        d.pos = d.end;
    }
}

// The end of the file is reported once; later reads there stop silently.
void reportEnd() {
    DxfInput& d = input();
    if (!d.end_reported) {
        d.end_reported = true;
        msgReport(1006);
    }
    g_mtl.dxfState = DXF_STOP;
}

enum class Parse { ok, no_number, trailing, out_of_range };

// The rest of a value line after its number: nothing or blanks is fine, anything else is 323.
Parse lineEnd(const char* p, const char* e) {
    return (p == e || isBlank(*p)) ? Parse::ok : Parse::trailing;
}

Parse parseLong(std::string_view t, long& value) {
    const char* p = t.data();
    const char* e = p + t.size();
    while (p < e && isBlank(*p))
        ++p;
    bool negative = false;
    if (p < e && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == e || *p < '0' || *p > '9')
        return Parse::no_number;
    long long v = 0;
    bool overflow = false;
    while (p < e && *p >= '0' && *p <= '9') {
        if (v < (std::numeric_limits<long long>::max() - 9) / 10)
            v = v * 10 + (*p - '0');
        else
            overflow = true;
        ++p;
    }
    if (negative)
        v = -v;
    if (overflow || v > std::numeric_limits<long>::max() || v < std::numeric_limits<long>::min())
        return Parse::out_of_range;
    value = static_cast<long>(v);
    return lineEnd(p, e);
}

// Whether a number text out of the double range is too small rather than too large: the decimal
// exponent of its first significant digit is negative.
bool isTiny(std::string_view t) {
    long exponent = 0;
    const std::size_t epos = t.find_first_of("eE");
    if (epos != std::string_view::npos) {
        const char* p = t.data() + epos + 1;
        const char* end = t.data() + t.size();
        bool negative = false;
        if (p < end && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
        while (p < end && *p >= '0' && *p <= '9' && exponent < 1000000)
            exponent = exponent * 10 + (*p++ - '0');
        if (negative)
            exponent = -exponent;
        t = t.substr(0, epos);
    }
    long magnitude = -1;
    bool point = false, significant = false;
    for (char c : t) {
        if (c == '.') {
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (c != '0')
                significant = true;
            if (!point && significant)
                ++magnitude;
            else if (point && !significant)
                --magnitude;
            if (point && significant)
                break;
        }
    }
    if (!significant)
        return true;
    return magnitude + exponent < 0;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Exact powers of ten as doubles, and as integers up to the largest below 2^64.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr auto kPow10Int = [] {
    std::array<std::uint64_t, 20> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

// digits / 10^after_point correctly rounded (half to even), for digits of 54 to 64 bits: the
// quotient is taken to 64 bits from the exact 128-bit division, and the remainder decides ties.
double divideExactly(std::uint64_t digits, int after_point) {
    using Wide = unsigned __int128;
    const std::uint64_t divisor = kPow10Int[static_cast<std::size_t>(after_point)];
    // The quotient of digits * 2^shift lies in [2^63, 2^65).
    int shift = std::countl_zero(digits) + 64 - std::countl_zero(divisor);
    const Wide dividend = static_cast<Wide>(digits) << shift;
    Wide quotient = dividend / divisor;
    bool sticky = dividend - quotient * divisor != 0;
    if ((quotient >> 64) != 0) {
        sticky = sticky || (quotient & 1) != 0;
        quotient >>= 1;
        --shift;
    }
    const auto q = static_cast<std::uint64_t>(quotient);
    std::uint64_t mantissa = q >> 11;
    const std::uint64_t rest = q & 0x7ff;
    if (rest > 0x400 || (rest == 0x400 && (sticky || (mantissa & 1) != 0)))
        ++mantissa;
    // mantissa * 2^(11 - shift); a carry to 2^53 stays exact as a double.
    const auto scale = std::bit_cast<double>(static_cast<std::uint64_t>(1023 + 11 - shift) << 52);
    return static_cast<double>(mantissa) * scale;
}

// Whether the eight bytes at p (before e) are all digits; their value then.
bool eightDigits(const char* p, const char* e, std::uint32_t& value) {
    if (e - p < 8)
        return false;
    std::uint64_t w = 0;
    std::memcpy(&w, p, 8);
    if constexpr (std::endian::native != std::endian::little)
        w = __builtin_bswap64(w);
    // Every byte 0x30 to 0x39: its high half is 3, and adding 6 leaves it 3.
    constexpr std::uint64_t kHigh = 0xf0f0f0f0f0f0f0f0u;
    constexpr std::uint64_t kThrees = 0x3030303030303030u;
    if ((w & kHigh) != kThrees || ((w + 0x0606060606060606u) & kHigh) != kThrees)
        return false;
    // The first byte is the most significant digit: pairs, then fours, then all eight.
    w = (w & 0x0f0f0f0f0f0f0f0fu) * 2561 >> 8;
    w = (w & 0x00ff00ff00ff00ffu) * 6553601 >> 16;
    value = static_cast<std::uint32_t>((w & 0x0000ffff0000ffffu) * 42949672960001u >> 32);
    return true;
}

// A plain decimal ("-12.5", "0.125", ".5", "7."), the common form of DXF reals, with at most 19
// digits of which at most 19 after the point: the correctly rounded number, the same the
// library's conversion gives. With a digit value up to 2^53 it is the quotient of two exact
// doubles, a longer one takes the exact integer division. False (nothing taken) for every other
// form.
bool parsePlainDecimal(const char*& p, const char* e, double& value) {
    const char* s = p;
    const bool negative = s < e && *s == '-';
    if (negative)
        ++s;
    std::uint64_t digits = 0;
    int count = 0;
    int after_point = 0;
    const auto take = [&](int& counted) {
        for (std::uint32_t eight = 0; count <= 11 && eightDigits(s, e, eight); s += 8) {
            digits = digits * 100'000'000 + eight;
            count += 8;
            counted += 8;
        }
        for (; s < e && isDigit(*s) && count <= 19; ++s, ++count, ++counted)
            digits = digits * 10 + static_cast<std::uint64_t>(*s - '0');
    };
    int before_point = 0;
    take(before_point);
    if (s < e && *s == '.') {
        ++s;
        take(after_point);
    }
    if (count == 0 || count > 19)
        return false;
    if (s < e && (isDigit(*s) || *s == '.' || *s == 'e' || *s == 'E'))
        return false;
    double v = 0.0;
    if (digits <= (std::uint64_t{1} << 53)) {
        v = static_cast<double>(digits);
        if (after_point > 0)
            v /= kPow10[after_point];
    } else {
        v = after_point > 0 ? divideExactly(digits, after_point) : static_cast<double>(digits);
    }
    value = negative ? -v : v;
    p = s;
    return true;
}

Parse parseDouble(std::string_view t, double& value) {
    const char* p = t.data();
    const char* e = p + t.size();
    while (p < e && isBlank(*p))
        ++p;
    if (p < e && *p == '+' && p + 1 < e && (p[1] == '.' || (p[1] >= '0' && p[1] <= '9')))
        ++p;
    if (parsePlainDecimal(p, e, value))
        return lineEnd(p, e);
    double v = 0.0;
    const auto r = std::from_chars(p, e, v);
    if (r.ec == std::errc::invalid_argument)
        return Parse::no_number;
    if (r.ec == std::errc::result_out_of_range) {
        if (!isTiny(std::string_view(p, static_cast<std::size_t>(r.ptr - p))))
            return Parse::out_of_range;
        v = 0.0;
    }
    if (!std::isfinite(v))
        return Parse::out_of_range;
    value = v;
    return lineEnd(r.ptr, e);
}

enum class Read { ok, bad, end };

// A code line: empty lines before it are passed over; 320 when no number stands on it, 323 when
// something other than blanks follows the number.
Read readCodeLine(long& code) {
    DxfInput& d = input();
    // The common form, leading blanks and up to four digits, is read in one step.
    if (d.end - d.pos > kShortLine) {
        const char* base = bytes(d) + d.pos;
        const char* p = base;
        while (*p == ' ' && p < base + 8)
            ++p;
        long value = 0;
        const char* digits = p;
        while (isDigit(*p) && p < digits + 4)
            value = value * 10 + (*p++ - '0');
        if (p > digits && *p == '\r')
            ++p;
        if (p > digits && *p == '\n') {
            code = value;
            d.pos += static_cast<std::size_t>(p - base) + 1;
            ++d.line;
            return Read::ok;
        }
    }
    for (;;) {
        const Line l = currentLine(d, kCodeLineMax);
        if (l.none) {
            reportEnd();
            return Read::end;
        }
        bool blank = true;
        for (char c : l.text)
            if (!isBlank(c)) {
                blank = false;
                break;
            }
        if (blank && !l.too_long) {
            consume(d, l);
            if (!l.line_end) {
                reportEnd();
                return Read::end;
            }
            continue;
        }
        const Parse p = parseLong(l.text, code);
        consume(d, l);
        if (p == Parse::no_number || p == Parse::out_of_range) {
            msgReport(320);
            return Read::bad;
        }
        if (p == Parse::trailing)
            msgReport(323);
        return Read::ok;
    }
}

// Skips a value line; false (and the group marked unusable) at the end of the data.
bool skipValueLine(dxfGroup& group) {
    if (!skipRest(input())) {
        reportEnd();
        group.code = -1;
        return false;
    }
    return true;
}

void takeText(std::string& out, std::string_view text) {
    bool ascii = true;
    if (g_mtl.utf8_texts)
        for (char c : text)
            if (static_cast<unsigned char>(c) >= 0x80) {
                ascii = false;
                break;
            }
    if (ascii) {
        out.assign(text.data(), text.size());
        return;
    }
    // UTF-8 of later releases becomes CP1252; a character without a byte gives "?", a byte that
    // starts no valid sequence stays as it is.
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        const char32_t cp = platform::utf8_decode_one(text, i);
        if (cp == platform::kMalformedUtf8) {
            out += text[at];
            i = at + 1;
            continue;
        }
        const int b = platform::cp1252_encode(cp);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
}

// The text value of a group 0 to 9; tracks and names group 0.
void readTextValue(dxfGroup& group, bool checked) {
    DxfInput& d = input();
    if (group.code == 0) {
        d.value_pos = here(d);
        d.value_line = d.line;
        dxfTrackGroupPosition();
    }
    const Line l = currentLine(d, kDxfValueMax);
    if (l.none) {
        reportEnd();
        group.code = -1;
        group.text.clear();
        return;
    }
    takeText(group.text, l.text);
    consume(d, l);
    if (l.too_long && checked) {
        msgReport(322);
        group.text.clear();
    }
    if (group.code == 0) {
        g_mtl.type_name = group.text;
        g_mtl.reference = "---";
    }
}

bool isRealCode(long c) {
    return (c >= 10 && c <= 58) || (c >= 140 && c <= 169) || c == 180 || (c >= 210 && c <= 239);
}

bool isIntCode(long c) {
    return (c >= 59 && c <= 79) || (c >= 170 && c <= 179);
}

bool isLaterCode(long c) {
    return (c >= 80 && c <= 139) || (c >= 181 && c <= 209) || (c >= 240 && c <= 998);
}

// A number from its own value line: 0 for an empty line or no number (error), the end of the
// data is 1006.
template <typename T, typename ParseFn>
Read readNumber(T& value, int error, ParseFn parse) {
    DxfInput& d = input();
    const Line l = currentLine(d, kDxfValueMax);
    if (l.none) {
        reportEnd();
        return Read::end;
    }
    const Parse p = parse(l.text, value);
    consume(d, l);
    if (p == Parse::no_number || p == Parse::out_of_range) {
        msgReport(error);
        return Read::bad;
    }
    if (l.too_long || p == Parse::trailing)
        msgReport(323);
    return Read::ok;
}

void readGroup(dxfGroup& group);

// Gives the next kept group when the reading stands where it was read; false otherwise.
bool giveKept(DxfInput& d, dxfGroup& group) {
    if (d.kept_next >= d.kept->groups.size())
        return false;
    const KeptGroup& k = d.kept->groups[d.kept_next];
    if (k.pos_before != here(d) || k.tracked != g_mtl.tracker.on)
        return false;
    ++d.kept_next;
    group.code = k.group.code;
    group.ivalue = k.group.ivalue;
    group.rvalue = k.group.rvalue;
    group.text.assign(k.group.text);
    if (group.code == 0) {
        moveTo(d, k.pos_value);
        d.line = k.line_value;
        d.value_pos = k.pos_value;
        d.value_line = k.line_value;
        dxfTrackGroupPosition();
        g_mtl.type_name = group.text;
        g_mtl.reference = "---";
    }
    moveTo(d, k.pos_after);
    d.line = k.line_after;
    return true;
}

void refuseKept(DxfInput& d) {
    ConversionRun& run = g_mtl.run;
    run.kept_bytes -= d.kept->bytes;
    d.kept->bytes = 0;
    d.kept->groups = {};
    d.kept->state = KeptBlock::State::refused;
    d.kept = nullptr;
}

// Reads a group and keeps it; a group with a message, at the end of the data or beyond the
// most kept refuses the block.
void readAndKeep(DxfInput& d, dxfGroup& group) {
    const long messages = g_mtl.error_count + g_mtl.warning_count;
    const int state = g_mtl.dxfState;
    KeptGroup k;
    k.pos_before = here(d);
    k.tracked = g_mtl.tracker.on;
    readGroup(group);
    // A text longer than the string's own room takes its bytes from the heap.
    const std::size_t bytes =
        sizeof(KeptGroup) + (group.text.size() > std::string().capacity() ? group.text.size() : 0);
    if (g_mtl.error_count + g_mtl.warning_count != messages || g_mtl.dxfState != state ||
        group.code < 0 || g_mtl.run.kept_bytes + bytes > kMaxKeptBytes) {
        refuseKept(d);
        return;
    }
    k.group = group;
    k.pos_value = d.value_pos;
    k.line_value = d.value_line;
    k.pos_after = here(d);
    k.line_after = d.line;
    d.kept->groups.push_back(std::move(k));
    d.kept->bytes += bytes;
    g_mtl.run.kept_bytes += bytes;
}

} // namespace

void dxfKeepGroups(KeptBlock* block) {
    DxfInput& d = input();
    d.kept = nullptr;
    d.kept_next = 0;
    if (block == nullptr || (d.memory == nullptr && d.window_fd < 0))
        return;
    switch (block->state) {
    case KeptBlock::State::empty:
        block->state = KeptBlock::State::expanded_once;
        return;
    case KeptBlock::State::expanded_once:
        block->state = KeptBlock::State::keeping;
        break;
    case KeptBlock::State::complete:
        break;
    case KeptBlock::State::keeping:
    case KeptBlock::State::refused:
        return;
    }
    d.kept = block;
}

void dxfEndKeeping(bool complete) {
    DxfInput& d = input();
    if (d.kept != nullptr && d.kept->state == KeptBlock::State::keeping) {
        if (complete) {
            d.kept->state = KeptBlock::State::complete;
            d.kept->groups.shrink_to_fit();
        } else {
            refuseKept(d);
        }
    }
    d.kept = nullptr;
}

bool dxfOpenInput(const std::string& name) {
    dxfCloseInput();
    DxfInput& d = input();
    d = DxfInput{};
    // Only a regular file is read: a folder would read as an empty file, and a device or pipe
    // could deliver bytes without end.
    const auto path = platform::resolve_existing(name);
    std::int64_t size = 0;
    const int fd = path ? platform::open_regular_for_reading(*path, size) : -1;
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (f == nullptr) {
        if (fd >= 0)
            ::close(fd);
        msgReport(1005);
        return false;
    }
    d.file = f;
    d.size = size;
    // A small file gets a buffer of its own size; the buffer is not cleared, only read into.
    d.capacity = static_cast<std::size_t>(
        std::clamp<std::int64_t>(size + 1, static_cast<std::int64_t>(kMinBufferSize),
                                 static_cast<std::int64_t>(kBufferSize)));
    d.buffer = std::make_unique_for_overwrite<char[]>(d.capacity);
    return true;
}

void dxfOpenInputMemory(std::string_view data) {
    dxfCloseInput();
    DxfInput& d = input();
    d = DxfInput{};
    d.memory = data.data() != nullptr ? data.data() : "";
    d.end = data.size();
    d.size = static_cast<std::int64_t>(data.size());
    d.file_end = true;
}

void dxfCloseInput() {
    DxfInput& d = input();
    if (d.file != nullptr)
        std::fclose(d.file);
    d.file = nullptr;
    d.memory = nullptr;
    d.pos = d.end = 0;
    d.buffer.reset();
    d.capacity = 0;
}

std::int64_t dxfTellInput() {
    const DxfInput& d = input();
    return d.buffer_offset + static_cast<std::int64_t>(d.pos);
}

bool dxfSeekInput(std::int64_t position) {
    DxfInput& d = input();
    if (position < 0 || position > d.size)
        return false;
    if (d.memory != nullptr) {
        d.pos = static_cast<std::size_t>(position);
        return true;
    }
    if (d.file == nullptr)
        return false;
    if (position >= d.buffer_offset &&
        position <= d.buffer_offset + static_cast<std::int64_t>(d.end)) {
        d.pos = static_cast<std::size_t>(position - d.buffer_offset);
        return true;
    }
    if (fseeko(d.file, position, SEEK_SET) != 0)
        return false;
    d.buffer_offset = position;
    d.pos = d.end = 0;
    d.file_end = false;
    return true;
}

void dxfReadGroup(dxfGroup& group) {
    DxfInput& d = input();
    if (d.kept != nullptr) {
        if (d.kept->state == KeptBlock::State::keeping) {
            readAndKeep(d, group);
            return;
        }
        if (giveKept(d, group))
            return;
        // Out of step with the kept groups: the text is read from here on.
        d.kept = nullptr;
    }
    readGroup(group);
}

namespace {

void readGroup(dxfGroup& group) {
    for (;;) {
        long code = 0;
        const Read r = readCodeLine(code);
        if (r == Read::end) {
            group.code = -1;
            group.text.clear();
            return;
        }
        group.code = -1;
        if (r == Read::bad) {
            skipValueLine(group);
            return;
        }
        // Comments and extended data, and in later releases their own codes, pass silently.
        if ((code >= 999 && code <= 1079) || (g_mtl.later_release && isLaterCode(code))) {
            if (!skipValueLine(group))
                return;
            continue;
        }
        if (code < 0 || code >= 240 || code > 32767) {
            msgReport(300);
            skipValueLine(group);
            group.code = -1;
            return;
        }
        group.code = static_cast<int>(code);
        if (code <= 9) {
            readTextValue(group, true);
            return;
        }
        if (isRealCode(code)) {
            group.rvalue = 0.0;
            const Read v = readNumber(group.rvalue, 321, parseDouble);
            if (v == Read::end)
                group.code = -1;
            if (v != Read::ok)
                group.rvalue = 0.0;
            return;
        }
        if (isIntCode(code)) {
            long value = 0;
            const Read v = readNumber(value, 320, parseLong);
            group.ivalue = 0;
            if (v == Read::end) {
                group.code = -1;
            } else if (v == Read::ok) {
                if (value < -32768 || value > 32767)
                    msgReport(320);
                else
                    group.ivalue = static_cast<std::int32_t>(value);
            }
            return;
        }
        msgReport(631);
        std::string dropped;
        if (!dxfReadWord(dropped) && input().end_reported)
            group.code = -1;
        return;
    }
}

} // namespace

void dxfReadGroupRaw(dxfGroup& group) {
    long code = 0;
    const Read r = readCodeLine(code);
    group.code = -1;
    if (r == Read::end) {
        group.text.clear();
        return;
    }
    if (r == Read::bad) {
        skipValueLine(group);
        return;
    }
    if (code >= 0 && code <= 9) {
        group.code = static_cast<int>(code);
        readTextValue(group, false);
        return;
    }
    group.code = (code >= -32768 && code <= 32767) ? static_cast<int>(code) : -1;
    skipValueLine(group);
}

bool dxfGroupIs(const dxfGroup& group, int code, std::string_view text) {
    return group.code == code && group.text == text;
}

void dxfFindGroup(dxfGroup& group) {
    const int code = group.code;
    const std::string text = group.text;
    const bool with_text = code >= 0 && code <= 9 && !text.empty();
    while (g_mtl.dxfState != DXF_STOP) {
        dxfReadGroup(group);
        if (group.code == code && (!with_text || group.text == text))
            return;
        if (dxfGroupIs(group, 0, "EOF"))
            return;
    }
}

bool dxfReadInt(long& value) {
    return readNumber(value, 320, parseLong) == Read::ok;
}

bool dxfReadReal(double& value) {
    return readNumber(value, 321, parseDouble) == Read::ok;
}

bool dxfReadWord(std::string& text) {
    DxfInput& d = input();
    const Line l = currentLine(d, kDxfValueMax);
    if (l.none) {
        reportEnd();
        return false;
    }
    takeText(text, l.text);
    consume(d, l);
    if (l.too_long) {
        msgReport(322);
        return false;
    }
    return true;
}

bool dxfSkipLine() {
    if (!skipRest(input())) {
        reportEnd();
        return false;
    }
    return true;
}

void dxfTrackGroupPosition() {
    PositionTracker& t = g_mtl.tracker;
    if (!t.on)
        return;
    t.previous_position = t.position;
    t.previous_line = t.line;
    t.line = input().line;
    t.position = dxfTellInput();
}

void dxfSetTracking(bool on) {
    g_mtl.tracker.on = on;
}

void blockDirAdd(const std::string& name) {
    const PositionTracker& t = g_mtl.tracker;
    g_mtl.block_index.try_emplace(upperAscii(name), g_mtl.block_dir.size());
    g_mtl.block_dir.push_back({name, t.previous_position, t.previous_line});
}

std::int64_t blockDirFind(std::string_view name, long& line) {
    const auto it = g_mtl.block_index.find(upperAscii(name));
    if (it == g_mtl.block_index.end())
        return -5;
    const blockDirEntry& e = g_mtl.block_dir[it->second];
    line = e.line;
    return e.position;
}

void dxfSetRelease(std::string_view acadver) {
    int release = 0;
    if (acadver.size() > 2 && (acadver[0] == 'A' || acadver[0] == 'a') &&
        (acadver[1] == 'C' || acadver[1] == 'c')) {
        const auto r =
            std::from_chars(acadver.data() + 2, acadver.data() + acadver.size(), release);
        if (r.ec != std::errc())
            release = 0;
    }
    g_mtl.release = release;
    g_mtl.later_release = release >= 1012;
    g_mtl.utf8_texts = release >= 1021;
}

} // namespace mtl
