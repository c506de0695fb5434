/*
 * Checks how a text block is measured and how it is shifted against its anchor point. Line
 * counting yields the longest line and the number of lines, figures of the kind the offset
 * functions take along with character width and line height. The offsets are tested by anchor
 * code, by direction and with rotation.
 */
#include "engine/core/text_layout.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvo;

namespace {

TEST(TextLayout, LinesCountCountsLineFeedsOnly) {
    struct Case {
        std::string_view text;
        int longest, lines;
    };
    // A carriage return counts as a character, so "ab\r" has length 3. A NUL ends the text even
    // inside the view.
    const Case cases[] = {
        {"", 0, 1},     {"ab\ncde", 3, 2},  {"abc\n", 3, 2},
        {"\n\n", 0, 3}, {"ab\r\ncd", 3, 2}, {std::string_view("abcd\0\nxy", 8), 4, 1},
    };
    for (const Case& c : cases) {
        int longest = -1;
        int lines = -1;
        text_lines_count(c.text, longest, lines);
        EXPECT_EQ(longest, c.longest) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST(TextLayout, AnchorOffsetForEveryCode) {
    // n = 4 characters of width 1, line height 2, three lines.
    struct Case {
        int code;
        double x, y;
    };
    // The last digit sets the horizontal shift: none, half or all of the width 4. For codes 21 to
    // 23 the vertical shift depends on the line count: 3*2/2 - 2 = 1 here, and 1*2/2 - 2 = -1 for
    // the single line below.
    const Case cases[] = {
        {11, 0, 4},  {12, -2, 4}, {13, -4, 4},  {21, 0, 1},   {22, -2, 1},
        {23, -4, 1}, {31, 0, -6}, {32, -2, -6}, {33, -4, -6}, {40, 0, 0},
        {10, 0, 0},  {34, 0, 0},  {20, 0, 0},   {0, 0, 0},    {-11, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting at 9 shows that unknown codes write zeros.
        kv_point p{9, 9};
        text_anchor_offset(p, 4, 3, 2.0, 1.0, c.code);
        EXPECT_DOUBLE_EQ(p.x, c.x) << c.code;
        EXPECT_DOUBLE_EQ(p.y, c.y) << c.code;
    }
    kv_point p{};
    text_anchor_offset(p, 4, 1, 2.0, 1.0, 22);
    EXPECT_DOUBLE_EQ(p.x, -2.0);
    EXPECT_DOUBLE_EQ(p.y, -1.0);
}

// A dx of 0.5 already counts as sideways and gives 0, while 0.2 still centres the block at -2.
TEST(TextLayout, BlockOffsetBySide) {
    struct Case {
        double dx, dy, x, y;
    };
    // n = 4, w = 1, h = 2, two lines.
    const Case cases[] = {
        {0.2, 0.5, -2, 0}, {3, 0, 0, 0},    {-3, 0, -4, 0},
        {0, 1, -2, 2},     {0, -1, -2, -2}, {0.5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        kv_point p{};
        text_block_offset(p, 4, 2, 2.0, 1.0, c.dx, c.dy);
        EXPECT_DOUBLE_EQ(p.x, c.x) << c.dx << ' ' << c.dy;
        EXPECT_DOUBLE_EQ(p.y, c.y) << c.dx << ' ' << c.dy;
    }
}

TEST(TextLayout, OffsetApplyPushesAwayFromTheAnchor) {
    struct Case {
        int code;
        double dx, dy;
    };
    const Case cases[] = {{11, 1, 2},  {12, 0, 2},  {13, -1, 2}, {21, 1, 0},   {22, 0, 0},
                          {23, -1, 0}, {31, 1, -2}, {32, 0, -2}, {33, -1, -2}, {40, 1, 2}};
    for (const Case& c : cases) {
        kv_point p{};
        text_offset_apply(p, 10, 20, 1, 2, 0.0f, c.code);
        EXPECT_DOUBLE_EQ(p.x, 10 + c.dx) << c.code;
        EXPECT_DOUBLE_EQ(p.y, 20 + c.dy) << c.code;
    }
    kv_point p{};
    // Unrotated, code 13 shifts by (-1, 2); a quarter turn makes that (-2, -1), so 10, 20 becomes
    // 8, 19.
    text_offset_apply(p, 10, 20, 1, 2, static_cast<float>(M_PI / 2), 13);
    EXPECT_NEAR(p.x, 8.0, 1e-6);
    EXPECT_NEAR(p.y, 19.0, 1e-6);
    text_offset_apply(p, 10, 20, 0, 0, 1.0f, 13);
    EXPECT_DOUBLE_EQ(p.x, 10.0);
    EXPECT_DOUBLE_EQ(p.y, 20.0);
}

} // namespace
