// Exported functions beside the selection: the element buffer, levels made, dissolved, filled and
// saved, pick points and the vertex editors, the snapping search and the drawing's fixed snap
// points. Each needs a current drawing (1 without one).
#include "engine/api/api_frame.h"

#include "engine/core/geometry.h"
#include "engine/view/drawing_grid.h"
#include "engine/view/pick_hit.h"
#include "engine/view/pick_points.h"
#include "engine/view/pick_select.h"
#include "kelvo.h"

#include <cstddef>

using namespace kelvo;
using kelvo::api::current;
using kelvo::api::put;
using kelvo::api::run;
using kelvo::api::shown;

// as_kv casts caller points to kv_point without copying, so the two structs must have the same
// size and y must follow x directly with no padding. If either layout changes, the build stops
// here, before a worker can read a coordinate from the wrong place.
static_assert(sizeof(kelvo_point) == sizeof(kv_point) &&
              offsetof(kelvo_point, y) == sizeof(double));
// Only the sizes are compared, because device points are never cast: Kelvo_pick_next_point copies
// x and y one by one.
static_assert(sizeof(kelvo_device_point) == sizeof(kv_device_point));

namespace {

// The buffer operation numbers of buffer_op.
enum buffer_operation : int { CLEAR, COPY, SWAP, PASTE, POP, PUSH, TOP };

// Shared body of the seven buffer exports. The operation reaches buffer_op as a plain number, so
// the order of the enum is part of the contract: PASTE must stay 3 and PUSH 5, and a name inserted
// in the middle would make every later export run another operation.
int32_t buffer_export(int operation, int32_t* status, const char* name, const char* trace_name) {
    return run(status, 91, name, [&] {
        const int s = current() == nullptr ? 1 : buffer_op(current(), operation);
        KV_TRACE("_%s(%d)\n", trace_name, s);
        return s;
    });
}

// An export that runs one worker on the drawing and traces "_name(status)".
int32_t simple(int (*work)(kv_drawing*), int out_of_memory, int32_t* status, const char* name,
               const char* trace_name) {
    // The out_of_memory value goes to run unchanged. The callers here pass 91, except
    // Kelvo_snappoints_remove, which passes KV_GRID_NO_SNAP_POINTS. The worker is not called
    // without a current drawing, so it can rely on a non-null pointer.
    return run(status, out_of_memory, name, [&] {
        const int s = current() == nullptr ? 1 : work(current());
        KV_TRACE("_%s(%d)\n", trace_name, s);
        return s;
    });
}

// An export with a world point or vector: 10 for a coordinate that is not finite, else the work
// on the current drawing; the trace gets the status.
template <class Work, class Trace>
int32_t at_point(double x, double y, int32_t* status, const char* name, Work&& work,
                 Trace&& trace) {
    // The drawing is tested before the coordinates: a NaN without a current drawing gives 1, not
    // 10. The trace callback runs last, on refused calls too, so it must not rely on anything the
    // work would have set.
    return run(status, 91, name, [&] {
        int s = 1;
        if (current() != nullptr)
            s = api::finite(x, y) ? work(current()) : 10;
        trace(s);
        return s;
    });
}

// A caller's point array: present when the count needs it, every coordinate finite. The count
// must be at least 0 and is read only up to the limit (a longer array is the worker's to refuse).
bool points_ok(int32_t count, const kelvo_point* points, int32_t limit) {
    // A null array is accepted only with a count of 0. Count 0 with null passes, count 3 with null
    // is refused, and a count of -1 is refused whatever the pointer is.
    if (count < 0 || (count > 0 && points == nullptr))
        return false;
    // With a count of 70000 and a limit of 65535 the loop stops after index 65534. True then says
    // nothing about the points beyond, so the worker has to test the count before it reads them.
    for (int32_t i = 0; i < count && i < limit; ++i)
        if (!api::finite(points[i].x, points[i].y))
            return false;
    return true;
}

// The first point of a caller's array for a trace line: zeros for no point.
kelvo_point first_of(int32_t count, const kelvo_point* points) {
    // Both tests are needed because traces are written after refused calls as well, when the array
    // may be null or the count zero or negative.
    return count > 0 && points != nullptr ? points[0] : kelvo_point{0.0, 0.0};
}

// No copy is made: the result points at the caller's own memory and is valid only as long as that
// is. Null stays null.
const kv_point* as_kv(const kelvo_point* p) {
    return reinterpret_cast<const kv_point*>(p);
}
// The writable overload lets a worker fill the caller's array directly, as pick_points_get and
// drawing_get_snappoints do.
kv_point* as_kv(kelvo_point* p) {
    return reinterpret_cast<kv_point*>(p);
}

// Reference points a level can hold: the point count is 16 bits.
constexpr int32_t kLevelPointsMax = 0xFFFF;

} // namespace

