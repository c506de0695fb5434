// The program's string table: its German texts by id.
#include "app/res/resource_ids.h"

#include "platform/appkit/resources.h"

namespace velmar::res {

namespace {

constexpr platform::appkit::StringResource kStrings[] = {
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
};

} // namespace

void install_resources() {
    platform::appkit::set_string_table(kStrings);
}

} // namespace velmar::res
