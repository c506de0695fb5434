/*
 * Draws shapes, lines, text and bitmaps into small memory pictures and compares the pixels with
 * plain formulas, a second picture or a copy taken beforehand. Tables of pen, brush and shape
 * makers feed the first test, which runs through their combinations; the other tests set up a
 * context by hand, draw and read back through the canvas. Context settings last until they are
 * changed, so a test that reuses a canvas must set or reset what the next case would inherit.
 * Objects are handed to a context by selecting them, and a test that deletes one either selects
 * another first or relies on the context keeping it while it is selected.
 */
#include "canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace gdi_test;

// Sixteen rows of two bytes, high bit leftmost. Even rows are 0x55 (0101...), odd rows 0xAA
// (1010...), so a bit differs from its neighbours both along the row and in the rows above and
// below, also across the byte boundary.
const std::array<std::uint8_t, 32> checker_rows = [] {
    std::array<std::uint8_t, 32> r{};
    for (std::size_t i = 0; i < 16; ++i) {
        r[2 * i] = (i % 2 == 0) ? 0x55 : 0xAA;
        r[2 * i + 1] = (i % 2 == 0) ? 0x55 : 0xAA;
    }
    return r;
}();

// A pattern whose only 0-bit is the top-left pixel of the tile.
const std::array<std::uint8_t, 32> corner_rows = [] {
    // 0x7f is 0111 1111: clearing the high bit of the first byte clears the leftmost pixel of the
    // first row. A single odd pixel in 16 x 16 shows exactly where a tile starts, which the
    // checker pattern could not.
    std::array<std::uint8_t, 32> r{};
    r.fill(0xff);
    r[0] = 0x7f;
    return r;
}();

// The name is more than a label for failures: the xor test compares it with "null" to know which
// pen may leave the picture unchanged, so renaming that entry changes the check.
struct PenCase {
    const char* name;
    // A maker instead of a finished pen, because the test deletes the object after each
    // combination and needs a fresh one for the next.
    std::function<gdi::Object*()> make;
};

struct BrushCase {
    const char* name;
    std::function<gdi::Object*()> make;
};

// The draw function is called twice in a row and must do the same both times, so a shape made of
// lines has to begin with its own move_to instead of relying on the position left behind.
struct ShapeCase {
    const char* name;
    std::function<void(gdi::Dc*)> draw;
};

// No colour here is black or white. Xor with black and not-xor with white leave a pixel as it is,
// so such a pen would draw nothing visible and fail the test's check that the picture changed.
std::vector<PenCase> pen_cases() {
    return {
        {"null", [] { return gdi::stock(gdi::StockObject::NullPen); }},
        {"thin", [] { return gdi::pen_create(gdi::PenSolid, 1, gdi::rgb(200, 30, 90)); }},
        {"dash", [] { return gdi::pen_create(gdi::PenDash, 1, gdi::rgb(20, 130, 90)); }},
        {"dashdotdot", [] { return gdi::pen_create(gdi::PenDashDotDot, 0, gdi::rgb(9, 9, 250)); }},
        {"geometric1",
         [] {
             // One pixel wide, with two on/off pairs: 10 on, 4 off, 2 on, 4 off.
             return gdi::pen_create_geometric({1, gdi::rgb(1, 2, 3), {10, 4, 2, 4}});
         }},
        {"geometric5",
         [] {
             return gdi::pen_create_geometric({5, gdi::rgb(90, 2, 3), {20, 10}});
         }},
        {"geometric4solid",
         [] {
             // A gap of 0 leaves no holes, so this geometric pen draws solid although it is given
             // as a dash run.
             return gdi::pen_create_geometric({4, gdi::rgb(90, 2, 3), {177, 0}});
         }},
        {"round7", [] { return gdi::pen_create(gdi::PenSolid, 7, gdi::rgb(7, 77, 177)); }},
    };
}

std::vector<BrushCase> brush_cases() {
    return {
        {"hollow", [] { return gdi::stock(gdi::StockObject::NullBrush); }},
        {"solid", [] { return gdi::brush_create_solid(gdi::rgb(250, 200, 10)); }},
        {"pattern",
         [] {
             // The bitmap is deleted before the brush is ever used, so the brush must not depend
             // on it afterwards.
             gdi::Bitmap* b = gdi::bitmap_create_mono16(checker_rows);
             gdi::Brush* brush = gdi::brush_create_pattern(b);
             gdi::object_delete(b);
             return brush;
         }},
    };
}

// With the origin of (3, -2) the test sets, these shapes stay inside its 90 x 70 canvas; the
// ellipse box, for example, lands on 8..83 by 5..58. Two boxes are given turned round, the second
// rectangle in both directions and the chord from bottom to top.
std::vector<ShapeCase> shape_cases() {
    return {
        {"rectangle", [](gdi::Dc* dc) { gdi::rectangle(dc, 10, 12, 70, 50); }},
        {"rectangle_reversed", [](gdi::Dc* dc) { gdi::rectangle(dc, 70, 50, 10, 12); }},
        {"ellipse", [](gdi::Dc* dc) { gdi::ellipse(dc, 5, 7, 80, 60); }},
        {"arc", [](gdi::Dc* dc) { gdi::arc(dc, 5, 7, 80, 60, 80, 30, 40, 0); }},
        {"pie", [](gdi::Dc* dc) { gdi::pie(dc, 5, 7, 80, 60, 0, 30, 40, 60); }},
        {"chord", [](gdi::Dc* dc) { gdi::chord(dc, 5, 60, 80, 7, 0, 30, 80, 40); }},
        {"polygon",
         [](gdi::Dc* dc) {
             // The outline crosses itself: the edge from (60, 55) to (40, 3) cuts the edge from
             // (10, 10) to (70, 20) near (45, 16), and also the one from (70, 20) to (20, 60).
             // This brings crossing edges and overlapping parts of the fill into the test.
             const gdi::Point pts[] = {{10, 10}, {70, 20}, {20, 60}, {60, 55}, {40, 3}};
             gdi::polygon(dc, pts);
         }},
        {"polyline",
         [](gdi::Dc* dc) {
             const gdi::Point pts[] = {{10, 10}, {70, 20}, {20, 60}, {60, 55}, {40, 3}};
             gdi::polyline(dc, pts);
         }},
        {"line_to_run",
         [](gdi::Dc* dc) {
             // Three joined lines back to the start. The move_to must also restart a dash run; if
             // the run carried on from the first drawing, the second would put its gaps elsewhere
             // and the picture would not come back.
             gdi::move_to(dc, 3, 3);
             gdi::line_to(dc, 60, 9);
             gdi::line_to(dc, 61, 60);
             gdi::line_to(dc, 3, 3);
         }},
    };
}

