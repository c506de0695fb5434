// Dynamics kind KV_DYNA_ROTATE: the element turns about a centre between the angles of 0 % and
// 100 %, counter-clockwise or clockwise.
#include "engine/core/element.h"
#include "engine/types/dyna_columns.h"
#include "engine/types/dyna_kit.h"

#include <cmath>

namespace kelvo {

namespace {

constexpr double TWO_PI = 2.0 * KV_PI;

struct rotate_record : kv_pooled {
    std::int32_t reserved = 0;
    double value = 0.0;
    double start_angle = 0.0; // the angle at 0 %
    double sweep_step = 0.0;  // radians per percent, negative clockwise
    kv_point centre{};
};

struct rotate_traits {
    using Record = rotate_record;
    static constexpr std::size_t SIZE = 48;

    template <class Io, class R>
    static void image(Io& io, R& r) {
        io.i32(0, r.reserved);
        io.f64(8, r.value);
        io.f64(16, r.start_angle);
        io.f64(24, r.sweep_step);
        io.point(32, r.centre);
    }
    template <class Io, class R>
    static void lines(Io& io, R& r) {
        io.i(r.reserved).end();
        io.d(r.value).d(r.start_angle).d(r.sweep_step).end();
        io.point(r.centre).end();
    }
};

using rows = dyna_flat_rows<rotate_traits>;

constexpr auto dyna0_alloc = &rows::alloc;
constexpr auto dyna0_free = &rows::free;
constexpr auto dyna0_copy = &rows::copy;
constexpr auto dyna0_read_bin = &rows::read_bin;
constexpr auto dyna0_write_bin = &rows::write_bin;
constexpr auto dyna0_read_asc = &rows::read_asc;
constexpr auto dyna0_write_asc = &rows::write_asc;

// p0 the centre; p1 the angles at 0 % and 100 %; p2 the current angle and the direction flag
// (above 0 counter-clockwise). The count is ignored.
void dyna0_new(void** slot, std::int32_t, const kv_point* parameters) {
    *slot = nullptr;
    if (parameters == nullptr || !dyna_finite(parameters, 3))
        return;
    const bool counter_clockwise = parameters[2].y > 0.0;
    rotate_record r;
    r.centre = parameters[0];
    r.start_angle = parameters[1].x;
    double sweep = geo_angle_sweep(parameters[1].x, parameters[1].y);
    if (!counter_clockwise)
        sweep -= TWO_PI;
    r.sweep_step = sweep * 0.01;
    // A current angle at the 0 % angle is the value 0 in either direction.
    double current = geo_angle_sweep(parameters[1].x, parameters[2].x);
    if (!counter_clockwise && current > 0.0)
        current -= TWO_PI;
    r.value = r.sweep_step != 0.0 ? current / r.sweep_step : 0.0;
    if (!dyna_finite(r.value) || !dyna_finite(r.sweep_step))
        return;
    dyna_record_place(slot, std::move(r));
}

// The angle at the value, brought into [0, 2pi] as the report gives it.
double angle_at(const rotate_record& r, double value) {
    double angle = r.start_angle + value * r.sweep_step;
    if (r.sweep_step <= 0.0)
        angle += TWO_PI;
    if (angle > TWO_PI)
        angle -= TWO_PI;
    return angle;
}

int dyna0_get(const void* record, std::int32_t capacity, std::int32_t* count,
              kv_point* parameters) {
    const auto* r = static_cast<const rotate_record*>(record);
    *count = 1;
    if (capacity < 3)
        return 0;
    parameters[0] = r->centre;
    parameters[1] = {r->start_angle, angle_at(*r, 100.0)};
    parameters[2] = {angle_at(*r, r->value), r->sweep_step > 0.0 ? 1.0 : -1.0};
    return 1;
}

void dyna0_get_value(const void* record, double* value) {
    *value = static_cast<const rotate_record*>(record)->value;
}

void dyna0_translate(void* record, double dx, double dy) {
    geo_point_offset(static_cast<rotate_record*>(record)->centre, dx, dy);
}

// The centre is mapped; the 0 % angle becomes the direction of its mapped unit vector. A mirroring
// transform turns the sweep round, so a mirrored element also turns mirrored.
void dyna0_transform(void* record, const kv_matrix& m) {
    auto* r = static_cast<rotate_record*>(record);
    geo_point_transform(r->centre, m);
    const kv_vector unit = geo_vector_transformed(geo_vector_from_angle(r->start_angle), m);
    r->start_angle = geo_vector_angle(unit);
    if (m.a * m.e - m.b * m.d < 0.0)
        r->sweep_step = -r->sweep_step;
}

int dyna0_apply(void* record, const double* value, std::int32_t, kv_element* element,
                std::int32_t) {
    auto* r = static_cast<rotate_record*>(record);
    const double v = *value;
    if (!dyna_finite(v) || !dyna_changed(r->value, v))
        return KV_DYNA_UNCHANGED;
    const double angle = (v - r->value) * r->sweep_step;
    if (!dyna_finite(angle))
        return KV_DYNA_UNCHANGED;
    kv_matrix m{};
    elem_transform_geometry(element, geo_matrix_rotation_about(m, angle, r->centre.x, r->centre.y));
    r->value = v;
    return KV_DYNA_CHANGED;
}

} // namespace

constexpr kv_dyna_column kv_dyna_rotate_column =
    dyna_column_build(KV_DYNA_ROTATE, {
                                          .dynop_alloc = dyna0_alloc,
                                          .dynop_new = &dyna0_new,
                                          .dynop_get = &dyna0_get,
                                          .dynop_get_value = &dyna0_get_value,
                                          .dynop_free = dyna0_free,
                                          .dynop_copy = dyna0_copy,
                                          .dynop_translate = &dyna0_translate,
                                          .dynop_transform = &dyna0_transform,
                                          .dynop_apply = &dyna0_apply,
                                          .dynop_read_bin = dyna0_read_bin,
                                          .dynop_write_bin = dyna0_write_bin,
                                          .dynop_read_asc = dyna0_read_asc,
                                          .dynop_write_asc = dyna0_write_asc,
                                      });

} // namespace kelvo
