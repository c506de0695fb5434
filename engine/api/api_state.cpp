// Exported functions on the input state machine: a view's state made and destroyed, a kind
// started, the host's window events fed in, and the machine's settings and results read and set.
// Every function but Kelvo_state_create works on the current input state (that of the current
// drawing's view) and answers 98 without one.
#include "engine/api/api_frame.h"
#include "engine/api/api_handles.h"

#include "engine/core/device/view.h"
#include "engine/view/state.h"
#include "kelvo.h"

#include <cstddef>
#include <type_traits>

using namespace kelvo;
using kelvo::api::current;
using kelvo::api::run;

// The host's records are the machine's own, field for field.
static_assert(sizeof(kelvo_state_event) == sizeof(kv_state_event));
// Event records are passed by casting the pointer, not by copying. Equal size alone would miss two
// swapped fields of the same width, so the offsets are compared as well.
static_assert(offsetof(kelvo_state_event, message) == offsetof(kv_state_event, message));
static_assert(offsetof(kelvo_state_event, wparam) == offsetof(kv_state_event, wparam));
static_assert(offsetof(kelvo_state_event, lparam) == offsetof(kv_state_event, lparam));
static_assert(offsetof(kelvo_state_event, time) == offsetof(kv_state_event, time));
static_assert(offsetof(kelvo_state_event, x) == offsetof(kv_state_event, x));
static_assert(offsetof(kelvo_state_event, y) == offsetof(kv_state_event, y));
static_assert(sizeof(kelvo_state_coor) == sizeof(kv_state_coor));
static_assert(offsetof(kelvo_state_coor, device_x) == offsetof(kv_state_coor, device_x));
static_assert(offsetof(kelvo_state_coor, device_y) == offsetof(kv_state_coor, device_y));
// Point arrays are cast in Kelvo_state_create and Kelvo_state_data_get. With equal sizes, element
// i starts at the same byte for both types.
static_assert(sizeof(kelvo_point) == sizeof(kv_point));
// Kelvo_state_init passes the host's callback array to state_init without a cast, which needs the
// two types to be identical.
static_assert(std::is_same_v<kelvo_state_callback, kv_state_callback>);
// Runs at compile time. The message field reaches the machine untranslated, so each public message
// number must equal its internal twin; a single unequal pair returns false and stops the build.
static_assert([] {
    constexpr std::uint32_t pairs[][2] = {{KELVO_MSG_KEY_DOWN, KV_MSG_KEY_DOWN},
                                          {KELVO_MSG_KEY_UP, KV_MSG_KEY_UP},
                                          {KELVO_MSG_CHAR, KV_MSG_CHAR},
                                          {KELVO_MSG_MOTION, KV_MSG_MOTION},
                                          {KELVO_MSG_LEFT_DOWN, KV_MSG_LEFT_DOWN},
                                          {KELVO_MSG_LEFT_UP, KV_MSG_LEFT_UP},
                                          {KELVO_MSG_RIGHT_DOWN, KV_MSG_RIGHT_DOWN},
                                          {KELVO_MSG_RIGHT_UP, KV_MSG_RIGHT_UP},
                                          {KELVO_MSG_MIDDLE_DOWN, KV_MSG_MIDDLE_DOWN},
                                          {KELVO_MSG_MIDDLE_UP, KV_MSG_MIDDLE_UP}};
    for (const auto& p : pairs)
        if (p[0] != p[1])
            return false;
    return true;
}());

namespace {

// Runs the work on the current input state; 98 without one.
template <class Work>
int32_t on_state(int32_t* status, const char* name, Work&& work) {
    // The state is looked up inside the work given to run, on each call, so nothing is cached
    // between exports. The callable receives a pointer that is never null, and it isn't invoked at
    // all when there is no state.
    return run(status, KV_INPUT_NO_MEMORY, name, [&] {
        kv_state* state = session().state;
        return state != nullptr ? work(state) : KV_INPUT_NO_STATE;
    });
}

using event_worker = int (*)(kv_state*, kv_drawing*, const kv_state_event*);

// An event export: the worker gets the current input state, drawing and the host's record.
int32_t feed(int32_t* status, const char* name, event_worker worker,
             const kelvo_state_event* event) {
    return on_state(status, name, [&](kv_state* state) {
        // The worker reads the host's record in place through the cast, which is valid only while
        // the layout asserts above hold. The event pointer isn't checked here, so a null one
        // arrives at the worker as null.
        return worker(state, current(), reinterpret_cast<const kv_state_event*>(event));
    });
}

// The view that may carry an input state: the current drawing's window view, not the root view.
kv_view* window_view() {
    kv_session& s = session();
    // Null comes back in three cases: no current drawing, no current view, or a current view that
    // is the root. Kelvo_state_create turns each of them into KV_INPUT_NO_VIEW.
    return s.drawing != nullptr && s.view != nullptr && s.view != s.root ? s.view : nullptr;
}

} // namespace

