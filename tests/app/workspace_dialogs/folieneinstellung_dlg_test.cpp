// The layer settings dialog over its example tree: selections switch items (a group with its
// layers), a double click switches once, the assignment buttons refuse groups, and new groups and
// layers come through the text prompt.
#include "model_support.h"

#include "layer_tree_support.h"

#include "app/res/resource_ids.h"
#include "app/workspace_dialogs/folieneinstellung_dlg.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <string>
#include <vector>

namespace model_test {
namespace {

using velmar::CFolieneinstellungDlg;
using namespace velmar::res;

// The dialog brings its own example tree of three groups with two, six and three layers, shown
// before each test. The tests change the current item as a user's click would, then read the
// images back as a list with the group first and its layers after it; 0 is on, 1 is off.
class FolieneinstellungDlg : public ::testing::Test {
protected:
    void SetUp() override { dlg.show(); }
    QTreeWidget* tree() const { return dlg.Tree(); }
    QTreeWidgetItem* root(int i) const { return tree()->topLevelItem(i); }
    // The images of a group and its layers, in tree order.
    static std::vector<int> images(const QTreeWidgetItem* group) {
        // Holds childCount() + 1 values, so a group of six layers is compared with seven.
        std::vector<int> out{CFolieneinstellungDlg::Image(group)};
        for (int i = 0; i < group->childCount(); ++i)
            out.push_back(CFolieneinstellungDlg::Image(group->child(i)));
        return out;
    }
    static std::vector<std::string> children(const QTreeWidgetItem* group) {
        std::vector<std::string> out;
        for (int i = 0; i < group->childCount(); ++i)
            out.push_back(group->child(i)->text(0).toStdString());
        return out;
    }
    std::string label(int id) {
        return static_cast<QLabel*>(dlg.GetDlgItem(id))->text().toStdString();
    }
    void click(int id) { static_cast<QPushButton*>(dlg.GetDlgItem(id))->click(); }

