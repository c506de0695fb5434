/*
 * Shows the layers in groups of fifty in a tree where the user switches, renames, finds and picks
 * them. The tree's item images hold the visibility until OnOK copies it into the layer table, so
 * cancelling drops it. Names take another path: both the in-place editor and the rename button go
 * through Rename, which writes to the table at once. In mode 1 a click on a layer chooses the work
 * layer instead of switching it.
 */
#include "app/workspace_dialogs/darstellungsfolien_dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/dialogs/dialog_controls.h"
#include "app/model/layer_table.h"
#include "app/model/text_prompt.h"
#include "app/res/resource_ids.h"
#include "app/workspace_dialogs/layer_tree_items.h"
#include "platform/appkit/message_box.h"
#include "platform/base/cp1252.h"

namespace velmar {

namespace appkit = platform::appkit;
using namespace velmar::res;

namespace {

// Holds the layer number on layer items only; a group item has no such data and would read as 0.
constexpr int kLayerRole = Qt::UserRole + 1;
// The tree fits the table only while kMaxLayer is a multiple of this, as OnInitDialog always fills
// whole groups.
constexpr int kGroupSize = 50;

int layer_of(const QTreeWidgetItem* item) {
    return item->data(0, kLayerRole).toInt();
}

QString from_cp1252(const std::string& text) {
    return QString::fromStdU16String(platform::cp1252_to_utf16(text));
}

// Edits a layer's label in place as its name alone and renames the layer through the dialog.
class LayerNameDelegate : public QStyledItemDelegate {
public:
    LayerNameDelegate(CDarstellungsfolienDlg* dlg, const CLayerTable& layers)
        : QStyledItemDelegate(dlg), dlg_(dlg), layers_(layers) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* edit = new QLineEdit(parent);
        // The limit counts characters, which equals bytes here because the code page uses one byte
        // for each character.
        edit->setMaxLength(static_cast<int>(CLayerTable::kMaxName));
        return edit;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        std::string name;
        // The item's label also carries the number, so the name is fetched from the table instead.
        layers_.GetName(index.data(kLayerRole).toInt(), name);
        static_cast<QLineEdit*>(editor)->setText(from_cp1252(name));
    }
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        // The model is not written directly: Rename sets the label itself, and a refused name
        // leaves the old label standing.
        QTreeWidgetItem* item = dlg_->LayerItem(index.data(kLayerRole).toInt());
        const QString text = static_cast<QLineEdit*>(editor)->text();
        dlg_->Rename(item, platform::utf16_to_cp1252(text.toStdU16String()));
    }

private:
    CDarstellungsfolienDlg* dlg_;
    const CLayerTable& layers_;
};

} // namespace

CDarstellungsfolienDlg::CDarstellungsfolienDlg(CLayerTable& layers, QWidget* parent)
    : CDarstellungsfolienDlg(layers, QStringLiteral("Darstellungsfolien einstellen"), parent) {}

CDarstellungsfolienDlg::CDarstellungsfolienDlg(CLayerTable& layers, const QString& caption,
                                               QWidget* parent)
    : CDialog(parent), m_work_layer(layers.GetWorkLayer()), layers_(layers), caption_(caption) {
    tree_ = MakeLayerTree();
    // A view does not own its delegate; the dialog, passed as the parent, deletes it.
    tree_->setItemDelegate(new LayerNameDelegate(this, layers_));
    tree_->setMinimumSize(280, 320);

    const auto [on, off] = MakeAllOnOffButtons(tree_, QStringLiteral("Alle Folien a&usschalten"));
    auto* rename = MakeControl<QPushButton>(IDC_LAYER_RENAME, QStringLiteral("&Folienname ändern"));
    auto* find = MakeControl<QPushButton>(IDC_LAYER_FIND, QStringLiteral("&Folienname suchen"));
    connect(rename, &QPushButton::clicked, this, [this] { OnRename(); });
    connect(find, &QPushButton::clicked, this, [this] { OnFind(); });
    auto* work = MakeControl<QLineEdit>(IDC_LAYER_WORK_LAYER);
    work->setMaximumWidth(80);

    auto* side = new QVBoxLayout;
    for (QPushButton* b : {on, off, rename, find})
        side->addWidget(b);
    auto* work_row = new QHBoxLayout;
    work_row->addWidget(new QLabel(QStringLiteral("Arbeitsfolie :")));
    work_row->addWidget(work);
    side->addSpacing(12);
    side->addLayout(work_row);
    side->addStretch(1);

    LayOutLayerTreeDialog(this, tree_, side, nullptr);
}

bool CDarstellungsfolienDlg::OnInitDialog() {
    // Groups start off whatever their layers show, so the first click on a group switches all
    // its layers on.
    for (int first = 1; first <= CLayerTable::kMaxLayer; first += kGroupSize) {
        // The groups run 1-50, 51-100 and so on.
        const int last = first + kGroupSize - 1;
        auto* group =
            new QTreeWidgetItem(QStringList{QStringLiteral("%1-%2").arg(first).arg(last)});
        SetLayerItemImage(group, 1);
        for (int layer = first; layer <= last; ++layer) {
            auto* item = new QTreeWidgetItem;
            // Group items do not get this flag, so the in-place editor opens for layers alone.
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            item->setData(0, kLayerRole, layer);
            // Image 0 means on and 1 means off; OnOK reads the images back in the same sense.
            SetLayerItemImage(item, layers_.IsVisible(layer) ? 0 : 1);
            ShowLayer(item);
            group->addChild(item);
        }
        tree_->addTopLevelItem(group);
    }
    // No item is current until the user chooses one; set so, the tree taking the focus does not
    // make its first item current, which would switch that group.
    tree_->setCurrentIndex(QModelIndex());
    new LayerTreeClicks(tree_, [this](QTreeWidgetItem* item) { Act(item); });
    setWindowTitle(caption_);
    return CDialog::OnInitDialog();
}

