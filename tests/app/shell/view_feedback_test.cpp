// The view's interaction states: rubber bands that leave no trace, the elements made on the last
// point, the drag and the rotation over the saved picture, the status panes and the hidden mode.
#include "view_support.h"

#include "app/model/feedback_overlay.h"
#include "german_locale.h"
#include "widget_input.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <string>
#include <vector>

namespace shell_test {
namespace {

using velmar::FeedbackOverlay;
using velmar::Figure;
using velmar::FigureShape;

class ViewFeedbackTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        start_on_lines(5);
        messages.texts.clear();
    }

    // The picture a full redraw of the drawing gives.
    QImage redrawn() {
        view->OnBildNeuZeichnen();
        settle();
        return surface();
    }
    // Whether the window shows what a full redraw shows (the picture is taken first).
    bool shows_full_redraw() {
        const QImage shown = surface();
        return shown == redrawn();
    }
    FeedbackOverlay& overlay() { return *FeedbackOverlay::Of(view); }
    QString pane(int i) const { return panes[i]->text(); }
    // The points of the only selected element.
    static std::vector<kelvo_point> picked_points() {
        int32_t type = 0, first = 16, second = 0, status = 0;
        std::vector<kelvo_point> points(16);
        std::vector<char> bytes(512);
        uint32_t id = 0, mask = 0;
        Kelvo_pick_inquire_element(&type, &first, points.data(), &second, bytes.data(), &id, &mask,
                                   &status);
        points.resize(status == 0 ? static_cast<std::size_t>(first) : 0);
        return points;
    }
};

// Drives a state through its first point and a few moves, with something in between, and
// cancels it with the right button.
struct CancelCase {
    int state;
    int clicks; // points given before the cancel
    const char* between;
};

TEST_F(ViewFeedbackTest, CancelLeavesTheWindowAsAFullRedrawLeavesIt) {
    const CancelCase cases[] = {
        {1, 1, ""},       {3, 1, ""},       {4, 1, ""},       {6, 1, ""},
        {7, 1, ""},       {8, 2, ""},       {3, 1, "paint"},  {4, 1, "resize"},
        {6, 1, "zoom"},   {8, 2, "scroll"}, {3, 1, "state"},  {7, 1, "paint"},
        {1, 1, "resize"}, {4, 1, "scroll"}, {3, 1, "dialog"}, {8, 2, "popup"},
    };
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " " << c.between);
        const QImage before = redrawn();
        const int elements = element_count();
        view->SetInteractionState(c.state);
        click({200, 150});
        if (c.clicks > 1)
            click({300, 150});
        move({260, 220});
        EXPECT_NE(surface(), before) << "the band shows";
        const std::string between = c.between;
        if (between == "paint") {
            view->record()->invalidate();
            settle();
        } else if (between == "resize") {
            view->Pane()->resize(760, 560);
            settle();
        } else if (between == "zoom") {
            view->OnZoomenVergroessern();
            settle();
        } else if (between == "scroll") {
            view->OnZoomenVergroessern();
            view->OnHScroll(velmar::kScrollLineDown, 0);
            settle();
        } else if (between == "dialog") {
            // The coordinate dialog shows over the band and is cancelled.
            QTimer::singleShot(0, [] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    dialog->reject();
            });
            view->OnPopupPunkteingabeAbsolut();
            EXPECT_EQ(view->rubber_band, 1);
        } else if (between == "popup") {
            QTimer::singleShot(0, [] {
                if (QWidget* menu = QApplication::activePopupWidget())
                    menu->close();
            });
            view->ShowSnapPopup({260, 220});
            EXPECT_EQ(view->busy, 0);
        } else if (between == "state") {
            view->SetInteractionState(c.state == 3 ? 6 : 3);
            EXPECT_EQ(surface(), before) << "a new state ends the old band";
            EXPECT_EQ(view->rubber_band, 0);
            move({280, 230});
            EXPECT_EQ(surface(), before) << "no band without a first point";
        }
        move({240, 260});
        click({240, 260}, Qt::RightButton);
        EXPECT_EQ(view->interaction_state, 0);
        EXPECT_EQ(view->rubber_band, 0);
        EXPECT_EQ(view->last_point, 0);
        EXPECT_EQ(element_count(), elements);
        const QImage after = surface();
        EXPECT_EQ(after, redrawn());
        if (between.empty()) {
            EXPECT_EQ(after, before);
        }
        view->Pane()->resize(800, 600);
        view->OnZoomenOriginal();
        settle();
    }
}

