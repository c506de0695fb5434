// Kind 13 and the edit mode's move: the picked elements follow the pointer, as a frame (the
// application applies the displacement) or live. A move can be kept inside the confine box.
#include "engine/view/state_internal.h"

#include <algorithm>

namespace kelvo {

namespace {

bool live(const kv_state* state) {
    return state_flag(state, KV_SF_LIVE_MOVE) != 0;
}

// The confine box becomes the box in which the press point may move so that the frame stays
// inside the old one; the frame's y extent is taken in the box's own y order.
void confine_narrow(kv_state* state) {
    state->confine_saved = state->confine;
    state->confine_changed = 1;
    const kv_point p = state->world[0];
    const kv_point f1 = state->frame_world[0];
    const kv_point f2 = state->frame_world[1];
    const double fy_low = std::min(f1.y, f2.y);
    const double fy_high = std::max(f1.y, f2.y);
    kv_point& b1 = state->confine[0];
    kv_point& b2 = state->confine[1];
    b1.x += p.x - f1.x;
    b2.x -= f2.x - p.x;
    if (b2.y > b1.y) {
        b1.y += p.y - fy_low;
        b2.y -= fy_high - p.y;
        if (b2.y < b1.y)
            b1.y = b2.y = p.y;
    } else {
        b1.y -= fy_high - p.y;
        b2.y += p.y - fy_low;
        if (b2.y > b1.y)
            b1.y = b2.y = p.y;
    }
    if (b2.x < b1.x)
        b1.x = b2.x = p.x;
}

void confine_restore(kv_state* state) {
    if (state->confine_changed == 0)
        return;
    state->confine = state->confine_saved;
    state->confine_changed = 0;
}

void move_motion(kv_state* state) {
    if (state_running(state) == 0) {
        state_raise(state, KV_REASON_MOTION);
        return;
    }
    if (!live(state))
        state_frame_draw(state);
    if (state_raise_stops(state, KV_REASON_MOTION))
        return;
    const double dx = state->current.x - state->world[1].x;
    const double dy = state->current.y - state->world[1].y;
    if (live(state) && dx == 0.0 && dy == 0.0)
        return;
    state_take_point(state, 1);
    if (live(state)) {
        state_live_translate(state, dx, dy);
        return;
    }
    state->frame_left = state->frame_start_left + (state->dev[1].x - state->dev[0].x);
    state->frame_top = state->frame_start_top + (state->dev[1].y - state->dev[0].y);
    state_frame_draw(state);
}

void move_finish(kv_state* state) {
    // The frame is drawn wherever the pointer is, so it is removed wherever the pointer is.
    if (!live(state))
        state_frame_hide(state);
    state_take_point(state, 1);
    state_reference_from_current(state);
    state->world[0] = {state->world[1].x - state->world[0].x,
                       state->world[1].y - state->world[0].y};
    confine_restore(state);
    state_drag_finished(state, live(state), 1);
}

void move_cancel(kv_state* state) {
    if (!live(state))
        state_frame_hide(state);
    confine_restore(state);
    if (live(state)) {
        const double dx = state->world[0].x - state->world[1].x;
        const double dy = state->world[0].y - state->world[1].y;
        if (dx != 0.0 || dy != 0.0)
            state_live_undo_translate(state, dx, dy);
        else
            state_crosshair_redraw_pick(state);
    }
    state_raise(state, KV_REASON_CANCELLED);
}

} // namespace

void state_drag_start(kv_state* state) {
    if (state->drawing == nullptr)
        return;
    state_drag_begin(state, true);
    state->points = 1;
    state_take_point(state, 0);
    state_reference_from_current(state);
    state->coor_mode |= KV_COOR_REFERENCE | KV_COOR_RASTER_OK;
    if (state_raise_stops(state, KV_REASON_FIRST))
        return;
    state_take_point(state, 1);
    state_frame_set(state, state->drawing, nullptr);
    const bool framed = state->frame_shown != 0;
    if (live(state)) {
        state->frame_shown = 0;
        state_live_prepare(state);
    } else {
        state_frame_draw(state);
    }
    state->confine_changed = 0;
    if (state_flag(state, KV_SF_CONFINE_MOVE) != 0 && framed)
        confine_narrow(state);
    state_drag_install(state, &move_motion, &move_finish, &move_cancel);
}

int state_setup_move(kv_state* state) {
    state_handler(state, KV_SLOT_MOTION, &move_motion);
    state_drag_button(state, &state_drag_start);
    return KV_INPUT_OK;
}

} // namespace kelvo