extern "C" {

// Builds a state for the current window view and links it up only after success. The checks run in
// order, first for a usable view and then for a state already attached, so a refused call creates
// nothing. All outcomes, refusals included, reach the trace line.
KELVO_API int32_t Kelvo_state_create(kelvo_instance instance, kelvo_point* world, int32_t maximum,
                                     int32_t* status) {
    return run(status, KV_INPUT_NO_MEMORY, "Kelvo_state_create", [&] {
        int s = 0;
        kv_view* view = window_view();
        if (view == nullptr) {
            s = KV_INPUT_NO_VIEW;
        } else if (view_ctx_state_get(view) != nullptr) {
            // A view carries at most one state. A second create on the same view answers 5 and
            // leaves the existing state attached, so the host has to destroy that one first.
            s = 5;
        } else {
            platform::wnd::Window* window = nullptr;
            // The machine is bound to the view's own window, fetched here, so the host doesn't
            // pass a window handle.
            dev_view_hwnd_get(view, window);
            kv_state* state = nullptr;
            s = state_create(state, instance, window, 0, reinterpret_cast<kv_point*>(world),
                             maximum);
            // Three links are made together: state to drawing, view to state, and session to
            // state. The last one is what the other exports look up, so after a failed create they
            // go on seeing the session's previous state, or none.
            if (s == KV_INPUT_OK) {
                state_set_drawing(state, current());
                view_ctx_state_set(view, state);
                session().state = state;
            }
        }
        KV_TRACE("_state_create(...,%d,%d)\n", maximum, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_state_destroy(int32_t* status) {
    return run(status, KV_INPUT_NO_MEMORY, "Kelvo_state_destroy", [&] {
        kv_session& ses = session();
        int s = KV_INPUT_NO_STATE;
        if (ses.state != nullptr) {
            // The view's link is cleared before the state is destroyed, so the view is never left
            // pointing at a dead object. The comparison matters when the current view holds a
            // different state or none: that link is then left alone.
            if (ses.view != nullptr && view_ctx_state_get(ses.view) == ses.state)
                view_ctx_state_set(ses.view, nullptr);
            // Reached only with a state present; otherwise s keeps KV_INPUT_NO_STATE from its
            // initialisation and is traced and returned.
            s = state_destroy(ses.state);
        }
        KV_TRACE("_state_destroy(...,%d)\n", s);
        return s;
    });
}

// Starts the given kind on the existing state, so Kelvo_state_create has to succeed first. The
// null check is written out here instead of going through on_state, which lets the trace line
// record the KV_INPUT_NO_STATE outcome as well.
KELVO_API int32_t Kelvo_state_init(int32_t kind, int32_t count,
                                   const kelvo_state_callback* callbacks, uintptr_t user,
                                   int32_t* status) {
    return run(status, KV_INPUT_NO_MEMORY, "Kelvo_state_init", [&] {
        kv_state* state = session().state;
        const int s =
            state != nullptr ? state_init(state, kind, count, callbacks, user) : KV_INPUT_NO_STATE;
        KV_TRACE("_state_init(%d,%d,fun,str,%d)\n", kind, count, s);
        return s;
    });
}

// This and the event exports that follow, down to Kelvo_state_exit, differ only in the worker they
// name. feed supplies the state, the current drawing and the cast record, and the worker's return
// value becomes the result. A new event export needs a worker with the event_worker signature.
KELVO_API int32_t Kelvo_state_btn_down(const kelvo_state_event* event, int32_t* status) {
    return feed(status, "Kelvo_state_btn_down", &state_btn_down, event);
}
KELVO_API int32_t Kelvo_state_btn_up(const kelvo_state_event* event, int32_t* status) {
    return feed(status, "Kelvo_state_btn_up", &state_btn_up, event);
}
KELVO_API int32_t Kelvo_state_motion(const kelvo_state_event* event, int32_t* status) {
    return feed(status, "Kelvo_state_motion", &state_motion, event);
}
KELVO_API int32_t Kelvo_state_key_down(const kelvo_state_event* event, int32_t* status) {
    return feed(status, "Kelvo_state_key_down", &state_key_down, event);
}
KELVO_API int32_t Kelvo_state_key_up(const kelvo_state_event* event, int32_t* status) {
    return feed(status, "Kelvo_state_key_up", &state_key_up, event);
}
KELVO_API int32_t Kelvo_state_enter(const kelvo_state_event* event, int32_t* status) {
    return feed(status, "Kelvo_state_enter", &state_enter, event);
}
KELVO_API int32_t Kelvo_state_leave(const kelvo_state_event* event, int32_t* status) {
    return feed(status, "Kelvo_state_leave", &state_leave, event);
}
KELVO_API int32_t Kelvo_state_expose(const kelvo_state_event* event, int32_t* status) {
    return feed(status, "Kelvo_state_expose", &state_expose, event);
}
KELVO_API int32_t Kelvo_state_configure(const kelvo_state_event* event, int32_t* status) {
    return feed(status, "Kelvo_state_configure", &state_configure, event);
}
// Next, end and exit take the same route as the window events, so they also receive an event
// record and the current drawing.
KELVO_API int32_t Kelvo_state_next(const kelvo_state_event* event, int32_t* status) {
    return feed(status, "Kelvo_state_next", &state_next, event);
}
KELVO_API int32_t Kelvo_state_end(const kelvo_state_event* event, int32_t* status) {
    return feed(status, "Kelvo_state_end", &state_end, event);
}
KELVO_API int32_t Kelvo_state_exit(const kelvo_state_event* event, int32_t* status) {
    return feed(status, "Kelvo_state_exit", &state_exit, event);
}

// The drawing is read through current() at the moment of the call, not taken from the one stored
// by Kelvo_state_create. Kelvo_state_undraw does the same, so a pair of calls should run with the
// same drawing current.
KELVO_API int32_t Kelvo_state_draw(int32_t* status) {
    return on_state(status, "Kelvo_state_draw",
                    [](kv_state* state) { return state_draw(state, current()); });
}
KELVO_API int32_t Kelvo_state_undraw(int32_t* status) {
    return on_state(status, "Kelvo_state_undraw",
                    [](kv_state* state) { return state_undraw(state, current()); });
}

KELVO_API int32_t Kelvo_state_data_get(int32_t* sub_mode, int32_t* points, kelvo_point** world,
                                       int32_t* status) {
    return on_state(status, "Kelvo_state_data_get", [&](kv_state* state) {
        // The points are handed out as a pointer, with no copy made here. If the worker sets
        // nothing, the host gets null. The host's sub_mode and points pointers go straight to the
        // worker.
        kv_point* own = nullptr;
        const int s = state_data_get(state, sub_mode, points, &own);
        api::put(world, reinterpret_cast<kelvo_point*>(own));
        return s;
    });
}

KELVO_API int32_t Kelvo_state_key_get(int32_t* key, uint32_t* value, int32_t* status) {
    // Both output pointers are passed through as they are, so how a null one is treated is up to
    // state_key_get.
    return on_state(status, "Kelvo_state_key_get",
                    [&](kv_state* state) { return state_key_get(state, key, value); });
}

KELVO_API int32_t Kelvo_state_key_return_set(int32_t action, uint32_t value, int32_t* status) {
    return on_state(status, "Kelvo_state_key_return_set",
                    [&](kv_state* state) { return state_key_return_set(state, action, value); });
}

KELVO_API int32_t Kelvo_state_coor_get(kelvo_state_coor* coor, int32_t* status) {
    return on_state(status, "Kelvo_state_coor_get", [&](kv_state* state) {
        // The machine fills a zeroed local, which is then copied to the host field by field. The
        // copy is made whatever s is, so a worker that writes nothing gives the host zeros instead
        // of leaving its old values in place.
        kv_state_coor c{};
        const int s = state_coor_get(state, &c);
        api::put(coor, kelvo_state_coor{c.x, c.y, c.device_x, c.device_y});
        return s;
    });
}

KELVO_API int32_t Kelvo_state_last_coor_get(kelvo_state_coor* coor, int32_t* status) {
    return on_state(status, "Kelvo_state_last_coor_get", [&](kv_state* state) {
        // Same pattern as Kelvo_state_coor_get: a zeroed local first, then a copy by field that
        // doesn't depend on s.
        kv_state_coor c{};
        const int s = state_last_coor_get(state, &c);
        api::put(coor, kelvo_state_coor{c.x, c.y, c.device_x, c.device_y});
        return s;
    });
}

KELVO_API int32_t Kelvo_state_reference_set(double x, double y, int32_t* status) {
    return on_state(status, "Kelvo_state_reference_set", [&](kv_state* state) {
        // NaN or infinity is stopped before it can enter the machine's coordinates, and
        // KV_INPUT_BAD_COUNT is the code for it here. The state is checked first, so with no state
        // a bad number still answers KV_INPUT_NO_STATE.
        return api::finite(x, y) ? state_reference_set(state, x, y) : KV_INPUT_BAD_COUNT;
    });
}

KELVO_API int32_t Kelvo_state_coor_mode_get(uint32_t* mode, int32_t* status) {
    return on_state(status, "Kelvo_state_coor_mode_get",
                    [&](kv_state* state) { return state_coor_mode_get(state, mode); });
}
KELVO_API int32_t Kelvo_state_coor_mode_set(uint32_t mode, int32_t* status) {
    return on_state(status, "Kelvo_state_coor_mode_set",
                    [&](kv_state* state) { return state_coor_mode_set(state, mode); });
}

KELVO_API int32_t Kelvo_state_type_get(int32_t* kind, int32_t* status) {
    return on_state(status, "Kelvo_state_type_get",
                    [&](kv_state* state) { return state_get_kind(state, kind); });
}

KELVO_API int32_t Kelvo_state_flag_get(int32_t id, int32_t* value, int32_t* status) {
    // The id isn't range-checked in this export or in Kelvo_state_flag_set. It goes to the worker
    // unchanged, and the worker's code is the answer.
    return on_state(status, "Kelvo_state_flag_get",
                    [&](kv_state* state) { return state_flag_get(state, id, value); });
}
KELVO_API int32_t Kelvo_state_flag_set(int32_t id, int32_t value, int32_t* status) {
    return on_state(status, "Kelvo_state_flag_set",
                    [&](kv_state* state) { return state_flag_set(state, id, value); });
}

KELVO_API int32_t Kelvo_state_cursor_get(int32_t* id, int32_t* status) {
    return on_state(status, "Kelvo_state_cursor_get",
                    [&](kv_state* state) { return state_cursor_get(state, id); });
}
KELVO_API int32_t Kelvo_state_cursor_set(int32_t id, int32_t* status) {
    return on_state(status, "Kelvo_state_cursor_set",
                    [&](kv_state* state) { return state_cursor_set(state, id); });
}

KELVO_API int32_t Kelvo_state_angle_set(int32_t angle, int32_t* status) {
    return on_state(status, "Kelvo_state_angle_set",
                    [&](kv_state* state) { return state_angle_set(state, angle); });
}

KELVO_API int32_t Kelvo_state_sizer_set_box(double size_x, double size_y, double offset_x,
                                            double offset_y, int32_t* status) {
    return on_state(status, "Kelvo_state_sizer_set_box", [&](kv_state* state) {
        // All four numbers must be finite or the box isn't passed on at all. Unlike the confine
        // box below, the sizer box also needs the current drawing.
        return api::finite(size_x, size_y, offset_x, offset_y)
                   ? state_sizer_set_box(state, current(), size_x, size_y, offset_x, offset_y)
                   : KV_INPUT_BAD_COUNT;
    });
}

KELVO_API int32_t Kelvo_state_confine_set_box(double x1, double y1, double x2, double y2,
                                              int32_t* status) {
    return on_state(status, "Kelvo_state_confine_set_box", [&](kv_state* state) {
        // The corners are passed in the order given, without sorting. One value that isn't finite
        // gives KV_INPUT_BAD_COUNT, and this call then leaves any earlier confine box as it was.
        return api::finite(x1, y1, x2, y2) ? state_confine_set_box(state, x1, y1, x2, y2)
                                           : KV_INPUT_BAD_COUNT;
    });
}

KELVO_API int32_t Kelvo_state_inquire_element(int32_t* type, uint32_t* id, uint32_t* mask,
                                              int32_t* layer, int32_t* group,
                                              int32_t* element_state, int32_t* in_pick_set,
                                              int32_t* cursor, int32_t* status) {
    return on_state(status, "Kelvo_state_inquire_element", [&](kv_state* state) {
        // The eight output pointers go to the worker in the same order as in the export's
        // signature. Several share the type int32_t*, so the compiler wouldn't notice two of them
        // being swapped.
        return state_inquire_element(state, type, id, mask, layer, group, element_state,
                                     in_pick_set, cursor);
    });
}

KELVO_API int32_t Kelvo_state_event_get(kelvo_state_event* event, int32_t* status) {
    return on_state(status, "Kelvo_state_event_get", [&](kv_state* state) {
        // Here the cast runs the other way: the worker gets the host's record as its destination.
        // The layout asserts therefore protect writes into host memory as well as reads from it.
        return state_event_get(state, reinterpret_cast<kv_state_event*>(event));
    });
}

KELVO_API int32_t Kelvo_state_pick_copy(int32_t drawing_id, int32_t* status) {
    return on_state(status, "Kelvo_state_pick_copy", [&](kv_state* state) {
        // The source drawing is found by id and needn't be the current one, while the target is
        // always the current input state. An id that session_find doesn't know gives
        // KV_INPUT_NO_DRAWING and nothing is copied.
        kv_drawing* source = session_find(drawing_id);
        return source != nullptr ? state_pick_copy(state, source) : KV_INPUT_NO_DRAWING;
    });
}

KELVO_API int32_t Kelvo_state_clean_up(int32_t* status) {
    // Unlike Kelvo_state_destroy, this export doesn't itself clear the view's link to the state;
    // it only passes the state to the worker.
    return on_state(status, "Kelvo_state_clean_up",
                    [](kv_state* state) { return state_clean_up(state); });
}

} // extern "C"
