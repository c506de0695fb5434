// The event entry points of the input state machine, the records of window events and the one
// route from a window's events to the entry points.
#include "engine/view/drawing_view.h"
#include "engine/view/state_internal.h"

#include "engine/core/device/view.h"
#include "platform/window/window.h"

namespace kelvo {

namespace {

// The client point packed into lParam: x in the low 16 bits, y in the high 16 bits, each signed.
kv_device_point point_of(const kv_state_event& event) {
    // The cast to unsigned makes the shift bring in zeros, and the cast of each half to 16 signed
    // bits restores its sign. A low word of 0xFFFB gives x = -5, a point left of the client area.
    const auto word = static_cast<std::uint32_t>(event.lparam);
    return {static_cast<std::int16_t>(word & 0xFFFFu), static_cast<std::int16_t>(word >> 16)};
}

// The inverse of point_of for coordinates within -32768..32767; larger ones lose their high bits.
// The point (-5, 10) becomes 0x000AFFFB, which point_of reads back as (-5, 10).
std::int32_t lparam_of(wnd::Point p) {
    // Without the mask the sign bits of a negative x would overwrite the half that holds y.
    const std::uint32_t word =
        (static_cast<std::uint32_t>(p.y & 0xFFFF) << 16) | static_cast<std::uint32_t>(p.x & 0xFFFF);
    return static_cast<std::int32_t>(word);
}

} // namespace

// Nothing is written before all checks pass, so a refused call leaves the record as it was.
int state_take_event(kv_state* state, kv_drawing* drawing, const kv_state_event* event,
                     bool event_required) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    if (event == nullptr && event_required)
        return KV_INPUT_NO_EVENT;
    if (drawing == nullptr)
        return KV_INPUT_NO_DRAWING;
    state->drawing = drawing;
    // Without an event the stored event, its valid flag and current_dev keep the values of the
    // last event.
    if (event != nullptr) {
        state->event = *event;
        state->event_valid = 1;
        state->current_dev = point_of(*event);
    }
    // Callers return on any status >= 0, so "go on" has to be negative.
    return -1;
}

namespace {

// Works from current_dev, so it has to come after state_take_event or after current_dev is set by
// hand, as state_exit does.
void track(kv_state* state, int snap) {
    state_track_pointer(state, state->current_dev, state->current, snap);
}

// Runs the enter or leave handler with the event-valid flag cleared for the call.
void call_without_event(kv_state* state, int slot) {
    // Saved instead of set back to 1 afterwards: the flag may already be 0, for example after
    // state_configure without an event.
    const std::int32_t valid = state->event_valid;
    state->event_valid = 0;
    state_call(state, slot);
    state->event_valid = valid;
}

} // namespace

int state_btn_down(kv_state* state, kv_drawing* drawing, const kv_state_event* event) {
    if (const int status = state_take_event(state, drawing, event, true); status >= 0)
        return status;
    state->button_down = 1;
    state->last_button = event->message;
    // Tracking comes before the handler, because the start and add handlers take the current point
    // as a point of the figure.
    track(state, state->snap_on);
    // The slots carry the progress of a figure. For a polyline the first left press runs the start
    // handler, which puts polyline_add into the same slot for the presses after it. A press whose
    // slot is empty does nothing more and still answers OK.
    switch (event->message) {
    case KV_MSG_LEFT_DOWN:
        state_call(state, KV_SLOT_LEFT_DOWN);
        break;
    case KV_MSG_MIDDLE_DOWN:
        state_call(state, KV_SLOT_MIDDLE_DOWN);
        break;
    case KV_MSG_RIGHT_DOWN:
        state_call(state, KV_SLOT_RIGHT_DOWN);
        break;
    default:
        break;
    }
    return KV_INPUT_OK;
}

int state_btn_up(kv_state* state, kv_drawing* drawing, const kv_state_event* event) {
    if (const int status = state_take_event(state, drawing, event, true); status >= 0)
        return status;
    state->button_down = 0;
    track(state, state->snap_on);
    if (state->inside != 0) {
        state_call(state, KV_SLOT_BUTTON_UP);
    } else if (state_handler_of(state, KV_SLOT_EXIT) != nullptr) {
        // A release outside the window cancels.
        state_call(state, KV_SLOT_EXIT);
        // Inside the branch, unlike in state_exit: without an exit handler a release outside
        // neither raises a reason nor restarts the kind.
        state_restart(state, KV_SF_REPEAT_CANCELLED);
    }
    return KV_INPUT_OK;
}

int state_motion(kv_state* state, kv_drawing* drawing, const kv_state_event* event) {
    if (const int status = state_take_event(state, drawing, event, true); status >= 0)
        return status;
    track(state, state->snap_on);
    // Feedback is drawn in not-xor mode, so this second drawing at the old place takes the
    // crosshair off before the handler draws its own feedback. state_crosshair_update below brings
    // it back at the new point.
    state_crosshair_draw(state);
    // Shows the cursor chosen up to now; one that the motion handler stores in the record below is
    // picked up here on the next motion.
    if (state->window != nullptr)
        state->window->set_cursor(state->cursors[static_cast<std::size_t>(state->cursor)]);
    state_call(state, KV_SLOT_MOTION);
    state_crosshair_update(state);
    return KV_INPUT_OK;
}

