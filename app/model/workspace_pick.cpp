// Picking at a point with the snap modes, the pick of one kind of element, and the element
// record's inquiry and write-back.
#include "app/model/drawing_workspace.h"

namespace velmar {

// ---- Snapping pick ----

// ---- Inquiry and write-back ----

} // namespace velmar
