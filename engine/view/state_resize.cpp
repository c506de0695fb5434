// Kind 15 and the edit mode's resize: a handle of the hit element's box is dragged while the
// opposite corner or edge stays fixed; the factors never mirror and never shrink below one pixel.
// The hover of kind 15 arms the drag where the pointer is over a handle of a picked element.
#include "engine/core/geo_intersect.h"
#include "engine/view/drawing_view.h"
#include "engine/view/state_internal.h"

#include "engine/core/device/view.h"

#include <algorithm>
#include <cmath>

namespace kelvo {

namespace {

// A dragged extent below this is not resized.
constexpr double KV_MIN_EXTENT = 0.0001;
constexpr double KV_SAME_FACTOR = 1e-9;

bool live(const kv_state* state) {
    return state_flag(state, KV_SF_LIVE_RESIZE) != 0;
}

bool is_handle(int cursor) {
    return cursor >= KV_CURSOR_LOWER_LEFT && cursor <= KV_CURSOR_LOWER;
}

// The factor along one axis from the fixed, dragged and current coordinate, with the smallest
// factor that keeps one pixel (the world size of a pixel given).
double axis_factor(bool resized, double fixed, double dragged, double current, double pixel) {
    const double extent = dragged - fixed;
    if (!resized || std::fabs(extent) < KV_MIN_EXTENT)
        return 1.0;
    const double smallest = std::fabs(pixel / extent);
    const double factor = (current - fixed) / extent;
    return factor < smallest ? smallest : factor;
}

kv_vector factors_at(const kv_state* state, kv_point c) {
    const int h = state->drag_handle;
    const kv_point f = state->world[0];
    const kv_point g = state->world[1];
    const kv_matrix* inverse = dev_inverse_matrix_get(drawing_get_view(state->drawing));
    const double px = inverse != nullptr ? inverse->a : 1.0;
    const double py = inverse != nullptr ? inverse->e : 1.0;
    double sx = axis_factor(h >= KV_CURSOR_LOWER_LEFT && h <= KV_CURSOR_RIGHT, f.x, g.x, c.x, px);
    double sy = axis_factor(h >= KV_CURSOR_LOWER_LEFT && h <= KV_CURSOR_LOWER &&
                                h != KV_CURSOR_LEFT && h != KV_CURSOR_RIGHT,
                            f.y, g.y, c.y, py);
    if (state->proportional != 0) {
        if (std::fabs(sx - 1.0) < KV_SAME_FACTOR)
            sx = sy;
        else if (std::fabs(sy - 1.0) < KV_SAME_FACTOR)
            sy = sx;
        else
            sx = sy = std::max(sx, sy);
    }
    return {sx, sy};
}

// The frame: the starting box scaled about the fixed point by the current factors.
void frame_scaled(kv_state* state) {
    kv_matrix m{};
    geo_matrix_scaling_about(m, state->world[0].x, state->world[0].y, state->resize_x,
                             state->resize_y);
    state_frame_rect_from(state, geo_point_transformed(state->frame_world[0], m),
                          geo_point_transformed(state->frame_world[1], m));
}

void scale_picked(kv_state* state, double sx, double sy, bool undo) {
    kv_matrix m{};
    geo_matrix_scaling_about(m, state->world[0].x, state->world[0].y, sx, sy);
    if (undo)
        state_live_undo_transform(state, m);
    else
        state_live_transform(state, m);
}

void resize_motion(kv_state* state) {
    if (state_running(state) == 0) {
        if (state->kind == KV_KIND_RESIZE)
            state_kind15_setup(state);
        return;
    }
    if (!live(state))
        state_frame_draw(state);
    if (state_raise_stops(state, KV_REASON_MOTION))
        return;
    const kv_vector s = factors_at(state, state->current);
    if (live(state)) {
        if (s.dx == state->resize_x && s.dy == state->resize_y)
            return;
        scale_picked(state, s.dx / state->resize_x, s.dy / state->resize_y, false);
    }
    state->resize_x = s.dx;
    state->resize_y = s.dy;
    if (!live(state)) {
        frame_scaled(state);
        state_frame_draw(state);
    }
}

void resize_cancel(kv_state* state) {
    if (live(state))
        scale_picked(state, 1.0 / state->resize_x, 1.0 / state->resize_y, true);
    else
        state_frame_hide(state);
    state_raise(state, KV_REASON_CANCELLED);
}

void resize_finish(kv_state* state) {
    if (!live(state))
        state_frame_hide(state);
    state_reference_from_current(state);
    if (geo_points_differ(state->world[0], state->world[1]) == 0) {
        state_drag_refuse(state, live(state));
        return;
    }
    const kv_vector s = factors_at(state, state->current);
    state->world[1] = {s.dx, s.dy};
    state_drag_finished(state, live(state), 2);
}

} // namespace

void state_resize_start(kv_state* state) {
    if (state->drawing == nullptr)
        return;
    state_drag_begin(state, true);
    state->points = 1;
    state_reference_from_current(state);
    if (state_raise_stops(state, KV_REASON_FIRST))
        return;
    state->drag_handle = state->cursor;
    state->proportional =
        state->cursor >= KV_CURSOR_LOWER_LEFT && state->cursor <= KV_CURSOR_UPPER_RIGHT ? 1 : 0;
    // The frame is the box of the element under the pointer, not of the whole selection.
    const kv_state_hit& h = state->hit;
    if (h.searched != 0 && h.found != 0) {
        const kv_point box[2] = {{h.box.xmin, h.box.ymin}, {h.box.xmax, h.box.ymax}};
        state_frame_set(state, state->drawing, box);
    } else {
        state_frame_set(state, state->drawing, nullptr);
    }
    state_handle_points(state, state->drag_handle);
    state->resize_x = 1.0;
    state->resize_y = 1.0;
    const kv_vector s = factors_at(state, state->current);
    state->resize_x = s.dx;
    state->resize_y = s.dy;
    if (live(state)) {
        state->frame_shown = 0;
        state_live_prepare(state);
        if (s.dx != 1.0 || s.dy != 1.0)
            scale_picked(state, s.dx, s.dy, false);
    } else {
        frame_scaled(state);
        state_frame_draw(state);
    }
    state_drag_install(state, &resize_motion, &resize_finish, &resize_cancel);
}

void state_kind15_setup(kv_state* state) {
    state_hit_search(state, 0, 0);
    const kv_state_hit& h = state->hit;
    int cursor = h.found != 0 && h.in_pick_set != 0 && is_handle(h.cursor) ? h.cursor : 0;
    state->sub_mode = cursor != 0 ? 1 : 0;
    state->app_cursor = 0;
    if (state_raise_stops(state, KV_REASON_MOTION))
        return;
    if (state->app_cursor != 0) {
        cursor = state->cursor;
        state->hit.cursor = cursor;
        const bool armed = is_handle(cursor) && state_flag(state, KV_SF_EDIT_RESIZE) != 0 &&
                           h.found != 0 && h.in_pick_set != 0;
        state->sub_mode = armed ? 1 : 0;
        if (!armed)
            cursor = 0;
    }
    state_drag_button(state, state->sub_mode == 1 ? &state_resize_start : nullptr);
    state_cursor_set(state, cursor);
}

int state_setup_resize(kv_state* state) {
    return state_setup_hover(state, &resize_motion, &state_kind15_setup);
}

} // namespace kelvo
