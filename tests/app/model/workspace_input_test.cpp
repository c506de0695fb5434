// Point input on a real window surface: the snap modes through the loop, every cancel, the snap
// menu's commands handed to the view, the typed point, and the snap along a line with its
// marker.
#include "loop_support.h"

#include "app/dialogs/punkteingabe_dlg.h"
#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"
#include "platform/appkit/menus.h"
#include "platform/appkit/modal_loop.h"

#include <QLineEdit>
#include <QPushButton>

using model_test::post_command;
using model_test::StatusPanes;

namespace {

namespace appkit = platform::appkit;
namespace res = velmar::res;
namespace wnd = platform::wnd;

// The view's side of a point input: its snap mode, the commands handed to it, the middle button
// and the moves it sees.
class SnapView : public wnd::SurfaceWidget, public appkit::CommandTarget {
public:
    bool OnCmdMsg(int id, appkit::CmdUI* ui) override {
        if (ui != nullptr)
            return true; // every item enabled
        ran.push_back(id);
        if (id == res::ID_POPUP_MITTE)
            snap_mode = 2;
        if (id == res::ID_POPUP_ENTLANG_EINER_LINIE && along_line)
            along_line();
        return true;
    }

    int snap_mode = 1;
    std::vector<int> ran;
    std::function<void()> along_line; // the line pick of "Entlang einer Linie"
    std::function<void()> on_middle;  // the snap menu of the middle button
    int middle_presses = 0;
    int moves = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::MiddleButton) {
            ++middle_presses;
            if (on_middle)
                on_middle();
        }
        SurfaceWidget::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        ++moves;
        SurfaceWidget::mouseMoveEvent(event);
    }
};

class InputTest : public model_test::SurfaceTest {
protected:
    std::unique_ptr<wnd::SurfaceWidget> make_view() override {
        return std::make_unique<SnapView>();
    }
    void SetUp() override {
        SurfaceTest::SetUp();
        add_line(120.0, 100.0, 280.0, 100.0, 1);
        add_line(200.0, 60.0, 200.0, 140.0, 2); // crosses line 1 at (200, 100)
        ASSERT_EQ(ws->CreateCircle(150.0, 180.0, 170.0, 180.0, 1), 1);
        plain = surface();
    }
    SnapView& snap_view() const { return static_cast<SnapView&>(*view); }
    void set_snap_mode(int mode) {
        snap_view().snap_mode = mode;
        ws->snap_mode = mode;
    }
    // Runs the point input while the steps run; answers its result.
    int input(std::vector<std::function<void()>> steps) {
        script(std::move(steps));
        return ws->InputPoint(point, QStringLiteral("Punkt bestimmen"), view.get(), &panes.bar,
                              &snap_view().snap_mode);
    }
    // Types the two values into the coordinate dialog once it shows and presses the button.
    static void answer_dialog(const char* x, const char* y, int button, int tries = 200) {
        QTimer::singleShot(5, [=] {
            auto* dlg = dynamic_cast<velmar::CPunkteingabeDlg*>(QApplication::activeModalWidget());
            if (dlg == nullptr) {
                if (tries > 0)
                    answer_dialog(x, y, button, tries - 1);
                else
                    ADD_FAILURE() << "no coordinate dialog";
                return;
            }
            qobject_cast<QLineEdit*>(dlg->GetDlgItem(res::IDC_PUNKT_FIRST_VALUE))->setText(x);
            qobject_cast<QLineEdit*>(dlg->GetDlgItem(res::IDC_PUNKT_SECOND_VALUE))->setText(y);
            qobject_cast<QPushButton*>(dlg->GetDlgItem(button))->click();
        });
    }

    StatusPanes panes;
    kelvo_point point{-7.0, -7.0};
    QImage plain; // the window before the input
};

