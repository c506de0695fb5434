// Dialog 180 "Darstellungsfolien einstellen": the layers 1..1000 of a layer table in 20 groups
// of 50, switched on and off (mode 0) or chosen as the work layer (mode 1), renamed and found
// through the text prompt. OK sets the work layer and, in mode 0, the layers' visibility; a
// rename takes effect at once. Layer 0 is not shown and keeps its flag.
#pragma once

#include <QString>

#include <string>

#include "platform/appkit/dialog.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace velmar {

class CLayerTable;

class CDarstellungsfolienDlg : public platform::appkit::CDialog {
public:
    CDarstellungsfolienDlg(CLayerTable& layers, QWidget* parent = nullptr);
    // Opens with caption as its title.
    CDarstellungsfolienDlg(CLayerTable& layers, const QString& caption, QWidget* parent = nullptr);

    // 0: a click switches a layer on or off; 1: a click chooses the work layer. Set before
    // running.
    int m_mode = 0;
    // The work layer shown in 1028 (1..1000); the table's at construction.
    int m_work_layer = 1;

    QTreeWidget* Tree() const { return tree_; }
    // The item of layer 1..1000.
    QTreeWidgetItem* LayerItem(int layer) const;

    // 1017: renames the current layer through the text prompt; a group is refused.
    void OnRename();
    // 1018: scrolls to the first layer whose text contains the entered text.
    void OnFind();
    // Gives layer name (CP1252), unless another layer has it; an empty name clears it. True when
    // the name was set.
    bool Rename(QTreeWidgetItem* item, const std::string& name);

    bool OnInitDialog() override;
    void DoDataExchange(platform::appkit::DataExchange& dx) override;
    void OnOK() override;

private:
    void Act(QTreeWidgetItem* item);
    void ShowLayer(QTreeWidgetItem* item);

    CLayerTable& layers_;
    QString caption_;
    QTreeWidget* tree_ = nullptr;
};

} // namespace velmar
