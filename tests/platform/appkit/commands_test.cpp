// Commands routed through message maps, menus and accelerators built from tables.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include "kit_support.h"
#include "platform/appkit/commands.h"
#include "platform/appkit/menus.h"

using namespace platform::appkit;

namespace {

// ID_UNHANDLED has a menu item but stands in neither target's map, which makes it the case for an
// item nobody answers.
enum : int { ID_NEU = 100, ID_CUT = 101, ID_ZOOM_IN = 102, ID_UNHANDLED = 103, ID_RASTER = 104 };

// The first number is the nesting depth, and a null text makes a separator. A row with id 0 and a
// text heads the deeper rows that follow: "&Ansicht" at depth 1 takes the two rows at depth 2, so
// "&Datei" ends up with four entries: Neu, the separator, Ansicht and Nichts.
constexpr MenuEntry kMenu[] = {
    {0, "&Datei", 0},
    {1, "&Neu\tStrg+N", ID_NEU},
    {1, nullptr, 0},
    {1, "&Ansicht", 0},
    {2, "Ver&größern", ID_ZOOM_IN},
    {2, "&Raster", ID_RASTER},
    {1, "&Nichts", ID_UNHANDLED},
    {0, "&Bearbeiten", 0},
    {1, "&Ausschneiden\tStrg+X", ID_CUT},
};

constexpr AccelEntry kAccel[] = {
    {Qt::CTRL | Qt::Key_N, ID_NEU},
    {Qt::CTRL | Qt::Key_X, ID_CUT},
};

// Handles only ID_CUT, which Frame handles too, so the two counters tell which target a command
// reached.
struct View : CommandTarget {
    void OnCut() { ++cuts; }
    bool OnCmdMsg(int id, CmdUI* ui) override {
        return dispatch_command<View>(*this, kMap, id, ui);
    }
    static constexpr CommandEntry<View> kMap[] = {{ID_CUT, &View::OnCut, nullptr}};
    int cuts = 0;
};

struct Frame : CommandTarget {
    void OnNeu() { ++news; }
    void OnCut() { ++cuts; }
    void OnRaster() { raster = !raster; }
    // Counts its runs so that the test can tell one update pass from several.
    void OnUpdateRaster(CmdUI& ui) {
        ++updates;
        ui.SetCheck(raster);
    }
    void OnUpdateZoom(CmdUI& ui) { ui.Enable(zoom_allowed); }
    bool OnCmdMsg(int id, CmdUI* ui) override {
        return dispatch_command<Frame>(*this, kMap, id, ui);
    }
    // The three shapes of an entry: a handler alone, a handler with an update handler, and an
    // update handler alone. ID_ZOOM_IN is the last, so its enabled state comes from zoom_allowed,
    // while ID_NEU has nothing to switch it off.
    static constexpr CommandEntry<Frame> kMap[] = {
        {ID_NEU, &Frame::OnNeu, nullptr},
        {ID_CUT, &Frame::OnCut, nullptr},
        {ID_RASTER, &Frame::OnRaster, &Frame::OnUpdateRaster},
        {ID_ZOOM_IN, nullptr, &Frame::OnUpdateZoom},
    };
    int news = 0;
    int cuts = 0;
    int updates = 0;
    bool raster = false;
    bool zoom_allowed = false;
};

QMenu* sub_menu(QMenu* menu, int index) {
    return menu->actions()[index]->menu();
}

} // namespace

// The locals are destroyed in reverse order: the actions go before the router they were built on,
// and the router before the targets it was given.
TEST(Commands, MenusAcceleratorsAndRouting) {
    View view;
    Frame frame;
    QMainWindow window;
    CommandRouter router;
    // The order is the precedence: a command goes to the view first and reaches the frame when the
    // view has no entry for it.
    router.set_targets({&view, &frame});
    CommandActions actions(router);
    actions.build_menu_bar(window.menuBar(), kMenu);
    actions.add_accelerators(&window, kAccel);

    // Texts and nesting as the table has them.
    const QList<QAction*> top = window.menuBar()->actions();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0]->text(), "&Datei");
    QMenu* datei = top[0]->menu();
    ASSERT_EQ(datei->actions().size(), 4);
    EXPECT_EQ(datei->actions()[0]->text(), "&Neu\tStrg+N");
    EXPECT_TRUE(datei->actions()[1]->isSeparator());
    QMenu* ansicht = sub_menu(datei, 2);
    ASSERT_NE(ansicht, nullptr);
    EXPECT_EQ(ansicht->title(), QString::fromUtf8("&Ansicht"));
    EXPECT_EQ(ansicht->actions()[0]->text(), QString::fromUtf8("Ver&größern"));
    EXPECT_EQ(top[1]->menu()->actions()[0]->text(), "&Ausschneiden\tStrg+X");

    // Before a menu shows, its update handlers run; unhandled ids are disabled.
    emit datei->aboutToShow();
    // The submenu needs its own signal, as Zoom and Raster sit in it. Raster's update count of 1
    // after both signals shows that showing the outer menu did not update the inner one.
    emit ansicht->aboutToShow();
    EXPECT_FALSE(actions.action(ID_UNHANDLED)->isEnabled());
    EXPECT_TRUE(actions.action(ID_NEU)->isEnabled());
    EXPECT_FALSE(actions.action(ID_ZOOM_IN)->isEnabled());
    EXPECT_FALSE(actions.action(ID_RASTER)->isChecked());
    EXPECT_EQ(frame.updates, 1);

    // A trigger runs the handler once, then every update handler.
    actions.action(ID_RASTER)->trigger();
    // The update pass after a command is queued on the router; delivering it here, without an
    // event loop, lets the next lines see its result.
    QCoreApplication::sendPostedEvents(&router);
    EXPECT_TRUE(frame.raster);
    EXPECT_TRUE(actions.action(ID_RASTER)->isChecked());
    actions.action(ID_NEU)->trigger();
    QCoreApplication::sendPostedEvents(&router);
    EXPECT_EQ(frame.news, 1);

    // Keys: Ctrl+N runs the frame's handler once, Ctrl+X the view's (the view comes first).
    window.show();
    window.activateWindow();
    // Key shortcuts of a window work only while it is active, so the test stops here rather than
    // report missing commands.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_X, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(&router);
    // One run from the trigger above and one from the key. A 3 would mean that the menu item and
    // the accelerator both fired.
    EXPECT_EQ(frame.news, 2);
    EXPECT_EQ(view.cuts, 1);
    EXPECT_EQ(frame.cuts, 0);

    actions.set_item_text(ID_NEU, "&Neue Zeichnung");
    // The whole text is replaced, including the tab and the key name after it.
    EXPECT_EQ(datei->actions()[0]->text(), "&Neue Zeichnung");
}

TEST(Commands, ToolBarsAndMenuLessAccelerators) {
    Frame frame;
    QMainWindow window;
    CommandRouter router;
    router.set_targets({&frame});
    CommandActions actions(router);
    QToolBar* bar = window.addToolBar("Werkzeuge");
    // Id 0 stands for a separator.
    const ToolButton buttons[] = {{ID_NEU}, {0}, {ID_RASTER}};
    actions.build_tool_bar(bar, buttons);
    ASSERT_EQ(bar->actions().size(), 3);
    EXPECT_TRUE(bar->actions()[1]->isSeparator());
    // The button is the very action the id looks up, not a copy, so a state set on it shows
    // wherever that action is placed.
    EXPECT_EQ(bar->actions()[2], actions.action(ID_RASTER));

    // A key without a menu item works through the window.
    actions.add_accelerators(&window, kAccel);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(&router);
    EXPECT_EQ(frame.news, 1);
}
