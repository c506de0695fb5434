// The drawing totalled by object definition: for every line or area definition, the number of
// elements carrying its name and their total length or area.
#pragma once

#include <string>
#include <vector>

namespace velmar {

class CDrawingWorkspace;

struct ObjectTotal {
    std::string name; // the definition's name (CP1252)
    int count = 0;    // elements bound to it
    double total = 0; // their total length (lines) or area (areas)
};

// One row per definition of the area table (area 1) or the line table (area 0) that has at least
// one element, in definition order. An element counts for a definition when its association
// equals the name as new elements receive it (its first 20 characters), so a name that begins
// another's counts only its own elements. The table's current definition is the same afterwards
// and nothing is selected.
std::vector<ObjectTotal> ObjectTotals(CDrawingWorkspace& ws, int area);

} // namespace velmar
