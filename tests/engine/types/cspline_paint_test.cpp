// Painting of splines probed by pixels on a headless view (world y up, one unit a pixel).
#include "type_test_support.h"

#include "../core/device/device_test.h"

#include "engine/core/clip.h"

#include <cmath>
#include <set>

namespace {

using namespace types_test;

constexpr int BG = 0;
constexpr int RED = 9;
constexpr int BLUE = 12;

class CsplinePaint : public device_test::ViewTest {
protected:
    void SetUp() override {
        width = 200;
        height = 150;
        ViewTest::SetUp();
        form();
        int bg = BG;
        ASSERT_EQ(dev_background_index_set(view, bg), 0);
        view->matrix = {1, 0, 0, 0, -1, static_cast<double>(height)};
        geo_matrix_invert(view->matrix, view->inverse);
        view->current = &view->matrix;
        clear();
    }
    void clear() { ASSERT_EQ(dev_view_clear(view), 1); }
    gdi::Color color(int index) const { return dev_color_get(view, index); }
    void paint(kv_element* e) {
        elem_update(e, view);
        elem_style(e, view);
        elem_draw(e, view);
    }
    // The device pixel of a world point.
    gdi::Color world(double x, double y) const {
        return at(static_cast<int>(x), height - static_cast<int>(y));
    }
    QImage snapshot() const { return window->surface().copy(); }
};

kv_attribs fill_attr(int style, int index = 0) {
    return attribs_with({{KV_LINE_TYPE, 1},
                         {KV_LINE_WIDTH, 1},
                         {KV_LINE_COLOR, BLUE},
                         {KV_FILL_STYLE, style},
                         {KV_FILL_INDEX, index},
                         {KV_FILL_COLOR, RED}});
}

// A circle of radius r around (x, y).
element_ptr circle(double x, double y, double r, const kv_attribs& a) {
    const double w = 1.0 / (1.0 + std::cos(KV_PI / 4.0));
    return make(KV_CSPLINE,
                {{x + r, y - r},
                 {x + r, y + r},
                 {x - r, y + r},
                 {x - r, y - r},
                 {0.5, 0},
                 {0.5, 0},
                 {0.5, 0},
                 {0.5, 0},
                 {w, 0},
                 {w, 0},
                 {w, 0},
                 {w, 0}},
                4, 4, a);
}

// An open spline: a curved segment, then a straight one from (100, 40) to (180, 40).
element_ptr open_hook(const kv_attribs& a) {
    return make(KV_CSPLINE,
                {{20, 40},
                 {60, 120},
                 {100, 40},
                 {180, 40},
                 {1, 0},
                 {0, 0},
                 {0, 0},
                 {0, 0},
                 {0.5, 0},
                 {1, 0}},
                2, -4, a);
}

TEST_F(CsplinePaint, FilledCircleInsideAndOutside) {
    element_ptr c = circle(100, 75, 40, fill_attr(1));
    paint(c.get());
    EXPECT_EQ(world(100, 75), color(RED));
    EXPECT_EQ(world(125, 100), color(RED)); // inside, near the curve (r = 35.4)
    EXPECT_EQ(world(131, 106), color(BG));  // outside the curve (r = 43.8)
    EXPECT_EQ(world(145, 75), color(BG));
    EXPECT_EQ(world(60, 75), color(BLUE)); // the outline
}

TEST_F(CsplinePaint, MaskedFillStyleAndNotXorDrawingTwice) {
    element_ptr c = circle(100, 75, 40, fill_attr(4, 8));
    paint(c.get());
    std::set<gdi::Color> inside;
    for (int x = 90; x < 106; ++x)
        inside.insert(world(x, 75));
    EXPECT_EQ(inside, (std::set<gdi::Color>{color(RED), color(BG)}));
    EXPECT_EQ(world(60, 75), color(BLUE));

    wnd::Window* w = nullptr;
    gdi::Dc* dc = dev_dc_get(view, w);
    element_ptr shapes[] = {circle(100, 75, 40, fill_attr(1)), circle(100, 75, 40, fill_attr(4, 3)),
                            open_hook(fill_attr(1))};
    for (element_ptr& e : shapes) {
        clear();
        const QImage before = snapshot();
        gdi::set_rop2(dc, gdi::RopNotXor);
        paint(e.get());
        EXPECT_NE(snapshot(), before);
        paint(e.get());
        EXPECT_EQ(snapshot(), before);
        gdi::set_rop2(dc, gdi::RopCopy);
    }
}

TEST_F(CsplinePaint, OpenSplineIsStrokedWithItsStraightEnd) {
    kv_attribs a = fill_attr(1);
    element_ptr hook = open_hook(a);
    paint(hook.get());
    EXPECT_EQ(world(140, 40), color(BLUE)); // the straight last segment
    EXPECT_EQ(world(60, 60), color(BG));    // not filled
    // The fill style of an open spline becomes 0 in its attribute part.
    kv_attribs back{};
    elem_attr_get(hook.get(), &back);
    EXPECT_EQ(back.bytes[KV_FILL_STYLE], 0);
}

// A triangle whose edges cut three corners of the view's box: the clipper's outline has more
// points than the drawing polyline, and the device points grow for it.
TEST_F(CsplinePaint, ClippedOutlineLongerThanThePolyline) {
    element_ptr t = make(KV_CSPLINE,
                         {{95, -85},
                          {366.7, 186.7},
                          {-127.27, 137.27},
                          {1, 0},
                          {1, 0},
                          {1, 0},
                          {1, 0},
                          {1, 0},
                          {1, 0}},
                         3, 4, fill_attr(1));
    ASSERT_NE(t, nullptr);
    std::uint16_t n = 0;
    std::uint16_t r = 5;
    std::vector<kv_point> line(6);
    elem_get(t.get(), nullptr, nullptr, nullptr, &n, &r, line.data(), nullptr);
    ASSERT_EQ(n, 6);
    kv_rect box{};
    ASSERT_EQ(dev_view_world_box(view, box), 0);
    std::vector<kv_point> outline;
    ASSERT_EQ(clip_polyline(line.data(), 6, outline, box, 0), -1);
    ASSERT_GT(outline.size(), line.size());
    paint(t.get());
    EXPECT_EQ(world(100, 75), color(RED));
    EXPECT_EQ(world(1, 1), color(BG)); // the cut corner
}

} // namespace