// Every shape, with every pen and brush kind, in both mixing modes and both background modes,
// drawn twice leaves a random picture as it was.
TEST(GdiPixelRules, DrawingTwiceInXorModesRestoresEveryPixel) {
    // One canvas serves all combinations, which is why each round puts back the origin, the mixing
    // mode and the old pen and brush.
    Canvas canvas(90, 70);
    for (const ShapeCase& shape : shape_cases())
        for (const PenCase& pen_case : pen_cases())
            for (const BrushCase& brush_case : brush_cases())
                for (int rop : {gdi::RopNotXor, gdi::RopXor})
                    for (int bk : {gdi::BkOpaque, gdi::BkTransparent}) {
                        // The trace names the whole combination, since a failure inside five
                        // nested loops would otherwise not tell which one broke.
                        SCOPED_TRACE(std::string(shape.name) + " " + pen_case.name + " " +
                                     brush_case.name + " rop " + std::to_string(rop) + " bk " +
                                     std::to_string(bk));
                        // The same seed gives the same picture in each round. Random pixels also
                        // bring many different values under the pen, where a plain ground would
                        // test one.
                        canvas.randomise(7);
                        const QImage before = canvas.image().copy();
                        gdi::Dc* dc = canvas.dc();
                        gdi::Object* pen = pen_case.make();
                        gdi::Object* brush = brush_case.make();
                        ASSERT_NE(pen, nullptr);
                        ASSERT_NE(brush, nullptr);
                        gdi::Object* old_pen = gdi::select_object(dc, pen);
                        gdi::Object* old_brush = gdi::select_object(dc, brush);
                        gdi::set_rop2(dc, rop);
                        gdi::set_bk_mode(dc, bk);
                        gdi::set_text_color(dc, gdi::rgb(10, 20, 30));
                        gdi::set_bk_color(dc, gdi::rgb(200, 100, 50));
                        // A shifted origin makes sure that both drawings go through the same move
                        // from logical to device pixels.
                        gdi::set_viewport_origin(dc, 3, -2);
                        shape.draw(dc);
                        // The null pen is left out because with it a hollow brush, or a shape
                        // without an inside such as the arc, rightly draws nothing. Any other pen
                        // here must at least leave an outline; without this check a shape that
                        // never draws would pass as restored.
                        if (std::string(pen_case.name) != "null") {
                            EXPECT_TRUE(canvas.image() != before) << "the shape drew nothing";
                        }
                        // Both modes undo themselves. For not-xor with a channel of 0x55 and a pen
                        // of 0x0f: 0x55 ^ 0x0f is 0x5a, inverted 0xa5; again, 0xa5 ^ 0x0f is 0xaa,
                        // inverted 0x55. So the test fails when the second drawing touches other
                        // pixels, or the same ones with other colours, than the first.
                        shape.draw(dc);
                        EXPECT_TRUE(canvas.image() == before);
                        gdi::set_viewport_origin(dc, 0, 0);
                        gdi::set_rop2(dc, gdi::RopCopy);
                        // The old objects go back in before the new ones are deleted, so the
                        // context does not hold on to a deleted pen or brush.
                        gdi::select_object(dc, old_pen);
                        gdi::select_object(dc, old_brush);
                        // For the null pen and the hollow brush this is a stock object, which
                        // ignores the delete and can be handed out again in the next round.
                        gdi::object_delete(pen);
                        gdi::object_delete(brush);
                    }
}

// With a black pen and brush, a not-xor rectangle inverts exactly [l, r-1] x [t, b-1] once.
TEST(GdiPixelRules, NotXorRectangleInvertsItsBoxOnce) {
    struct Case {
        const char* name;
        gdi::StockObject pen;
        int l, t, r, b;
    };
    // The pen makes no difference to the expected box: with the null pen the brush has to cover
    // the border pixels too. Corners may come in either order, and 7, 7, 8, 8 covers the single
    // pixel (7, 7).
    const Case cases[] = {
        {"black pen", gdi::StockObject::BlackPen, 5, 6, 25, 19},
        {"null pen", gdi::StockObject::NullPen, 5, 6, 25, 19},
        {"reversed box", gdi::StockObject::BlackPen, 25, 19, 5, 6},
        {"reversed, null pen", gdi::StockObject::NullPen, 25, 6, 5, 19},
        {"one pixel", gdi::StockObject::BlackPen, 7, 7, 8, 8},
    };
    Canvas canvas(32, 32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas.randomise(3);
        const QImage before = canvas.image().copy();
        gdi::select_object(canvas.dc(), gdi::stock(c.pen));
        gdi::select_object(canvas.dc(), gdi::stock(gdi::StockObject::BlackBrush));
        // Black is 0, so not-xor turns a pixel into its plain inverse. Were a pixel hit by both
        // the pen and the brush, it would be inverted twice and look untouched, so the comparison
        // below catches overlap as well as gaps.
        gdi::set_rop2(canvas.dc(), gdi::RopNotXor);
        gdi::rectangle(canvas.dc(), c.l, c.t, c.r, c.b);
        // Puts the corners in order for the expectation: 25, 19, 5, 6 becomes columns 5..24 and
        // rows 6..18, the same 20 x 13 pixels as the box given the right way round.
        const int l = std::min(c.l, c.r), r = std::max(c.l, c.r);
        const int t = std::min(c.t, c.b), b = std::max(c.t, c.b);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool inside = x >= l && x < r && y >= t && y < b;
                // The inversion also clears the top byte, which must read 0xff again: 0xff123456
                // inverts to 0x00edcba9 and is compared as 0xffedcba9.
                const QRgb want = inside ? (~before.pixel(x, y) | 0xff000000u) : before.pixel(x, y);
                ASSERT_EQ(canvas.image().pixel(x, y), want) << x << "," << y;
            }
    }
}

// A rectangle's outline and interior: pen on the border of [l, r-1] x [t, b-1], brush inside.
TEST(GdiPixelRules, RectangleOutlineAndFillAreDisjoint) {
    Canvas canvas(20, 20);
    gdi::Pen* pen = gdi::pen_create(gdi::PenSolid, 1, red);
    gdi::Brush* brush = gdi::brush_create_solid(blue);
    gdi::select_object(canvas.dc(), pen);
    gdi::select_object(canvas.dc(), brush);
    // The right and bottom edges are exclusive, so the red border lies on columns 2 and 11 and
    // rows 3 and 8, and the blue inside on columns 3..10 and rows 4..7.
    gdi::rectangle(canvas.dc(), 2, 3, 12, 9);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool in = x >= 2 && x <= 11 && y >= 3 && y <= 8;
            const bool border = in && (x == 2 || x == 11 || y == 3 || y == 8);
            ASSERT_EQ(canvas.at(x, y), border ? red : in ? blue : white) << x << "," << y;
        }
    gdi::dc_delete(nullptr);
    // Stock objects take the place of the pen and brush so that neither is selected any more when
    // it is deleted.
    gdi::select_object(canvas.dc(), gdi::stock(gdi::StockObject::BlackPen));
    gdi::select_object(canvas.dc(), gdi::stock(gdi::StockObject::WhiteBrush));
    gdi::object_delete(pen);
    gdi::object_delete(brush);
}

