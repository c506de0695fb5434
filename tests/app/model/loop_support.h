// What the tests of the workspace's loops share: a status bar with the view's two panes, the
// pop-up menu helpers, keys handled at once, and a command target that counts what reaches it.
#pragma once

#include "surface_support.h"

#include "platform/appkit/commands.h"
#include "platform/appkit/menus.h"
#include "popup_menu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>

#include <functional>
#include <vector>

namespace model_test {

// The frame's status bar: the message pane and the labels "1" and "2".
struct StatusPanes {
    StatusPanes() {
        for (int i = 1; i <= 2; ++i) {
            auto* label = new QLabel(&bar);
            label->setObjectName(QString::number(i));
            bar.addPermanentWidget(label);
        }
    }
    QString pane(int i) const {
        if (i == 0)
            return bar.currentMessage();
        return bar.findChild<QLabel*>(QString::number(i))->text();
    }
    QStatusBar bar;
};

// A key pressed on the widget, handled before this returns (QTest's key clicks may wait in the
// window system's queue).
inline void press_key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

// Posts the command as a menu item or an accelerator does: to the router, or to the application
// when none is given.
inline void post_command(int id, QObject* router = nullptr) {
    QCoreApplication::postEvent(router != nullptr ? router : qApp,
                                new platform::appkit::CommandEvent(id));
}

// Counts the commands that reach it; knows every id.
struct CountingTarget : platform::appkit::CommandTarget {
    bool OnCmdMsg(int id, platform::appkit::CmdUI* ui) override {
        if (ui == nullptr)
            ran.push_back(id);
        return true;
    }
    std::vector<int> ran;
};

// A frame's commands on the widget: Ctrl+N is the accelerator of "&Neu" (57600), which the
// counting target takes; the widget is made the active window.
struct AcceleratedFrame {
    explicit AcceleratedFrame(QWidget* widget) : actions(router) {
        router.set_targets({&target});
        const platform::appkit::AccelEntry keys[] = {{Qt::CTRL | Qt::Key_N, 57600}};
        actions.add_accelerators(widget, keys);
        widget->activateWindow();
    }
    CountingTarget target;
    platform::appkit::CommandRouter router;
    platform::appkit::CommandActions actions;
};

} // namespace model_test
