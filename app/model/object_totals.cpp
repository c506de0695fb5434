// Totals by object definition: each definition's elements selected by their name, measured by
// the engine and counted, one definition after the other.
#include "app/model/object_totals.h"

#include "app/model/drawing_workspace.h"

namespace velmar {

namespace {

constexpr int kLineKind = 2;
constexpr int kAreaKind = 3;

} // namespace

std::vector<ObjectTotal> ObjectTotals(CDrawingWorkspace& ws, int area) {
    CObjDefTable& table = area != 0 ? static_cast<CObjDefTable&>(ws.area_objects)
                                    : static_cast<CObjDefTable&>(ws.line_objects);
    const int kind = area != 0 ? kAreaKind : kLineKind;
    const int current = table.GetCurrentIndex();
    std::vector<ObjectTotal> rows;
    for (int i = 0; i < table.GetCount(); ++i) {
        table.SelectIndex(i);
        const std::string name = table.GetCurrentName();
        if (ws.SelectByDefinitionName(kind, name) == 0)
            continue;
        double total = 0.0;
        if (area != 0)
            Kelvo_pick_inquire_area(&total, &ws.last_status);
        else
            Kelvo_pick_inquire_length(&total, &ws.last_status);
        // Counting also empties the selection for the next definition.
        const int count = ws.CountPickedElements();
        rows.push_back({name, count, total});
    }
    // Viewing totals leaves the definition the file header stores as it was.
    table.SelectIndex(current);
    Kelvo_pick_clear(&ws.last_status);
    return rows;
}

} // namespace velmar
