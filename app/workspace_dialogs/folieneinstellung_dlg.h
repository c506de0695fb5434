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

protected:
    // Notes whether a press made an item current, so that a double click switches it once: the
    // press that made it current did, else the double click does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A group switches with all its layers (1 becomes 0, anything else 1); a layer alone.
    void Switch(QTreeWidgetItem* item);

    QTreeWidget* tree_ = nullptr;
    bool pressing_ = false;
    bool press_made_current_ = false;
    bool double_switches_ = false;
};

} // namespace velmar
