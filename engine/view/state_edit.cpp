// Kind 12 of the input state machine, the edit mode: while no figure runs the hover looks at what
// lies under the pointer and arms what a press there may do (take a point, a rubber rectangle,
// move or resize the selection, a text position, drag a vertex, or take a vertex to remove or a
// point to insert one), as far as the permission flags allow.
#include "engine/view/pick.h"
#include "engine/view/pick_points.h"
#include "engine/view/state_internal.h"

#include "engine/core/element_types.h"

namespace kelvo {

namespace {

// The value in state->sub_mode tells which press the hover has armed. EM_NONE lasts only inside
// state_edit_choose, which replaces it with EM_RUBBER or EM_POINT before returning.
enum kv_edit_mode : int {
    EM_NONE = 0,
    EM_POINT = 1,
    EM_RUBBER = 2,
    EM_MOVE = 3,
    EM_RESIZE = 4,
    EM_TEXT = 5,
    EM_VERTEX = 6,
    EM_VERTEX_POINT = 7,
    EM_INSERT_POINT = 8,
};

bool allowed(const kv_state* state, int flag) {
    return state_flag(state, flag) != 0;
}

// ---- Taking points ----------------------------------------------------------------------------

void take_point(kv_state* state) {
    // One point is counted, although slots 0 and 1 are both taken from the same pointer position.
    state->points = 1;
    state_take_point(state, 0);
    state_take_point(state, 1);
    state_reference_from_current(state);
    state_raise(state, KV_REASON_FIRST);
    state_restart(state, KV_SF_REPEAT_FINISHED);
}

// The vertex to remove, or the point where one is to be inserted: the application acts on it.
void vertex_point_as(kv_state* state, int sub_mode) {
    state_track_pointer(state, state->current_dev, state->current, 1);
    state->points = 1;
    state_take_point(state, 0);
    state_reference_from_current(state);
    // Set again here because the hover may have left another value: when both vertex actions are
    // allowed, state_edit_choose ends on EM_VERTEX, and the callback raised next has to see the
    // action that was really pressed.
    state->sub_mode = sub_mode;
    state_raise(state, KV_REASON_FIRST);
    state_restart(state, KV_SF_REPEAT_FINISHED);
}

void vertex_point(kv_state* state) {
    vertex_point_as(state, EM_VERTEX_POINT);
}

void insert_point(kv_state* state) {
    vertex_point_as(state, EM_INSERT_POINT);
}

// ---- Text position: the keys go to the application, which edits the text ----------------------

void text_position_finish(kv_state* state) {
    state->points = 1;
    state_raise(state, KV_REASON_FINISHED);
    state_restart(state, KV_SF_REPEAT_FINISHED);
}

void text_position_cancel(kv_state* state) {
    state_raise(state, KV_REASON_CANCELLED);
}

void text_position_key(kv_state* state) {
    // Cleared first, so that an answer left from an earlier key cannot end the text position.
    // After the callback 1 finishes, 2 cancels, and with another value the text position goes on.
    state->key_answer = 0;
    if (state_raise_stops(state, KV_REASON_KEY))
        return;
    if (state->key_answer == 1)
        text_position_finish(state);
    else if (state->key_answer == 2)
        text_position_cancel(state);
}

void nothing(kv_state* /*state*/) {}

void text_position(kv_state* state) {
    state->points = 1;
    state_take_point(state, 0);
    state_reference_from_current(state);
    if (state_raise_stops(state, KV_REASON_FIRST))
        return;
    // The hover's motion handler stays: while the text position runs it only raises 2.
    state_handler(state, KV_SLOT_LEFT_DOWN, &text_position_finish);
    state_handler(state, KV_SLOT_MIDDLE_DOWN, nullptr);
    state_handler(state, KV_SLOT_END, &text_position_finish);
    state_handler(state, KV_SLOT_EXIT, &text_position_cancel);
    state_handler(state, KV_SLOT_ENTER, &nothing);
    state_handler(state, KV_SLOT_LEAVE, &nothing);
    state_handler(state, KV_SLOT_KEY_DOWN, &text_position_key);
    // state_kind12_setup checks state_running before it chooses anything, so a running text
    // position keeps its sub-mode and handlers while the pointer moves.
    state_figure_runs(state);
}

// ---- Dragging a vertex ------------------------------------------------------------------------

bool vertex_live(const kv_state* state) {
    return state_flag(state, KV_SF_LIVE_VERTEX) != 0;
}

void vertex_line_if_inside(kv_state* state) {
    if (state->inside != 0)
        state_band_line(state);
}

// Without the live flag the band line is handled twice, at the old end point before the callback
// and at the new one after it. With the flag the points themselves are moved by the step since the
// last motion.
void vertex_motion(kv_state* state) {
    const bool live = vertex_live(state);
    if (!live) {
        if (state->inside != 0)
            state_band_line(state);
        else
            state->inside = 1;
    }
    const kv_point c = state->current;
    const kv_point w0 = state->world[0];
    const kv_point w1 = state->world[1];
    const int n = state->points;
    // The callback sees the displacement since the press and the step since the last motion.
    state->points = 2;
    // With the press at (10, 10), the last point at (14, 10) and the pointer at (15, 12), the
    // callback sees (5, 2) and (1, 2). The real points are put back right after it, before the
    // early return, since the later steps and a cancel measure from them.
    state->world[0] = {c.x - w0.x, c.y - w0.y};
    state->world[1] = {c.x - w1.x, c.y - w1.y};
    state_raise(state, KV_REASON_MOTION);
    state->world[0] = w0;
    state->world[1] = w1;
    if (state->init_pending != 0)
        return;
    state->points = n;
    const double dx = c.x - w1.x;
    const double dy = c.y - w1.y;
    // A zero step leaves live points where they are. The band line may not leave here, because its
    // old position has already been handled above and the second call is still due.
    if (live && dx == 0.0 && dy == 0.0)
        return;
    state_take_point(state, 1);
    if (live)
        state_live_points_move(state, dx, dy, false);
    else
        state_band_line(state);
}

// The displacement from the press to the last point becomes world[0].
void vertex_displacement(kv_state* state) {
    state->points = 1;
    state->world[0] = {state->world[1].x - state->world[0].x,
                       state->world[1].y - state->world[0].y};
}

// The band line is dealt with before the last point is taken, while world[1] still holds the end
// it was drawn to. The displacement comes last because it overwrites the press point.
void vertex_finish(kv_state* state) {
    const bool live = vertex_live(state);
    if (!live)
        vertex_line_if_inside(state);
    state_take_point(state, 1);
    state_reference_from_current(state);
    vertex_displacement(state);
    state_drag_finished(state, live, 1);
}

// Live points go back by the whole way dragged: from (10, 10) to (15, 12) they are moved by (-5,
// -2). This has to precede vertex_displacement, which replaces world[0] and so loses the starting
// point.
void vertex_cancel(kv_state* state) {
    const bool live = vertex_live(state);
    if (!live)
        vertex_line_if_inside(state);
    else
        state_live_points_move(state, state->world[0].x - state->world[1].x,
                               state->world[0].y - state->world[1].y, true);
    vertex_displacement(state);
    state_raise(state, KV_REASON_CANCELLED);
}

void vertex_drag(kv_state* state) {
    state->points = 1;
    state_take_point(state, 0);
    state_reference_from_current(state);
    state->coor_mode |= KV_COOR_REFERENCE | KV_COOR_RASTER_OK;
    state->snap_on = 1;
    if (state_raise_stops(state, KV_REASON_FIRST))
        return;
    // The drag starts on the exact vertex: the most recent pick point, when one is left.
    kv_point vertex{};
    int count = 0;
    if (pick_points_get(state->drawing, &vertex, 1, &count) == 0 && count > 0) {
        // The pointer may have pressed slightly beside the vertex. Starting from the vertex itself
        // makes the displacements count from it; when no pick point is left, the pressed position
        // taken above stays the start.
        state->current = vertex;
        state->current_dev = state_project(state, vertex);
        state_take_point(state, 0);
        state_reference_from_current(state);
    }
    // Both points now coincide, so the first motion reports the same value as displacement and as
    // step.
    state_take_point(state, 1);
    state_handler(state, KV_SLOT_LEFT_DOWN, nullptr);
    state_handler(state, KV_SLOT_MIDDLE_DOWN, nullptr);
    state_handler(state, KV_SLOT_BUTTON_UP, &vertex_finish);
    state_handler(state, KV_SLOT_END, &vertex_finish);
    state_handler(state, KV_SLOT_EXIT, &vertex_cancel);
    state_handler(state, KV_SLOT_MOTION, &vertex_motion);
    state_figure_runs(state);
    if (vertex_live(state)) {
        state_live_prepare(state);
        state_handler(state, KV_SLOT_ENTER, nullptr);
        state_handler(state, KV_SLOT_LEAVE, nullptr);
        return;
    }
    vertex_line_if_inside(state);
    state_handler(state, KV_SLOT_ENTER, &state_line_enter);
    state_handler(state, KV_SLOT_LEAVE, &state_line_leave);
}

// ---- Hover ------------------------------------------------------------------------------------

bool inserts_vertices(int type) {
    return type == KV_POLYLINE || type == KV_POLYGON || type == KV_CSPLINE;
}

// Dropping the search result makes the setup look again at the new pointer position. Called
// directly, the setup reuses the last hit, and a running figure keeps it too.
void edit_motion(kv_state* state) {
    if (state_running(state) == 0)
        state->hit.searched = 0;
    state_kind12_setup(state);
}

} // namespace

// Turns the cursor into a sub-mode and the handlers of the two button presses, and may change the
// cursor when its action is not allowed. The secondary actions also need exactly one picked
// element. The main action is chosen last, so sub_mode names it when both are available.
void state_edit_choose(kv_state* state, int* cursor) {
    int c = *cursor;
    state->sub_mode = EM_NONE;
    int count = 0;
    pick_get_count(state->drawing, &count);
    const bool single = count == 1;
    kv_state_handler main_action = nullptr;
    kv_state_handler second_action = nullptr;
    if (c == KV_CURSOR_VERTEX) {
        if (allowed(state, KV_SF_EDIT_VERTEX_SECONDARY) && single) {
            state->sub_mode = EM_VERTEX_POINT;
            second_action = &vertex_point;
        }
        if (allowed(state, KV_SF_EDIT_VERTEX)) {
            state->sub_mode = EM_VERTEX;
            main_action = &vertex_drag;
        }
    } else if (c == KV_CURSOR_MOVE) {
        if (allowed(state, KV_SF_EDIT_INSERT) && single && inserts_vertices(state->hit.type)) {
            state->sub_mode = EM_INSERT_POINT;
            second_action = &insert_point;
        }
        if (allowed(state, KV_SF_EDIT_MOVE)) {
            state->sub_mode = EM_MOVE;
            main_action = &state_drag_start;
        }
    } else if (c >= KV_CURSOR_LOWER_LEFT && c <= KV_CURSOR_LOWER) {
        // The test above is a range, so the cursors from KV_CURSOR_LOWER_LEFT to KV_CURSOR_LOWER
        // must stay consecutive and hold nothing but resize handles.
        if (allowed(state, KV_SF_EDIT_RESIZE)) {
            state->sub_mode = EM_RESIZE;
            main_action = &state_resize_start;
        }
    } else if (c == KV_CURSOR_IBEAM && allowed(state, KV_SF_EDIT_TEXT)) {
        state->sub_mode = EM_TEXT;
        main_action = &text_position;
    }
    const bool swapped = allowed(state, KV_SF_MIDDLE);
    // Both slots are written even when an action is null, which removes what the previous hover
    // position had armed.
    state_handler(state, KV_SLOT_LEFT_DOWN, swapped ? second_action : main_action);
    state_handler(state, KV_SLOT_MIDDLE_DOWN, swapped ? main_action : second_action);
    if (c == KV_CURSOR_ELEMENT) {
        state->sub_mode = EM_POINT;
        state_handler(state, KV_SLOT_LEFT_DOWN, &take_point);
    }
    if (state->sub_mode == EM_NONE) {
        // Reached when nothing was permitted for the cursor, for example over a vertex with three
        // elements picked and only the secondary flag set. The left button then starts a rubber
        // rectangle or, without that permission, takes a point, whether or not the buttons are
        // swapped.
        if (allowed(state, KV_SF_EDIT_RUBBER)) {
            c = KV_CURSOR_ARROW3;
            state->sub_mode = EM_RUBBER;
            state_handler(state, KV_SLOT_LEFT_DOWN, &state_edit_rectangle_start);
        } else {
            c = KV_CURSOR_ELEMENT;
            state->sub_mode = EM_POINT;
            state_handler(state, KV_SLOT_LEFT_DOWN, &take_point);
        }
    }
    *cursor = c;
}

void state_kind12_setup(kv_state* state) {
    if (state_running(state) != 0) {
        if (state->sub_mode == EM_TEXT)
            state_raise(state, KV_REASON_MOTION);
        return;
    }
    if (state->hit.searched == 0)
        state_hit_search(state, state_flag(state, KV_SF_SHIFT), 0);
    int cursor = state->hit.found != 0 ? state->hit.cursor : KV_CURSOR_ARROW3;
    state_edit_choose(state, &cursor);
    // Cleared before the callback, so that a nonzero value afterwards means the callback has just
    // chosen a cursor itself.
    state->app_cursor = 0;
    if (state_raise_stops(state, KV_REASON_MOTION))
        return;
    if (state->app_cursor != 0) {
        // The choice is run again for the application's cursor, so that the handlers and sub-mode
        // match it. The permissions still apply: a vertex cursor with neither vertex flag set
        // falls back to the rubber rectangle or the point.
        cursor = state->cursor;
        state_edit_choose(state, &cursor);
    }
    state_cursor_set(state, cursor);
}

int state_setup_edit(kv_state* state) {
    return state_setup_hover(state, &edit_motion, &state_kind12_setup);
}

} // namespace kelvo
