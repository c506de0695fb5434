// Ids of the program's string table.
#pragma once

namespace velmar::res {

enum StringId : int {
    // Drawing workspace: engine session, zoom, picking, element write-back and drawing files.
    IDS_WS_INIT_FAILED = 58667,
    IDS_WS_INIT_DRAWINGS = 58668,
    IDS_WS_INIT_VIEW = 58669,
    IDS_WS_EXIT_FAILED = 58670,
    IDS_WS_UPDATE_FAILED = 58671,
    IDS_WS_ZOOM_IN = 58672,
    IDS_WS_ZOOM_OUT = 58673,
    IDS_WS_ZOOM_ALL = 58674,
    IDS_WS_ZOOM_WINDOW = 58675,
    IDS_WS_ZOOM_AT = 58687,
    IDS_WS_HEIGHTS_NOT_STORED = 58688,
    IDS_WS_SELECT_DRAWING = 58689,
    IDS_WS_SCROLL_FAILED = 58693,
    IDS_WS_LAYER_NOT_CHANGED = 58694,
    IDS_WS_COLOR_NOT_CHANGED = 58695,
    IDS_WS_SAVE_FAILED = 58696,
    IDS_WS_INFO_NOT_STORED = 58697,
    IDS_WS_TEXT_NOT_CHANGED = 58701,
    IDS_WS_NOTHING_FOUND = 59000,
    IDS_WS_SYMBOLS_MISSING = 59019,
    IDS_WS_READ_FAILED = 59020,
    IDS_OBJDEF_BAD_HEADER = 59031, // a definition file with a wrong header
    IDS_OBJDEF_AREA_READ = 59032,  // area definitions not readable
    IDS_OBJDEF_CHANGE_OBJECTS = 59033,
    IDS_OBJDEF_DIM_READ = 59034,  // dimension definitions not readable
    IDS_OBJDEF_LINE_READ = 59035, // line definitions not readable
    IDS_OBJDEF_MULT_READ = 59037, // multiline definitions not readable
    IDS_OBJDEF_TOO_MANY = 59038,
    IDS_OBJDEF_NAME_PROMPT = 59039,
    IDS_OBJDEF_NAME_EMPTY = 59040,
    IDS_OBJDEF_NAME_EXISTS = 59041,
    IDS_OBJDEF_BAD_INDEX = 59042,
    IDS_OBJDEF_LAST = 59043,
    IDS_OBJDEF_DELETE_OBJECTS = 59044,
    IDS_OBJDEF_NOTHING_DELETED = 59045,
    IDS_OBJDEF_TEXT_READ = 59049, // text definitions not readable
    // %1 a table file, %2 how many of its lines were not taken, %3 where the table goes at exit
    IDS_TABLE_LINES_NOT_TAKEN = 61740,
};

// Drawing workspace: element creation, deleting, and the three-point refusal.
enum CreateStringId : int {
    IDS_WS_LINE_NOT_STORED = 58676,
    IDS_WS_SYMBOL_MISSING = 58677,
    IDS_WS_CIRCLE_NOT_STORED = 58678,
    IDS_WS_NOT_DELETED = 58679,
    IDS_WS_IMAGE_NOT_READ = 58680,
    IDS_WS_RECTANGLE_NOT_STORED = 58681,
    IDS_WS_ARC_NOT_STORED = 58682,
    IDS_WS_PIE_NOT_STORED = 58683,
    IDS_WS_POLYLINE_NOT_STORED = 58684,
    IDS_WS_AREA_NOT_STORED = 58685,
    IDS_WS_TEXT_NOT_STORED = 58686,
    IDS_WS_COLLINEAR = 59014,
    IDS_WS_NO_PARALLEL = 59015,
    IDS_WS_PICK_LINE = 59016,
    IDS_WS_NO_MULTILINE = 59017,
};

// Symbols and auxiliary lines: dissolving, creating and deleting, and the angle of a turned one.
enum SymbolStringId : int {
    IDS_WS_SYMBOL_NOT_DISSOLVED = 58698,
    IDS_WS_GUIDE_NOT_STORED = 58699,
    IDS_WS_GUIDES_NOT_DELETED = 58700,
    IDS_WS_NO_GUIDES = 59021,
    IDS_ROTATION_PROMPT = 59067, // "Drehwinkel :"
};

// The view's interaction: prompts in status pane 0 and the polygon's limit.
enum ViewInteractionStringId : int {
    IDS_MAX_POINTS = 59024,
    IDS_START_POINT_PROMPT = 59060,
    IDS_END_POINT_PROMPT = 59061,
    IDS_POINT_PROMPT = 59062,
};

// The creation commands' loops: their prompts and the parallel's refused distance.
enum ConstructStringId : int {
    IDS_VALUE_ZERO = 59027,
    IDS_DISTANCE_PROMPT = 59066,
    IDS_ARC_START_PROMPT = 59075,
    IDS_ARC_MIDDLE_PROMPT = 59076,
    IDS_ARC_END_PROMPT = 59077,
    IDS_CENTRE_POINT_PROMPT = 59078,
    IDS_REFERENCE_POINT_PROMPT = 59079,
    IDS_LOWER_LEFT_PROMPT = 59091,
    IDS_UPPER_RIGHT_PROMPT = 59092,
    IDS_UPPER_LEFT_PROMPT = 59093,
};

// The dimensioning commands' prompts.
enum DimensionStringId : int {
    IDS_DIM_FIRST_POINT_PROMPT = 59087,
    IDS_DIM_SECOND_POINT_PROMPT = 59088,
    IDS_DIM_POSITION_PROMPT = 59089,
};

// The modification commands: their prompts and the refused count and factor (the texts without
// a number of their own have ids from 61760 on).
enum ModifyStringId : int {
    IDS_FACTOR_PROMPT = 59070,
    IDS_ROTATE_CENTRE_PROMPT = 59081,
    IDS_SCALE_CENTRE_PROMPT = 59090,
    IDS_LINES_ONLY = 59023,
    IDS_CUTTING_LINE_PROMPT = 59063,
    IDS_TRIMMED_LINE_PROMPT = 59064,
    IDS_COUNT_PROMPT = 61760,
    IDS_COUNT_NOT_POSITIVE = 61761,
    IDS_VECTOR_START_PROMPT = 61762,
    IDS_VECTOR_END_PROMPT = 61763,
    IDS_FACTOR_NOT_POSITIVE = 61764,
    IDS_LAYER_NOT_VALID = 59029,
    IDS_COLOR_NOT_VALID = 59030,
    IDS_LAYER_NAME_EXISTS = 59050,
    IDS_LAYER_NOT_FOUND = 59051,
    IDS_NEW_LAYER_PROMPT = 59071,
    IDS_NEW_LINE_COLOR_PROMPT = 59072, // also the fill colour's prompt
    IDS_PART_SAVE_FAILED = 59025,
};

// The selection loop: the prompt and the not-found text of each selection kind, and the
// selections by the current definitions that found nothing.
enum SelectStringId : int {
    IDS_SELECT_ANY_PROMPT = 59001,
    // 59002 "Keine Strecke gefunden !": IDS_PICK_NO_LINE, shared with the line pick.
    IDS_SELECT_LINE_PROMPT = 59003,
    IDS_SELECT_TEXT_NONE = 59004,
    IDS_SELECT_TEXT_PROMPT = 59005,
    IDS_SELECT_AREA_NONE = 59006,
    IDS_SELECT_AREA_PROMPT = 59007,
    IDS_SELECT_SYMBOL_NONE = 59008,
    IDS_SELECT_SYMBOL_PROMPT = 59009,
    IDS_SELECT_CIRCLE_NONE = 59010,
    IDS_SELECT_CIRCLE_PROMPT = 59011,
    IDS_SELECT_WINDOW_NONE = 59012,
    IDS_SELECT_WINDOW_PROMPT = 59013,
    IDS_SELECT_NO_OBJECTS = 59022,
};

// Tip of the day and about box: dialogs, pictures, controls and texts.
enum TipAboutId : int {
    IDD_INFO = 100,            // about box "Info über Quendal-CAD  Version 1.0"
    IDD_TIP = 117,             // "Tip des Tages"
    IDB_TIP = 116,             // the tip dialog's picture
    IDB_INFO = 210,            // the about box's picture
    IDS_TIP_HEADING = 120,     // "Wussten Sie schon..."
    IDS_TIP_NO_FILE = 121,     // the tip file cannot be opened
    IDS_TIP_READ_FAILED = 122, // the stored position cannot be taken
    IDC_TIP_FRAME = 1000,      // white frame with picture and heading
    IDC_TIP_STARTUP = 1001,    // "&Tips beim Start zeigen"
    IDC_TIP_NEXT = 1002,       // "&Nächster Tip"
    IDC_TIP_TEXT = 1004,       // the tip
};

// Registers the program's string table with the application kit (again is harmless).
void install_resources();

// (install_resources also registers the pictures and the cursors of the program's windows.)

// The program's windows: menus, accelerators, tool bars, the object bar, pictures, cursors and the
// shell's texts.
enum ShellId : int {
    // Resources of the main frame; 128 is also the frame title's string "Quendal-CAD".
    IDR_MAINFRAME = 128, // menu, accelerator table, tool bar 1 and its picture strip
    IDR_ERZEUGEN = 130,  // tool bar "Erzeugen"
    IDR_AENDERN = 138,   // tool bar "Ändern"
    IDR_BEMASSEN = 187,  // tool bar "Bemaßen"
    IDR_ZOOM = 188,      // tool bar "Zoom (Lupe)"
    IDD_OBJECT_BAR = 162,
    IDB_SPLASH = 227,

