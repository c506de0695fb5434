// The main frame's menu bars 128, 129 and 149 and accelerator table 128; the pop-up menus 145
// and 146 of the interaction.
#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"

#include <vector>

namespace velmar::res {

namespace {

using platform::appkit::AccelEntry;
using platform::appkit::MenuEntry;

// A null text, not the zero id, is what marks a separator: headings that open a submenu carry id 0
// as well.
constexpr const char* kSeparator = nullptr;

// The tree is written flat: each entry gives its level, its text and its command, and a text with
// id 0 is a heading whose items follow one level deeper. "&Import" at level 1 thus holds "&CADdy"
// at level 2, which holds "&PIC" at level 3. Order is structure here, and moving a line can move
// it into another submenu. with_insertions also finds its places in this table by command id, so a
// command used as a place must stand here exactly once.
constexpr MenuEntry kMainMenu[] = {
    {0, "&Datei", 0},
    {1, "&Neu\tStrg+N", ID_FILE_NEW},
    {1, "Ö&ffnen...\tStrg+O", ID_FILE_OPEN},
    {1, "S&peichern\tStrg+S", ID_FILE_SAVE},
    {1, kSeparator, 0},
    {1, "&Import", 0},
    {2, "&CADdy", 0},
    {3, "&PIC", ID_IMPORT_CADDY_PIC},
    {3, "&SYB", ID_IMPORT_CADDY_SYB},
    {2, "&DXF", ID_IMPORT_DXF},
    {2, "&SICAD", ID_IMPORT_SICAD},
    {1, kSeparator, 0},
    {1, "&Drucken...\tStrg+P", ID_FILE_PRINT},
    {1, "Drucker&einrichtung...", ID_FILE_PRINT_SETUP},
    {1, kSeparator, 0},
    {1, "&Beenden", ID_APP_EXIT},

    {0, "&Bearbeiten", 0},
    {1, "&Löschen rückgängig\tStrg+Z", ID_EDIT_UNDO},
    {1, kSeparator, 0},
    {1, "&Symbol erzeugen", ID_SYMBOL_ERZEUGEN},
    {1, "Symbol &auflösen", ID_SYMBOL_AUFLOESEN},
    {1, kSeparator, 0},
    {1, "&Hilfslinien löschen", ID_HILFSLINIEN_LOESCHEN},
    {1, kSeparator, 0},
    {1, "&Multilinie ändern", ID_MULTILINIE_AENDERN},

    {0, "&Filter", 0},
    {1, "Folien", ID_FILTER_FOLIEN},
    {1, "Elementtypen", ID_FILTER_ELEMENTTYPEN},

    {0, "Ein&stellungen", 0},
    {1, "&Parameter", ID_EINSTELLUNGEN_PARAMETER},
    {1, "&Obektdefinition", 0},
    {2, "&Strecken", ID_OBJDEF_STRECKEN},
    {2, "&Multilinien", ID_OBJDEF_MULTILINIEN},
    {2, "&Flächen", ID_OBJDEF_FLAECHEN},
    {2, "&Bemaßung", ID_OBJDEF_BEMASSUNG},
    {2, "&Texte", ID_OBJDEF_TEXTE},
    {1, "&Globale Einstellungen", 0},
    {2, "&Farbpalette", ID_FARBPALETTE},
    {2, "&Textfont-Zuordnung", ID_TEXTFONT_ZUORDNUNG},

    {0, "&Erzeugen", 0},
    {1, "&Strecke", ID_ERZEUGEN_STRECKE},
    {1, "&Polygon", ID_ERZEUGEN_POLYGON},
    {1, "&Rechteck", ID_ERZEUGEN_RECHTECK},
    {1, "&Kreis", 0},
    {2, "&Vollkreis", ID_ERZEUGEN_VOLLKREIS},
    {2, "&Kreisbogen 3 Punkte", ID_ERZEUGEN_KREISBOGEN_3_PUNKTE},
    {2, "Kreisbogen &Mittelpunkt", ID_ERZEUGEN_KREISBOGEN_MITTELPUNKT},
    {1, "S&ymbol", ID_ERZEUGEN_SYMBOL},
    {1, "Bitma&p", 0},
    {2, "&Originalgröße", ID_ERZEUGEN_BITMAP_ORIGINAL},
    {2, "&Bitmap eingepasst", ID_ERZEUGEN_BITMAP_EINGEPASST},
    {1, "&Fläche", ID_ERZEUGEN_FLAECHE},
    {1, "&Text", ID_ERZEUGEN_TEXT},
    {1, "&Hilfslinie", 0},
    {2, "&Horizontal", ID_HILFSLINIE_HORIZONTAL},
    {2, "&Vertikal", ID_HILFSLINIE_VERTIKAL},
    {2, "&Gedreht", ID_HILFSLINIE_GEDREHT},
    {1, "&Mehrfachlinie", ID_ERZEUGEN_MEHRFACHLINIE},
    {1, "&Parallele", ID_ERZEUGEN_PARALLELE},
    {1, "&n-Eck", 0},
    {2, "über &Seitenlänge", ID_N_ECK_SEITENLAENGE},
    {2, "über &Radius", ID_N_ECK_RADIUS},

    {0, "&Ändern", 0},
    {1, "&Löschen", ID_AENDERN_LOESCHEN},
    {1, kSeparator, 0},
    {1, "&Verschieben", 0},
    {2, "über &Vektor", ID_VERSCHIEBEN_VEKTOR},
    {2, "per &Cursor", ID_VERSCHIEBEN_CURSOR},
    {1, "&Kopieren", 0},
    {2, "per &Vektor", ID_KOPIEREN_VEKTOR},
    {2, "mit &Cursor", ID_KOPIEREN_CURSOR},
    {1, "&Drehen", 0},
    {2, "&Winkel eingeben", ID_DREHEN_WINKEL},
    {2, "&Dynamisch per Cursor", ID_DREHEN_DYNAMISCH},
    {1, "&Skalieren", ID_AENDERN_SKALIEREN},
    {1, "&Trimmen", ID_AENDERN_TRIMMEN},
    {1, "&Anschließen", ID_AENDERN_ANSCHLIESSEN},
    {1, kSeparator, 0},
    {1, "&Vordergrund", ID_AENDERN_VORDERGRUND},
    {1, "&Hintergrund", ID_AENDERN_HINTERGRUND},
    {1, kSeparator, 0},
    {1, "F&olie", ID_AENDERN_FOLIE},
    {1, "&Linienfarbe ", 0},
    {2, "&Antippen", ID_LINIENFARBE_ANTIPPEN},
    {2, "&Farbzuordnung", ID_LINIENFARBE_ZUORDNUNG},
    {1, "&Füllfarbe", ID_AENDERN_FUELLFARBE},
    {1, kSeparator, 0},
    {1, "&Text", ID_AENDERN_TEXT},
    {1, kSeparator, 0},
    {1, "&Multiplizieren", 0},
    {2, "über &Vektor", ID_MULTIPLIZIEREN_VEKTOR},
    {1, kSeparator, 0},

    {0, "&Zoomen", 0},
    {1, "&Original", ID_ZOOMEN_ORIGINAL},
    {1, "&Ausschnitt", ID_ZOOMEN_AUSSCHNITT},
    {1, "&Vergrößern", ID_ZOOMEN_VERGROESSERN},
    {1, "Ver&kleinern", ID_ZOOMEN_VERKLEINERN},

    {0, "&Ansicht", 0},
    {1, "&Symbolleiste", ID_VIEW_TOOLBAR},
    {1, "S&tatusleiste", ID_VIEW_STATUS_BAR},
    {1, "&Erzeugenleiste", ID_ANSICHT_ERZEUGENLEISTE},
    {1, "&Ändernleiste", ID_ANSICHT_AENDERNLEISTE},
    {1, "&ZoomLeiste", ID_ANSICHT_ZOOMLEISTE},
    {1, "&Bemaßungsleiste", ID_ANSICHT_BEMASSUNGSLEISTE},
    {1, "&Objektauswahl", ID_ANSICHT_OBJEKTAUSWAHL},
    {1, kSeparator, 0},
    {1, "&3D-Darstellung", ID_ANSICHT_3D},

    {0, "&Information", 0},
    {1, "Flächenobjekte", ID_INFO_FLAECHENOBJEKTE},
    {1, "&Streckenobjekte", ID_INFO_STRECKENOBJEKTE},
    {1, kSeparator, 0},
    {1, "&Element antippen", ID_INFO_ELEMENT_ANTIPPEN},
    {1, "&Objekt suchen", ID_INFO_OBJEKT_SUCHEN},
    {1, kSeparator, 0},
    {1, "&Weitere Produkte", ID_INFO_WEITERE_PRODUKTE},

    {0, "&?", 0},
    {1, "&Hilfethemen", ID_HELP_FINDER},
    {1, kSeparator, 0},
    {1, "Inf&o über Velmar...", ID_APP_ABOUT},
};

// The part of a menu text behind the tab only shows a shortcut; the key itself is bound here, so a
// change must be made in both tables. A command may have several keys, as undo has Ctrl+Z and
// Alt+Backspace. Cut, copy, paste, the pane switches and the two help keys have no entry in
// kMainMenu. A key without modifier is wrapped in QKeyCombination to get the type that the
// combined ones have.
constexpr AccelEntry kMainAccelerators[] = {
    {Qt::CTRL | Qt::Key_N, ID_FILE_NEW},         {Qt::CTRL | Qt::Key_O, ID_FILE_OPEN},
    {Qt::CTRL | Qt::Key_S, ID_FILE_SAVE},        {Qt::CTRL | Qt::Key_P, ID_FILE_PRINT},
    {Qt::CTRL | Qt::Key_Z, ID_EDIT_UNDO},        {Qt::ALT | Qt::Key_Backspace, ID_EDIT_UNDO},
    {Qt::CTRL | Qt::Key_X, ID_EDIT_CUT},         {Qt::SHIFT | Qt::Key_Delete, ID_EDIT_CUT},
    {Qt::CTRL | Qt::Key_C, ID_EDIT_COPY},        {Qt::CTRL | Qt::Key_Insert, ID_EDIT_COPY},
    {Qt::CTRL | Qt::Key_V, ID_EDIT_PASTE},       {Qt::SHIFT | Qt::Key_Insert, ID_EDIT_PASTE},
    {QKeyCombination(Qt::Key_F6), ID_NEXT_PANE}, {Qt::SHIFT | Qt::Key_F6, ID_PREV_PANE},
    {Qt::SHIFT | Qt::Key_F1, ID_CONTEXT_HELP},   {QKeyCombination(Qt::Key_F1), ID_HELP},
};

// Menu 145: how the next point is caught, the locks and the typed entries.
constexpr MenuEntry kSnapPopup[] = {
    {0, "&Cursor", ID_POPUP_CURSOR},
    {0, "&Endpunkt", ID_POPUP_ENDPUNKT},
    {0, "&Mitte", ID_POPUP_MITTE},
    {0, "&Referenzpunkt", 0},
    {1, "&Symbol", ID_POPUP_REFERENZPUNKT_SYMBOL},
    {1, "&Text", ID_POPUP_REFERENZPUNKT_TEXT},
    {0, "&Schnittpunkt", ID_POPUP_SCHNITTPUNKT},
    {0, "Mittelpun&kt", ID_POPUP_MITTELPUNKT},
    {0, "Entlang einer &Linie", ID_POPUP_ENTLANG_EINER_LINIE},
    {0, kSeparator, 0},
    {0, "&Horizontal", ID_POPUP_HORIZONTAL},
    {0, "&Vertikal", ID_POPUP_VERTIKAL},
    {0, kSeparator, 0},
    {0, "&Punkteingabe", 0},
    {1, "&Absolut", ID_POPUP_PUNKTEINGABE_ABSOLUT},
    {1, "&Relativ", ID_POPUP_PUNKTEINGABE_RELATIV},
    {1, "&Polar", ID_POPUP_PUNKTEINGABE_POLAR},
    {0, "Länge eingeben", 0},
    {1, "&Horizontal", ID_POPUP_LAENGE_HORIZONTAL},
    {1, "&Vertikal", ID_POPUP_LAENGE_VERTIKAL},
    {0, "&Punktnummer", ID_POPUP_PUNKTNUMMER},
};

// Menu 146: the element kinds the selection loop picks and the other ways of selecting. The
// items of "&Aktuelle Objekte" get the current definitions' names when the menu is shown.
constexpr MenuEntry kSelectPopup[] = {
    {0, "&Beliebiges Element", ID_SELECT_BELIEBIG},
    {0, "&Strecke", ID_SELECT_STRECKE},
    {0, "&Text", ID_SELECT_TEXT},
    {0, "&Fläche/Pixelbild", ID_SELECT_FLAECHE},
    {0, "&Symbol", ID_SELECT_SYMBOL},
    {0, "&Kreis/Kreisbogen", ID_SELECT_KREIS},
    {0, "&Alles", ID_SELECT_ALLES},
    {0, "&Aktuelle Objekte", 0},
    {1, "&Flächenobjekt", ID_SELECT_FLAECHENOBJEKT},
    {1, "&Linien", ID_SELECT_LINIENOBJEKT},
    {1, "&Punktobjekt", ID_SELECT_PUNKTOBJEKT},
    {1, "&Textobjekt", ID_SELECT_TEXTOBJEKT},
    {1, "&Bemaßungsobjekt", ID_SELECT_BEMASSUNGSOBJEKT},
    {1, "&Multilinienobjekte", ID_SELECT_MULTILINIENOBJEKT},
    {0, "&Folien", ID_SELECT_FOLIEN},
    {0, "A&usschnitt", ID_SELECT_AUSSCHNITT},
    {0, "&Objektname", ID_SELECT_OBJEKTNAME},
    {0, "V-Punkt", ID_SELECT_V_PUNKT},
};

// Bars 129 and 149 are menu 128 with items more: each run of entries follows the entry of a
// command (with its submenu, should it have one), its levels as they stand in the bar.
struct Insertion {
    // Must be a real command, never 0: separators and headings all have id 0, and the run would be
    // repeated behind each of them. An id that kMainMenu does not have inserts nothing and gives
    // no error.
    int after; // command id
    // Only a view of one of the constant arrays below; with_insertions copies the entries out of
    // it.
    std::span<const MenuEntry> entries;
};

// Placed behind the level 2 entry "&SICAD", the heading's level 1 ends the import submenu, so
// export becomes import's neighbour in the file menu with its own two items.
constexpr MenuEntry kExportMenu[] = {
    {1, "&Export", 0},
    {2, "&CADdy", ID_EXPORT_CADDY},
    {2, "&DXF", ID_EXPORT_DXF},
};
// Level 2 keeps both entries inside the import submenu, between "&DXF" and "&SICAD".
constexpr MenuEntry kMoreImports[] = {
    {2, "&Koordinatendatei", ID_IMPORT_KOORDINATENDATEI},
    {2, "&Asc", ID_IMPORT_ASC},
};
// Stays at level 1 of the change menu, between "&Trimmen" and "&Anschließen".
constexpr MenuEntry kChamfer[] = {{1, "&Fasen", ID_AENDERN_FASEN}};
// Starts at level 0 and so opens a menu of its own in the bar. It has to follow the last entry of
// another menu: placed in the middle of one, it would take over the entries that come after it.
// Reading the coordinate file is the same command that kMoreImports offers for bar 129.
constexpr MenuEntry kSurveyMenu[] = {
    {0, "&V2-Punkt", 0},
    {1, "&Erzeugen", ID_V2_ERZEUGEN},
    {1, "&Suchen", ID_V2_SUCHEN},
    {1, "&Verschieben", ID_V2_VERSCHIEBEN},
    {1, "&Löschen", ID_V2_LOESCHEN},
    {1, "&Nummer ändern", ID_V2_NUMMER_AENDERN},
    {1, "&Gestaltung ändern", ID_V2_GESTALTUNG_AENDERN},
    {1, kSeparator, 0},
    {1, "&Koordinatendatei lesen", ID_IMPORT_KOORDINATENDATEI},
    {1, "&Koordinatendatei schreiben", ID_V2_KOORDINATENDATEI_SCHREIBEN},
    {1, kSeparator, 0},
    {1, "Daten anzeigen", ID_V2_DATEN_ANZEIGEN},
};

// Adds 2 + 3 + 1 = 6 entries. The order of the rows does not matter while their commands differ;
// two rows with the same command would put their runs in row order.
constexpr Insertion kBar129[] = {
    {ID_IMPORT_DXF, kMoreImports},
    {ID_IMPORT_SICAD, kExportMenu},
    {ID_AENDERN_TRIMMEN, kChamfer},
};
// Adds 3 + 12 = 15 entries. The survey menu goes behind the last entry of "&Information" and so
// comes to stand just before "&?".
constexpr Insertion kBar149[] = {
    {ID_IMPORT_SICAD, kExportMenu},
    {ID_INFO_WEITERE_PRODUKTE, kSurveyMenu},
};

// Builds a bar by copying kMainMenu and slipping each run in directly behind its command. The
// commands used as places are plain entries without a submenu, so no submenu is torn from its
// heading.
std::vector<MenuEntry> with_insertions(std::span<const Insertion> insertions) {
    std::vector<MenuEntry> bar;
    // Room for the longest addition, the 15 entries of bar 149. A longer one would still work and
    // only cost a reallocation.
    bar.reserve(std::size(kMainMenu) + 16);
    // The loop walks the constant table and not the growing bar, so appending cannot invalidate
    // the iteration, and inserted entries are never themselves taken as places for further runs.
    for (const MenuEntry& e : kMainMenu) {
        // The entry goes in before the runs are looked up, because a run must follow its command.
        bar.push_back(e);
        // All insertions are tried for each entry, without stopping at the first match, so several
        // runs may share one command.
        for (const Insertion& i : insertions)
            if (e.id == i.after)
                bar.insert(bar.end(), i.entries.begin(), i.entries.end());
    }
    // The bar is handed over by value. Whoever gives out spans of it must keep the vector alive
    // and unchanged.
    return bar;
}

// Menu 148: the 3-D dialog's views.
constexpr MenuEntry kView3DMenu[] = {
    {0, "&Ansicht", 0},
    {1, "&Oben", ID_3D_OBEN},
    {1, "&Unten", ID_3D_UNTEN},
    {1, "&Rechts", ID_3D_RECHTS},
    {1, "&Links", ID_3D_LINKS},
    {1, "&Vorne", ID_3D_VORNE},
    {1, "&Hinten", ID_3D_HINTEN},
    {1, kSeparator, 0},
    {1, "&Winkel eingeben", ID_3D_WINKEL_EINGEBEN},
};

} // namespace

// The plain bar, the same entries that main_menu_bar gives for an id it has no variant for.
std::span<const MenuEntry> main_menu() {
    return kMainMenu;
}

// Picks the bar for a menu id. The returned span does not own its entries, but they all have
// static storage, so it may be kept.
std::span<const MenuEntry> main_menu_bar(int id) {
    // Both variants are built on the first call, whichever id is asked for, and then stay as they
    // are. As local statics they outlive the call; ordinary locals would leave the caller with a
    // dangling span.
    static const std::vector<MenuEntry> bar129 = with_insertions(kBar129);
    static const std::vector<MenuEntry> bar149 = with_insertions(kBar149);
    switch (id) {
    case kMenuBar129:
        return bar129;
    case kMenuBar149:
        return bar149;
    // Bar 128 comes through here, and so does an unknown id, which gets the plain bar instead of
    // an error.
    default:
        return kMainMenu;
    }
}

// Takes no bar id: there is one set of keys, with no variant for the entries that bars 129 and 149
// add.
std::span<const AccelEntry> main_accelerators() {
    return kMainAccelerators;
}

// Level 0 entries are the items of the pop-up itself here, while in the bars level 0 is a heading.
// Submenus such as "&Referenzpunkt" therefore start at level 1.
std::span<const MenuEntry> snap_popup_menu() {
    return kSnapPopup;
}

// The table is constant, so names that are filled in on showing have to go into the menu built
// from it; the command ids tell which item is which.
std::span<const MenuEntry> select_popup_menu() {
    return kSelectPopup;
}

// Laid out as a bar and not as a pop-up: its single level 0 entry is the heading of the one menu.
std::span<const MenuEntry> view3d_menu() {
    return kView3DMenu;
}

} // namespace velmar::res
