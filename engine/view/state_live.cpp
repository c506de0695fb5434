// What the drags of the selection share: their start and handlers, and the live mode, in which
// the picked elements themselves follow the pointer: at every step only the area they covered
// before and after is repaired from the base image and shown on the window.
#include "engine/view/pick.h"
#include "engine/view/pick_points.h"
#include "engine/view/pick_props.h"
#include "engine/view/state_internal.h"

#include "engine/core/device/view.h"

#include <algorithm>

namespace kelvo {

namespace {

// Only the device half of point 1 is refreshed, and before the callback runs. world[1] keeps the
// last point taken, so the next motion step of a move still measures its displacement from there.
void drag_enter(kv_state* state) {
    state->dev[1] = state->current_dev;
    state_raise(state, KV_REASON_ENTER);
}

void drag_leave(kv_state* state) {
    state_raise(state, KV_REASON_LEAVE);
}

// Applies the change to the picked elements and repaints the union of their bounds before and
// after (united in the drawing's y direction).
template <class Change>
void live_step(kv_state* state, Change change) {
    kv_drawing* d = state->drawing;
    kv_point b1{};
    kv_point b2{};
    // The old bounds must be read before the change, because afterwards the picked elements no
    // longer tell where they were. A non-zero status means there are no bounds to use.
    const bool before = pick_get_bounds(d, &b1, &b2) == 0;
    change(d);
    kv_point a1{};
    kv_point a2{};
    const bool after = pick_get_bounds(d, &a1, &a2) == 0;
    if (!before && !after)
        return;
    // With bounds on one side only, that side stands in for the other, and the union below is then
    // just that box.
    if (!before) {
        b1 = a1;
        b2 = a2;
    } else if (!after) {
        a1 = b1;
        a2 = b2;
    }
    // The y order of the old bounds decides which corner takes the minimum. With y falling from 10
    // to 0 before and from 7 to -3 after, the union runs from 10 to -3.
    const bool up = b1.y <= b2.y;
    const kv_point first{std::min(b1.x, a1.x), up ? std::min(b1.y, a1.y) : std::max(b1.y, a1.y)};
    const kv_point second{std::max(b2.x, a2.x), up ? std::max(b2.y, a2.y) : std::min(b2.y, a2.y)};
    // The repair comes before the display, which would otherwise show the old pixels. It takes the
    // corners in the drawing's order, while the display call gets the smaller y first.
    pick_restore_area(d, first, second);
    dev_display_buffer_show_area(
        d->view, {first.x, std::min(first.y, second.y), second.x, std::max(first.y, second.y)});
}

// Serves the cancelled drags: the caller passes the reversing change, and the handles are drawn
// last, when the elements are back in place.
template <class Change>
void live_undo(kv_state* state, Change change) {
    state_crosshair_draw(state);
    live_step(state, change);
    state_crosshair_draw(state);
    state_crosshair_redraw_pick(state);
}

} // namespace

// Runs before the caller takes point 0, so with snap the pointer is tracked again first and the
// press point comes from that result.
void state_drag_begin(kv_state* state, bool snap) {
    if (snap) {
        state_track_pointer(state, state->current_dev, state->current, 1);
        state->snap_on = 1;
    }
    state_frame_hide(state);
}

void state_drag_install(kv_state* state, kv_state_handler motion, kv_state_handler finish,
                        kv_state_handler cancel) {
    // A second press while the drag runs starts nothing.
    state_handler(state, KV_SLOT_LEFT_DOWN, nullptr);
    state_handler(state, KV_SLOT_MIDDLE_DOWN, nullptr);
    // Releasing the button and the end slot share one handler, so both complete the drag in the
    // same way.
    state_handler(state, KV_SLOT_BUTTON_UP, finish);
    state_handler(state, KV_SLOT_END, finish);
    state_handler(state, KV_SLOT_EXIT, cancel);
    state_handler(state, KV_SLOT_ENTER, &drag_enter);
    state_handler(state, KV_SLOT_LEAVE, &drag_leave);
    state_handler(state, KV_SLOT_MOTION, motion);
    // Last, because the motion handler of a move only drags while the state counts as running.
    state_figure_runs(state);
}

void state_drag_refuse(kv_state* state, bool live) {
    if (!live) {
        state->frame_shown = 1;
        state_frame_draw(state);
    }
    // The cancel handler raises the reason but does not restart, so the restart follows here.
    state_call(state, KV_SLOT_EXIT);
    state_restart(state, KV_SF_REPEAT_CANCELLED);
}

// The point count is stored before the callback runs, so that state_data_get already reports it
// there.
void state_drag_finished(kv_state* state, bool live, int points) {
    state->points = points;
    if (live)
        state_crosshair_redraw_pick(state);
    state_raise(state, KV_REASON_FINISHED);
    state_restart(state, KV_SF_REPEAT_FINISHED);
}

void state_drag_button(kv_state* state, kv_state_handler start) {
    const bool middle = state_flag(state, KV_SF_MIDDLE) != 0;
    state_handler(state, KV_SLOT_LEFT_DOWN, middle ? nullptr : start);
    state_handler(state, KV_SLOT_MIDDLE_DOWN, middle ? start : nullptr);
}

// Calls the hover handler once at setup, without waiting for a motion. The event is marked invalid
// meanwhile, so state_event_get reports no information to a callback raised from it.
int state_setup_hover(kv_state* state, kv_state_handler motion, kv_state_handler hover) {
    state->snap_on = 0;
    state_handler(state, KV_SLOT_MOTION, motion);
    const std::int32_t valid = state->event_valid;
    state->event_valid = 0;
    hover(state);
    state->event_valid = valid;
    return KV_INPUT_OK;
}

// Must precede the first live step, which repairs from the image rendered here.
void state_live_prepare(kv_state* state) {
    drawing_render_base(state->drawing, state_flag(state, KV_SF_LIVE_KEEP));
    state_crosshair_redraw_pick(state);
}

void state_live_translate(kv_state* state, double dx, double dy) {
    live_step(state, [dx, dy](kv_drawing* d) { pick_translate(d, dx, dy); });
}

void state_live_transform(kv_state* state, const kv_matrix& m) {
    live_step(state, [&m](kv_drawing* d) { pick_transform(d, m); });
}

// The displacement must already be reversed: a move from x 2 to x 10 is undone with dx -8.
void state_live_undo_translate(kv_state* state, double dx, double dy) {
    live_undo(state, [dx, dy](kv_drawing* d) { pick_translate(d, dx, dy); });
}

void state_live_undo_transform(kv_state* state, const kv_matrix& m) {
    live_undo(state, [&m](kv_drawing* d) { pick_transform(d, m); });
}

void state_live_points_move(kv_state* state, double dx, double dy, bool undo) {
    const auto change = [dx, dy](kv_drawing* d) {
        pick_points_move(d, dx, dy);
        // Inside the change, so that the update is done before live_step reads the new bounds.
        pick_update(d);
    };
    if (undo)
        live_undo(state, change);
    else
        live_step(state, change);
}

} // namespace kelvo
