// A double click on a layer tree's item as the window system delivers it: a press and release,
// then the double click and its release.
#pragma once

#include <QTest>
#include <QTreeWidget>

namespace model_test {

inline void double_click_item(QTreeWidget* tree, QTreeWidgetItem* item) {
    tree->scrollToItem(item);
    QWidget* viewport = tree->viewport();
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

} // namespace model_test
