// The creation commands that set an interaction state, the zoom window and the centring on a
// clicked point: which commands are enabled, the state each sets, and what the zoom commands do.
#include "view_support.h"

#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <string>

namespace shell_test {
namespace {

namespace res = velmar::res;

class ViewCreateTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        start_view();
        add_plan(10, 400.0, 300.0);
        settle();
    }
    // The world point in the middle of the view.
    kelvo_point centre() {
        const platform::wnd::Rect client = view->record()->client_rect();
        return world(client.right / 2, client.bottom / 2);
    }
    // A running input: a band from a first point, the last-point flag and polygon vertices.
    void start_stale_input() {
        view->SetInteractionState(7);
        view->rubber_band = 1;
        view->last_point = 1;
        view->point_count = 5;
    }
};

TEST_F(ViewCreateTest, TheInteractionCommandsAreEnabledAndTheLaterOnesNot) {
    for (const int id :
         {32771, 32772, 32774, 32813, 32783, 32817, 32819, 32881, 32779, 32814, 32815})
        EXPECT_TRUE(enabled(id)) << id;
    for (const int id : {32781, 32816, 32997})
        EXPECT_FALSE(enabled(id)) << id;
}

TEST_F(ViewCreateTest, EachCreationCommandStartsItsStateFromNothing) {
    const std::pair<int, int> cases[] = {
        {res::ID_ERZEUGEN_STRECKE, 3},   {res::ID_ERZEUGEN_POLYGON, 7},
        {res::ID_ERZEUGEN_VOLLKREIS, 4}, {res::ID_ERZEUGEN_RECHTECK, 6},
        {res::ID_ERZEUGEN_FLAECHE, 8},   {res::ID_ERZEUGEN_MEHRFACHLINIE, 12},
    };
    for (const auto& [id, state] : cases) {
        SCOPED_TRACE(id);
        start_stale_input();
        ASSERT_TRUE(view->OnCmdMsg(id, nullptr));
        EXPECT_EQ(view->interaction_state, state);
        EXPECT_EQ(view->rubber_band, 0);
        EXPECT_EQ(view->last_point, 0);
        EXPECT_EQ(view->point_count, 0);
        EXPECT_EQ(checked(res::ID_ERZEUGEN_STRECKE), state == 3);
    }
}

TEST_F(ViewCreateTest, ZoomWindowStartsOnlyWhenIdleAndZoomsToTheDraggedWindow) {
    view->SetInteractionState(3);
    view->snap_mode = 4;
    view->OnZoomenAusschnitt();
    EXPECT_EQ(view->interaction_state, 3);
    EXPECT_EQ(view->snap_mode, 4);

    view->SetInteractionState(0);
    view->OnCmdMsg(res::ID_ZOOMEN_AUSSCHNITT, nullptr);
    EXPECT_EQ(view->interaction_state, 1);
    EXPECT_EQ(view->snap_mode, 1);

    const kelvo_point a = world(100, 100);
    const kelvo_point b = world(300, 250);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(view, QPoint(300, 250));
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(300, 250));
    settle();
    EXPECT_EQ(view->interaction_state, 0);
    // The window's middle is the view's middle now, and the window fills the view.
    const kelvo_point c = centre();
    EXPECT_NEAR(c.x, (a.x + b.x) / 2, (b.x - a.x) / 100);
    EXPECT_NEAR(c.y, (a.y + b.y) / 2, (a.y - b.y) / 100);
    EXPECT_LT(world(799, 0).x - world(0, 0).x, (b.x - a.x) * 800 / 200 * 1.01);
}

