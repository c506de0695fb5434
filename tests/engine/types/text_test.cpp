// KV_TEXT: its records in the three encodings, the transform, colour changes, the editing
// hooks, and painting with box and frame.
#include "element_io.h"
#include "text_view.h"

#include "engine/core/attribs.h"
#include "engine/core/elem_ops.h"
#include "engine/types/elem_text.h"

#include <cmath>

namespace {

using namespace kelvo;
using namespace element_io;
using namespace text_view;

// The attribute bytes of the fixtures: colour 200, shape 0, background 3, font 5, type 12, size
// 2.5, slant +10 degrees, width 1.3, line feed 1.2, offset x 0, offset y 15.0.
kv_attribs text_attribs(int slant_half_degrees = 20, int font = STROKE_FONT, int type = 12) {
    // Size, width, line feed and offsets are stored in tenths, so 25 is 2.5 and 150 is 15.0; the
    // slant is in half degrees. Bytes not set here stay 0.
    kv_attribs a{};
    a.bytes[KV_TEXT_COLOR] = 200;
    a.bytes[KV_TEXT_BGCOL] = 3;
    a.bytes[KV_TEXT_FONT] = static_cast<std::uint8_t>(font);
    a.bytes[KV_TEXT_TYPE] = static_cast<std::uint8_t>(type);
    a.bytes[KV_TEXT_SIZE] = 25;
    // Negative angles go in as 256 minus the half degrees: 236 stands for -20, that is -10
    // degrees.
    a.bytes[KV_TEXT_SLANT] = static_cast<std::uint8_t>(slant_half_degrees);
    a.bytes[KV_TEXT_WIDTH] = 13;
    a.bytes[KV_TEXT_LFEED] = 12;
    a.bytes[KV_TEXT_OFFSY] = 150;
    return a;
}

element_ptr make_text(std::string_view text, kv_point at = {1.0, 2.0}, double angle = 0.0,
                      double factor = 1.0, int alignment = 11,
                      const kv_attribs& attribs = text_attribs()) {
    // elem_new takes the placement as one array in a fixed order: x, y, angle, factor and
    // alignment.
    const double values[5] = {at.x, at.y, angle, factor, static_cast<double>(alignment)};
    kv_element* e = nullptr;
    EXPECT_EQ(elem_new(&e, KV_TEXT, 0, 0, 0, 0, static_cast<std::uint16_t>(text.size()), values,
                       text.data(), &attribs),
              1);
    return element_ptr(e);
}

struct text_values {
    double v[6];
    std::string text;
};
text_values get(const kv_element* e) {
    text_values out{};
    std::uint16_t first = 0;
    std::uint16_t length = 0;
    char buffer[256] = {};
    EXPECT_EQ(elem_get(e, nullptr, nullptr, nullptr, &first, &length, out.v, buffer), 1);
    EXPECT_EQ(first, 3);
    // The length from elem_get decides, so control bytes do no harm. The buffer holds 256 bytes,
    // which limits the texts a test may fetch this way.
    out.text.assign(buffer, length);
    return out;
}

// The explicit length 6 covers a quote, a backslash, a line feed, a control byte, a byte above
// 0x7F and a plain letter, so one text meets the different ways the ASCII form writes a character.
const std::string ODD_TEXT("\"\\\n\x01\xC4x", 6);
// Colour and offset bytes are written as signed values: 200 becomes 200 - 256 = -56 and 150
// becomes -106. Size, slant and width appear converted, 25 as 2.5, 20 half degrees as 10.0 and 13
// as 1.3, while the line feed stays the raw 12.
const std::string ASC_ATTR = "ap -56 0 3 5 12\r\n   2.5 10.0 1.3\r\n   12 0 -106\r\n";

std::string asc_record(const std::string& attr = ASC_ATTR) {
    // The count 6 is that of the text in memory. Written out, the quote is \042, the backslash
    // \134, the line feed CR LF, and the bytes 0x01 and 0xC4 are \001 and \304.
    return asc_head(KV_TEXT) + attr +
           "gp 1.0000000000000000e+00 2.0000000000000000e+00\r\n   0.000000 1.000000\r\n"
           "   11\r\n   6 \"\\042\\134\r\n\\001\\304x\"\r\n";
}

// Eleven bytes in a fixed order, shared by the binary and compact records: colour, shape,
// background, font, type, size, slant, width, line feed and the two offsets.
std::string attr_bytes(int slant = 20, int line_feed = 12) {
    return bytes{}
        .u8(200)
        .u8(0)
        .u8(3)
        .u8(5)
        .u8(12)
        .u8(25)
        .u8(slant)
        .u8(13)
        .u8(line_feed)
        .u8(0)
        .u8(150)
        .out;
}

// The place is in doubles, angle and factor in floats, then come alignment, a filler byte, the
// text length and six more filler bytes: 8 + 8 + 4 + 4 + 1 + 1 + 2 + 6 = 34 before the text.
std::string bin_record(int line_feed = 12) {
    return bytes{}
        .head(KV_TEXT)
        .raw(attr_bytes(20, line_feed))
        .f64(1.0)
        .f64(2.0)
        .f32(0.0F)
        .f32(1.0F)
        .u8(11)
        .zeros(1)
        .i16(6)
        .zeros(6)
        .raw(ODD_TEXT)
        .out;
}

// The same fields without filler and with the place in floats: four times 4, plus 1 and 2, gives
// 19. The place (1, 2) is exact in a float, so the values read back can be compared for equality.
std::string cmp_record(int line_feed = 12) {
    return bytes{}
        .head(KV_TEXT)
        .raw(attr_bytes(20, line_feed))
        .f32(1.0F)
        .f32(2.0F)
        .f32(0.0F)
        .f32(1.0F)
        .u8(11)
        .i16(6)
        .raw(ODD_TEXT)
        .out;
}

TEST(TextElement, RecordsRoundTripInEveryEncoding) {
    struct Case {
        Encoding enc;
        std::string record;
    } cases[] = {{Encoding::asc, asc_record()},
                 {Encoding::bin, bin_record()},
                 {Encoding::cmp, cmp_record()}};
    for (const Case& c : cases) {
        element_ptr e = read_element(c.record, c.enc);
        ASSERT_NE(e, nullptr) << static_cast<int>(c.enc);
        const text_values v = get(e.get());
        EXPECT_EQ(v.text, ODD_TEXT);
        EXPECT_EQ(v.v[0], 1.0);
        EXPECT_EQ(v.v[4], 11.0);
        kv_attribs a{};
        elem_attr_get(e.get(), &a);
        EXPECT_EQ(a.bytes[KV_TEXT_COLOR], 200);
        EXPECT_EQ(a.bytes[KV_TEXT_OFFSY], 150);
        EXPECT_EQ(a.bytes[KV_TEXT_SIZE], 25);
        EXPECT_EQ(a.bytes[KV_TEXT_WIDTH], 13);
        EXPECT_EQ(a.bytes[KV_TEXT_SLANT], 20);
        EXPECT_EQ(write_element(e.get(), c.enc), c.record);
        // A text built through elem_new must give the same bytes as the one read, which shows that
        // the fixture attributes and the hand-made records describe one element.
        EXPECT_EQ(write_element(make_text(ODD_TEXT).get(), c.enc), c.record);
    }
    // The binary head is 34 bytes, the compact one 19, before the text.
    EXPECT_EQ(bin_record().size() - 21 - 11, 34u + 6u);
    // 21 bytes are the common element head and 11 the attribute bytes, taken off to leave the
    // type's own part.
    EXPECT_EQ(cmp_record().size() - 21 - 11, 19u + 6u);
}

TEST(TextElement, NegativeSlantStaysAfterSaveAndLoad) {
    const kv_attribs minus_ten = text_attribs(256 - 20);
    element_ptr e = make_text("x", {0, 0}, 0.0, 1.0, 11, minus_ten);
    const std::string asc = write_element(e.get(), Encoding::asc);
    // The byte 236 has to be taken as signed before halving; unsigned it would be written as
    // 118.0.
    EXPECT_NE(asc.find("   2.5 -10.0 1.3\r\n"), std::string::npos);
    element_ptr back = read_element(asc, Encoding::asc);
    ASSERT_NE(back, nullptr);
    kv_attribs a{};
    elem_attr_get(back.get(), &a);
    // Reading must fold -10.0 back into the same byte, or the second write would differ.
    EXPECT_EQ(a.bytes[KV_TEXT_SLANT], 256 - 20);
    EXPECT_EQ(write_element(back.get(), Encoding::asc), asc);
}

TEST(TextElement, OldFilesGetLineFeedTwelve) {
    // Line feed 30 differs from the 12 that old files are to get, so a replaced value can be told
    // from a kept one.
    std::string asc = asc_record("ap -56 0 3 5 12\r\n   2.5 10.0 1.3\r\n   30 0 -106\r\n");
    struct Case {
        Encoding enc;
        std::string record;
    } cases[] = {
        {Encoding::asc, asc}, {Encoding::bin, bin_record(30)}, {Encoding::cmp, cmp_record(30)}};
    for (const Case& c : cases) {
        // The same record is read with 34 and then with 35 as the last argument. The first
        // replaces the stored 30 by 12, the second keeps it, so the boundary lies between the two.
        element_ptr e = read_element(c.record, c.enc, 34);
        ASSERT_NE(e, nullptr);
        kv_attribs a{};
        elem_attr_get(e.get(), &a);
        EXPECT_EQ(a.bytes[KV_TEXT_LFEED], 12) << static_cast<int>(c.enc);
        element_ptr now = read_element(c.record, c.enc, 35);
        ASSERT_NE(now, nullptr);
        elem_attr_get(now.get(), &a);
        EXPECT_EQ(a.bytes[KV_TEXT_LFEED], 30);
    }
}

TEST(TextElement, BadLengthsAreRefused) {
    // The part up to the text length is the same for good and bad records, so a refusal comes from
    // the count and text appended to it.
    const std::string head = asc_head(KV_TEXT) + ASC_ATTR + "gp 0.0 0.0\r\n   0.0 1.0\r\n   11\r\n";
    EXPECT_EQ(read_element(head + "   -1 \"\"\r\n", Encoding::asc), nullptr);
    // 32768 is one more than a signed 16-bit length can hold.
    EXPECT_EQ(read_element(head + "   32768 \"a\"\r\n", Encoding::asc), nullptr);
    // Data shorter or longer than the count break the record.
    for (const char* count : {"9", "3", "1"})
        EXPECT_EQ(read_element(head + "   " + count + " \"ab\"\r\n", Encoding::asc), nullptr)
            << count;
    element_ptr exact = read_element(head + "   2 \"ab\"\r\n", Encoding::asc);
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(get(exact.get()).text, "ab");
    std::string cut = bin_record();
    // Without its last byte the text is shorter than the stored length of 6.
    cut.resize(cut.size() - 1);
    EXPECT_EQ(read_element(cut, Encoding::bin), nullptr);
    std::string negative = bin_record();
    // Behind the element head (21) and the attributes (11), the length follows place, angle,
    // factor, alignment and filler, 8 + 8 + 4 + 4 + 1 + 1 = 26 bytes. Both its bytes set to 0xFF
    // make it -1.
    negative[21 + 11 + 26] = '\xFF';
    negative[21 + 11 + 27] = '\xFF';
    EXPECT_EQ(read_element(negative, Encoding::bin), nullptr);
}

TEST(TextElement, TransformKeepsTextsUndistorted) {
    // x becomes -x and y stays, so the anchor (3, 3) goes to (-3, 3).
    kv_matrix mirror = {-1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
    kv_matrix stretch;
    // x alone is doubled, which a text running along x takes up in its factor, from 1 to 2, with
    // its angle unchanged.
    geo_matrix_scaling(stretch, 2.0, 1.0);
    kv_matrix turn;
    geo_matrix_rotation(turn, KV_PI_2); // a rotation by -90 degrees
    // Mirroring swaps the horizontal digit of the alignment, 1 for 3, and leaves the vertical one:
    // 11 turns into 13 and 33 into 31, while the centred 22 stays. The turn by -90 degrees gives
    // 270, since angles are kept at or above 0 and below a full turn.
    struct Case {
        const char* what;
        const kv_matrix* m;
        int alignment;
        double x, y, angle, factor;
        int want_alignment;
    } cases[] = {
        // The mirrored direction (pi) is reversed again: the text keeps reading left to right
        // and grows to the other side of its anchor.
        {"mirror 11", &mirror, 11, -3.0, 3.0, 0.0, 1.0, 13},
        {"mirror 22", &mirror, 22, -3.0, 3.0, 0.0, 1.0, 22},
        {"mirror 33", &mirror, 33, -3.0, 3.0, 0.0, 1.0, 31},
        {"scale (2, 1)", &stretch, 11, 6.0, 3.0, 0.0, 2.0, 11},
        {"turn", &turn, 11, 3.0, -3.0, 3.0 * KV_PI_2, 1.0, 11},
    };
    for (const Case& c : cases) {
        element_ptr e = make_text("ab", {3.0, 3.0}, 0.0, 1.0, c.alignment);
        elem_transform(e.get(), *c.m);
        const text_values v = get(e.get());
        EXPECT_NEAR(v.v[0], c.x, 1e-9) << c.what;
        EXPECT_NEAR(v.v[1], c.y, 1e-9) << c.what;
        EXPECT_NEAR(v.v[2], c.angle, 1e-6) << c.what;
        EXPECT_GE(v.v[2], 0.0) << c.what;
        EXPECT_LT(v.v[2], KV_2PI) << c.what;
        EXPECT_NEAR(v.v[3], c.factor, 1e-6) << c.what;
        EXPECT_EQ(v.v[4], c.want_alignment) << c.what;
    }
}

TEST(TextElement, ColourSelectors) {
    // Value 1 selects the background, 4 and 16 the text colour; 4 | 1 reaches both and 2 neither,
    // leaving 200 and 3 from the fixture.
    struct Case {
        int selector;
        int text, background;
    } cases[] = {{1, 200, 9}, {4, 9, 3}, {16, 9, 3}, {4 | 1, 9, 9}, {2, 200, 3}};
    for (const Case& c : cases) {
        // A new text for each case, so that one change does not show in the next.
        element_ptr e = make_text("a");
        elem_attr_change(e.get(), c.selector, 9);
        kv_attribs a{};
        elem_attr_get(e.get(), &a);
        EXPECT_EQ(a.bytes[KV_TEXT_COLOR], c.text) << c.selector;
        EXPECT_EQ(a.bytes[KV_TEXT_BGCOL], c.background) << c.selector;
    }
}

// Builds texts, paints them on a wiped window and reads single pixels back by world coordinates.
class TextPaint : public TypeView {
protected:
    // A text of the stroke font placing one font unit on one world unit (size 10, width 8),
    // text colour 1, background colour 2.
    element_ptr paint_text(std::string_view text, int type, int font = STROKE_FONT,
                           int alignment = 11) {
        // In tenths again, 100 is size 10 and 80 is width 8. Slant and offsets stay 0, so the
        // glyphs sit where the tests' world coordinates say.
        kv_attribs a{};
        a.bytes[KV_TEXT_COLOR] = 1;
        a.bytes[KV_TEXT_BGCOL] = 2;
        a.bytes[KV_TEXT_FONT] = static_cast<std::uint8_t>(font);
        a.bytes[KV_TEXT_TYPE] = static_cast<std::uint8_t>(type);
        a.bytes[KV_TEXT_SIZE] = 100;
        a.bytes[KV_TEXT_WIDTH] = 80;
        a.bytes[KV_TEXT_LFEED] = 10;
        return make_text(text, {0.0, 0.0}, 0.0, 1.0, alignment, a);
    }
    void paint(kv_element* e, int highlight = 1) {
        clear();
        // The style depends on the highlight type, so that is selected before the element is
        // styled and drawn.
        dev_highlight_type_select(view, highlight);
        elem_update(e, view);
        elem_style(e, view);
        elem_draw(e, view);
    }
    gdi::Color world_at(double x, double y) {
        const kv_device_point p = geo_point_to_device({x, y}, view->matrix);
        return at(p.x, p.y);
    }
};

TEST_F(TextPaint, BoxAndFrameByTextType) {
    const gdi::Color text = dev_color_get(view, 1);
    const gdi::Color back = dev_color_get(view, 2);
    // If both colours were the same, glyph, box and frame could not be told apart by pixel.
    ASSERT_NE(text, back);
    // "I": the stroke at x 4; the outline from -0.4 to 8.4 and -3.5 to 10.5.
    struct Case {
        // Bit 4 fills the box with the background colour and bit 8 draws the frame; 12 does both
        // and 0 leaves the bare glyph.
        int type;
        gdi::Color inside;
        bool framed;
    } cases[] = {{0, WHITE, false}, {4, back, false}, {8, WHITE, true}, {12, back, true}};
    for (const Case& c : cases) {
        element_ptr e = paint_text("I", c.type);
        paint(e.get());
        EXPECT_EQ(world_at(4.0, 5.0), text) << c.type; // the glyph
        // x 2 lies between the outline's left edge at -0.4 and the stroke at 4, so it shows the
        // box or the bare window.
        EXPECT_EQ(world_at(2.0, 5.0), c.inside) << c.type;
        // The frame uses the text colour; without a frame the pixel on the edge must have some
        // other one.
        EXPECT_EQ(world_at(-0.4, 5.0) == text, c.framed) << c.type;
    }
}

TEST_F(TextPaint, StyleByHighlightBits) {
    int highlight_index = 5;
    int background_index = 6;
    // Indexes 5 and 6 lie apart from the text's own 1 and 2, so the expected colour comes from a
    // different source for each highlight type.
    ASSERT_EQ(dev_hl_color_set(view, highlight_index), 0);
    ASSERT_EQ(dev_background_index_set(view, background_index), 0);
    element_ptr e = paint_text("I", 8);
    struct Case {
        int highlight;
        gdi::Color frame;
    } cases[] = {{1, dev_color_get(view, 1)},
                 {2, dev_highlight_color_get(view)},
                 {4, dev_background_color_get(view)}};
    for (const Case& c : cases) {
        paint(e.get(), c.highlight);
        // Type 8 has a frame without a box; frame and glyph must take the same colour in each
        // mode.
        EXPECT_EQ(world_at(-0.4, 5.0), c.frame) << c.highlight;
        EXPECT_EQ(world_at(4.0, 5.0), c.frame) << c.highlight;
    }
}

TEST_F(TextPaint, FilledFontGlyphsTakeTheTextColour) {
    element_ptr e = paint_text("A", 0, FILLED_FONT);
    paint(e.get());
    // Type 0 has no box, so colour in the middle of the A can come only from its filled glyph.
    EXPECT_EQ(world_at(4.0, 5.0), dev_color_get(view, 1));
}

TEST_F(TextPaint, EmptyTextIsItsAnchorAndPaintsNothing) {
    // Type 12 asks for box and frame, which an empty text has to leave out as well.
    element_ptr e = paint_text("", 12);
    kv_rect box{};
    EXPECT_EQ(elem_bounds(e.get(), view, &box), 1);
    EXPECT_EQ(box.xmin, 0.0);
    // The box shrinks to the anchor at x 0; the margin of a filled outline is not added.
    EXPECT_EQ(box.xmax, 0.0);
    paint(e.get());
    EXPECT_EQ(inked(0, 0, width, height), 0);
}

// A device-font text redrawn keeps where its device font holds its width and stamp; after its
// bytes, placement or look change between redraws it paints what a new element of the changed
// values paints.
TEST_F(TextPaint, ChangedDeviceTextsRedrawAsNewOnes) {
    // copy() detaches the image from the window's surface, which the next paint wipes and reuses.
    auto picture = [this](kv_element* e) {
        paint(e);
        return window->surface().copy();
    };
    // One number sets size and width, in tenths: 40 gives 4.0 for both.
    auto attribs = [](int size, int type, int color) {
        kv_attribs a{};
        a.bytes[KV_TEXT_COLOR] = static_cast<std::uint8_t>(color);
        a.bytes[KV_TEXT_BGCOL] = 2;
        a.bytes[KV_TEXT_FONT] = DEVICE_FONT;
        a.bytes[KV_TEXT_TYPE] = static_cast<std::uint8_t>(type);
        a.bytes[KV_TEXT_SIZE] = static_cast<std::uint8_t>(size);
        a.bytes[KV_TEXT_WIDTH] = static_cast<std::uint8_t>(size);
        a.bytes[KV_TEXT_LFEED] = 10;
        return a;
    };
    // Each step after the first changes something against the one before: bytes, place, angle,
    // size, type, colour or the number of lines. A redraw that relied on the text's length alone
    // would miss the second step.
    struct Step {
        const char* what;
        std::string text;
        kv_point at;
        double angle;
        kv_attribs look;
    } steps[] = {
        {"first", "Raum 12", {-20.0, 0.0}, 0.0, attribs(40, 0, 1)},
        {"same length, other bytes", "Raum 13", {-20.0, 0.0}, 0.0, attribs(40, 0, 1)},
        {"moved", "Raum 13", {-5.0, 10.0}, 0.0, attribs(40, 0, 1)},
        {"turned", "Raum 13", {-5.0, 10.0}, 0.5, attribs(40, 0, 1)},
        {"larger, boxed", "Raum 13", {-5.0, 10.0}, 0.5, attribs(70, 12, 1)},
        {"two lines", "Raum\n13", {-5.0, 10.0}, 0.0, attribs(40, 8, 3)},
        {"one line again", "Flur", {-5.0, 10.0}, 0.0, attribs(40, 0, 3)},
    };
    // Lives through all steps, so what it holds from an earlier redraw is still there when its
    // values change.
    element_ptr kept =
        make_text(steps[0].text, steps[0].at, steps[0].angle, 1.0, 11, steps[0].look);
    for (const Step& step : steps) {
        // elem_change takes the text and placement, elem_attr_set the look; the pictures are taken
        // after both.
        const double values[5] = {step.at.x, step.at.y, step.angle, 1.0, 11.0};
        ASSERT_EQ(elem_change(kept.get(), 0, 0, 0, static_cast<std::uint16_t>(step.text.size()),
                              values, step.text.c_str()),
                  1);
        elem_attr_set(kept.get(), &step.look);
        // Twice: the second redraw goes through what the first one kept.
        picture(kept.get());
        const QImage redrawn = picture(kept.get());
        // Built from the step's values alone, with no earlier redraw behind it, this is the
        // standard of comparison.
        element_ptr fresh = make_text(step.text, step.at, step.angle, 1.0, 11, step.look);
        const QImage afresh = picture(fresh.get());
        // Two blank pictures would also be equal, so some ink is required as well.
        EXPECT_GT(inked(0, 0, width, height), 0) << step.what;
        EXPECT_TRUE(redrawn == afresh) << step.what;
    }
}

TEST_F(TextPaint, HooksReachTheTextOnly) {
    element_ptr e = paint_text("AB", 0);
    kv_point out[8];
    int count = -1;
    EXPECT_EQ(elem_text_line_box(e.get(), view, 2, 0, 8, out, count), 2); // index = length
    // The A's first stroke has three points. Index 2, the length of the text, answered 2 instead
    // of 1.
    EXPECT_EQ(elem_text_line_box(e.get(), view, 0, 0, 8, out, count), 1);
    EXPECT_EQ(count, 3);
    int index = -1;
    EXPECT_EQ(elem_text_char_at(e.get(), view, {13.0, 5.0}, index), 1);
    // x 13 lies in the right half of B's cell from 8 to 16, so the position is behind it.
    EXPECT_EQ(index, 2);
    // The call above left 2 here; 1 asks for the cell of B, whose left edge is checked as 8.
    index = 1;
    EXPECT_EQ(elem_text_char_pos(e.get(), view, index, out, count), 1);
    EXPECT_EQ(count, 4);
    EXPECT_NEAR(out[0].x, 8.0, 1e-6);
    elem_set_text(e.get(), "xyz");
    EXPECT_EQ(get(e.get()).text, "xyz");
    // A null text is accepted and empties the element.
    elem_set_text(e.get(), nullptr);
    EXPECT_EQ(get(e.get()).text, "");

    kv_element* info = nullptr;
    // An element of another type, whose data the hooks must not take for a text. The stroke hook
    // answers 5 and the other two 0, with count and position set back to 0.
    ASSERT_EQ(elem_new(&info, KV_INFO, 0, 0, 0, 0, 1, nullptr, "i", nullptr), 1);
    element_ptr owned(info);
    EXPECT_EQ(elem_text_line_box(info, view, 0, 0, 8, out, count), 5);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(elem_text_char_at(info, view, {0, 0}, index), 0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(elem_text_char_pos(info, view, index, out, count), 0);
    kv_list list = list_push(nullptr, reinterpret_cast<std::uintptr_t>(e.get()));
    // The info element is in the list too, so setting the text has to cope with elements of
    // another type.
    list = list_push(list, reinterpret_cast<std::uintptr_t>(info));
    elem_list_set_text(list, "new");
    // Frees the nodes only: e and owned still own the two elements, and e is read afterwards.
    list_free(list);
    EXPECT_EQ(get(e.get()).text, "new");
}

} // namespace
