// Painting from the window surface: exposes only show it, repaint requests redraw it, a resize
// adapts once, the first-paint flag skips one request, and a paint during a redraw shows the old
// picture.
#include "view_support.h"

#include <QImage>
#include <QScrollBar>

namespace shell_test {
namespace {

class ViewPaintTest : public ViewTest {
protected:
    static constexpr int kLines = 1000;
    // Looks of one whole redraw of kLines elements, one every 50.
    static constexpr int kLooks = kLines / 50;

    void SetUp() override {
        ViewTest::SetUp();
        start_view();
        add_lines(kLines);
        ws().FitDrawingBounds();
        QApplication::processEvents();
        count_looks();
    }
    // Asks for a repaint and lets the paint answer it.
    void request_repaint() {
        view->record()->invalidate();
        settle();
    }
    static constexpr int kLastShown = kLines - 10; // a line inside the window
};

TEST_F(ViewPaintTest, ExposesShowTheSurfaceAndRequestsRedraw) {
    view->update();
    settle();
    view->repaint();
    view->Pane()->hide();
    view->Pane()->show();
    settle();
    EXPECT_EQ(looks, 0);

    int32_t status = 0;
    Kelvo_view_clear(&status);
    const std::uint32_t cleared = line_pixel(kLastShown);
    request_repaint();
    EXPECT_EQ(looks, kLooks);
    EXPECT_NE(line_pixel(kLastShown), cleared);
    EXPECT_FALSE(view->record()->repaint_requested());
}

TEST_F(ViewPaintTest, OneRequestSkippedAfterTheScrollBarsChange) {
    view->OnZoomenVergroessern();
    EXPECT_EQ(view->first_paint, 0);
    EXPECT_TRUE(view->HorizontalBar()->isVisible());
    settle(); // the bars take their room: the view adapts
    looks = 0;
    request_repaint();
    EXPECT_EQ(looks, 0);
    EXPECT_EQ(view->first_paint, 1);
    request_repaint();
    EXPECT_GT(looks, 0);
}

TEST_F(ViewPaintTest, ResizeRedrawsToTheEndOnce) {
    int32_t status = 0;
    Kelvo_view_clear(&status);
    const std::uint32_t cleared = line_pixel(kLastShown);
    view->Pane()->resize(700, 500);
    settle();
    EXPECT_EQ(view->record()->client_rect().right, 700);
    EXPECT_EQ(looks, kLooks);
    EXPECT_NE(line_pixel(0), cleared);
    EXPECT_NE(line_pixel(kLastShown), cleared);
}

TEST_F(ViewPaintTest, PaintDuringARedrawShowsThePictureOfItsStart) {
    int32_t status = 0;
    Kelvo_view_clear(&status);
    const QImage before = view->grab().toImage();
    QImage during;
    hook = [&](int look) {
        if (look == kLooks / 2)
            during = view->grab().toImage();
    };
    request_repaint();
    const QImage after = view->grab().toImage();
    ASSERT_FALSE(during.isNull());
    EXPECT_EQ(during, before);
    EXPECT_NE(after, before);
    EXPECT_EQ(after.convertToFormat(QImage::Format_RGB32),
              view->record()->surface().convertToFormat(QImage::Format_RGB32));
}

// Before the first update nothing is drawn; the first update leaves the next request drawing.
class ViewFirstPaintTest : public ViewTest {};

TEST_F(ViewFirstPaintTest, RequestsBeforeTheFirstUpdateDrawNothing) {
    view = new velmar::CVelmarView(doc);
    view->Pane()->resize(800, 600);
    view->Pane()->show();
    EXPECT_EQ(view->first_paint, 0);
    view->record()->invalidate();
    settle();
    EXPECT_FALSE(view->record()->repaint_requested());
    view->OnInitialUpdate(QString(), {});
    EXPECT_EQ(view->first_paint, 1);
    add_lines(100);
    count_looks();
    view->record()->invalidate();
    settle();
    EXPECT_EQ(looks, 2);
}

} // namespace
} // namespace shell_test
