// Dialog 182 "Linienobjekte": the line-object definitions with colour, style, width, layer and
// heights. A changed definition may be given to the lines already drawn with it.
#pragma once

#include "app/workspace_dialogs/objekt_def_dlg.h"

namespace velmar {

class CDrawingWorkspace;
class CObjLineTable;

class CLinienobjekteDlg : public CObjektDefDlg {
public:
    CLinienobjekteDlg(CObjLineTable& table, CDrawingWorkspace& workspace,
                      QWidget* parent = nullptr);

protected:
    // "Objekte ändern ?": Yes re-applies the definition to its elements.
    void DefinitionChanged() override;
    void SetDefaults() override;

private:
    CObjLineTable& lines_;
    CDrawingWorkspace& workspace_;
};

} // namespace velmar
