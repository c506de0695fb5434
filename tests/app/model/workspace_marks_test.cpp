// Markers, the snap along the reference line, the picked element's angle, blinking, showing and
// hiding the selection, on a real window surface.
#include "surface_support.h"

#include "app/model/plane_geometry.h"

#include <cmath>

namespace {

constexpr uint32_t kLine = 1;
constexpr uint32_t kCircle = 3;
constexpr uint32_t kText = 4;

class MarksTest : public model_test::SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        add_line(100.0, 100.0, 300.0, 200.0, kLine);
        int32_t s = -1;
        const kelvo_point circle[2] = {{200.0, 80.0}, {220.0, 80.0}};
        ASSERT_EQ(Kelvo_element_new(KELVO_CIRCLE, 2, circle, 0, nullptr, &kCircle, &s), 0);
        const double place[5] = {150.0, 60.0, 0.5, 1.0, 11.0};
        ASSERT_EQ(Kelvo_element_new(KELVO_TEXT, 0, place, 4, "Haus", &kText, &s), 0);
        Kelvo_pick_clear(&s);
        ASSERT_EQ(ws->UpdateView(), 1);
        plain = surface();
    }
    static void select(uint32_t id) {
        int32_t s = -1;
        Kelvo_pick_clear(&s);
        ASSERT_EQ(Kelvo_pick_id(id, 0, &s), 0);
    }
    QImage plain;
};

TEST_F(MarksTest, AMarkerDrawnTwiceAtItsPlaceLeavesTheWindowAsBefore) {
    const QPoint a = at(200.0, 150.0);
    ws->DrawMarker(a.x(), a.y());
    EXPECT_NE(surface(), plain);
    ws->DrawMarker(a.x(), a.y());
    EXPECT_EQ(surface(), plain);
    // A marker drawn elsewhere moves it: one erase at the new place leaves nothing.
    ws->DrawMarker(a.x(), a.y());
    ws->DrawMarker(a.x() + 40, a.y() + 10);
    ws->DrawMarker(a.x() + 40, a.y() + 10);
    EXPECT_EQ(surface(), plain);
}

// World markers are held side by side, each removed by a second call at its point; a full
// redraw draws the held ones again, and ClearWorldMarkers takes them all away.
TEST_F(MarksTest, WorldMarkersAreHeldPerPointAndOutliveARedraw) {
    const QPoint a = at(200.0, 150.0);
    const QPoint b = at(250.0, 120.0);
    const auto marked = [&](QPoint p) {
        return surface().copy(p.x() - 4, p.y() - 4, 9, 9) != plain.copy(p.x() - 4, p.y() - 4, 9, 9);
    };
    ws->DrawWorldMarker(200.0, 150.0, 1);
    ws->DrawWorldMarker(250.0, 120.0, 1);
    EXPECT_TRUE(marked(a));
    EXPECT_TRUE(marked(b));
    const QImage both = surface();
    ASSERT_EQ(ws->UpdateView(), 1);
    EXPECT_EQ(surface(), both);
    // A second call at a held point removes that marker alone.
    ws->DrawWorldMarker(200.0, 150.0, 1);
    EXPECT_FALSE(marked(a));
    EXPECT_TRUE(marked(b));
    ws->DrawWorldMarker(200.0, 150.0, 1);
    ws->ClearWorldMarkers();
    EXPECT_EQ(surface(), plain);
    ASSERT_EQ(ws->UpdateView(), 1);
    EXPECT_EQ(surface(), plain);
    // A marker of the window point's own drawing is apart from them.
    ws->DrawWorldMarker(200.0, 150.0, 1);
    ws->DrawMarker(b.x(), b.y());
    ws->ClearWorldMarkers();
    EXPECT_FALSE(marked(a));
    EXPECT_TRUE(marked(b));
}

TEST_F(MarksTest, SnapAlongLineGivesTheFootOnTheReferenceLine) {
    struct Case {
        std::array<double, 4> line;
        double qx, qy, fx, fy;
    };
    const Case cases[] = {
        {{100.0, 100.0, 300.0, 100.0}, 180.0, 170.0, 180.0, 100.0}, // horizontal
        {{150.0, 60.0, 150.0, 240.0}, 230.0, 120.0, 150.0, 120.0},  // vertical
        {{100.0, 100.0, 300.0, 200.0}, 150.0, 225.0, 190.0, 145.0}, // slanted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qx);
        ws->reference_line = c.line;
        const QPoint q = at(c.qx, c.qy);
        kelvo_device_point out{-1, -1};
        ws->SnapAlongLine(q.x(), q.y(), out);
        // The cursor's world point is that of its window pixel: the foot may lie a pixel off.
        const QPoint foot = at(c.fx, c.fy);
        EXPECT_LE(std::abs(out.x - foot.x()), 1);
        EXPECT_LE(std::abs(out.y - foot.y()), 1);
    }
}

TEST_F(MarksTest, PickedAngleOfLinesTextsAndOtherKinds) {
    select(kLine);
    EXPECT_NEAR(ws->GetPickedAngle(), velmar::geometry::DirectionAngle(100, 100, 300, 200), 1e-12);
    select(kText);
    EXPECT_NEAR(ws->GetPickedAngle(), velmar::geometry::RadToDeg(0.5), 1e-9);
    select(kCircle);
    EXPECT_EQ(ws->GetPickedAngle(), 0.0);
    // A line's angle is not left behind for an empty selection.
    select(kLine);
    ws->GetPickedAngle();
    int32_t s = -1;
    Kelvo_pick_clear(&s);
    EXPECT_EQ(ws->GetPickedAngle(), 0.0);
}

TEST_F(MarksTest, BlinkingKeepsTheFiguresAndHidingTakesTheSelectionOffThePicture) {
    const QPoint c = at(200.0, 150.0);
    ws->DrawMarker(c.x(), c.y());
    const QImage with_marker = surface();
    select(kLine);
    ws->BlinkPicked();
    EXPECT_EQ(surface(), with_marker);
    ws->DrawMarker(c.x(), c.y());

    EXPECT_EQ(ws->HidePicked(), 0);
    ASSERT_EQ(ws->UpdateView(), 1);
    EXPECT_NE(surface(), plain); // the line is not drawn
    select(kLine);
    EXPECT_EQ(ws->ShowPicked(), 0);
    ASSERT_EQ(ws->UpdateView(), 1);
    EXPECT_EQ(surface(), plain);
}

} // namespace
