// Snap modes, locks, keys, the snap pop-up and typed point entry: which entries menu 145 offers
// per state, what the keys change, and the typed points the running routine receives.
#include "view_support.h"

#include "app/model/value_prompt.h"
#include "popup_menu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QtTest/QTest>

#include <optional>
#include <string>
#include <vector>

namespace shell_test {
namespace {

namespace res = velmar::res;

// Exercises point entry on a live view holding two lines from the origin. The tests set the
// interaction state, the last point and the snap mode, send a command, key or mouse event, and
// read the result from the view and its workspace, which both carry a snap mode. Dialogs, the
// pop-up and the reference line pick wait for input inside the call that opens them, so the answer
// is queued with a zero timer before that call. Captured locals must live until the timer has
// fired, which settle() ensures where nothing opens.
class ViewSnapTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // Must come first: ws() goes through the view, which is null until it is started, and
        // add_plan fits the bounds through ws().
        start_view();
        // A line (0, 0)-(100, 0) and a diagonal (0, 0)-(100, -50).
        add_plan(1, 100.0, 50.0);
        settle();
    }
    // The points of the drawing's one element; empty when it holds none or several.
    std::vector<kelvo_point> only_element() {
        if (element_count() != 1)
            return {};
        int32_t status = 0;
        // The element is read by way of the selection: everything is picked, entry 0 is loaded
        // into the workspace's element record, and the selection is cleared again. A selection
        // made before the call is therefore lost.
        Kelvo_pick_all(1, &status);
        ws().InquirePicked(0);
        Kelvo_pick_clear(&status);
        std::vector<kelvo_point> points = ws().element.points;
        // Only the first point_count entries belong to the element, so the copy is cut to them
        // before it is compared.
        points.resize(static_cast<std::size_t>(ws().element.point_count));
        return points;
    }
};

TEST_F(ViewSnapTest, LocksHoldOnePointAndToggle) {
    view->SetInteractionState(3);
    ws().last_cursor = {40, 50};
    // Any mode other than 1 would do; it makes the fall back to mode 1 visible when a lock is set.
    view->snap_mode = 4;

    // Before the first point: the last cursor position.
    view->OnCmdMsg(res::ID_POPUP_HORIZONTAL, nullptr);
    // The horizontal lock holds y, since a horizontal line keeps its y value; the vertical one
    // holds x in the same way.
    EXPECT_EQ(view->y_lock, 1);
    EXPECT_EQ(view->x_lock, 0);
    EXPECT_EQ(view->lock_point.x, 40);
    EXPECT_EQ(view->lock_point.y, 50);
    EXPECT_EQ(view->snap_mode, 1);
    // Twice in a row: off again.
    view->OnPopupHorizontal();
    EXPECT_EQ(view->y_lock, 0);
    // The other lock clears this one.
    view->OnPopupHorizontal();
    view->OnPopupVertikal();
    EXPECT_EQ(view->y_lock, 0);
    EXPECT_EQ(view->x_lock, 1);

    // After the first point: the rubber band's start.
    view->rubber_band = 1;
    // Differs from the last cursor position (40, 50), so the lock point tells which of the two was
    // taken.
    view->band_start = {7, 9};
    view->snap_mode = 8;
    // The vertical lock is still on from above: the first call releases it, and the second sets it
    // again with the band's start as its point.
    view->OnPopupVertikal();
    view->OnPopupVertikal();
    EXPECT_EQ(view->x_lock, 1);
    EXPECT_EQ(view->lock_point.x, 7);
    EXPECT_EQ(view->lock_point.y, 9);
    EXPECT_EQ(view->snap_mode, 1);
    EXPECT_EQ(ws().snap_mode, 1);
}

