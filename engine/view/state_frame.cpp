// The frame of the input state machine: the rectangle or turned outline that follows the pointer
// while the selection is dragged or points are placed, the handle points of a resize or
// rotation on it, and what the hover of a kind finds under the pointer.
#include "engine/view/drawing_view.h"
#include "engine/view/pick_hit.h"
#include "engine/view/pick_props.h"
#include "engine/view/state_internal.h"

#include <algorithm>
#include <cstdlib>

namespace kelvo {

// Toggles the frame: the first call shows it, a second with unchanged fields removes it. Any
// change to the frame's place or shape therefore has to happen between a removing and a showing
// call.
void state_frame_draw(kv_state* state) {
    if (state_flag(state, KV_SF_FEEDBACK) == 0 || state->frame_shown == 0)
        return;
    state_feedback(state, [state](gdi::Dc* dc) {
        if (state->outline != 0) {
            // A polyline does not close itself, so the fifth outline point has to repeat the first
            // for a closed shape.
            gdi::Point points[5];
            for (std::size_t i = 0; i < 5; ++i)
                points[i] = {state->frame_outline[i].x, state->frame_outline[i].y};
            gdi::polyline(dc, points);
        } else {
            gdi::rectangle(dc, state->frame_left, state->frame_top,
                           state->frame_left + state->frame_width,
                           state->frame_top + state->frame_height);
        }
    });
}

void state_frame_hide(kv_state* state) {
    // Has to come before the flags are cleared: frame_shown decides whether anything is drawn, and
    // outline which shape is removed. With no frame shown it draws nothing.
    state_frame_draw(state);
    state->frame_shown = 0;
    state->outline = 0;
}

void state_frame_rect_from(kv_state* state, kv_point a, kv_point b) {
    const kv_device_point p = state_project(state, a);
    const kv_device_point q = state_project(state, b);
    // The minimum and the absolute differences make the order of the corners irrelevant, also when
    // the y axis is flipped. With x at 10 and 50 the left edge is 9 and the width 42, so the right
    // edge is 51. Equal corners still give a 2 by 2 rectangle.
    state->frame_left = std::min(p.x, q.x) - 1;
    state->frame_top = std::min(p.y, q.y) - 1;
    state->frame_width = std::abs(p.x - q.x) + 2;
    state->frame_height = std::abs(p.y - q.y) + 2;
}

// Takes the frame from the two corners in box, or from the bounds of the picked elements when box
// is null. It only fills the record; state_frame_draw puts the frame on the window.
int state_frame_set(kv_state* state, kv_drawing* drawing, const kv_point* box) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    kv_point a{};
    kv_point b{};
    if (box != nullptr) {
        a = box[0];
        b = box[1];
    } else if (pick_get_bounds(drawing, &a, &b) != 0) {
        // No bounds means no frame, which is a normal outcome and not an error.
        state->frame_shown = 0;
        return KV_INPUT_OK;
    }
    // Set before the rectangle is computed, because state_project works with the state's drawing.
    state->drawing = drawing;
    state->frame_world = {a, b};
    state_frame_rect_from(state, a, b);
    state->frame_start_left = state->frame_left;
    state->frame_start_top = state->frame_top;
    state->frame_shown = 1;
    state->outline = 0;
    return KV_INPUT_OK;
}

