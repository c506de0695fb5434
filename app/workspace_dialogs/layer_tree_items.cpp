/*
 * Keeps an on/off number and its icon in each tree item, and supplies the widgets and click
 * handling that change them. Every change of state goes through SetLayerItemImage, which keeps
 * number and icon in step. LayerTreeClicks combines the tree's current-item and double-click
 * signals, and watches the viewport's mouse events to decide whether a double click should act.
 */
#include "app/workspace_dialogs/layer_tree_items.h"

#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QPushButton>
#include <QTreeWidget>

#include <utility>

#include "app/dialogs/dialog_controls.h"
#include "app/res/layer_icons.h"
#include "app/res/resource_ids.h"

namespace velmar {

namespace {

constexpr int kImageRole = Qt::UserRole;

} // namespace

QTreeWidget* MakeLayerTree() {
    auto* tree = MakeControl<QTreeWidget>(res::IDC_LAYER_TREE);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(true);
    tree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    return tree;
}

void LayOutLayerTreeDialog(QDialog* dialog, QTreeWidget* tree, QLayout* side, QLayout* below) {
    const auto [buttons, ok] = MakeOkCancelRow(dialog, QStringLiteral("&Abbrechen"));
    auto* top = new QHBoxLayout;
    top->addWidget(tree, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(top, 1);
    if (below != nullptr)
        layout->addLayout(below);
    layout->addWidget(buttons);
    // This has to follow the layout calls: only then are the buttons from side and below children
    // of dialog and found here. With auto-default left on, a focused button would take the Enter
    // key from OK.
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        b->setAutoDefault(false);
    ok->setDefault(true);
}

std::pair<QPushButton*, QPushButton*> MakeAllOnOffButtons(QTreeWidget* tree,
                                                          const QString& off_text) {
    auto* on =
        MakeControl<QPushButton>(res::IDC_LAYER_ALL_ON, QStringLiteral("&Alle Folien anschalten"));
    auto* off = MakeControl<QPushButton>(res::IDC_LAYER_ALL_OFF, off_text);
    // The tree is the context object, so the connection ends with it and the captured pointer is
    // not used afterwards.
    QObject::connect(on, &QPushButton::clicked, tree, [tree] { SetAllLayerItems(tree, 0); });
    QObject::connect(off, &QPushButton::clicked, tree, [tree] { SetAllLayerItems(tree, 1); });
    return {on, off};
}

int LayerItemImage(const QTreeWidgetItem* item) {
    // An item that was never given an image reads as 0, which means on.
    return item->data(0, kImageRole).toInt();
}

void SetLayerItemImage(QTreeWidgetItem* item, int image) {
    item->setData(0, kImageRole, image);
    item->setIcon(0, res::layer_state_icon(image));
}

void SwitchLayerItem(QTreeWidgetItem* item) {
    const int image = LayerItemImage(item) == 1 ? 0 : 1;
    SetLayerItemImage(item, image);
    // The layers take the group's new image instead of reversing their own: a group at 0 with
    // layers at 0 and 1 ends with all of them at 1.
    if (item->parent() == nullptr)
        for (int i = 0; i < item->childCount(); ++i)
            SetLayerItemImage(item->child(i), image);
}

void SetAllLayerItems(QTreeWidget* tree, int image) {
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* root = tree->topLevelItem(g);
        SetLayerItemImage(root, image);
        for (int i = 0; i < root->childCount(); ++i)
            SetLayerItemImage(root->child(i), image);
    }
}

// The object is a child of the tree and is deleted with it, so the creator need not keep the
// pointer.
LayerTreeClicks::LayerTreeClicks(QTreeWidget* tree, std::function<void(QTreeWidgetItem*)> act)
    : QObject(tree), tree_(tree), act_(std::move(act)) {
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (current != nullptr)
            act_(current);
        // A change made by keyboard or by code outside a press leaves the flag alone.
        if (pressing_)
            press_made_current_ = true;
    });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (double_acts_)
            act_(item);
    });
    viewport_ = tree_->viewport();
    tree_->viewport()->installEventFilter(this);
}

bool LayerTreeClicks::eventFilter(QObject* watched, QEvent* event) {
    // A double click comes as press, release, double click, release: the press tells whether
    // the item was current before.
    if (watched == viewport_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // The filter runs before the tree handles the press, so the flag is cleared first and
            // a resulting item change can still set it.
            press_made_current_ = false;
            pressing_ = true;
            break;
        case QEvent::MouseButtonRelease:
            pressing_ = false;
            break;
        case QEvent::MouseButtonDblClick:
            // Decided before the tree turns this event into itemDoubleClicked. On a new item the
            // press has already acted and set the flag, so the double click does nothing more; on
            // the current item the flag stayed false and the double click acts.
            double_acts_ = !press_made_current_;
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velmar