TEST_F(InputTest, ClicksSnapByTheMode) {
    const kelvo_point cursor = world(at(150.0, 120.0).x(), at(150.0, 120.0).y());
    struct Row {
        int mode;
        kelvo_point click;
        kelvo_point expected;
    };
    const Row rows[] = {
        {1, {150.0, 120.0}, cursor},         // the cursor's own point
        {2, {250.0, 101.0}, {200.0, 100.0}}, // the middle of a line
        {4, {278.0, 101.0}, {280.0, 100.0}}, // the nearest end point
        {8, {201.0, 101.0}, {200.0, 100.0}}, // the intersection of the two nearest
        {9, {169.0, 181.0}, {150.0, 180.0}}, // the centre of a circle
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        set_snap_mode(row.mode);
        QString prompt;
        EXPECT_EQ(input({[&] {
                      prompt = panes.pane(0);
                      click(Qt::LeftButton, at(row.click.x, row.click.y));
                  }}),
                  1);
        EXPECT_EQ(prompt, "Punkt bestimmen");
        EXPECT_NEAR(point.x, row.expected.x, 1e-9);
        EXPECT_NEAR(point.y, row.expected.y, 1e-9);
        EXPECT_EQ(wnd::capture_window(), nullptr);
    }
    EXPECT_TRUE(messages.texts.empty());

    // Nothing to snap to: the pick's message, and the loop goes on.
    set_snap_mode(9);
    EXPECT_EQ(input({[&] { click(Qt::LeftButton, at(280.0, 240.0)); },
                     [&] { click(Qt::LeftButton, at(169.0, 181.0)); }}),
              1);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Kein Element gefunden !"});
}

