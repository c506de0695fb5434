// Inverting figures on a real window surface: shown, moved, hidden, taken off while the engine
// draws, and forgotten by a full redraw.
#include "surface_support.h"

using velmar::Figure;
using velmar::FigureShape;
using velmar::OverlayPause;

namespace {

class OverlayTest : public model_test::SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        // Lines through the places the figures cover, so that they invert drawn pixels too.
        add_line(100.0, 100.0, 300.0, 200.0, 1);
        add_line(100.0, 200.0, 300.0, 100.0, 2);
        plain = surface();
    }
    Figure band() const {
        const kelvo_device_point a = device(120.0, 90.0);
        const kelvo_device_point b = device(280.0, 210.0);
        return {FigureShape::xor_rectangle, a.x, a.y, b.x, b.y};
    }
    Figure marker() const {
        const kelvo_device_point c = device(200.0, 150.0);
        return {FigureShape::marker, c.x, c.y, c.x, c.y};
    }
    QImage plain;
};

TEST_F(OverlayTest, EveryShapeHiddenLeavesTheSurfaceAsBefore) {
    const kelvo_device_point a = device(110.0, 80.0);
    const kelvo_device_point b = device(290.0, 220.0);
    for (const FigureShape shape : {FigureShape::xor_rectangle, FigureShape::notxor_line,
                                    FigureShape::xor_ellipse, FigureShape::marker}) {
        SCOPED_TRACE(static_cast<int>(shape));
        overlay().Show(velmar::kSlotTrackBand, {shape, a.x, a.y, b.x, b.y});
        EXPECT_TRUE(overlay().IsShown(velmar::kSlotTrackBand));
        EXPECT_NE(surface(), plain);
        overlay().Hide(velmar::kSlotTrackBand);
        EXPECT_EQ(surface(), plain);
        // Hiding what is not shown draws nothing.
        overlay().Hide(velmar::kSlotTrackBand);
        EXPECT_EQ(surface(), plain);
    }
}

TEST_F(OverlayTest, ShowingAgainMovesTheFigureAndSlotsAreIndependent) {
    overlay().Show(velmar::kSlotSelectBand, band());
    const QImage with_band = surface();
    overlay().Show(velmar::kSlotMarker, marker());
    Figure moved = band();
    moved.x2 -= 40;
    moved.y2 -= 30;
    overlay().Show(velmar::kSlotSelectBand, moved);
    overlay().Show(velmar::kSlotSelectBand, band());
    overlay().Hide(velmar::kSlotMarker);
    EXPECT_EQ(surface(), with_band);
    overlay().HideAll();
    EXPECT_EQ(surface(), plain);
}

TEST_F(OverlayTest, APauseTakesTheFiguresOffWhileTheEngineDraws) {
    overlay().Show(velmar::kSlotSelectBand, band());
    overlay().Show(velmar::kSlotMarker, marker());
    const QImage with_figures = surface();
    int32_t s = -1;
    const kelvo_point area[2] = {{90.0, 40.0}, {310.0, 260.0}};
    {
        const OverlayPause outer(view.get());
        {
            const OverlayPause inner(view.get());
            // The engine draws the lines under the figures again.
            ASSERT_EQ(Kelvo_view_draw_bounds(area, &s), 0);
        }
        EXPECT_EQ(surface(), plain); // the inner end puts nothing back
        EXPECT_TRUE(overlay().Paused());
    }
    EXPECT_EQ(surface(), with_figures);
    overlay().HideAll();
    EXPECT_EQ(surface(), plain);
}

TEST_F(OverlayTest, AFigureShownOrHiddenDuringAPauseAppearsAtItsEnd) {
    overlay().Show(velmar::kSlotMarker, marker());
    {
        const OverlayPause pause(view.get());
        overlay().Show(velmar::kSlotSelectBand, band());
        overlay().Hide(velmar::kSlotMarker);
        EXPECT_EQ(surface(), plain);
    }
    overlay().Show(velmar::kSlotSelectBand, band());
    overlay().Hide(velmar::kSlotSelectBand);
    EXPECT_EQ(surface(), plain);
}

