// A view through its whole life on a headless window and on a widget.
#include "device_test.h"
#include "temp_dir.h"

#include "platform/window/surface_widget.h"

namespace {

using namespace device_test;

// Takes a view from binding a window to finished pixels, once on the fixture's window and once on
// a Qt widget. Both tests bind first, set the background index, resize to make buffers, clear, and
// show the display buffer, and only then draw handles on top. The colour here is what index 20 of
// the colors fixture must give.
const gdi::Color paper = gdi::rgb(250, 240, 230);

TEST_F(ViewTest, FormResizeFitClearShowAndHandles) {
    form(velmar_test::fixture("colors").string());
    EXPECT_EQ(dev_color_get(view, 16), gdi::rgb(64, 64, 64));
    EXPECT_EQ(dev_color_get(view, 127), gdi::rgb(44, 251, 7));
    int bg = 20;
    ASSERT_EQ(dev_background_index_set(view, bg), 0);
    ASSERT_EQ(dev_view_resize(view, KV_BUFFER_BASE | KV_BUFFER_DISPLAY), 1);
    ASSERT_EQ(dev_view_matrices_set(view, {0, 0, 297, 210}), 1);
    ASSERT_EQ(dev_view_clear(view), 1);
    ASSERT_EQ(dev_display_buffer_show(view), 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(at(x, y), paper) << x << ',' << y;
    const QImage shown = window->surface().copy();
    dev_box_handles_draw(view, 10, 10, 30, 20);
    EXPECT_NE(window->surface(), shown);
    // Drawing the same handles twice must cancel out, so the surface has to match the deep copy
    // taken before the first draw.
    dev_box_handles_draw(view, 10, 10, 30, 20);
    EXPECT_EQ(window->surface(), shown);
}

TEST_F(ViewTest, WidgetShowsWhatTheViewDrew) {
    wnd::SurfaceWidget widget;
    widget.resize(50, 40);
    widget.show();
    window = widget.record();
    form(velmar_test::fixture("colors").string());
    int bg = 20;
    ASSERT_EQ(dev_background_index_set(view, bg), 0);
    ASSERT_EQ(dev_view_resize(view, KV_BUFFER_DISPLAY), 1);
    ASSERT_EQ(dev_view_clear(view), 1);
    ASSERT_EQ(dev_display_buffer_show(view), 1);
    dev_point_handle_draw(view, 20, 20);
    const QImage grabbed = widget.grab().toImage();
    EXPECT_EQ(pixel(grabbed, 5, 5), paper);
    EXPECT_EQ(pixel(grabbed, 49, 39), paper);
    // The handle inverts what lies under it: 250, 240, 230 becomes 5, 15, 25, and the mask drops
    // the byte above the three channels.
    EXPECT_EQ(pixel(grabbed, 20, 20), (~paper) & 0xffffffu);
    // The widget is a local and dies when this body ends, before TearDown, so the view bound to
    // its window goes first.
    view_ctx_free(view);
}

} // namespace