    // Cursors of the snap modes.
    IDC_SNAP_CURSOR = 149,       // 1: the point itself
    IDC_SNAP_END = 150,          // 4: end point
    IDC_SNAP_MIDDLE = 151,       // 2: middle
    IDC_SNAP_MODE3 = 152,        // 3
    IDC_SNAP_SYMBOL_REF = 153,   // 6: reference point of a symbol
    IDC_SNAP_TEXT_REF = 154,     // 7: reference point of a text
    IDC_SNAP_INTERSECTION = 155, // 8: intersection
    IDC_SNAP_CENTRE = 156,       // 9: centre
    IDC_SNAP_ALONG_LINE = 164,   // 10: along a line

    // Object bar controls.
    IDC_AKT_FOLIE = 1077,
    IDC_OBJ_LINE = 1081,
    IDC_OBJ_AREA = 1082,
    IDC_OBJ_MULT = 1083,
    IDC_OBJ_TEXT = 1084,
    IDC_OBJ_DIM = 1085,
    IDC_OBJ_POINT = 1086,

    // Frame children and standard bars.
    AFX_IDW_TOOLBAR = 59392,
    AFX_IDW_STATUS_BAR = 59393,
    AFX_IDW_DIALOGBAR = 59408,
    AFX_IDW_DOCKBAR_TOP = 59419,
    AFX_IDW_DOCKBAR_LEFT = 59420,
    AFX_IDW_DOCKBAR_RIGHT = 59421,
    AFX_IDW_DOCKBAR_BOTTOM = 59422,