TEST_F(ViewSnapTest, KeysChangeSnapModeLocksAndTheTurnStep) {
    struct Case {
        int state;
        char key;
        int snap; // expected snap mode (from 1)
        int y_lock, x_lock;
        double step; // expected 3-D step (from 7)
    };
    // A row expecting 1, 0, 0 and 7.0 repeats the starting values and so states that the key
    // changes nothing, as "h" does in state 0. The same key can depend on the state: "s" leaves
    // mode 1 in state 0 but gives mode 8 in state 3.
    const Case cases[] = {
        {0, 'r', 6, 0, 0, 7.0},                          // R and T in any state
        {0, 't', 7, 0, 0, 7.0},  {0, 'e', 4, 0, 0, 7.0}, // E as a key-down
        {3, 'E', 4, 0, 0, 7.0},  {3, 'm', 2, 0, 0, 7.0}, {0, 's', 1, 0, 0, 7.0},
        {3, 's', 8, 0, 0, 7.0},  {3, 'S', 8, 0, 0, 7.0}, {0, 'h', 1, 0, 0, 7.0},
        {3, 'h', 1, 1, 0, 7.0},  {3, 'V', 1, 0, 1, 7.0}, {0, 'q', 1, 0, 0, 5.0},
        {3, 'Q', 1, 0, 0, 5.0},  {0, 'w', 1, 0, 0, 5.0}, {0, 'x', 1, 0, 0, -5.0},
        {0, 'y', 1, 0, 0, -5.0}, {3, 'X', 1, 0, 0, 7.0}, // upper-case X, Y: nothing
        {3, 'Y', 1, 0, 0, 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " key " << c.key);
        view->SetInteractionState(c.state);
        // Reset after the state change and before each key, so neither the change nor the previous
        // row leaks into the expectations. The step starts at 7.0 because the keys set 5.0 or
        // -5.0, and either differs from it.
        view->snap_mode = 1;
        view->x_lock = view->y_lock = 0;
        view->rotation_step_3d = 7.0;
        QTest::keyClick(view, c.key);
        QCoreApplication::processEvents();
        EXPECT_EQ(view->snap_mode, c.snap);
        EXPECT_EQ(view->y_lock, c.y_lock);
        EXPECT_EQ(view->x_lock, c.x_lock);
        EXPECT_DOUBLE_EQ(view->rotation_step_3d, c.step);
        // Without the 3-D picture the step changes alone.
        EXPECT_DOUBLE_EQ(ws().view3d_horizontal, 45.0);
        EXPECT_DOUBLE_EQ(ws().view3d_vertical, 315.0);
    }
}

TEST_F(ViewSnapTest, TypedEntriesAreOfferedWhereARoutineTakesThem) {
    struct Case {
        int state;
        int last_point;
        bool value_prompt;
        bool absolute, relative, polar, length;
    };
    // State 3 shows the pattern: without a last point only the absolute entry is on; with one,
    // relative and polar join it; the two lengths also need an installed value prompt. State 13
    // takes relative points but no polar ones, and state 2 stays with absolute even after a point.
    const Case cases[] = {
        {0, 1, true, false, false, false, false},  {2, 0, true, true, false, false, false},
        {2, 1, true, true, false, false, false},   {11, 1, true, false, false, false, false},
        {14, 1, true, false, false, false, false}, {3, 0, true, true, false, false, false},
        {3, 1, false, true, true, true, false},    {3, 1, true, true, true, true, true},
        {1, 1, true, true, true, true, true},      {5, 1, true, true, true, true, true},
        {8, 0, true, true, false, false, false},   {13, 1, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " last point " << c.last_point
                                        << " value prompt " << c.value_prompt);
        // Lives for one row: its destructor puts the previous prompt back, so a row without a
        // prompt is not served by the one before.
        std::optional<ValuePromptAnswer> prompt;
        if (c.value_prompt)
            prompt.emplace(1.0);
        // Assigned directly instead of through SetInteractionState, so no state change code runs
        // and the combination is exactly the row's.
        view->interaction_state = c.state;
        view->last_point = c.last_point;
        EXPECT_EQ(enabled(res::ID_POPUP_PUNKTEINGABE_ABSOLUT), c.absolute);
        EXPECT_EQ(enabled(res::ID_POPUP_PUNKTEINGABE_RELATIV), c.relative);
        EXPECT_EQ(enabled(res::ID_POPUP_PUNKTEINGABE_POLAR), c.polar);
        EXPECT_EQ(enabled(res::ID_POPUP_LAENGE_HORIZONTAL), c.length);
        EXPECT_EQ(enabled(res::ID_POPUP_LAENGE_VERTIKAL), c.length);
        // Survey points come with their own commands.
        EXPECT_FALSE(enabled(res::ID_POPUP_PUNKTNUMMER));
        // The snap modes and locks always.
        EXPECT_TRUE(enabled(res::ID_POPUP_MITTE));
        EXPECT_TRUE(enabled(res::ID_POPUP_HORIZONTAL));
    }

    // An entry that goes nowhere asks for nothing.
    const std::pair<int, int> nowhere[] = {
        {0, res::ID_POPUP_PUNKTEINGABE_ABSOLUT},
        {2, res::ID_POPUP_PUNKTEINGABE_ABSOLUT},
        {3, res::ID_POPUP_PUNKTEINGABE_RELATIV},
        {3, res::ID_POPUP_PUNKTEINGABE_POLAR},
    };
    // Being enabled and being carried out are separate matters: the table above has the absolute
    // entry enabled in state 2, yet the command opens no dialog there.
    for (const auto& [state, id] : nowhere) {
        SCOPED_TRACE(testing::Message() << "state " << state << " command " << id);
        view->SetInteractionState(state);
        DialogSeen seen;
        answer_point_dialog(seen, "1", "2");
        view->OnCmdMsg(id, nullptr);
        // Without a dialog the queued answer is still pending; it has to run here, while seen
        // exists, and finding no coordinate dialog it leaves shown false.
        settle();
        EXPECT_FALSE(seen.shown);
        EXPECT_EQ(view->rubber_band, 0);
    }
    view->SetInteractionState(13);
    view->last_point = 1;
    DialogSeen seen;
    answer_point_dialog(seen, "1", "2");
    view->OnPopupPunkteingabePolar();
    settle();
    EXPECT_FALSE(seen.shown);
}

