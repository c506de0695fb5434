// Markers, the snap along the reference line, the picked element's angle, blinking, showing and
// hiding the selection, and the interactive line pick, on a real window surface.
#include "surface_support.h"

#include "app/model/plane_geometry.h"
#include "platform/window/window.h"

#include <QStatusBar>

#include <cmath>

namespace {

constexpr uint32_t kLine = 1;
constexpr uint32_t kMember = 2;
constexpr uint32_t kCircle = 3;
constexpr uint32_t kText = 4;

class MarksTest : public model_test::SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        add_line(100.0, 100.0, 300.0, 200.0, kLine);
        // A member line of a multiline.
        add_line(100.0, 220.0, 300.0, 220.0, kMember);
        int32_t s = -1;
        ASSERT_EQ(Kelvo_pick_id(kMember, 0, &s), 0);
        ASSERT_EQ(Kelvo_pick_set_assoz(6, 0, "ML", 2, &s), 0);
        Kelvo_pick_clear(&s);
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
    // Runs the line pick while the steps run from the event loop.
    int pick(std::vector<std::function<void()>> steps, QStatusBar* bar = nullptr) {
        script(std::move(steps));
        return ws->PickLineInteractive(view.get(), QStringLiteral("Strecke antippen"), bar, 1);
    }
    // Whether an element of any kind can be picked at the point.
    static bool pickable_at(QPoint p) {
        int32_t s = -1;
        Kelvo_pick_clear(&s);
        Kelvo_pick_next_element(p.x(), p.y(), &s);
        const bool found = s == 0;
        Kelvo_pick_clear(&s);
        return found;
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

TEST_F(MarksTest, LinePickSkipsMultilineMembersAndReadsTheLine) {
    QStatusBar bar;
    bool captured = false;
    QString prompt;
    const QPoint member = at(200.0, 220.0);
    const QPoint line = at(200.0, 150.0);
    const int picked =
        pick({[&] {
                  captured = platform::wnd::capture_window() == view->record();
                  prompt = bar.currentMessage();
                  click(Qt::LeftButton, member);
              },
              [&] { click(Qt::MiddleButton, line); }, [&] { click(Qt::LeftButton, line); }},
             &bar);
    EXPECT_EQ(picked, 1);
    EXPECT_TRUE(captured);
    EXPECT_EQ(prompt, QStringLiteral("Strecke antippen"));
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Keine Strecke gefunden !"});
    EXPECT_EQ(ws->element.kind, KELVO_LINE);
    EXPECT_EQ(ws->element.id, static_cast<int>(kLine));
    EXPECT_EQ(selected_count(), 1); // the member did not stay
    const kelvo_point clicked = world(line.x(), line.y());
    EXPECT_EQ(ws->last_pick_point.x, clicked.x);
    EXPECT_EQ(ws->last_pick_point.y, clicked.y);
    EXPECT_EQ(platform::wnd::capture_window(), nullptr);
    EXPECT_EQ(surface(), plain); // the blink left the picture as it was
}

TEST_F(MarksTest, LinePickEndsWithoutALineOnRightButtonAndOutsideClicks) {
    const QPoint empty = at(120.0, 240.0);
    const QPoint circle = at(220.0, 80.0);
    struct Case {
        const char* name;
        QPoint end;
        Qt::MouseButton button;
    };
    const Case cases[] = {
        {"right button", empty, Qt::RightButton},
        {"right of the window", QPoint(700, 100), Qt::LeftButton},
        {"above the window", QPoint(100, -3), Qt::LeftButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.texts.clear();
        // Nothing where the first click lands, a circle that is no line, and keys: the pick
        // goes on.
        const int picked =
            pick({[&] { click(Qt::LeftButton, empty); }, [&] { click(Qt::LeftButton, circle); },
                  [&] {
                      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, {});
                      QApplication::sendEvent(view.get(), &esc);
                  },
                  [&] { click(c.button, c.end); }});
        EXPECT_EQ(picked, 0);
        EXPECT_EQ(messages.texts, std::vector<std::string>(2, "Keine Strecke gefunden !"));
        EXPECT_EQ(platform::wnd::capture_window(), nullptr);
        // Every kind is pickable again.
        EXPECT_TRUE(pickable_at(circle));
    }
}

TEST_F(MarksTest, LinePickEndsWhenTheViewIsDestroyed) {
    const QPoint empty = at(120.0, 240.0);
    const int picked = pick({[&] { click(Qt::LeftButton, empty); }, [&] { view.reset(); }});
    EXPECT_EQ(picked, 0);
    EXPECT_EQ(platform::wnd::capture_window(), nullptr);
}

} // namespace
