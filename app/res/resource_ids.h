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

} // namespace velmar::res
