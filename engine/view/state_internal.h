// What the sources of the input state machine share: the feedback drawing, the tables of kinds,
// flags and cursors, and small helpers on the record.
#pragma once

#include "engine/view/state.h"
#include "platform/gdi/gdi.h"

#include <array>
#include <cstdint>
#include <span>

namespace kelvo {

// ---- Feedback ---------------------------------------------------------------------------------

// All feedback of the machine goes through here: on the window's own context in not-xor mode
// with the stock black pen and white brush (a white fill changes nothing under not-xor, so boxes
// show as outlines), whatever the view left selected; the raster operation and the objects are
// put back afterwards. Drawing the same thing twice removes it.
template <class Draw>
void state_feedback(const kv_state* state, Draw draw) {
    gdi::Dc* dc = state->dc;
    if (dc == nullptr)
        return;
    const int rop = gdi::set_rop2(dc, gdi::RopNotXor);
    gdi::Object* pen = gdi::select_object(dc, gdi::stock(gdi::StockObject::BlackPen));
    gdi::Object* brush = gdi::select_object(dc, gdi::stock(gdi::StockObject::WhiteBrush));
    draw(dc);
    gdi::select_object(dc, brush);
    gdi::select_object(dc, pen);
    gdi::set_rop2(dc, rop);
}

// ---- Tables -----------------------------------------------------------------------------------

// A kind: its selection step (0 or a status), the cursor it starts with (-1: the setup sets its
// own), whether it drags the picked elements, and the permission flags state_init sets for it.
struct kv_kind_entry {
    int (*setup)(kv_state* state);
    int cursor;
    int drags_pick;
    std::array<int, 4> permissions; // flag ids, 0 ends the list
};
// The entry of a kind, null outside 0..15.
const kv_kind_entry* state_kind_entry(int kind);

// Flags: how an id may be set.
enum kv_flag_access : int {
    KV_FLAG_ABSENT = 0, // not a flag id
    KV_FLAG_READ_ONLY,
    KV_FLAG_FREE,
    KV_FLAG_LOCKED_RUNNING, // not while a figure runs
};
struct kv_flag_entry {
    int id;
    int initial;
    int access;
};
inline constexpr int KV_NFLAGS = 31;
extern const std::array<kv_flag_entry, KV_NFLAGS> kv_state_flags;
int state_flag_access(int id);

// Cursors: a standard shape, or made from the masks of kv_state_cursor_masks.
struct kv_cursor_entry {
    int standard; // 1: a standard shape
    int mask;     // index into the masks
    int hot_x;
    int hot_y;
};
extern const std::array<kv_cursor_entry, KV_NCURSORS> kv_state_cursors;
inline constexpr int KV_MADE_CURSORS = 14;
// Makes the 14 cursors of our own drawing; the standard ones are shared.
void state_cursors_make(kv_state* state);
void state_cursors_free(kv_state* state);

// ---- Helpers ----------------------------------------------------------------------------------

inline int state_flag(const kv_state* state, int id) {
    return state->flags[static_cast<std::size_t>(id)];
}
inline void state_flag_store(kv_state* state, int id, int value) {
    state->flags[static_cast<std::size_t>(id)] = value != 0 ? 1 : 0;
}
inline int state_running(const kv_state* state) {
    return state->flags[KV_SF_RUNNING];
}
inline void state_handler(kv_state* state, int slot, kv_state_handler handler) {
    state->handlers[static_cast<std::size_t>(slot)] = handler;
}
inline kv_state_handler state_handler_of(const kv_state* state, int slot) {
    return state->handlers[static_cast<std::size_t>(slot)];
}
// Runs the handler of the slot when one is set; 1 when it ran.
int state_call(kv_state* state, int slot);

// What every entry point does first: 98, 203 (when the event is required and missing), 1 for a
// null drawing; else the event is stored, the drawing taken and the event's point becomes the
// current device point, and the answer is -1.
int state_take_event(kv_state* state, kv_drawing* drawing, const kv_state_event* event,
                     bool event_required);

// The device point of a world point in the state's drawing (unchanged without drawing).
kv_device_point state_project(const kv_state* state, kv_point world);
// Raises the reason; true when a callback started a new kind meanwhile (the caller stops).
bool state_raise_stops(kv_state* state, int reason);
// The current point becomes point i of the figure (world and device) and the reference point.
void state_take_point(kv_state* state, int i);
void state_reference_from_current(kv_state* state);
// The sizer's device vectors: projections relative to that of the world origin.
void state_sizer_project(kv_state* state);
// Captures the mouse for the running figure.
void state_figure_runs(kv_state* state);
// A distance between world points.
double state_distance(kv_point a, kv_point b);
// The snap distance of the state's drawing.
double state_snap_distance(const kv_state* state);

// Selection steps of the kinds (state_kinds.cpp, state_points.cpp).
int state_setup_idle(kv_state* state);
int state_setup_points(kv_state* state);
int state_setup_start(kv_state* state);
int state_setup_from_first(kv_state* state);
int state_setup_from_previous(kv_state* state);
// Kinds that are not built here answer 12.
int state_setup_unbuilt(kv_state* state);
int state_setup_move(kv_state* state);
int state_setup_resize(kv_state* state);
int state_setup_rotate(kv_state* state);
// Kinds 8 and 12: the hovers over texts and of the edit mode.
int state_setup_text(kv_state* state);
int state_setup_edit(kv_state* state);
// The edit mode's rubber rectangle: kind 3's band, finished without the degenerate-box test.
void state_edit_rectangle_start(kv_state* state);

// ---- Dragging the selection -------------------------------------------------------------------

// Stores what the hit search finds under the current point.
void state_hit_search(kv_state* state, int skip_pick_set, int text_flag);
// What every drag start does before its first point: the frame goes; the move and resize track
// the pointer again with snapping on.
void state_drag_begin(kv_state* state, bool snap);
// Installs the drag's handlers (finish on button up and end, cancel on exit, the motion handler,
// enter and leave raising 4 and 5) and captures the mouse.
void state_drag_install(kv_state* state, kv_state_handler motion, kv_state_handler finish,
                        kv_state_handler cancel);
// A finish where the drag would do nothing: the frame goes up again (frame mode, the outline
// flag as it is) for the exit handler to take away, and the drag is cancelled.
void state_drag_refuse(kv_state* state, bool live);
// The points taken, the handles back after a live drag, reason 1 and the restart.
void state_drag_finished(kv_state* state, bool live, int points);
// The start button of a drag: left, or middle with flag 53; the other is cleared (both for a
// null start).
void state_drag_button(kv_state* state, kv_state_handler start);
// The selection step of a kind with a hover: no snapping until a drag starts, the motion handler,
// and the hover run once with the event-valid flag cleared.
int state_setup_hover(kv_state* state, kv_state_handler motion, kv_state_handler hover);
// Live drags: the base image rendered again (with or without the picked elements, flag 71) and
// the handles taken off.
void state_live_prepare(kv_state* state);
// Moves or transforms the picked elements and repaints the area they covered before and after,
// from the base image, on the window.
void state_live_translate(kv_state* state, double dx, double dy);
void state_live_transform(kv_state* state, const kv_matrix& m);
// Undoes a live drag: the change is applied with the crosshair taken off meanwhile, then the
// handles come back.
void state_live_undo_translate(kv_state* state, double dx, double dy);
void state_live_undo_transform(kv_state* state, const kv_matrix& m);
// The pick points moved by (dx, dy) and the picked elements projected again, as a live step or
// (undo) with the crosshair off meanwhile and the handles back afterwards.
void state_live_points_move(kv_state* state, double dx, double dy, bool undo);
// The frame's device rectangle from two world corners: one pixel larger on every side.
void state_frame_rect_from(kv_state* state, kv_point a, kv_point b);
// The fixed (point 0) and dragged (point 1) point of the handle on the frame, world and device.
void state_handle_points(kv_state* state, int handle);
// Kind 1 with the dragged copy: the copy moved by the delta and painted, or taken off the
// window.
void state_copy_follow(kv_state* state, double dx, double dy);
void state_copy_unpaint(kv_state* state);
// Frees the copy without painting (the drawing may be gone).
void state_copy_free(kv_state* state);

} // namespace kelvo
