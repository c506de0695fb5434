// The layer display dialog on a detached layer table: the tree of 20 groups, clicks in both
// modes, renames and searches through the text prompt, and what OK and Cancel leave in the
// table.
#include "model_support.h"

#include "layer_tree_support.h"

#include "app/model/layer_table.h"
#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"
#include "app/workspace_dialogs/darstellungsfolien_dlg.h"
#include "app/workspace_dialogs/layer_tree_items.h"

#include <QAbstractItemDelegate>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <string>
#include <vector>

namespace model_test {
namespace {

using velmar::CDarstellungsfolienDlg;
using velmar::CLayerTable;
using velmar::LayerItemImage;
using namespace velmar::res;

// The table is given names, two hidden layers and a work layer before the dialog is built on it;
// the tests then select items or press buttons by id, and compare the item images with the table
// after OK or Cancel. The two scales run opposite ways: a layer that is on has image 0 and
// IsVisible 1, a layer that is off has image 1 and IsVisible 0.
class DarstellungsfolienDlg : public ::testing::Test {
protected:
    // The table as the dialog finds it when it is made.
    static bool prepare(CLayerTable& table) {
        velmar::res::install_resources(); // the message texts
        table.SetName(5, "Wand");
        table.SetName(7, "W\xe4nde innen"); // CP1252
        table.SetName(12, "Dach");
        // Layer 3 is the hidden exception among the shown layers of the tree. Layer 0 lies outside
        // the tree's 1 to 1000, so its flag shows whether OK writes beyond them.
        table.SetVisible(3, 0);
        table.SetVisible(0, 0);
        table.SetWorkLayer(4);
        return true;
    }
    void open() {
        dlg.show();
        ASSERT_EQ(tree()->topLevelItemCount(), 20);
    }
    QTreeWidget* tree() const { return dlg.Tree(); }
    QTreeWidgetItem* group(int g) const { return tree()->topLevelItem(g); }
    std::string text(int layer) const { return dlg.LayerItem(layer)->text(0).toStdString(); }
    // Gives the table's own CP1252 bytes, while text() gives UTF-8 from the tree; the same name
    // therefore reads "W\xe4nde" here and "Wände" there.
    std::string name(int layer) const {
        std::string n;
        layers.GetName(layer, n);
        return n;
    }
    // The images of a group's 50 layers.
    static std::vector<int> layer_images(const QTreeWidgetItem* g) {
        std::vector<int> out;
        for (int i = 0; i < g->childCount(); ++i)
            out.push_back(LayerItemImage(g->child(i)));
        return out;
    }
    void click(int id) { static_cast<QPushButton*>(dlg.GetDlgItem(id))->click(); }
    QString work_edit() {
        return static_cast<QLineEdit*>(dlg.GetDlgItem(IDC_LAYER_WORK_LAYER))->text();
    }

