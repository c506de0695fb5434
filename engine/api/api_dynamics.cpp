// Exported functions on the dynamics of the selection: records of the dynamics kinds added to,
// read from and removed from the first picked element, process values sent to every picked
// element, and the blink list stepped and collected. Each needs a current drawing (1).
#include "engine/api/api_frame.h"

#include "engine/core/geometry.h"
#include "engine/view/pick.h"
#include "engine/view/pick_dyna.h"
#include "kelvo.h"

using namespace kelvo;
using kelvo::api::current;
using kelvo::api::run;

static_assert(sizeof(kelvo_point) == sizeof(kv_point));

namespace {

// The status when an exception escapes the work.
constexpr int kFailed = 91;

const kv_point* points_in(const kelvo_point* p) {
    return reinterpret_cast<const kv_point*>(p);
}

// The first point of an array for the trace line; zeros for an empty or missing one.
kelvo_point first_point(const kelvo_point* p, std::int32_t count) {
    return p != nullptr && count > 0 ? p[0] : kelvo_point{0.0, 0.0};
}

// A process value export: the one value at value to the worker; 10 for a missing or non-finite
// value.
int32_t value_export(int (*work)(kv_drawing*, const double*, int, std::int32_t),
                     const double* value, int32_t word, int32_t* status, const char* name,
                     const char* trace_name) {
    return run(status, kFailed, name, [&] {
        int s = 1;
        if (current() != nullptr)
            s = value == nullptr || !api::finite(*value) ? 10 : work(current(), value, 1, word);
        KV_TRACE("_%s(%f,%d,%d)\n", trace_name, value != nullptr ? *value : 0.0, word, s);
        return s;
    });
}

// An export that runs one worker on the current drawing and traces "_name(status)".
int32_t on_drawing(int (*work)(kv_drawing*), int32_t* status, const char* name,
                   const char* trace_name) {
    return run(status, kFailed, name, [&] {
        const int s = current() == nullptr ? 1 : work(current());
        KV_TRACE("_%s(%d)\n", trace_name, s);
        return s;
    });
}

} // namespace

extern "C" {

KELVO_API int32_t Kelvo_pick_dyna_add(int32_t kind, int32_t count, const kelvo_point* parameters,
                                      int32_t* status) {
    return run(status, kFailed, "Kelvo_pick_dyna_add", [&] {
        int s = 1;
        if (current() != nullptr) {
            if (count < 0 || (count > 0 && parameters == nullptr))
                s = 10;
            else
                s = pick_dyna_add(current(), kind, count, points_in(parameters),
                                  session().init_flags);
        }
        const kelvo_point p = first_point(parameters, count);
        KV_TRACE("_pick_dyna_add(%d,%d,(%f,%f),%d)\n", kind, count, p.x, p.y, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_dyna_inquire(int32_t kind, int32_t* count, kelvo_point* parameters,
                                          int32_t* status) {
    return run(status, kFailed, "Kelvo_pick_dyna_inquire", [&] {
        int s = 1;
        std::int32_t n = 0;
        if (current() != nullptr) {
            const std::int32_t room = count != nullptr ? *count : -1;
            if (room < 0 || (room > 0 && parameters == nullptr))
                s = 10;
            else
                s = pick_dyna_inquire(current(), kind, room, &n,
                                      reinterpret_cast<kv_point*>(parameters));
            if (s == 0 || s == 90)
                *count = n;
        }
        const kelvo_point p = s == 0 ? first_point(parameters, n) : kelvo_point{0.0, 0.0};
        KV_TRACE("_pick_dyna_inquire(%d,%d,(%f,%f),%d)\n", kind, n, p.x, p.y, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_dyna_inquire_value(double* value, int32_t* status) {
    return run(status, kFailed, "Kelvo_pick_dyna_inquire_value", [&] {
        int s = 1;
        double pair[2] = {0.0, 0.0};
        if (current() != nullptr) {
            s = value == nullptr ? 10 : pick_dyna_inquire_value(current(), pair);
            if (s == 0)
                *value = pair[0];
        }
        KV_TRACE("_pick_dyna_inquire_value(%f,%d)\n", pair[0], s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_dyna_remove(int32_t kind, int32_t* status) {
    return run(status, kFailed, "Kelvo_pick_dyna_remove", [&] {
        const int s = current() == nullptr ? 1 : pick_dyna_remove(current(), kind);
        KV_TRACE("_pick_dyna_remove(%d,%d)\n", kind, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_dyna_delete(int32_t* status) {
    return on_drawing(&pick_dyna_delete, status, "Kelvo_pick_dyna_delete", "pick_dyna_delete");
}

KELVO_API int32_t Kelvo_pick_dyna_update(const double* value, int32_t word, int32_t* status) {
    return value_export(&pick_dyna_update, value, word, status, "Kelvo_pick_dyna_update",
                        "pick_dyna_update");
}

KELVO_API int32_t Kelvo_pick_dyna_set_val(const double* value, int32_t word, int32_t* status) {
    return value_export(&pick_dyna_set_value, value, word, status, "Kelvo_pick_dyna_set_val",
                        "pick_dyna_set_val");
}

KELVO_API int32_t Kelvo_dyna_blink(int32_t* status) {
    return on_drawing(&drawing_dyna_blink, status, "Kelvo_dyna_blink", "dyna_blink");
}

KELVO_API int32_t Kelvo_dyna_blink_init(int32_t* status) {
    return on_drawing(&drawing_dyna_blink_init, status, "Kelvo_dyna_blink_init", "dyna_blink_init");
}

} // extern "C"