int state_enter(kv_state* state, kv_drawing* drawing, const kv_state_event* event) {
    if (const int status = state_take_event(state, drawing, event, true); status >= 0)
        return status;
    // Read before the test for a repeated enter, so the modifiers are refreshed even when the rest
    // is skipped.
    state_read_modifiers(state);
    // The enter handler must not run twice in a row: state_line_enter draws the band, and a second
    // drawing would remove it. The flag can already be set without an enter, because band_motion
    // sets it when a motion arrives first.
    if (state->inside != 0)
        return KV_INPUT_OK;
    state->inside = 1;
    // A handler such as state_line_enter raises the reason itself, so it is raised here only when
    // no handler ran.
    if (state_call(state, KV_SLOT_ENTER) == 0)
        state_raise(state, KV_REASON_ENTER);
    // The crosshair went with the last leave: it comes back through the new point.
    state_crosshair_update(state);
    return KV_INPUT_OK;
}

int state_leave(kv_state* state, kv_drawing* drawing, const kv_state_event* event) {
    if (const int status = state_take_event(state, drawing, event, true); status >= 0)
        return status;
    state_leave_hook(state);
    if (state->inside == 0)
        return KV_INPUT_OK;
    // Taken off here because state_enter counts on the crosshair being gone when it brings it
    // back.
    state_crosshair_draw(state);
    // Cleared before the handler runs, so a leave handler cannot use band_if_inside to remove its
    // band; state_line_leave calls band directly. Afterwards the cleared flag keeps a finish from
    // drawing the removed band again.
    state->inside = 0;
    if (state_call(state, KV_SLOT_LEAVE) == 0)
        state_raise(state, KV_REASON_LEAVE);
    return KV_INPUT_OK;
}

int state_next(kv_state* state, kv_drawing* drawing, const kv_state_event* event) {
    if (const int status = state_take_event(state, drawing, event, true); status >= 0)
        return status;
    track(state, state->snap_on);
    state_call(state, KV_SLOT_NEXT);
    return KV_INPUT_OK;
}

int state_end(kv_state* state, kv_drawing* drawing, const kv_state_event* event) {
    if (const int status = state_take_event(state, drawing, event, false); status >= 0)
        return status;
    // Without an event the figure ends at the last tracked point, which the finish handler then
    // takes as its final one.
    if (event != nullptr)
        track(state, state->snap_on);
    state_call(state, KV_SLOT_END);
    return KV_INPUT_OK;
}

int state_exit(kv_state* state, kv_drawing* drawing, const kv_state_event* event) {
    if (const int status = state_take_event(state, drawing, event, false); status >= 0)
        return status;
    // With no pointer position to go by, the current point falls back to the reference point, in
    // world and device coordinates alike.
    if (event == nullptr) {
        state->current = state->reference;
        state->current_dev = state->reference_dev;
    }
    track(state, state->snap_on);
    // The handler runs ahead of the restart because band_cancel needs the figure still in the
    // record to draw its band once more and so remove it. It also raises the reason itself, hence
    // the raise only when no handler ran.
    if (state_call(state, KV_SLOT_EXIT) == 0)
        state_raise(state, KV_REASON_CANCELLED);
    state_restart(state, KV_SF_REPEAT_CANCELLED);
    return KV_INPUT_OK;
}

// Puts the feedback on the window through the enter handler, and state_undraw takes it off through
// the leave handler. Both toggle, so they have to alternate: two draws in a row would remove the
// band. Neither changes the inside flag, so the second of a pair sees the same state as the first.
int state_draw(kv_state* state, kv_drawing* drawing) {
    if (const int status = state_take_event(state, drawing, nullptr, false); status >= 0)
        return status;
    if (state->inside != 0)
        call_without_event(state, KV_SLOT_ENTER);
    state_crosshair_redraw_pick(state);
    state_crosshair_draw(state);
    return KV_INPUT_OK;
}

int state_undraw(kv_state* state, kv_drawing* drawing) {
    if (const int status = state_take_event(state, drawing, nullptr, false); status >= 0)
        return status;
    state_crosshair_redraw_pick(state);
    state_crosshair_draw(state);
    if (state->inside != 0)
        call_without_event(state, KV_SLOT_LEAVE);
    return KV_INPUT_OK;
}

int state_expose(kv_state* state, kv_drawing* /*drawing*/, const kv_state_event* event) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    if (event == nullptr)
        return KV_INPUT_NO_EVENT;
    // Stored here and not through state_take_event, which would also overwrite current_dev with
    // the point in this event's lparam.
    state->event = *event;
    state->event_valid = 1;
    state_crosshair_redraw_pick(state);
    state_frame_draw(state);
    state_crosshair_draw(state);
    return KV_INPUT_OK;
}

