// The selection window's band on a real window surface.
#include "surface_support.h"

#include "app/model/rubber_band.h"

#include <array>

using velmar::CRubberBand;

namespace {

class RubberBandTest : public model_test::SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        add_line(100.0, 100.0, 300.0, 200.0, 1);
        plain = surface();
    }
    QImage plain;
};

TEST_F(RubberBandTest, BothDragDirectionsGiveTheSameOrderedWorldRectangle) {
    const QPoint a(150, 120);
    const QPoint b(420, 330);
    std::array<double, 4> rects[2] = {};
    for (int i = 0; i < 2; ++i) {
        const QPoint from = i == 0 ? a : b;
        const QPoint to = i == 0 ? b : a;
        CRubberBand band(view.get());
        band.Click(from.x(), from.y());
        band.Move(300, 200);
        band.Move(to.x(), to.y());
        EXPECT_NE(surface(), plain);
        band.Click(to.x(), to.y());
        EXPECT_EQ(band.IsComplete(), 1);
        EXPECT_EQ(band.idle, 1);
        EXPECT_EQ(surface(), plain); // the finished band is erased
        rects[i] = band.world;
    }
    EXPECT_EQ(rects[0], rects[1]);
    const kelvo_point lower_left = world(a.x(), b.y());
    const kelvo_point upper_right = world(b.x(), a.y());
    EXPECT_DOUBLE_EQ(rects[0][0], lower_left.x);
    EXPECT_DOUBLE_EQ(rects[0][1], lower_left.y);
    EXPECT_DOUBLE_EQ(rects[0][2], upper_right.x);
    EXPECT_DOUBLE_EQ(rects[0][3], upper_right.y);
}

TEST_F(RubberBandTest, AfterARedrawTheNextMoveDrawsWithoutErasing) {
    CRubberBand band(view.get());
    band.Click(150, 120);
    band.Move(400, 300);
    ASSERT_EQ(ws->UpdateView(), 1); // the picture is drawn anew under the band
    EXPECT_EQ(band.erased, 1);
    EXPECT_EQ(surface(), plain);
    band.Move(350, 250);
    EXPECT_EQ(band.erased, 0);
    const QImage with_band = surface();
    EXPECT_NE(with_band, plain);
    // Only the new band is on the surface: erasing it restores the picture.
    band.Cancel();
    EXPECT_EQ(surface(), plain);
    // A redraw with no band shown changes no flag.
    ASSERT_EQ(ws->UpdateView(), 1);
    EXPECT_EQ(band.erased, 0);
}

TEST_F(RubberBandTest, CancelResetAndDestructionLeaveTheSurfaceUnchanged) {
    {
        // Started but not yet drawn: nothing to erase.
        CRubberBand band(view.get());
        band.Click(150, 120);
        band.Cancel();
        EXPECT_EQ(band.idle, 1);
        EXPECT_EQ(surface(), plain);
        band.Move(300, 300); // idle: the band does not follow
        EXPECT_EQ(surface(), plain);
    }
    {
        CRubberBand band(view.get());
        band.Click(150, 120);
        band.Move(400, 300);
        band.Draw(); // drawn twice: erased
        EXPECT_EQ(surface(), plain);
        band.Draw();
        EXPECT_NE(surface(), plain);
        band.Reset();
        EXPECT_EQ(surface(), plain);
        EXPECT_EQ(band.IsComplete(), 0);
    }
    {
        CRubberBand band(view.get());
        band.Click(150, 120);
        band.Move(400, 300);
    }
    EXPECT_EQ(surface(), plain);
    // The destroyed band no longer listens to redraws.
    overlay().Show(velmar::kSlotSelectBand, {velmar::FigureShape::xor_rectangle, 1, 1, 9, 9});
    ASSERT_EQ(ws->UpdateView(), 1);
}

} // namespace