TEST_F(ViewCreateTest, CentringTakesAClickedPointAndRestoresTheState) {
    // Zoomed in, so that the scroll bars show before and after.
    view->OnZoomenVergroessern();
    settle();
    view->OnCmdMsg(res::ID_ERZEUGEN_STRECKE, nullptr);
    const kelvo_point target = world(200, 150);
    const double width = world(400, 0).x - world(0, 0).x;
    int state_inside = -1;
    QTimer::singleShot(0, [&] {
        state_inside = view->interaction_state;
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(200, 150));
    });
    view->OnCmdMsg(res::ID_ZEICHNUNG_ZENTRIEREN, nullptr);
    settle();
    EXPECT_EQ(state_inside, 2);
    EXPECT_EQ(view->interaction_state, 3);
    EXPECT_DOUBLE_EQ(ws().zoom_center_x, target.x);
    EXPECT_DOUBLE_EQ(ws().zoom_center_y, target.y);
    const kelvo_point c = centre();
    EXPECT_NEAR(c.x, target.x, width / 100);
    EXPECT_NEAR(c.y, target.y, width / 100);
    // The scale stays.
    EXPECT_NEAR(world(400, 0).x - world(0, 0).x, width, width / 200);

    // Cancelled with the right button: the view stays where it is.
    const kelvo_point before = centre();
    QTimer::singleShot(0, [&] { QTest::mouseClick(view, Qt::RightButton, {}, QPoint(20, 20)); });
    view->OnZeichnungZentrieren();
    settle();
    EXPECT_EQ(view->interaction_state, 3);
    EXPECT_DOUBLE_EQ(centre().x, before.x);
    EXPECT_DOUBLE_EQ(centre().y, before.y);
}

// The three zoom commands on views of other shapes than the 400 x 300 sheet: the point asked
// for lands in the view's middle, the window asked for and the sheet fill the view with their
// shape kept, centred, touching two opposite sides.
TEST_F(ViewCreateTest, ZoomsLandInTheMiddleOfViewsOfEveryShape) {
    enum class Zoom { Original, Window, Centre };
    const QSize sizes[] = {{400, 700}, {1200, 500}, {600, 600}};
    for (const QSize size : sizes) {
        for (const Zoom zoom : {Zoom::Original, Zoom::Window, Zoom::Centre}) {
            SCOPED_TRACE(testing::Message()
                         << size.width() << " x " << size.height() << ", " << int(zoom));
            view->Pane()->resize(size);
            settle();
            view->OnZoomenOriginal();
            settle();
            ASSERT_EQ(view->record()->client_rect().right, size.width());
            ASSERT_EQ(view->record()->client_rect().bottom, size.height());
            const int w = size.width();
            const int h = size.height();
            // The world corners that must fill the view (none for the centring).
            kelvo_point a{ws().sheet_x_min, ws().sheet_y_min};
            kelvo_point b{ws().sheet_x_max, ws().sheet_y_max};
            const QPoint from(w / 5, h / 4);
            const QPoint to(w / 2, h / 2);
            switch (zoom) {
            case Zoom::Original:
                // Zoomed in first, so that "Original" has something to undo.
                view->OnZoomenVergroessern();
                settle();
                view->OnCmdMsg(res::ID_ZOOMEN_ORIGINAL, nullptr);
                break;
            case Zoom::Window:
                a = world(from.x(), from.y());
                b = world(to.x(), to.y());
                view->OnCmdMsg(res::ID_ZOOMEN_AUSSCHNITT, nullptr);
                QTest::mouseClick(view, Qt::LeftButton, {}, from);
                QTest::mouseMove(view, to);
                QTest::mouseClick(view, Qt::LeftButton, {}, to);
                break;
            case Zoom::Centre:
                a = b = world(from.x(), from.y());
                QTimer::singleShot(0, [&] { QTest::mouseClick(view, Qt::LeftButton, {}, from); });
                view->OnCmdMsg(res::ID_ZEICHNUNG_ZENTRIEREN, nullptr);
                break;
            }
            settle();
            // The view as the zoom left it, the scroll bars shown or not.
            const int vw = view->record()->client_rect().right;
            const int vh = view->record()->client_rect().bottom;
            const kelvo_device_point p = device(a.x, a.y);
            const kelvo_device_point q = device(b.x, b.y);
            // The middle of what was asked for is the view's middle, within a pixel.
            EXPECT_NEAR((p.x + q.x) / 2.0, vw / 2.0, 1.0);
            EXPECT_NEAR((p.y + q.y) / 2.0, vh / 2.0, 1.0);
            if (zoom == Zoom::Centre)
                continue;
            const int left = std::min(p.x, q.x);
            const int right = std::max(p.x, q.x);
            const int top = std::min(p.y, q.y);
            const int bottom = std::max(p.y, q.y);
            EXPECT_GE(left, -1);
            EXPECT_LE(right, vw + 1);
            EXPECT_GE(top, -1);
            EXPECT_LE(bottom, vh + 1);
            const bool fills_width = left <= 1 && right >= vw - 1;
            const bool fills_height = top <= 1 && bottom >= vh - 1;
            EXPECT_TRUE(fills_width || fills_height)
                << left << " " << top << " " << right << " " << bottom;
        }
    }
}