extern "C" {

// ---- Element buffer ----------------------------------------------------------------------------

KELVO_API int32_t Kelvo_buffer_clear(int32_t* status) {
    return buffer_export(CLEAR, status, "Kelvo_buffer_clear", "buffer_clear");
}

KELVO_API int32_t Kelvo_buffer_copy(int32_t* status) {
    return buffer_export(COPY, status, "Kelvo_buffer_copy", "buffer_copy");
}

KELVO_API int32_t Kelvo_buffer_swap(int32_t* status) {
    return buffer_export(SWAP, status, "Kelvo_buffer_swap", "buffer_swap");
}

KELVO_API int32_t Kelvo_buffer_paste(int32_t* status) {
    return buffer_export(PASTE, status, "Kelvo_buffer_paste", "buffer_paste");
}

KELVO_API int32_t Kelvo_buffer_pop(int32_t* status) {
    return buffer_export(POP, status, "Kelvo_buffer_pop", "buffer_pop");
}

KELVO_API int32_t Kelvo_buffer_push(int32_t* status) {
    return buffer_export(PUSH, status, "Kelvo_buffer_push", "buffer_push");
}

KELVO_API int32_t Kelvo_buffer_top(int32_t* status) {
    return buffer_export(TOP, status, "Kelvo_buffer_top", "buffer_top");
}

// ---- Levels ------------------------------------------------------------------------------------

KELVO_API int32_t Kelvo_pick_create_level(const uint32_t* id, int32_t count,
                                          const kelvo_point* points, int32_t* status) {
    return run(status, KV_SELECT_NO_LEVEL, "Kelvo_pick_create_level", [&] {
        // A null id counts as level id 0, in the call to the worker and in the trace alike.
        const std::uint32_t level_id = id != nullptr ? *id : 0;
        int s = 1;
        // The caller gives only the id and the points. Layer, group and attributes come from the
        // session as it stands at the time of the call, and the casts keep just the low 16 bits of
        // layer and group.
        if (current() != nullptr) {
            if (!points_ok(count, points, kLevelPointsMax))
                s = 10;
            else
                s = pick_create_level(current(), static_cast<std::uint16_t>(session().layer),
                                      static_cast<std::uint16_t>(session().group), level_id, count,
                                      as_kv(points), session().attribs);
        }
        // The first point is printed whenever there is one, also for a call refused with 1 or 10,
        // so a coordinate that is not finite can show up in the trace. Otherwise the pointer is
        // printed, which needs no read from it.
        if (points != nullptr && count > 0)
            KV_TRACE("_pick_create_level(%d,%d,(%f,%f),%d)\n", static_cast<int>(level_id), count,
                     points[0].x, points[0].y, s);
        else
            KV_TRACE("_pick_create_level(%d,%d,%p,%d)\n", static_cast<int>(level_id), count,
                     static_cast<const void*>(points), s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_dissolve_level(int32_t* status) {
    return simple(&pick_dissolve_level, 91, status, "Kelvo_pick_dissolve_level",
                  "pick_dissolve_level");
}

KELVO_API int32_t Kelvo_pick_move_level(int32_t* status) {
    return simple(&pick_move_level, 91, status, "Kelvo_pick_move_level", "pick_move_level");
}

KELVO_API int32_t Kelvo_pick_save_level(const char* path, const char* file, int32_t format,
                                        int32_t* status) {
    return run(status, 91, "Kelvo_pick_save_level", [&] {
        const int s = current() == nullptr
                          ? 1
                          : pick_save_level(current(), api::text(path), api::text(file), format);
        KV_TRACE("_pick_save_level(%s,%s,%d,%d)\n", shown(path), shown(file), format, s);
        return s;
    });
}

// ---- Pick points -------------------------------------------------------------------------------

KELVO_API int32_t Kelvo_pick_point(double x, double y, int32_t* status) {
    // The lambdas hold x and y by reference. That is valid because both parameters live until
    // at_point has returned.
    return at_point(
        x, y, status, "Kelvo_pick_point", [&](kv_drawing* d) { return pick_point(d, x, y, 0); },
        [&](int s) { KV_TRACE("_pick_point((%f,%f),%d)\n", x, y, s); });
}

KELVO_API int32_t Kelvo_pick_points(const kelvo_point* corners, int32_t* status) {
    return run(status, 91, "Kelvo_pick_points", [&] {
        // The array has no count of its own: a non-null pointer must lead to two points. Null is
        // turned into a count of 0, so first_of gives zeros for the trace.
        const kelvo_point a = first_of(corners != nullptr ? 2 : 0, corners);
        // The second corner is read before the drawing is tested, so the caller's array must hold
        // both points even when the call ends with 1.
        const kelvo_point b = corners != nullptr ? corners[1] : kelvo_point{0.0, 0.0};
        int s = 1;
        // With the count fixed at 2, points_ok refuses a null array as well as a coordinate that
        // is not finite, both with 10.
        if (current() != nullptr)
            s = points_ok(2, corners, 2) ? pick_points(current(), a.x, a.y, b.x, b.y, 0) : 10;
        KV_TRACE("_pick_points((%f,%f),(%f,%f),%d)\n", a.x, a.y, b.x, b.y, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_points_clear(int32_t* status) {
    return simple(&pick_points_clear, 91, status, "Kelvo_pick_points_clear", "pick_points_clear");
}

KELVO_API int32_t Kelvo_pick_points_move(double dx, double dy, int32_t* status) {
    // Here the two numbers are a displacement, not a position, but the same finite test applies. A
    // displacement of zero is not refused and reaches the worker.
    return at_point(
        dx, dy, status, "Kelvo_pick_points_move",
        [&](kv_drawing* d) { return pick_points_move(d, dx, dy); },
        [&](int s) { KV_TRACE("_pick_points_move((%f,%f),%d)\n", dx, dy, s); });
}

KELVO_API int32_t Kelvo_pick_points_set(double x, double y, int32_t* status) {
    // This trace line holds the status only; the coordinates are left out, unlike in the other
    // exports that go through at_point.
    return at_point(
        x, y, status, "Kelvo_pick_points_set",
        [&](kv_drawing* d) { return pick_points_set(d, x, y); },
        [&](int s) { KV_TRACE("_pick_points_set(%d)\n", s); });
}

KELVO_API int32_t Kelvo_pick_points_set_ex(double x, double y, int32_t index, int32_t mode,
                                           int32_t* status) {
    // Only x and y are judged here. Index and mode reach the worker as given, so their ranges are
    // its to check.
    return at_point(
        x, y, status, "Kelvo_pick_points_set_ex",
        [&](kv_drawing* d) { return pick_points_set_ex(d, x, y, index, mode); },
        [&](int s) {
            KV_TRACE("_pick_points_set_ex((%f,%f), %d, %d, %d)\n", x, y, index, mode, s);
        });
}

KELVO_API int32_t Kelvo_pick_points_get(kelvo_point* points, int32_t capacity, int32_t* count,
                                        int32_t* status) {
    return run(status, 91, "Kelvo_pick_points_get", [&] {
        int n = 0;
        int s = 1;
        if (current() != nullptr) {
            // A capacity of 0 with a null array is valid and reaches the worker; a null array with
            // room claimed, or a negative capacity, gives 10.
            if (capacity < 0 || (capacity > 0 && points == nullptr))
                s = 10;
            else
                s = pick_points_get(current(), as_kv(points), capacity, &n);
        }
        // The count is handed out on every path. It is 0 after status 1 or 10, because n is still
        // at its start value then.
        put(count, static_cast<int32_t>(n));
        KV_TRACE("_pick_points_get(%d)\n", s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_point_insert(double x, double y, const int32_t* index,
                                          int32_t* status) {
    // The index is a pointer and goes to the worker untouched, null included. The trace prints its
    // address, not the number behind it.
    return at_point(
        x, y, status, "Kelvo_pick_point_insert",
        [&](kv_drawing* d) { return pick_point_insert(d, x, y, index); },
        [&](int s) {
            KV_TRACE("_pick_point_insert((%f,%f),%p,%d)\n", x, y, static_cast<const void*>(index),
                     s);
        });
}

KELVO_API int32_t Kelvo_pick_point_remove(const kelvo_point* point, int32_t* index,
                                          int32_t* status) {
    return run(status, 91, "Kelvo_pick_point_remove", [&] {
        int s = 1;
        if (current() != nullptr) {
            // A null point is no error at this level: only a point that is given has its
            // coordinates judged, and null is passed on for the worker to interpret.
            if (point != nullptr && !api::finite(point->x, point->y))
                s = 10;
            else
                s = pick_point_remove(current(), as_kv(point), index);
        }
        KV_TRACE("_pick_point_remove(%p,%p,%d)\n", static_cast<const void*>(point),
                 static_cast<const void*>(index), s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_get_point_index(kelvo_point* point, int32_t* index, int32_t* flag,
                                             int32_t* status) {
    return run(status, 91, "Kelvo_pick_get_point_index", [&] {
        int s = 1;
        if (current() != nullptr) {
            // The same rule as in Kelvo_pick_point_remove: null goes through, a given point must
            // be finite. Point, index and flag are the caller's own memory, so whatever the worker
            // writes there is seen at once.
            if (point != nullptr && !api::finite(point->x, point->y))
                s = 10;
            else
                s = pick_get_point_index(current(), as_kv(point), index, flag);
        }
        KV_TRACE("_pick_get_point_index(%p,%p,%p,%d)\n", static_cast<const void*>(point),
                 static_cast<const void*>(index), static_cast<const void*>(flag), s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_next_point(kelvo_device_point* device, kelvo_point* world,
                                        int32_t* status) {
    return run(status, 91, "Kelvo_pick_next_point", [&] {
        // Both locals start at zero so that the trace has defined values when the call is refused.
        kv_device_point d{};
        kv_point w{};
        int s = 1;
        if (current() != nullptr) {
            // The device point is input and output at once, so it is required; the world point is
            // output only.
            if (device == nullptr) {
                s = 10;
            } else {
                d = kv_device_point{device->x, device->y};
                // The worker works on the local copies. Both are handed back whatever status it
                // returns, so after a failure the caller gets the values d and w hold at that
                // moment, zeros for w if it was not written.
                s = pick_next_point(current(), &d, &w);
                *device = kelvo_device_point{d.x, d.y};
                put(world, kelvo_point{w.x, w.y});
            }
        }
        KV_TRACE("_pick_next_point((%d,%d),(%f,%f),%d)\n", d.x, d.y, w.x, w.y, s);
        return s;
    });
}

// ---- Fixed snap points -------------------------------------------------------------------------

KELVO_API int32_t Kelvo_snappoints_set(int32_t count, const kelvo_point* points, int32_t* status) {
    return run(status, KV_GRID_NO_SNAP_POINTS, "Kelvo_snappoints_set", [&] {
        int s = 1;
        // KV_SNAP_POINTS_MAX bounds only the finite test. A longer array still goes to
        // drawing_add_snappoints with its full count.
        if (current() != nullptr)
            s = points_ok(count, points, KV_SNAP_POINTS_MAX)
                    ? drawing_add_snappoints(current(), count, as_kv(points))
                    : 10;
        const kelvo_point p = first_of(count, points);
        KV_TRACE("_pick_snappoints_set(%d,(%f,%f),%d)\n", count, p.x, p.y, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_snappoints_get(int32_t* count, kelvo_point* points, int32_t* status) {
    return run(status, KV_GRID_NO_SNAP_POINTS, "Kelvo_snappoints_get", [&] {
        int s = 1;
        if (current() != nullptr) {
            // On entry the count is the room in the array, on return the number the worker
            // reports. It must therefore be set before the call; 0 with a null array is accepted,
            // 5 with a null array gives 10.
            if (count == nullptr || *count < 0 || (*count > 0 && points == nullptr)) {
                s = 10;
            } else {
                int n = *count;
                // The worker gets a local int, and its value is stored in the caller's count even
                // when the worker fails.
                s = drawing_get_snappoints(current(), &n, as_kv(points));
                *count = n;
            }
        }
        const int32_t n = count != nullptr ? *count : 0;
        // The array is read for the trace only after status 0, since otherwise it may hold nothing
        // the worker wrote. After a refused call n is still the number the caller passed in.
        const kelvo_point p = s == 0 ? first_of(n, points) : kelvo_point{0.0, 0.0};
        KV_TRACE("_pick_snappoints_get(%d,(%f,%f),%d)\n", n, p.x, p.y, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_snappoints_remove(int32_t* status) {
    // The trace name starts with pick_ although the export's name does not, so a search of the
    // trace has to use the longer form.
    return simple(&drawing_remove_snappoints, KV_GRID_NO_SNAP_POINTS, status,
                  "Kelvo_snappoints_remove", "pick_snappoints_remove");
}

KELVO_API int32_t Kelvo_snappoints_display(int32_t* status) {
    return run(status, 91, "Kelvo_snappoints_display", [&] {
        int s = 1;
        // The drawing is tested first: without one the status is 1 in any mode, and 11 means there
        // is a drawing but no window mode.
        if (current() != nullptr)
            s = api::window_mode() ? drawing_show_snappoints(current()) : 11;
        KV_TRACE("_pick_snappoints_display(%d)\n", s);
        return s;
    });
}

} // extern "C"