void state_handle_points(kv_state* state, int handle) {
    const kv_point lo = state->frame_world[0];
    const kv_point hi = state->frame_world[1];
    const double mx = (lo.x + hi.x) / 2.0;
    const double my = (lo.y + hi.y) / 2.0;
    // The device rectangle's edge where each world coordinate of the frame lies.
    const kv_device_point plo = state_project(state, lo);
    const kv_device_point phi = state_project(state, hi);
    const std::int32_t left = state->frame_left;
    const std::int32_t right = state->frame_left + state->frame_width;
    const std::int32_t top = state->frame_top;
    const std::int32_t bottom = state->frame_top + state->frame_height;
    // Pairs low and high world coordinates with device edges whichever way the axes run. If lo.y
    // projects to 200 and hi.y to 100, the y axis points up on the screen, so dy1 is the bottom
    // edge and dy2 the top.
    const std::int32_t dx1 = plo.x <= phi.x ? left : right;
    const std::int32_t dx2 = plo.x <= phi.x ? right : left;
    const std::int32_t dy1 = plo.y <= phi.y ? top : bottom;
    const std::int32_t dy2 = plo.y <= phi.y ? bottom : top;
    const std::int32_t dmx = (left + right) / 2;
    const std::int32_t dmy = (top + bottom) / 2;
    struct corner {
        kv_point world;
        kv_device_point device;
    };
    const corner x1y1{{lo.x, lo.y}, {dx1, dy1}};
    const corner x1y2{{lo.x, hi.y}, {dx1, dy2}};
    const corner x2y1{{hi.x, lo.y}, {dx2, dy1}};
    const corner x2y2{{hi.x, hi.y}, {dx2, dy2}};
    const corner x1my{{lo.x, my}, {dx1, dmy}};
    const corner x2my{{hi.x, my}, {dx2, dmy}};
    const corner mxy1{{mx, lo.y}, {dmx, dy1}};
    const corner mxy2{{mx, hi.y}, {dmx, dy2}};
    const corner middle{{mx, my}, {dmx, dmy}};
    // A handle without a case below keeps the middle fixed and drags the corner at low x and high
    // y.
    corner fixed = middle;
    corner dragged = x1y2;
    switch (handle) {
    // For a corner handle the diagonally opposite corner stays fixed. "Lower" means low world y,
    // whichever device edge that falls on.
    case KV_CURSOR_LOWER_LEFT:
        fixed = x2y2;
        dragged = x1y1;
        break;
    case KV_CURSOR_LOWER_RIGHT:
        fixed = x1y2;
        dragged = x2y1;
        break;
    case KV_CURSOR_UPPER_LEFT:
        fixed = x2y1;
        dragged = x1y2;
        break;
    case KV_CURSOR_UPPER_RIGHT:
        fixed = x1y1;
        dragged = x2y2;
        break;
    // For an edge handle the middle of the opposite edge stays fixed, so the two points differ in
    // one world coordinate only.
    case KV_CURSOR_LEFT:
        fixed = x2my;
        dragged = x1my;
        break;
    case KV_CURSOR_RIGHT:
        fixed = x1my;
        dragged = x2my;
        break;
    case KV_CURSOR_UPPER:
        fixed = mxy1;
        dragged = mxy2;
        break;
    case KV_CURSOR_LOWER:
        fixed = mxy2;
        dragged = mxy1;
        break;
    default:
        break;
    }
    state->world[0] = fixed.world;
    // The device points come from the frame's enlarged rectangle, so they lie on the drawn frame
    // and not exactly where the world points project.
    state->dev[0] = fixed.device;
    state->world[1] = dragged.world;
    state->dev[1] = dragged.device;
}

void state_hit_search(kv_state* state, int skip_pick_set, int text_flag) {
    kv_state_hit& h = state->hit;
    // Cleared first so that nothing of an earlier search survives; searched is set only after this
    // for the same reason.
    h = kv_state_hit{};
    // The search writes straight into state->hit through these addresses.
    const kv_hit_out out{&h.type, &h.id, &h.mask, &h.layer, &h.group, &h.state, &h.box, &h.element};
    h.searched = 1;
    // The search answers 0 for a hit, which is turned into found = 1. It looks at the world point
    // state->current, so the pointer has to be tracked beforehand.
    h.found = pick_hit_search(state->drawing, state->current, out, &h.in_pick_set, &h.cursor,
                              skip_pick_set, text_flag) == 0
                  ? 1
                  : 0;
    // Ensures that a search without a hit leaves no element pointer behind, whatever was written
    // on the way.
    if (h.found == 0)
        h.element = nullptr;
}

} // namespace kelvo