TEST_F(ViewFeedbackTest, CompletionCreatesAndEqualsAFullRedraw) {
    struct Case {
        int state;
        std::vector<QPoint> clicks;
        bool right; // finished with the right button
        int created;
        int state_after;
    };
    const Case cases[] = {
        {3, {{100, 100}, {300, 200}}, false, 1, 3},
        {4, {{400, 300}, {430, 340}}, false, 1, 4},
        {6, {{100, 350}, {250, 450}}, false, 1, 6},
        {7, {{100, 100}, {200, 120}, {220, 300}}, true, 2, 0},
        {8, {{500, 100}, {600, 120}, {620, 300}}, true, 1, 0},
        {8, {{500, 100}, {600, 120}}, true, 0, 0},
        {7, {{100, 100}}, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << ", " << c.clicks.size());
        const int elements = element_count();
        view->SetInteractionState(c.state);
        for (const QPoint& p : c.clicks) {
            click(p);
            move(p + QPoint(17, 9));
        }
        if (c.right)
            click(c.clicks.back() + QPoint(17, 9), Qt::RightButton);
        else
            move({700, 500}); // the next element's band does not start before its click
        EXPECT_EQ(element_count(), elements + c.created);
        EXPECT_EQ(view->interaction_state, c.state_after);
        EXPECT_EQ(view->rubber_band, 0);
        EXPECT_FALSE(overlay().IsShown(velmar::kSlotTrackBand));
        const QImage after = surface();
        EXPECT_EQ(after, redrawn());
        view->SetInteractionState(0);
    }
}

TEST_F(ViewFeedbackTest, ZoomWindowZoomsAndReturnsToIdle) {
    const double scale = ws().zoom_scale;
    view->snap_mode = 1;
    view->SetInteractionState(1);
    click({100, 100});
    click({300, 250});
    EXPECT_EQ(view->interaction_state, 0);
    EXPECT_NE(ws().zoom_scale, scale);
    EXPECT_TRUE(shows_full_redraw());
}

TEST_F(ViewFeedbackTest, CircleBandFollowsTheLargerDifference) {
    view->SetInteractionState(4);
    click({200, 200});
    move({230, 240});
    ASSERT_TRUE(overlay().IsShown(velmar::kSlotTrackBand));
    EXPECT_EQ(overlay().Shown(velmar::kSlotTrackBand),
              (Figure{FigureShape::xor_ellipse, 160, 160, 240, 240}));
    move({155, 190});
    EXPECT_EQ(overlay().Shown(velmar::kSlotTrackBand),
              (Figure{FigureShape::xor_ellipse, 155, 155, 245, 245}));
    // Made with the point of the click as the point on the circle.
    click({230, 240});
    int32_t status = 0;
    ASSERT_EQ(Kelvo_pick_next_element(230, 240, &status), 0);
    const std::vector<kelvo_point> pts = picked_points();
    ASSERT_FALSE(pts.empty());
    const kelvo_point centre = world(200, 200);
    EXPECT_NEAR(pts[0].x, centre.x, 1e-9);
    EXPECT_NEAR(pts[0].y, centre.y, 1e-9);
}

TEST_F(ViewFeedbackTest, PolygonVertices) {
    // A repeated vertex is not added; the 199th ends the area with a message.
    view->SetInteractionState(8);
    click({100, 100});
    click({100, 100});
    EXPECT_EQ(view->point_count, 1);
    EXPECT_EQ(view->rubber_band, 1);
    const int elements = element_count();
    for (int i = 1; i < 199; ++i) {
        view->typed_point = {double(i), double(i % 7)};
        view->RunStateRoutine(5, 0, 0);
    }
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Maximale Punktanzahl erreicht !");
    EXPECT_EQ(view->interaction_state, 0);
    EXPECT_EQ(view->point_count, 0);
    EXPECT_EQ(element_count(), elements + 1);
    EXPECT_FALSE(overlay().IsShown(velmar::kSlotTrackBand));
    EXPECT_TRUE(shows_full_redraw());
}

