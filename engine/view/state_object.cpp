// The input state object: life cycle, starting and restarting kinds, raising reasons, flags,
// cursors and the inquiries of the application.
#include "engine/view/drawing_view.h"
#include "engine/view/pick.h"
#include "engine/view/pick_select.h"
#include "engine/view/state_internal.h"

#include "engine/core/device/view.h"
#include "platform/window/window.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

namespace kelvo {

// ---- Tables -----------------------------------------------------------------------------------

namespace {

// The row position is the kind number, so rows must not be reordered: row 13 is the move. A row
// holds the setup function, the cursor (-1 leaves the current one), whether the kind drags the
// picked elements, and the flags raised when the application starts it. The edit row says 0 for
// dragging because state_kind_drags_pick answers for it from the sub mode.
constexpr std::array<kv_kind_entry, KV_NKINDS> kv_state_kinds = {{
    {&state_setup_idle, KV_CURSOR_ARROW, 0, {}},
    {&state_setup_points, KV_CURSOR_THICK_CROSS, 0, {}},
    {&state_setup_start, KV_CURSOR_THICK_CROSS, 0, {}},
    {&state_setup_start, KV_CURSOR_THICK_CROSS, 0, {}},
    {&state_setup_start, KV_CURSOR_THICK_CROSS, 0, {}},
    {&state_setup_start, KV_CURSOR_THICK_CROSS, 0, {}},
    {&state_setup_start, KV_CURSOR_THICK_CROSS, 0, {}},
    {&state_setup_start, KV_CURSOR_THICK_CROSS, 0, {}},
    {&state_setup_text, -1, 1, {KV_SF_EDIT_TEXT}},
    {&state_setup_start, KV_CURSOR_THICK_CROSS, 0, {}},
    {&state_setup_from_first, KV_CURSOR_THICK_CROSS, 0, {}},
    {&state_setup_from_previous, KV_CURSOR_THICK_CROSS, 0, {}},
    {&state_setup_edit,
     -1,
     0,
     {KV_SF_EDIT_RUBBER, KV_SF_EDIT_MOVE, KV_SF_EDIT_RESIZE, KV_SF_EDIT_VERTEX}},
    {&state_setup_move, KV_CURSOR_MOVE, 1, {KV_SF_EDIT_MOVE}},
    {&state_setup_rotate, -1, 1, {KV_SF_ROTATE_ALLOWED}},
    {&state_setup_resize, -1, 1, {KV_SF_EDIT_RESIZE}},
}};
static_assert(std::size(kv_state_kinds) == KV_NKINDS);

} // namespace

// Each row gives the id, the value stored by state_create and the access rule checked by
// state_flag_set. A flag needs a row here to get a starting value.
const std::array<kv_flag_entry, KV_NFLAGS> kv_state_flags = {{
    {KV_SF_ACTIVE, 0, KV_FLAG_READ_ONLY},
    {KV_SF_RUNNING, 0, KV_FLAG_READ_ONLY},
    {KV_SF_SHIFT, 0, KV_FLAG_READ_ONLY},
    {KV_SF_CTRL, 0, KV_FLAG_READ_ONLY},
    {KV_SF_ALT, 0, KV_FLAG_READ_ONLY},
    {KV_SF_HANDLES, 1, KV_FLAG_LOCKED_RUNNING},
    {KV_SF_CROSSHAIR, 0, KV_FLAG_FREE},
    {KV_SF_FEEDBACK, 1, KV_FLAG_LOCKED_RUNNING},
    {KV_SF_MIDDLE, 0, KV_FLAG_LOCKED_RUNNING},
    {KV_SF_ARROWS_WARP, 1, KV_FLAG_FREE},
    {KV_SF_KEYBOARD, 1, KV_FLAG_FREE},
    {KV_SF_INSERT, 1, KV_FLAG_FREE},
    {KV_SF_LIVE_MOVE, 0, KV_FLAG_LOCKED_RUNNING},
    {KV_SF_LIVE_RESIZE, 0, KV_FLAG_LOCKED_RUNNING},
    {KV_SF_LIVE_ROTATE, 0, KV_FLAG_LOCKED_RUNNING},
    {KV_SF_DRAG_COPY, 0, KV_FLAG_LOCKED_RUNNING},
    {KV_SF_LIVE_VERTEX, 0, KV_FLAG_LOCKED_RUNNING},
    {KV_SF_CONFINE_MOVE, 0, KV_FLAG_FREE},
    {KV_SF_LIVE_KEEP, 0, KV_FLAG_FREE},
    {KV_SF_ROTATE_LINE_END, 0, KV_FLAG_FREE},
    {KV_SF_ROTATE_VERTEX, 0, KV_FLAG_FREE},
    {KV_SF_REPEAT_FINISHED, 1, KV_FLAG_FREE},
    {KV_SF_REPEAT_CANCELLED, 1, KV_FLAG_FREE},
    {KV_SF_EDIT_RUBBER, 0, KV_FLAG_FREE},
    {KV_SF_EDIT_MOVE, 0, KV_FLAG_FREE},
    {KV_SF_EDIT_RESIZE, 0, KV_FLAG_FREE},
    {KV_SF_EDIT_TEXT, 0, KV_FLAG_FREE},
    {KV_SF_EDIT_VERTEX, 0, KV_FLAG_FREE},
    {KV_SF_ROTATE_ALLOWED, 0, KV_FLAG_FREE},
    {KV_SF_EDIT_VERTEX_SECONDARY, 0, KV_FLAG_FREE},
    {KV_SF_EDIT_INSERT, 0, KV_FLAG_FREE},
}};

namespace {

// The access of every id below KV_SF_IDS, from the table (made at start: the table is only
// declared const, so clang does not take it as a constant expression).
const std::array<int, KV_SF_IDS> flag_access_by_id = [] {
    // Ids without a row keep the zero that the array starts with.
    std::array<int, KV_SF_IDS> access{};
    for (const kv_flag_entry& f : kv_state_flags)
        access[static_cast<std::size_t>(f.id)] = f.access;
    return access;
}();

} // namespace

// The range check matters because state_init stores the kind before anything has verified it.
const kv_kind_entry* state_kind_entry(int kind) {
    if (kind < 0 || kind >= KV_NKINDS)
        return nullptr;
    return &kv_state_kinds[static_cast<std::size_t>(kind)];
}

int state_flag_access(int id) {
    if (id < 0 || id >= KV_SF_IDS)
        return KV_FLAG_ABSENT;
    return flag_access_by_id[static_cast<std::size_t>(id)];
}

// ---- Helpers ----------------------------------------------------------------------------------

int state_call(kv_state* state, int slot) {
    // Returns 1 when a handler ran and 0 for an empty slot. The handler is read once, before the
    // call, so it may replace the slots itself.
    const kv_state_handler handler = state_handler_of(state, slot);
    if (handler == nullptr)
        return 0;
    handler(state);
    return 1;
}

// Without a drawing, or when the conversion fails, the current pointer position is the answer, so
// callers need no error path.
kv_device_point state_project(const kv_state* state, kv_point world) {
    kv_device_point d{};
    if (state->drawing == nullptr || drawing_world_to_view(state->drawing, &world, 1, &d) != 0)
        return state->current_dev;
    return d;
}

// state_raise clears init_pending before the callback, so a non-zero value afterwards means the
// callback called state_init. The caller must then return at once, since the handlers and points
// now belong to the new start.
bool state_raise_stops(kv_state* state, int reason) {
    state_raise(state, reason);
    return state->init_pending != 0;
}

void state_take_point(kv_state* state, int i) {
    state->world[i] = state->current;
    state->dev[static_cast<std::size_t>(i)] = state->current_dev;
}

void state_reference_from_current(kv_state* state) {
    state->reference = state->current;
    state->reference_dev = state->current_dev;
}

void state_figure_runs(kv_state* state) {
    // The capture keeps motion and the button release coming when the pointer leaves the window.
    // state_reset and state_destroy give it back.
    state_flag_store(state, KV_SF_RUNNING, 1);
    if (state->window != nullptr)
        state->window->set_capture();
}

double state_distance(kv_point a, kv_point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

double state_snap_distance(const kv_state* state) {
    double d = 0.0;
    drawing_get_snap(state->drawing, &d);
    return d;
}

// ---- Life cycle -------------------------------------------------------------------------------

int state_create(kv_state*& out, void* instance, wnd::Window* window, std::uintptr_t creation,
                 kv_point* world, int maximum) {
    // Cleared first, so every failing return leaves the caller with null.
    out = nullptr;
    // Kinds write point 1 and the arc point 2 whatever the count.
    if (world == nullptr || maximum < 2)
        return KV_INPUT_BAD_COUNT;
    // Keeps the byte size of maximum + 1 device points within an int. If a point took 8 bytes, the
    // limit would be 268435455, and the largest accepted maximum, 268435454, gives exactly that
    // many entries.
    if (maximum >= std::numeric_limits<int>::max() / static_cast<int>(sizeof(kv_device_point)))
        return KV_INPUT_NO_MEMORY;
    // The unique_ptr frees the state on the early returns below, and the non-throwing new turns
    // lack of memory into a status.
    std::unique_ptr<kv_state> s(new (std::nothrow) kv_state);
    if (s == nullptr)
        return KV_INPUT_NO_MEMORY;
    // One entry more than the maximum, all zeroed. The world points are not allocated: they stay
    // in the caller's array, which must outlive their use by the state.
    s->dev.reset(new (std::nothrow) kv_device_point[static_cast<std::size_t>(maximum) + 1]{});
    if (s->dev == nullptr)
        return KV_INPUT_NO_MEMORY;
    s->instance = instance;
    s->window = window;
    s->world = world;
    s->maximum = maximum;
    s->creation_value = creation;
    if (window != nullptr) {
        const gdi::Rect r = window->window_rect();
        s->width = r.right - r.left;
        s->height = r.bottom - r.top;
        s->dc = window->dc();
    }
    // The cursors must exist before state_cursor_set reads them.
    state_cursors_make(s.get());
    for (const kv_flag_entry& f : kv_state_flags)
        state_flag_store(s.get(), f.id, f.initial);
    state_cursor_set(s.get(), KV_CURSOR_ARROW);
    // state_cursor_set has just set this to 1, and the starting arrow must not count.
    s->app_cursor = 0;
    state_reset(s.get(), 1);
    out = s.release();
    return KV_INPUT_OK;
}

int state_destroy(kv_state*& state) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    // Needs the cursor array, so it comes before state_cursors_free.
    state_cursor_set(state, KV_CURSOR_ARROW);
    if (state->window != nullptr && state->window->has_capture())
        wnd::release_capture();
    // The view of its drawing must not keep it.
    if (kv_view* view = drawing_get_view(state->drawing);
        view != nullptr && view_ctx_state_get(view) == state)
        view_ctx_state_set(view, nullptr);
    state_cursors_free(state);
    state_copy_free(state);
    delete state;
    state = nullptr;
    return KV_INPUT_OK;
}

// ---- Kinds ------------------------------------------------------------------------------------

int state_init(kv_state* state, int kind, int count, const kv_state_callback* callbacks,
               std::uintptr_t user) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    // An active kind is told that it is being replaced. If that callback starts a kind itself, the
    // inner start stands and this one is refused.
    if (state_flag(state, KV_SF_ACTIVE) != 0 && state_raise_stops(state, KV_REASON_REINIT))
        return KV_INPUT_REFUSED;
    state->user_value = user;
    state->count = count;
    // Marks the new start for a state_raise_stops or state_restart further up the stack, when this
    // call comes from inside a callback.
    state->init_pending = 1;
    state->handles_suppressed = 0;
    state->kind = kind;
    state_drop_temp_pick(state);
    if (const int status = state_select_kind(state, kind, 1); status != KV_INPUT_OK)
        return status;
    // Copied only now, because state_select_kind has emptied the callbacks through state_reset. A
    // reason raised during setup therefore reaches no callback. A table that is given must have an
    // entry for every reason, and null leaves them all empty.
    for (std::size_t i = 0; i < state->callbacks.size(); ++i)
        state->callbacks[i] = callbacks != nullptr ? callbacks[i] : nullptr;
    return KV_INPUT_OK;
}

