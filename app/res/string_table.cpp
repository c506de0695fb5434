// The program's string table: its German texts by id.
#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"

#include "platform/appkit/resources.h"

namespace velmar::res {

namespace {

// Some of these texts are more than display text. CMainFrame::OnInitMenuPopup finds the tips
// submenu and its first item by comparing menu texts with IDS_TIPS_MENU and IDS_TIP_MENU_ITEM
// character for character, "&" included, so a menu that brings its own submenu must spell both
// exactly as here. %1, %2 and %3 mark the places of values and have to survive a rewording. The
// six texts "Fehler beim Zoomen" differ in nothing but their numbers, 130 (zoom in) to 135
// (scroll), so the number is what tells one failure from another.
constexpr platform::appkit::StringResource kStrings[] = {
    {IDS_TIP_MENU_ITEM, "Ti&p des Tages..."},
    {IDS_TIPS_MENU, "&Tips"},
    {IDR_MAINFRAME, "Quendal-CAD"},
    {IDS_SAVE_QUESTION, "Vorhandene Zeichnung speichern ?"},
    {IDS_START_DIRECTORY_FAILED, "Fehler beim wechseln ins Startverzeichnis !"},
    {IDS_CENTRE_PROMPT, "Bildzentrum bestimmen !"},
    {ID_INDICATOR_CAPS, "CAPS"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {IDS_FILE_NOT_FOUND, "Die Datei %1 wurde nicht gefunden."},
    {IDS_WS_INIT_FAILED, "Initialisierung nicht erfolgreich !"},
    {IDS_WS_INIT_DRAWINGS, "Fehler : Initialisierungs (120)"},
    {IDS_WS_INIT_VIEW, "Fehler : Initialisierung (121)"},
    {IDS_WS_EXIT_FAILED, "Fehler : Schliessen der Grafik (188)"},
    {IDS_WS_UPDATE_FAILED, "Fehler beim zeichnen des Bildes !"},
    {IDS_WS_ZOOM_IN, "Fehler beim Zoomen (130) !"},
    {IDS_WS_ZOOM_OUT, "Fehler beim Zoomen (131) !"},
    {IDS_WS_ZOOM_ALL, "Fehler beim Zoomen (132) !"},
    {IDS_WS_ZOOM_WINDOW, "Fehler beim Zoomen (133) !"},
    {IDS_WS_ZOOM_AT, "Fehler beim Zoomen (134) !"},
    {IDS_WS_HEIGHTS_NOT_STORED, "3D-Werte konnten nicht gespeichert werden !"},
    {IDS_WS_SELECT_DRAWING, "(interner Fehler) Select Drawing"},
    {IDS_WS_SCROLL_FAILED, "Fehler beim Zoomen (135) !"},
    {IDS_WS_LAYER_NOT_CHANGED, "Folie konnte nicht geändert werden !"},
    {IDS_WS_COLOR_NOT_CHANGED, "Farbe konnte nicht geändert werden !"},
    {IDS_WS_SAVE_FAILED, "Fehler beim Speichern des Bildes !"},
    {IDS_WS_INFO_NOT_STORED, "Speichern der Bild-Info mißlungen !"},
    {IDS_WS_TEXT_NOT_CHANGED, "Text konnte nicht geändert werden !"},
    {IDS_WS_NOTHING_FOUND, "Kein Element gefunden !"},
    {IDS_WS_SYMBOLS_MISSING, "Symbole nicht gefunden !"},
    {IDS_WS_READ_FAILED, "Fehler beim Lesen des Bildes !"},
    {IDS_OBJDEF_BAD_HEADER, "Fehlerhafte Objektdefinition !"},
    {IDS_OBJDEF_AREA_READ, "Fehler beim Lesen der Flächenobjektdefinition !!"},
    {IDS_OBJDEF_CHANGE_OBJECTS, "Objekte ändern ?"},
    {IDS_OBJDEF_DIM_READ, "Fehler beim Lesen der Bemaßungsobjektdefinition !!"},
    {IDS_OBJDEF_LINE_READ, "Fehler beim Lesen der Linienobjektdefinition !!"},
    {IDS_OBJDEF_MULT_READ, "Fehler beim Lesen der Mulitlineobjektdefinition !!"},
    {IDS_OBJDEF_TOO_MANY, "Zu viele Objektdefinitonen !"},
    {IDS_OBJDEF_NAME_PROMPT, "Objektname"},
    {IDS_OBJDEF_NAME_EMPTY, "Leerer Objektname nicht erlaubt !"},
    {IDS_OBJDEF_NAME_EXISTS, "Objektname bereits vorhanden !"},
    {IDS_OBJDEF_BAD_INDEX, "Objektindex nicht zulässig !"},
    {IDS_OBJDEF_LAST, "Letzte Objektdefinition !"},
    {IDS_OBJDEF_DELETE_OBJECTS, "Objekte in der Zeichnung löschen ?"},
    {IDS_OBJDEF_NOTHING_DELETED, "Es wurde nichts gelöscht !"},
    {IDS_OBJDEF_TEXT_READ, "Fehler beim Lesen der Textobjektdefinition !!"},
    {IDS_TABLE_LINES_NOT_TAKEN,
     "Die Datei %1 enthält %2 Zeile(n), die nicht übernommen werden konnten.\nSie bleibt "
     "unverändert; die Tabelle wird beim Beenden in %3 gespeichert."},
    {IDS_WS_LINE_NOT_STORED, "Linie konnte nicht gespeichert werden !"},
    {IDS_WS_SYMBOL_MISSING, "Symbol nicht vorhanden !"},
    {IDS_WS_CIRCLE_NOT_STORED, "Kreis konnte nicht gespeichert werden !"},
    {IDS_WS_NOT_DELETED, "Elemente konnten nicht gelöscht werden !"},
    {IDS_WS_SYMBOL_NOT_DISSOLVED, "Symbol konnte nicht aufgelöst werden !"},
    {IDS_WS_GUIDE_NOT_STORED, "Fehler beim Erzeugen der Hilfslinie (150) !"},
    {IDS_WS_GUIDES_NOT_DELETED, "Hilfslinien konnten nicht gelöscht werden !"},
    {IDS_WS_NO_GUIDES, "Keine Hilfslinien vorhanden !"},
    {IDS_ROTATION_PROMPT, "Drehwinkel :"},
    {IDS_WS_IMAGE_NOT_READ, "Das Bild konnte nicht gelesen werden !\nEs können nur 256 "
                            "Farb-Bitmaps oder Schwarz-Weiß Bitmaps gelesen werden !"},
    {IDS_WS_RECTANGLE_NOT_STORED, "Rechteck konnte nicht gespeichert werden !"},
    {IDS_WS_ARC_NOT_STORED, "Kreisbogen konnte nicht gespeichert werden !"},
    {IDS_WS_PIE_NOT_STORED, "Kreissegment konnte nicht gespeichert werden !"},
    {IDS_WS_POLYLINE_NOT_STORED, "Polylinie konnte nicht gespeichert werden !"},
    {IDS_WS_AREA_NOT_STORED, "Fläche konnte nicht gespeichert werden !"},
    {IDS_WS_TEXT_NOT_STORED, "Text konnte nicht gespeichert werden !"},
    {IDS_WS_COLLINEAR, "Punkte liegen auf einer Geraden !"},
    {IDS_WS_NO_PARALLEL, "Keine Parallele möglich !"},
    {IDS_WS_PICK_LINE, "Bitte Strecke antippen !"},
    {IDS_SELECT_ANY_PROMPT, "Beliebiges Element antippen"},
    {IDS_SELECT_LINE_PROMPT, "Strecke antippen"},
    {IDS_SELECT_TEXT_NONE, "Kein Text gefunden !"},
    {IDS_SELECT_TEXT_PROMPT, "Text antippen"},
    {IDS_SELECT_AREA_NONE, "Keine Fläche o. Pixelbild gefunden !"},
    {IDS_SELECT_AREA_PROMPT, "Fläche o. Pixelbild am Rand antippen"},
    {IDS_SELECT_SYMBOL_NONE, "Kein Symbol gefunden !"},
    {IDS_SELECT_SYMBOL_PROMPT, "Symbol antippen"},
    {IDS_SELECT_CIRCLE_NONE, "Keinen Kreis o. Kreisbogen gefunden !"},
    {IDS_SELECT_CIRCLE_PROMPT, "Kreis o. Kreisbogen antippen"},
    {IDS_SELECT_WINDOW_NONE, "Keine Elemente komplett im Ausschnitt vorhanden !"},
    {IDS_SELECT_WINDOW_PROMPT, "Ausschnitt definieren "},
    {IDS_SELECT_NO_OBJECTS, "Keine Objekte gefunden !"},
    {IDS_TIP_HEADING, "Wussten Sie schon..."},
    {IDS_TIP_NO_FILE, "Kann das TIP-File nicht finden !!"},
    {IDS_TIP_READ_FAILED, "Probleme beim Lesen der TIP-Datei !"},
    {IDS_COORD_RELATIVE, "Koordinaten (relativ)"},
    {IDS_COORD_POLAR, "Koordinaten (polar)"},
    {IDS_COORD_ANGLE, "Winkel :"},
    {IDS_COORD_LENGTH, "Länge :"},
    {IDS_MAX_POINTS, "Maximale Punktanzahl erreicht !"},
    {IDS_START_POINT_PROMPT, "Startpunkt bestimmen"},
    {IDS_END_POINT_PROMPT, "Endpunkt bestimmen"},
    {IDS_POINT_PROMPT, "Punkt bestimmen"},
    {IDS_LINE_PROMPT, "Linie antippen"},
    {IDS_HORIZONTAL_LENGTH, "Horizontallänge :"},
    {IDS_VERTICAL_LENGTH, "Vertikallänge :"},
    {IDS_PICK_NO_LINE, "Keine Strecke gefunden !"},
};

} // namespace

// Has to run before the main frame is constructed. The frame's constructor may already report
// IDS_START_DIRECTORY_FAILED, its OnCreate loads the text of IDR_MAINFRAME for the window title
// and builds the tool bars from bitmaps, and each opening popup loads the two tips texts. All of
// these look their resources up by id at the moment of use.
void install_resources() {
    // kStrings is a constexpr array at namespace scope, so its rows and the literals they point to
    // last until the program ends. Whoever keeps a pointer to them needs no copy. A table built on
    // the stack here would not give that guarantee.
    platform::appkit::set_string_table(kStrings);
    // Strings and pictures are looked up through separate calls, load_string and load_bitmap, so
    // one id can name one of each: IDR_MAINFRAME is the text "Quendal-CAD" and also the id under
    // which the main tool bar asks for its bitmap.
    install_pictures();
    install_cursors();
}

} // namespace velmar::res