TEST_F(OverlayTest, AFullRedrawForgetsTheFiguresAndTellsTheirOwners) {
    int told = 0;
    overlay().SetForgetListener(velmar::kSlotSelectBand, [&] { ++told; });
    overlay().SetForgetListener(velmar::kSlotMarker, [&] { ++told; });
    overlay().Show(velmar::kSlotSelectBand, band());
    ASSERT_EQ(ws->UpdateView(), 1);
    EXPECT_EQ(told, 1); // the marker's slot showed nothing
    EXPECT_FALSE(overlay().IsShown(velmar::kSlotSelectBand));
    EXPECT_EQ(surface(), plain);
    // Hiding the forgotten figure must not invert the new picture.
    overlay().Hide(velmar::kSlotSelectBand);
    EXPECT_EQ(surface(), plain);
    overlay().SetForgetListener(velmar::kSlotSelectBand, {});
    overlay().SetForgetListener(velmar::kSlotMarker, {});
}

// The world markers' slot draws and erases one marker at a time and takes them off in a pause
// through its mask; the pixels must be those of drawing every marker as a plain slot does:
// markers overlapping each other, two at one place, one cut by the window's edge.
TEST_F(OverlayTest, MarkersAddedAndRemovedOneByOneMatchDrawingThemAll) {
    const kelvo_device_point c = device(200.0, 150.0);
    std::vector<Figure> markers;
    for (const auto& [dx, dy] : std::initializer_list<std::pair<int, int>>{
             {0, 0}, {2, 1}, {0, 0}, {5, -3}, {40, 0}, {17, 15}, {-16, -16}})
        markers.push_back({FigureShape::marker, c.x + dx, c.y + dy, c.x + dx, c.y + dy});
    markers.push_back({FigureShape::marker, 1, 2, 1, 2});
    const auto drawn_plainly = [&](const std::vector<Figure>& figures) {
        const QImage now = surface();
        overlay().HideAll();
        EXPECT_EQ(surface(), plain);
        overlay().Show(velmar::kSlotTrackMarker, figures);
        const QImage expected = surface();
        overlay().Hide(velmar::kSlotTrackMarker);
        return now == expected;
    };
    for (const Figure& f : markers)
        overlay().Add(velmar::kSlotWorldMarkers, f);
    EXPECT_EQ(overlay().Count(velmar::kSlotWorldMarkers), markers.size());
    const QImage with_markers = surface();
    EXPECT_NE(with_markers, plain);
    int32_t s = -1;
    const kelvo_point area[2] = {{90.0, 40.0}, {310.0, 260.0}};
    {
        const OverlayPause pause(view.get());
        EXPECT_EQ(surface(), plain);
        ASSERT_EQ(Kelvo_view_draw_bounds(area, &s), 0);
        // Added and removed while paused: nothing shows until the end.
        overlay().Add(velmar::kSlotWorldMarkers, markers[4]);
        overlay().RemoveAt(velmar::kSlotWorldMarkers, markers.size());
        EXPECT_EQ(surface(), plain);
    }
    EXPECT_EQ(surface(), with_markers);
    // The last figure moves into the removed one's place.
    std::vector<Figure> held = markers;
    for (const std::size_t index : {1u, 0u, 3u}) {
        overlay().RemoveAt(velmar::kSlotWorldMarkers, index);
        held[index] = held.back();
        held.pop_back();
        EXPECT_EQ(overlay().Shown(velmar::kSlotWorldMarkers), held.front());
    }
    EXPECT_TRUE(drawn_plainly(held));
    for (const Figure& f : held)
        overlay().Add(velmar::kSlotWorldMarkers, f);
    while (overlay().Count(velmar::kSlotWorldMarkers) > 0)
        overlay().RemoveAt(velmar::kSlotWorldMarkers, 0);
    EXPECT_FALSE(overlay().IsShown(velmar::kSlotWorldMarkers));
    EXPECT_EQ(surface(), plain);
}

} // namespace
