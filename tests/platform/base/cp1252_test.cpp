/*
 * Checks the conversions between CP1252 bytes, UTF-8 and UTF-16, and the letter case mapping of
 * single bytes. Decoding gives a character for each of the 256 bytes, so bytes survive a trip
 * through either encoding. Encoding answers -1 for a character without a byte, and the string
 * functions put a question mark in its place.
 */
#include "platform/base/cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform;

TEST(Cp1252, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = cp1252_to_utf8(all);
    EXPECT_EQ(utf8_to_cp1252(utf8), all);
    const std::u16string utf16 = cp1252_to_utf16(all);
    ASSERT_EQ(utf16.size(), 256u);
    EXPECT_EQ(utf16_to_cp1252(utf16), all);
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(cp1252_encode(cp1252_decode(static_cast<unsigned char>(b))), b) << b;
        EXPECT_EQ(utf16[static_cast<std::size_t>(b)], cp1252_decode(static_cast<unsigned char>(b)));
    }
}

TEST(Cp1252, KnownCharacters) {
    struct Case {
        unsigned char byte;
        char32_t ch;
    };
    // CP1252 leaves 0x81, 0x8D, 0x8F, 0x90 and 0x9D undefined; they decode to the code point of
    // the same number, which lets the round trip hold for them too.
    const Case cases[] = {{0x80, U'€'}, {0x81, 0x81},      {0x8D, 0x8D}, {0x8F, 0x8F}, {0x90, 0x90},
                          {0x9D, 0x9D}, {0x8A, U'Š'},      {0x9F, U'Ÿ'}, {0xC4, U'Ä'}, {0xDF, U'ß'},
                          {0xFF, U'ÿ'}, {0x96, U'\u2013'}, {0x41, U'A'}};
    for (const auto& c : cases) {
        EXPECT_EQ(cp1252_decode(c.byte), c.ch) << int(c.byte);
        EXPECT_EQ(cp1252_encode(c.ch), c.byte) << int(c.byte);
    }
    EXPECT_EQ(cp1252_encode(0x80), -1); // the byte 0x80 is the euro sign
    EXPECT_EQ(cp1252_encode(U'中'), -1);
    EXPECT_EQ(cp1252_to_utf8("\x80 \xe4"), "€ ä");
}

TEST(Cp1252, CharactersWithoutAByteBecomeQuestionMarks) {
    EXPECT_EQ(utf8_to_cp1252("a中b€"), "a?b\x80");
    EXPECT_EQ(utf8_to_cp1252("x😀y"), "x?y");
    EXPECT_EQ(utf8_to_cp1252("\xC3"), "?"); // cut sequence
    // Each byte of the bad sequence counts by itself, so two bytes give two marks. The literal is
    // split because the letter a would be read as another hex digit.
    EXPECT_EQ(utf8_to_cp1252("\xC0\xAF"
                             "a"),
              "??a");                                 // overlong form
    EXPECT_EQ(utf8_to_cp1252("\xED\xA0\x80"), "???"); // encoded surrogate
    EXPECT_EQ(utf16_to_cp1252(u"a\u4E2D\u00FC"), "a?\xFC");
    EXPECT_EQ(utf16_to_cp1252(u"x\U0001F600y"), "x?y"); // a pair is one character
    // An unpaired surrogate gives one mark; the closing 0 only ends the string.
    const char16_t lone[] = {u'a', 0xD800, u'b', 0};
    EXPECT_EQ(utf16_to_cp1252(lone), "a?b");
}

} // namespace

TEST(Cp1252, LetterCase) {
    // Lower and upper forms in CP1252; ß, µ, × and ÷ have none.
    const std::pair<unsigned char, unsigned char> pairs[] = {
        {'a', 'A'},   {0xE4, 0xC4}, {0xF6, 0xD6}, {0xFC, 0xDC}, {0xFF, 0x9F},
        {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xE0, 0xC0}, {0xFE, 0xDE},
    };
    // The distance between the cases is not constant: 0xE4 to 0xC4 is 0x20, 0x9A to 0x8A is 0x10,
    // and 0xFF goes to 0x9F, since 0xFF minus 0x20 would be ß.
    for (const auto& [lower, upper] : pairs) {
        EXPECT_EQ(platform::cp1252_upper_byte(lower), upper) << int(lower);
        EXPECT_EQ(platform::cp1252_lower_byte(upper), lower) << int(upper);
        EXPECT_EQ(platform::cp1252_upper_byte(upper), upper) << int(upper);
    }
    for (const int same : {0xDF, 0xB5, 0xD7, 0xF7, 0x31, 0x80, 0x81})
        EXPECT_EQ(platform::cp1252_upper_byte(same), same) << int(same);
}