// from_init is 1 for a start by the application and 0 for a repeat by state_restart, which keeps
// the callbacks, the confine bit and the flags the application has changed since.
int state_select_kind(kv_state* state, int kind, int from_init) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    // state_reset strips this bit, so it is saved for a repeat. A fresh start begins without it.
    const std::uint32_t confine = state->coor_mode & KV_COOR_CONFINE;
    state_reset(state, from_init);
    if (from_init == 0)
        state->coor_mode |= confine;
    // A reason raised by the setup function would clear init_pending. The mark is put back after
    // setup so that the caller up the stack still sees it.
    const int pending = state->init_pending;
    state_flag_store(state, KV_SF_ACTIVE, 1);
    state->sub_mode = 1;
    state->snap_on = 1;
    if (from_init != 0) {
        state_flag_store(state, KV_SF_REPEAT_FINISHED, 1);
        state_flag_store(state, KV_SF_REPEAT_CANCELLED, 1);
    }
    const kv_kind_entry* entry = state_kind_entry(kind);
    int status = KV_INPUT_UNKNOWN;
    if (entry != nullptr) {
        // Only a fresh start raises the permissions, so a flag the application cleared later stays
        // cleared through the repeats. Zero marks an unused place in the list.
        if (from_init != 0)
            for (const int id : entry->permissions)
                if (id != 0)
                    state_flag_store(state, id, 1);
        status = entry->setup(state);
    }
    if (pending != 0)
        state->init_pending = 1;
    // ACTIVE was set before the setup, so an unknown kind or a failed setup must take it back.
    if (status != KV_INPUT_OK) {
        state_flag_store(state, KV_SF_ACTIVE, 0);
        return status;
    }
    // The entry cannot be null here, since without one the status would still be KV_INPUT_UNKNOWN.
    if (entry->cursor >= 0)
        state_cursor_set(state, entry->cursor);
    return KV_INPUT_OK;
}

