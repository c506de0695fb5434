// Dialog 191 "Punktobjekte": the point-object definitions with their point-number and
// point-height labels and their point symbol. Changes are stored, never re-applied to the points
// already drawn; "&Löschen" asks "Objekte in der Zeichnung löschen ?" first.
#pragma once

#include "app/workspace_dialogs/symbol_objekt_def_dlg.h"

namespace velmar {

class CObjPntTable;

enum PunktobjekteControl : int {
    IDD_PUNKTOBJEKTE = 191,
    IDC_PNTOBJ_NUMBER_HEIGHT = 1013, // "Punktnummer": "Buchstabenhöhe :"
    IDC_PNTOBJ_NUMBER_WIDTH = 1014,  // "Buchstabenbreite :"
    IDC_PNTOBJ_ELEV_HEIGHT = 1015,   // "Punkthöhe": "Buchstabenhöhe :"
    IDC_PNTOBJ_ELEV_WIDTH = 1016,    // "Buchstabenbreite :"
    IDC_PNTOBJ_NUMBER_FONT = 1017,   // "Textfont :"
    IDC_PNTOBJ_NUMBER_COLOUR = 1018, // "Textfarbe :"
    IDC_PNTOBJ_ELEV_COLOUR = 1019,   // "Textfarbe :"
    IDC_PNTOBJ_ELEV_FONT = 1020,     // "Textfont :"
    IDC_PNTOBJ_SHOW_ELEV = 1030,     // "Anzeigen"
    IDC_PNTOBJ_NUMBER_BG = 1115,     // "Hintergrundfarbe :", with "Ohne"
    IDC_PNTOBJ_ELEV_BG = 1116,       // "Hintergrundfarbe :", with "Ohne"
    IDC_PNTOBJ_NUMBER_X = 1117,      // "Abstand X:"
    IDC_PNTOBJ_NUMBER_Y = 1118,      // "Abstand Y:"
    IDC_PNTOBJ_ELEV_X = 1119,        // "Abstand X:"
    IDC_PNTOBJ_ELEV_Y = 1120,        // "Abstand Y:"
    IDC_PNTOBJ_LAYER = 1121,         // "Folie"
    IDC_PNTOBJ_SYMBOL = 1122,        // "Punktsymbol"
    IDC_PNTOBJ_SHOW_NUMBER = 1128,   // "Anzeigen"
    IDC_PNTOBJ_SYMBOL_NAME = 1204,   // the point symbol
};

class CPunktobjekteDlg : public CSymbolObjektDefDlg {
public:
    CPunktobjekteDlg(CObjPntTable& table, CDrawingWorkspace& workspace, QWidget* parent = nullptr);

protected:
    void SetDefaults() override;

private:
    CObjPntTable& points_;
};

} // namespace velmar
