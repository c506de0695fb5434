// Dialog 192: the drawing totalled by line or area definition, one row per definition with
// elements (name, count, total length or area), sortable by a click on a column header.
#pragma once

#include "app/model/object_totals.h"
#include "platform/appkit/dialog.h"

#include <vector>

class QTreeWidget;

namespace velmar {

class CDrawingWorkspace;

class CObjektInfoDlg : public platform::appkit::CDialog {
public:
    // area 1: the area definitions and their areas; 0: the line definitions and their lengths.
    CObjektInfoDlg(CDrawingWorkspace& workspace, int area, QWidget* parent = nullptr);

    // Sorts the rows by the column (0 name, 1 count, 2 total) unless it is the column sorted last
    // in this opening; what a header click does.
    void OnColumnClick(int column);

protected:
    // Totals the drawing and fills the list in definition order.
    bool OnInitDialog() override;

private:
    // Shows the rows in the order of order_.
    void FillList();

    CDrawingWorkspace& workspace_;
    int area_;
    QTreeWidget* list_ = nullptr;
    std::vector<ObjectTotal> rows_;
    // Row indexes in the order shown.
    std::vector<std::size_t> order_;
    int sorted_column_ = -1;
};

} // namespace velmar
