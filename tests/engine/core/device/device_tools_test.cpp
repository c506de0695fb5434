// Pens, brushes, markers, feedback handles, device fonts, highlight settings and glyphs.
#include "device_test.h"

#include "engine/core/config_file.h"

#include <random>
#include <set>

namespace {

using namespace device_test;

// White means untouched in these tests: row() and drawn() count a pixel of any other colour as
// drawn.
const gdi::Color white = gdi::rgb(255, 255, 255);
const gdi::Color black = gdi::rgb(0, 0, 0);

// A view whose target is a white memory canvas.
class Tools : public ViewTest {
protected:
    // The base class has to run first, as it creates the window and the view that form() needs.
    void SetUp() override {
        ViewTest::SetUp();
        form();
        canvas = dev_memdc_create(view, nullptr, width, height);
        ASSERT_NE(canvas, nullptr);
        clear();
        // The tools set text colour, drawing mode and alignment on the view's target, so the tests
        // can read these back from the canvas.
        view->target = canvas;
    }
    void TearDown() override {
        dev_memdc_delete(canvas);
        ViewTest::TearDown();
    }
    // Also called between cases, so that each count of drawn pixels starts from zero.
    void clear() {
        gdi::Brush* brush = gdi::brush_create_solid(white);
        gdi::fill_rect(canvas, {0, 0, width, height}, brush);
        gdi::object_delete(brush);
    }
    // The row's pixels as 1 (drawn) and 0 (white).
    std::string row(int y, int from, int to) const {
        std::string r;
        for (int x = from; x < to; ++x)
            r += pixel(canvas, x, y) == white ? '0' : '1';
        return r;
    }
    int drawn() const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += pixel(canvas, x, y) == white ? 0 : 1;
        return n;
    }
    // Takes over the pen and deletes it, after selecting the old one back so that it is no longer
    // in use. The end point is not drawn: a line from 2 to 62 covers the 60 pixels 2 to 61.
    void line_with(gdi::Pen* pen, int y) {
        gdi::Object* old = gdi::select_object(canvas, pen);
        gdi::move_to(canvas, 2, y);
        gdi::line_to(canvas, 62, y);
        gdi::select_object(canvas, old);
        gdi::object_delete(pen);
    }
    gdi::Dc* canvas = nullptr;
};

TEST_F(Tools, PensForTheLineStyles) {
    struct Case {
        int style, width;
        int pixels; // drawn pixels of a 60-pixel line
    };
    // Style 0 draws nothing, and 17 and -1 draw a solid line like 1. Width 3 gives 3 * 60 = 180
    // pixels, and a negative width counts as 1. The broken styles 6 and 2 cover 40 and 30 of the
    // 60 pixels.
    const Case cases[] = {
        {0, 1, 0},   {0, 3, 0},   {1, 1, 60}, {17, 1, 60}, {-1, 1, 60},
        {1, 3, 180}, {1, -4, 60}, {6, 1, 40}, {2, 1, 30},
    };
    for (const Case& c : cases) {
        clear();
        line_with(dev_pen_create(view, black, c.width, c.style), 20);
        EXPECT_EQ(drawn(), c.pixels) << "style " << c.style << " width " << c.width;
    }
    // Left over from the last case above, style 2 at width 1; changing the order of the cases
    // changes this value.
    EXPECT_EQ(view->thin_pen.style, KV_THIN_DOT);
    // Style 6 at width 2: runs of 20 pixels on and 10 off; the gaps take the background colour
    // only when the context is opaque.
    gdi::set_bk_mode(canvas, gdi::BkTransparent);
    clear();
    line_with(dev_pen_create(view, black, 2, 6), 20);
    EXPECT_EQ(row(20, 2, 62), std::string(20, '1') + std::string(10, '0') + std::string(20, '1') +
                                  std::string(10, '0'));
    // The view keeps the brush for such wide pens, and it has to carry the pen's colour.
    EXPECT_EQ(view->geometric_pen_brush->color, black);
    gdi::set_bk_mode(canvas, gdi::BkOpaque);
    gdi::set_bk_color(canvas, gdi::rgb(255, 0, 0));
    clear();
    line_with(dev_pen_create(view, black, 2, 6), 20);
    // The first run covers x from 2 to 21 and the gap from 22 to 31, so 25 lies inside the gap.
    EXPECT_EQ(pixel(canvas, 25, 20), gdi::rgb(255, 0, 0));
}