    // Texts.
    IDS_TIP_MENU_ITEM = 119, // "Ti&p des Tages..."
    IDS_TIPS_MENU = 124,     // "&Tips"
    IDS_SAVE_QUESTION = 59026,
    IDS_START_DIRECTORY_FAILED = 59036,
    IDS_CENTRE_PROMPT = 59083,
    ID_INDICATOR_CAPS = 59137,
    ID_INDICATOR_NUM = 59138,
    ID_INDICATOR_SCRL = 59139,
    IDS_FILE_NOT_FOUND = 61729, // %1: the file named on the command line

    // Commands.
    ID_TIP_DES_TAGES = 118,
    ID_ERZEUGEN_STRECKE = 32771,
    ID_ERZEUGEN_POLYGON = 32772,
    ID_ERZEUGEN_VOLLKREIS = 32774,
    ID_ERZEUGEN_KREISBOGEN_3_PUNKTE = 32775,
    ID_ERZEUGEN_KREISBOGEN_MITTELPUNKT = 32776,
    ID_SPLINE_ERZEUGEN = 32778, // no menu item: a picture element from a drawing file
    ID_ERZEUGEN_SYMBOL = 32779,
    ID_ERZEUGEN_BITMAP_ORIGINAL = 32780,
    ID_ERZEUGEN_TEXT = 32781,
    ID_INFO_ELEMENT_ANTIPPEN = 32782,
    ID_ERZEUGEN_FLAECHE = 32783,
    ID_TEXT_MEHRZEILIG_ERZEUGEN = 32784, // no menu item: a sound
    ID_EINSTELLUNGEN_PARAMETER = 32804,
    ID_AENDERN_LOESCHEN = 32807,
    ID_KOPIEREN_VEKTOR = 32808,
    ID_DREHEN_WINKEL = 32809,
    ID_VERSCHIEBEN_VEKTOR = 32810,
    ID_ANSICHT_ERZEUGENLEISTE = 32811,
    ID_ANSICHT_AENDERNLEISTE = 32812,
    ID_ERZEUGEN_RECHTECK = 32813,
    ID_HILFSLINIE_HORIZONTAL = 32814,
    ID_HILFSLINIE_VERTIKAL = 32815,
    ID_HILFSLINIE_GEDREHT = 32816,
    ID_ERZEUGEN_MEHRFACHLINIE = 32817,
    ID_ZOOMEN_ORIGINAL = 32818,
    ID_ZOOMEN_AUSSCHNITT = 32819,
    ID_ZOOMEN_VERGROESSERN = 32820,
    ID_ZOOMEN_VERKLEINERN = 32821,
    ID_ANSICHT_ZOOMLEISTE = 32828,
    ID_AENDERN_TRIMMEN = 32835,
    ID_AKTUELLE_ARBEITSFOLIE = 32837, // in no menu: the layer settings dialog
    ID_IMPORT_DXF = 32839,
    ID_IMPORT_CADDY_PIC = 32840,
    ID_EXPORT_CADDY = 32842,
    ID_VERSCHIEBEN_CURSOR = 32843,
    ID_KOPIEREN_CURSOR = 32844,
    ID_DREHEN_DYNAMISCH = 32845,
    ID_AENDERN_ANSCHLIESSEN = 32848,
    ID_PARALLELE_ERZEUGEN = 32850, // no menu item: a sound
    ID_AENDERN_HINTERGRUND = 32855,
    ID_AENDERN_VORDERGRUND = 32871,
    ID_KREISSEGMENT_3_PUNKTE = 32873,
    ID_KREISSEGMENT_MITTELPUNKT = 32875,
    ID_SYMBOL_ERZEUGEN = 32876,
    ID_ALLES_LOESCHEN = 32877,
    ID_ZEICHNUNG_ZENTRIEREN = 32881,
    ID_FILTER_FOLIEN = 32882,
    ID_FILTER_ELEMENTTYPEN = 32883,
    ID_OBJDEF_PUNKTE = 32904, // in no entry of the main menu
    ID_OBJDEF_STRECKEN = 32905,
    ID_OBJDEF_MULTILINIEN = 32906,
    ID_OBJDEF_FLAECHEN = 32907,
    ID_OBJDEF_BEMASSUNG = 32908,
    ID_OBJDEF_TEXTE = 32909,
    ID_STRECKE_BEMASSEN = 32910,
    ID_KREIS_BEMASSEN = 32911, // in no menu or tool bar: a sound
    ID_KETTENBEMASSUNG_HORIZONTAL = 32917,
    ID_BEMASSUNG_VERTIKAL = 32918,
    ID_KETTENBEMASSUNG_VERTIKAL = 32919,
    ID_BELIEBIGES_BEMASSEN = 32920,
    ID_ERZEUGEN_PARALLELE = 32925,
    ID_ANSICHT_3D = 32926,
    ID_INFO_FLAECHENOBJEKTE = 32933,
    ID_INFO_STRECKENOBJEKTE = 32934,
    ID_AENDERN_SKALIEREN = 32945,
    ID_BILD_NEU_ZEICHNEN = 32958,
    ID_AENDERN_FOLIE = 32962,
    ID_LINIENFARBE_ANTIPPEN = 32963,
    ID_AENDERN_FUELLFARBE = 32964,
    ID_LINIENFARBE_ZUORDNUNG = 32967,
    ID_ERZEUGEN_BITMAP_EINGEPASST = 32969,
    ID_IMPORT_CADDY_SYB = 32970,
    ID_SYMBOL_AUFLOESEN = 32972,
    ID_HILFSLINIEN_LOESCHEN = 32974,
    ID_MULTILINIE_AENDERN = 32976,
    ID_INFO_WEITERE_PRODUKTE = 32985,
    ID_ANSICHT_BEMASSUNGSLEISTE = 32986,
    ID_ANSICHT_OBJEKTAUSWAHL = 32987,
    ID_AENDERN_TEXT = 32988,
    ID_FARBPALETTE = 32989,
    ID_MULTIPLIZIEREN_VEKTOR = 32991,
    ID_N_ECK_SEITENLAENGE = 32993,
    ID_N_ECK_RADIUS = 32994,
    ID_TEXTFONT_ZUORDNUNG = 32996,
    ID_INFO_OBJEKT_SUCHEN = 32999,
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_HELP_FINDER = 57667,
    ID_CONTEXT_HELP = 57669,
    ID_HELP = 57670,
    ID_DEFAULT_HELP = 57671,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_VIEW_TOOLBAR = AFX_IDW_TOOLBAR,
    ID_VIEW_STATUS_BAR = AFX_IDW_STATUS_BAR,
};

// Typed point entry and the pop-up menus of the interaction: the coordinate dialog (163), the
// snap pop-up (menu 145), the selection pop-up (menu 146), their commands, cursors and texts.
enum PointEntryId : int {
    IDD_PUNKTEINGABE = 163,
    IDC_PUNKT_SECOND_VALUE = 1008, // edit: Y, Y offset or length
    IDC_PUNKT_SECOND_LABEL = 1009, // "Y:"
    IDC_PUNKT_FIRST_VALUE = 1030,  // edit: X, X offset or angle
    IDC_PUNKT_GROUP = 1031,        // "Punkteingabe (Absolut)"
    IDC_PUNKT_FIRST_LABEL = 1116,  // "X :"

