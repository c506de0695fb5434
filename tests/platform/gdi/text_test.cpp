#include "canvas.h"

#include <gtest/gtest.h>

namespace {

using namespace gdi_test;

class GdiText : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensure_gui(); }

    // Selects a new DejaVu font into the canvas; deleted at once, it goes when it is replaced.
    static void use_font(Canvas& canvas, int height, int escapement = 0) {
        gdi::FontSpec wanted;
        wanted.face = "DejaVu Sans";
        wanted.height = height;
        wanted.escapement = escapement;
        gdi::Font* font = gdi::font_create(wanted);
        gdi::select_object(canvas.dc(), font);
        gdi::object_delete(font);
    }

    // The box of the pixels that are not white: left, top, right, bottom (outside); empty if
    // none.
    static gdi::Rect ink(const Canvas& c, gdi::Color background = white) {
        gdi::Rect r{c.width(), c.height(), 0, 0};
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x)
                if (c.at(x, y) != background) {
                    r.left = std::min(r.left, x);
                    r.top = std::min(r.top, y);
                    r.right = std::max(r.right, x + 1);
                    r.bottom = std::max(r.bottom, y + 1);
                }
        return r;
    }
};

// A positive height is the cell height, within a pixel, and the extent's height is the cell.
TEST_F(GdiText, CellHeightFollowsTheHeightAsked) {
    Canvas canvas(4, 4);
    for (int h = 6; h <= 200; ++h) {
        use_font(canvas, h);
        gdi::Size size;
        ASSERT_TRUE(gdi::text_extent(canvas.dc(), "Hg", &size));
        gdi::TextMetrics tm;
        ASSERT_TRUE(gdi::text_metrics(canvas.dc(), &tm));
        EXPECT_LE(std::abs(size.cy - h), 1) << h;
        EXPECT_EQ(size.cy, tm.height) << h;
        EXPECT_EQ(tm.height, tm.ascent + tm.descent);
        EXPECT_GT(size.cx, 0);
    }
}

// Bottom alignment puts the cell above the output row, top alignment below it; an opaque
// background fills the whole cell; byte 0xE4 draws a glyph.
TEST_F(GdiText, AlignmentOpaqueCellsAndCodePageBytes) {
    Canvas canvas(200, 120);
    use_font(canvas, 40);
    gdi::set_bk_mode(canvas.dc(), gdi::BkTransparent);
    gdi::set_text_align(canvas.dc(), gdi::AlignBottom);
    gdi::text_out(canvas.dc(), 20, 60, "Hgjy");
    gdi::Rect r = ink(canvas);
    EXPECT_LE(r.bottom, 60);
    EXPECT_GT(r.bottom, 50); // the descenders reach down to the row above
    EXPECT_GE(r.top, 20);

    canvas.clear(white);
    gdi::set_text_align(canvas.dc(), gdi::AlignTop);
    gdi::text_out(canvas.dc(), 20, 60, "Hgjy");
    r = ink(canvas);
    EXPECT_GE(r.top, 60);
    EXPECT_LE(r.bottom, 100);

    // Opaque: the cell, advance by cell height, in the background colour, glyphs in the text
    // colour.
    canvas.clear(white);
    gdi::set_bk_mode(canvas.dc(), gdi::BkOpaque);
    gdi::set_bk_color(canvas.dc(), red);
    gdi::set_text_color(canvas.dc(), blue);
    gdi::Size size;
    gdi::text_extent(canvas.dc(), "Hi", &size);
    gdi::text_out(canvas.dc(), 10, 10, "Hi");
    EXPECT_EQ(ink(canvas), (gdi::Rect{10, 10, 10 + size.cx, 10 + size.cy}));
    int glyph = 0;
    for (int y = 10; y < 10 + size.cy; ++y)
        for (int x = 10; x < 10 + size.cx; ++x) {
            const gdi::Color c = canvas.at(x, y);
            ASSERT_TRUE(c == red || c == blue) << x << "," << y;
            glyph += c == blue ? 1 : 0;
        }
    EXPECT_GT(glyph, 20);

    canvas.clear(white);
    gdi::set_bk_mode(canvas.dc(), gdi::BkTransparent);
    gdi::text_out(canvas.dc(), 10, 10, "\xE4");
    EXPECT_GT(canvas.count(blue), 20);
}

// Escapement 900 writes upwards from the output point; 3600 writes as 0.
TEST_F(GdiText, EscapementTurnsTheText) {
    Canvas canvas(200, 200);
    gdi::set_bk_mode(canvas.dc(), gdi::BkTransparent);
    use_font(canvas, 30, 900);
    gdi::text_out(canvas.dc(), 100, 150, "HHHH");
    const gdi::Rect up = ink(canvas);
    EXPECT_LE(up.bottom, 151);
    EXPECT_LT(up.top, 100);
    EXPECT_GE(up.left, 100);
    EXPECT_LE(up.right, 100 + 31);

    const auto horizontal = [&](int escapement) {
        canvas.clear(white);
        use_font(canvas, 30, escapement);
        gdi::text_out(canvas.dc(), 20, 20, "HHHH");
        return canvas.image().copy();
    };
    const QImage at0 = horizontal(0);
    EXPECT_EQ(horizontal(3600), at0);
    EXPECT_EQ(horizontal(-3600), at0);
    const gdi::Rect flat = ink(canvas);
    EXPECT_GT(flat.right - flat.left, flat.bottom - flat.top);
}

// Unknown faces fall back to DejaVu Sans; "system" names the default family; a context without
// a font asked for still writes.
TEST_F(GdiText, FaceFallbacks) {
    Canvas canvas(100, 40);
    gdi::Size system_size;
    ASSERT_TRUE(gdi::text_extent(canvas.dc(), "Hello", &system_size));
    EXPECT_LE(std::abs(system_size.cy - 16), 1);

    gdi::FontSpec unknown;
    unknown.face = "No Such Face \x80";
    unknown.height = 20;
    gdi::FontSpec dejavu = unknown;
    dejavu.face = "DejaVu Sans";
    gdi::Size a, b;
    gdi::Font* f1 = gdi::font_create(unknown);
    gdi::Font* f2 = gdi::font_create(dejavu);
    gdi::select_object(canvas.dc(), f1);
    gdi::text_extent(canvas.dc(), "Hello world", &a);
    gdi::select_object(canvas.dc(), f2);
    gdi::text_extent(canvas.dc(), "Hello world", &b);
    EXPECT_EQ(a, b);
    gdi::select_object(canvas.dc(), gdi::stock(gdi::StockObject::SystemFont));
    gdi::object_delete(f1);
    gdi::object_delete(f2);
}

} // namespace