TEST_F(ViewFeedbackTest, RightClickWithoutAPointOnlyResets) {
    const QImage before = surface();
    view->SetInteractionState(6);
    click({300, 300}, Qt::RightButton);
    EXPECT_EQ(view->interaction_state, 0);
    EXPECT_EQ(surface(), before);
}

TEST_F(ViewFeedbackTest, TypedPointsStartAndEndTheBand) {
    const int elements = element_count();
    view->SetInteractionState(3);
    // Relative without a first point does nothing.
    view->typed_point = {5.0, 5.0};
    view->RunStateRoutine(4, 0, 0);
    EXPECT_EQ(view->rubber_band, 0);
    const kelvo_point start = world(200, 200);
    view->typed_point = start;
    view->RunStateRoutine(5, 200, 200);
    EXPECT_EQ(view->last_point, 1);
    view->typed_point = {10.0, -4.0};
    view->RunStateRoutine(4, 0, 0);
    EXPECT_EQ(element_count(), elements + 1);
    int32_t status = 0;
    const kelvo_device_point end = device(start.x + 10.0, start.y - 4.0);
    ASSERT_EQ(Kelvo_pick_next_element(end.x, end.y, &status), 0);
    const std::vector<kelvo_point> pts = picked_points();
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[1].x, start.x + 10.0);
    EXPECT_EQ(pts[1].y, start.y - 4.0);
}

TEST_F(ViewFeedbackTest, LocksHoldForOnePointOnMoveAndClick) {
    view->SetInteractionState(3);
    view->lock_point = {50, 300};
    view->y_lock = 1;
    move({120, 100});
    EXPECT_EQ(ws().last_cursor.y, 100); // the cursor as it is
    click({120, 100});
    EXPECT_EQ(view->band_start.y, 300);
    EXPECT_EQ(view->band_start.x, 120);
    EXPECT_EQ(view->y_lock, 0);
    view->x_lock = 1;
    move({220, 180});
    EXPECT_EQ(overlay().Shown(velmar::kSlotTrackBand),
              (Figure{FigureShape::notxor_line, 120, 300, 50, 180}));
    click({400, 400}, Qt::RightButton);
    EXPECT_EQ(view->x_lock, 0);
}

TEST_F(ViewFeedbackTest, AlongALineMarksTheFootAndFallsBackAfterTheClick) {
    const kelvo_point a = world(100, 400), b = world(700, 400);
    ws().reference_line = {a.x, a.y, b.x, b.y};
    const QImage before = surface();
    view->SetInteractionState(3);
    view->snap_mode = 10;
    move({300, 380});
    ASSERT_TRUE(overlay().IsShown(velmar::kSlotTrackMarker));
    EXPECT_EQ(overlay().Shown(velmar::kSlotTrackMarker).x1, 300);
    EXPECT_NEAR(overlay().Shown(velmar::kSlotTrackMarker).y1, 400, 1);
    click({300, 380});
    EXPECT_EQ(view->snap_mode, 1);
    EXPECT_FALSE(overlay().IsShown(velmar::kSlotTrackMarker));
    click({300, 380}, Qt::RightButton);
    EXPECT_EQ(surface(), before);
}

TEST_F(ViewFeedbackTest, StatusPanesUseTheDecimalPoint) {
    const auto matches = [](const char* pattern, const QString& text) {
        return QRegularExpression(pattern).match(text).hasMatch();
    };
    {
        const velmar_test::GermanLocale german;
        move({300, 300});
        EXPECT_EQ(status_bar->currentMessage(), QString(15, ' '));
        EXPECT_TRUE(matches(R"(^X: -?\d+\.\d{3} Y: -?\d+\.\d{3} $)", pane(0)))
            << pane(0).toStdString();
        view->SetInteractionState(3);
        click({300, 300});
        move({340, 270});
        EXPECT_TRUE(matches(R"(^X: -?\d+\.\d{3} Y: -?\d+\.\d{3}$)", pane(0)))
            << pane(0).toStdString();
        EXPECT_TRUE(matches(R"(^L: \d+\.\d{2} W: \d+\.\d{2}$)", pane(1))) << pane(1).toStdString();
        EXPECT_EQ(status_bar->currentMessage(), QStringLiteral("Endpunkt bestimmen"));
    }
    // While a command's own point input runs, its prompt stays.
    view->SetInteractionState(2);
    status_bar->showMessage(QStringLiteral("Bildzentrum bestimmen !"));
    move({350, 280});
    EXPECT_EQ(status_bar->currentMessage(), QStringLiteral("Bildzentrum bestimmen !"));
}

