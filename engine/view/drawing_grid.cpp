// The grid settings of a drawing, its "Grid" element in the background list and rounding a point
// to the grid.
#include "engine/view/drawing_grid.h"

#include "engine/core/attribs_set.h"
#include "engine/core/device/view.h"
#include "engine/core/elem_names.h"
#include "engine/core/element_types.h"
#include "engine/core/scale_steps.h"
#include "engine/view/drawing_view.h"
#include "platform/base/numeric.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kelvo {

namespace {

// One coordinate rounded to the nearest grid line, halves away from zero.
double snap_coordinate(double value, double origin, double step) {
    // The offset is counted in steps from the grid origin, so halves go away from that origin.
    // With origin 5 and step 10, 37 gives q = 3.2, k = 3 and the result 35; -20 gives q = -2.5, k
    // = -3 and -25. Truncating 0.5 - q and negating it makes the negative side mirror the positive
    // one.
    const double q = (value - origin) / step;
    const double k = q > 0.0 ? std::trunc(q + 0.5) : -std::trunc(0.5 - q);
    return k * step + origin;
}

} // namespace

int drawing_set_grid(kv_drawing* drawing, double origin_x, double origin_y, double step_x,
                     double step_y) {
    if (drawing == nullptr)
        return 1;
    // Written as a negated comparison so that a NaN step is refused as well. snap_coordinate
    // divides by the steps and relies on this test.
    if (!(step_x > 0.0) || !(step_y > 0.0))
        return KV_GRID_BAD_STEP;
    kv_grid_settings& g = drawing->grid;
    g.origin_x = origin_x;
    g.origin_y = origin_y;
    g.step_x = step_x;
    g.step_y = step_y;
    grid_element_build(drawing);
    return KV_GRID_OK;
}

int drawing_get_grid(const kv_drawing* drawing, kv_point* origin, kv_point* steps) {
    if (drawing == nullptr)
        return 1;
    if (origin != nullptr)
        *origin = {drawing->grid.origin_x, drawing->grid.origin_y};
    // These are the steps as set. The wider spacing that grid_element_build may use for the drawn
    // grid is not stored and not reported.
    if (steps != nullptr)
        *steps = {drawing->grid.step_x, drawing->grid.step_y};
    return KV_GRID_OK;
}

// A negative argument means leave that setting alone, so one value can be changed without knowing
// the other two.
int drawing_set_grid_style(kv_drawing* drawing, int color, int type, int limit) {
    if (drawing == nullptr)
        return 1;
    if (color < 0 && type < 0 && limit < 0)
        return KV_GRID_BAD_VALUE;
    kv_grid_settings& g = drawing->grid;
    // The fields are 16 bits wide: larger values keep their low 16 bits.
    if (color >= 0)
        g.color = static_cast<std::uint16_t>(color);
    if (type >= 0)
        g.type = static_cast<std::int16_t>(static_cast<std::uint16_t>(type));
    // The narrowing can turn a large value negative: 40000 is stored as -25536, which
    // grid_element_build then treats as a limit of 1.
    if (limit >= 0)
        g.limit = static_cast<std::int16_t>(static_cast<std::uint16_t>(limit));
    grid_element_build(drawing);
    return KV_GRID_OK;
}

int drawing_show_grid(kv_drawing* drawing, int on, int init_flags) {
    if (drawing == nullptr)
        return 1;
    if ((init_flags & 1) == 0)
        return KV_GRID_NO_WINDOW_MODE;
    drawing->grid.shown = on == 1 ? 1 : 0;
    // Does nothing while the grid is not shown, so hiding leaves the geometry of an existing
    // element as it is, and a grid that was never built is not found below.
    grid_element_build(drawing);
    kv_element* grid = elem_list_find_path_name(drawing->background, KV_GRID_NAME);
    if (grid == nullptr)
        return KV_GRID_BAD_STEP;
    // Read before the change, because the view has to be cleared only when the grid goes from
    // shown to hidden.
    const bool was_shown = elem_is_shown(grid) != 0;
    elem_set_visible(grid, on > 0 ? 1 : 0);
    // Drawing paints over what the view holds, so a grid hidden now would stay in the picture:
    // the view is cleared, and the next drawing leaves the grid out.
    if (was_shown && elem_is_shown(grid) == 0)
        drawing_clear_view(drawing);
    return KV_GRID_OK;
}

