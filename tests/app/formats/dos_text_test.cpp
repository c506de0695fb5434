/*
 * Runs DosTextToAnsi over a table of byte strings through a helper that returns the converted
 * copy, checking both the exact bytes and that the size stays the same.
 */
#include "app/formats/dos_text.h"

#include <gtest/gtest.h>

#include <string>

namespace velmar {
namespace {

std::string Converted(std::string text) {
    DosTextToAnsi(text);
    return text;
}

TEST(DosTextTest, LettersAndEscapesKeepTheLength) {
    // Some literals are split after a hex escape because a following hex digit, like the e after
    // \xE1, would be read as part of it.
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"Stra\xE1"
         "e",
         "Stra\xDF"
         "e"},
        {"Fl\x84"
         "che \x81\x8E\x94\x99\x9A",
         "Fl\xE4"
         "che \xFC\xC4\xF6\xD6\xDC"},
        {"_2m", " \xB2m"},
        {"10_G", "10 \xB0"},
        {"_+3", " \xB1"
                "3"},
        {"_5x", "5 x"},
        {"H_x", "H_x"},
        {"Ende_", "Ende_"},
        {"__G", "_ \xB0"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const std::string got = Converted(c.in);
        EXPECT_EQ(got, c.out) << c.in;
        EXPECT_EQ(got.size(), c.in.size());
    }
}

} // namespace
} // namespace velmar