    CLayerTable layers{velmar::kDetached};
    // Members are initialised in the order of declaration, so this call fills the table after it
    // exists and before the dialog takes it; the value itself carries nothing. Moving it below dlg
    // would show the dialog an unprepared table.
    bool prepared = prepare(layers);
    CDarstellungsfolienDlg dlg{layers};
    Messages messages;
};

TEST_F(DarstellungsfolienDlg, OpensOnTwentyGroupsWithTheTablesFlags) {
    open();
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Darstellungsfolien einstellen");
    EXPECT_EQ(group(0)->text(0).toStdString(), "1-50");
    EXPECT_EQ(group(19)->text(0).toStdString(), "951-1000");
    EXPECT_EQ(group(19)->child(49)->text(0).toStdString(), "1000  ");
    // The number is padded to four places and followed by two blanks and the name, which leaves
    // "1000  " for a layer without one.
    EXPECT_EQ(text(7), "   7  Wände innen");
    for (int g = 0; g < 20; ++g)
        EXPECT_EQ(LayerItemImage(group(g)), 1) << "groups open off whatever their layers show";
    EXPECT_EQ(LayerItemImage(dlg.LayerItem(3)), 1);
    EXPECT_EQ(LayerItemImage(dlg.LayerItem(4)), 0);
    EXPECT_EQ(work_edit().toStdString(), "4");

    // The tree taking the focus makes no item current, so nothing switches.
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    // A Qt item view without a current item takes its first one when it gets the focus, and here
    // that would count as a click on group 0. The wait above is needed because focus reaches a
    // widget only in the active window.
    tree()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(tree()->currentItem(), nullptr);
    EXPECT_EQ(LayerItemImage(group(0)), 1);

    CDarstellungsfolienDlg titled(layers, QStringLiteral("Elementauswahl"));
    titled.show();
    EXPECT_EQ(titled.windowTitle().toStdString(), "Elementauswahl");
}

TEST_F(DarstellungsfolienDlg, ClicksSwitchInModeZeroAndOkWritesLayersOneToThousand) {
    open();
    tree()->setCurrentItem(group(1)); // "51-100": its layers were on; the first click turns on
    EXPECT_EQ(LayerItemImage(group(1)), 0);
    EXPECT_EQ(layer_images(group(1)), std::vector<int>(50, 0));
    tree()->setCurrentItem(dlg.LayerItem(60));
    EXPECT_EQ(LayerItemImage(dlg.LayerItem(60)), 1);
    // Layer 60 was made current in between, so this is a change of the current item again; the
    // group goes from 0 to 1 and hands that to its layers, whatever layer 60 had.
    tree()->setCurrentItem(group(1)); // again: all off
    EXPECT_EQ(layer_images(group(1)), std::vector<int>(50, 1));

    group(2)->setExpanded(true);
    group(2)->setExpanded(false);
    EXPECT_EQ(LayerItemImage(group(2)), 1) << "opening and closing switch nothing";
    EXPECT_EQ(layer_images(group(2)), std::vector<int>(50, 0));

    QTreeWidgetItem* layer = dlg.LayerItem(3);
    double_click_item(tree(), layer); // made current by its press: switched once
    EXPECT_EQ(LayerItemImage(layer), 0);
    double_click_item(tree(), layer); // already current: the double click switches
    EXPECT_EQ(LayerItemImage(layer), 1);

    // Layer 3 was switched twice, 1 to 0 to 1, and group 51-100 ended off, so these are the flags
    // written as 0; the group's neighbours 50 and 101 stay on.
    dlg.accept();
    EXPECT_EQ(dlg.result(), int(platform::appkit::IDOK));
    for (int l : {51, 75, 100, 3})
        EXPECT_EQ(layers.IsVisible(l), 0) << l;
    for (int l : {1, 50, 101, 1000})
        EXPECT_EQ(layers.IsVisible(l), 1) << l;
    EXPECT_EQ(layers.IsVisible(0), 0) << "layer 0 keeps its flag";
    EXPECT_EQ(layers.GetWorkLayer(), 4);
}

TEST_F(DarstellungsfolienDlg, ModeOneChoosesTheWorkLayerAndKeepsTheFlags) {
    dlg.m_mode = 1;
    open();
    tree()->setCurrentItem(dlg.LayerItem(17));
    EXPECT_EQ(work_edit().toStdString(), "17");
    EXPECT_EQ(LayerItemImage(dlg.LayerItem(17)), 0);
    tree()->setCurrentItem(group(0)); // switches the group's items, which OK ignores
    dlg.accept();
    EXPECT_EQ(layers.GetWorkLayer(), 17);
    for (int l : {1, 17, 50})
        EXPECT_EQ(layers.IsVisible(l), 1) << l;
    // Layer 3 tells the modes apart: the click on the group put its items to on, so writing the
    // images back would have shown it.
    EXPECT_EQ(layers.IsVisible(3), 0);
}

TEST_F(DarstellungsfolienDlg, OkRefusesWorkLayersOutsideTheRangeAndCancelChangesNothing) {
    open();
    auto* edit = static_cast<QLineEdit*>(dlg.GetDlgItem(IDC_LAYER_WORK_LAYER));
    click(IDC_LAYER_ALL_OFF);
    for (const char* bad : {"1001", "0"}) {
        edit->setText(QString::fromLatin1(bad));
        dlg.accept();
        EXPECT_TRUE(dlg.isVisible()) << bad;
    }
    EXPECT_EQ(messages.texts.size(), 2U);
    EXPECT_EQ(layers.GetWorkLayer(), 4);
    // The button had put the items off before the refused OK, so a flag still at 1 means the range
    // check comes before anything is written.
    EXPECT_EQ(layers.IsVisible(1), 1);

    edit->setText(QStringLiteral("1000"));
    dlg.reject();
    EXPECT_EQ(layers.GetWorkLayer(), 4);
    EXPECT_EQ(layers.IsVisible(1), 1);
    EXPECT_EQ(layers.IsVisible(3), 0);
}

TEST_F(DarstellungsfolienDlg, RenamesThroughThePromptAndInPlace) {
    open();
    // The answers are used in order, one per prompt: three for layer 5, two for layer 12. The
    // group takes none, as it is refused before the prompt opens.
    TextPrompts prompts({{true, "W\xe4nde innen"}, // layer 7's: refused
                         {true, "Wand"},           // its own name: kept
                         {true, "W\xe4nde"},       // beside "Wände innen": taken
                         {false, "nie"},
                         {true, ""}});
    tree()->setCurrentItem(dlg.LayerItem(5));
    for (int i = 0; i < 3; ++i)
        click(IDC_LAYER_RENAME);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Folienname bereits vorhanden !"});
    EXPECT_EQ(name(5), "W\xe4nde");
    EXPECT_EQ(text(5), "   5  Wände");
    EXPECT_EQ(prompts.prompts, std::vector<std::string>(3, "Folienname:"));

    tree()->setCurrentItem(dlg.LayerItem(12));
    click(IDC_LAYER_RENAME); // cancelled
    EXPECT_EQ(name(12), "Dach");
    click(IDC_LAYER_RENAME); // empty: the name goes
    EXPECT_EQ(name(12), "");
    EXPECT_EQ(text(12), "  12  ");

    tree()->setCurrentItem(group(3));
    click(IDC_LAYER_RENAME);
    EXPECT_EQ(messages.texts.back(), "Obergruppe kann nicht beschrieben werden !");
    EXPECT_EQ(prompts.prompts.size(), 5U);

    // In place: the editor holds the name alone and renames the layer.
    QTreeWidgetItem* item = dlg.LayerItem(9);
    tree()->scrollToItem(item);
    tree()->editItem(item);
    auto* editor = qobject_cast<QLineEdit*>(tree()->indexWidget(tree()->currentIndex()));
    // The lookup above goes by the current index, which need not be the edited item; item editors
    // are children of the viewport, so they are found there too.
    if (editor == nullptr)
        editor = tree()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text().toStdString(), "");
    editor->setText(QStringLiteral("Treppe"));
    tree()->itemDelegate()->setModelData(editor, tree()->model(), tree()->indexFromItem(item));
    EXPECT_EQ(name(9), "Treppe");
    EXPECT_EQ(text(9), "   9  Treppe");

