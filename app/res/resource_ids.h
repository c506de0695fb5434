// Ids of the program's string table.
#pragma once

namespace velmar::res {

enum StringId : int {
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

// Registers the program's string table with the application kit (again is harmless).
void install_resources();

} // namespace velmar::res
