// Exported functions that create elements and build, walk, draw and restack the selection.
#include "engine/api/api_frame.h"

#include "engine/core/element.h"
#include "engine/core/element_types.h"
#include "engine/view/drawing_view.h"
#include "engine/view/pick.h"
#include "engine/view/pick_hit.h"
#include "engine/view/pick_select.h"
#include "kelvo.h"

using namespace kelvo;
using kelvo::api::current;
using kelvo::api::put;
using kelvo::api::run;
using kelvo::api::shown;

namespace {

// The rectangle of two corners, 10 for a null or non-finite one.
bool corners_ok(const kelvo_point* c) {
    // The pointer must lead to two points in a row, because c[1] is read without any length to
    // check. The order of the corners is not tested, so swapped corners pass on as given.
    return c != nullptr && api::finite(c[0].x, c[0].y, c[1].x, c[1].y);
}

using walk_fn = int (*)(kv_drawing*, int*, std::uint32_t*, int*);

// Common body of the five exports that step through the selection. The type starts at -1 and the
// mask and depth at 0, so these are what the caller gets when there is no drawing.
int32_t walk(walk_fn step, int32_t* depth, int32_t* type, uint32_t* mask, int32_t* status,
             const char* name, const char* trace_name) {
    return run(status, 91, name, [&] {
        int d = 0;
        int t = -1;
        std::uint32_t m = 0;
        // The step functions take type, mask and depth in that order, while the exports and the
        // trace put depth first. Type and depth are both int pointers, so swapping them would
        // compile and silently exchange the results.
        const int s = current() == nullptr ? 1 : step(current(), &t, &m, &d);
        put(depth, d);
        put(type, t);
        put(mask, m);
        KV_TRACE("_%s(%d,%d,%d,%d)\n", trace_name, d, t, static_cast<int>(m), s);
        return s;
    });
}

// The drawing exports of the selection: 1 without drawing, 11 outside window mode.
int32_t show(int (*work)(kv_drawing*), int32_t* status, const char* name, const char* trace_name,
             bool needs_window) {
    // The missing drawing is reported before the window mode is asked about, so 1 wins over 11.
    // Drawing, undrawing, highlighting and blinking pass true for needs_window; updating,
    // configuring, sorting and restacking pass false and run in any mode.
    return run(status, 91, name, [&] {
        int s = 1;
        if (current() != nullptr)
            s = needs_window && !api::window_mode() ? 11 : work(current());
        KV_TRACE("_%s(%d)\n", trace_name, s);
        return s;
    });
}

// These wrappers fix the second argument, so that workers with two parameters fit the
// one-parameter pointer that show takes. Top and bottom are the same worker with 1 and 0.
int restack_top(kv_drawing* d) {
    return pick_restack(d, 1);
}
int restack_bottom(kv_drawing* d) {
    return pick_restack(d, 0);
}
int sort_view(kv_drawing* d) {
    return pick_sort_view(d, 1);
}

} // namespace

