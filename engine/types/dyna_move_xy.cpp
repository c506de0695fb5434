// Dynamics kind KV_DYNA_MOVE_XY: the element moves by two values along two directions from an
// origin.
#include "engine/core/element.h"
#include "engine/types/dyna_columns.h"
#include "engine/types/dyna_kit.h"

namespace kelvo {

namespace {

// Places an element at an origin plus a percentage of each of two directions. Apply computes the
// target from both values and translates the geometry by its distance from the stored reference
// position, which then becomes the target. That position must therefore follow the element
// whenever the record is translated or transformed. Allocation, copying and both stored forms come
// from the kit's flat rows, driven by the traits.
struct move_xy_record : kv_pooled {
    std::int32_t reserved = 0;
    kv_point origin{};
    kv_vector first{};  // the first direction (100 % of the first value)
    kv_vector second{}; // the second direction
    kv_point current{}; // the element's reference position
    kv_point value{};   // the two values
};

struct move_xy_traits {
    using Record = move_xy_record;
    // The integer and its filler take bytes 0 to 7, then five coordinate pairs of 16 bytes each: 8
    // + 80 = 88.
    static constexpr std::size_t SIZE = 88;

    template <class Io, class R>
    static void image(Io& io, R& r) {
        io.i32(0, r.reserved);
        io.point(8, r.origin);
        io.vector(24, r.first);
        io.vector(40, r.second);
        io.point(56, r.current);
        io.point(72, r.value);
    }
    template <class Io, class R>
    static void lines(Io& io, R& r) {
        io.i(r.reserved).end();
        io.point(r.origin).end();
        io.vector(r.first).end();
        io.vector(r.second).end();
        io.point(r.current).end();
        io.point(r.value).end();
    }
};

using rows = dyna_flat_rows<move_xy_traits>;

constexpr auto dyna9_alloc = &rows::alloc;
constexpr auto dyna9_free = &rows::free;
constexpr auto dyna9_copy = &rows::copy;
constexpr auto dyna9_read_bin = &rows::read_bin;
constexpr auto dyna9_write_bin = &rows::write_bin;
constexpr auto dyna9_read_asc = &rows::read_asc;
constexpr auto dyna9_write_asc = &rows::write_asc;

// p0 origin; p1 and p2 the ends of the two directions; p3 the element's reference position.
void dyna9_new(void** slot, std::int32_t, const kv_point* parameters) {
    *slot = nullptr;
    if (parameters == nullptr || !dyna_finite(parameters, 4))
        return;
    // The two values start at 0, wherever the reference position lies; the first change applied
    // brings the element to its computed place.
    move_xy_record r;
    r.origin = parameters[0];
    // Directions are kept relative to the origin, so a translation leaves them alone. One of zero
    // length is accepted, since nothing divides by it: its value then has no effect on the
    // position.
    r.first = geo_vector_sub(parameters[1], parameters[0]);
    r.second = geo_vector_sub(parameters[2], parameters[0]);
    r.current = parameters[3];
    // Subtracting finite points can overflow, so the directions are checked again; the origin and
    // the reference are plain copies of checked input.
    if (!dyna_finite(r.first) || !dyna_finite(r.second))
        return;
    dyna_record_place(slot, std::move(r));
}

int dyna9_get(const void* record, std::int32_t capacity, std::int32_t* count,
              kv_point* parameters) {
    const auto* r = static_cast<const move_xy_record*>(record);
    *count = 4;
    // Nothing is written to parameters unless all four points fit.
    if (capacity < 4)
        return 0;
    parameters[0] = r->origin;
    // The ends of the directions are rebuilt as origin plus direction, the reverse of the
    // subtraction in dyna9_new.
    parameters[1] = geo_vector_add(r->origin, r->first);
    parameters[2] = geo_vector_add(r->origin, r->second);
    parameters[3] = r->current;
    return 1;
}

// Both values.
void dyna9_get_value(const void* record, double* value) {
    const auto* r = static_cast<const move_xy_record*>(record);
    value[0] = r->value.x;
    value[1] = r->value.y;
}

void dyna9_translate(void* record, double dx, double dy) {
    auto* r = static_cast<move_xy_record*>(record);
    // Both points have to shift together. If only the origin did, the next apply would add the
    // offset to the element a second time.
    geo_point_offset(r->origin, dx, dy);
    geo_point_offset(r->current, dx, dy);
}

void dyna9_transform(void* record, const kv_matrix& m) {
    auto* r = static_cast<move_xy_record*>(record);
    // The reference goes through the same matrix as the origin, so that the next apply measures
    // from where the transformed element is. The values are percentages of the directions and stay
    // as they are.
    geo_point_transform(r->origin, m);
    geo_point_transform(r->current, m);
    r->first = geo_vector_transformed(r->first, m);
    r->second = geo_vector_transformed(r->second, m);
}

// value points to the two values.
int dyna9_apply(void* record, const double* value, std::int32_t, kv_element* element,
                std::int32_t) {
    auto* r = static_cast<move_xy_record*>(record);
    const kv_point v{value[0], value[1]};
    // One value changing enough is sufficient, and then both are taken: from (10, 20) to (10.0004,
    // 30) the second triggers the move and the first is stored along with it.
    if (!dyna_finite(v) || (!dyna_changed(r->value.x, v.x) && !dyna_changed(r->value.y, v.y)))
        return KV_DYNA_UNCHANGED;
    // The target is absolute, so rounding from earlier moves doesn't add up in it. With origin
    // (0,0), directions (200,0) and (0,100) and values (25, 50) it is (50,50).
    const kv_point target =
        geo_vector_add(geo_vector_add(r->origin, geo_vector_scale(r->first, v.x * 0.01)),
                       geo_vector_scale(r->second, v.y * 0.01));
    if (!dyna_finite(target))
        return KV_DYNA_UNCHANGED;
    // The shift needs the old reference, so it comes before the update: from (10,10) to a target
    // of (50,50) the element moves by (40,40).
    elem_translate_geometry(element, target.x - r->current.x, target.y - r->current.y);
    r->current = target;
    r->value = v;
    return KV_DYNA_CHANGED;
}

} // namespace

constexpr kv_dyna_column kv_dyna_move_xy_column =
    dyna_column_build(KV_DYNA_MOVE_XY, {
                                           .dynop_alloc = dyna9_alloc,
                                           .dynop_new = &dyna9_new,
                                           .dynop_get = &dyna9_get,
                                           .dynop_get_value = &dyna9_get_value,
                                           .dynop_free = dyna9_free,
                                           .dynop_copy = dyna9_copy,
                                           .dynop_translate = &dyna9_translate,
                                           .dynop_transform = &dyna9_transform,
                                           .dynop_apply = &dyna9_apply,
                                           .dynop_read_bin = dyna9_read_bin,
                                           .dynop_write_bin = dyna9_write_bin,
                                           .dynop_read_asc = dyna9_read_asc,
                                           .dynop_write_asc = dyna9_write_asc,
                                       });

} // namespace kelvo
