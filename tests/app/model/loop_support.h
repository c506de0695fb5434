// What the tests of the workspace's loops share: a status bar with the view's two panes, the
// choice of an item of a shown pop-up menu, and a command target that counts what reaches it.
#pragma once

#include "surface_support.h"

#include "platform/appkit/commands.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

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

// Runs fn on the pop-up menu that shows next, waiting for it.
inline void on_popup(std::function<void(QMenu*)> fn, int tries = 200) {
    QTimer::singleShot(5, [fn = std::move(fn), tries]() mutable {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu != nullptr)
            fn(menu);
        else if (tries > 0)
            on_popup(std::move(fn), tries - 1);
        else
            ADD_FAILURE() << "no pop-up menu";
    });
}

// The item of the menu with the text, or null.
inline QAction* popup_item(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Chooses the item of the next pop-up menu by its text.
inline void choose_popup_item(const QString& text) {
    on_popup([text](QMenu* menu) {
        QAction* item = popup_item(menu, text);
        EXPECT_NE(item, nullptr) << text.toStdString();
        if (item == nullptr) {
            menu->close();
            return;
        }
        menu->setActiveAction(item);
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

// A key pressed on the widget, handled before this returns (QTest's key clicks may wait in the
// window system's queue).
inline void press_key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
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

} // namespace model_test
