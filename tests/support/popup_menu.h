// Pop-up menus in widget tests: waiting for the next one to show, finding an item by its text and
// choosing it as the user does.
#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QString>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace velmar_test {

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

// The first item with the text in the order the menu shows them, a submenu's items where the
// submenu stands; null when there is none.
inline QAction* popup_item(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions()) {
        if (a->text() == text)
            return a;
        if (a->menu() != nullptr)
            if (QAction* found = popup_item(a->menu(), text))
                return found;
    }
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

} // namespace velmar_test
