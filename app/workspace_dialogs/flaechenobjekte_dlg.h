// Dialog 184 "Flächenobjekte": the area-object definitions with their outline, fill colour and
// fill pattern, layer and heights. A changed definition may be given to the areas already drawn
// with it.
#pragma once

#include "app/workspace_dialogs/objekt_def_dlg.h"

namespace velmar {

class CDrawingWorkspace;
class CObjAreaTable;

class CFlaechenobjekteDlg : public CObjektDefDlg {
public:
    CFlaechenobjekteDlg(CObjAreaTable& table, CDrawingWorkspace& workspace,
                        QWidget* parent = nullptr);

protected:
    // "Objekte ändern ?": Yes makes drawing 1 current and re-applies the definition.
    void DefinitionChanged() override;
    void SetDefaults() override;

private:
    CObjAreaTable& areas_;
    CDrawingWorkspace& workspace_;
};

} // namespace velmar