TEST_F(InputTest, EveryCancelLeavesThePointUntouched) {
    struct Row {
        const char* name;
        std::function<void()> end;
    };
    const Row rows[] = {
        // Space and other keys do nothing; Esc cancels.
        {"Esc",
         [&] {
             model_test::press_key(view.get(), Qt::Key_Space);
             model_test::press_key(view.get(), Qt::Key_A);
             model_test::press_key(view.get(), Qt::Key_Escape);
         }},
        {"right button", [&] { click(Qt::RightButton, at(200.0, 100.0)); }},
        {"outside",
         [&] {
             click(Qt::LeftButton, {700, 10});
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bool captured = false;
        EXPECT_EQ(input({[&] { captured = wnd::capture_window() == view->record(); }, row.end}), 0);
        EXPECT_TRUE(captured);
        EXPECT_EQ(point.x, -7.0);
        EXPECT_EQ(point.y, -7.0);
        EXPECT_EQ(wnd::capture_window(), nullptr);
        EXPECT_EQ(appkit::ModalLoop::active(), nullptr);
    }
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_TRUE(snap_view().ran.empty());
}

TEST_F(InputTest, ADestroyedViewEndsTheInputWithoutTouchingIt) {
    EXPECT_EQ(input({[&] {
                  ws->snap_mode = 10; // an end in mode 10 would reset the view's mode
                  view.reset();
              }}),
              0);
    EXPECT_EQ(wnd::capture_window(), nullptr);
    EXPECT_EQ(appkit::ModalLoop::active(), nullptr);
    EXPECT_EQ(point.x, -7.0);
}

TEST_F(InputTest, TheMiddleButtonIsTheViewsAndItsChoiceSnapsTheNextClick) {
    model_test::CountingTarget frame;
    appkit::CommandRouter router;
    router.set_targets({&frame});
    // The view's snap menu: "&Mitte" chosen; a queued "&Neu" of the frame arrives meanwhile.
    snap_view().on_middle = [&] {
        post_command(57600, &router);
        post_command(res::ID_POPUP_MITTE);
    };
    EXPECT_EQ(input({[&] {
                         move(at(150.0, 120.0));
                         click(Qt::MiddleButton, at(150.0, 120.0));
                     },
                     [&] { click(Qt::LeftButton, at(250.0, 101.0)); }}),
              1);
    EXPECT_EQ(snap_view().middle_presses, 1);
    EXPECT_GT(snap_view().moves, 0);                                   // moves reach the view
    EXPECT_EQ(snap_view().ran, std::vector<int>{res::ID_POPUP_MITTE}); // handed over once
    EXPECT_EQ(ws->snap_mode, 2);
    EXPECT_NEAR(point.x, 200.0, 1e-9);
    EXPECT_NEAR(point.y, 100.0, 1e-9);
    QCoreApplication::sendPostedEvents(&router);
    EXPECT_TRUE(frame.ran.empty()); // dropped, never run inside the loop
}

TEST_F(InputTest, TheSnapMenuOfTheFramesActionsReachesTheLoop) {
    // Menu 145 as the frame builds it: its items post to the frame's router, which reaches the
    // view; the choice still goes through the loop, once.
    appkit::CommandRouter router;
    router.set_targets({&snap_view()});
    appkit::CommandActions actions(router);
    QMenu menu;
    actions.build_menu(&menu, res::snap_popup_menu());
    snap_view().on_middle = [&] {
        velmar_test::choose_popup_item(QStringLiteral("&Mitte"));
        appkit::track_popup_menu(&menu, view->mapToGlobal(QPoint(10, 10)), router);
    };
    EXPECT_EQ(input({[&] { click(Qt::MiddleButton, at(150.0, 120.0)); }, [] { QTest::qWait(20); },
                     [&] { click(Qt::LeftButton, at(250.0, 101.0)); }, [&] { right_click(); }}),
              1);
    EXPECT_EQ(snap_view().ran, std::vector<int>{res::ID_POPUP_MITTE});
    EXPECT_NEAR(point.x, 200.0, 1e-9);
    EXPECT_NEAR(point.y, 100.0, 1e-9);
}

TEST_F(InputTest, CommandsDuringABoxWaitForTheLoop) {
    // The frame's router reaches the view as in the program; a box of the loop stands open while
    // a snap command and a queued "&Neu" arrive.
    model_test::CountingTarget frame;
    appkit::CommandRouter router;
    router.set_targets({&snap_view(), &frame});
    const appkit::MessageBoxHook previous =
        appkit::set_message_box_hook([&](const appkit::MessageBoxRequest& r) {
            messages.texts.push_back(r.text.toStdString());
            post_command(res::ID_POPUP_MITTE, &router);
            post_command(57600, &router);
            QCoreApplication::sendPostedEvents();
            return int(appkit::IDOK);
        });
    set_snap_mode(9);
    EXPECT_EQ(input({[&] { click(Qt::LeftButton, at(280.0, 240.0)); }, [] { QTest::qWait(20); },
                     [&] { click(Qt::LeftButton, at(250.0, 101.0)); }, [&] { right_click(); }}),
              1);
    appkit::set_message_box_hook(previous);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Kein Element gefunden !"});
    // The snap command went to the view once, through the loop; "&Neu" was dropped.
    EXPECT_EQ(snap_view().ran, std::vector<int>{res::ID_POPUP_MITTE});
    EXPECT_NEAR(point.x, 200.0, 1e-9);
    EXPECT_NEAR(point.y, 100.0, 1e-9);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(frame.ran.empty());
}

TEST_F(InputTest, TheSelectionLoopTakesTheMovesAlone) {
    script({[&] { move(at(150.0, 120.0)); }, [&] { right_click(); }});
    EXPECT_EQ(ws->Select(view.get(), &panes.bar, 0), 0);
    EXPECT_EQ(snap_view().moves, 0);
    EXPECT_EQ(ws->last_cursor.x, at(150.0, 120.0).x());
    EXPECT_EQ(ws->last_cursor.y, at(150.0, 120.0).y());
}

TEST_F(InputTest, AbsoluteTakesTheTypedPoint) {
    // A cancelled dialog lets the loop go on; an accepted one gives its point.
    const auto dialog_answer = [this](const char* x, const char* y, int button) {
        return [=] {
            answer_dialog(x, y, button);
            post_command(res::ID_POPUP_PUNKTEINGABE_ABSOLUT);
        };
    };
    EXPECT_EQ(input({dialog_answer("1", "2", appkit::IDCANCEL),
                     [] {
                         EXPECT_TRUE(QTest::qWaitFor(
                             [] { return QApplication::activeModalWidget() == nullptr; }, 1000));
                     },
                     dialog_answer("100", "50", appkit::IDOK)}),
              1);
    EXPECT_EQ(point.x, 100.0);
    EXPECT_EQ(point.y, 50.0);
    EXPECT_TRUE(snap_view().ran.empty());
}

TEST_F(InputTest, AlongALineRunsTheLinePickOnceAndLeavesNoMarker) {
    // The view's "Entlang einer Linie": the line pick, then the reference line and snap mode 10.
    // Its click and what follows run from the loops they are meant for.
    int picks = 0;
    std::function<void()> after_pick;
    snap_view().along_line = [&] {
        ++picks;
        QTimer::singleShot(0, [&] { click(Qt::LeftButton, at(200.0, 130.0)); });
        if (ws->PickLineInteractive(view.get(), QStringLiteral("Linie antippen"), nullptr, 0) == 0)
            return;
        ws->reference_line = {ws->element.points[0].x, ws->element.points[0].y,
                              ws->element.points[1].x, ws->element.points[1].y};
        snap_view().snap_mode = 10;
        QTimer::singleShot(0, after_pick);
    };
    for (const bool finish : {true, false}) {
        SCOPED_TRACE(finish ? "finished" : "cancelled");
        set_snap_mode(1);
        picks = 0;
        bool marker_shown = false;
        after_pick = [&] {
            move(at(230.0, 120.0));
            marker_shown = overlay().IsShown(velmar::kSlotInputMarker);
            click(finish ? Qt::LeftButton : Qt::RightButton, at(230.0, 120.0));
        };
        EXPECT_EQ(input({[&] { post_command(res::ID_POPUP_ENTLANG_EINER_LINIE); }}),
                  finish ? 1 : 0);
        EXPECT_EQ(picks, 1);
        EXPECT_TRUE(marker_shown);
        EXPECT_FALSE(overlay().IsShown(velmar::kSlotInputMarker));
        EXPECT_EQ(ws->snap_mode, 1);
        EXPECT_EQ(snap_view().snap_mode, 1);
        if (finish) {
            // The foot of the perpendicular on the vertical line 2.
            EXPECT_NEAR(point.x, 200.0, 1e-9);
            EXPECT_NEAR(point.y, world(at(230.0, 120.0).x(), at(230.0, 120.0).y()).y, 1e-9);
        }
    }
    // Another snap mode chosen while the marker shows takes the marker off at once; it leaves
    // no trace, however the input ends.
    snap_view().along_line = [&] { snap_view().snap_mode = 10; };
    for (const bool finish : {true, false}) {
        SCOPED_TRACE(finish ? "finished, mode changed" : "cancelled, mode changed");
        set_snap_mode(1);
        bool marker_gone = false;
        EXPECT_EQ(input({[&] { post_command(res::ID_POPUP_ENTLANG_EINER_LINIE); },
                         [&] { move(at(230.0, 120.0)); },
                         [&] {
                             ASSERT_TRUE(overlay().IsShown(velmar::kSlotInputMarker));
                             post_command(res::ID_POPUP_MITTE);
                         },
                         [&] {
                             marker_gone = !overlay().IsShown(velmar::kSlotInputMarker);
                             click(finish ? Qt::LeftButton : Qt::RightButton, at(200.0, 100.0));
                         }}),
                  finish ? 1 : 0);
        EXPECT_TRUE(marker_gone);
        EXPECT_EQ(surface(), plain);
    }
    // A new input starts without the reference line.
    set_snap_mode(10);
    EXPECT_EQ(input({[&] { right_click(); }}), 0);
    EXPECT_EQ(snap_view().snap_mode, 1);
    EXPECT_TRUE(messages.texts.empty());
}

} // namespace