    CFolieneinstellungDlg dlg;
    Messages messages;
};

TEST_F(FolieneinstellungDlg, OpensOnTheExampleAllOff) {
    ASSERT_EQ(tree()->topLevelItemCount(), 3);
    EXPECT_EQ(root(0)->text(0).toStdString(), "Gebäude");
    EXPECT_EQ(children(root(1)),
              (std::vector<std::string>{"Grenzen", "Wohngebäude", "Wirtschaftsgebäude",
                                        "Topographie", "Straßen", "Flurstücksnummern"}));
    EXPECT_EQ(children(root(2)),
              (std::vector<std::string>{"Punktsymbol", "Punktnummer", "Punkthöhe"}));
    // The first group is current from the start and yet still off below: becoming current on
    // opening switches nothing. Selecting it again would be no change either.
    EXPECT_EQ(tree()->currentItem(), root(0));
    for (int g = 0; g < 3; ++g)
        EXPECT_EQ(images(root(g)), std::vector<int>(root(g)->childCount() + 1, 1)) << g;
}

TEST_F(FolieneinstellungDlg, SelectionsSwitchAndDoubleClicksSwitchOnce) {
    tree()->setCurrentItem(root(1));
    EXPECT_EQ(images(root(1)), std::vector<int>(7, 0)) << "the group switches all its layers";
    // Switching one layer leaves the group's own image at 0. The next selection of the group
    // therefore goes from 0 to 1 and sets its layers to 1, including this one, which is 1 already
    // and does not flip back.
    tree()->setCurrentItem(root(1)->child(2));
    EXPECT_EQ(CFolieneinstellungDlg::Image(root(1)->child(2)), 1);
    tree()->setCurrentItem(root(1));
    EXPECT_EQ(images(root(1)), std::vector<int>(7, 1));

    root(2)->setExpanded(true);
    EXPECT_EQ(images(root(2)), std::vector<int>(4, 1)) << "opening a group switches nothing";
    QTreeWidgetItem* layer = root(2)->child(1);
    double_click_item(tree(), layer); // made current by the first press: switched once
    EXPECT_EQ(tree()->currentItem(), layer);
    EXPECT_EQ(CFolieneinstellungDlg::Image(layer), 0);
    double_click_item(tree(), layer); // already current: the double click switches it
    EXPECT_EQ(CFolieneinstellungDlg::Image(layer), 1);

    click(IDC_LAYER_ALL_ON);
    for (int g = 0; g < 3; ++g)
        EXPECT_EQ(images(root(g)), std::vector<int>(root(g)->childCount() + 1, 0)) << g;
    click(IDC_LAYER_ALL_OFF);
    EXPECT_EQ(images(root(0)), std::vector<int>(3, 1));
}

TEST_F(FolieneinstellungDlg, AssignmentsTakeLayersOnly) {
    click(IDC_LAYER_WORK); // "Gebäude" is current
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Obergruppen nicht zulässig !"});
    EXPECT_EQ(label(1004), "");

    QTreeWidgetItem* walls = root(0)->child(0);
    tree()->setCurrentItem(walls);
    tree()->setCurrentItem(root(0)->child(1));
    // A layer switches whenever it becomes current, so the detour over its neighbour is what
    // brings it back: 1 to 0, then 0 to 1. It ends up current and off, the state the assignments
    // below start from.
    tree()->setCurrentItem(walls); // switched back off
    ASSERT_EQ(CFolieneinstellungDlg::Image(walls), 1);
    const struct {
        int button;
        int label;
    } assignments[] = {{IDC_LAYER_WORK, 1004},
                       {IDC_LAYER_TEXT, 1010},
                       {IDC_LAYER_HATCH, 1012},
                       {IDC_LAYER_AREA, 1014},
                       {IDC_LAYER_GUIDES, 1020}};
    for (const auto& a : assignments) {
        click(a.button);
        EXPECT_EQ(label(a.label), "Mauern") << a.button;
        // The assignment turns the layer on rather than toggling it: the first button takes it
        // from 1 to 0 and the other four leave it at 0.
        EXPECT_EQ(CFolieneinstellungDlg::Image(walls), 0) << a.button;
    }
    EXPECT_EQ(messages.texts.size(), 1U);
}

TEST_F(FolieneinstellungDlg, NewGroupsAndLayersThroughThePrompt) {
    // One answer per prompt, in order: two for the group button, then two for the layer button.
    // The cancelled "nie" must leave no group behind.
    TextPrompts prompts({{true, "Neu"}, {false, "nie"}, {true, "Acker"}, {true, "Brunnen"}});
    click(IDC_LAYER_NEW_GROUP);
    ASSERT_EQ(tree()->topLevelItemCount(), 4);
    EXPECT_EQ(root(3)->text(0).toStdString(), "Neu");
    click(IDC_LAYER_NEW_GROUP); // cancelled
    EXPECT_EQ(tree()->topLevelItemCount(), 4);

    // The example starts unsorted, so adding "Acker" moves the old entries too:
    // "Flurstücksnummern" goes from last place to second.
    tree()->setCurrentItem(root(1)->child(0)); // a layer: the new one joins its group, sorted
    click(IDC_LAYER_NEW_LAYER);
    EXPECT_EQ(children(root(1)),
              (std::vector<std::string>{"Acker", "Flurstücksnummern", "Grenzen", "Straßen",
                                        "Topographie", "Wirtschaftsgebäude", "Wohngebäude"}));
    // The new group has no layer to select, so it is made current itself.
    tree()->setCurrentItem(root(3)); // a group: the new layer goes under it
    click(IDC_LAYER_NEW_LAYER);
    EXPECT_EQ(children(root(3)), std::vector<std::string>{"Brunnen"});
    EXPECT_EQ(prompts.prompts, (std::vector<std::string>{"Obergruppenname :", "Obergruppenname :",
                                                         "Folienname :", "Folienname :"}));
}

} // namespace
} // namespace model_test
