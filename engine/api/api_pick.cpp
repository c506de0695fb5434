// Exported functions that edit the selection, set and read its properties and names, and ask
// about its geometry.
#include "engine/api/api_frame.h"

#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/core/geometry.h"
#include "engine/types/type_room.h"
#include "engine/view/pick.h"
#include "engine/view/pick_dyna.h"
#include "engine/view/pick_internal.h"
#include "engine/view/pick_names.h"
#include "engine/view/pick_props.h"
#include "kelvo.h"

#include <cmath>
#include <cstring>

using namespace kelvo;
using kelvo::api::current;
using kelvo::api::put;
using kelvo::api::run;
using kelvo::api::shown;

namespace {

// Room of the second data buffer of Kelvo_pick_inquire_element.
constexpr int kBytesRoom = 512;
// Mirror points closer than this reflect through the first point.
constexpr double kMirrorPointDistance = 0.001;
// These limits are inclusive, and Kelvo_pick_set_assoz checks them together with a lower bound of
// 0. Number 4095 is accepted and 4096 gives status 10; a length of 65535 passes and 65536 does
// not.
constexpr int kAssozNumberMax = 4095;
constexpr int kAssozFlagsMax = 3;
constexpr int kAssozLengthMax = 65535;

// The matrices of rotation, scaling and mirroring; false for refused values.
bool rotation(kv_matrix& m, double cx, double cy, double angle) {
    // The finite test has to stand beside the magnitude test, because a NaN angle compares false
    // with the limit and would pass it. The limit is about 6.283 and is itself allowed: 3.0 and
    // -3.0 pass, 7.0 is refused. On refusal m is left untouched, so callers must not apply it.
    if (!api::finite(cx, cy, angle) || std::fabs(angle) > KV_2PI)
        return false;
    geo_matrix_rotation_about(m, angle, cx, cy);
    return true;
}

// Two points give either a mirror line or a single mirror point, and the distance between them
// decides which. Callers use m after a true result; a false one means a coordinate was NaN or
// infinite and becomes status 10.
bool mirror(kv_matrix& m, double x1, double y1, double x2, double y2) {
    if (!api::finite(x1, y1, x2, y2))
        return false;
    // Points that nearly coincide give no usable direction for atan2, so they get a point
    // reflection instead. From (0,0) to (3,4) the distance is 5 and the line has the angle
    // atan2(4,3), about 0.927 radians. From (0,0) to (0.0006,0.0007) the distance is about
    // 0.00092, below the limit, so the reflection goes through (0,0).
    if (std::hypot(x2 - x1, y2 - y1) < kMirrorPointDistance)
        geo_matrix_mirror_point(m, x1, y1);
    else
        geo_matrix_mirror_line(m, x1, y1, std::atan2(y2 - y1, x2 - x1));
    return true;
}

// The null test must stay first, since the second half dereferences m. A true result is what
// allows transform_export to apply the values.
bool matrix_ok(const kelvo_matrix* m) {
    return m != nullptr && api::finite(m->a, m->b, m->c, m->d, m->e, m->f);
}

// The fields are handed over by position, so the order a to f must match the member order of
// kv_matrix. Reordering either struct would change the transformation without a compile error.
kv_matrix to_kv(const kelvo_matrix& m) {
    return kv_matrix{m.a, m.b, m.c, m.d, m.e, m.f};
}

// Applies the matrix to the selection, or to copies of it.
int apply(bool copy, const kv_matrix& m) {
    // Rotation, mirroring and the general matrix end here, so the copy flag picks the worker in
    // one place for them. Translation and scaling call their workers directly. The caller must
    // have checked that a drawing is current and that the matrix is finite.
    return copy ? pick_copy_transform(current(), m) : pick_transform(current(), m);
}

// Shared body of the in-place and the copying matrix export. A missing drawing is reported as 1
// before the matrix is looked at, so a null matrix without a drawing gives 1 and with one gives
// 10.
int32_t transform_export(bool copy, const kelvo_matrix* matrix, int32_t* status, const char* name) {
    return run(status, copy ? 8 : 91, name, [&] {
        int s = 1;
        // The trace below prints all six numbers whatever the status, so a null pointer is
        // replaced by a zero matrix here. The validity test still looks at the original pointer,
        // which is why the zero matrix is never applied.
        const kelvo_matrix m = matrix != nullptr ? *matrix : kelvo_matrix{};
        if (current() != nullptr)
            s = matrix_ok(matrix) ? apply(copy, to_kv(m)) : 10;
        if (copy)
            KV_TRACE("_pick_copy_transform((%f,%f,%f,%f,%f,%f),%d)\n", m.a, m.b, m.c, m.d, m.e, m.f,
                     s);
        else
            KV_TRACE("_pick_transform((%f,%f,%f,%f,%f,%f),%d)\n", m.a, m.b, m.c, m.d, m.e, m.f, s);
        return s;
    });
}

// A shift has its own pair of workers and needs no matrix. With a drawing, a NaN or infinite dx or
// dy gives 10 and neither worker runs; otherwise the worker's own status is returned.
int32_t translate_export(bool copy, double dx, double dy, int32_t* status, const char* name) {
    return run(status, copy ? 8 : 91, name, [&] {
        int s = 1;
        if (current() != nullptr) {
            if (!api::finite(dx, dy))
                s = 10;
            else
                s = copy ? pick_copy_translate(current(), dx, dy)
                         : pick_translate(current(), dx, dy);
        }
        if (copy)
            KV_TRACE("_pick_copy_translate((%f,%f),%d)\n", dx, dy, s);
        else
            KV_TRACE("_pick_translate((%f,%f),%d)\n", dx, dy, s);
        return s;
    });
}

// The matrix is built inside the condition: rotation fills m and returns true, and then apply uses
// it. If the values are refused, apply is skipped and the status is 10, so the zero matrix set at
// the start never reaches the selection.
int32_t rotate_export(bool copy, double cx, double cy, double angle, int32_t* status,
                      const char* name) {
    return run(status, copy ? 8 : 91, name, [&] {
        int s = 1;
        kv_matrix m{};
        if (current() != nullptr)
            s = rotation(m, cx, cy, angle) ? apply(copy, m) : 10;
        if (copy)
            KV_TRACE("_pick_copy_rotate((%f,%f),%f,%d)\n", cx, cy, angle, s);
        else
            KV_TRACE("_pick_rotate((%f,%f),%f,%d)\n", cx, cy, angle, s);
        return s;
    });
}

// Works like rotate_export, with mirror deciding between line and point reflection. The caller is
// not told which one was used: the status and the trace carry just the two points and the result.
int32_t mirror_export(bool copy, double x1, double y1, double x2, double y2, int32_t* status,
                      const char* name) {
    return run(status, copy ? 8 : 91, name, [&] {
        int s = 1;
        kv_matrix m{};
        if (current() != nullptr)
            s = mirror(m, x1, y1, x2, y2) ? apply(copy, m) : 10;
        if (copy)
            KV_TRACE("_pick_copy_mirror((%f,%f),(%f,%f),%d)\n", x1, y1, x2, y2, s);
        else
            KV_TRACE("_pick_mirror((%f,%f),(%f,%f),%d)\n", x1, y1, x2, y2, s);
        return s;
    });
}

// The numbers of the new data for the first picked element's type are finite (true with nothing
// picked, which the worker answers).
bool changed_data_finite(int16_t first, int16_t second, const kelvo_point* points) {
    // The type of the first picked element tells element_data_finite how to read the numbers, so
    // the same arguments can pass for one element and fail for another. The caller must already
    // have refused negative counts and a null array with a positive count, because the data may be
    // read here.
    const kv_element* element = pick_first_element(current());
    return element == nullptr ||
           api::element_data_finite(elem_get_type(element), first, second, points);
}

// An export that runs one worker on the selection and traces "_name(status)".
int32_t simple(int (*work)(kv_drawing*), int32_t* status, const char* name,
               const char* trace_name) {
    // The drawing is tested before the worker is called, so workers passed in here can rely on a
    // non-null drawing. Their return value goes out unchanged as the status.
    return run(status, 91, name, [&] {
        const int s = current() == nullptr ? 1 : work(current());
        KV_TRACE("_%s(%d)\n", trace_name, s);
        return s;
    });
}

// An export that passes one value to a worker and traces "_name(value,status)".
template <class V>
int32_t with_value(int (*work)(kv_drawing*, V), int32_t value, int32_t* status, const char* name,
                   const char* trace_name) {
    // The value travels as int32_t and is cast to the worker's type at the call, while the trace
    // prints it before the cast. A mask of 0xFFFFFFFF arrives as -1, is traced as -1, and reaches
    // a worker taking std::uint32_t as 0xFFFFFFFF again.
    return run(status, 91, name, [&] {
        const int s = current() == nullptr ? 1 : work(current(), static_cast<V>(value));
        KV_TRACE("_%s(%d,%d)\n", trace_name, value, s);
        return s;
    });
}

// An export that reads one value of the first picked element and traces "_name(value,status)".
template <class V, class Out>
int32_t get_value(int (*work)(const kv_drawing*, V*), Out* out, int32_t* status, const char* name,
                  const char* trace_name) {
    // The output is written whatever the status, and v starts at zero, so without a drawing the
    // caller gets 0 together with status 1. As 0 may also be a real value, callers have to look at
    // the status before using it.
    return run(status, 91, name, [&] {
        V v{};
        const int s = current() == nullptr ? 1 : work(current(), &v);
        put(out, static_cast<Out>(v));
        KV_TRACE("_%s(%d,%d)\n", trace_name, static_cast<int>(v), s);
        return s;
    });
}

// One worker serves three exports, and the selector tells it which colour is meant:
// Kelvo_pick_change_color passes 1, the line variant 2 and the text variant 4. The colour itself
// is not range-checked here, so refusing a value is left to the worker.
int32_t change_color(int selector, int32_t color, int32_t* status, const char* name,
                     const char* trace_name) {
    return run(status, 91, name, [&] {
        const int s = current() == nullptr ? 1 : pick_change_color(current(), selector, color);
        KV_TRACE("_%s(%d,%d)\n", trace_name, color, s);
        return s;
    });
}

// The two attribute wrappers give their workers the attributes of the session, so the exports need
// no attribute argument and fit the signature that simple expects. Both use the same session
// object, which links them to whatever else reads or sets those attributes.
int inquire_attr(kv_drawing* d) {
    return pick_inquire_attr(d, session().attribs);
}
int change_attr(kv_drawing* d) {
    return pick_change_attr(d, session().attribs);
}
// The layer and group wrappers fix the value type at std::uint16_t, which makes them match the
// worker type that with_value deduces its cast from.
int layer_set(kv_drawing* d, std::uint16_t v) {
    return pick_set_layer(d, v);
}
int group_set(kv_drawing* d, std::uint16_t v) {
    return pick_set_group(d, v);
}

} // namespace