    IDR_SNAP_POPUP = 145,
    IDR_SELECT_POPUP = 146,

    // Cursors of the selection kinds.
    IDC_SELECT_ANY = 157,
    IDC_SELECT_SYMBOL = 158,
    IDC_SELECT_AREA = 159,
    IDC_SELECT_TEXT = 160,
    IDC_SELECT_LINE = 161,
    IDC_SELECT_CIRCLE = 162,
    IDC_SELECT_WINDOW = 163,

    IDS_COORD_RELATIVE = 59082,    // "Koordinaten (relativ)"
    IDS_COORD_POLAR = 59084,       // "Koordinaten (polar)"
    IDS_COORD_ANGLE = 59085,       // "Winkel :"
    IDS_COORD_LENGTH = 59086,      // "Länge :"
    IDS_LINE_PROMPT = 59065,       // "Linie antippen"
    IDS_HORIZONTAL_LENGTH = 59068, // "Horizontallänge :"
    IDS_VERTICAL_LENGTH = 59069,   // "Vertikallänge :"

    // Menu 145.
    ID_POPUP_CURSOR = 32829,
    ID_POPUP_ENDPUNKT = 32830,
    ID_SNAP_MODE3 = 32831, // no menu item
    ID_POPUP_MITTE = 32832,
    ID_POPUP_PUNKTEINGABE_RELATIV = 32859,
    ID_POPUP_PUNKTEINGABE_ABSOLUT = 32860,
    ID_POPUP_REFERENZPUNKT_SYMBOL = 32861,
    ID_POPUP_REFERENZPUNKT_TEXT = 32862,
    ID_POPUP_SCHNITTPUNKT = 32863,
    ID_POPUP_MITTELPUNKT = 32864,
    ID_POPUP_LAENGE_HORIZONTAL = 32912,
    ID_POPUP_LAENGE_VERTIKAL = 32913,
    ID_POPUP_HORIZONTAL = 32914,
    ID_POPUP_VERTIKAL = 32915,
    ID_POPUP_PUNKTEINGABE_POLAR = 32916,
    ID_POPUP_ENTLANG_EINER_LINIE = 32965,
    ID_POPUP_PUNKTNUMMER = 32997,