// Takes back the ACTIVE flag that state_select_kind sets before each setup, while still reporting
// success.
int state_setup_idle(kv_state* state) {
    state_flag_store(state, KV_SF_ACTIVE, 0);
    return KV_INPUT_OK;
}

int state_setup_unbuilt(kv_state* /*state*/) {
    return KV_INPUT_UNKNOWN;
}

int state_get_kind(const kv_state* state, int* kind) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    if (kind != nullptr)
        *kind = state->kind;
    return KV_INPUT_OK;
}

// Ends whatever runs and empties the handler slots, which the next setup fills again. The drawing,
// the world points and the reference stay. Callbacks go only on request, because a repeat still
// needs them.
void state_reset(kv_state* state, int with_callbacks) {
    if (state->window != nullptr && state->window->has_capture())
        wnd::release_capture();
    state->hit.searched = 0;
    state->handlers.fill(nullptr);
    state->points = 0;
    state->sub_mode = 0;
    state->frame_shown = 0;
    state->outline = 0;
    state_flag_store(state, KV_SF_RUNNING, 0);
    // Only these three bits are dropped, and the rest of the coordinate mode survives.
    state->coor_mode &=
        ~static_cast<std::uint32_t>(KV_COOR_REFERENCE | KV_COOR_RASTER_OK | KV_COOR_CONFINE);
    state->event_valid = 0;
    if (with_callbacks != 0)
        state->callbacks.fill(nullptr);
}