// Lines leave out their last pixel in every direction; a polyline's joint is drawn once.
TEST(GdiPixelRules, LinesLeaveOutTheLastPixelAndDrawJointsOnce) {
    struct Case {
        int x1, y1;
    };
    // Ends all round the start at (20, 20), with flat, steep, straight and diagonal lines. The
    // larger of the two distances is 10 for each of them.
    const Case ends[] = {{30, 20}, {30, 27}, {27, 30}, {20, 30}, {13, 30}, {10, 27}, {10, 20},
                         {10, 13}, {13, 10}, {20, 10}, {27, 10}, {30, 13}, {30, 30}, {10, 10}};
    Canvas canvas(41, 41, black);
    gdi::select_object(canvas.dc(), gdi::stock(gdi::StockObject::WhitePen));
    for (const Case& e : ends) {
        SCOPED_TRACE(std::to_string(e.x1) + "," + std::to_string(e.y1));
        canvas.clear(black);
        gdi::move_to(canvas.dc(), 20, 20);
        gdi::line_to(canvas.dc(), e.x1, e.y1);
        EXPECT_EQ(canvas.at(20, 20), white);
        EXPECT_EQ(canvas.at(e.x1, e.y1), black);
        // A line sets one pixel per step along its longer direction and omits the end. To (30, 27)
        // the distances are 10 and 7, so 10 pixels are white.
        EXPECT_EQ(canvas.count(white), std::max(std::abs(e.x1 - 20), std::abs(e.y1 - 20)));
        // The position moves to the end point although its pixel was not drawn. The next line_to
        // starts there and draws it, so joined lines have no hole.
        EXPECT_EQ(gdi::current_position(canvas.dc()), (gdi::Point{e.x1, e.y1}));
    }
    // In xor mode a joint drawn twice would vanish.
    canvas.clear(black);
    gdi::set_rop2(canvas.dc(), gdi::RopXor);
    const gdi::Point pts[] = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};
    gdi::polyline(canvas.dc(), pts);
    EXPECT_EQ(canvas.at(15, 5), white);
    EXPECT_EQ(canvas.at(15, 15), white);
    EXPECT_EQ(canvas.at(5, 15), black);
    // Three segments of 10 steps give 30 pixels. The joints (15, 5) and (15, 15) belong to the
    // segment that starts there, and the final point (5, 15) stays black.
    EXPECT_EQ(canvas.count(white), 30);
}