    // Menu 146.
    ID_SELECT_STRECKE = 32865,
    ID_SELECT_TEXT = 32866,
    ID_SELECT_FLAECHE = 32867,
    ID_SELECT_SYMBOL = 32868,
    ID_SELECT_KREIS = 32869,
    ID_SELECT_BELIEBIG = 32870,
    ID_SELECT_ALLES = 32935,
    ID_SELECT_LINIENOBJEKT = 32938,
    ID_SELECT_PUNKTOBJEKT = 32939,
    ID_SELECT_FLAECHENOBJEKT = 32940,
    ID_SELECT_MULTILINIENOBJEKT = 32941,
    ID_SELECT_BEMASSUNGSOBJEKT = 32942,
    ID_SELECT_TEXTOBJEKT = 32943,
    ID_SELECT_FOLIEN = 32944,
    ID_SELECT_AUSSCHNITT = 32959,
    ID_SELECT_OBJEKTNAME = 32998,
    ID_SELECT_V_PUNKT = 33003,

    // Interactive picks of one element kind.
    IDS_PICK_NO_LINE = 59002, // "Keine Strecke gefunden !"
    // 59004 and 59008, no text and no symbol: IDS_SELECT_TEXT_NONE, IDS_SELECT_SYMBOL_NONE.
    // 59017 a group that is no multiline: IDS_WS_NO_MULTILINE.
    IDS_PICK_NO_MULTILINE = 59018, // "Keine Multiline gefunden !"
};

// The input prompts without caption: a text (dialog 151) and a number (dialog 164), and the
// texts of the text command that asks through the first.
enum PromptId : int {
    IDD_TEXT_EINGABE = 151,
    IDC_TEXT_EINGABE_EDIT = 1006,
    IDC_TEXT_EINGABE_PROMPT = 1007,
    IDD_WERT_EINGABE = 164,
    IDC_WERT_EINGABE_EDIT = 1032,
    IDC_WERT_EINGABE_PROMPT = 1033,

