// The list of the area object definitions and symbols an import needed but did not find.
#pragma once

#include <QWidget>

#include "app/model/name_list.h"
#include "platform/appkit/dialog.h"

class QListWidget;

namespace velmar {

class CFehlendeObjekteDlg : public platform::appkit::CDialog {
public:
    // The lists are not owned and must outlive the dialog.
    CFehlendeObjekteDlg(CNameList* area_objects, CNameList* symbols, QWidget* parent = nullptr);

    // Loading fills list 1074 with the area objects and 1131 with the symbols, in list order.
    void DoDataExchange(platform::appkit::DataExchange& dx) override;

private:
    CNameList* area_objects_;
    CNameList* symbols_;
    QListWidget* area_list_;
    QListWidget* symbol_list_;
};

} // namespace velmar
