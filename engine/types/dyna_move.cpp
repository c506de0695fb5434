// Dynamics kind KV_DYNA_MOVE: the element moves along a straight line from its 0 % point to its
// 100 % point.
#include "engine/core/element.h"
#include "engine/types/dyna_columns.h"
#include "engine/types/dyna_kit.h"

#include <cmath>

namespace kelvo {

namespace {

// Moves an element along a straight line by translating its geometry with the change in value
// times the displacement per percent. Creation derives that step and the starting value from three
// points; apply then works from the stored value and replaces it, so the value must match where
// the element stands. The flat rows of the kit supply allocation, copying and both stored forms
// from the two field descriptions in the traits.
struct move_record : kv_pooled {
    std::int32_t reserved = 0;
    double value = 0.0;
    kv_point start{}; // the 0 % point
    kv_vector step{}; // the displacement per percent
};

struct move_traits {
    using Record = move_record;
    // The integer fills bytes 0 to 3, bytes 4 to 7 are filler, and the vector at 32 ends at 48.
    static constexpr std::size_t SIZE = 48;

    template <class Io, class R>
    static void image(Io& io, R& r) {
        io.i32(0, r.reserved);
        io.f64(8, r.value);
        io.point(16, r.start);
        io.vector(32, r.step);
    }
    template <class Io, class R>
    static void lines(Io& io, R& r) {
        // The value comes last here but second in the image, so the two descriptions can't be
        // swapped or merged.
        io.i(r.reserved).end();
        io.point(r.start).end();
        io.vector(r.step).end();
        io.d(r.value).end();
    }
};

using rows = dyna_flat_rows<move_traits>;

constexpr auto dyna2_alloc = &rows::alloc;
constexpr auto dyna2_free = &rows::free;
constexpr auto dyna2_copy = &rows::copy;
constexpr auto dyna2_read_bin = &rows::read_bin;
constexpr auto dyna2_write_bin = &rows::write_bin;
constexpr auto dyna2_read_asc = &rows::read_asc;
constexpr auto dyna2_write_asc = &rows::write_asc;

// p0 the 0 % point, p1 the 100 % point, p2 the element's current position (a position off the
// line counts by its distance from the 0 % point). No displacement, no record.
void dyna2_new(void** slot, std::int32_t, const kv_point* parameters) {
    *slot = nullptr;
    if (parameters == nullptr || !dyna_finite(parameters, 3))
        return;
    const kv_vector displacement = geo_vector_sub(parameters[1], parameters[0]);
    // A zero step has no length to divide by when the value is computed below.
    if (displacement.dx == 0.0 && displacement.dy == 0.0)
        return;
    move_record r;
    r.start = parameters[0];
    r.step = geo_vector_scale(displacement, 0.01);
    // The distance from the start in units of one step: with points (0,0) and (200,0) the step is
    // (2,0), and an element at (50,0) gets the value 25.
    r.value = geo_point_distance(parameters[0], parameters[2]) / geo_vector_length(r.step);
    // Finite points can still be too far apart, or so close that the step shrinks to zero length;
    // both show up here as a number that is not finite.
    if (!dyna_finite(r.value) || !dyna_finite(r.step))
        return;
    dyna_record_place(slot, std::move(r));
}

kv_point point_at(const move_record& r, double value) {
    return geo_vector_add(r.start, geo_vector_scale(r.step, value));
}

int dyna2_get(const void* record, std::int32_t capacity, std::int32_t* count,
              kv_point* parameters) {
    const auto* r = static_cast<const move_record*>(record);
    *count = 1;
    if (capacity < 3)
        return 0;
    parameters[0] = r->start;
    // The 100 % point isn't stored; it is rebuilt from the step, so it may differ from the
    // original by rounding.
    parameters[1] = point_at(*r, 100.0);
    // This is a point on the line, even if the position given at creation was off it.
    parameters[2] = point_at(*r, r->value);
    return 1;
}

void dyna2_get_value(const void* record, double* value) {
    *value = static_cast<const move_record*>(record)->value;
}

// The step is a displacement and the value a percentage, so shifting the start shifts the whole
// line.
void dyna2_translate(void* record, double dx, double dy) {
    geo_point_offset(static_cast<move_record*>(record)->start, dx, dy);
}

void dyna2_transform(void* record, const kv_matrix& m) {
    auto* r = static_cast<move_record*>(record);
    geo_point_transform(r->start, m);
    r->step = geo_vector_transformed(r->step, m);
}

// Steps below KV_DYNA_STEP are ignored and not stored: stored, they would add up to a value the
// element never followed.
int dyna2_apply(void* record, const double* value, std::int32_t, kv_element* element,
                std::int32_t) {
    auto* r = static_cast<move_record*>(record);
    const double v = *value;
    // The comparison is with the last applied value, so small steps are caught up later: after 10,
    // the values 10.0004 and 10.0008 do nothing, but 10.0012 moves the element by the full 0.0012.
    if (!dyna_finite(v) || !dyna_changed(r->value, v))
        return KV_DYNA_UNCHANGED;
    // A relative move: going from 20 to 50 with a step of (2,0) shifts the element by (60,0). A
    // finite value can still overflow here, hence the check before anything is changed.
    const kv_vector d = geo_vector_scale(r->step, v - r->value);
    if (!dyna_finite(d))
        return KV_DYNA_UNCHANGED;
    elem_translate_geometry(element, d.dx, d.dy);
    r->value = v;
    return KV_DYNA_CHANGED;
}

} // namespace

constexpr kv_dyna_column kv_dyna_move_column =
    dyna_column_build(KV_DYNA_MOVE, {
                                        .dynop_alloc = dyna2_alloc,
                                        .dynop_new = &dyna2_new,
                                        .dynop_get = &dyna2_get,
                                        .dynop_get_value = &dyna2_get_value,
                                        .dynop_free = dyna2_free,
                                        .dynop_copy = dyna2_copy,
                                        .dynop_translate = &dyna2_translate,
                                        .dynop_transform = &dyna2_transform,
                                        .dynop_apply = &dyna2_apply,
                                        .dynop_read_bin = dyna2_read_bin,
                                        .dynop_write_bin = dyna2_write_bin,
                                        .dynop_read_asc = dyna2_read_asc,
                                        .dynop_write_asc = dyna2_write_asc,
                                    });

} // namespace kelvo
