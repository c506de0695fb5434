// Outlines without fill in a solid thin pen copied go straight to the pixels; the same shapes in
// xor mode on black go through the shape mask, which sets each pixel once. Both must cover the
// same pixels, for arcs, ellipses, pies, chords, polygons and rectangles, whole, partly outside
// the bitmap, clipped and moved by the viewport origin.
#include "canvas.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using namespace gdi_test;

enum class Kind { Arc, Ellipse, Pie, Chord, Polygon, Rectangle };

struct ShapeCase {
    Kind kind = Kind::Arc;
    int v[8] = {};
    std::vector<gdi::Point> points;
    bool clip = false;
    gdi::Point origin;
};

void draw(gdi::Dc* dc, const ShapeCase& c) {
    const int* v = c.v;
    switch (c.kind) {
    case Kind::Arc:
        gdi::arc(dc, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        break;
    case Kind::Ellipse:
        gdi::ellipse(dc, v[0], v[1], v[2], v[3]);
        break;
    case Kind::Pie:
        gdi::pie(dc, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        break;
    case Kind::Chord:
        gdi::chord(dc, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        break;
    case Kind::Polygon:
        gdi::polygon(dc, c.points);
        break;
    case Kind::Rectangle:
        gdi::rectangle(dc, v[0], v[1], v[2], v[3]);
        break;
    }
}

// The pixels of the shape drawn with a red thin solid pen and no brush on a black bitmap.
QImage drawn(const ShapeCase& c, int rop) {
    Canvas canvas(120, 90, black);
    gdi::Dc* dc = canvas.dc();
    gdi::Pen* pen = gdi::pen_create(gdi::PenSolid, 1, red);
    gdi::Object* old_pen = gdi::select_object(dc, pen);
    gdi::Object* old_brush = gdi::select_object(dc, gdi::stock(gdi::StockObject::NullBrush));
    gdi::Region* region = gdi::region_create_rect(17, 11, 95, 70);
    gdi::select_clip_region(dc, c.clip ? region : nullptr);
    gdi::set_viewport_origin(dc, c.origin.x, c.origin.y);
    gdi::set_rop2(dc, rop);
    draw(dc, c);
    gdi::select_object(dc, old_brush);
    gdi::select_object(dc, old_pen);
    gdi::object_delete(pen);
    gdi::object_delete(region);
    return canvas.image().copy();
}

TEST(GdiOutlines, CopiedThinOutlinesCoverTheMasksPixels) {
    std::mt19937 gen(5150);
    auto between = [&](int lo, int hi) {
        return lo + static_cast<int>(gen() % static_cast<unsigned>(hi - lo + 1));
    };
    int compared = 0;
    for (int i = 0; i < 600; ++i) {
        ShapeCase c;
        c.kind = static_cast<Kind>(i % 6);
        // Boxes from one pixel to larger than the bitmap, some of them turned inside out.
        const int size = between(0, 3) == 0 ? 400 : 60;
        for (int k = 0; k < 8; ++k)
            c.v[k] = between(-size / 2, size);
        if (i % 17 == 0)
            c.v[2] = c.v[0] + between(0, 2);
        for (int k = between(2, 7); k > 0; --k)
            c.points.push_back({between(-30, 150), between(-30, 120)});
        if (i % 13 == 0)
            c.points.assign(4, c.points[0]); // shrinks to one pixel
        c.clip = between(0, 2) == 0;
        c.origin =
            between(0, 3) == 0 ? gdi::Point{between(-20, 20), between(-20, 20)} : gdi::Point{};
        const QImage copied = drawn(c, gdi::RopCopy);
        const QImage masked = drawn(c, gdi::RopXor);
        ASSERT_EQ(copied, masked) << "shape " << i;
        compared += copied != drawn({}, gdi::RopCopy) ? 1 : 0;
    }
    // Most shapes leave pixels, so the comparison sees them.
    EXPECT_GT(compared, 300);
}

} // namespace