TEST_F(Tools, BrushesForTheFillTypes) {
    EXPECT_EQ(dev_brush_create(view, black, 0, 0), gdi::stock(gdi::StockObject::NullBrush));
    gdi::Brush* solid = dev_brush_create(view, gdi::rgb(1, 2, 3), 1, 0);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->color, gdi::rgb(1, 2, 3));
    // A solid brush is made for the caller, who deletes it. Pattern brushes belong to the view and
    // are shared, so they are not deleted here.
    gdi::object_delete(solid);

    EXPECT_EQ(dev_brush_create(view, gdi::rgb(4, 5, 6), 2, 7), view->pattern_brushes[7]);
    // A pattern brush has no colour of its own; it paints with the text colour, so asking for one
    // changes the target's text colour.
    EXPECT_EQ(gdi::get_text_color(canvas), gdi::rgb(4, 5, 6));
    EXPECT_EQ(gdi::get_rop2(canvas), gdi::RopCopy);
    EXPECT_EQ(dev_brush_create(view, black, 4, 7), view->pattern_brushes[7]);
    // Type 4 uses the same brush as type 2 and differs by the drawing mode it sets on the target.
    EXPECT_EQ(gdi::get_rop2(canvas), gdi::RopMask);
    // A target already in RopNotXor keeps that mode, so type 4 does not disturb drawing that
    // inverts.
    gdi::set_rop2(canvas, gdi::RopNotXor);
    EXPECT_NE(dev_brush_create(view, black, 4, 7), nullptr);
    EXPECT_EQ(gdi::get_rop2(canvas), gdi::RopNotXor);

    // Back to RopCopy, so that the loop can see whether a refused request changed the mode. Type 4
    // with pattern 26 matters most here: the pattern must be checked before RopMask is set. Valid
    // patterns run from 0 to 25.
    gdi::set_rop2(canvas, gdi::RopCopy);
    for (const auto& [type, pattern] : {std::pair{3, 0}, {2, 26}, {2, -1}, {4, 26}, {-1, 0}}) {
        EXPECT_EQ(dev_brush_create(view, gdi::rgb(7, 7, 7), type, pattern), nullptr)
            << type << ' ' << pattern;
        EXPECT_EQ(gdi::get_rop2(canvas), gdi::RopCopy);
    }
    EXPECT_EQ(dev_pattern_brush_get(view, 25), view->pattern_brushes[25]);
    EXPECT_EQ(dev_pattern_brush_get(nullptr, 1), nullptr);
}

TEST_F(Tools, PatternBrushPaintsTheTable) {
    // Pattern 10 is a diagonal: row 0 has only its leftmost pixel at 0.
    gdi::Brush* brush = dev_brush_create(view, gdi::rgb(0, 0, 255), 2, 10);
    // The pixels outside the pattern take the background colour; white lets row() read them as 0.
    // The pattern repeats every 8 pixels, and in row 1 the drawn pixel moves one to the right.
    gdi::set_bk_color(canvas, white);
    gdi::fill_rect(canvas, {0, 0, 16, 16}, brush);
    EXPECT_EQ(row(0, 0, 16), "1000000010000000");
    EXPECT_EQ(row(1, 0, 16), "0100000001000000");
    EXPECT_EQ(pixel(canvas, 0, 0), gdi::rgb(0, 0, 255));
}