// The panes show five-digit coordinates whole from the start; a wider read-out widens its pane,
// a narrower one after it leaves the pane as wide.
TEST_F(ViewFeedbackTest, StatusPanesShowTheWidestCoordinatesWhole) {
    status_bar->resize(1200, 24);
    status_bar->show();
    const auto whole = [this](int i) {
        QApplication::processEvents();
        return panes[i]->width() >= panes[i]->sizeHint().width();
    };
    const auto width_for = [this](int i, const char* text) {
        QLabel probe(QString::fromLatin1(text));
        probe.setFrameStyle(panes[i]->frameStyle());
        probe.setFont(panes[i]->font());
        return probe.sizeHint().width();
    };
    QApplication::processEvents();
    EXPECT_GE(panes[0]->width(), width_for(0, "X: -16678.404 Y: -33110.404 "));
    EXPECT_GE(panes[1]->width(), width_for(1, "L: 16678.40 W: 359.99"));

    ws().SetDrawingBounds(-2.0e6, -2.0e6, 2.0e6, 2.0e6);
    view->OnZoomenOriginal();
    move({1, 1});
    // The sheet is centred, so the window's corner lies beyond it: seven-digit coordinates.
    const QRegularExpression seven_digits(R"(^X: -\d{7}\.\d{3} Y: \d{7}\.\d{3} ?$)");
    ASSERT_TRUE(seven_digits.match(pane(0)).hasMatch()) << pane(0).toStdString();
    EXPECT_TRUE(whole(0)) << pane(0).toStdString();
    view->SetInteractionState(3);
    click({1, 1});
    move({700, 550});
    EXPECT_TRUE(whole(0)) << pane(0).toStdString();
    EXPECT_TRUE(whole(1)) << pane(1).toStdString();
    click({700, 550}, Qt::RightButton);

    const int wide = panes[0]->width();
    ws().SetDrawingBounds(0.0, 0.0, 100.0, 100.0);
    view->OnZoomenOriginal();
    move({300, 300});
    QApplication::processEvents();
    EXPECT_EQ(panes[0]->width(), wide);
}

TEST_F(ViewFeedbackTest, HiddenModeNamesTheLayerUnderTheCursor) {
    view->hidden_info = 1;
    move({700, 550});
    EXPECT_EQ(status_bar->currentMessage(), QStringLiteral("--") + QString(23, ' '));
    // An area around (400, 300).
    const kelvo_point corners[4] = {world(350, 250), world(450, 250), world(450, 350),
                                    world(350, 350)};
    ASSERT_EQ(ws().CreateArea(corners, 4, 1), 1);
    move({400, 300});
    std::string name;
    ws().layers.GetName(ws().element.layer, name);
    EXPECT_EQ(status_bar->currentMessage().toStdString(),
              "Staat: (" + std::to_string(ws().element.layer) + ") " + name);
    // Hidden mode only while idle.
    view->SetInteractionState(3);
    move({400, 300});
    EXPECT_EQ(status_bar->currentMessage(), QStringLiteral("Startpunkt bestimmen"));
}

TEST_F(ViewFeedbackTest, DoubleClickIsNoSecondPointAndOpensThePropertiesInStateZero) {
    // Through the window system, which makes the double click of the second press.
    QWindow* window = view->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const auto double_click = [&](QPoint at) {
        QTest::mouseDClick(window, Qt::LeftButton, {}, view->mapTo(view->window(), at));
        settle();
    };
    const int elements = element_count();
    view->SetInteractionState(3);
    double_click({200, 200});
    EXPECT_EQ(view->rubber_band, 1);
    EXPECT_EQ(element_count(), elements);
    view->SetInteractionState(0);

    EXPECT_EQ(sheets.shown, 0); // only in state 0
    const kelvo_device_point on_line = device(50.0, 0.0);
    double_click({on_line.x, on_line.y});
    EXPECT_EQ(sheets.shown, 1);
    EXPECT_EQ(ws().element.kind, KELVO_LINE);
}