    dlg.reject();
    EXPECT_EQ(name(5), "W\xe4nde") << "a rename stays after Cancel";
}

TEST_F(DarstellungsfolienDlg, FindsTheFirstLayerContainingTheText) {
    open();
    // The search compares case, so "wände" finds nothing, and it covers the number in the item
    // text: "12" finds layer 12, whose name is "Dach".
    TextPrompts prompts({{true, "W\xe4nde"}, {true, "w\xe4nde"}, {true, "12"}, {false, ""}});
    click(IDC_LAYER_FIND);
    EXPECT_TRUE(group(0)->isExpanded());
    EXPECT_TRUE(
        tree()->viewport()->rect().contains(tree()->visualItemRect(dlg.LayerItem(7)).center()));
    EXPECT_EQ(tree()->currentItem(), nullptr) << "found, not selected";
    click(IDC_LAYER_FIND);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Folie nicht gefunden !"});
    click(IDC_LAYER_FIND);
    EXPECT_TRUE(
        tree()->viewport()->rect().contains(tree()->visualItemRect(dlg.LayerItem(12)).center()));
    click(IDC_LAYER_FIND); // cancelled
    EXPECT_EQ(messages.texts.size(), 1U);
    EXPECT_EQ(prompts.prompts, std::vector<std::string>(4, "Folienname:"));
}

} // namespace
} // namespace model_test