// The arc from the east to the north radial is the upper-right quarter; a pie covers the
// centre, the chord of the same arc does not.
TEST(GdiPixelRules, ArcsRunCounterClockwiseAndPieCoversItsCentre) {
    Canvas canvas(101, 101);
    // The box covers pixels 0..100, so its centre is (50, 50). The first radial point (100, 50) is
    // due east and the second (50, 0) due north, with y growing downwards.
    gdi::arc(canvas.dc(), 0, 0, 101, 101, 100, 50, 50, 0);
    int drawn = 0;
    for (int y = 0; y < 101; ++y)
        for (int x = 0; x < 101; ++x)
            if (canvas.at(x, y) == black) {
                ++drawn;
                ASSERT_GE(x, 50) << x << "," << y;
                ASSERT_LE(y, 50) << x << "," << y;
            }
    // A quarter circle of radius 50 drawn without holes takes about 71 pixels (2 x 50 x 0.707).
    // The lower limit catches an arc that is mostly missing, which the position checks alone would
    // let through.
    EXPECT_GT(drawn, 60);
    EXPECT_EQ(canvas.at(100, 50), black); // starts at the east
    EXPECT_EQ(canvas.at(50, 0), white);   // and leaves out its last pixel at the north
    EXPECT_EQ(canvas.at(51, 0), black);

    // Pie and chord take the same arguments, so one function pointer type serves both; the last
    // field tells whether the shape must cover the centre.
    struct Case {
        const char* name;
        bool (*draw)(gdi::Dc*, int, int, int, int, int, int, int, int);
        bool centre;
    };
    const Case cases[] = {{"pie", gdi::pie, true}, {"chord", gdi::chord, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The null pen shows the filled area alone; the black pen adds the outline, which must not
        // reach the points expected to stay white.
        for (gdi::StockObject pen : {gdi::StockObject::NullPen, gdi::StockObject::BlackPen}) {
            canvas.clear(white);
            gdi::select_object(canvas.dc(), gdi::stock(pen));
            gdi::select_object(canvas.dc(), gdi::stock(gdi::StockObject::BlackBrush));
            c.draw(canvas.dc(), 0, 0, 101, 101, 100, 50, 50, 0);
            // The chord's straight edge runs from (100, 50) to (50, 0), where x - y is 50. The
            // centre has x - y of 0 and lies on the far side, so a chord leaves it white while a
            // pie includes it.
            EXPECT_EQ(canvas.at(50, 50) == black, c.centre);
            // (80, 20) is about 42 pixels from the centre, inside the radius of 50, and its x - y
            // of 60 puts it between the straight edge and the arc. Both shapes therefore cover it.
            // The next two points are equally far out in other quarters and would turn black if
            // the arc ran the wrong way.
            EXPECT_EQ(canvas.at(80, 20), black);
            EXPECT_EQ(canvas.at(20, 20), white);
            EXPECT_EQ(canvas.at(80, 80), white);
        }
    }
    // Equal radial points give the whole ellipse.
    canvas.clear(white);
    gdi::select_object(canvas.dc(), gdi::stock(gdi::StockObject::BlackPen));
    gdi::select_object(canvas.dc(), gdi::stock(gdi::StockObject::NullBrush));
    // Start and end fall on the same radial, which must not be taken for an empty arc. The four
    // extreme pixels of the ellipse are then all drawn, including the eastern one where it starts
    // and ends.
    gdi::arc(canvas.dc(), 0, 0, 101, 101, 100, 50, 100, 50);
    for (const auto& [x, y] : {std::pair{0, 50}, {50, 100}, {50, 0}, {100, 50}})
        EXPECT_EQ(canvas.at(x, y), black) << x << "," << y;
}

// Pattern brushes: 0-bits in the text colour, 1-bits in the background colour, both taken when
// filling, in both background modes; the tile sits on device pixel 0, 0 whatever the viewport
// origin; in mask mode the pattern is ANDed into the picture.
TEST(GdiPixelRules, PatternBrushTilesColoursAndMaskMode) {
    // Three tiles of 16 pixels each way, so the pattern's repeat is checked and not just its first
    // copy.
    Canvas canvas(48, 48);
    gdi::Bitmap* bits = gdi::bitmap_create_mono16(corner_rows);
    gdi::Brush* brush = gdi::brush_create_pattern(bits);
    gdi::object_delete(bits);
    gdi::select_object(canvas.dc(), brush);
    // Without a pen the brush reaches the border pixels too, and the check below can expect the
    // pattern on the whole canvas.
    gdi::select_object(canvas.dc(), gdi::stock(gdi::StockObject::NullPen));
    struct Case {
        int origin_x, origin_y, bk_mode;
    };
    for (const Case& c :
         {Case{0, 0, gdi::BkOpaque}, Case{5, 3, gdi::BkTransparent}, Case{-7, 11, gdi::BkOpaque}}) {
        SCOPED_TRACE(std::to_string(c.origin_x) + "," + std::to_string(c.origin_y));
        canvas.clear(white);
        gdi::set_viewport_origin(canvas.dc(), c.origin_x, c.origin_y);
        gdi::set_bk_mode(canvas.dc(), c.bk_mode);
        gdi::set_text_color(canvas.dc(), red);
        gdi::set_bk_color(canvas.dc(), blue);
        // The origin is taken off the corners again, so the device box is always 0..48. With the
        // origin (5, 3) the logical box starts at (-5, -3). A tile that moved with the origin
        // would put its red pixel at (5, 3) instead of (0, 0).
        gdi::rectangle(canvas.dc(), -c.origin_x, -c.origin_y, 48 - c.origin_x, 48 - c.origin_y);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                ASSERT_EQ(canvas.at(x, y), (x % 16 == 0 && y % 16 == 0) ? red : blue)
                    << x << "," << y;
    }
    gdi::set_viewport_origin(canvas.dc(), 0, 0);
    // Mask mode: red & (some colour) per channel.
    canvas.clear(gdi::rgb(0xf0, 0x0f, 0x3c));
    gdi::set_bk_color(canvas.dc(), gdi::rgb(0x55, 0xff, 0xff));
    gdi::set_text_color(canvas.dc(), gdi::rgb(0xff, 0x00, 0x0f));
    gdi::set_rop2(canvas.dc(), gdi::RopMask);
    gdi::rectangle(canvas.dc(), 0, 0, 20, 20);
    // Pixel (0, 0) is the pattern's 0-bit and takes the text colour: f0 & ff is f0, 0f & 00 is 00,
    // 3c & 0f is 0c. Its neighbour takes the background colour: f0 & 55 is 50, and the other two
    // channels, ANDed with ff, stay. (20, 20) lies past the exclusive corner.
    EXPECT_EQ(canvas.at(0, 0), gdi::rgb(0xf0, 0x00, 0x0c));
    EXPECT_EQ(canvas.at(1, 0), gdi::rgb(0x50, 0x0f, 0x3c));
    EXPECT_EQ(canvas.at(20, 20), gdi::rgb(0xf0, 0x0f, 0x3c));
    gdi::set_rop2(canvas.dc(), gdi::RopCopy);
    gdi::select_object(canvas.dc(), gdi::stock(gdi::StockObject::WhiteBrush));
    gdi::object_delete(brush);
}

// Pixels, filled rectangles, copies, bitmaps and text ignore the raster operation.
TEST(GdiPixelRules, SomeOperationsIgnoreTheRasterOperation) {
    ensure_gui();
    const std::array<std::uint8_t, 8> palette = {0, 0, 255, 0, 255, 0, 0, 0}; // red, blue
    // Rows are padded to 4 bytes, so two rows of two pixels still take 8 bytes.
    const std::array<std::uint8_t, 8> dib = {0x80, 0, 0, 0, 0x80, 0, 0, 0};   // 2 x 2, 1-bit
    // Each operation gets the target and a source context; the blit alone uses the second.
    const std::vector<std::pair<const char*, std::function<void(gdi::Dc*, gdi::Dc*)>>> ops = {
        {"set_pixel", [](gdi::Dc* dc, gdi::Dc*) { gdi::set_pixel(dc, 4, 4, red); }},
        {"fill_rect",
         [](gdi::Dc* dc, gdi::Dc*) {
             gdi::Brush* b = gdi::brush_create_solid(red);
             gdi::fill_rect(dc, {2, 2, 9, 9}, b);
             gdi::object_delete(b);
         }},
        {"bit_blt", [](gdi::Dc* dc, gdi::Dc* src) { gdi::bit_blt(dc, 1, 1, 8, 8, src, 0, 0); }},
        {"stretch_dib",
         [&](gdi::Dc* dc, gdi::Dc*) {
             gdi::DibInfo info{2, 2, 1, palette};
             gdi::stretch_dib(dc, 0, 0, 10, 10, 0, 0, 2, 2, info, dib);
         }},
        {"text_out", [](gdi::Dc* dc, gdi::Dc*) { gdi::text_out(dc, 0, 0, "W"); }},
    };
    Canvas source(10, 10, red);
    for (const auto& [name, op] : ops) {
        SCOPED_TRACE(name);
        // The ground is chosen so that a wrong mode shows: red xored into (10, 200, 30) would give
        // (245, 200, 30), not red. The two canvases differ in nothing but the raster operation.
        Canvas copy_mode(12, 12, gdi::rgb(10, 200, 30));
        Canvas xor_mode(12, 12, gdi::rgb(10, 200, 30));
        gdi::set_text_color(copy_mode.dc(), red);
        gdi::set_text_color(xor_mode.dc(), red);
        gdi::set_rop2(xor_mode.dc(), gdi::RopXor);
        op(copy_mode.dc(), source.dc());
        op(xor_mode.dc(), source.dc());
        EXPECT_EQ(copy_mode.image(), xor_mode.image());
        // 144 is 12 x 12, the whole canvas. If the operation drew nothing, the two pictures would
        // be equal for the wrong reason.
        EXPECT_NE(copy_mode.count(gdi::rgb(10, 200, 30)), 144);
    }
}

// The clip rectangle is in device pixels; the viewport origin moves what is drawn, not the clip.
TEST(GdiPixelRules, ClippingHoldsForEveryOperation) {
    ensure_gui();
    Canvas canvas(40, 40);
    gdi::Region* clip = gdi::region_create_rect(10, 12, 30, 25);
    gdi::select_clip_region(canvas.dc(), clip);
    gdi::object_delete(clip); // the context keeps its own copy
    gdi::set_viewport_origin(canvas.dc(), 4, -3);
    gdi::Rect in_force;
    // The origin was set after the clip, yet the rectangle must come back unmoved, in device
    // pixels.
    ASSERT_TRUE(gdi::get_clip_rect(canvas.dc(), &in_force));
    EXPECT_EQ(std::tie(in_force.left, in_force.top, in_force.right, in_force.bottom),
              std::make_tuple(10, 12, 30, 25));
    gdi::Pen* pen = gdi::pen_create_geometric({6, red, {5, 5}});
    gdi::select_object(canvas.dc(), pen);
    gdi::select_object(canvas.dc(), gdi::stock(gdi::StockObject::BlackBrush));
    // Moved by the origin this box spans -6..64 by -13..57, past every side of the canvas, so
    // without the clip its fill would colour the pixels outside.
    gdi::rectangle(canvas.dc(), -10, -10, 60, 60);
    gdi::ellipse(canvas.dc(), -10, -10, 60, 60);
    gdi::move_to(canvas.dc(), -100, 17);
    gdi::line_to(canvas.dc(), 100, 19);
    gdi::select_object(canvas.dc(), gdi::stock(gdi::StockObject::BlackPen));
    gdi::move_to(canvas.dc(), -100, -90);
    gdi::line_to(canvas.dc(), 100, 110);
    gdi::set_pixel(canvas.dc(), 0, 0, red);
    gdi::text_out(canvas.dc(), 0, 10, "WWWWWWWW");
    gdi::Brush* brush = gdi::brush_create_solid(blue);
    // With the origin the blue box covers -46..54 by -53..47, the whole canvas. It fills the clip
    // completely and paints over the earlier drawing there, so those earlier calls are tested by
    // the pixels outside, which must still be white.
    gdi::fill_rect(canvas.dc(), {-50, -50, 50, 50}, brush);
    int inside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool in = x >= 10 && x < 30 && y >= 12 && y < 25;
            if (!in)
                ASSERT_EQ(canvas.at(x, y), white) << x << "," << y;
            else
                inside += canvas.at(x, y) != white ? 1 : 0;
        }
    // The clip is 20 columns by 13 rows, so all 260 pixels must have been coloured.
    EXPECT_EQ(inside, 20 * 13);
    gdi::select_clip_region(canvas.dc(), nullptr);
    // A null region lifts the clip, and the query then reports that none is in force.
    EXPECT_FALSE(gdi::get_clip_rect(canvas.dc(), &in_force));
    gdi::set_pixel(canvas.dc(), 0, 0, red);
    EXPECT_EQ(canvas.at(4, 0), white); // (0, 0) + origin (4, -3) lies outside
    gdi::set_pixel(canvas.dc(), 0, 3, red);
    // (0, 3) plus the origin (4, -3) is device pixel (4, 0), which the lifted clip no longer
    // protects.
    EXPECT_EQ(canvas.at(4, 0), red);
    gdi::object_delete(pen);
    gdi::object_delete(brush);
}