    IDS_TEXT_PROMPT = 59073,       // "Text :"
    IDS_TEXT_POINT_PROMPT = 59080, // "Referenzpunkt Text bestimmen"
};

// The symbol chooser, dialog 194 "Symbolauswahl": its controls and messages.
enum SymbolChooserId : int {
    IDD_SYMBOLAUSWAHL = 194,
    IDC_SYMBOL_DELETE = 3,        // "&Löschen"
    IDC_SYMBOL_CATEGORY = 1027,   // the ten categories
    IDC_SYMBOL_NAME = 1028,       // the entry, or the name to save under
    IDC_SYMBOL_LIST = 1074,       // the category's symbol files
    IDC_SYMBOL_CANVAS = 1132,     // the preview
    IDC_SYMBOL_NAME_LABEL = 1159, // "Symbolname:" in save mode

    IDS_SYMBOL_NOT_DELETED = 59052,  // "Symbol kann nicht gelöscht werden !"
    IDS_SYMBOL_NAME_MISSING = 59053, // "Bitte Symbolnamen angeben !"
    IDS_SYMBOL_NAME_TAKEN = 59054,   // "Symbolname bereits vergeben ! Überschreiben ?"
    IDS_SYMBOL_NAME_REFUSED = 59055, // "Symbolname nicht erlaubt !"
    IDS_SYMBOL_CHOOSE = 59056,       // "Bitte Symbol auswählen !"
    IDS_SYMBOL_NONE = 59057,         // "Keine Symbole vorhanden !"
};

// The fill-pattern chooser, dialog 211 "Füllmuster".
enum FillPatternChooserId : int {
    IDD_FUELLMUSTER = 211,
    IDC_FILL_PATTERN_CANVAS = 1170, // the samples
};

// The object information list, dialog 192: totals by line or area definition.
enum ObjectInfoId : int {
    IDD_OBJEKT_INFO = 192,
    IDC_OBJEKT_INFO_LIST = 1131, // name, count and total of each definition
};

// The element-kind filter, dialog 179 "Darzustellende Elemente": one check box per kind.
enum KindFilterId : int {
    IDD_DARZUSTELLENDE_ELEMENTE = 179,
    IDC_KIND_LINES = 1029,   // "Strecken"
    IDC_KIND_TEXTS = 1030,   // "Texte"
    IDC_KIND_AREAS = 1031,   // "Flächen"
    IDC_KIND_IMAGES = 1032,  // "Pixelbilder"
    IDC_KIND_SYMBOLS = 1033, // "Symbole"
    IDC_KIND_CIRCLES = 1034, // "Kreise u. Kreisbögen"
};

// The text-font assignment, dialog 221: one list per font slot, 1181 for slot 1 .. 1190.
enum TextfontId : int {
    IDD_TEXTFONT = 221,
    IDC_TEXTFONT_SLOT_FIRST = 1181,
};

// The palette editor, dialog 217 "Farbpalette Einstellung", and the colour choice, dialog 215
// "Farbauswahl".
enum PaletteDialogId : int {
    IDD_FARBAUSWAHL = 215,
    IDD_FARBPALETTE = 217,
    IDC_PALETTE_SAVE = 3,        // " &speichern"
    IDC_PALETTE_LOAD = 4,        // "&lesen"
    IDC_PALETTE_CADDY = 5,       // "&CADdy-RGB lesen"
    IDC_FARBAUSWAHL_LIST = 1020, // "Farbe :"
    IDC_PALETTE_RED = 1028,
    IDC_PALETTE_GREEN = 1029,
    IDC_PALETTE_BLUE = 1030,
    IDC_PALETTE_RED_SLIDER = 1175,
    IDC_PALETTE_GREEN_SLIDER = 1176,
    IDC_PALETTE_BLUE_SLIDER = 1177,
    IDC_PALETTE_ENTRY = 1178, // "Farbnummer :"
    IDC_PALETTE_SWATCH = 1179,
};

// The layer colour dialog 201 "Folien-Farb-Einstellung": ten rows of a layer number and its
// colour list, paged through the layers.
enum LayerColourId : int {
    IDD_FOLIEN_FARB = 201,
    IDC_LAYER_COLOUR_LIST = 1149,  // the first row's list; the rows' lists follow to 1158
    IDC_LAYER_COLOUR_READ = 1168,  // "&Zuordnung lesen"
    IDC_LAYER_COLOUR_BACK = 1167,  // "<<": 100 layers back
    IDC_LAYER_COLOUR_AHEAD = 1173, // ">>": 100 layers on
    IDC_LAYER_COLOUR_NEXT = 1174,  // ">": 10 layers on
    IDC_LAYER_COLOUR_PREV = 1175,  // "<": 10 layers back
    IDC_LAYER_COLOUR_WRITE = 1176, // "Zuordnung &schreiben"
};
// The rows' layer numbers, top to bottom.
inline constexpr int kLayerColourNumberIds[10] = {1159, 1160, 1161, 1162, 1163,
                                                  1164, 1165, 1170, 1171, 1172};

// The layer settings dialog 149 "Folieneinstellung" over its example tree, and the two icons of
// a layer tree's items.
enum LayerSettingsId : int {
    IDD_FOLIENEINSTELLUNG = 149,
    IDI_LAYER_ON = 150,
    IDI_LAYER_OFF = 151,
    IDC_LAYER_TREE = 1002,
    IDC_LAYER_WORK = 1003,      // "&Arbeitsfolie", its item shown in 1004
    IDC_LAYER_TEXT = 1009,      // "&Textfolie", 1010
    IDC_LAYER_HATCH = 1011,     // "&Schraffurfolie", 1012
    IDC_LAYER_AREA = 1013,      // "&Flächenfolie", 1014
    IDC_LAYER_ALL_ON = 1015,    // "&Alle Folien anschalten"
    IDC_LAYER_ALL_OFF = 1016,   // "&Alle Folien ausschalten"
    IDC_LAYER_NEW_GROUP = 1017, // "&Neue Obergruppe"
    IDC_LAYER_NEW_LAYER = 1018, // "Neue &Folie"
    IDC_LAYER_GUIDES = 1019,    // "&Hilfslinien", 1020
};

// The layer display dialog 180 "Darstellungsfolien einstellen" (tree 1002, 1015 and 1016 as
// above).
enum LayerDisplayId : int {
    IDD_DARSTELLUNGSFOLIEN = 180,
    IDC_LAYER_RENAME = 1017,     // "&Folienname ändern"
    IDC_LAYER_FIND = 1018,       // "&Folienname suchen"
    IDC_LAYER_WORK_LAYER = 1028, // "Arbeitsfolie :"
};

} // namespace velmar::res
