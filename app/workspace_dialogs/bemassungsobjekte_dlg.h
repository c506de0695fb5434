// Dialog 188 "Bemaßungsobjekte": the dimension-object definitions with their dimension line,
// distances, dimension text and boundary symbol. Changes are stored, never re-applied to the
// dimensions already drawn; "&Löschen" deletes without asking.
#pragma once

#include "app/workspace_dialogs/symbol_objekt_def_dlg.h"

namespace velmar {

class CObjBemTable;

enum BemassungsobjekteControl : int {
    IDD_BEMASSUNGSOBJEKTE = 188,
    IDC_BEMOBJ_TEXT_HEIGHT = 1013, // "Buchstabenhöhe :"
    IDC_BEMOBJ_TEXT_FONT = 1017,   // "Textfont :"
    IDC_BEMOBJ_TEXT_COLOUR = 1018, // "Textfarbe :"
    // 1019..1021: the line attributes of the base, "Maßlinienattribute".
    IDC_BEMOBJ_SYMBOL_NAME = 1028, // the boundary symbol, read only
    IDC_BEMOBJ_TO_POINT = 1029,    // "Zum Punkt ziehen"
    IDC_BEMOBJ_ALIGN = 1030,       // "Symbole ausrichten"
    IDC_BEMOBJ_TEXT_BG = 1115,     // "Hintergrundfarbe :", with "Ohne"
    IDC_BEMOBJ_BELOW = 1117,       // "unten:"
    IDC_BEMOBJ_ABOVE = 1118,       // "oben:"
    IDC_BEMOBJ_SIDE = 1119,        // "links/rechts:"
    IDC_BEMOBJ_TEXT_GAP = 1120,    // "Text  zur Maßlinie:"
    IDC_BEMOBJ_LAYER = 1121,       // "Folie"
    IDC_BEMOBJ_SYMBOL = 1122,      // "Grenzsymbol"
};

class CBemassungsobjekteDlg : public CSymbolObjektDefDlg {
public:
    CBemassungsobjekteDlg(CObjBemTable& table, CDrawingWorkspace& workspace,
                          QWidget* parent = nullptr);

protected:
    void SetDefaults() override;

private:
    CObjBemTable& dimensions_;
};

} // namespace velmar