// A clipped line keeps exactly the pixels the whole line has inside the clip, in every direction
// and for every clip edge it crosses.
TEST(GdiPixelRules, ClippedLinesKeepTheirPixels) {
    Canvas whole(64, 64, black);
    Canvas clipped(64, 64, black);
    gdi::Region* clip = gdi::region_create_rect(17, 9, 45, 50);
    gdi::select_clip_region(clipped.dc(), clip);
    gdi::object_delete(clip);
    gdi::set_bk_color(whole.dc(), red); // dash gaps show where the pattern stands
    gdi::set_bk_color(clipped.dc(), red);
    // A fixed seed for the generator; the trace below also prints the end points, so a failing
    // line can be drawn on its own.
    std::mt19937 gen(11);
    std::uniform_int_distribution<int> coord(0, 63);
    for (int style : {gdi::PenSolid, gdi::PenDashDot}) {
        // One pen is selected into both contexts at once, so both must let go of it before the
        // delete at the end of the round.
        gdi::Pen* pen = gdi::pen_create(style, 1, white);
        gdi::select_object(whole.dc(), pen);
        gdi::select_object(clipped.dc(), pen);
        for (int i = 0; i < 300; ++i) {
            const int x0 = coord(gen), y0 = coord(gen), x1 = coord(gen), y1 = coord(gen);
            SCOPED_TRACE(std::to_string(style) + ": " + std::to_string(x0) + "," +
                         std::to_string(y0) + " " + std::to_string(x1) + "," + std::to_string(y1));
            whole.clear(black);
            clipped.clear(black);
            for (Canvas* c : {&whole, &clipped}) {
                gdi::move_to(c->dc(), x0, y0);
                gdi::line_to(c->dc(), x1, y1);
            }
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    const bool in = x >= 17 && x < 45 && y >= 9 && y < 50;
                    // Clipping must not restart anything at the clip edge. A flat dashed line from
                    // x = 3 enters the clip at 17 with 14 pixels of its run used up, and a sloped
                    // line must keep the rounding it has from its real start.
                    ASSERT_EQ(clipped.at(x, y), in ? whole.at(x, y) : black) << x << "," << y;
                }
        }
        gdi::select_object(whole.dc(), gdi::stock(gdi::StockObject::BlackPen));
        gdi::select_object(clipped.dc(), gdi::stock(gdi::StockObject::BlackPen));
        gdi::object_delete(pen);
    }
}