TEST_F(ViewFeedbackTest, MoveAndCopyByAVectorSelectUntilCancelled) {
    int32_t status = 0;
    for (const int state : {9, 10}) {
        SCOPED_TRACE(state);
        const int elements = element_count();
        // The line at y = 0 as it stands now.
        const kelvo_device_point on_line = device(50.0, 0.0);
        view->SetInteractionState(state);
        click({300, 300});
        move({340, 320});
        // The selection loops run on the second click: the line is chosen, then the second
        // loop is cancelled.
        QTimer::singleShot(0, [&] {
            click({on_line.x, on_line.y});
            QTimer::singleShot(0, [&] { click({10, 10}, Qt::RightButton); });
        });
        click({340, 320});
        EXPECT_EQ(view->interaction_state, 0);
        const kelvo_point a = world(300, 300), b = world(340, 320);
        EXPECT_EQ(element_count(), elements + (state == 10 ? 1 : 0));
        const kelvo_device_point moved = device(50.0 + b.x - a.x, b.y - a.y);
        EXPECT_EQ(Kelvo_pick_next_element(moved.x, moved.y, &status), 0);
        const std::vector<kelvo_point> pts = picked_points();
        ASSERT_EQ(pts.size(), 2u);
        EXPECT_NEAR(pts[0].x, b.x - a.x, 1e-9);
        EXPECT_NEAR(pts[0].y, b.y - a.y, 1e-9);
        Kelvo_pick_clear(&status);
        EXPECT_TRUE(shows_full_redraw());
        // Moved back for the copy.
        if (state == 9) {
            Kelvo_pick_next_element(moved.x, moved.y, &status);
            Kelvo_pick_translate(a.x - b.x, a.y - b.y, &status);
            Kelvo_pick_clear(&status);
        }
    }
}

// A line selected and hidden, the picture saved: as the move and rotation commands begin.
class ViewDragTest : public ViewFeedbackTest {
protected:
    void SetUp() override {
        ViewFeedbackTest::SetUp();
        const kelvo_point a = world(200, 300), b = world(400, 300);
        ASSERT_EQ(ws().CreateLine(a.x, a.y, b.x, b.y, 0), 1);
        ws().InquirePicked(0);
        original = picked_points();
        ASSERT_EQ(original.size(), 2u);
        int32_t status = 0;
        Kelvo_pick_store(&line_, &status);
        ws().HidePicked();
        view->OnBildNeuZeichnen();
        settle();
        background = surface();
        view->CreateBackgroundBuffer();
    }
    // The elements of the drawing; the selection stays.
    static int count_elements() {
        int32_t stored = -1, status = 0;
        Kelvo_pick_store(&stored, &status);
        const int count = element_count();
        Kelvo_pick_restore(stored, &status);
        return count;
    }
    // The selection hidden again and the picture saved, as a new move command begins.
    void hide_selection() {
        reselect();
        ws().HidePicked();
        view->CreateBackgroundBuffer();
    }
    // Drags the selection (a new symbol or not) from the line's first point over via and ends
    // the drag at end with the button.
    void drag(int new_symbol, QPoint via, QPoint end, Qt::MouseButton button) {
        view->SetInteractionState(5);
        view->new_symbol = new_symbol;
        move({300, 300});
        move(via);
        click(end, button);
    }
    // The line selected again: the end of a drag or a rotation clears the selection.
    void reselect() {
        int32_t status = 0;
        Kelvo_pick_restore(line_, &status);
        // A stored selection is taken back once.
        Kelvo_pick_store(&line_, &status);
    }
    std::vector<kelvo_point> line_points() {
        reselect();
        return picked_points();
    }
    std::vector<kelvo_point> original;
    QImage background;
    int32_t line_ = -1;
};

TEST_F(ViewDragTest, DragMovesByTheVectorOrReturnsOnCancel) {
    view->SetInteractionState(5);
    move({300, 300}); // the drag begins at the line's first point
    move({320, 250});
    EXPECT_NE(surface(), background);
    move({350, 200});
    click({350, 200}, Qt::RightButton);
    EXPECT_EQ(view->interaction_state, 0);
    // Nothing stays selected for the next command.
    int32_t count = -1, status = 0;
    Kelvo_pick_get_count(&count, &status);
    EXPECT_TRUE(status != 0 || count == 0);
    std::vector<kelvo_point> now = line_points();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_NEAR(now[0].x, original[0].x, 1e-9);
    EXPECT_NEAR(now[0].y, original[0].y, 1e-9);
    EXPECT_TRUE(shows_full_redraw());

    // Again, ended by a click: the first point lands where the click put it.
    hide_selection();
    drag(0, {330, 260}, {360, 240}, Qt::LeftButton);
    EXPECT_EQ(view->interaction_state, 0);
    now = line_points();
    ASSERT_EQ(now.size(), 2u);
    const kelvo_point to = world(360, 240);
    EXPECT_NEAR(now[0].x, to.x, 1e-9);
    EXPECT_NEAR(now[0].y, to.y, 1e-9);
    EXPECT_NEAR(now[1].x - now[0].x, original[1].x - original[0].x, 1e-9);
    EXPECT_TRUE(shows_full_redraw());
}

