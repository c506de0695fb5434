/*
 * Converts text between Windows-1252 bytes, UTF-8 and UTF-16, and changes letter case within that
 * code page. Conversions pass through Unicode code points: a table gives those of bytes 0x80-0x9F,
 * and the encoder searches the same table backward, so both directions agree. The string functions
 * loop over these single-character steps and write '?' for what has no byte. No state is kept
 * between calls.
 */
#include "platform/base/cp1252.h"

#include <array>
#include <cstdint>

namespace platform {

namespace {

// Code points of the bytes 0x80-0x9F.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

// Writes at most three bytes, so c must not exceed 0xFFFF; the largest value cp1252_decode returns
// is 0x2122. The euro sign 0x20AC becomes E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char encode_or_question_mark(char32_t c) {
    const int b = cp1252_encode(c);
    return static_cast<char>(b < 0 ? '?' : b);
}

} // namespace

char32_t cp1252_decode(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : char32_t{byte};
}

int cp1252_encode(char32_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<int>(ch);
    // The undefined bytes stand in the table as themselves: 0x81 is found at index 1 and returns
    // 0x81, while U+0080 is not found and gives -1.
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == ch)
            return static_cast<int>(0x80 + i);
    return -1;
}

std::string cp1252_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char b : bytes)
        append_utf8(out, cp1252_decode(static_cast<unsigned char>(b)));
    return out;
}

char32_t utf8_decode_one(std::string_view utf8, std::size_t& i) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    std::size_t len = 0;
    char32_t c = 0;
    char32_t min = 0;
    // Lead bytes 0xC0 and 0xC1 could only start overlong forms, and those from 0xF5 up only values
    // beyond 0x10FFFF; like stray continuation bytes they leave len at 0.
    if (b < 0x80) {
        len = 1;
        c = b;
    } else if (b >= 0xC2 && b < 0xE0) {
        len = 2;
        c = b & 0x1F;
        min = 0x80;
    } else if (b >= 0xE0 && b < 0xF0) {
        len = 3;
        c = b & 0x0F;
        min = 0x800;
    } else if (b >= 0xF0 && b < 0xF5) {
        len = 4;
        c = b & 0x07;
        min = 0x10000;
    }
    bool ok = len > 0 && i + len <= utf8.size();
    for (std::size_t k = 1; ok && k < len; ++k) {
        const unsigned char cont = static_cast<unsigned char>(utf8[i + k]);
        ok = (cont & 0xC0) == 0x80;
        c = (c << 6) | (cont & 0x3F);
    }
    // The minimum catches overlong forms the lead byte lets through: E0 80 AF yields 0x2F, below
    // 0x800.
    if (!ok || c < min || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
        // Stepping one byte, not len, keeps a good character after a cut one: E2 41 gives one
        // malformed result, then 'A'.
        ++i;
        return kMalformedUtf8;
    }
    i += len;
    return c;
}

std::string utf8_to_cp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = utf8_decode_one(utf8, i);
        out += c == kMalformedUtf8 ? '?' : encode_or_question_mark(c);
    }
    return out;
}

std::u16string cp1252_to_utf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (const char b : bytes)
        out += static_cast<char16_t>(cp1252_decode(static_cast<unsigned char>(b)));
    return out;
}

std::string utf16_to_cp1252(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        // A surrogate pair is a character beyond the code page: one '?' for both halves.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] < 0xE000)
            ++i;
        // For a pair u is still the high half, which has no byte and so gives the single '?'.
        out += encode_or_question_mark(u);
    }
    return out;
}

char32_t cp1252_lower(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 32;
    // These capitals sit directly before their small forms, but 0x0178 pairs with 0xFF and needs
    // its own case.
    switch (c) {
    case 0x0160: // Š
    case 0x0152: // Œ
    case 0x017D: // Ž
        return c + 1;
    case 0x0178: // Ÿ
        return 0xFF;
    default:
        return c;
    }
}

char32_t cp1252_upper(char32_t c) {
    // 0xFF stays out of the range because subtracting 32 would turn it into 0xDF, "ß".
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 32;
    switch (c) {
    case 0x0161: // š
    case 0x0153: // œ
    case 0x017E: // ž
        return c - 1;
    case 0xFF: // ÿ
        return 0x0178;
    default:
        return c;
    }
}

// The cast never sees -1, since the case functions map characters of the code page to others in
// it: 0x8A decodes to 0x0160, lowers to 0x0161 and encodes as 0x9A.
unsigned char cp1252_lower_byte(unsigned char byte) {
    return static_cast<unsigned char>(cp1252_encode(cp1252_lower(cp1252_decode(byte))));
}

unsigned char cp1252_upper_byte(unsigned char byte) {
    return static_cast<unsigned char>(cp1252_encode(cp1252_upper(cp1252_decode(byte))));
}

} // namespace platform
