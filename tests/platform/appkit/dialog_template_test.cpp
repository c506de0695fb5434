// Dialog templates placed in dialog units, tool-bar pictures.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include "kit_support.h"
#include "platform/appkit/bitmaps.h"
#include "platform/appkit/commands.h"
#include "platform/appkit/data_exchange.h"
#include "platform/appkit/dialog.h"
#include "platform/appkit/dialog_template.h"
#include "platform/appkit/menus.h"

using namespace platform::appkit;

namespace {

QImage paint_picture() {
    QImage image(20, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    return image;
}

constexpr BitmapResource kPictures[] = {{7, paint_picture}};

// Each row gives kind, id, text and then x, y, width and height in dialog units; the 7 closing the
// first row is the picture's number in kPictures. The button text is split after \xA4 because the
// c that follows is a hex digit and would otherwise be read into the escape.
constexpr DialogControl kControls[] = {
    {ControlKind::Picture, kNoControlId, nullptr, 4, 4, 20, 10, 7},
    {ControlKind::Label, kNoControlId, "Strecke:", 4, 20, 40, 8},
    {ControlKind::DropList, 1081, nullptr, 48, 20, 80, 60},
    {ControlKind::CheckBox, 1001, "&Tips beim Start zeigen", 4, 36, 100, 10},
    {ControlKind::Button, 1002,
     "&N\xC3\xA4"
     "chster Tip",
     4, 50, 50, 14},
    {ControlKind::DefaultButton, 1, "&OK", 60, 50, 50, 14},
};

constexpr DialogTemplate kTemplate = {300, "Test \xC3\xBC", 200, 80, kControls};

} // namespace

TEST(DialogTemplate, ControlsByIdPlacedInDialogUnits) {
    // Goes before build_dialog, which needs the table to find picture 7; it is emptied again at
    // the end so that later tests start without it.
    set_bitmap_table(kPictures);
    CDialog dialog;
    build_dialog(&dialog, kTemplate);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Test \xC3\xBC"));
    // The expected pixels come from converting the same units with the same dialog, so the test
    // holds for whichever font it runs with.
    EXPECT_EQ(dialog.size(), dialog_units_to_pixels(&dialog, {0, 0, 200, 80}).size());

    auto* list = qobject_cast<QComboBox*>(dialog.GetDlgItem(1081));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isEditable());
    EXPECT_EQ(list->objectName(), "1081");
    EXPECT_EQ(list->geometry(), dialog_units_to_pixels(&dialog, {48, 20, 80, 60}));
    auto* box = qobject_cast<QCheckBox*>(dialog.GetDlgItem(1001));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "&Tips beim Start zeigen");
    auto* ok = qobject_cast<QPushButton*>(dialog.GetDlgItem(1));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(qobject_cast<QPushButton*>(dialog.GetDlgItem(1002))->isDefault());

    // Unnumbered controls: the label and the picture, in table order.
    const auto labels = dialog.findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(labels.size(), 2);
    // These are the image's own 20 by 10 pixels; the 20 by 10 in its row are dialog units, and the
    // picture is not scaled to them.
    EXPECT_EQ(labels[0]->pixmap().size(), QSize(20, 10));
    EXPECT_EQ(labels[1]->text(), "Strecke:");
    EXPECT_EQ(control_id(labels[1]), 0);

    // Button 1 ends the dialog through OnOK.
    QTimer::singleShot(0, ok, [ok] { ok->click(); });
    // DoModal blocks in its own event loop, so the click had to be queued beforehand; the zero
    // timer fires once that loop runs.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    set_bitmap_table({});
}

TEST(DialogTemplate, ADialogBarIsSizedButNotFixed) {
    QWidget bar;
    constexpr DialogTemplate bar_template = {162, nullptr, 447, 30, {}};
    build_dialog(&bar, bar_template);
    EXPECT_EQ(bar.minimumSize(), dialog_units_to_pixels(&bar, {0, 0, 447, 30}).size());
    EXPECT_TRUE(bar.windowTitle().isEmpty());
    // The template's size is a lower bound, leaving a layout free to stretch the bar.
    EXPECT_GT(bar.maximumWidth(), bar.minimumWidth());
}

TEST(ToolBar, ButtonsShowTheirCellsOfTheStrip) {
    CommandRouter router;
    CommandActions actions(router);
    QImage strip(32, 15, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::green);
    for (int y = 0; y < 15; ++y)
        for (int x = 16; x < 32; ++x)
            strip.setPixelColor(x, y, Qt::magenta);
    // The strip holds two cells of 16 pixels. Entry 0 takes a place among the bar's three actions
    // but no cell, so command 11 gets the second cell, x 16 to 31, and its pixel (3, 3) is the
    // strip's (19, 3).
    constexpr ToolButton buttons[] = {{10}, {0}, {11}};
    QMainWindow window;
    auto* bar = window.addToolBar("Zoom");
    QMenu menu;
    constexpr MenuEntry items[] = {{0, "&Zehn", 10}};
    actions.build_menu(&menu, items);
    actions.build_tool_bar(bar, buttons, strip, 16);
    ASSERT_EQ(bar->actions().size(), 3);
    const QImage second = actions.action(11)->icon().pixmap(16, 15).toImage();
    EXPECT_EQ(second.pixelColor(3, 3), QColor(Qt::magenta));
    const QImage first = actions.action(10)->icon().pixmap(16, 15).toImage();
    EXPECT_EQ(first.pixelColor(3, 3), QColor(Qt::green));
    // The menu and the bar share the action of command 10, so the bar's picture has to be kept out
    // of the menu explicitly.
    EXPECT_FALSE(actions.action(10)->isIconVisibleInMenu());
}
