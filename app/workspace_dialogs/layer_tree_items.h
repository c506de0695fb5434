// What the layer trees share: an item's on/off image, the switching of a group with its layers,
// and the clicks that act on an item.
#pragma once

#include <QObject>

#include <functional>
#include <utility>

class QDialog;
class QLayout;
class QPushButton;
class QString;
class QTreeWidget;
class QTreeWidgetItem;

namespace velmar {

// The tree control 1002: no header, root decorated, labels edited on a click of the current
// item or by key.
QTreeWidget* MakeLayerTree();
// Lays dialog out: the tree with side beside it, below (may be null) under both, then the "OK"
// and "&Abbrechen" row with OK the only default button.
void LayOutLayerTreeDialog(QDialog* dialog, QTreeWidget* tree, QLayout* side, QLayout* below);

// The buttons 1015 "&Alle Folien anschalten" and 1016 (off_text), which set every item of tree
// on and off.
std::pair<QPushButton*, QPushButton*> MakeAllOnOffButtons(QTreeWidget* tree,
                                                          const QString& off_text);

// An item's image: 0 on, 1 off.
int LayerItemImage(const QTreeWidgetItem* item);
void SetLayerItemImage(QTreeWidgetItem* item, int image);
// A root item (a group) switches with all its layers (1 becomes 0, anything else 1); a layer
// alone.
void SwitchLayerItem(QTreeWidgetItem* item);
// Every group and layer of tree gets image.
void SetAllLayerItems(QTreeWidget* tree, int image);

// Calls act with the item a selection makes current, and with the item of a double click unless
// the press of that double click made it current: a double click acts once. Opening or closing
// a group selects nothing and so acts on nothing. Connect after the opening selection.
class LayerTreeClicks : public QObject {
public:
    LayerTreeClicks(QTreeWidget* tree, std::function<void(QTreeWidgetItem*)> act);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidget* tree_;
    // Kept for the comparison alone: the viewport still sends events while the tree is destroyed.
    const QObject* viewport_ = nullptr;
    std::function<void(QTreeWidgetItem*)> act_;
    bool pressing_ = false;
    bool press_made_current_ = false;
    bool double_acts_ = false;
};

} // namespace velmar