// Dash runs: a geometric pen of 20 on, 10 off at width 2 draws 20 pixels, leaves 10; the gaps
// take the background colour only in opaque mode. Thin dashes run on across joints.
TEST(GdiPixelRules, DashRunsAndGaps) {
    Canvas canvas(100, 10);
    // At y = 5 a pen of width 2 covers rows 4 and 5, which is why rows 3 and 6 are expected to
    // stay white.
    gdi::Pen* pen = gdi::pen_create_geometric({2, black, {20, 10}});
    gdi::select_object(canvas.dc(), pen);
    gdi::set_bk_color(canvas.dc(), red);
    for (int mode : {gdi::BkOpaque, gdi::BkTransparent}) {
        SCOPED_TRACE(mode);
        canvas.clear(white);
        gdi::set_bk_mode(canvas.dc(), mode);
        // The move_to starts the run afresh. The line of 100 pixels before it ends 10 pixels into
        // a run of 30, and carrying that on would shift the second round's pattern.
        gdi::move_to(canvas.dc(), 0, 5);
        gdi::line_to(canvas.dc(), 100, 5);
        const gdi::Color gap = mode == gdi::BkOpaque ? red : white;
        for (int x = 0; x < 100; ++x) {
            const gdi::Color want = x % 30 < 20 ? black : gap;
            ASSERT_EQ(canvas.at(x, 4), want) << x;
            ASSERT_EQ(canvas.at(x, 5), want) << x;
            ASSERT_EQ(canvas.at(x, 3), white) << x;
            ASSERT_EQ(canvas.at(x, 6), white) << x;
        }
    }
    // The run continues over line_to calls: 0..15, then 15..40 goes on at pixel 15 of the run.
    canvas.clear(white);
    gdi::set_bk_mode(canvas.dc(), gdi::BkTransparent);
    gdi::move_to(canvas.dc(), 0, 5);
    gdi::line_to(canvas.dc(), 15, 5);
    // The second line goes on at pixel 15 of the run: black up to 19, a gap from 20 to 29, black
    // again from 30. Had the run restarted at 15, pixel 25 would be black.
    gdi::line_to(canvas.dc(), 40, 5);
    for (int x = 0; x < 40; ++x)
        ASSERT_EQ(canvas.at(x, 5), x % 30 < 20 ? black : white) << x;

    // Thin dash 18/6 round a corner: 10 pixels right, then on down.
    gdi::Pen* dash = gdi::pen_create(gdi::PenDash, 1, black);
    gdi::select_object(canvas.dc(), dash);
    gdi::set_bk_mode(canvas.dc(), gdi::BkOpaque);
    canvas.clear(white);
    const gdi::Point pts[] = {{10, 0}, {30, 0}, {30, 9}};
    gdi::polyline(canvas.dc(), pts);
    // k counts pixels along the path: 0..19 are columns 10..29 of row 0, 20..28 go down column 30
    // from row 0 to row 8. The last point (30, 9) is left out.
    for (int k = 0; k < 29; ++k) {
        const int x = k < 20 ? 10 + k : 30;
        const int y = k < 20 ? 0 : k - 20;
        // The gap covers k = 18..23 and so bends round the corner at k = 20, with two red pixels
        // before it and four from the corner on. The dash resumes at k = 24.
        ASSERT_EQ(canvas.at(x, y), k % 24 < 18 ? black : red) << k;
    }
    // The thin pen took the geometric one's place earlier, so after this call neither is selected
    // and both can be deleted.
    gdi::select_object(canvas.dc(), gdi::stock(gdi::StockObject::BlackPen));
    gdi::object_delete(pen);
    gdi::object_delete(dash);
}

// Geometric pens end flat at their end points; widths below 2 draw one pixel wide; gaps all 0
// draw solid.
TEST(GdiPixelRules, GeometricPenCapsAndWidths) {
    struct Case {
        const char* name;
        gdi::GeometricPen pen;
        int rows_from, rows_to; // rows drawn at y = 20
    };
    // The band starts half the width, rounded down, above the line's row: width 6 gives 20 - 3 =
    // 17 up to 22, width 3 gives 20 - 1 = 19 up to 21. A negative width counts as below 2 and
    // draws one row.
    const Case cases[] = {
        {"width 6", {6, black, {177, 0}}, 17, 22},
        {"width 3", {3, black, {177, 0}}, 19, 21},
        {"width 1", {1, black, {177, 0}}, 20, 20},
        {"width -4", {-4, black, {30, 0, 30, 0}}, 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(50, 40);
        gdi::Pen* pen = gdi::pen_create_geometric(c.pen);
        ASSERT_NE(pen, nullptr);
        gdi::select_object(canvas.dc(), pen);
        gdi::move_to(canvas.dc(), 10, 20);
        gdi::line_to(canvas.dc(), 30, 20);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 50; ++x) {
                // Columns 10..29 exactly. A cap that stuck out by half the width would reach
                // column 7 with the pen of width 6.
                const bool on = x >= 10 && x < 30 && y >= c.rows_from && y <= c.rows_to;
                ASSERT_EQ(canvas.at(x, y), on ? black : white) << x << "," << y;
            }
        gdi::select_object(canvas.dc(), gdi::stock(gdi::StockObject::BlackPen));
        gdi::object_delete(pen);
    }
    // A pen without any dash run is refused with null, unlike a run whose gaps are 0.
    EXPECT_EQ(gdi::pen_create_geometric({3, black, {}}), nullptr);
}