int state_raise(kv_state* state, int reason) {
    // Cleared before the callback, so that a state_init made inside it leaves a mark the caller
    // can find.
    state->init_pending = 0;
    // Also done before the callback, so that it may already change the flags locked during a run.
    if (reason == KV_REASON_FINISHED || reason == KV_REASON_CANCELLED)
        state_flag_store(state, KV_SF_RUNNING, 0);
    // The two steps above apply even where no callback is called. The return value is then the
    // reason itself, otherwise whatever the callback returned.
    if (reason < 0 || reason >= KV_NREASONS)
        return reason;
    const kv_state_callback callback = state->callbacks[static_cast<std::size_t>(reason)];
    if (callback == nullptr)
        return reason;
    return callback(state->creation_value, state->user_value, 0);
}

void state_restart(kv_state* state, int repeat_flag) {
    // The temporary pick survives only while kind 1 drags the copy and is set to repeat, because
    // the next round uses it again.
    if (!(state->kind == KV_KIND_POINTS && state_flag(state, KV_SF_DRAG_COPY) != 0 &&
          state_flag(state, KV_SF_REPEAT_FINISHED) != 0))
        state_drop_temp_pick(state);
    // The callback has started another kind, which must not be reset or restarted here.
    if (state->init_pending != 0)
        return;
    // The flag is the repeat flag for the way the kind ended, finished or cancelled. Without it,
    // the callbacks are dropped too.
    if (state_flag(state, repeat_flag) != 0)
        state_select_kind(state, state->kind, 0);
    else
        state_reset(state, 1);
}