// A user's first drawing: a line by two clicks, a second from its end point, a third from the
// second's end to a typed point, the right button; saved, emptied and opened again.
TEST_F(ViewCreateTest, ThreeLinesDrawnSnappedTypedSavedAndReloaded) {
    clear_drawing();
    view->OnBildNeuZeichnen();
    settle();
    const auto click = [this](QPoint p) {
        QTest::mouseMove(view, p);
        QTest::mouseClick(view, Qt::LeftButton, {}, p);
    };
    const QPoint p1(100, 100), p2(300, 100), p3(300, 300);
    const kelvo_point w1 = world(p1.x(), p1.y());
    const kelvo_point w2 = world(p2.x(), p2.y());
    const kelvo_point w3 = world(p3.x(), p3.y());

    view->OnCmdMsg(res::ID_ERZEUGEN_STRECKE, nullptr);
    click(p1);
    // The band follows the mouse.
    const std::uint32_t background = pixel(150, 150);
    QTest::mouseMove(view, QPoint(200, 200));
    EXPECT_NE(pixel(150, 150), background);
    click(p2);
    ASSERT_EQ(element_count(), 1);

    // The second line starts at the first one's end point, caught near it.
    QTest::keyClick(view, 'e');
    EXPECT_EQ(view->snap_mode, 4);
    click(p2 + QPoint(3, 2));
    view->OnCmdMsg(res::ID_POPUP_CURSOR, nullptr);
    click(p3);
    ASSERT_EQ(element_count(), 2);

    // The third one ends at a typed point.
    QTest::keyClick(view, 'e');
    click(p3 + QPoint(-2, 3));
    DialogSeen seen;
    answer_point_dialog(seen, "100", "-300");
    view->OnCmdMsg(res::ID_POPUP_PUNKTEINGABE_ABSOLUT, nullptr);
    ASSERT_EQ(element_count(), 3);

    // The right button ends the command; the window is what a redraw gives.
    QTest::mouseMove(view, QPoint(400, 350));
    QTest::mouseClick(view, Qt::RightButton, {}, QPoint(400, 350));
    EXPECT_EQ(view->interaction_state, 0);
    settle();
    const QImage shown = surface();
    view->OnBildNeuZeichnen();
    settle();
    EXPECT_EQ(surface(), shown);

    save_plan("walk.vlm");
    messages.answers = {platform::appkit::IDNO};
    view->OnFileNew();
    ASSERT_EQ(element_count(), 0);
    dialogs.answers = {start.q("Bilder/walk.vlm")};
    view->OnFileOpen();
    ASSERT_EQ(element_count(), 3);

    // Each line picked at its middle: its ends, and its line object.
    struct Line {
        kelvo_point a, b;
    };
    const Line lines[] = {{w1, w2}, {w2, w3}, {w3, {100.0, -300.0}}};
    std::string first_name;
    int32_t status = 0;
    for (const Line& line : lines) {
        const kelvo_device_point middle =
            device((line.a.x + line.b.x) / 2, (line.a.y + line.b.y) / 2);
        Kelvo_pick_clear(&status);
        ASSERT_EQ(Kelvo_pick_next_element(middle.x, middle.y, &status), 0);
        ws().InquirePicked(1);
        ASSERT_EQ(ws().element.point_count, 2);
        // Shared end points are exact.
        EXPECT_EQ(ws().element.points[0].x, line.a.x);
        EXPECT_EQ(ws().element.points[0].y, line.a.y);
        EXPECT_EQ(ws().element.points[1].x, line.b.x);
        EXPECT_EQ(ws().element.points[1].y, line.b.y);
        EXPECT_FALSE(ws().element.name.empty());
        if (first_name.empty())
            first_name = ws().element.name;
        EXPECT_EQ(ws().element.name, first_name);
    }
    Kelvo_pick_clear(&status);
}

} // namespace
} // namespace shell_test
