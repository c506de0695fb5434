// The Windows-1252 code page of the texts in drawings, tables and files.
//
// Bytes 0x00-0x7F and 0xA0-0xFF are the code points of the same value; 0x80-0x9F hold the
// typographic characters of the code page (0x80 is the euro sign). The five bytes the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same
// value, so every byte string survives a round trip through Unicode. A character without a byte
// of its own encodes as '?'.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

char32_t cp1252_decode(unsigned char byte);
// The byte for a character, or -1 if the code page has none.
int cp1252_encode(char32_t ch);

std::string cp1252_to_utf8(std::string_view bytes);

// Letter case of the characters the code page holds: the ASCII letters, the Latin-1 letters
// (not "ß", "×", "÷", "µ") and "Š", "Œ", "Ž", "Ÿ" with their small forms. Any other character
// is answered unchanged.
char32_t cp1252_lower(char32_t ch);
char32_t cp1252_upper(char32_t ch);
// The same on bytes of the code page.
unsigned char cp1252_lower_byte(unsigned char byte);
unsigned char cp1252_upper_byte(unsigned char byte);

// Decodes the UTF-8 character at utf8[i] (i < size) and moves i behind it. A byte that does not
// start a well-formed character (cut, overlong, surrogate) answers kMalformedUtf8 and i moves by
// one byte.
inline constexpr char32_t kMalformedUtf8 = 0xFFFFFFFF;
char32_t utf8_decode_one(std::string_view utf8, std::size_t& i);
// Malformed UTF-8 gives one '?' per byte that cannot start or continue a sequence.
std::string utf8_to_cp1252(std::string_view utf8);
std::u16string cp1252_to_utf16(std::string_view bytes);
// A lone surrogate gives '?'.
std::string utf16_to_cp1252(std::u16string_view utf16);

} // namespace platform