int state_clean_up(kv_state* state) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    state_reset(state, 1);
    state_drop_temp_pick(state);
    return KV_INPUT_OK;
}

// Returns 1 or 0, not a KV_INPUT status. The temporary pick is dropped while the old drawing is
// still set.
int state_set_drawing(kv_state* state, kv_drawing* drawing) {
    if (state == nullptr)
        return 0;
    state_drop_temp_pick(state);
    state->drawing = drawing;
    return 1;
}

// ---- Flags ------------------------------------------------------------------------------------

void state_read_modifiers(kv_state* state) {
    // Without a window the three flags keep their last values.
    if (state->window == nullptr)
        return;
    const wnd::KeyModifiers m = state->window->modifiers();
    state_flag_store(state, KV_SF_SHIFT, m.shift ? 1 : 0);
    state_flag_store(state, KV_SF_CTRL, m.control ? 1 : 0);
    state_flag_store(state, KV_SF_ALT, m.alt ? 1 : 0);
}

int state_flag_get(kv_state* state, int id, int* value) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    const int access = state_flag_access(id);
    if (access == KV_FLAG_ABSENT) {
        if (value != nullptr)
            *value = 0;
        return KV_INPUT_UNKNOWN;
    }
    // The ids from shift to alt form one range. They are read from the window now, so the answer
    // does not depend on the last event.
    if (id >= KV_SF_SHIFT && id <= KV_SF_ALT)
        state_read_modifiers(state);
    if (value != nullptr)
        *value = state_flag(state, id);
    return KV_INPUT_OK;
}

int state_flag_set(kv_state* state, int id, int value) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    const int access = state_flag_access(id);
    // The order of the checks decides the status: read-only comes before locked, and while the
    // copy is dragged even an id without a row gets KV_INPUT_LOCKED.
    if (access == KV_FLAG_READ_ONLY)
        return KV_INPUT_READ_ONLY;
    if (access == KV_FLAG_LOCKED_RUNNING && state_running(state) != 0)
        return KV_INPUT_LOCKED;
    // While kind 1 drags the copy, nothing changes.
    if (state->kind == KV_KIND_POINTS && state_flag(state, KV_SF_ACTIVE) != 0 &&
        state_flag(state, KV_SF_DRAG_COPY) != 0)
        return KV_INPUT_LOCKED;
    if (access == KV_FLAG_ABSENT || id < KV_SF_HANDLES)
        return KV_INPUT_UNKNOWN;
    state_flag_store(state, id, value);
    return KV_INPUT_OK;
}

// ---- Cursors ----------------------------------------------------------------------------------

int state_cursor_get(const kv_state* state, int* id) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    if (id != nullptr)
        *id = state->cursor;
    return KV_INPUT_OK;
}

int state_cursor_set(kv_state* state, int id) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    if (id < 0 || id >= KV_NCURSORS)
        return KV_INPUT_UNKNOWN;
    // Every successful call sets this, including those made by state_select_kind. Without a window
    // the id is still recorded for state_cursor_get.
    state->app_cursor = 1;
    if (state->window != nullptr)
        state->window->set_cursor(state->cursors[static_cast<std::size_t>(id)]);
    state->cursor = id;
    return KV_INPUT_OK;
}

// ---- Inquiries --------------------------------------------------------------------------------

int state_coor_mode_set(kv_state* state, std::uint32_t mode) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    // Replaces the whole mode, so bits that are set now but missing from the argument are lost.
    state->coor_mode = mode & KV_COOR_MASK;
    return KV_INPUT_OK;
}

int state_coor_mode_get(const kv_state* state, std::uint32_t* mode) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    if (mode != nullptr)
        *mode = state->coor_mode & KV_COOR_MASK;
    return KV_INPUT_OK;
}

int state_coor_get(kv_state* state, kv_state_coor* out) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    // The structure is converted in place, so the caller fills it in before the call.
    if (out != nullptr)
        state_coor_convert(state, out);
    return KV_INPUT_OK;
}

int state_last_coor_get(const kv_state* state, kv_state_coor* out) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    if (out != nullptr)
        *out = {state->reference.x, state->reference.y, state->reference_dev.x,
                state->reference_dev.y};
    return KV_INPUT_OK;
}