TEST_F(ViewSnapTest, SnapPopupShowsTheModeAndItsChoiceArrivesAfterIt) {
    // Nothing in states 0 and 1.
    for (const int state : {0, 1}) {
        view->SetInteractionState(state);
        bool shown = false;
        // Fires in the pop-up's own loop if one opens and closes it, so a wrongly shown menu fails
        // the check instead of blocking the test. Otherwise settle() lets it run while shown is
        // still in scope.
        QTimer::singleShot(0, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                shown = true;
                popup->close();
            }
        });
        view->ShowSnapPopup(QPoint(10, 10));
        settle();
        EXPECT_FALSE(shown) << state;
    }

    view->SetInteractionState(3);
    view->snap_mode = 4;
    // The item flags, except number's counterpart in meaning, start opposite to what is expected,
    // so a value that was never read from the menu cannot pass.
    struct Seen {
        bool shown = false;
        int busy = 0;
        bool end_checked = false, cursor_checked = true;
        bool absolute = false, relative = true, polar = true, number = true;
    } seen;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        seen.shown = true;
        // Read while the menu is open, where it must be 1; after the call has returned it must be
        // 0 again.
        seen.busy = view->busy;
        seen.end_checked = velmar_test::popup_item(menu, "&Endpunkt")->isChecked();
        seen.cursor_checked = velmar_test::popup_item(menu, "&Cursor")->isChecked();
        seen.absolute = velmar_test::popup_item(menu, "&Absolut")->isEnabled();
        seen.relative = velmar_test::popup_item(menu, "&Relativ")->isEnabled();
        seen.number = velmar_test::popup_item(menu, "&Punktnummer")->isEnabled();
        seen.polar = velmar_test::popup_item(menu, "&Polar")->isEnabled();
        // Makes the item current so that Return chooses it, which ends the menu's loop and lets
        // OnMButtonDown return.
        menu->setActiveAction(velmar_test::popup_item(menu, "&Mitte"));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    view->OnMButtonDown(0, QPoint(30, 40));
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.busy, 1);
    EXPECT_EQ(view->busy, 0);
    // Mode 4 ticks "&Endpunkt" alone of the two items looked at. No first point has been given
    // yet, so only the absolute entry can be used.
    EXPECT_TRUE(seen.end_checked);
    EXPECT_FALSE(seen.cursor_checked);
    EXPECT_TRUE(seen.absolute);
    EXPECT_FALSE(seen.relative);
    EXPECT_FALSE(seen.polar);
    EXPECT_FALSE(seen.number);
    // The choice is handled from the event queue once the menu is gone, so the new mode is read
    // only after the events have run.
    settle();
    EXPECT_EQ(view->snap_mode, 2);

    // Space opens it at the last cursor position.
    ws().last_cursor = {50, 60};
    bool space_shown = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            // Compared in screen coordinates, because a pop-up is a window of its own while the
            // cursor position is relative to the view.
            space_shown = popup->geometry().topLeft() == view->mapToGlobal(QPoint(50, 60));
            popup->close();
        }
    });
    QTest::keyClick(view, Qt::Key_Space);
    settle();
    EXPECT_TRUE(space_shown);
    EXPECT_EQ(view->snap_mode, 2);
}

