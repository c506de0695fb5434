// The drawing's aids that are not drawing content: the grid with its "Grid" element in the
// background list and rounding to it, the fixed snap points and the display filter.
//
// Every operation takes the drawing first and answers 1 for a null drawing unless its comment
// says otherwise.
#pragma once

#include "engine/core/drawing.h"
#include "engine/core/element.h"
#include "engine/core/geometry.h"

#include <cstdint>

namespace kelvo {

// Status answers of the grid, snap-point and filter operations.
enum kv_grid_status : int {
    KV_GRID_OK = 0,
    KV_GRID_NO_SNAP_POINTS = 7, // none there, none fit, or no memory
    KV_GRID_BAD_VALUE = 10,
    KV_GRID_NO_WINDOW_MODE = 11,
    KV_GRID_BAD_STEP = 33, // also: no grid element to show or hide
    KV_GRID_NO_CONTEXT = 102,
};

// The name of the grid element in the background list.
inline constexpr char KV_GRID_NAME[] = "Grid";

// ---- Grid ------------------------------------------------------------------------------------

// 33 when a step is not greater than 0 (nothing stored); else stores the four values, rebuilds
// the grid element, 0.
int drawing_set_grid(kv_drawing* drawing, double origin_x, double origin_y, double step_x,
                     double step_y);
// The origin and the steps (as a point: step x, step y); either may be null; 0.
int drawing_get_grid(const kv_drawing* drawing, kv_point* origin, kv_point* steps);
// Stores each of colour, type and limit that is 0 or more; 10 when all three are negative;
// else rebuilds the grid element, 0.
int drawing_set_grid_style(kv_drawing* drawing, int color, int type, int limit);
// 11 without window mode in the init flags. The grid counts as shown only for on value 1; the
// element is rebuilt, then shown (on value above 0) or hidden; 33 when there is no element
// named "Grid" in the background list, else 0.
int drawing_show_grid(kv_drawing* drawing, int on, int init_flags);
// Builds or changes the "Grid" element of the background list from the settings and the
// drawing bounds, the steps coarsened so that about `limit` steps fit across. 0 when the grid is
// not shown (nothing done), else 1; also 0 for a null drawing.
int grid_element_build(kv_drawing* drawing);
// Appends the element to the background list, projects it for the view and names it
// (replacing a name); 1 when the name was set, else 0 (also for a null drawing or element).
int drawing_append_named(kv_drawing* drawing, kv_element* element, const char* name);
// The point rounded to the grid as set (halves away from zero); 1.
int drawing_snap_to_grid(const kv_drawing* drawing, const kv_point& point, kv_point* out);
// Device to world; with pick-type bit value 2 the world point is rounded to the grid and the
// device point replaced by its projection; 0 (without view the world point is not written).
int drawing_view_to_world_grid(const kv_drawing* drawing, kv_device_point* device, kv_point* world);

// ---- Fixed snap points -----------------------------------------------------------------------

// Appends n points behind the stored ones and marks the drawing modified; 0. 7 (nothing
// changed) for a negative n, a total above 255, missing points or no memory.
int drawing_add_snappoints(kv_drawing* drawing, int n, const kv_point* points);
// *count in: the room of the array, out: the number copied (the smaller of room and stored
// count); 7 with *count 0 when that is below 1, else 0.
int drawing_get_snappoints(const kv_drawing* drawing, int* count, kv_point* points);
// 7 when there are none; else frees them and marks the drawing modified, 0.
int drawing_remove_snappoints(kv_drawing* drawing);
// Marks each snap point with a dotted 5 x 5 pixel square in the view's colour 1 straight onto
// the view's device context (gone with the next redraw). 7 when there are none, 102 without
// device context, else 0.
int drawing_show_snappoints(kv_drawing* drawing);

// ---- Display filter --------------------------------------------------------------------------

// 10 (nothing stored) for a type below -1, a layer or group outside -1..31999 or a name
// condition below -1; else stores the seven values and applies the filter to the element list
// down to 20 levels of containers, 0. Nothing is redrawn, the drawing is not marked modified.
int drawing_set_filter(kv_drawing* drawing, int action, int mode, int type, int layer, int group,
                       int name_condition, std::uint32_t mask);
// The stored values, the 16-bit ones sign-extended; any output may be null; 0.
int drawing_get_filter(const kv_drawing* drawing, int* action, int* mode, int* type, int* layer,
                       int* group, int* name_condition, std::uint32_t* mask);

} // namespace kelvo