// The check comes second because it tests the number the exchange has just read; a refused one
// keeps OnOK from storing anything.
void CDarstellungsfolienDlg::DoDataExchange(appkit::DataExchange& dx) {
    appkit::DDX_Text(dx, IDC_LAYER_WORK_LAYER, m_work_layer);
    appkit::DDV_MinMaxInt(dx, m_work_layer, 1, CLayerTable::kMaxLayer);
}

// Relies on the order in which OnInitDialog filled the tree. Layer 50 is child 49 of group 0 and
// layer 51 is child 0 of group 1. A number beyond the last group gives null.
QTreeWidgetItem* CDarstellungsfolienDlg::LayerItem(int layer) const {
    QTreeWidgetItem* group = tree_->topLevelItem((layer - 1) / kGroupSize);
    return group == nullptr ? nullptr : group->child((layer - 1) % kGroupSize);
}

void CDarstellungsfolienDlg::ShowLayer(QTreeWidgetItem* item) {
    const int layer = layer_of(item);
    std::string name;
    layers_.GetName(layer, name);
    // The number is padded to four places so that the names line up: layer 7 has three blanks
    // before it and two after.
    item->setText(0, QStringLiteral("%1  ").arg(layer, 4) + from_cp1252(name));
}

void CDarstellungsfolienDlg::Act(QTreeWidgetItem* item) {
    // Groups have no parent, so a click on one switches its layers even in mode 1.
    if (item->parent() != nullptr && m_mode == 1) {
        m_work_layer = layer_of(item);
        // The field has to follow, since OnOK reads the work layer back from it.
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(IDC_LAYER_WORK_LAYER)))
            edit->setText(QString::number(m_work_layer));
        return;
    }
    SwitchLayerItem(item);
}

bool CDarstellungsfolienDlg::Rename(QTreeWidgetItem* item, const std::string& name) {
    const int layer = layer_of(item);
    // An empty name removes the label and may be shared by many layers, so it skips the search for
    // duplicates.
    if (!name.empty()) {
        // Whole names of the other layers: a prefix or the layer's own name is no clash.
        std::string other;
        // Starts at 0, so the name of layer 0 is taken as well, although the tree does not show
        // that layer. The comparison is exact, including upper and lower case.
        for (int l = 0; l <= CLayerTable::kMaxLayer; ++l) {
            if (l != layer && layers_.GetName(l, other) && other == name) {
                appkit::message_box(IDS_LAYER_NAME_EXISTS);
                ShowLayer(item);
                return false;
            }
        }
    }
    layers_.SetName(layer, name);
    // Reads the name back from the table, so the label shows what was stored.
    ShowLayer(item);
    return true;
}

void CDarstellungsfolienDlg::OnRename() {
    QTreeWidgetItem* item = tree_->currentItem();
    if (item == nullptr)
        return;
    if (item->parent() == nullptr) {
        appkit::message_box(QStringLiteral("Obergruppe kann nicht beschrieben werden !"));
        return;
    }
    std::string name;
    // The prompt is handed the present name, and the same variable brings back the new one.
    layers_.GetName(layer_of(item), name);
    if (RunTextPrompt(QStringLiteral("Folienname:"), name, static_cast<int>(CLayerTable::kMaxName)))
        Rename(item, name);
}

void CDarstellungsfolienDlg::OnFind() {
    std::string text;
    if (!RunTextPrompt(QStringLiteral("Folienname:"), text))
        return;
    const QString wanted = from_cp1252(text);
    for (int g = 0; g < tree_->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = tree_->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            // The whole label is searched, number included, so typing 51 finds layer 51 by its
            // number. The first match in layer order wins, and an empty text matches layer 1.
            if (group->child(i)->text(0).contains(wanted, Qt::CaseSensitive)) {
                // The match is only brought into view; the current item stays, so OnRename does
                // not act on the found layer by itself.
                tree_->scrollToItem(group->child(i));
                return;
            }
        }
    }
    appkit::message_box(IDS_LAYER_NOT_FOUND);
}

// A work layer outside the range leaves the dialog open with nothing stored. Otherwise the work
// layer is set in both modes, while visibility is copied in mode 0 alone.
void CDarstellungsfolienDlg::OnOK() {
    if (!UpdateData(true))
        return;
    layers_.SetWorkLayer(m_work_layer);
    // The click of mode 1 chooses the work layer only: its groups say nothing about visibility.
    if (m_mode == 0)
        for (int layer = 1; layer <= CLayerTable::kMaxLayer; ++layer)
            layers_.SetVisible(layer, LayerItemImage(LayerItem(layer)) == 1 ? 0 : 1);
    EndDialog(appkit::IDOK);
}

} // namespace velmar
