// The input state machine of a view: the host feeds it the window's pointer, key and paint
// events; it turns each pointer position into the current point (converted, snapped, held on an
// angle raster and inside a confine box), draws rubber bands, a crosshair and a frame in not-xor
// mode on the window, collects the points of a figure (a line, a rectangle, a polyline, ...) into
// the caller's world point array and tells the application what happened through up to nine
// callbacks, one per reason.
//
// Every operation answers KV_INPUT_NO_STATE for a null state unless its comment says otherwise;
// the event entry points answer KV_INPUT_NO_EVENT for a null event where they need one and
// KV_INPUT_NO_DRAWING (changing nothing) for a null drawing.
#pragma once

#include "engine/core/drawing.h"
#include "engine/core/geometry.h"
#include "platform/gdi/gdi_fwd.h"

#include <array>
#include <cstdint>
#include <memory>

namespace platform::wnd {
class Window;
struct Cursor;
struct InputEvent;
} // namespace platform::wnd

namespace kelvo {

namespace gdi = platform::gdi;
namespace wnd = platform::wnd;
struct kv_element;

enum kv_input_status : int {
    KV_INPUT_OK = 0,
    KV_INPUT_NO_DRAWING = 1,
    KV_INPUT_NO_MEMORY = 8,
    KV_INPUT_BAD_COUNT = 10,
    KV_INPUT_UNKNOWN = 12, // kind, flag id, cursor id or message
    KV_INPUT_NO_INFO = 46,
    KV_INPUT_NO_STATE = 98,
    KV_INPUT_NO_VIEW = 106,
    KV_INPUT_READ_ONLY = 200,
    KV_INPUT_LOCKED = 201,
    KV_INPUT_REFUSED = 202,
    KV_INPUT_NO_EVENT = 203,
};

// kv_state_kind
enum kv_state_kind : int {
    KV_KIND_IDLE = 0,
    KV_KIND_POINTS = 1, // every click takes one point
    KV_KIND_LINE = 2,
    KV_KIND_RECTANGLE = 3,
    KV_KIND_ELLIPSE = 4,         // in a box
    KV_KIND_CIRCLE = 5,          // centre and a point on it
    KV_KIND_CIRCLE_DIAMETER = 6, // two ends of a diameter
    KV_KIND_ARC = 7,             // centre, start point, end direction
    KV_KIND_TEXT = 8,
    KV_KIND_POLYLINE = 9,       // at least the point count
    KV_KIND_FROM_FIRST = 10,    // exactly the count, band from the first point
    KV_KIND_FROM_PREVIOUS = 11, // exactly the count, band from the previous point
    KV_KIND_EDIT = 12,
    KV_KIND_MOVE = 13,
    KV_KIND_ROTATE = 14,
    KV_KIND_RESIZE = 15,
    KV_NKINDS = 16,
};

// kv_state_reason: the callback slot raised.
enum kv_state_reason : int {
    KV_REASON_FIRST = 0,    // the first (or only) point was taken
    KV_REASON_FINISHED = 1, // the figure is finished
    KV_REASON_MOTION = 2,
    KV_REASON_CANCELLED = 3,
    KV_REASON_ENTER = 4,
    KV_REASON_LEAVE = 5,
    KV_REASON_ADDED = 6, // a further point was taken
    KV_REASON_KEY = 7,
    KV_REASON_REINIT = 8, // state_init while a kind was active
    KV_NREASONS = 9,
};

// Handler slots.
enum kv_state_slot : int {
    KV_SLOT_MOTION,
    KV_SLOT_KEY_UP,
    KV_SLOT_KEY_DOWN,
    KV_SLOT_BUTTON_UP,
    KV_SLOT_LEFT_DOWN,
    KV_SLOT_MIDDLE_DOWN,
    KV_SLOT_RIGHT_DOWN,
    KV_SLOT_ENTER, // also redraws the feedback
    KV_SLOT_LEAVE, // also removes the feedback
    KV_SLOT_NEXT,
    KV_SLOT_END,
    KV_SLOT_EXIT,
    KV_NSLOTS,
};

// kv_state_flag: ids of state_flag_get and state_flag_set.
enum kv_state_flag_id : int {
    KV_SF_ACTIVE = 0,  // a kind is active (read only)
    KV_SF_RUNNING = 1, // a figure is running (read only)
    KV_SF_SHIFT = 2,   // read only, from the keyboard
    KV_SF_CTRL = 3,
    KV_SF_ALT = 4,
    KV_SF_HANDLES = 50,     // redraw the selection handles with the feedback
    KV_SF_CROSSHAIR = 51,   // a crosshair through the pointer
    KV_SF_FEEDBACK = 52,    // draw bands and frames
    KV_SF_MIDDLE = 53,      // drags use the middle button
    KV_SF_ARROWS_WARP = 54, // arrow keys also move the screen pointer
    KV_SF_KEYBOARD = 55,    // space, enter, escape and arrows act as pointer input
    KV_SF_INSERT = 56,
    KV_SF_LIVE_MOVE = 57,
    KV_SF_LIVE_RESIZE = 58,
    KV_SF_LIVE_ROTATE = 59,
    KV_SF_DRAG_COPY = 60, // kind 1 drags the temporary pick copy
    KV_SF_LIVE_VERTEX = 61,
    KV_SF_CONFINE_MOVE = 70,
    KV_SF_LIVE_KEEP = 71,
    KV_SF_ROTATE_LINE_END = 72,
    KV_SF_ROTATE_VERTEX = 73,
    KV_SF_REPEAT_FINISHED = 100, // start the kind again after a finished figure
    KV_SF_REPEAT_CANCELLED = 101,
    KV_SF_EDIT_RUBBER = 102,
    KV_SF_EDIT_MOVE = 103,
    KV_SF_EDIT_RESIZE = 104,
    KV_SF_EDIT_TEXT = 105,
    KV_SF_EDIT_VERTEX = 106,
    KV_SF_ROTATE_ALLOWED = 107,
    KV_SF_EDIT_VERTEX_SECONDARY = 108,
    KV_SF_EDIT_INSERT = 109,
    KV_SF_IDS = 110, // ids lie below this
};

// kv_state_cursor ids (the hit search's kv_hit_cursor values are the same ids).
enum kv_state_cursor_id : int {
    KV_CURSOR_ARROW = 0,
    KV_CURSOR_CROSS = 1,
    KV_CURSOR_LOWER_LEFT = 2,
    KV_CURSOR_LOWER_RIGHT = 3,
    KV_CURSOR_UPPER_LEFT = 4,
    KV_CURSOR_UPPER_RIGHT = 5,
    KV_CURSOR_LEFT = 6,
    KV_CURSOR_RIGHT = 7,
    KV_CURSOR_UPPER = 8,
    KV_CURSOR_LOWER = 9,
    KV_CURSOR_MOVE = 10,
    KV_CURSOR_ROTATE = 11,
    KV_CURSOR_THICK_CROSS = 12,
    KV_CURSOR_IBEAM = 13,
    KV_CURSOR_ARROW2 = 14,
    KV_CURSOR_VERTEX = 15,
    KV_CURSOR_ARROW3 = 16,
    KV_CURSOR_ELEMENT = 17,
    KV_NCURSORS = 18,
};

// kv_coor_mode bits.
enum kv_coor_mode_bits : std::uint32_t {
    KV_COOR_CONVERT = 0x01,   // state_coor_get converts (0x02, 0x04, 0x40 act only with it)
    KV_COOR_RELATIVE = 0x02,  // relative to the reference point (with 0x10)
    KV_COOR_POLAR = 0x04,     // distance and angle in degrees
    KV_COOR_RASTER = 0x08,    // angle raster while a figure runs (with 0x20)
    KV_COOR_REFERENCE = 0x10, // the figure has a reference point
    KV_COOR_RASTER_OK = 0x20, // the angle raster may act
    KV_COOR_INCHES = 0x40,
    KV_COOR_CONFINE = 0x80,      // keep the current point in the confine box
    KV_COOR_RASTER_SNAP = 0x100, // snap on the rastered ray
    KV_COOR_MASK = 0x1FF,
};

// Window messages of kv_state_event.
enum kv_state_message : std::uint32_t {
    KV_MSG_KEY_DOWN = 256,
    KV_MSG_KEY_UP = 257,
    KV_MSG_CHAR = 258,
    KV_MSG_MOTION = 512,
    KV_MSG_LEFT_DOWN = 513,
    KV_MSG_LEFT_UP = 514,
    KV_MSG_RIGHT_DOWN = 516,
    KV_MSG_RIGHT_UP = 517,
    KV_MSG_MIDDLE_DOWN = 519,
    KV_MSG_MIDDLE_UP = 520,
    KV_MSG_LEAVE = 675,
    KV_MSG_ENTER = 1025,
};

// A window event as the host hands it over. lparam holds the client point: x in the low 16 bits,
// y in the high 16 bits, both signed; wparam the key code (key events) or the character's CP1252
// byte (character events); x and y the pointer on the screen.
struct kv_state_event {
    wnd::Window* window;
    std::uint32_t message;
    std::uint32_t wparam;
    std::int32_t lparam;
    std::uint32_t time; // ms
    std::int32_t x;
    std::int32_t y;
};

// What state_coor_get and state_last_coor_get hand out.
struct kv_state_coor {
    double x;
    double y;
    std::int32_t device_x;
    std::int32_t device_y;
};

// A callback gets (creation value, user value, 0); its answer goes back to the raiser.
using kv_state_callback = int (*)(std::uintptr_t creation, std::uintptr_t user,
                                  std::uintptr_t zero);
struct kv_state;
using kv_state_handler = void (*)(kv_state* state);

// The results of the last hit search.
struct kv_state_hit {
    int searched = 0;
    int found = 0;
    int type = 0;
    std::uint32_t id = 0;
    std::uint32_t mask = 0;
    int layer = 0;
    int group = 0;
    int state = 0;
    int in_pick_set = 0;
    int cursor = 0;
    kv_rect box{};
    kv_element* element = nullptr; // let go of by pick_purge_element
};

struct kv_state {
    void* instance = nullptr; // 1: kept, unused
    wnd::Window* window = nullptr;
    gdi::Dc* dc = nullptr;                                 // 2: the window's own context
    std::array<const wnd::Cursor*, KV_NCURSORS> cursors{}; // 3
    kv_state_event event{};                                // 4
    std::int32_t event_valid = 0;
    kv_drawing* drawing = nullptr;               // 5: not owned
    int cursor = KV_CURSOR_ARROW;                // 6
    int kind = KV_KIND_IDLE;                     // 7
    int temp_pick_id = -1;                       // 8: -1 while no dragged copy exists
    std::uint32_t coor_mode = 0;                 // 9
    std::int32_t inside = 0;                     // 10: the pointer is in the window
    std::array<std::int32_t, KV_SF_IDS> flags{}; // 11: by id, 0 or 1
    std::int32_t frame_shown = 0;                // 12
    std::int32_t outline = 0;
    std::int32_t snap_on = 1;     // 13
    std::int32_t button_down = 0; // 14
    std::int32_t handles_suppressed = 0;
    std::int32_t sub_mode = 0;   // 15
    std::int32_t count = 0;      // 16: the point count given to state_init
    kv_state_hit hit;            // 17
    std::int32_t app_cursor = 0; // 18: the application chose the cursor
    std::int32_t key = 0;        // 19
    std::int32_t key_answer = 0;
    std::uint32_t key_value = 0;
    std::int32_t maximum = 0;               // 20
    std::int32_t points = 0;                // n, the points taken
    std::unique_ptr<kv_device_point[]> dev; // maximum + 1 points
    kv_point* world = nullptr;              // the caller's, maximum + 1 points
    kv_vector sizer_offset{};               // 21
    kv_vector sizer_size{};
    kv_device_point sizer_offset_dev{};
    kv_device_point sizer_size_dev{};
    std::int32_t angle_step = 90; // 22: degrees
    kv_point current{};           // 23
    kv_device_point current_dev{};
    kv_point reference{}; // 24
    kv_device_point reference_dev{};
    std::int32_t reference_set = 0;
    std::array<kv_device_point, 4> crosshair{}; // 25: horizontal, then vertical segment
    std::int32_t width = 0;                     // 26
    std::int32_t height = 0;
    std::int32_t band_width = 0; // 27
    std::int32_t band_height = 0;
    std::int32_t band_left = 0;
    std::int32_t band_top = 0;
    std::int32_t radius = 0;
    kv_angle64 arc_start = 0;
    kv_angle64 arc_sweep = 0;
    double resize_x = 1.0; // 28
    double resize_y = 1.0;
    double rotation = 0.0;
    double rotation_start = 0.0;
    std::array<kv_point, 2> confine{}; // 29
    std::array<kv_point, 2> confine_saved{};
    std::int32_t proportional = 0; // 30
    std::array<kv_point, 2> frame_world{};
    std::int32_t frame_width = 0;
    std::int32_t frame_height = 0;
    std::int32_t frame_start_left = 0;
    std::int32_t frame_start_top = 0;
    std::int32_t frame_left = 0;
    std::int32_t frame_top = 0;
    std::array<kv_device_point, 5> frame_outline{};
    std::uint32_t last_button = 0; // 31
    std::int32_t init_pending = 0;
    std::array<kv_state_callback, KV_NREASONS> callbacks{}; // 32
    std::uintptr_t creation_value = 0;
    std::uintptr_t user_value = 0;
    std::array<kv_state_handler, KV_NSLOTS> handlers{}; // 33
    // Dragging the selection: the handle a resize started from, whether a move narrowed the
    // confine box; the copy kind 1 drags (owned, never linked into a drawing), the drawing it
    // is painted in and the box where it was last painted.
    std::int32_t drag_handle = 0;
    std::int32_t confine_changed = 0;
    kv_list copy = nullptr;
    kv_drawing* copy_drawing = nullptr;
    kv_rect copy_painted{};
    std::int32_t copy_shown = 0;
};

// ---- The object, its kinds, flags and inquiries (state_object.cpp) ----------------------------

// A new state for the window: instance, window, creation value, the caller's world point array
// of maximum + 1 points. 10 (nothing made) for a maximum below 2 or no array, 8 without memory.
int state_create(kv_state*& out, void* instance, wnd::Window* window, std::uintptr_t creation,
                 kv_point* world, int maximum);
// Arrow cursor, the made cursors freed, the state detached from the view of its drawing and
// freed; the reference nulled.
int state_destroy(kv_state*& state);
// Starts a kind with a point count, the callbacks (an array of KV_NREASONS, or null) and the
// user value. 202 when a reason-8 callback started a kind itself, 12 unknown kind, 10 bad count.
int state_init(kv_state* state, int kind, int count, const kv_state_callback* callbacks,
               std::uintptr_t user);
// Installs the kind's handlers; from_init also resets the callbacks and sets the kind's
// permission flags. 12 unknown kind, 10 bad count.
int state_select_kind(kv_state* state, int kind, int from_init);
int state_get_kind(const kv_state* state, int* kind);
int state_flag_get(kv_state* state, int id, int* value);
int state_flag_set(kv_state* state, int id, int value);
int state_cursor_get(const kv_state* state, int* id);
// 12 for an id outside the cursors.
int state_cursor_set(kv_state* state, int id);
int state_coor_mode_set(kv_state* state, std::uint32_t mode);
int state_coor_mode_get(const kv_state* state, std::uint32_t* mode);
int state_coor_get(kv_state* state, kv_state_coor* out);
int state_last_coor_get(const kv_state* state, kv_state_coor* out);
int state_reference_set(kv_state* state, double x, double y);
int state_data_get(const kv_state* state, int* sub_mode, int* points, kv_point** world);
int state_key_get(const kv_state* state, int* key, std::uint32_t* value);
// Key value := value unless it is 0xFFFFFFFF.
int state_key_return_set(kv_state* state, int action, std::uint32_t value);
// Each output may be null; 46 unless a hit search ran and found an element.
int state_inquire_element(const kv_state* state, int* type, std::uint32_t* id, std::uint32_t* mask,
                          int* layer, int* group, int* element_state, int* in_pick_set,
                          int* cursor);
// 46 before the first event.
int state_event_get(const kv_state* state, kv_state_event* out);
// 10 for 0; else the step becomes |angle| modulo 360 (360 stores 0: no raster).
int state_angle_set(kv_state* state, int angle);
int state_confine_set_box(kv_state* state, double x1, double y1, double x2, double y2);
// Releases the capture, clears the hit-searched flag, the handlers, the points, the sub-mode, the
// frame flags, the running flag, the coordinate bits 0x10, 0x20, 0x80 and the event-valid flag;
// with_callbacks also the callbacks.
void state_reset(kv_state* state, int with_callbacks);
// The callback's answer, or the reason when its slot is empty.
int state_raise(kv_state* state, int reason);
// After a finished (KV_SF_REPEAT_FINISHED) or cancelled (KV_SF_REPEAT_CANCELLED) figure: the
// kind again when that flag is set, else a reset with callbacks.
void state_restart(kv_state* state, int repeat_flag);
// The dragged copy is taken off the window and freed; nothing while there is none.
void state_drop_temp_pick(kv_state* state);
int state_clean_up(kv_state* state);
// 0 for a null state, else 1.
int state_set_drawing(kv_state* state, kv_drawing* drawing);
void state_read_modifiers(kv_state* state);
// 1 while the kind drags the picked elements.
int state_kind_drags_pick(const kv_state* state);
void state_leave_hook(kv_state* state);
// Toggles the selection handles (flag 50, unless suppressed).
void state_crosshair_redraw_pick(kv_state* state);
// Called by pick_purge_element: the hit results let go of the element.
void state_forget_element(kv_state* state, const kv_element* element);

// ---- Events (state_events.cpp) ---------------------------------------------------------------

int state_btn_down(kv_state* state, kv_drawing* drawing, const kv_state_event* event);
int state_btn_up(kv_state* state, kv_drawing* drawing, const kv_state_event* event);
int state_motion(kv_state* state, kv_drawing* drawing, const kv_state_event* event);
int state_enter(kv_state* state, kv_drawing* drawing, const kv_state_event* event);
int state_leave(kv_state* state, kv_drawing* drawing, const kv_state_event* event);
int state_next(kv_state* state, kv_drawing* drawing, const kv_state_event* event);
// The event may be null.
int state_end(kv_state* state, kv_drawing* drawing, const kv_state_event* event);
// The event may be null: the current point then goes back to the reference point.
int state_exit(kv_state* state, kv_drawing* drawing, const kv_state_event* event);
// Redraws / removes the running figure's feedback, the selection handles and the crosshair.
int state_draw(kv_state* state, kv_drawing* drawing);
int state_undraw(kv_state* state, kv_drawing* drawing);
// After the host repainted the window: handles, frame and crosshair drawn again (not the band).
int state_expose(kv_state* state, kv_drawing* drawing, const kv_state_event* event);
// After a resize or zoom: window size, points, sizer and crosshair projected again. 1 without
// drawing, 106 when it has no view.
int state_configure(kv_state* state, kv_drawing* drawing, const kv_state_event* event);

// The record of a window event (the screen point from the window).
kv_state_event state_event_from_input(wnd::Window* window, const wnd::InputEvent& event);
// The one route from a window's events to the entry points, by message; 12 for another message.
int state_dispatch(kv_state* state, kv_drawing* drawing, const kv_state_event* event);

// ---- Pointer, coordinates and keys (state_track.cpp) ------------------------------------------

// The device point becomes the world point: snapped, on the angle raster while a figure runs,
// inside the confine box; the device point follows.
void state_track_pointer(kv_state* state, kv_device_point& device, kv_point& world, int snap);
void state_snap_point(kv_state* state, kv_device_point& device, kv_point& world, int snap,
                      int no_figure);
void state_apply_angle_snap(kv_state* state);
void state_angle_snap(kv_state* state, double reference_x, double reference_y, kv_point& point);
void state_coor_convert(kv_state* state, kv_state_coor* out);
int state_key_down(kv_state* state, kv_drawing* drawing, const kv_state_event* event);
int state_key_up(kv_state* state, kv_drawing* drawing, const kv_state_event* event);
void state_crosshair_set(kv_state* state);
void state_crosshair_draw(kv_state* state);
void state_crosshair_update(kv_state* state);

// ---- Figure kinds (state_kinds.cpp, state_points.cpp) -----------------------------------------

// Start handlers: the left-button-down handler of each kind before its first point.
void state_kind2_start(kv_state* state);
void state_kind3_start(kv_state* state);
void state_kind4_start(kv_state* state);
void state_kind5_start(kv_state* state);
void state_kind6_start(kv_state* state);
void state_kind7_start(kv_state* state);
void state_kind9_start(kv_state* state);
void state_kind10_start(kv_state* state);
void state_kind11_start(kv_state* state);
// The rubber line dev[0]-dev[1] and the rubber rectangle of the box, each drawn once (again to
// remove it), and the line kind's enter and leave handlers.
void state_band_line(kv_state* state);
void state_band_rectangle(kv_state* state);
void state_line_enter(kv_state* state);
void state_line_leave(kv_state* state);

// Kind 1: a click, the sizer and the frame.
void state_kind1_click(kv_state* state);
// 1 without drawing.
int state_sizer_set_box(kv_state* state, kv_drawing* drawing, double size_x, double size_y,
                        double offset_x, double offset_y);
// The frame's rectangle (or outline) once, when flag 52 is set and the frame is shown.
void state_frame_draw(kv_state* state);
// Removes the frame and clears the frame-shown and outline flags.
void state_frame_hide(kv_state* state);

// ---- Dragging the selection (state_frame.cpp, state_move.cpp, state_resize.cpp,
// state_rotate.cpp, state_copy.cpp) -------------------------------------------------------------

// The frame from the world box (two corners) or, for null, the picked elements' bounds; its
// device rectangle one pixel larger on every side. Nothing picked and no box: the frame is not
// shown. 0.
int state_frame_set(kv_state* state, kv_drawing* drawing, const kv_point* box);
// Starts moving the picked elements at the current point.
void state_drag_start(kv_state* state);
// Starts resizing the picked elements by the handle of the current cursor (2 to 9).
void state_resize_start(kv_state* state);
// Starts rotating the picked elements.
void state_rotate_start(kv_state* state);
// The hovers of kinds 15 and 14: what lies under the pointer arms the resize or rotation.
void state_kind15_setup(kv_state* state);
void state_kind14_setup(kv_state* state);
// Makes the copy of the source drawing's picked elements that kind 1 drags (an earlier copy is
// dropped). 1 without source or drawing.
int state_pick_copy(kv_state* state, kv_drawing* source);

// ---- Text input and edit mode (state_text.cpp, state_edit.cpp) --------------------------------

// Hover of kind 8: a text under the pointer arms editing it, anywhere else placing a new one;
// the application may choose the cursor in its reason-2 callback.
void state_kind8_setup(kv_state* state);
// Hover of kind 12: the hit search (past the picked elements while shift is held), then
// state_edit_choose; the application may choose the cursor in its reason-2 callback.
void state_kind12_setup(kv_state* state);
// Chooses the edit mode's sub-mode, the actions on the left and middle button (swapped with
// flag 53) and the cursor (in and out) from the hit cursor and the permission flags.
void state_edit_choose(kv_state* state, int* cursor);

} // namespace kelvo