// Huge coordinates neither crash nor hang: a circle of radius 10^7 crossing a small surface,
// shapes and lines at the ends of the 32-bit range.
TEST(GdiPixelRules, HugeCoordinatesDrawTheVisiblePart) {
    Canvas canvas(100, 100);
    gdi::select_object(canvas.dc(), gdi::stock(gdi::StockObject::BlackBrush));
    gdi::select_object(canvas.dc(), gdi::stock(gdi::StockObject::NullPen));
    // The circle's leftmost point is at 50, 50; over 50 rows it bends by far less than a pixel,
    // so the surface from column 50 on is inside.
    const int r = 10'000'000;
    // The right edge, 20,000,050, still fits an int. Fifty rows from the leftmost point the circle
    // has bent by 50 x 50 / (2 x 10^7), about 0.0001 pixel, so column 50 is black in all rows and
    // column 49 in none.
    gdi::ellipse(canvas.dc(), 50, 50 - r, 50 + 2 * r, 50 + r);
    for (int y = 0; y < 100; ++y) {
        ASSERT_EQ(canvas.at(49, y), white) << y;
        ASSERT_EQ(canvas.at(50, y), black) << y;
        ASSERT_EQ(canvas.at(99, y), black) << y;
    }
    canvas.clear(white);
    // Short dashes make long lines costly if they are walked from the start: a line over the
    // 32-bit range has about 716 million runs of 6 pixels.
    gdi::Pen* pen = gdi::pen_create_geometric({9, red, {3, 3}});
    gdi::select_object(canvas.dc(), pen);
    gdi::arc(canvas.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, 0, 0, INT_MIN);
    gdi::rectangle(canvas.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    gdi::pie(canvas.dc(), INT_MIN, INT_MIN, INT_MAX, 50, 3, 3, 3, 3);
    gdi::move_to(canvas.dc(), INT_MIN, INT_MIN);
    // The distance between the ends is 2^32 - 1, which no 32-bit int holds, so differences of
    // coordinates need a wider type.
    gdi::line_to(canvas.dc(), INT_MAX, INT_MAX);
    gdi::select_object(canvas.dc(), gdi::stock(gdi::StockObject::BlackPen));
    gdi::move_to(canvas.dc(), INT_MIN, INT_MAX);
    gdi::line_to(canvas.dc(), INT_MAX, INT_MIN + 7);
    // Now adding the origin leaves the 32-bit range too: INT_MAX + INT_MAX is 4,294,967,294 and
    // INT_MIN + INT_MIN is -4,294,967,296.
    gdi::set_viewport_origin(canvas.dc(), INT_MAX, INT_MIN);
    gdi::ellipse(canvas.dc(), INT_MIN, INT_MAX, INT_MAX, INT_MIN);
    const gdi::Point pts[] = {{INT_MIN, 0}, {INT_MAX, INT_MAX}, {0, INT_MIN}};
    gdi::polygon(canvas.dc(), pts);
    gdi::polyline(canvas.dc(), pts);
    // Says merely that something was drawn; for these shapes the main point is that the calls
    // return.
    EXPECT_NE(canvas.count(white), 100 * 100);
    // Bitmaps, copies and text far out or stretched over the whole range.
    gdi::set_viewport_origin(canvas.dc(), 0, 0);
    const std::uint8_t table[] = {0, 0, 255, 0};
    const std::uint8_t rows[] = {0, 0, 0, 0};
    const gdi::DibInfo info{1, 1, 8, table};
    canvas.clear(white);
    // The target runs from -2^30 to 2^30 - 1 in both directions and so contains the canvas, which
    // the single source pixel must fill with red.
    EXPECT_TRUE(gdi::stretch_dib(canvas.dc(), -(1 << 30), -(1 << 30), INT_MAX, INT_MAX, 0, 0, 1, 1,
                                 info, rows));
    EXPECT_EQ(canvas.count(red), 100 * 100);
    // Nothing of this target is visible, and its right edge, INT_MAX + INT_MAX, lies beyond the
    // int range. Being wholly off the surface counts as success, not failure.
    EXPECT_TRUE(gdi::stretch_dib(canvas.dc(), INT_MAX, 0, INT_MAX, 5, 0, 0, 1, 1, info, rows));
    EXPECT_TRUE(gdi::bit_blt(canvas.dc(), INT_MIN, INT_MAX, INT_MAX, INT_MAX, canvas.dc(), INT_MAX,
                             INT_MIN));
    // Here the target covers the canvas but the source lies far outside it; the test asks for
    // success and leaves the pixels open.
    EXPECT_TRUE(gdi::bit_blt(canvas.dc(), -50, -50, INT_MAX, INT_MAX, canvas.dc(), INT_MIN, 0));
    ensure_gui();
    gdi::FontSpec huge;
    huge.height = INT_MAX;
    huge.escapement = INT_MIN;
    gdi::Font* font = gdi::font_create(huge);
    // The font is deleted while selected, so the context keeps it for the two texts that follow.
    gdi::select_object(canvas.dc(), font);
    gdi::object_delete(font);
    EXPECT_TRUE(gdi::text_out(canvas.dc(), INT_MAX, INT_MIN, "far away"));
    EXPECT_TRUE(gdi::text_out(canvas.dc(), -20, -20, "Wg"));
    gdi::object_delete(pen);
}

// A null context or object answers failure and draws nothing; an object deleted while selected
// stays usable until it is deselected; stock objects ignore delete.
TEST(GdiPixelRules, NullContextsAndDeletedSelectedObjects) {
    EXPECT_FALSE(gdi::line_to(nullptr, 1, 1));
    EXPECT_FALSE(gdi::rectangle(nullptr, 0, 0, 5, 5));
    EXPECT_FALSE(gdi::ellipse(nullptr, 0, 0, 5, 5));
    EXPECT_FALSE(gdi::pie(nullptr, 0, 0, 5, 5, 0, 0, 1, 1));
    EXPECT_FALSE(gdi::polyline(nullptr, {}));
    EXPECT_FALSE(gdi::text_out(nullptr, 0, 0, "x"));
    EXPECT_FALSE(gdi::bit_blt(nullptr, 0, 0, 1, 1, nullptr, 0, 0));
    // Failure has a different value for each kind of result: false, an invalid colour, a null
    // object, or 0 for a mode.
    EXPECT_EQ(gdi::set_pixel(nullptr, 0, 0, red), gdi::color_invalid);
    EXPECT_EQ(gdi::select_object(nullptr, gdi::stock(gdi::StockObject::BlackPen)), nullptr);
    EXPECT_EQ(gdi::set_rop2(nullptr, gdi::RopXor), 0);
    EXPECT_FALSE(gdi::object_delete(nullptr));
    EXPECT_FALSE(gdi::dc_delete(nullptr));

    Canvas canvas(10, 10);
    EXPECT_EQ(gdi::select_object(canvas.dc(), nullptr), nullptr);
    gdi::Pen* pen = gdi::pen_create(gdi::PenSolid, 1, red);
    gdi::select_object(canvas.dc(), pen);
    // The delete reports success although the pen lives on in the context; the line drawn next
    // still comes out red.
    EXPECT_TRUE(gdi::object_delete(pen));
    EXPECT_EQ(gdi::select_object(canvas.dc(), pen), nullptr); // deleted: not selectable again
    gdi::move_to(canvas.dc(), 0, 0);
    gdi::line_to(canvas.dc(), 5, 0);
    EXPECT_EQ(canvas.at(2, 0), red);
    // Selecting another pen hands back the old pointer. It is good for comparing and nothing else,
    // since the deleted pen stays usable just until this moment.
    EXPECT_EQ(gdi::select_object(canvas.dc(), gdi::stock(gdi::StockObject::BlackPen)), pen);
    // A stock object survives delete.
    EXPECT_TRUE(gdi::object_delete(gdi::stock(gdi::StockObject::BlackPen)));
    // There is no move_to: the line goes on from (5, 0), where the red one ended, and covers rows
    // 0..4 of column 5 in the stock pen that was just deleted.
    gdi::line_to(canvas.dc(), 5, 5);
    EXPECT_EQ(canvas.at(5, 2), black);
    // A brush deleted while selected goes with its context.
    gdi::Dc* dc = gdi::dc_create_memory();
    gdi::Brush* brush = gdi::brush_create_solid(blue);
    gdi::select_object(dc, brush);
    gdi::object_delete(brush);
    EXPECT_TRUE(gdi::dc_delete(dc));
    // A memory context without a bitmap draws nothing and fails nothing.
    dc = gdi::dc_create_memory();
    // Having no surface is not an error: the call reports success, unlike the same call on a null
    // context above.
    EXPECT_TRUE(gdi::rectangle(dc, 0, 0, 5, 5));
    EXPECT_EQ(gdi::dc_image(dc), nullptr);
    // The id is read while the context exists, because the pointer must not be used after the
    // delete. Looking it up then gives null instead of a stale context.
    const std::uint32_t id = gdi::dc_id(dc);
    EXPECT_EQ(gdi::dc_from_id(id), dc);
    gdi::dc_delete(dc);
    EXPECT_EQ(gdi::dc_from_id(id), nullptr);
    EXPECT_NE(gdi::dc_id(canvas.dc()), id);
}

// A new context starts as the original's: black pen, white brush, black text on an opaque white
// background, copy mode, top-left alignment.
TEST(GdiPixelRules, NewContextDefaults) {
    gdi::Dc* dc = gdi::dc_create_memory();
    EXPECT_EQ(gdi::get_rop2(dc), gdi::RopCopy);
    EXPECT_EQ(gdi::get_bk_mode(dc), gdi::BkOpaque);
    EXPECT_EQ(gdi::get_bk_color(dc), white);
    EXPECT_EQ(gdi::get_text_color(dc), black);
    EXPECT_EQ(gdi::get_text_align(dc), gdi::AlignTop);
    // Selecting returns the object that was in place, which is how the test reads the default pen,
    // brush and font. Comparing pointers works because stock hands out the same object for the
    // same kind.
    gdi::Object* pen = gdi::select_object(dc, gdi::stock(gdi::StockObject::NullPen));
    gdi::Object* brush = gdi::select_object(dc, gdi::stock(gdi::StockObject::NullBrush));
    gdi::Object* font = gdi::select_object(dc, gdi::stock(gdi::StockObject::SystemFont));
    EXPECT_EQ(pen, gdi::stock(gdi::StockObject::BlackPen));
    EXPECT_EQ(brush, gdi::stock(gdi::StockObject::WhiteBrush));
    EXPECT_EQ(font, gdi::stock(gdi::StockObject::SystemFont));
    // An unsupported mode returns 0, the same answer a null context gives, and never a valid
    // earlier mode.
    EXPECT_EQ(gdi::set_rop2(dc, 3), 0); // not one of the system's operations
    gdi::dc_delete(dc);
}

// Bit blits copy between contexts (overlapping ones too); stretch_dib draws bottom-up rows and
// refuses blocks that are too short.
TEST(GdiPixelRules, BitBltAndStretchDib) {
    Canvas canvas(20, 20);
    for (int x = 0; x < 20; ++x)
        gdi::set_pixel(canvas.dc(), x, 0, gdi::rgb(x, 0, 0));
    // Columns 0..9 go to 3..12 and overlap at 3..9. A plain copy from left to right would
    // overwrite column 3 with 0 before reading it for column 6, which must end up as 3.
    gdi::bit_blt(canvas.dc(), 3, 0, 10, 1, canvas.dc(), 0, 0);
    for (int x = 3; x < 13; ++x)
        EXPECT_EQ(canvas.at(x, 0), gdi::rgb(x - 3, 0, 0));
    // Overlapping blocks within one context in every direction: each pixel lands where the copy
    // moves it, none is read after it was overwritten.
    const struct {
        int dx;
        int dy;
    } shifts[] = {{3, 0}, {-3, 0}, {0, 3}, {0, -3}, {2, 2}, {-2, -2}};
    // The block covers 5..14, and a shift of at most 3 keeps it within 2..17, so no part of the
    // copy is cut off by the canvas edge.
    for (const auto [dx, dy] : shifts) {
        SCOPED_TRACE(testing::Message() << dx << " " << dy);
        // Painted anew for each shift, with its own colour for every pixel, so a wrong pixel shows
        // where it came from.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                gdi::set_pixel(canvas.dc(), x, y, gdi::rgb(x, y, 0));
        gdi::bit_blt(canvas.dc(), 5 + dx, 5 + dy, 10, 10, canvas.dc(), 5, 5);
        for (int y = 5; y < 15; ++y)
            for (int x = 5; x < 15; ++x)
                EXPECT_EQ(canvas.at(x + dx, y + dy), gdi::rgb(x, y, 0)) << x << " " << y;
    }
    // 8-bit, 3 x 2: bottom row 0 1 2, top row 2 2 0; each row padded to 4 bytes.
    const std::uint8_t table[] = {0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0};
    const std::uint8_t rows[] = {0, 1, 2, 0, 2, 2, 0, 0};
    gdi::DibInfo info{3, 2, 8, table};
    canvas.clear(white);
    // 3 x 2 pixels onto 6 x 4 doubles each one: source column 0 lands on 5..6, column 1 on 7..8,
    // column 2 on 9..10, the top row on 5..6 and the bottom row on 7..8. So (7, 8) shows the
    // bottom row's index 1, blue, and (11, 8) lies outside.
    ASSERT_TRUE(gdi::stretch_dib(canvas.dc(), 5, 5, 6, 4, 0, 0, 3, 2, info, rows));
    EXPECT_EQ(canvas.at(5, 5), red);
    EXPECT_EQ(canvas.at(9, 6), black);
    EXPECT_EQ(canvas.at(5, 8), black);
    EXPECT_EQ(canvas.at(7, 8), blue);
    EXPECT_EQ(canvas.at(9, 8), red);
    EXPECT_EQ(canvas.at(11, 8), white);
    // Two rows of 4 bytes need 8; with 7 the call must refuse instead of reading past the end.
    EXPECT_FALSE(
        gdi::stretch_dib(canvas.dc(), 0, 0, 3, 2, 0, 0, 3, 2, info, std::span(rows).first(7)));
    // The source block is 4 wide, but the bitmap has 3 columns. It is refused, although the padded
    // rows do hold a fourth byte.
    EXPECT_FALSE(gdi::stretch_dib(canvas.dc(), 0, 0, 3, 2, 0, 0, 4, 2, info, rows));
    gdi::DibInfo bad{3, 2, 24, table};
    EXPECT_FALSE(gdi::stretch_dib(canvas.dc(), 0, 0, 3, 2, 0, 0, 3, 2, bad, rows));
    // The size is 2^20 x 2^20 = 2^40 bytes. In 32 bits that product wraps to 0 and would seem to
    // fit the 8 bytes given, so the length check has to work in a wider type.
    gdi::DibInfo huge{1 << 20, 1 << 20, 8, table};
    EXPECT_FALSE(gdi::stretch_dib(canvas.dc(), 0, 0, 3, 2, 0, 0, 3, 2, huge, rows));
}

} // namespace