TEST_F(Tools, MarkersAndPixels) {
    int count = -1;
    // Marker types run from 1 to 8. Others give no shape and also set the count to 0, so a caller
    // looping over the count draws nothing.
    EXPECT_EQ(dev_marker_shape_get(view, 0, count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(dev_marker_shape_get(view, 9, count), nullptr);
    EXPECT_EQ(count, 0);
    const kv_device_point* shape = dev_marker_shape_get(view, 1, count);
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(count, 13);
    // The shape belongs to the view and is const, so a copy is made. Its first point is replaced
    // by the position on the canvas; with the true flag the remaining points are offsets.
    std::vector<kv_device_point> points(shape, shape + count);
    points[0] = {30, 20};
    ASSERT_EQ(dev_pixels_draw(canvas, points.data(), count, true, gdi::rgb(0, 128, 0)), 1);
    // The outline of a square of side 5 has 16 pixels. Without the four middles 12 are left, and
    // the marker point makes 13. Reaching that count also shows that no two points fall together.
    EXPECT_EQ(drawn(), 13);
    // The marker point and a square of side 5 with the middles of its sides left free.
    for (const auto& [x, y] : {std::pair{30, 20}, {28, 18}, {32, 22}, {28, 22}, {32, 18}, {31, 18}})
        EXPECT_EQ(pixel(canvas, x, y), gdi::rgb(0, 128, 0)) << x << ',' << y;
    EXPECT_EQ(pixel(canvas, 30, 18), white);
    EXPECT_EQ(pixel(canvas, 32, 20), white);
    for (int type = 1; type <= 8; ++type) {
        dev_marker_shape_get(view, type, count);
        EXPECT_EQ(count, 13);
    }
    clear();
    // With the flag false each point is a position. Taken as an offset, the second would land on
    // (6, 7) instead of (5, 6).
    const kv_device_point absolute[2] = {{1, 1}, {5, 6}};
    dev_pixels_draw(canvas, absolute, 2, false, black);
    EXPECT_EQ(pixel(canvas, 5, 6), black);
    EXPECT_EQ(drawn(), 2);
}

// ---- Feedback -----------------------------------------------------------------------------

class Feedback : public ViewTest {
protected:
    void SetUp() override {
        // Set before the base class runs, because it creates the window from these two members.
        width = 80;
        height = 60;
        ViewTest::SetUp();
        form();
        // A fixed seed gives the same noise on each run. Because neighbouring pixels differ, a
        // handle that is shifted or drawn in a plain colour does not go unnoticed.
        std::mt19937 gen(7);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                gdi::set_pixel(window->dc(), x, y, gen() & 0xffffffu);
        // A deep copy, so later drawing on the window does not change the reference picture.
        picture = window->surface().copy();
    }
    // Compares with the complement of the 24 colour bits. No colour equals its own complement, so
    // an inverted pixel cannot be mistaken for an untouched one.
    bool inverted(int x, int y) const { return at(x, y) == (~pixel(picture, x, y) & 0xffffffu); }
    QImage picture;
};

// Handles are drawn by inverting, so a second identical call removes them. A negative height
// counts upwards from y: 30 with -20 is the same box as 10 with 20.
TEST_F(Feedback, BoxHandlesInvertTheirSquaresOnceAndRestoreTwice) {
    // Both give the box from (10, 10) to (40, 30).
    for (const auto& [y, h] : {std::pair{10, 20}, {30, -20}}) {
        ASSERT_EQ(dev_box_handles_draw(view, 10, y, 30, h), 1);
        // Each square has side 4 and right and bottom edges that do not count. The corner squares
        // touch the box from outside; the others are centred on its sides, for example x from 23
        // to 26 around the middle (10 + 40) / 2 = 25.
        const gdi::Rect squares[8] = {{6, 6, 10, 10},   {40, 6, 44, 10}, {40, 30, 44, 34},
                                      {6, 30, 10, 34},  {23, 6, 27, 10}, {40, 18, 44, 22},
                                      {23, 30, 27, 34}, {6, 18, 10, 22}};
        for (int py = 0; py < height; ++py)
            for (int px = 0; px < width; ++px) {
                bool inside = false;
                for (const gdi::Rect& r : squares)
                    inside =
                        inside || (px >= r.left && px < r.right && py >= r.top && py < r.bottom);
                // Checked for the whole window, as a pixel covered by two handles would be
                // inverted twice and look untouched.
                ASSERT_EQ(inverted(px, py), inside) << px << ',' << py << " height " << h;
                if (!inside) {
                    ASSERT_EQ(at(px, py), pixel(picture, px, py));
                }
            }
        ASSERT_EQ(dev_box_handles_draw(view, 10, y, 30, h), 1);
        EXPECT_EQ(window->surface(), picture);
    }
    EXPECT_EQ(gdi::get_rop2(window->dc()), gdi::RopCopy);
    // select_object returns what was selected before, so this shows that the handles put the white
    // brush back.
    EXPECT_EQ(gdi::select_object(window->dc(), gdi::stock(gdi::StockObject::WhiteBrush)),
              gdi::stock(gdi::StockObject::WhiteBrush));
}

TEST_F(Feedback, DiamondsAndPointSquares) {
    // The box runs from (20, 20) to (50, 40), given from its lower edge with a negative height.
    // The handles checked below lie just outside it.
    ASSERT_EQ(dev_symbol_handles_draw(view, 20, 40, 30, -20), 1);
    EXPECT_NE(window->surface(), picture);
    EXPECT_TRUE(inverted(19, 18));  // the centre of the top-left diamond
    EXPECT_TRUE(inverted(53, 42));  // bottom-right
    EXPECT_TRUE(inverted(36, 18));  // top middle
    EXPECT_FALSE(inverted(30, 30)); // inside the box
    ASSERT_EQ(dev_symbol_handles_draw(view, 20, 40, 30, -20), 1);
    EXPECT_EQ(window->surface(), picture);

    ASSERT_EQ(dev_point_handle_draw(view, 50, 30), 1);
    // The square reaches from 3 before the point to 2 after it: x from 47 to 52, y from 27 to 32.
    // The two probes at 53 and 33 are the first pixels outside.
    EXPECT_TRUE(inverted(47, 27));
    EXPECT_TRUE(inverted(52, 32));
    EXPECT_FALSE(inverted(53, 30));
    EXPECT_FALSE(inverted(50, 33));
    ASSERT_EQ(dev_point_handle_draw(view, 50, 30), 1);
    EXPECT_EQ(window->surface(), picture);
    EXPECT_EQ(gdi::get_rop2(window->dc()), gdi::RopCopy);
}

// ---- Fonts --------------------------------------------------------------------------------

TEST_F(Tools, DeviceFontsFollowTheViewMatrix) {
    ASSERT_EQ(dev_view_matrices_set(view, {0, 0, 64, 48}), 1); // one pixel per unit, y flipped
    view->target = canvas;
    // Gives font number 1 a face. Numbers without an entry, such as 0, 39 and -1, fall back to the
    // system face.
    ASSERT_EQ(log_id_set(KV_FNT_001, "KV_FNT_001", "DejaVu Serif", KV_LOGID_NUMBERED, 1), 0);
    struct Case {
        int font;
        double size, angle, slant;
        int escapement, height;
        bool italic;
        const char* face;
    };
    // The height is 1.2 times the size, so 10 gives 12 and 5 gives 6, and a tiny size still gives
    // at least 1. Angles are in radians and become tenths of a degree, so a quarter turn is 900. A
    // slant of 0.2 stays upright while 0.3 turns on italic.
    const Case cases[] = {
        {1, 10, 0, 0, 0, 12, false, "DejaVu Serif"},
        {1, 10, KV_PI_2, 0.2, 900, 12, false, "DejaVu Serif"},
        {1, 10, KV_PI, 0.3, 1800, 12, true, "DejaVu Serif"},
        {0, 0.1, 0, 0, 0, 1, false, "system"},
        {39, 5, 0, 0, 0, 6, false, "system"},
        {-1, 5, 0, 0, 0, 6, false, "system"},
    };
    for (const Case& c : cases) {
        // The new font is already selected into the target and the call returns the one it
        // replaced. Selecting that back hands out the new font, which the caller then has to
        // delete.
        gdi::Object* old = dev_font_create(view, c.font, c.size, c.angle, c.slant);
        ASSERT_NE(old, nullptr);
        auto* font = static_cast<gdi::Font*>(gdi::select_object(canvas, old));
        ASSERT_NE(font, nullptr);
        // Whole turns are taken off, since 3600 tenths of a degree point the same way as 0.
        EXPECT_EQ(font->logical.escapement % 3600, c.escapement) << c.font << ' ' << c.angle;
        EXPECT_EQ(font->logical.height, c.height) << c.size;
        EXPECT_EQ(font->logical.italic, c.italic) << c.slant;
        EXPECT_EQ(font->logical.face, c.face) << c.font;
        EXPECT_EQ(font->logical.weight, 400);
        gdi::object_delete(font);
    }
    EXPECT_EQ(gdi::get_text_align(canvas), gdi::AlignBottom);
    // Without a target there is no context to select a font into, so nothing is made.
    view->target = nullptr;
    EXPECT_EQ(dev_font_create(view, 1, 10, 0, 0), nullptr);
}

// Texts of one look share the font the view keeps; another look gets its own, with the same
// logical font dev_font_create makes, and selecting the replaced font back leaves it to the view.
TEST_F(Tools, KeptFontsServeTextsOfTheSameLook) {
    ASSERT_EQ(dev_view_matrices_set(view, {0, 0, 64, 48}), 1);
    // Selects the kept font and at once puts the previous one back, which yields the kept font's
    // address. Unlike a font from dev_font_create it must not be deleted, because the view still
    // holds it.
    auto font_of = [&](int font, double size, double angle) {
        gdi::Object* old = dev_font_get(view, font, size, angle, 0);
        EXPECT_NE(old, nullptr);
        return static_cast<gdi::Font*>(gdi::select_object(canvas, old));
    };
    gdi::Font* first = font_of(0, 10, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(font_of(0, 10, 0), first);
    gdi::Font* turned = font_of(0, 10, KV_PI_2);
    EXPECT_NE(turned, first);
    EXPECT_EQ(turned->logical.escapement, 900);
    // Noted now because the loop below makes the view drop this font, and first must not be used
    // after that.
    const int height = first->logical.height;
    // More looks than the view keeps: the first one goes and is made again.
    for (int i = 0; i < static_cast<int>(KV_KEPT_FONTS); ++i)
        font_of(0, 20 + i, 0);
    gdi::Font* again = font_of(0, 10, 0);
    // Compares heights, not addresses: a newly made font may get the freed font's address, so a
    // different pointer is not guaranteed.
    EXPECT_EQ(again->logical.height, height);
    EXPECT_EQ(font_of(0, 10, 0), again);
    view->target = nullptr;
    EXPECT_EQ(dev_font_get(view, 0, 10, 0, 0), nullptr);
}

TEST_F(Tools, VectorFontSlotsAndHighlightSettings) {
    EXPECT_TRUE(dev_vfont_index_valid(view, 37));
    EXPECT_FALSE(dev_vfont_index_valid(view, 38));
    EXPECT_FALSE(dev_vfont_index_valid(view, -1));
    EXPECT_FALSE(dev_vfont_index_valid(nullptr, 1));
    EXPECT_EQ(dev_vfont_get(view, -1), nullptr);
    EXPECT_EQ(dev_vfont_get(view, 38), nullptr);
    // Slot 1 is within range but holds no font, and the answer is the same as for an invalid slot.
    EXPECT_EQ(dev_vfont_get(view, 1), nullptr);

    int style = 17;
    // A refused value is also replaced in the caller's variable: type 17 becomes 0, width 12
    // becomes 5 and colour 128 becomes 1. The accepted type 16 is the neighbour of the refused 17.
    EXPECT_EQ(dev_hl_type_set(view, style), 10);
    EXPECT_EQ(style, 0);
    style = 16;
    EXPECT_EQ(dev_hl_type_set(view, style), 0);
    EXPECT_EQ(dev_hl_type_get(view), 16);
    EXPECT_EQ(view->hl_default, 1); // the line style, not the type bits
    EXPECT_EQ(dev_hl_type_get(nullptr), 1);
    std::int16_t w = 12;
    EXPECT_EQ(dev_hl_width_set(view, w), 10);
    EXPECT_EQ(w, 5);
    w = 9;
    EXPECT_EQ(dev_hl_width_set(view, w), 0);
    EXPECT_EQ(dev_hl_width_get(view), 9);
    EXPECT_EQ(dev_hl_width_get(nullptr), 0);
    int color = 128;
    EXPECT_EQ(dev_hl_color_set(view, color), 30);
    EXPECT_EQ(color, 1);
    color = -1;
    EXPECT_EQ(dev_hl_color_set(nullptr, color), 30);

    EXPECT_EQ(dev_highlight_default_set(view, 2), 1);
    EXPECT_EQ(dev_highlight_default_get(view), 2);
    EXPECT_EQ(dev_highlight_default_get(nullptr), 1);
    // Type 0 stands for the default, so the current type becomes the 2 set above.
    dev_highlight_type_select(view, 0);
    EXPECT_EQ(dev_highlight_type_current(view), 2);
    dev_highlight_type_select(view, 4);
    EXPECT_EQ(dev_highlight_type_current(view), 4);
    // There is no element to draw, yet type 0 is still selected: the current type goes from 4 back
    // to the default 2.
    EXPECT_EQ(dev_elem_draw_highlighted(view, nullptr, 0), 1);
    EXPECT_EQ(dev_highlight_type_current(view), 2);
}

// ---- Glyphs -------------------------------------------------------------------------------

TEST_F(Tools, GlyphsDrawAsPolylinesOrFilled) {
    // A square of side 20 as one closed stroke.
    std::unique_ptr<kv_vglyph> square;
    // Two leading numbers, then five x, y pairs that end where they began. In the codes, the
    // numbers after the first are the points of each stroke: 5 here, twice 200 further down.
    const double numbers[] = {20, 0, 0, 0, 20, 0, 20, 20, 0, 20, 0, 0};
    const std::uint8_t codes[] = {65, 5};
    ASSERT_EQ(vglyph_from_polylines(square, 5, 1, numbers, codes), 1);
    const kv_matrix at_10_10{1, 0, 10, 0, 1, 10};
    // Selected before both drawings, so the white middle after the first one shows that an
    // unfilled glyph ignores the brush.
    gdi::select_object(canvas, gdi::stock(gdi::StockObject::BlackBrush));
    // The matrix moves the square by (10, 10), so it spans 10 to 30 both ways: (10, 15) is on its
    // left side and (20, 20) in the middle.
    ASSERT_EQ(vglyph_draw(square.get(), at_10_10, canvas, 0), 1);
    EXPECT_EQ(pixel(canvas, 10, 15), black);
    EXPECT_EQ(pixel(canvas, 20, 20), white);
    ASSERT_EQ(vglyph_draw(square.get(), at_10_10, canvas, KV_VFONT_FILLED), 1);
    EXPECT_EQ(pixel(canvas, 20, 20), black);
    EXPECT_EQ(vglyph_draw(nullptr, at_10_10, canvas, 0), 0);
    EXPECT_EQ(vglyph_draw(square.get(), at_10_10, nullptr, 0), 0);

    // 400 points in two strokes: no fixed buffer limits a glyph.
    std::vector<double> many = {40, 0};
    // Each stroke sweeps x from 0 to 49 four times along one row, y = 0 for the first and y = 30
    // for the second. The jumps between sweeps stay on the row and leave no stray lines.
    for (int i = 0; i < 400; ++i) {
        many.push_back(i < 200 ? i % 50 : 49 - i % 50);
        many.push_back(i < 200 ? 0 : 30);
    }
    const std::uint8_t two[] = {66, 200, 200};
    std::unique_ptr<kv_vglyph> big;
    ASSERT_EQ(vglyph_from_polylines(big, 400, 2, many, two), 1);
    // Needed for the last check: the right side of the square runs through (30, 20).
    clear();
    const kv_matrix at_5_5{1, 0, 5, 0, 1, 5};
    ASSERT_EQ(vglyph_draw(big.get(), at_5_5, canvas, 0), 1);
    EXPECT_EQ(pixel(canvas, 30, 5), black);
    EXPECT_EQ(pixel(canvas, 30, 35), black);
    // Lies between the rows at 5 and 35; white here means the two strokes are not joined by a
    // line.
    EXPECT_EQ(pixel(canvas, 30, 20), white);
}

} // namespace
