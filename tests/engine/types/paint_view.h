// A view on a 200 x 150 headless window for painting elements of the real types: the built-in
// colours, background colour 0, highlight colour 10, world y up at a chosen scale, and the
// paint loop's update, style and draw of one element.
#pragma once

#include "type_test_support.h"

#include "../core/device/device_test.h"

#include <set>
#include <utility>

namespace paint_view {

using namespace types_test;

inline constexpr int BG = 0;  // background colour index
inline constexpr int RED = 9; // line colours
inline constexpr int BLUE = 12;
inline constexpr int HILITE = 10; // highlight colour index

class PaintView : public device_test::ViewTest {
protected:
    void SetUp() override {
        width = 200;
        height = 150;
        ViewTest::SetUp();
        form();
        int bg = BG;
        ASSERT_EQ(dev_background_index_set(view, bg), 0);
        int hl = HILITE;
        ASSERT_EQ(dev_hl_color_set(view, hl), 0);
        scale(1.0);
        clear();
    }
    // World y up: device (x, y) = (s * x, height - s * y).
    void scale(double s, double sy = 0.0) {
        view->matrix = {s, 0, 0, 0, -(sy != 0.0 ? sy : s), static_cast<double>(height)};
        geo_matrix_invert(view->matrix, view->inverse);
        view->current = &view->matrix;
    }
    void clear() { ASSERT_EQ(dev_view_clear(view), 1); }
    gdi::Color color(int index) const { return dev_color_get(view, index); }
    gdi::Color bg() const { return color(BG); }
    // Update, style and draw, as the paint loop does.
    void paint(kv_element* e) {
        elem_update(e, view);
        elem_style(e, view);
        elem_draw(e, view);
    }
    // Device pixels that are not the background.
    std::set<std::pair<int, int>> painted() const {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (at(x, y) != bg())
                    out.insert({x, y});
        return out;
    }
};

} // namespace paint_view