extern "C" {

// Creates an element from the caller's data and puts it into the current drawing. Layer, group and
// attributes are not arguments but come from the session, so they must be set there beforehand. A
// null id means 0.
KELVO_API int32_t Kelvo_element_new(int32_t type, int16_t first_count, const void* first_data,
                                    int16_t second_count, const void* second_data,
                                    const uint32_t* id, int32_t* status) {
    return run(status, 8, "Kelvo_element_new", [&] {
        const std::uint32_t element_id = id != nullptr ? *id : 0;
        int s = 0;
        if (current() == nullptr) {
            // The checks build on each other: the type is confined to 0 up to KV_NTYPES - 1 before
            // it selects how the data is read, and a null array with a positive count is refused
            // before element_data_finite gets it. A negative second count gives 10 unless the type
            // is KV_CSPLINE.
            s = 1;
        } else if (type < 0 || type >= KV_NTYPES || first_count < 0 ||
                   (second_count < 0 && type != KV_CSPLINE) ||
                   (first_count > 0 && first_data == nullptr) ||
                   !api::element_data_finite(type, first_count, second_count, first_data)) {
            // A spline's second count is its kind, negative for the open kinds.
            s = 10;
        } else {
            kv_element* element = nullptr;
            const kv_session& ses = session();
            // The counts are cast to std::uint16_t, so a negative spline kind keeps its 16 bits
            // but changes its value: -1 is handed over as 65535. Code that reads the kind back has
            // to treat it as signed again.
            if (elem_new(&element, type, static_cast<std::uint16_t>(ses.layer),
                         static_cast<std::uint16_t>(ses.group), element_id,
                         static_cast<std::uint16_t>(first_count),
                         static_cast<std::uint16_t>(second_count), first_data, second_data,
                         ses.attribs) == 0) {
                // Both calls report failure with 0, and both failures become 8, so the caller
                // cannot tell a failed creation from a failed insertion.
                s = 8;
            } else if (drawing_insert_element(current(), element) == 0) {
                // The element belongs to this function until the drawing has accepted it. A failed
                // insertion must free it here or it would leak; after a successful one it must not
                // be freed, as the drawing now holds it.
                elem_free(element);
                s = 8;
            }
        }
        KV_TRACE("_element_new(%d,%d,p[],%d,chr[],%d,%d)\n", type, first_count, second_count,
                 static_cast<int>(element_id), s);
        return s;
    });
}

// Does the same as Kelvo_pick_bounds with mode 0. The corners are copied only once they are known
// to be valid, so the trace can print a and b in every case and shows zeros for refused input.
KELVO_API int32_t Kelvo_pick(const kelvo_point* corners, int32_t* status) {
    return run(status, 91, "Kelvo_pick", [&] {
        int s = 1;
        kelvo_point a{};
        kelvo_point b{};
        if (current() != nullptr) {
            if (!corners_ok(corners)) {
                s = 10;
            } else {
                a = corners[0];
                b = corners[1];
                s = pick_by_box(current(), a.x, a.y, b.x, b.y, 0);
            }
        }
        KV_TRACE("_pick((%f,%f),(%f,%f),%d)\n", a.x, a.y, b.x, b.y, s);
        return s;
    });
}

// The mode goes to the worker unchecked, and its status is returned as it is. Null or non-finite
// corners give 10 before the mode plays any part.
KELVO_API int32_t Kelvo_pick_bounds(const kelvo_point* corners, int32_t mode, int32_t* status) {
    return run(status, 91, "Kelvo_pick_bounds", [&] {
        int s = 1;
        kelvo_point a{};
        kelvo_point b{};
        if (current() != nullptr) {
            if (!corners_ok(corners)) {
                s = 10;
            } else {
                a = corners[0];
                b = corners[1];
                s = pick_by_box(current(), a.x, a.y, b.x, b.y, mode);
            }
        }
        KV_TRACE("_pick_bounds((%f,%f),(%f,%f), %d, %d)\n", a.x, a.y, b.x, b.y, mode, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_all(int32_t mode, int32_t* status) {
    return run(status, 91, "Kelvo_pick_all", [&] {
        const int s = current() == nullptr ? 1 : pick_all(current(), mode);
        KV_TRACE("_pick_all(%d,%d)\n", mode, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_id(uint32_t id, int32_t depth, int32_t* status) {
    return run(status, 91, "Kelvo_pick_id", [&] {
        const int s = current() == nullptr ? 1 : pick_by_id(current(), id, depth);
        KV_TRACE("_pick_id(%d,%d,%d)\n", static_cast<int>(id), depth, s);
        return s;
    });
}

// Kelvo_pick_name and Kelvo_pick_nameset share one worker and differ in its last argument, 0 here
// and 1 there. A change in pick_by_name therefore affects both exports.
KELVO_API int32_t Kelvo_pick_name(const char* name, int32_t* status) {
    return run(status, 91, "Kelvo_pick_name", [&] {
        const int s = current() == nullptr ? 1 : pick_by_name(current(), api::text(name), 0);
        KV_TRACE("_pick_name(%s,%d)\n", shown(name), s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_nameset(const char* pattern, int32_t* status) {
    return run(status, 91, "Kelvo_pick_nameset", [&] {
        const int s = current() == nullptr ? 1 : pick_by_name(current(), api::text(pattern), 1);
        KV_TRACE("_pick_nameset(%s,%d)\n", shown(pattern), s);
        return s;
    });
}

// The last argument of pick_nearest is 1 here and 0 in Kelvo_pick_nearest_visible; otherwise the
// two calls are identical. The coordinates are integers, so no finite test is needed.
KELVO_API int32_t Kelvo_pick_nearest(int32_t x, int32_t y, int32_t depth, int32_t* status) {
    return run(status, 91, "Kelvo_pick_nearest", [&] {
        const int s = current() == nullptr ? 1 : pick_nearest(current(), x, y, depth, 1);
        KV_TRACE("_pick_nearest((%d,%d),%d,%d)\n", x, y, depth, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_nearest_visible(int32_t x, int32_t y, int32_t depth, int32_t* status) {
    return run(status, 91, "Kelvo_pick_nearest_visible", [&] {
        const int s = current() == nullptr ? 1 : pick_nearest(current(), x, y, depth, 0);
        KV_TRACE("_pick_nearest_visible((%d,%d),%d,%d)\n", x, y, depth, s);
        return s;
    });
}

// This is Kelvo_pick_nearest with the depth fixed at 1: for the point (10,20) both make the call
// pick_nearest(drawing, 10, 20, 1, 1). They differ in the trace line.
KELVO_API int32_t Kelvo_pick_next_element(int32_t x, int32_t y, int32_t* status) {
    return run(status, 91, "Kelvo_pick_next_element", [&] {
        const int s = current() == nullptr ? 1 : pick_nearest(current(), x, y, 1, 1);
        KV_TRACE("_pick_next_element((%d,%d),%d)\n", x, y, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_next_pair(int32_t x, int32_t y, int32_t* status) {
    return run(status, 91, "Kelvo_pick_next_pair", [&] {
        const int s = current() == nullptr ? 1 : pick_nearest_pair(current(), x, y);
        KV_TRACE("_pick_next_pair((%d,%d),%d)\n", x, y, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_inside(int32_t x, int32_t y, int32_t depth, int32_t* status) {
    return run(status, 91, "Kelvo_pick_inside", [&] {
        const int s = current() == nullptr ? 1 : pick_inside(current(), x, y, depth, 1);
        KV_TRACE("_pick_inside((%d,%d),%d,%d)\n", x, y, depth, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_layer(int32_t layer, int32_t* status) {
    return run(status, 91, "Kelvo_pick_layer", [&] {
        const int s = current() == nullptr ? 1 : pick_by_layer(current(), layer);
        KV_TRACE("_pick_layer(%d,%d)\n", layer, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_group(int32_t group, int32_t* status) {
    return run(status, 91, "Kelvo_pick_group", [&] {
        const int s = current() == nullptr ? 1 : pick_by_group(current(), group);
        KV_TRACE("_pick_group(%d,%d)\n", group, s);
        return s;
    });
}

// The test function is required, and a null one gives 10 without starting the search. The client
// value is passed through untouched for the caller's own use.
KELVO_API int32_t Kelvo_pick_assoz(int32_t number, kelvo_assoz_test test, uintptr_t client,
                                   int32_t* status) {
    return run(status, 91, "Kelvo_pick_assoz", [&] {
        int s = 1;
        if (current() != nullptr)
            s = test == nullptr ? 10 : pick_by_assoz(current(), number, test, client);
        KV_TRACE("_pick_assoz(%d,%d)\n", number, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_clear(int32_t* status) {
    return run(status, 91, "Kelvo_pick_clear", [&] {
        const int s = current() == nullptr ? 1 : pick_clear(current());
        KV_TRACE("_pick_clear(%d)\n", s);
        return s;
    });
}

// The id starts at -1 and is written even on failure, so a caller that ignores the status does not
// hold on to an old id. The id is meant for Kelvo_pick_restore and Kelvo_pick_set.
KELVO_API int32_t Kelvo_pick_store(int32_t* id, int32_t* status) {
    return run(status, 91, "Kelvo_pick_store", [&] {
        int stored = -1;
        const int s = current() == nullptr ? 1 : pick_store(current(), &stored);
        put(id, stored);
        KV_TRACE("_pick_store(%d,%d)\n", stored, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_restore(int32_t id, int32_t* status) {
    return run(status, 91, "Kelvo_pick_restore", [&] {
        const int s = current() == nullptr ? 1 : pick_restore(current(), id);
        KV_TRACE("_pick_restore(%d,%d)\n", id, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_set(int32_t id_a, int32_t id_b, int32_t operation, int32_t* status) {
    return run(status, 91, "Kelvo_pick_set", [&] {
        const int s = current() == nullptr ? 1 : pick_set_combine(current(), id_a, id_b, operation);
        KV_TRACE("_pick_set(%d,%d,%d,%d)\n", id_a, id_b, operation, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_sort_view(int32_t* status) {
    return show(&sort_view, status, "Kelvo_pick_sort_view", "pick_sort_view", false);
}

// Here the worker takes depth before type, the reverse of the step functions used by walk. Check
// the argument order when moving code between the two.
KELVO_API int32_t Kelvo_pick_inquire(int32_t* depth, int32_t* type, uint32_t* mask, int32_t* kind,
                                     int32_t* status) {
    return run(status, 91, "Kelvo_pick_inquire", [&] {
        int d = 0;
        int t = -1;
        std::uint32_t m = 0;
        int k = 0;
        const int s = current() == nullptr ? 1 : pick_inquire(current(), &d, &t, &m, &k);
        put(depth, d);
        put(type, t);
        put(mask, m);
        put(kind, k);
        KV_TRACE("_pick_inquire(%d,%d,%d,%d,%d)\n", d, t, static_cast<int>(m), k, s);
        return s;
    });
}

// Written out by hand instead of going through run: it tests the count pointer, asks whether
// tracing is on and finishes the status itself. The count is 0 without a drawing.
KELVO_API int32_t Kelvo_pick_get_count(int32_t* count, int32_t* status) {
    kv_drawing* d = current();
    int n = 0;
    const int s = d == nullptr ? 1 : pick_get_count(d, &n);
    if (count != nullptr)
        *count = n;
    if (api::tracing())
        api::trace_line("_pick_get_count(%d,%d)\n", n, s);
    return api::finish(status, s);
}

// The five stepping exports differ in the worker and the names they pass. Kelvo_pick_first is the
// natural start of a loop that goes on with Kelvo_pick_next.
KELVO_API int32_t Kelvo_pick_first(int32_t* depth, int32_t* type, uint32_t* mask, int32_t* status) {
    return walk(&pick_first, depth, type, mask, status, "Kelvo_pick_first", "pick_first");
}

KELVO_API int32_t Kelvo_pick_next(int32_t* depth, int32_t* type, uint32_t* mask, int32_t* status) {
    return walk(&pick_next, depth, type, mask, status, "Kelvo_pick_next", "pick_next");
}

KELVO_API int32_t Kelvo_pick_prev(int32_t* depth, int32_t* type, uint32_t* mask, int32_t* status) {
    return walk(&pick_prev, depth, type, mask, status, "Kelvo_pick_prev", "pick_prev");
}

KELVO_API int32_t Kelvo_pick_down(int32_t* depth, int32_t* type, uint32_t* mask, int32_t* status) {
    return walk(&pick_down, depth, type, mask, status, "Kelvo_pick_down", "pick_down");
}

KELVO_API int32_t Kelvo_pick_up(int32_t* depth, int32_t* type, uint32_t* mask, int32_t* status) {
    return walk(&pick_up, depth, type, mask, status, "Kelvo_pick_up", "pick_up");
}

// Passing true makes this export answer 11 outside window mode, without calling the worker.
KELVO_API int32_t Kelvo_pick_draw(int32_t* status) {
    return show(&pick_draw, status, "Kelvo_pick_draw", "pick_draw", true);
}

KELVO_API int32_t Kelvo_pick_undraw(int32_t* status) {
    return show(&pick_undraw, status, "Kelvo_pick_undraw", "pick_undraw", true);
}

KELVO_API int32_t Kelvo_pick_highlight(int32_t* status) {
    return show(&pick_highlight, status, "Kelvo_pick_highlight", "pick_highlight", true);
}

KELVO_API int32_t Kelvo_pick_blink(int32_t* status) {
    return show(&pick_blink, status, "Kelvo_pick_blink", "pick_blink", true);
}

// Passing false lets this run without a window, so it also works where the drawing exports above
// return 11.
KELVO_API int32_t Kelvo_pick_update(int32_t* status) {
    return show(&pick_update, status, "Kelvo_pick_update", "pick_update", false);
}

KELVO_API int32_t Kelvo_pick_config(int32_t* status) {
    return show(&pick_config, status, "Kelvo_pick_config", "pick_config", false);
}

KELVO_API int32_t Kelvo_pick_top(int32_t* status) {
    return show(&restack_top, status, "Kelvo_pick_top", "pick_top", false);
}

KELVO_API int32_t Kelvo_pick_bottom(int32_t* status) {
    return show(&restack_bottom, status, "Kelvo_pick_bottom", "pick_bottom", false);
}

KELVO_API int32_t Kelvo_pick_set_highlight(int32_t type, int32_t* status) {
    return run(status, 91, "Kelvo_pick_set_highlight", [&] {
        const int s = current() == nullptr ? 1 : pick_set_highlight(current(), type);
        KV_TRACE("_pick_set_highlight(%d,%d)\n", type, s);
        return s;
    });
}

// The worker takes the switch before the bits, while the export and the trace have the bits first.
// Both are integers and convert silently, so a mix-up would not be caught by the compiler.
KELVO_API int32_t Kelvo_pick_set_type(uint32_t bits, int32_t on, int32_t* status) {
    return run(status, 91, "Kelvo_pick_set_type", [&] {
        const int s = current() == nullptr ? 1 : pick_set_type(current(), on, bits);
        KV_TRACE("_pick_set_type(%d,%d,%d)\n", static_cast<int>(bits), on, s);
        return s;
    });
}

} // extern "C"
