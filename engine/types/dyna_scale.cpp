// Dynamics kind KV_DYNA_SCALE: the element is scaled about a centre, along an axis (modes 1 and 2)
// or along both coordinate axes (mode 3), between the factors of 0 % and 100 %.
#include "engine/core/element.h"
#include "engine/types/dyna_columns.h"
#include "engine/types/dyna_kit.h"

#include <cmath>

namespace kelvo {

namespace {

// The bound below which dyna1_apply refuses a factor, or the ratio of two factors, in absolute
// value.
constexpr double SMALLEST_FACTOR = 1e-9;

// For a record made by dyna1_new, an axis whose mode bit is off holds base 1 and change 0, so its
// factor is 1 at every value.
struct scale_record : kv_pooled {
    std::uint8_t mode = 0; // bit 0 scales x, bit 1 y
    std::int32_t reserved = 0;
    kv_point value{};  // the current values used for x and y
    kv_point base{};   // the factors at 0 %
    kv_point change{}; // the factor changes per percent, x and y
    kv_point centre{};
    // The direction of scaling in modes 1 and 2; dyna1_apply does not read it in mode 3.
    kv_vector axis{};
};

struct scale_traits {
    using Record = scale_record;
    static constexpr std::size_t SIZE = 88;

    // Reader and writer share this layout, so moving an offset makes existing files unreadable.
    // The mode takes one byte and the next field starts at 4; the last vector, at 72, ends at
    // SIZE.
    template <class Io, class R>
    static void image(Io& io, R& r) {
        io.u8(0, r.mode);
        io.i32(4, r.reserved);
        io.point(8, r.value);
        io.point(24, r.base);
        io.point(40, r.change);
        io.point(56, r.centre);
        io.vector(72, r.axis);
    }
    // The order differs from the binary image: the reserved word precedes the mode, and the
    // current values come last.
    template <class Io, class R>
    static void lines(Io& io, R& r) {
        io.i(r.reserved).i(r.mode).end();
        io.point(r.centre).end();
        io.point(r.base).end();
        io.point(r.change).end();
        io.vector(r.axis).end();
        io.point(r.value).end();
    }
};

using rows = dyna_flat_rows<scale_traits>;

constexpr auto dyna1_alloc = &rows::alloc;
constexpr auto dyna1_free = &rows::free;
constexpr auto dyna1_copy = &rows::copy;
constexpr auto dyna1_read_bin = &rows::read_bin;
constexpr auto dyna1_write_bin = &rows::write_bin;
constexpr auto dyna1_read_asc = &rows::read_asc;
constexpr auto dyna1_write_asc = &rows::write_asc;

// Zero counts as positive, so settle_axis moves a base of exactly 0 to the positive side.
double sign_of(double x) {
    return x < 0.0 ? -1.0 : 1.0;
}

// One axis's base factor s and change k (over the whole 0..100): an axis that is off or whose
// change is negligible against its base is not scaled (k 0, s 1); a base almost zero against the
// change moves away from zero, so that the element never collapses.
void settle_axis(bool enabled, double& s, double& k) {
    // The negated comparison also catches s and k both 0. With s 1 and k 0.0005 the axis is
    // dropped, as 0.001 is not below 0.0005.
    if (!enabled || !(std::fabs(s) * 0.001 < std::fabs(k))) {
        k = 0.0;
        s = 1.0;
    } else if (std::fabs(k) * 0.001 > std::fabs(s)) {
        // With s 0 and k 2, n is 0.002: the base becomes 0.002 and the change 1.998, so the factor
        // at 100 % is still 2.
        const double n = (0.001 - std::fabs(s)) * sign_of(s) * std::fabs(k);
        k -= sign_of(k) * n;
        s += n;
    }
}

// p0 centre; p1 axis; p2 factors at 0 %; p3 factors at 100 %; p4 current factors; p5.x mode.
void dyna1_new(void** slot, std::int32_t, const kv_point* parameters) {
    *slot = nullptr;
    if (parameters == nullptr || !dyna_finite(parameters, 6))
        return;
    const double x = parameters[5].x;
    // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    const double rounded = x > 0.0 ? std::trunc(x + 0.5) : -std::trunc(0.5 - x);
    scale_record r;
    r.mode = dyna_low8(rounded);
    r.centre = parameters[0];
    r.axis = {parameters[1].x, parameters[1].y};
    r.base = parameters[2];
    r.change = {parameters[3].x - parameters[2].x, parameters[3].y - parameters[2].y};
    // Must run before the division by 100 below, because settle_axis compares the base with the
    // change over the whole range.
    settle_axis((r.mode & 1) != 0, r.base.x, r.change.x);
    settle_axis((r.mode & 2) != 0, r.base.y, r.change.y);
    r.change.x *= 0.01;
    r.change.y *= 0.01;
    // Turns the current factor back into a percentage: factors 1 at 0 % and 3 at 100 % give a
    // change of 0.02, so a current factor of 2 is the value 50. An unscaled axis has change 0 and
    // takes the value 0 instead of dividing by it.
    r.value.x = r.change.x != 0.0 ? (parameters[4].x - parameters[2].x) / r.change.x : 0.0;
    r.value.y = r.change.y != 0.0 ? (parameters[4].y - parameters[2].y) / r.change.y : 0.0;
    // Finite parameters can still overflow in the subtraction or the division; the slot then stays
    // null.
    if (!dyna_finite(r.value) || !dyna_finite(r.base) || !dyna_finite(r.change))
        return;
    dyna_record_place(slot, std::move(r));
}

kv_point factors_at(const scale_record& r, kv_point value) {
    return {r.base.x + r.change.x * value.x, r.base.y + r.change.y * value.y};
}

// The factors are rebuilt from the settled base and change, so an axis that is off reports 1 in
// p2, p3 and p4 whatever dyna1_new was given. Only x of p5 is written.
int dyna1_get(const void* record, std::int32_t capacity, std::int32_t* count,
              kv_point* parameters) {
    const auto* r = static_cast<const scale_record*>(record);
    *count = 1;
    if (capacity < 6)
        return 0;
    parameters[0] = r->centre;
    parameters[1] = {r->axis.dx, r->axis.dy};
    parameters[2] = r->base;
    parameters[3] = factors_at(*r, {100.0, 100.0});
    parameters[4] = factors_at(*r, r->value);
    parameters[5].x = r->mode;
    return 1;
}

// Reports the x value alone. The x and y values can differ after dyna1_new and are equal once
// dyna1_apply has changed the element.
void dyna1_get_value(const void* record, double* value) {
    *value = static_cast<const scale_record*>(record)->value.x;
}

// Only the centre depends on position; the axis is a direction and the factors are relative.
void dyna1_translate(void* record, double dx, double dy) {
    geo_point_offset(static_cast<scale_record*>(record)->centre, dx, dy);
}

void dyna1_transform(void* record, const kv_matrix& m) {
    auto* r = static_cast<scale_record*>(record);
    geo_point_transform(r->centre, m);
    r->axis = geo_vector_transformed(r->axis, m);
    // Base and change go through the same mapping because dyna1_apply works with the ratio of two
    // factors built from both; mapping only one would alter the scaling between two values.
    for (double* length : {&r->base.x, &r->base.y, &r->change.x, &r->change.y})
        *length = geo_matrix_scale_length(*length, m);
}

// A NaN fails the comparison and an infinity fails dyna_finite, so both are refused along with
// factors near zero.
bool usable(double factor) {
    return std::fabs(factor) >= SMALLEST_FACTOR && dyna_finite(factor);
}

// The geometry already carries the scaling of the stored value, so only the ratio of the new
// factor to the old one is applied. With base 1 and change 0.02, going from 0 to 50 scales by 2 /
// 1 = 2, and from 50 to 100 by 3 / 2 = 1.5.
int dyna1_apply(void* record, const double* value, std::int32_t, kv_element* element,
                std::int32_t) {
    auto* r = static_cast<scale_record*>(record);
    const double v = *value;
    // Both axes must be unchanged to stop here, since dyna1_new may have given them different
    // values.
    if (!dyna_finite(v) || (!dyna_changed(r->value.x, v) && !dyna_changed(r->value.y, v)))
        return KV_DYNA_UNCHANGED;
    const kv_point before = factors_at(*r, r->value);
    const kv_point after = factors_at(*r, {v, v});
    // A factor near zero would flatten the element beyond recovery and become the divisor of the
    // next step. The stored value is kept on refusal, so it still matches the geometry.
    if (!usable(before.x) || !usable(before.y) || !usable(after.x) || !usable(after.y))
        return KV_DYNA_UNCHANGED;
    const double rx = after.x / before.x;
    const double ry = after.y / before.y;
    if (!usable(rx) || !usable(ry))
        return KV_DYNA_UNCHANGED;
    kv_matrix m{};
    if (r->mode == 3) {
        geo_matrix_scaling_about(m, r->centre.x, r->centre.y, rx, ry);
    } else {
        // In mode 1 the rotated x direction lies on the axis and rx acts along it. Mode 2 scales
        // by ry, so the frame is turned back a quarter turn to lay its y direction on the axis: an
        // axis at 90 degrees gives angle 0.
        double angle = geo_vector_angle(r->axis);
        if (r->mode != 1)
            angle -= KV_PI / 2.0;
        geo_matrix_scaling_rotated_about(m, r->centre.x, r->centre.y, angle, rx, ry);
    }
    elem_transform_geometry(element, m);
    // Stored only after the geometry has been scaled, as the next call takes its old factors from
    // here.
    r->value = {v, v};
    return KV_DYNA_CHANGED;
}

} // namespace

constexpr kv_dyna_column kv_dyna_scale_column =
    dyna_column_build(KV_DYNA_SCALE, {
                                         .dynop_alloc = dyna1_alloc,
                                         .dynop_new = &dyna1_new,
                                         .dynop_get = &dyna1_get,
                                         .dynop_get_value = &dyna1_get_value,
                                         .dynop_free = dyna1_free,
                                         .dynop_copy = dyna1_copy,
                                         .dynop_translate = &dyna1_translate,
                                         .dynop_transform = &dyna1_transform,
                                         .dynop_apply = &dyna1_apply,
                                         .dynop_read_bin = dyna1_read_bin,
                                         .dynop_write_bin = dyna1_write_bin,
                                         .dynop_read_asc = dyna1_read_asc,
                                         .dynop_write_asc = dyna1_write_asc,
                                     });

} // namespace kelvo
