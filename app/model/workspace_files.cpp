// Drawing files and the view record, the engine drawing slots, the sheet extents and the grid.
#include "app/model/drawing_workspace.h"

#include "app/model/plane_geometry.h"

namespace velmar {

// ---- Grid ----

void CDrawingWorkspace::GridPointAt(int x, int y, kelvo_point& world) {
    kelvo_point at{0.0, 0.0};
    Kelvo_view_to_world(x, y, &at, &last_status);
    world = geometry::GridPointAt(at, grid_step_x, grid_step_y);
}

} // namespace velmar