// The answer 0 covers two states: the element was not linked and still belongs to the caller, or
// it was linked but not named and belongs to the list. A caller that wants to free it must look in
// the list first, as grid_element_build does.
int drawing_append_named(kv_drawing* drawing, kv_element* element, const char* name) {
    if (drawing == nullptr || element == nullptr)
        return 0;
    kv_list_node* node = list_insert_after(list_last(drawing->background),
                                           reinterpret_cast<std::uintptr_t>(element));
    if (node == nullptr)
        return 0;
    // The first node of an empty list becomes its head; otherwise the head stays and the node
    // hangs behind the last one.
    if (drawing->background == nullptr)
        drawing->background = node;
    elem_update(element, drawing->view);
    const int n = name == nullptr ? 0 : static_cast<int>(std::strlen(name));
    return elem_set_name(element, name, n, 1) == 1 ? 1 : 0;
}

// The settings stay untouched here, so it can be called again after any change of settings or
// bounds. The answer 1 means that the grid is shown, not that an element could be made.
int grid_element_build(kv_drawing* drawing) {
    if (drawing == nullptr || drawing->grid.shown == 0)
        return 0;
    const kv_grid_settings& g = drawing->grid;
    const kv_rect& b = drawing->head.bounds;
    const std::int16_t limit = g.limit < 1 ? std::int16_t{1} : g.limit;
    // Copies, because the spacing is widened for display only: drawing_snap_to_grid keeps rounding
    // to the steps as set.
    double sx = g.step_x;
    double sy = g.step_y;
    grid_spacing_limit(sx, b.xmin, b.xmax, limit);
    grid_spacing_limit(sy, b.ymin, b.ymax, limit);
    // Equal steps must stay equal on a sheet that is not square. If the limit widens x to 10 and y
    // to 20, both become 20.
    if (g.step_x == g.step_y) {
        sx = std::max(sx, sy);
        sy = sx;
    }
    const double ylow = std::min(b.ymin, b.ymax);
    const double yhigh = std::max(b.ymin, b.ymax);
    // Three corners of the area shifted by the grid origin; the fourth entry is no position but
    // the spacing in x and y.
    const kv_point frame[4] = {{b.xmin + g.origin_x, ylow + g.origin_y},
                               {b.xmax + g.origin_x, ylow + g.origin_y},
                               {b.xmin + g.origin_x, yhigh + g.origin_y},
                               {sx, sy}};

    kv_attribs attribs{};
    attribs_set_defaults(&attribs, nullptr, nullptr, nullptr);
    attribs.bytes[KV_LINE_TYPE] = 2;
    attribs.bytes[KV_LINE_COLOR] = static_cast<std::uint8_t>(g.color & 0xFFu);
    attribs.bytes[KV_LINE_WIDTH] = 0;
    const auto style = static_cast<std::uint16_t>(g.type);

    // An existing element is changed in place, so repeated builds keep one grid in the background
    // list.
    kv_element* grid = elem_list_find_path_name(drawing->background, KV_GRID_NAME);
    if (grid != nullptr) {
        elem_change(grid, 0, 0, 4, style, frame, nullptr);
        elem_attr_set(grid, &attribs);
        elem_update(grid, drawing->view);
        return 1;
    }
    kv_element* made = nullptr;
    if (elem_new(&made, KV_GRID, 0, 0, 0, 4, style, frame, nullptr, &attribs) == 1 &&
        made != nullptr) {
        // Freed only when the list does not hold it. An element that was linked but could not be
        // named is still referred to by its node, and freeing it would leave that node dangling.
        if (drawing_append_named(drawing, made, KV_GRID_NAME) == 0 &&
            !list_contains(drawing->background, reinterpret_cast<std::uintptr_t>(made)))
            elem_free(made); // no node for it: nothing is added
    }
    return 1;
}

int drawing_snap_to_grid(const kv_drawing* drawing, const kv_point& point, kv_point* out) {
    if (drawing == nullptr)
        return 1;
    // Both coordinates are computed before the result is assigned, so out may be the same object
    // as point; drawing_view_to_world_grid relies on that.
    const kv_grid_settings& g = drawing->grid;
    if (out != nullptr)
        *out = {snap_coordinate(point.x, g.origin_x, g.step_x),
                snap_coordinate(point.y, g.origin_y, g.step_y)};
    return 1;
}

int drawing_view_to_world_grid(const kv_drawing* drawing, kv_device_point* device,
                               kv_point* world) {
    if (drawing == nullptr)
        return 1;
    if (device == nullptr || world == nullptr)
        return 0;
    // When the conversion fails, neither snapping nor the projection back is done, and the device
    // point keeps its value.
    if (dev_device_to_world(drawing->view, device, 1, world) == 0)
        return 0;
    if ((drawing->pick_type & 2u) != 0) {
        drawing_snap_to_grid(drawing, *world, world);
        // The device point is input and output: it moves to the place of the snapped world point,
        // so both describe the same position.
        dev_world_to_device(drawing->view, world, 1, device);
    }
    return 0;
}

} // namespace kelvo
