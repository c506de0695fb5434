// The scroll bars and the zoom commands: scroll codes against the stored position, the world
// window moved by the position's change, bars hidden below scale 1, narrow bounds and a window
// without width, and "Alles Löschen".
#include "view_support.h"

#include <QScrollBar>

namespace shell_test {
namespace {

using velmar::CVelmarView;

class ViewScrollTest : public ViewTest {
protected:
    // A plan of 400 x 300 fitted into the view, zoomed in once.
    void SetUp() override {
        ViewTest::SetUp();
        start_view();
        add_plan(10, 400.0, 300.0);
        view->OnZoomenVergroessern();
        settle();
    }
};

TEST_F(ViewScrollTest, ZoomInShowsBarsOverTheSheet) {
    EXPECT_TRUE(view->HorizontalBar()->isVisible());
    EXPECT_TRUE(view->VerticalBar()->isVisible());
    // The unit is a tenth of the visible width; the range covers the sheet.
    const platform::wnd::Rect client = view->record()->client_rect();
    const double visible = world(client.right, 0).x - world(0, client.bottom).x;
    EXPECT_GT(view->h_range, 0);
    EXPECT_EQ(view->h_page, view->h_range / 10);
    EXPECT_EQ(view->HorizontalBar()->maximum(), view->h_range);
    EXPECT_EQ(view->HorizontalBar()->value(), view->h_pos);
    // Zoomed in 1.5 times: the visible part is narrower than the sheet.
    EXPECT_LT(visible, ws().sheet_x_max - ws().sheet_x_min);
}

TEST_F(ViewScrollTest, CodesMoveTheStoredPositionWithinTheRange) {
    struct Case {
        int code;
        int from;
        int to;
    };
    // Range 10, page 3, thumb at 7.
    const Case cases[] = {
        {0, 5, 4}, {0, 0, 0}, {1, 5, 6}, {1, 10, 10}, {2, 5, 2}, {2, 1, 0},   {3, 5, 8}, {3, 9, 10},
        {4, 5, 5}, {5, 5, 7}, {6, 5, 4}, {6, 0, 0},   {7, 5, 6}, {7, 10, 10}, {8, 5, 5},
    };
    for (const bool horizontal : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (horizontal ? "horizontal" : "vertical") << " code "
                                            << c.code << " from " << c.from);
            int& pos = horizontal ? view->h_pos : view->v_pos;
            (horizontal ? view->h_range : view->v_range) = 10;
            (horizontal ? view->h_page : view->v_page) = 3;
            const double unit = horizontal ? view->h_unit : view->v_unit;
            ASSERT_GT(unit, 0.0);
            pos = c.from;
            const kelvo_point before = world(0, 0);
            if (horizontal)
                view->OnHScroll(c.code, 7);
            else
                view->OnVScroll(c.code, 7);
            EXPECT_EQ(pos, c.to);
            // The top-left world point moves by (new - old) units; world y grows upwards.
            const kelvo_point after = world(0, 0);
            const double moved = (c.to - c.from) * unit;
            if (horizontal) {
                EXPECT_NEAR(after.x - before.x, moved, 1e-6 * unit);
                EXPECT_NEAR(after.y, before.y, 1e-6 * unit);
            } else {
                EXPECT_NEAR(after.y - before.y, -moved, 1e-6 * unit);
                EXPECT_NEAR(after.x, before.x, 1e-6 * unit);
            }
        }
    }
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(ViewScrollTest, BarActionsScrollThroughTheHandler) {
    QScrollBar* bar = view->HorizontalBar();
    const int pos = view->h_pos;
    const double x = world(0, 0).x;
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(view->h_pos, pos + 1);
    EXPECT_EQ(bar->value(), pos + 1);
    EXPECT_NEAR(world(0, 0).x - x, view->h_unit, 1e-6);
    // The bar's own "to minimum" is the line step back of the top code.
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(view->h_pos, pos);
    EXPECT_EQ(bar->value(), pos);
}

TEST_F(ViewScrollTest, ScaleBelowOneAndOriginalHideTheBars) {
    view->OnZoomenOriginal();
    EXPECT_FALSE(view->HorizontalBar()->isVisible());
    EXPECT_FALSE(view->VerticalBar()->isVisible());
    EXPECT_EQ(ws().zoom_scale, 1.0);
    view->OnZoomenVergroessern();
    EXPECT_TRUE(view->HorizontalBar()->isVisible());
    view->OnZoomenVerkleinern(); // back to 1.0: the bars stay
    EXPECT_TRUE(view->HorizontalBar()->isVisible());
    view->OnZoomenVerkleinern();
    EXPECT_LT(ws().zoom_scale, 1.0);
    EXPECT_FALSE(view->HorizontalBar()->isVisible());
    EXPECT_FALSE(view->VerticalBar()->isVisible());
}

TEST_F(ViewScrollTest, NarrowBoundsGiveRangeAndPageZero) {
    ws().sheet_x_max = ws().sheet_x_min + 0.05 * (world(100, 0).x - world(0, 0).x);
    view->UpdateScrollBars();
    EXPECT_EQ(view->h_range, 0);
    EXPECT_EQ(view->h_page, 0);
    EXPECT_GT(view->v_range, 0);
}

TEST_F(ViewScrollTest, WindowWithoutWidthLeavesTheBarsAlone) {
    const int range = view->h_range;
    const double unit = view->h_unit;
    settle();
    ASSERT_EQ(view->first_paint, 0);
    view->first_paint = 1;
    const platform::wnd::Rect client = view->record()->client_rect();
    view->record()->resize_surface({0, client.bottom});
    view->UpdateScrollBars();
    EXPECT_EQ(view->h_range, range);
    EXPECT_EQ(view->h_unit, unit);
    EXPECT_EQ(view->first_paint, 1);
    view->record()->resize_surface({client.right, client.bottom});
}

TEST_F(ViewScrollTest, AllesLoeschenEmptiesWithoutAQuestion) {
    ASSERT_GT(element_count(), 0);
    ASSERT_TRUE(view->OnCmdMsg(velmar::res::ID_ALLES_LOESCHEN, nullptr));
    EXPECT_EQ(element_count(), 0);
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_FALSE(view->HorizontalBar()->isVisible());
    EXPECT_EQ(ws().zoom_scale, 1.0);
}

} // namespace
} // namespace shell_test