TEST_F(ViewSnapTest, TypedPointsReachTheLineRoutine) {
    clear_drawing();
    view->OnCmdMsg(res::ID_ERZEUGEN_STRECKE, nullptr);
    ASSERT_EQ(view->interaction_state, 3);

    // Absolute: the first point.
    DialogSeen seen;
    // Queued first, since the next call does not return until the dialog is closed.
    answer_point_dialog(seen, "10", "20");
    view->OnPopupPunkteingabeAbsolut();
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.group, "Punkteingabe (Absolut)");
    EXPECT_EQ(seen.first_label, "");
    EXPECT_EQ(seen.second_label, "");
    EXPECT_EQ(view->rubber_band, 1);
    EXPECT_EQ(view->last_point, 1);
    EXPECT_DOUBLE_EQ(view->start_point.x, 10.0);
    EXPECT_DOUBLE_EQ(view->start_point.y, 20.0);
    EXPECT_EQ(element_count(), 0);

    // Cancelled: nothing changes.
    seen = {};
    // A null first text makes the helper reject the dialog. The start point and the rubber band
    // must survive, as the relative entry below builds on them.
    answer_point_dialog(seen, nullptr, nullptr);
    view->OnPopupPunkteingabeRelativ();
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(view->rubber_band, 1);
    EXPECT_EQ(element_count(), 0);

    // Relative: the line ends at the offset from the start.
    seen = {};
    answer_point_dialog(seen, "5", "-4");
    view->OnPopupPunkteingabeRelativ();
    EXPECT_EQ(seen.group, "Koordinaten (relativ)");
    EXPECT_EQ(seen.first_label, "X:");
    EXPECT_EQ(seen.second_label, "Y:");
    // The offset is added to the start: 10 + 5 = 15 and 20 - 4 = 16. The finished line ends the
    // band but leaves the state at 3, ready for the next line.
    expect_points(only_element(), {{10.0, 20.0}, {15.0, 16.0}});
    EXPECT_EQ(view->interaction_state, 3);
    EXPECT_EQ(view->rubber_band, 0);

    // Polar: angle first, length second.
    clear_drawing();
    answer_point_dialog(seen, "0", "0");
    view->OnPopupPunkteingabeAbsolut();
    seen = {};
    answer_point_dialog(seen, "90", "10");
    view->OnPopupPunkteingabePolar();
    EXPECT_EQ(seen.group, "Koordinaten (polar)");
    EXPECT_EQ(seen.first_label, "Winkel :");
    EXPECT_EQ(seen.second_label, "Länge :");
    // 90 is taken in degrees, counter-clockwise from the x axis: (0 + 10 cos 90, 0 + 10 sin 90)
    // gives (0, 10). The cosine is not exactly zero in floating point, which the tolerance of
    // expect_points absorbs.
    expect_points(only_element(), {{0.0, 0.0}, {0.0, 10.0}});

    // Lengths through the value prompt.
    const ValuePromptAnswer value(7.0);
    // The prompt answers 7, which is added to one coordinate of the start (1, 1): x becomes 8 for
    // the horizontal length, y for the vertical one. One prompt object serves both passes, so its
    // list holds both texts in this order.
    for (const bool horizontal : {true, false}) {
        clear_drawing();
        answer_point_dialog(seen, "1", "1");
        view->OnPopupPunkteingabeAbsolut();
        view->OnCmdMsg(horizontal ? res::ID_POPUP_LAENGE_HORIZONTAL : res::ID_POPUP_LAENGE_VERTIKAL,
                       nullptr);
        expect_points(only_element(),
                      {{1.0, 1.0}, horizontal ? kelvo_point{8.0, 1.0} : kelvo_point{1.0, 8.0}});
    }
    EXPECT_EQ(value.prompts, (std::vector<std::string>{"Horizontallänge :", "Vertikallänge :"}));

    // An offset that leads beyond the numbers' range makes no line.
    clear_drawing();
    // The start itself is a valid number, but 1e308 + 1e308 exceeds the largest double, about
    // 1.8e308, and becomes infinite. The end point is refused while the band stays on, so the line
    // can still be finished with another point.
    answer_point_dialog(seen, "1e308", "0");
    view->OnPopupPunkteingabeAbsolut();
    answer_point_dialog(seen, "1e308", "0");
    view->OnPopupPunkteingabeRelativ();
    EXPECT_EQ(element_count(), 0);
    EXPECT_EQ(view->rubber_band, 1);
}

