// Painting of the basic types probed by pixels: a view on a headless window with the built-in
// colours and a chosen world-to-device matrix, elements updated, styled and drawn through the
// generic operations.
#include "paint_view.h"

#include "engine/core/clip.h"
#include "engine/core/elem_ops.h"
#include "engine/core/error_report.h"

#include <cstdlib>
#include <set>
#include <utility>

namespace {

using namespace paint_view;
using device_test::pixel;

class TypePaint : public paint_view::PaintView {
protected:
    QImage snapshot() const { return window->surface().copy(); }
};

kv_attribs line_attr(int type, int color, int width = 1) {
    return attribs_with({{KV_LINE_TYPE, type}, {KV_LINE_COLOR, color}, {KV_LINE_WIDTH, width}});
}

kv_attribs fill_attr(int style, int fill_color, int line_color = BLUE, int index = 0, int shape = 0,
                     int depth = 0) {
    return attribs_with({{KV_LINE_TYPE, 1},
                         {KV_LINE_WIDTH, 1},
                         {KV_LINE_COLOR, line_color},
                         {KV_FILL_STYLE, style},
                         {KV_FILL_INDEX, index},
                         {KV_FILL_COLOR, fill_color},
                         {KV_FILL_SHAPE, shape},
                         {KV_FILL_DEPTH, depth}});
}

TEST_F(TypePaint, LineInItsColourAndLineTypeZeroNotAtAll) {
    element_ptr line = make(KV_LINE, {{10, 50}, {60, 50}}, -1, 0, line_attr(1, RED));
    paint(line.get());
    EXPECT_EQ(at(10, 100), color(RED));
    EXPECT_EQ(at(59, 100), color(RED));
    EXPECT_EQ(at(60, 100), bg()) << "the last pixel is left out";
    EXPECT_EQ(at(35, 99), bg());

    clear();
    element_ptr hidden = make(KV_LINE, {{10, 50}, {60, 50}}, -1, 0, line_attr(0, RED));
    paint(hidden.get());
    EXPECT_TRUE(painted().empty());
    kv_rect r{};
    EXPECT_EQ(elem_bounds(hidden.get(), view, &r), 1);
    EXPECT_EQ(r.xmax, 60.0);
    EXPECT_NEAR(elem_distance(hidden.get(), view, {30, 53}, 0), 3.0, 1e-12);
}

TEST_F(TypePaint, LinesBeyondTheMarginAndAcrossTheView) {
    // The view box reaches 20 pixels beyond the client area.
    element_ptr outside = make(KV_LINE, {{-30, 10}, {-25, 100}}, -1, 0, line_attr(1, RED));
    paint(outside.get());
    EXPECT_NE(outside->flags & KV_FLAG_NOT_COMPUTABLE, 0);
    EXPECT_TRUE(painted().empty());
    EXPECT_EQ(
        prim_ops(KV_LINE).prim_drawable_update(outside->disp, outside->prim, outside->attr, view),
        0);
    // A line far beyond the view on both sides is drawn between its clipped ends.
    element_ptr across = make(KV_LINE, {{-1e9, 75}, {1e9, 75}}, -1, 0, line_attr(1, RED));
    paint(across.get());
    EXPECT_EQ(across->flags & KV_FLAG_NOT_COMPUTABLE, 0);
    for (int x : {0, 100, 199})
        EXPECT_EQ(at(x, 75), color(RED)) << x;
}

TEST_F(TypePaint, HighlightTypes) {
    element_ptr line = make(KV_LINE, {{10, 50}, {60, 50}}, -1, 0, line_attr(1, RED));
    const std::pair<int, gdi::Color> cases[] = {
        {1, color(RED)}, {2, color(HILITE)}, {4, bg()}, {2 | 8 | 16, color(HILITE)}};
    for (auto [type, want] : cases) {
        clear();
        if (type == 4)
            paint(line.get()); // erasing paints the line away
        dev_highlight_type_select(view, type);
        paint(line.get());
        EXPECT_EQ(at(30, 100), want) << type;
        EXPECT_EQ(*static_cast<const std::uint8_t*>(line->disp), type) << "the mode";
        dev_highlight_type_select(view, 1);
    }
    // Highlight width 5 under bit 16: the line is thick.
    std::int16_t hw = 5;
    ASSERT_EQ(dev_hl_width_set(view, hw), 0);
    clear();
    dev_highlight_type_select(view, 2 | 16);
    paint(line.get());
    EXPECT_EQ(at(30, 102), color(HILITE));
    dev_highlight_type_select(view, 1);
}

// Arrowheads keep their world size (3.5 units) at every zoom; flags 4 fill them, 8 widen them.
TEST_F(TypePaint, PolylineArrowheads) {
    for (double s : {4.0, 8.0}) {
        scale(s);
        for (int flags : {3, 7, 11}) {
            clear();
            element_ptr pl = make(KV_POLYLINE, {{5, 5}, {20, 5}}, -1, flags, line_attr(1, RED));
            paint(pl.get());
            // The heads as the arrowhead kernel makes them (barb, tip, barb), projected.
            for (int end = 0; end < 2; ++end) {
                kv_point head[3];
                geo_arrowhead({5, 5}, {20, 5}, 3.5, (flags & 8) != 0 ? 0.5 : 0.2, end == 0 ? 1 : 0,
                              head);
                kv_device_point dev[3];
                dev_world_to_device(view, head, 3, dev);
                // An open head starts at its first barb.
                if ((flags & 4) == 0) {
                    EXPECT_EQ(at(dev[0].x, dev[0].y), color(RED)) << s << " " << flags;
                }
                // The centroid lies on the shaft; a third of the way from there to a barb
                // lies inside the head.
                const int cx = (dev[0].x + dev[1].x + dev[2].x) / 3;
                const int cy = (dev[0].y + dev[2].y) / 2;
                EXPECT_EQ(at(cx, cy), color(RED)) << "the shaft";
                const int off = (dev[0].y - cy) / 3;
                if (std::abs(off) >= 2) {
                    EXPECT_EQ(at(cx, cy + off) == color(RED), (flags & 4) != 0)
                        << s << " " << flags << " " << end;
                }
            }
        }
    }
}

TEST_F(TypePaint, PolygonFillAndOutline) {
    element_ptr pg =
        make(KV_POLYGON, {{20, 20}, {80, 20}, {80, 60}, {20, 60}}, -1, 0, fill_attr(1, RED, BLUE));
    paint(pg.get());
    EXPECT_EQ(at(50, 110), color(RED));
    EXPECT_EQ(at(20, 110), color(BLUE));
    EXPECT_EQ(at(50, 130), color(BLUE));
    EXPECT_EQ(at(90, 110), bg());

    // Pattern fill style 2: 0-bits in the fill colour, 1-bits in the background colour.
    clear();
    element_ptr pat = make(KV_POLYGON, {{20, 20}, {80, 20}, {80, 60}, {20, 60}}, -1, 0,
                           fill_attr(2, RED, BLUE, 8));
    paint(pat.get());
    std::set<gdi::Color> inside;
    for (int x = 40; x < 56; ++x)
        inside.insert(at(x, 110));
    EXPECT_EQ(inside, (std::set<gdi::Color>{color(RED), bg()}));

    // An empty polygon from a file has no bounds and paints nothing.
    void* p = nullptr;
    prim_ops(KV_POLYGON).prim_alloc(&p);
    void* d = nullptr;
    prim_ops(KV_POLYGON).prim_drawable_new(&d, p);
    void* a = nullptr;
    const kv_attribs fa = fill_attr(1, RED);
    attr_ops(KV_POLYGON).attr_new(&a, &fa);
    clear();
    EXPECT_EQ(prim_ops(KV_POLYGON).prim_drawable_update(d, p, a, view), 0);
    prim_ops(KV_POLYGON).prim_draw(d, view);
    EXPECT_TRUE(painted().empty());
    prim_ops(KV_POLYGON).prim_drawable_free(d);
    prim_ops(KV_POLYGON).prim_free(p);
    attr_ops(KV_POLYGON).attr_free(a);
}

// Fill style 4 paints only the pattern's 0-bits and draws the outline again; in not-xor feedback
// it draws once, so drawing twice takes it away.
TEST_F(TypePaint, MaskedPatternWithAndWithoutXor) {
    element_ptr pg = make(KV_POLYGON, {{20, 20}, {80, 20}, {80, 60}, {20, 60}}, -1, 0,
                          fill_attr(4, RED, BLUE, 8));
    paint(pg.get());
    EXPECT_EQ(at(20, 110), color(BLUE));
    std::set<gdi::Color> inside;
    for (int x = 40; x < 56; ++x)
        inside.insert(at(x, 110));
    EXPECT_TRUE(inside.count(bg()) == 1 && inside.count(color(RED)) == 1);

    wnd::Window* w = nullptr;
    gdi::Dc* dc = dev_dc_get(view, w);
    clear();
    const QImage before = snapshot();
    gdi::set_rop2(dc, gdi::RopNotXor);
    paint(pg.get());
    EXPECT_NE(snapshot(), before);
    paint(pg.get());
    EXPECT_EQ(snapshot(), before);
    gdi::set_rop2(dc, gdi::RopCopy);
}

// Every filled type drawn twice in not-xor mode leaves every pixel as it was.
TEST_F(TypePaint, FilledTypesTwiceInNotXorRestoreEveryPixel) {
    struct Case {
        int type;
        std::vector<kv_point> points;
        int style;
    };
    const Case cases[] = {
        {KV_POLYGON, {{20, 20}, {80, 20}, {50, 70}}, 1},
        {KV_RECTANGLE, {{20, 20}, {80, 60}}, 1},
        {KV_CIRCLE, {{60, 60}, {90, 60}}, 1},
        {KV_ARC_PIE, {{60, 60}, {90, 60}, {60, 100}}, 1},
        {KV_ARC_SECTOR, {{60, 60}, {90, 60}, {60, 100}}, 2},
        {KV_RECTANGLE, {{20, 20}, {80, 60}}, 4},
    };
    wnd::Window* w = nullptr;
    gdi::Dc* dc = dev_dc_get(view, w);
    for (const Case& c : cases) {
        clear();
        element_ptr e = make(c.type, c.points, -1, 0, fill_attr(c.style, RED, BLUE, 3, 16, 10));
        const QImage before = snapshot();
        gdi::set_rop2(dc, gdi::RopNotXor);
        paint(e.get());
        EXPECT_NE(snapshot(), before) << c.type;
        paint(e.get());
        EXPECT_EQ(snapshot(), before) << c.type << " style " << c.style;
        gdi::set_rop2(dc, gdi::RopCopy);
    }
}

TEST_F(TypePaint, MarkersAndPixels) {
    // Device (100, 100) is world (100, 50).
    const kv_attribs marker1 =
        attribs_with({{KV_MARKER_TYPE, 1}, {KV_MARKER_SIZE, 40}, {KV_MARKER_COLOR, RED}});
    element_ptr m = make(KV_POINT, {{100, 50}}, -1, 0, marker1);
    paint(m.get());
    const auto got = painted();
    EXPECT_EQ(got.size(), 13u);
    EXPECT_EQ(got.count({100, 100}), 1u);
    EXPECT_EQ(got.count({98, 98}), 1u);
    EXPECT_EQ(got.count({98, 99}), 1u);
    EXPECT_EQ(got.count({98, 101}), 1u);
    EXPECT_EQ(at(100, 100), color(RED));
    for (int type : {0, 9}) {
        clear();
        element_ptr p = make(KV_POINT, {{100, 50}, {10, 10}}, -1, 0,
                             attribs_with({{KV_MARKER_TYPE, type}, {KV_MARKER_COLOR, RED}}));
        paint(p.get());
        EXPECT_EQ(painted(), (std::set<std::pair<int, int>>{{100, 100}, {10, 140}})) << type;
    }
    // Five points changed to two show two markers after the next update.
    clear();
    element_ptr five = make(KV_POINT, {{10, 10}, {30, 10}, {50, 10}, {70, 10}, {90, 10}}, -1, 0,
                            attribs_with({{KV_MARKER_COLOR, RED}}));
    const kv_point two[2] = {{10, 10}, {30, 10}};
    elem_change(five.get(), 0, 0, 2, 0, two, nullptr);
    paint(five.get());
    EXPECT_EQ(painted().size(), 2u);
    // The empty set is never culled and paints nothing.
    clear();
    element_ptr none = make(KV_POINT, {}, -1, 0, attribs_with({{KV_MARKER_COLOR, RED}}));
    paint(none.get());
    EXPECT_EQ(none->flags & KV_FLAG_NOT_COMPUTABLE, 0);
    EXPECT_TRUE(painted().empty());
}

// Depth faces at depth 20 and one pixel per unit: the offset (8, -5).
TEST_F(TypePaint, RectangleDepthFaces) {
    for (int shape : {8, 16}) {
        clear();
        element_ptr r =
            make(KV_RECTANGLE, {{40, 40}, {100, 80}}, -1, 0, fill_attr(1, RED, BLUE, 0, shape, 20));
        paint(r.get());
        // Device corners: (40, 110) lower left .. (100, 70) upper right.
        EXPECT_EQ(at(70, 90), color(RED)) << "the rectangle covers the face behind it";
        // Right of the rectangle the face shows (x 101..107); above it (y 65..69) too.
        EXPECT_EQ(at(104, 90), color(RED)) << shape;
        EXPECT_EQ(at(70, 67), color(RED)) << shape;
        EXPECT_EQ(at(110, 90), bg()) << shape;
        EXPECT_EQ(at(70, 63), bg()) << shape;
    }
    // A depth far beyond 255 pixels paints a face 255 pixels deep at most: 255 * 0.433 = 110.
    scale(8.0);
    clear();
    element_ptr deep =
        make(KV_RECTANGLE, {{1, 1}, {2, 2}}, -1, 0, fill_attr(1, RED, BLUE, 0, 8, 200));
    paint(deep.get());
    // The rectangle spans device x 8..16, y 134..142; its face is moved by (110, -63).
    int right = 0;
    for (int x = 0; x < width; ++x)
        if (at(x, 75) == color(RED) || at(x, 75) == color(BLUE))
            right = x;
    EXPECT_GE(right, 16 + 108);
    EXPECT_LE(right, 16 + 111);

    // Corners so far out that their device coordinates sit at the ends of the int range: the
    // faces stay there too, and the part inside the window is filled.
    for (int shape : {8, 16}) {
        clear();
        element_ptr huge = make(KV_RECTANGLE, {{-1e15, -1e15}, {1e15, 1e15}}, -1, 0,
                                fill_attr(1, RED, BLUE, 0, shape, 20));
        paint(huge.get());
        EXPECT_EQ(at(70, 75), color(RED)) << shape;
    }
}

TEST_F(TypePaint, CirclesAndArcs) {
    // Unequal scales: an axis-parallel ellipse 2 * 20 wide and 1 * 20 high.
    scale(2.0, 1.0);
    element_ptr c = make(KV_CIRCLE, {{50, 75}, {60, 75}}, -1, 0, fill_attr(1, RED, BLUE));
    paint(c.get());
    EXPECT_EQ(at(100, 75), color(RED));
    EXPECT_EQ(at(117, 75), color(RED));
    EXPECT_EQ(at(100, 83), color(RED));
    EXPECT_EQ(at(100, 88), bg());
    EXPECT_EQ(at(124, 75), bg());

    // A circle far larger than the surface shows its piece.
    scale(1.0);
    clear();
    element_ptr big = make(KV_CIRCLE, {{100, -1e6}, {100, 75}}, -1, 0, fill_attr(1, RED, BLUE));
    paint(big.get());
    EXPECT_EQ(big->flags & KV_FLAG_NOT_COMPUTABLE, 0);
    EXPECT_EQ(at(100, 140), color(RED));
    EXPECT_EQ(at(100, 20), bg());

    // A quarter arc sets pixels in its quadrant only.
    clear();
    element_ptr arc = make(KV_ARC, {{100, 75}, {140, 75}, {100, 200}}, -1, 0, line_attr(1, RED));
    paint(arc.get());
    const auto px = painted();
    EXPECT_FALSE(px.empty());
    for (auto [x, y] : px) {
        EXPECT_GE(x, 100);
        EXPECT_LE(y, 75);
    }

    // Near the centre a sector is filled, a short segment is not.
    for (int type : {KV_ARC_SECTOR, KV_ARC_PIE}) {
        clear();
        element_ptr a =
            make(type, {{100, 75}, {160, 75}, {100, 200}}, -1, 0, fill_attr(1, RED, BLUE));
        paint(a.get());
        EXPECT_EQ(at(104, 71) == color(RED), type == KV_ARC_SECTOR) << type;
        EXPECT_EQ(at(140, 36), color(RED)) << type;
    }
}

// A tiny arc whose ends fall on one device pixel is painted as a short line, not as the whole
// circle; an axis-aligned half circle stays a half circle.
TEST_F(TypePaint, ArcsWithEndsOnOnePixel) {
    element_ptr tiny =
        make(KV_ARC, {{100, 75}, {140, 75}, {140, 75.001}}, -1, 0, line_attr(1, RED));
    paint(tiny.get());
    EXPECT_LE(painted().size(), 2u);
    clear();
    element_ptr half = make(KV_ARC, {{100, 75}, {140, 75}, {60, 75}}, -1, 0, line_attr(1, RED));
    paint(half.get());
    EXPECT_EQ(at(100, 35), color(RED));
    EXPECT_EQ(at(100, 75), bg());
    EXPECT_EQ(at(100, 115), bg());
}

// The device layer's element operations on a line: hiding and showing it again, and printing it
// at true size, where 10 units are 10 millimetres (2 pixels each on this printer).
TEST_F(TypePaint, ShowHideAndPrintALine) {
    element_ptr line = make(KV_LINE, {{10, 50}, {20, 50}}, -1, 0, line_attr(1, RED));
    paint(line.get());
    ASSERT_EQ(at(15, 100), color(RED));
    kv_rect box{};
    elem_bounds(line.get(), view, &box);
    dev_elem_show(view, line.get(), box, 1, KV_DRAW_ALL);
    EXPECT_EQ(at(15, 100), bg());
    dev_elem_show(view, line.get(), box, 2, KV_DRAW_ALL);
    EXPECT_EQ(at(15, 100), color(RED));

    gdi::Dc* printer = gdi::dc_create_image_printer({200, 100}, 100.0, 50.0);
    printer_info_set(0, 0, 0, 0, 0);
    kv_list list = list_push(nullptr, reinterpret_cast<std::uintptr_t>(line.get()));
    ASSERT_EQ(dev_print(view, list, 0, 0, 100, 50, printer), 0);
    list_free(list);
    const QImage& page = *gdi::dc_image(printer);
    int red = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            red += pixel(page, x, y) == color(RED) ? 1 : 0;
    EXPECT_GE(red, 19);
    EXPECT_LE(red, 21);
    gdi::dc_delete(printer);
}

} // namespace
