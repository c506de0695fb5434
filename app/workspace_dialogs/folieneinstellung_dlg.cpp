/*
 * Shows a two-level tree of groups and layers, filled from a constant example table, and lets the
 * user switch, assign and add items. The constructor fills the tree, selects the first group and
 * only then attaches the click handling. The buttons lead to handlers that read the tree's current
 * item or append a new group. The on/off state lives in the items through the shared layer tree
 * helpers, while an assignment exists only as the text of its label.
 */
#include "app/workspace_dialogs/folieneinstellung_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>
#include <string>

#include "app/dialogs/dialog_controls.h"
#include "app/model/text_prompt.h"
#include "app/res/resource_ids.h"
#include "app/workspace_dialogs/layer_tree_items.h"
#include "platform/appkit/message_box.h"
#include "platform/base/cp1252.h"

namespace velmar {

namespace appkit = platform::appkit;
using namespace velmar::res;

namespace {

// The layer lists only refer to their arrays; these last for the whole program because kExample
// stands at namespace scope.
struct ExampleGroup {
    const char* name;
    std::initializer_list<const char*> layers;
};

const ExampleGroup kExample[] = {
    {"Gebäude", {"Mauern", "Beschriftung"}},
    {"Kataster",
     {"Grenzen", "Wohngebäude", "Wirtschaftsgebäude", "Topographie", "Straßen",
      "Flurstücksnummern"}},
    {"Koordinatenpunkte", {"Punktsymbol", "Punktnummer", "Punkthöhe"}},
};

// The assignment buttons and the static beside each.
const struct {
    int button;
    int label;
    const char* text;
} kAssignments[] = {
    {IDC_LAYER_WORK, 1004, "&Arbeitsfolie"},    {IDC_LAYER_TEXT, 1010, "&Textfolie"},
    {IDC_LAYER_HATCH, 1012, "&Schraffurfolie"}, {IDC_LAYER_AREA, 1014, "&Flächenfolie"},
    {IDC_LAYER_GUIDES, 1020, "&Hilfslinien"},
};

// Items start switched off (image 1). The editable flag is added here because a QTreeWidgetItem
// does not have it by default, and renaming in place needs it.
QTreeWidgetItem* new_item(const QString& text) {
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    SetLayerItemImage(item, 1);
    return item;
}

// Depth alone tells the two kinds apart: a top-level item counts as a group even while it has no
// layers.
bool is_group(const QTreeWidgetItem* item) {
    return item->parent() == nullptr;
}

// Asks for a name; nullopt when cancelled.
std::optional<QString> ask_name(const char* prompt) {
    std::string name;
    if (!RunTextPrompt(QString::fromUtf8(prompt), name))
        return std::nullopt;
    // The prompt delivers CP1252 bytes, so umlauts would be garbled without this conversion.
    return QString::fromStdU16String(platform::cp1252_to_utf16(name));
}

} // namespace

CFolieneinstellungDlg::CFolieneinstellungDlg(QWidget* parent) : CDialog(parent) {
    setWindowTitle(QStringLiteral("Folieneinstellung"));
    tree_ = MakeLayerTree();
    tree_->setMinimumSize(220, 260);
    for (const ExampleGroup& group : kExample) {
        QTreeWidgetItem* root = new_item(QString::fromUtf8(group.name));
        for (const char* layer : group.layers)
            root->addChild(new_item(QString::fromUtf8(layer)));
        tree_->addTopLevelItem(root);
    }
    tree_->setCurrentItem(tree_->topLevelItem(0));
    // Connected after the first item was selected: the opening switches nothing.
    new LayerTreeClicks(tree_, SwitchLayerItem);

    auto* side = new QGridLayout;
    int row = 0;
    for (const auto& a : kAssignments) {
        auto* button = MakeControl<QPushButton>(a.button, QString::fromUtf8(a.text));
        auto* label = MakeControl<QLabel>(a.label);
        label->setMinimumWidth(140);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        side->addWidget(button, row, 0);
        side->addWidget(label, row++, 1);
        // The id is captured by value, so each button keeps its own after the loop has moved on.
        connect(button, &QPushButton::clicked, this, [this, id = a.button] { OnAssign(id); });
    }
    // After the five assignments row is 5, the first empty row; it takes up the spare height and
    // keeps the buttons together at the top.
    side->setRowStretch(row, 1);

    const auto [on, off] = MakeAllOnOffButtons(tree_, QStringLiteral("&Alle Folien ausschalten"));
    auto* group = MakeControl<QPushButton>(IDC_LAYER_NEW_GROUP, QStringLiteral("&Neue Obergruppe"));
    auto* layer = MakeControl<QPushButton>(IDC_LAYER_NEW_LAYER, QStringLiteral("Neue &Folie"));
    connect(group, &QPushButton::clicked, this, [this] { OnNewGroup(); });
    connect(layer, &QPushButton::clicked, this, [this] { OnNewLayer(); });
    auto* below = new QGridLayout;
    below->addWidget(on, 0, 0);
    below->addWidget(off, 0, 1);
    below->addWidget(group, 1, 0);
    below->addWidget(layer, 1, 1);

    LayOutLayerTreeDialog(this, tree_, side, below);
}

int CFolieneinstellungDlg::Image(const QTreeWidgetItem* item) {
    return LayerItemImage(item);
}

void CFolieneinstellungDlg::SetAll(int image) {
    SetAllLayerItems(tree_, image);
}

void CFolieneinstellungDlg::OnAssign(int button) {
    QTreeWidgetItem* item = tree_->currentItem();
    if (item == nullptr)
        return;
    if (is_group(item)) {
        appkit::message_box(QStringLiteral("Obergruppen nicht zulässig !"));
        return;
    }
    // Set directly instead of through SwitchLayerItem, which would turn a layer off that is
    // already on.
    SetLayerItemImage(item, 0);
    // The button id selects the label from the same table row: IDC_LAYER_TEXT writes to label
    // 1010. The text is copied, so renaming the layer later does not change the label.
    for (const auto& a : kAssignments)
        if (a.button == button)
            if (auto* label = qobject_cast<QLabel*>(GetDlgItem(a.label)))
                label->setText(item->text(0));
}

// The group goes to the end of the tree, unsorted and without becoming current; a layer added next
// still goes to the group of the item selected before.
void CFolieneinstellungDlg::OnNewGroup() {
    if (const std::optional<QString> name = ask_name("Obergruppenname :"))
        tree_->addTopLevelItem(new_item(*name));
}

void CFolieneinstellungDlg::OnNewLayer() {
    QTreeWidgetItem* current = tree_->currentItem();
    if (current == nullptr)
        return;
    const std::optional<QString> name = ask_name("Folienname :");
    if (!name)
        return;
    // With "Mauern" current the new layer joins its parent "Gebäude"; with "Gebäude" itself
    // current it goes there as well.
    QTreeWidgetItem* group = is_group(current) ? current : current->parent();
    QTreeWidgetItem* item = new_item(*name);
    group->addChild(item);
    // This reorders the whole group by text, not just the new item: any addition to "Gebäude" also
    // moves "Beschriftung" before "Mauern". Scrolling follows the sort because the item's row is
    // settled only then.
    group->sortChildren(0, Qt::AscendingOrder);
    tree_->scrollToItem(item);
}

} // namespace velmar
