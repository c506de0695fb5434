// Dialog 149 "Folieneinstellung": a layer tree over a fixed example content, whose items are
// switched on and off, assigned to the work, text, hatch, area and guide layer, added and
// renamed. It stores nothing; the caller uses no result. New names are asked through the text
// prompt.
#pragma once

#include "platform/appkit/dialog.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace velmar {

class CFolieneinstellungDlg : public platform::appkit::CDialog {
public:
    explicit CFolieneinstellungDlg(QWidget* parent = nullptr);

    // An item's image: 0 on, 1 off.
    static int Image(const QTreeWidgetItem* item);
    QTreeWidget* Tree() const { return tree_; }

    // Every item gets image.
    void SetAll(int image);
    // The assignment button id (1003, 1009, 1011, 1013, 1019): a layer item is switched on and
    // its text shown beside the button; a group is refused.
    void OnAssign(int button);
    void OnNewGroup();
    void OnNewLayer();

private:
    QTreeWidget* tree_ = nullptr;
};

} // namespace velmar
