// The text renderer with the hand-written test fonts (cell 8 wide, 10 high, so size 10 and width
// 8 place one font unit on one world unit) and with a device font.
#include "text_view.h"

#include "engine/types/text_render.h"

#include <cmath>

namespace {

using namespace kelvo;
using namespace text_view;

constexpr double EPS = 1e-9;

// Alignment is read digit by digit: the tens place the text vertically and the units horizontally,
// with units 1 for left, 2 for centre and 3 for right. So 11 starts at the anchor and 13 ends
// there.
kv_text_placement unit_place(int alignment = 11) {
    kv_text_placement p;
    p.size = 10.0F;
    p.width = 8.0F;
    p.line_feed = 1.0F;
    p.alignment = alignment;
    return p;
}

using TextRender = TypeView;

TEST_F(TextRender, VectorOutlineByAlignment) {
    // Three lines of 2, 1 and 3 characters: n = 3, L = 3, pitch 13.
    struct Case {
        int alignment;
        // For 11 the three cells of width 8 span 0 to 24, widened by 0.4 on each side. The top is
        // the cell height 10 plus 0.5; the bottom is the third baseline at -26 less 3.5. Alignment
        // 22 shifts this by (-12, -5) and 33 by (-24, -10), so vertically the first line's height
        // counts, not the block's.
        double left, right, top, bottom;
    } cases[] = {
        {11, -0.4, 24.4, 10.5, -29.5}, {22, -12.4, 12.4, 5.5, -34.5}, {33, -24.4, 0.4, 0.5, -39.5}};
    for (const Case& c : cases) {
        kv_point out[4];
        ASSERT_EQ(text_outline(STROKE_FONT, view, "AB\nA\nABI", unit_place(c.alignment), out), 4);
        const kv_point want[4] = {
            {c.left, c.top}, {c.right, c.top}, {c.right, c.bottom}, {c.left, c.bottom}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(out[i].x, want[i].x, 1e-6) << c.alignment << " corner " << i;
            EXPECT_NEAR(out[i].y, want[i].y, 1e-6) << c.alignment << " corner " << i;
        }
    }
    // A slant moves both right corners right by sin(slant) H.
    kv_text_placement slanted = unit_place();
    slanted.slant = 0.3F;
    kv_point out[4];
    ASSERT_EQ(text_outline(STROKE_FONT, view, "AB\nA\nABI", slanted, out), 4);
    // sin(0.3) times the height 10 is about 2.96, so the right corners go from 24.4 to about
    // 27.36.
    const double lean = std::sin(0.3F) * 10.0;
    EXPECT_NEAR(out[0].x, -0.4, 1e-6);
    EXPECT_NEAR(out[1].x, 24.4 + lean, 1e-5);
    EXPECT_NEAR(out[2].x, 24.4 + lean, 1e-5);
    EXPECT_NEAR(out[3].x, -0.4, 1e-6);
    // Carriage returns end lines as line feeds do: the outline covers all three lines.
    ASSERT_EQ(text_outline(STROKE_FONT, view, "AB\rA\rABI", unit_place(), out), 4);
    // A single line would end at -3.5; -29.5 is reached only with two more pitches of 13.
    EXPECT_NEAR(out[2].y, -29.5, 1e-6);
}

TEST_F(TextRender, EmptyTextAnswersTheOffsetAnchor) {
    kv_text_placement p = unit_place(11);
    p.position = {3.0, 4.0};
    p.offset_x = 1.0F;
    p.offset_y = 2.0F;
    kv_point out[4] = {};
    // The answer 1 is the number of points: without characters there is no outline, just the
    // anchor (3, 4) plus the offsets (1, 2).
    EXPECT_EQ(text_outline(STROKE_FONT, view, "", p, out), 1);
    EXPECT_NEAR(out[0].x, 4.0, EPS);
    EXPECT_NEAR(out[0].y, 6.0, EPS);
}

TEST_F(TextRender, SlantedLinesStartAtOneX) {
    kv_text_placement p = unit_place(11);
    p.slant = 0.3F;
    const std::string_view text = "A\nA\nA";
    double first_x[3];
    for (int line = 0; line < 3; ++line) {
        kv_point stroke[8];
        int count = 0;
        ASSERT_EQ(text_char_strokes(STROKE_FONT, view, text, p, 2 * line, 0, 8, stroke, count), 1);
        ASSERT_EQ(count, 3);
        first_x[line] = stroke[0].x;
    }
    // A slant applied to the block as a whole would push each lower line left by sin(0.3) times
    // 13, about 3.84. The start of each line has to be shifted to cancel this.
    EXPECT_NEAR(first_x[1], first_x[0], 1e-6);
    EXPECT_NEAR(first_x[2], first_x[0], 1e-6);
}

TEST_F(TextRender, CharacterAtPoint) {
    kv_text_placement slanted = unit_place(11);
    slanted.slant = 0.3F;
    // Line 1 of the slanted text starts at font x k * 13; the left half of its second cell.
    const double k = std::sin(0.3F);
    // Font x is 13k for the line start plus 10, left of the middle (12) of the second cell from 8
    // to 16; k times -8 is the lean at that height. With k about 0.296 the point is near (11.48,
    // -8), and the cell's index is 4.
    const kv_point in_slanted_cell = {13.0 * k + 10.0 + k * -8.0, -8.0};
    struct Case {
        const char* what;
        std::string_view text;
        kv_text_placement place;
        kv_point point;
        // A caret position, not the character hit: in the cell from 8 to 16, x 9 gives 1 and x 13
        // gives 2. Right of a line it is the index of its line feed, and points above or below the
        // block are taken to the first or last line.
        int index;
    } cases[] = {
        {"left of line 2", "AB\nABI", unit_place(), {-5.0, -6.0}, 3},
        {"right of a line end", "AB\nABI", unit_place(), {30.0, 5.0}, 2},
        {"left half of a cell", "AB\nABI", unit_place(), {9.0, 5.0}, 1},
        {"right half of a cell", "AB\nABI", unit_place(), {13.0, 5.0}, 2},
        {"empty line", "AB\n\nA", unit_place(), {20.0, -6.0}, 3},
        {"above the block", "AB\nABI", unit_place(), {1.0, 50.0}, 0},
        {"below the block", "AB\nABI", unit_place(), {9.0, -100.0}, 4},
        {"slanted text", "AB\nABI", slanted, in_slanted_cell, 4},
    };
    for (const Case& c : cases) {
        int index = -1;
        EXPECT_EQ(text_char_at_point(STROKE_FONT, view, c.text, c.place, c.point, index), 1);
        EXPECT_EQ(index, c.index) << c.what;
    }
    int index = -1;
    EXPECT_EQ(text_char_at_point(DEVICE_FONT, view, "AB", unit_place(), {9.0, 5.0}, index), 1);
    // For the device font the call succeeds but answers position 0, where the stroke font gives 1
    // for the same point.
    EXPECT_EQ(index, 0);
}

TEST_F(TextRender, CharacterCellOrder) {
    int index = 1;
    kv_point cell[4];
    int count = 0;
    ASSERT_EQ(text_char_cell(STROKE_FONT, view, "AB", unit_place(), index, cell, count), 1);
    ASSERT_EQ(count, 4);
    // The order is bottom left, top right, bottom right, top left and not a walk around the cell,
    // so the points do not form its outline as they stand. Character 1 spans x 8 to 16 and y from
    // 3 below the baseline to 10 above.
    const kv_point want[4] = {{8.0, -3.0}, {16.0, 10.0}, {16.0, -3.0}, {8.0, 10.0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(cell[i].x, want[i].x, 1e-6) << i;
        EXPECT_NEAR(cell[i].y, want[i].y, 1e-6) << i;
    }
    // The index is brought into the text.
    index = 9;
    ASSERT_EQ(text_char_cell(STROKE_FONT, view, "AB", unit_place(), index, cell, count), 1);
    // 9 becomes 2, the position behind the last character, and is written back to the caller.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(text_char_cell(DEVICE_FONT, view, "AB", unit_place(), index, cell, count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(TextRender, CharacterStrokes) {
    const kv_text_placement p = unit_place();
    kv_point out[8];
    int count = -1;
    // The answers seen here are 1 for a stroke, 4 for a stroke cut to the room given, 3 when the
    // index has no such stroke, and 5 for an empty text or a device font.
    EXPECT_EQ(text_char_strokes(STROKE_FONT, view, "A B\nA", p, 0, 0, 8, out, count), 1);
    ASSERT_EQ(count, 3);
    EXPECT_NEAR(out[1].x, 4.0, EPS);
    EXPECT_NEAR(out[1].y, 10.0, EPS);
    // There is room for 2 of the 3 points: the count stops at 2 and the answer says that some are
    // missing.
    EXPECT_EQ(text_char_strokes(STROKE_FONT, view, "A B\nA", p, 0, 0, 2, out, count), 4);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(text_char_strokes(STROKE_FONT, view, "A B\nA", p, 3, 0, 8, out, count), 3); // LF
    // The A has strokes 0 and 1, so 2 is past its end. The space and index 9, behind the text,
    // give the same answer.
    EXPECT_EQ(text_char_strokes(STROKE_FONT, view, "A B\nA", p, 0, 2, 8, out, count), 3);
    EXPECT_EQ(text_char_strokes(STROKE_FONT, view, "A B\nA", p, 1, 0, 8, out, count), 3);
    EXPECT_EQ(text_char_strokes(STROKE_FONT, view, "A B\nA", p, 9, 0, 8, out, count), 3);
    EXPECT_EQ(text_char_strokes(STROKE_FONT, view, "", p, 0, 0, 8, out, count), 5);
    EXPECT_EQ(text_char_strokes(DEVICE_FONT, view, "A", p, 0, 0, 8, out, count), 5);
    // The second line's glyph lies one pitch (13) lower.
    EXPECT_EQ(text_char_strokes(STROKE_FONT, view, "A B\nA", p, 4, 1, 8, out, count), 1);
    ASSERT_EQ(count, 2);
    // The stroke lies at height 5 in the glyph, so one pitch lower it is at -8.
    EXPECT_NEAR(out[0].y, 5.0 - 13.0, EPS);
}

TEST_F(TextRender, CarriageReturnLineFeedDrawsAnEmptyLineBetween) {
    clear();
    kv_text_placement p = unit_place();
    p.position = {0.0, 20.0};
    EXPECT_EQ(text_draw(STROKE_FONT, view, "I\r\nI", p, dc()), 1);
    // Baselines at 20, 7 (empty) and -6; the I stroke at x 4, 10 high.
    EXPECT_GT(inked_world(3.5, 21.0, 4.5, 29.0), 0);
    EXPECT_EQ(inked_world(0.0, 8.0, 8.0, 17.0), 0);
    EXPECT_GT(inked_world(3.5, -5.0, 4.5, 3.0), 0);
}

TEST_F(TextRender, LabelsStartEveryLineAtItsOwnAnchorOffset) {
    clear();
    const std::string_view texts[] = {"I\nIII"};
    const kv_point at[] = {{0.0, 20.0}};
    ASSERT_EQ(text_labels_draw(STROKE_FONT, view, 1, texts, at, 10.0F, 8.0F, 1.0F, 13, view->matrix,
                               dc()),
              1);
    // Right aligned: line 1 ends at the anchor (stroke at x -4), line 2 holds strokes at
    // -20, -12 and -4.
    EXPECT_GT(inked_world(-4.5, 21.0, -3.5, 29.0), 0);
    EXPECT_EQ(inked_world(-22.0, 21.0, -6.0, 29.0), 0);
    EXPECT_GT(inked_world(-20.5, 8.0, -19.5, 16.0), 0);
}

TEST_F(TextRender, DeviceFontOutlineHoldsTheDrawnText) {
    clear();
    kv_text_placement p = unit_place(11);
    p.position = {-20.0, 0.0};
    kv_point out[4];
    ASSERT_EQ(text_outline(DEVICE_FONT, view, "Hg\nHH", p, out), 4);
    // Device corner order: top-left, bottom-left, bottom-right, top-right.
    EXPECT_NEAR(out[0].x, out[1].x, 0.3);
    EXPECT_GT(out[0].y, out[1].y);
    EXPECT_NEAR(out[1].y, out[2].y, 0.3);
    EXPECT_GT(out[2].x, out[1].x);
    EXPECT_GT(out[3].y, out[2].y);
    ASSERT_EQ(text_draw(DEVICE_FONT, view, "Hg\nHH", p, dc()), 1);
    // Corner 0 is top left and corner 2 bottom right; as device y grows downwards, these are the
    // lower and upper limits of the pixel rectangle.
    kv_device_point lo = geo_point_to_device(out[0], view->matrix);
    kv_device_point hi = geo_point_to_device(out[2], view->matrix);
    const int inside = inked(lo.x, lo.y, hi.x + 1, hi.y + 1);
    EXPECT_GT(inside, 0);
    // The whole window holds no more ink than the outline, so none of the drawn text sticks out of
    // it.
    EXPECT_EQ(inked(0, 0, width, height), inside);
}

} // namespace