extern "C" {

KELVO_API int32_t Kelvo_pick_delete(int32_t* status) {
    return simple(&pick_delete, status, "Kelvo_pick_delete", "pick_delete");
}

KELVO_API int32_t Kelvo_pick_undelete(int32_t* status) {
    return simple(&pick_undelete, status, "Kelvo_pick_undelete", "pick_undelete");
}

KELVO_API int32_t Kelvo_pick_kill(int32_t* status) {
    return simple(&pick_kill, status, "Kelvo_pick_kill", "pick_kill");
}

KELVO_API int32_t Kelvo_pick_translate(double dx, double dy, int32_t* status) {
    return translate_export(false, dx, dy, status, "Kelvo_pick_translate");
}

KELVO_API int32_t Kelvo_pick_copy_translate(double dx, double dy, int32_t* status) {
    return translate_export(true, dx, dy, status, "Kelvo_pick_copy_translate");
}

KELVO_API int32_t Kelvo_pick_transform(const kelvo_matrix* matrix, int32_t* status) {
    return transform_export(false, matrix, status, "Kelvo_pick_transform");
}

KELVO_API int32_t Kelvo_pick_copy_transform(const kelvo_matrix* matrix, int32_t* status) {
    return transform_export(true, matrix, status, "Kelvo_pick_copy_transform");
}

KELVO_API int32_t Kelvo_pick_rotate(double cx, double cy, double angle, int32_t* status) {
    return rotate_export(false, cx, cy, angle, status, "Kelvo_pick_rotate");
}

KELVO_API int32_t Kelvo_pick_copy_rotate(double cx, double cy, double angle, int32_t* status) {
    return rotate_export(true, cx, cy, angle, status, "Kelvo_pick_copy_rotate");
}

// Scaling has its own body because it exists only as an in-place edit here and has an extra rule
// on its factors.
KELVO_API int32_t Kelvo_pick_scale(double cx, double cy, double sx, double sy, int32_t* status) {
    return run(status, 91, "Kelvo_pick_scale", [&] {
        int s = 1;
        if (current() != nullptr) {
            // Both factors must be above zero: a zero would flatten the selection with no way
            // back, and a negative one would mirror it. Factors 2 and 0.5 are accepted, while -1
            // or 0 for either gives 10. The finite test is needed as well, because NaN <= 0.0 is
            // false.
            if (!api::finite(cx, cy, sx, sy) || sx <= 0.0 || sy <= 0.0) {
                s = 10;
            } else {
                kv_matrix m{};
                geo_matrix_scaling_about(m, cx, cy, sx, sy);
                s = pick_transform(current(), m);
            }
        }
        KV_TRACE("_pick_scale((%f,%f),%f,%f,%d)\n", cx, cy, sx, sy, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_mirror(double x1, double y1, double x2, double y2, int32_t* status) {
    return mirror_export(false, x1, y1, x2, y2, status, "Kelvo_pick_mirror");
}

KELVO_API int32_t Kelvo_pick_copy_mirror(double x1, double y1, double x2, double y2,
                                         int32_t* status) {
    return mirror_export(true, x1, y1, x2, y2, status, "Kelvo_pick_copy_mirror");
}

KELVO_API int32_t Kelvo_pick_align(int32_t code, int32_t* status) {
    return with_value<int>(&pick_align, code, status, "Kelvo_pick_align", "pick_align");
}

// Replaces the data of the selection after checking the counts and the numbers. The array may be
// null when first_count is 0; bytes is passed on without a check here, whatever second_count says.
KELVO_API int32_t Kelvo_pick_change_element(int16_t first_count, const kelvo_point* points,
                                            int16_t second_count, const char* bytes, uint32_t id,
                                            uint32_t mask, int32_t* status) {
    return run(status, 91, "Kelvo_pick_change_element", [&] {
        int s = 1;
        if (current() != nullptr) {
            // The order of these tests matters. The counts and the pointer are checked first, and
            // short-circuiting keeps changed_data_finite from reading a null array. The casts to
            // std::uint16_t below also depend on it: a count of -1 would otherwise become 65535.
            if (first_count < 0 || second_count < 0 || (first_count > 0 && points == nullptr) ||
                !changed_data_finite(first_count, second_count, points))
                s = 10;
            else
                s = pick_change_element(current(), id, mask,
                                        static_cast<std::uint16_t>(first_count),
                                        static_cast<std::uint16_t>(second_count),
                                        reinterpret_cast<const kv_point*>(points), bytes);
        }
        KV_TRACE("_pick_change_element(%d,p[],%d,chr[],%d,%d,%d)\n", first_count, second_count,
                 static_cast<int>(id), static_cast<int>(mask), s);
        return s;
    });
}

// first_count works in both directions: on entry it holds the number of points the array can take,
// on return the number of points of the element. Calling with a null array is a way to ask for the
// size, since it gives 90 and the needed count. Outputs are written on failure too, with type -1
// when no drawing is current.
KELVO_API int32_t Kelvo_pick_inquire_element(int32_t* type, int32_t* first_count,
                                             kelvo_point* points, int32_t* second_count,
                                             char* bytes, uint32_t* id, uint32_t* mask,
                                             int32_t* status) {
    return run(status, 91, "Kelvo_pick_inquire_element", [&] {
        int t = -1;
        int count = 0;
        int second = second_count != nullptr ? *second_count : 0;
        std::uint32_t i = 0;
        std::uint32_t m = 0;
        int s = 1;
        if (current() != nullptr) {
            // A null or negative capacity counts as no room. The worker is also told 0 when the
            // array itself is null, whatever capacity the caller named, so it gets no room for
            // points that have nowhere to go.
            const int room = first_count != nullptr ? std::max(*first_count, 0) : 0;
            int picked = 0;
            pick_get_count(current(), &picked);
            kv_data_room needed{};
            const int read = pick_inquire_element(current(), &t, &i, &m, &count, &second,
                                                  reinterpret_cast<kv_point*>(points),
                                                  points != nullptr ? room : 0, bytes, &needed);
            // An empty selection is reported as 52 before the room is considered, so a caller with
            // small buffers is not told to enlarge them for nothing.
            if (picked == 0) {
                // The room tests compare what the worker needs with the caller's point capacity
                // and with the fixed kBytesRoom, not with the incoming second_count. For a
                // capacity of 10 and an element of 25 points the status is 90 and first_count
                // becomes 25, so a second call with 25 points passes this test.
                s = 52;
            } else if (needed.points > room || needed.bytes > kBytesRoom || points == nullptr ||
                       bytes == nullptr) {
                s = 90;
                count = needed.points;
            } else {
                // The worker signals success with 1, unlike the many workers here whose result is
                // already a status, so it has to be translated.
                s = read == 1 ? 0 : 52;
            }
        }
        put(type, t);
        put(first_count, count);
        put(second_count, second);
        put(id, i);
        put(mask, m);
        KV_TRACE("_pick_inquire_element(%d,%d,p[],%d,chr[],%d,%d,%d)\n", t, count, second,
                 static_cast<int>(i), static_cast<int>(m), s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_inquire_attr(int32_t* status) {
    return simple(&inquire_attr, status, "Kelvo_pick_inquire_attr", "pick_inquire_attr");
}

KELVO_API int32_t Kelvo_pick_change_attr(int32_t* status) {
    return simple(&change_attr, status, "Kelvo_pick_change_attr", "pick_change_attr");
}

KELVO_API int32_t Kelvo_pick_change_color(int32_t color, int32_t* status) {
    return change_color(1, color, status, "Kelvo_pick_change_color", "pick_change_color");
}

KELVO_API int32_t Kelvo_pick_change_line_color(int32_t color, int32_t* status) {
    return change_color(2, color, status, "Kelvo_pick_change_line_color", "pick_change_line_color");
}

KELVO_API int32_t Kelvo_pick_change_text_color(int32_t color, int32_t* status) {
    return change_color(4, color, status, "Kelvo_pick_change_text_color", "pick_change_text_color");
}

// The raw pointer goes through api::text for the worker and through shown for the trace. Use the
// same pair in new exports that take strings, so that neither the worker nor the format string
// gets the caller's pointer directly.
KELVO_API int32_t Kelvo_pick_change_text(const char* text, int32_t* status) {
    return run(status, 91, "Kelvo_pick_change_text", [&] {
        const int s = current() == nullptr ? 1 : pick_change_text(current(), api::text(text));
        KV_TRACE("_pick_change_text(%s,%d)\n", shown(text), s);
        return s;
    });
}

// Arguments are checked before the selection, so a negative count gives 10 even when nothing is
// picked, and valid arguments with an empty selection give 52. A count of 0 with null values is
// valid and still reaches the worker.
KELVO_API int32_t Kelvo_pick_update_data(int32_t first, int32_t count, const double* values,
                                         uintptr_t word, int32_t* status) {
    return run(status, 91, "Kelvo_pick_update_data", [&] {
        int s = 1;
        if (current() != nullptr) {
            int picked = 0;
            pick_get_count(current(), &picked);
            if (count < 0 || (count > 0 && values == nullptr))
                s = 10;
            else if (picked == 0)
                s = 52;
            else
                s = pick_update_data(current(), first, count, values,
                                     reinterpret_cast<const char* const*>(word));
        }
        KV_TRACE("_pick_update_data(%d,%d,%d)\n", first, count, s);
        return s;
    });
}

// Mirrors Kelvo_pick_update_data, with the same order of checks. The number of values read starts
// at 0 and is written in every case, so after a refusal the caller sees 0 and not an old number.
// Here word is a plain integer passed on to the worker, not an address.
KELVO_API int32_t Kelvo_pick_get_data(int32_t first, int32_t count, double* values, int32_t* read,
                                      int32_t word, int32_t* status) {
    return run(status, 91, "Kelvo_pick_get_data", [&] {
        int n = 0;
        int s = 1;
        if (current() != nullptr) {
            int picked = 0;
            pick_get_count(current(), &picked);
            if (count < 0 || (count > 0 && values == nullptr))
                s = 10;
            else if (picked == 0)
                s = 52;
            else
                s = pick_get_data(current(), first, count, &n, values, word);
        }
        put(read, n);
        KV_TRACE("_pick_get_data(%d,%d,%d,%d)\n", first, count, n, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_set_visible(int32_t value, int32_t* status) {
    return with_value<int>(&pick_set_visible, value, status, "Kelvo_pick_set_visible",
                           "pick_set_visible");
}

KELVO_API int32_t Kelvo_pick_set_blinking(int32_t on, int32_t* status) {
    return with_value<int>(&pick_set_blinking, on, status, "Kelvo_pick_set_blinking",
                           "pick_set_blinking");
}

KELVO_API int32_t Kelvo_pick_set_pickable(int32_t code, int32_t* status) {
    return with_value<int>(&pick_set_pickable, code, status, "Kelvo_pick_set_pickable",
                           "pick_set_pickable");
}

// The exported name and the trace use the spelling "changable", while the worker is spelled
// "changeable". Callers link to the exported name, so the two must not be unified by a rename.
KELVO_API int32_t Kelvo_pick_set_changable(int32_t code, int32_t* status) {
    return with_value<int>(&pick_set_changeable, code, status, "Kelvo_pick_set_changable",
                           "pick_set_changable");
}

KELVO_API int32_t Kelvo_pick_set_modifiable(int32_t code, int32_t* status) {
    return with_value<int>(&pick_set_modifiable, code, status, "Kelvo_pick_set_modifiable",
                           "pick_set_modifiable");
}

KELVO_API int32_t Kelvo_pick_get_state(int32_t* state, int32_t* status) {
    return get_value<int>(&pick_get_state, state, status, "Kelvo_pick_get_state", "pick_get_state");
}

// The mask is passed as int32_t because with_value has one parameter type for all its exports; the
// cast back to std::uint32_t restores the bits. The same holds for the id below.
KELVO_API int32_t Kelvo_pick_set_mask(uint32_t mask, int32_t* status) {
    return with_value<std::uint32_t>(&pick_set_mask, static_cast<int32_t>(mask), status,
                                     "Kelvo_pick_set_mask", "pick_set_mask");
}

KELVO_API int32_t Kelvo_pick_set_id(uint32_t id, int32_t* status) {
    return with_value<std::uint32_t>(&pick_set_id, static_cast<int32_t>(id), status,
                                     "Kelvo_pick_set_id", "pick_set_id");
}

KELVO_API int32_t Kelvo_pick_set_layer(int32_t layer, int32_t* status) {
    return with_value<std::uint16_t>(&layer_set, layer, status, "Kelvo_pick_set_layer",
                                     "pick_set_layer");
}

KELVO_API int32_t Kelvo_pick_set_group(int32_t group, int32_t* status) {
    return with_value<std::uint16_t>(&group_set, group, status, "Kelvo_pick_set_group",
                                     "pick_set_group");
}

KELVO_API int32_t Kelvo_pick_get_id(uint32_t* id, int32_t* status) {
    return get_value<std::uint32_t>(&pick_get_id, id, status, "Kelvo_pick_get_id", "pick_get_id");
}

KELVO_API int32_t Kelvo_pick_get_layer(int32_t* layer, int32_t* status) {
    return get_value<int>(&pick_get_layer, layer, status, "Kelvo_pick_get_layer", "pick_get_layer");
}

KELVO_API int32_t Kelvo_pick_get_group(int32_t* group, int32_t* status) {
    return get_value<int>(&pick_get_group, group, status, "Kelvo_pick_get_group", "pick_get_group");
}

// The text is handed on with a fixed last argument of 1, which callers of the export cannot
// change.
KELVO_API int32_t Kelvo_pick_set_name(const char* name, int32_t* status) {
    return run(status, 91, "Kelvo_pick_set_name", [&] {
        const int s = current() == nullptr ? 1 : pick_set_name(current(), api::text(name), 1);
        KV_TRACE("_pick_set_name(%s,%d)\n", shown(name), s);
        return s;
    });
}

// A size of 0 is allowed here, whereas Kelvo_pick_get_fullname asks for at least 1. The length is
// written in every case and is 0 when the worker was not called.
KELVO_API int32_t Kelvo_pick_get_name(char* buffer, int32_t size, int32_t* length,
                                      int32_t* status) {
    return run(status, 91, "Kelvo_pick_get_name", [&] {
        int n = 0;
        int s = 1;
        if (current() != nullptr)
            s = buffer == nullptr || size < 0 ? 10 : pick_get_name(current(), buffer, size, &n);
        put(length, n);
        // The buffer is printed only after status 0. In other cases it may be null or hold no
        // terminated text, and printing it with %s would then read memory that is not a string.
        KV_TRACE("_pick_get_name(%s,%d,%d,%d)\n", s == 0 ? buffer : "(null)", size, n, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_get_fullname(char* buffer, int32_t size, int32_t* length,
                                          int32_t* status) {
    return run(status, 91, "Kelvo_pick_get_fullname", [&] {
        int n = 0;
        int s = 1;
        // A buffer without room for even one character is refused with 10, so the worker can count
        // on space for at least the terminating zero.
        if (current() != nullptr)
            s = buffer == nullptr || size < 1 ? 10 : pick_get_fullname(current(), buffer, size, &n);
        put(length, n);
        KV_TRACE("_pick_get_fullname(%s,%d,%d,%d)\n", s == 0 ? buffer : "(null)", size, n, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_write_names(const char* file, int32_t* status) {
    return run(status, 91, "Kelvo_pick_write_names", [&] {
        const int s = current() == nullptr ? 1 : pick_write_names(current(), api::text(file));
        KV_TRACE("_pick_write_names(%s,%d)\n", shown(file), s);
        return s;
    });
}

// Unlike Kelvo_pick_write_names, this one calls a worker of the drawing and not of the selection.
// In a trace it shows up as _pick_write_names_elements, which matters when searching for it.
KELVO_API int32_t Kelvo_write_names_elements(const char* file, int32_t* status) {
    return run(status, 91, "Kelvo_write_names_elements", [&] {
        const int s =
            current() == nullptr ? 1 : drawing_write_element_names(current(), api::text(file));
        KV_TRACE("_pick_write_names_elements(%s,%d)\n", shown(file), s);
        return s;
    });
}

// Attaches a numbered block of bytes to the selection. A length of 0 may come with a null pointer,
// and a longer one needs a real address. Range errors give 10 even when nothing is picked; 52 is
// reported only for valid arguments.
KELVO_API int32_t Kelvo_pick_set_assoz(int32_t number, int32_t flags, const void* bytes,
                                       int32_t length, int32_t* status) {
    return run(status, 91, "Kelvo_pick_set_assoz", [&] {
        int s = 1;
        if (current() != nullptr) {
            int picked = 0;
            pick_get_count(current(), &picked);
            if (number < 0 || number > kAssozNumberMax || flags < 0 || flags > kAssozFlagsMax ||
                length < 0 || length > kAssozLengthMax || (length > 0 && bytes == nullptr))
                s = 10;
            else if (picked == 0)
                s = 52;
            else
                s = pick_set_assoz(current(), number, flags, bytes, length);
        }
        KV_TRACE("_pick_set_assoz(%d,%d,'...',%d,%d)\n", number, flags, length, s);
        return s;
    });
}

// The caller receives the pointer set by the worker, and nothing is copied here, so no buffer has
// to be supplied. Without a drawing or a picked element the pointer is null and the length and
// flags are 0. The number goes to the worker without the range check made when setting.
KELVO_API int32_t Kelvo_pick_get_assoz(int32_t number, int32_t* flags, const void** bytes,
                                       int32_t* length, int32_t* status) {
    return run(status, 91, "Kelvo_pick_get_assoz", [&] {
        int f = 0;
        void* data = nullptr;
        int n = 0;
        int s = 1;
        if (current() != nullptr) {
            int picked = 0;
            pick_get_count(current(), &picked);
            s = picked == 0 ? 52 : pick_get_assoz(current(), number, &f, &data, &n);
        }
        put(flags, f);
        put(bytes, static_cast<const void*>(data));
        put(length, n);
        KV_TRACE("_pick_get_assoz(%d,%d,'...',%d,%d)\n", number, f, n, s);
        return s;
    });
}

// No current drawing is asked for, so the handler can be set before one exists. The user value is
// passed along with it unchanged.
KELVO_API int32_t Kelvo_assoz_handler_set(kelvo_assoz_handler handler, uintptr_t user,
                                          int32_t* status) {
    return run(status, 91, "Kelvo_assoz_handler_set", [&] {
        const int s = assoz_handler_set(handler, user);
        KV_TRACE("_assoz_handler_set(%d)\n", s);
        return s;
    });
}

// Both corners start at (0,0) and are written in every case. A result of two zero points can
// therefore mean status 1 or 52 as well as a real extent, and just the status tells them apart.
KELVO_API int32_t Kelvo_pick_inquire_bounds(kelvo_point* first, kelvo_point* second,
                                            int32_t* status) {
    return run(status, 91, "Kelvo_pick_inquire_bounds", [&] {
        kv_point a{};
        kv_point b{};
        int s = 1;
        if (current() != nullptr) {
            int picked = 0;
            pick_get_count(current(), &picked);
            s = picked == 0 ? 52 : pick_get_bounds(current(), &a, &b);
        }
        put(first, kelvo_point{a.x, a.y});
        put(second, kelvo_point{b.x, b.y});
        KV_TRACE("_pick_inquire_bounds((%f,%f),(%f,%f),%d)\n", a.x, a.y, b.x, b.y, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_inquire_distance(double x, double y, double* distance,
                                              int32_t* status) {
    return run(status, 91, "Kelvo_pick_inquire_distance", [&] {
        double d = 0.0;
        int s = 1;
        if (current() != nullptr)
            s = api::finite(x, y) ? pick_inquire_distance(current(), kv_point{x, y}, &d) : 10;
        put(distance, d);
        KV_TRACE("_pick_inquire_distance((%f,%f),%f,%d)\n", x, y, d, s);
        return s;
    });
}

// A capacity of 0 with a null array is accepted and passed on. The count comes from the worker and
// stays 0 on refusal. The cast of the array relies on kelvo_point and kv_point having the same
// layout, as it does in the other exports that pass points through.
KELVO_API int32_t Kelvo_pick_inquire_intersects(int32_t capacity, kelvo_point* points,
                                                int32_t* count, int32_t* status) {
    return run(status, 91, "Kelvo_pick_inquire_intersects", [&] {
        int n = 0;
        int s = 1;
        if (current() != nullptr) {
            if (capacity < 0 || (capacity > 0 && points == nullptr))
                s = 10;
            else
                s = pick_inquire_intersects(current(), reinterpret_cast<kv_point*>(points),
                                            capacity, &n);
        }
        put(count, n);
        KV_TRACE("_pick_inquire_intersects(%d, points, %d, %d)\n", capacity, n, s);
        return s;
    });
}

// Length and area do not count the picked elements first, so the status for an empty selection is
// the worker's decision. Both give 0.0 when there is no drawing.
KELVO_API int32_t Kelvo_pick_inquire_length(double* length, int32_t* status) {
    return run(status, 91, "Kelvo_pick_inquire_length", [&] {
        double v = 0.0;
        const int s = current() == nullptr ? 1 : pick_inquire_length(current(), &v);
        put(length, v);
        KV_TRACE("_pick_inquire_length(%f,%d)\n", v, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_pick_inquire_area(double* area, int32_t* status) {
    return run(status, 91, "Kelvo_pick_inquire_area", [&] {
        double v = 0.0;
        const int s = current() == nullptr ? 1 : pick_inquire_area(current(), &v);
        put(area, v);
        KV_TRACE("_pick_inquire_area(%f,%d)\n", v, s);
        return s;
    });
}

// The length is an input here, and a NaN or infinite one is refused with 10 before the worker sees
// it. Negative or too large lengths are left to the worker.
KELVO_API int32_t Kelvo_pick_inquire_point(double length, kelvo_point* point, int32_t* status) {
    return run(status, 91, "Kelvo_pick_inquire_point", [&] {
        kv_point p{};
        int s = 1;
        if (current() != nullptr)
            s = api::finite(length) ? pick_inquire_point(current(), length, &p) : 10;
        put(point, kelvo_point{p.x, p.y});
        KV_TRACE("_pick_inquire_point(%f,(%f,%f),%d)\n", length, p.x, p.y, s);
        return s;
    });
}

// word limits the use of points: it must not be negative, and above 0 it needs an array. This is
// tested before the selection, so a bad word gives 10 and an empty selection otherwise gives 52.
// The count is 0 in both cases.
KELVO_API int32_t Kelvo_pick_inquire_lines(int32_t line, int32_t second, int32_t word,
                                           kelvo_point* points, int32_t* count, int32_t* status) {
    return run(status, 91, "Kelvo_pick_inquire_lines", [&] {
        int n = 0;
        int s = 1;
        if (current() != nullptr) {
            int picked = 0;
            pick_get_count(current(), &picked);
            if (word < 0 || (word > 0 && points == nullptr))
                s = 10;
            else
                s = picked == 0 ? 52
                                : pick_inquire_lines(current(), line, second, word,
                                                     reinterpret_cast<kv_point*>(points), &n);
        }
        put(count, n);
        KV_TRACE("_pick_inquire_lines(%d, %d, %d, %d, p[], %d)\n", line, second, word, n, s);
        return s;
    });
}

} // extern "C"
