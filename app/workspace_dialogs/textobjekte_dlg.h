// Dialog 186 "Textobjekte": the text-object definitions. A changed definition offers to re-apply
// itself to the texts already drawn with it; "&Löschen" deletes without asking.
#pragma once

#include "app/workspace_dialogs/objekt_def_dlg.h"

namespace velmar {

class CDrawingWorkspace;
class CObjTextTable;

enum TextobjekteControl : int {
    IDD_TEXTOBJEKTE = 186,
    IDC_TEXTOBJ_HEIGHT = 1013,     // "Buchstabenhöhe :"
    IDC_TEXTOBJ_FRAME = 1016,      // "Mit Rahmen"
    IDC_TEXTOBJ_FONT = 1017,       // "Textfont :"
    IDC_TEXTOBJ_COLOUR = 1018,     // "Textfarbe :"
    IDC_TEXTOBJ_LAYER = 1045,      // "Folie"
    IDC_TEXTOBJ_BACKGROUND = 1115, // "Hintergrundfarbe :", with "Ohne"
    IDC_TEXTOBJ_JUSTIFY = 1123,    // the nine options "u.L." .. "o.R.", 1123..1131
};

class CTextobjekteDlg : public CObjektDefDlg {
public:
    CTextobjekteDlg(CObjTextTable& table, CDrawingWorkspace& workspace, QWidget* parent = nullptr);

protected:
    // "Objekte ändern ?"; Yes gives the texts of the definition its attributes.
    void DefinitionChanged() override;
    void SetDefaults() override;

private:
    CObjTextTable& texts_;
    CDrawingWorkspace& workspace_;
};

} // namespace velmar