TEST_F(ViewDragTest, ClickWithoutMovePlacesTheFirstPointThere) {
    // Whatever an earlier input left as its start point, the drag starts at the line.
    view->start_point = world(20, 20);
    view->SetInteractionState(5);
    // The mouse stood still since the command set the state: a press alone, no move before it.
    velmar_test::send_mouse(view, QEvent::MouseButtonPress, Qt::LeftButton, {360, 240});
    velmar_test::send_mouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, {360, 240});
    EXPECT_EQ(view->interaction_state, 0);
    // The whole line moved by the vector from its first point to the click.
    const kelvo_point to = world(360, 240);
    const std::vector<kelvo_point> now = line_points();
    ASSERT_EQ(now.size(), original.size());
    for (std::size_t i = 0; i < now.size(); ++i) {
        EXPECT_NEAR(now[i].x, original[i].x + to.x - original[0].x, 1e-9) << i;
        EXPECT_NEAR(now[i].y, original[i].y + to.y - original[0].y, 1e-9) << i;
    }
    EXPECT_TRUE(shows_full_redraw());
}

TEST_F(ViewDragTest, CancelledNewSymbolIsDeletedAndAPlacedOneKept) {
    const int elements = count_elements();
    drag(1, {310, 310}, {310, 310}, Qt::LeftButton);
    EXPECT_EQ(view->new_symbol, 0);
    EXPECT_EQ(count_elements(), elements);

    // A later drag of the placed element, cancelled, keeps it.
    hide_selection();
    drag(0, {330, 330}, {330, 330}, Qt::RightButton);
    EXPECT_EQ(count_elements(), elements);

    hide_selection();
    drag(1, {330, 330}, {330, 330}, Qt::RightButton);
    EXPECT_EQ(view->new_symbol, 0);
    EXPECT_EQ(count_elements(), elements - 1);
    EXPECT_TRUE(shows_full_redraw());
}

TEST_F(ViewDragTest, RotationEndsWhereItBeganOnTheRightButton) {
    // Once as it runs, once with the window resized half-way.
    for (const bool resize : {false, true}) {
        SCOPED_TRACE(resize);
        const kelvo_point centre = world(300, 300);
        view->rotate_tracker.Begin(centre.x, centre.y);
        view->SetInteractionState(14);
        for (int i = 0; i < 360; i += 7) {
            const double a = i * 3.14159265358979 / 180.0;
            move({300 + int(std::lround(80 * std::cos(a))),
                  300 - int(std::lround(80 * std::sin(a)))});
            if (resize && i == 175) {
                view->Pane()->resize(760, 560);
                settle();
            }
        }
        EXPECT_NE(surface(), background);
        click({300, 220}, Qt::RightButton);
        EXPECT_EQ(view->interaction_state, 0);
        const std::vector<kelvo_point> now = line_points();
        ASSERT_NO_FATAL_FAILURE(expect_points(now, original, 1e-9));
        EXPECT_TRUE(shows_full_redraw());
        reselect();
        ws().HidePicked();
        view->OnBildNeuZeichnen();
        view->CreateBackgroundBuffer();
    }
}

TEST_F(ViewDragTest, RotationKeptByTheClick) {
    const kelvo_point centre = world(300, 300);
    view->rotate_tracker.Begin(centre.x, centre.y);
    view->SetInteractionState(14);
    move({300, 220}); // a quarter turn
    click({300, 220});
    EXPECT_EQ(view->interaction_state, 0);
    const std::vector<kelvo_point> now = line_points();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_NEAR(now[0].x, centre.x, 1e-6);
    EXPECT_TRUE(shows_full_redraw());
}

} // namespace
} // namespace shell_test