int state_reference_set(kv_state* state, double x, double y) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    state->reference = {x, y};
    // Projected once, with the view as it is now. If that is not possible, the device part is the
    // current pointer position.
    state->reference_dev = state_project(state, state->reference);
    state->reference_set = 1;
    return KV_INPUT_OK;
}

int state_data_get(const kv_state* state, int* sub_mode, int* points, kv_point** world) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    if (sub_mode != nullptr)
        *sub_mode = state->sub_mode;
    if (points != nullptr)
        *points = state->points;
    // Hands out the array given to state_create, not a copy, so the points change under the caller
    // as the kind goes on.
    if (world != nullptr)
        *world = state->world;
    return KV_INPUT_OK;
}

int state_key_get(const kv_state* state, int* key, std::uint32_t* value) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    if (key != nullptr)
        *key = state->key;
    if (value != nullptr)
        *value = state->key_value;
    return KV_INPUT_OK;
}

int state_key_return_set(kv_state* state, int action, std::uint32_t value) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    state->key_answer = action;
    // All bits set means that the key value stays as it is and only the action is answered.
    if (value != 0xFFFFFFFFu)
        state->key_value = value;
    return KV_INPUT_OK;
}

int state_inquire_element(const kv_state* state, int* type, std::uint32_t* id, std::uint32_t* mask,
                          int* layer, int* group, int* element_state, int* in_pick_set,
                          int* cursor) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    const kv_state_hit& h = state->hit;
    // Both are needed: state_reset clears the first, and state_forget_element clears the second
    // when the element goes.
    if (h.searched == 0 || h.found == 0)
        return KV_INPUT_NO_INFO;
    if (type != nullptr)
        *type = h.type;
    if (id != nullptr)
        *id = h.id;
    if (mask != nullptr)
        *mask = h.mask;
    if (layer != nullptr)
        *layer = h.layer;
    if (group != nullptr)
        *group = h.group;
    if (element_state != nullptr)
        *element_state = h.state;
    if (in_pick_set != nullptr)
        *in_pick_set = h.in_pick_set;
    if (cursor != nullptr)
        *cursor = h.cursor;
    return KV_INPUT_OK;
}

int state_event_get(const kv_state* state, kv_state_event* out) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    // The stored event counts only while this is set. state_reset and the hover call made at setup
    // clear it.
    if (state->event_valid == 0)
        return KV_INPUT_NO_INFO;
    if (out != nullptr)
        *out = state->event;
    return KV_INPUT_OK;
}

int state_angle_set(kv_state* state, int angle) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    if (angle == 0)
        return KV_INPUT_BAD_COUNT;
    // Widened first, because the absolute value of the smallest int does not fit an int. The sign
    // is dropped and full turns are removed, so -450 gives 90.
    state->angle_step = static_cast<int>(std::llabs(static_cast<long long>(angle)) % 360);
    return KV_INPUT_OK;
}

int state_confine_set_box(kv_state* state, double x1, double y1, double x2, double y2) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    // The corners are stored in the given order, not sorted. A confined move reads the box's y
    // direction from them.
    state->confine = {kv_point{x1, y1}, kv_point{x2, y2}};
    return KV_INPUT_OK;
}

// In the edit kind the answer changes with the sub mode, and 3 to 6 are the ones that drag. The
// other kinds take it from their table row, and an unknown kind gives 0.
int state_kind_drags_pick(const kv_state* state) {
    if (state->kind == KV_KIND_EDIT)
        return state->sub_mode >= 3 && state->sub_mode <= 6 ? 1 : 0;
    const kv_kind_entry* entry = state_kind_entry(state->kind);
    return entry != nullptr ? entry->drags_pick : 0;
}

void state_leave_hook(kv_state* /*state*/) {}

// Draws nothing while the handles are switched off or suppressed, so callers need not check
// either.
void state_crosshair_redraw_pick(kv_state* state) {
    if (state_flag(state, KV_SF_HANDLES) != 0 && state->handles_suppressed == 0)
        pick_draw_handles(state->drawing);
}

// Drops the stored pointer so that the hit no longer refers to the element. Clearing found makes
// state_inquire_element report no information from then on. Another element's hit is left alone.
void state_forget_element(kv_state* state, const kv_element* element) {
    if (state == nullptr || state->hit.element != element)
        return;
    state->hit.element = nullptr;
    state->hit.found = 0;
}

} // namespace kelvo
