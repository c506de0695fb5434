// Kind 1 of the input state machine: every click takes one point, while a frame of the sizer's
// size follows the pointer, or the dragged copy; the sizer.
#include "engine/view/pick.h"
#include "engine/view/state_internal.h"

#include <cstdlib>

namespace kelvo {

namespace {

// Takes one point per click and meanwhile shows what would be placed there, either a frame sized
// by the sizer or a dragged copy. The setup installs the handlers, motion moves the feedback, and
// a click stores the point, reports it and restarts. The same draw call shows and removes the
// frame, so it must be called at the old place before the placement changes and again afterwards.
bool drags_copy(const kv_state* state) {
    return state_flag(state, KV_SF_DRAG_COPY) != 0;
}

// The frame at the pointer from the sizer: the offset vector is where the pointer lies in it;
// world heights point up, device heights down.
void frame_place_from_sizer(kv_state* state) {
    const kv_device_point size = state->sizer_size_dev;
    const kv_device_point offset = state->sizer_offset_dev;
    state->frame_width = std::abs(size.x);
    state->frame_height = std::abs(size.y);
    state->frame_left = state->current_dev.x - offset.x;
    // An upward size is negative in device units, so adding it moves the top up. With size (40,
    // -30), offset (10, -5) and the pointer at (100, 200), left is 90 and top is 200 + 5 - 30 =
    // 175.
    state->frame_top = state->current_dev.y - offset.y + (size.y < 1 ? size.y : 0);
}

void kind1_motion(kv_state* state) {
    // On the first motion inside no frame is on screen yet, so drawing here would leave a stray
    // one.
    if (state->inside == 0)
        state->inside = 1;
    else if (!drags_copy(state))
        state_frame_draw(state);
    if (state_raise_stops(state, KV_REASON_MOTION))
        return;
    // The step is measured before the new point is taken, because taking it replaces the previous
    // one.
    const kv_vector delta{state->current.x - state->world[1].x,
                          state->current.y - state->world[1].y};
    // Only the copy may skip a zero step; the frame was removed above and has to be drawn again.
    if (delta.dx == 0.0 && delta.dy == 0.0 && drags_copy(state))
        return;
    state_take_point(state, 1);
    if (drags_copy(state)) {
        state_copy_follow(state, delta.dx, delta.dy);
        return;
    }
    frame_place_from_sizer(state);
    state_frame_draw(state);
}

void kind1_enter(kv_state* state) {
    if (!drags_copy(state)) {
        frame_place_from_sizer(state);
        state_frame_draw(state);
    }
    state_raise(state, KV_REASON_ENTER);
}

void kind1_leave(kv_state* state) {
    if (drags_copy(state))
        state_copy_unpaint(state);
    else
        state_frame_draw(state);
    state_raise(state, KV_REASON_LEAVE);
}

} // namespace

void state_kind1_click(kv_state* state) {
    if (state->inside != 0 && !drags_copy(state))
        state_frame_hide(state);
    state->points = 1;
    state_take_point(state, 0);
    state_reference_from_current(state);
    state_raise(state, KV_REASON_FIRST);
    state_restart(state, KV_SF_REPEAT_FINISHED);
}

int state_setup_points(kv_state* state) {
    state_handler(state, KV_SLOT_LEFT_DOWN, &state_kind1_click);
    state_handler(state, KV_SLOT_MOTION, &kind1_motion);
    state_handler(state, KV_SLOT_ENTER, &kind1_enter);
    state_handler(state, KV_SLOT_LEAVE, &kind1_leave);
    // The handlers are already installed, so clicks still work when the feedback is skipped.
    if (state->count == 0)
        return KV_INPUT_OK;
    if (drags_copy(state)) {
        // The copy will be dragged instead of the selection: handles off, nothing picked, and
        // the base image without the picked elements.
        state_crosshair_redraw_pick(state);
        state->handles_suppressed = 1;
        if (state->drawing != nullptr) {
            pick_clear(state->drawing);
            drawing_render_base(state->drawing, 0);
        }
        return KV_INPUT_OK;
    }
    state->frame_shown = 1;
    if (state->inside != 0) {
        frame_place_from_sizer(state);
        state_frame_draw(state);
    }
    return KV_INPUT_OK;
}

void state_sizer_project(kv_state* state) {
    const kv_device_point zero = state_project(state, {0.0, 0.0});
    const kv_device_point size = state_project(state, {state->sizer_size.dx, state->sizer_size.dy});
    const kv_device_point offset =
        state_project(state, {state->sizer_offset.dx, state->sizer_offset.dy});
    // Subtracting the projected origin removes the view's shift and leaves a pure length: if x
    // projects to 100 + 2x, a size of 15 gives 130 - 100 = 30.
    state->sizer_size_dev = {size.x - zero.x, size.y - zero.y};
    state->sizer_offset_dev = {offset.x - zero.x, offset.y - zero.y};
}

int state_sizer_set_box(kv_state* state, kv_drawing* drawing, double size_x, double size_y,
                        double offset_x, double offset_y) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    if (drawing == nullptr)
        return KV_INPUT_NO_DRAWING;
    state->drawing = drawing;
    state->sizer_size = {size_x, size_y};
    state->sizer_offset = {offset_x, offset_y};
    state_sizer_project(state);
    // The frame still has its old placement here, so the first draw removes it and the second
    // shows the new one.
    if (state->kind == KV_KIND_POINTS && state_flag(state, KV_SF_ACTIVE) != 0 &&
        !drags_copy(state) && state->frame_shown != 0) {
        if (state->inside != 0)
            state_frame_draw(state);
        frame_place_from_sizer(state);
        if (state->inside != 0)
            state_frame_draw(state);
    }
    return KV_INPUT_OK;
}

} // namespace kelvo