int state_configure(kv_state* state, kv_drawing* drawing, const kv_state_event* event) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    if (drawing == nullptr)
        return KV_INPUT_NO_DRAWING;
    // The view is checked before the first write, so a failed call leaves the record unchanged.
    kv_view* view = drawing_get_view(drawing);
    if (view == nullptr)
        return KV_INPUT_NO_VIEW;
    state->drawing = drawing;
    if (event != nullptr) {
        state->event = *event;
        state->event_valid = 1;
    } else {
        // Unlike state_take_event, a missing event clears the flag here, so handlers do not take
        // the older event for a current one.
        state->event_valid = 0;
    }
    kv_point origin{};
    kv_point size{};
    dev_client_area_get(view, origin, size);
    state->width = static_cast<std::int32_t>(size.x);
    state->height = static_cast<std::int32_t>(size.y);
    // A point outside the client area, standing for no known pointer position until the next event
    // supplies one.
    state->current_dev = {-1, -1};
    // Device points depend on the view's mapping, so those of a running figure are computed again
    // from their world points.
    if (state->points > 0)
        drawing_world_to_view(drawing, state->world, state->points, state->dev.get());
    state_sizer_project(state);
    state_crosshair_set(state);
    return KV_INPUT_OK;
}

// ---- Window events ----------------------------------------------------------------------------

kv_state_event state_event_from_input(wnd::Window* window, const wnd::InputEvent& event) {
    // Also the result for a kind without a case below: it would go out as a motion with wparam 0.
    std::uint32_t message = KV_MSG_MOTION;
    std::uint32_t wparam = 0;
    switch (event.kind) {
    case wnd::InputKind::LeftDown:
        message = KV_MSG_LEFT_DOWN;
        break;
    case wnd::InputKind::MiddleDown:
        message = KV_MSG_MIDDLE_DOWN;
        break;
    case wnd::InputKind::RightDown:
        message = KV_MSG_RIGHT_DOWN;
        break;
    case wnd::InputKind::LeftUp:
        message = KV_MSG_LEFT_UP;
        break;
    case wnd::InputKind::MiddleUp:
        message = KV_MSG_MIDDLE_UP;
        break;
    case wnd::InputKind::RightUp:
        message = KV_MSG_RIGHT_UP;
        break;
    case wnd::InputKind::Motion:
        message = KV_MSG_MOTION;
        break;
    case wnd::InputKind::KeyDown:
        message = KV_MSG_KEY_DOWN;
        wparam = static_cast<std::uint32_t>(event.key);
        break;
    case wnd::InputKind::Char:
        message = KV_MSG_CHAR;
        wparam = static_cast<std::uint32_t>(event.key);
        break;
    case wnd::InputKind::KeyUp:
        message = KV_MSG_KEY_UP;
        wparam = static_cast<std::uint32_t>(event.key);
        break;
    case wnd::InputKind::Enter:
        message = KV_MSG_ENTER;
        break;
    case wnd::InputKind::Leave:
        message = KV_MSG_LEAVE;
        break;
    }
    // The record carries the point twice, client coordinates in lparam and screen coordinates in
    // its last two fields. Without a window both are the client point.
    const wnd::Point screen =
        window != nullptr ? window->client_to_screen(event.point) : event.point;
    return {window, message, wparam, lparam_of(event.point), event.time, screen.x, screen.y};
}

// Only window input is routed here; next, end, exit, draw, undraw, expose and configure have to be
// called directly. The null tests come first because the message is read before any entry point
// runs, while a null drawing is left to the entry point.
int state_dispatch(kv_state* state, kv_drawing* drawing, const kv_state_event* event) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    if (event == nullptr)
        return KV_INPUT_NO_EVENT;
    switch (event->message) {
    case KV_MSG_LEFT_DOWN:
    case KV_MSG_MIDDLE_DOWN:
    case KV_MSG_RIGHT_DOWN:
        return state_btn_down(state, drawing, event);
    case KV_MSG_LEFT_UP:
    case KV_MSG_MIDDLE_UP:
    case KV_MSG_RIGHT_UP:
        return state_btn_up(state, drawing, event);
    case KV_MSG_MOTION:
        return state_motion(state, drawing, event);
    // Both messages share one entry point; the stored message still tells them apart.
    case KV_MSG_KEY_DOWN:
    case KV_MSG_CHAR:
        return state_key_down(state, drawing, event);
    case KV_MSG_KEY_UP:
        return state_key_up(state, drawing, event);
    case KV_MSG_ENTER:
        return state_enter(state, drawing, event);
    case KV_MSG_LEAVE:
        return state_leave(state, drawing, event);
    default:
        return KV_INPUT_UNKNOWN;
    }
}

} // namespace kelvo