TEST_F(ViewSnapTest, TypedPointsReachEachStatesRoutine) {
    // An absolute first point, then relative points: what each state makes of them.
    struct Case {
        int state;
        int relative_points;
        int elements; // created
        int state_after;
    };
    // The polygon runs from (10, 20) over (40, 60) to (70, 100), two segments and so two elements.
    // State 8 has to stay last: the code after the loop closes the area that this row leaves open.
    const Case cases[] = {
        {4, 1, 1, 4}, // circle
        {6, 1, 1, 6}, // rectangle
        {7, 2, 2, 7}, // polygon: a line per segment, going on
        {1, 1, 0, 0}, // zoom window
        {8, 2, 0, 8}, // area: nothing before the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state);
        clear_drawing();
        view->SetInteractionState(c.state);
        DialogSeen seen;
        answer_point_dialog(seen, "10", "20");
        view->OnPopupPunkteingabeAbsolut();
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(view->last_point, 1);
        for (int i = 0; i < c.relative_points; ++i) {
            // Cleared for each point, so shown proves that this entry opened a dialog and not an
            // earlier one.
            seen = {};
            answer_point_dialog(seen, "30", "40");
            view->OnPopupPunkteingabeRelativ();
            EXPECT_TRUE(seen.shown) << i;
        }
        settle();
        EXPECT_EQ(element_count(), c.elements);
        EXPECT_EQ(view->interaction_state, c.state_after);
    }
    // The area (the last case) closes with the right button over its three vertices.
    view->RunStateRoutine(3, 0, 0);
    EXPECT_EQ(element_count(), 1);
    EXPECT_EQ(view->interaction_state, 0);
}

TEST_F(ViewSnapTest, AlongALinePicksTheReferenceLineAndKeepsTheSelection) {
    view->SetInteractionState(3);
    view->snap_mode = 4;
    // The diagonal is selected before.
    const kelvo_device_point diagonal = device(80.0, -40.0);
    int32_t status = 0;
    ASSERT_EQ(Kelvo_pick_next_element(diagonal.x, diagonal.y, &status), 0);

    const kelvo_device_point on_line = device(50.0, 0.0);
    // The command waits for a pick before it returns, so the click has to be queued beforehand and
    // is delivered inside that wait.
    QTimer::singleShot(
        0, [&] { QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(on_line.x, on_line.y)); });
    view->OnCmdMsg(res::ID_POPUP_ENTLANG_EINER_LINIE, nullptr);
    EXPECT_EQ(view->snap_mode, 10);
    EXPECT_EQ(ws().snap_mode, 10);
    EXPECT_EQ(ws().reference_line, (std::array<double, 4>{0.0, 0.0, 100.0, 0.0}));
    EXPECT_TRUE(checked(res::ID_POPUP_ENTLANG_EINER_LINIE));
    // The diagonal is selected again, alone.
    int32_t count = 0;
    Kelvo_pick_get_count(&count, &status);
    EXPECT_EQ(count, 1);
    ws().InquirePicked(0);
    ASSERT_EQ(ws().element.point_count, 2);
    // Tells the two lines apart: the diagonal ends at y = -50, the reference line at y = 0. The
    // selection was thus put back and not replaced by the picked line.
    EXPECT_DOUBLE_EQ(ws().element.points[1].y, -50.0);
    Kelvo_pick_clear(&status);

    // Without a selection before, the picked line does not stay selected.
    QTimer::singleShot(
        0, [&] { QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(on_line.x, on_line.y)); });
    view->OnPopupEntlangEinerLinie();
    EXPECT_EQ(view->snap_mode, 10);
    // A value no count can have, so the zero below must come from the call.
    count = -1;
    Kelvo_pick_get_count(&count, &status);
    EXPECT_EQ(count, 0);

    // A pick ended with the right button keeps the mode and the line; nothing stays selected.
    view->snap_mode = 4;
    // Values that match no line of the plan, so a reference line overwritten by the cancelled pick
    // would show.
    ws().reference_line = {1.0, 2.0, 3.0, 4.0};
    QTimer::singleShot(0, [&] { QTest::mouseClick(view, Qt::RightButton, {}, QPoint(5, 5)); });
    view->OnPopupEntlangEinerLinie();
    EXPECT_EQ(view->snap_mode, 4);
    EXPECT_EQ(ws().reference_line, (std::array<double, 4>{1.0, 2.0, 3.0, 4.0}));
    Kelvo_pick_get_count(&count, &status);
    EXPECT_EQ(count, 0);
}

} // namespace
} // namespace shell_test
