// KV_ARC: an open circular arc from a start point counter-clockwise to an end direction, stroked
// with the line attributes.
#include "engine/core/element.h"
#include "engine/core/geo_intersect.h"
#include "engine/core/geo_measure.h"
#include "engine/core/lineattr.h"
#include "engine/types/arc_shape.h"
#include "engine/types/type_columns.h"
#include "engine/types/type_io.h"
#include "engine/types/type_paint.h"

namespace kelvo {

namespace {

using arc_prim = kv_arc_shape;

// What painting needs, kept apart from the primitive: arc_prim_drawable_update fills shape in
// device units, and arc_prim_draw later works from this record without going back to the
// primitive.
struct arc_disp : kv_pooled {
    std::uint8_t mode = 1;
    std::uint8_t line_type = 0;
    std::int32_t width = 0;
    gdi::Color color = 0;
    kv_arc_device shape;
};

arc_prim* prim(void* p) {
    return static_cast<arc_prim*>(p);
}
const arc_prim* prim(const void* p) {
    return static_cast<const arc_prim*>(p);
}

// first_data must hold three kv_points: centre, start point and a point giving the end direction.
// *out is cleared first, so missing data and a failed allocation both leave null there, and the
// caller has one thing to test.
void arc_prim_new(void** out, void*, std::uint16_t, std::uint16_t, const void* first_data,
                  const void*) {
    *out = nullptr;
    if (first_data == nullptr)
        return;
    auto* p = new (std::nothrow) arc_prim{};
    if (p == nullptr)
        return;
    arc_shape_from_points(*p, static_cast<const kv_point*>(first_data));
    *out = p;
}

// Reports three points but fills nine doubles, because the radius and both angles follow the six
// coordinates. A buffer sized from the count alone, six doubles, would be overrun. Outputs that
// are null are skipped.
void arc_prim_get(const void* p, std::uint16_t* first, std::uint16_t* second, void* first_buffer,
                  void*) {
    if (first != nullptr)
        *first = 3;
    if (second != nullptr)
        *second = 0;
    if (first_buffer != nullptr)
        arc_shape_get(*prim(p), static_cast<double*>(first_buffer));
}

// Rebuilds the arc in place, deriving radius and angles afresh from the new points. With null data
// or no primitive nothing changes, and the result is 0 in either case.
int arc_prim_set(void** p_address, std::uint16_t, std::uint16_t, const void* first_data,
                 const void*) {
    if (first_data != nullptr && *p_address != nullptr)
        arc_shape_from_points(*prim(*p_address), static_cast<const kv_point*>(first_data));
    return 0;
}

void arc_prim_free(void* p) {
    delete prim(p);
}

// The shape holds plain values and no pointers, so member-wise assignment gives an independent
// arc. Both primitives must already exist.
int arc_prim_copy(void* destination, const void* source) {
    *prim(destination) = *prim(source);
    return 1;
}

// The false leaves the centre out of the box: an arc from 45 to 135 degrees with radius 1 about
// the origin spans y from about 0.71 to 1, not from 0.
int arc_prim_bounds(const void* p, const void*, kv_view*, kv_rect* out) {
    *out = arc_shape_bounds(*prim(p), false);
    return 1;
}

kv_point arc_prim_nearest_point(const void* p, const kv_point& query) {
    const arc_prim& a = *prim(p);
    return geo_arc_nearest_point(query, a.points[0], a.points[1], a.points[2], a.radius,
                                 a.start_angle, a.end_angle);
}

double arc_prim_distance(const void* p, const void*, kv_view*, const kv_point& query, int) {
    const arc_prim& a = *prim(p);
    return geo_arc_distance(query, a.points[0], a.points[1], a.points[2], a.radius, a.start_angle,
                            a.end_angle);
}

// Selector 1 returns the arc length; selector 3 reads a double from in_out, writes the point found
// for it to out and returns 0. Other selectors give 0, among them 2, which yields an area for the
// closed arcs.
double arc_prim_measure(const void* p, std::int16_t selector, void* in_out, kv_point* out) {
    const arc_prim& a = *prim(p);
    switch (selector) {
    case 1:
        return geo_arc_length(a.radius, a.start_angle, a.end_angle);
    case 3:
        if (in_out != nullptr && out != nullptr)
            *out = geo_arc_point_at(a.radius, a.points[0], a.start_angle, a.end_angle,
                                    *static_cast<const double*>(in_out));
        return 0.0;
    default:
        return 0.0;
    }
}

// Moving the three points is enough, since radius and angles do not depend on position: centre (0,
// 0) and start (2, 0) moved by (5, 1) become (5, 1) and (7, 1), still 2 apart.
void arc_prim_translate(void* p, double dx, double dy) {
    geo_points_translate(prim(p)->points, 3, dx, dy);
}

// The roundness adaptation keeps the centre of the arc's box in place.
void arc_prim_transform(void* p, const kv_matrix& m) {
    // The box must be taken before the points change. A quarter arc of radius 2 from (2, 0) to (0,
    // 2) has the box 0 to 2 on both axes, so the fixed point is (1, 1) and not the arc's centre
    // (0, 0).
    const kv_rect box = arc_shape_bounds(*prim(p), false);
    const kv_point fixed = {(box.xmin + box.xmax) / 2.0, (box.ymin + box.ymax) / 2.0};
    arc_shape_transform(*prim(p), m, fixed);
}

// The start point, then the end point (which then stands first); the centre is not offered.
kv_list arc_prim_points(void* p, kv_list list) {
    // The list receives addresses inside the primitive, not copies, so its entries are usable only
    // while p lives.
    list = list_push(list, reinterpret_cast<std::uintptr_t>(&prim(p)->points[1]));
    return list_push(list, reinterpret_cast<std::uintptr_t>(&prim(p)->points[2]));
}

// The null kind in this and the following five functions keeps the payload to the nine values;
// write and read must agree on it, or the reader would expect a kind byte that is not there. The
// last argument of the binary calls selects the compact form.
int arc_prim_write_bin(const void* p, platform::BinaryFile& file) {
    return arc_shape_write(*prim(p), nullptr, file, false);
}
int arc_prim_read_bin(void* p, platform::BinaryFile& file, int) {
    return arc_shape_read(*prim(p), nullptr, file, false);
}
int arc_prim_write_cmp(const void* p, platform::BinaryFile& file) {
    return arc_shape_write(*prim(p), nullptr, file, true);
}
int arc_prim_read_cmp(void* p, platform::BinaryFile& file, int) {
    return arc_shape_read(*prim(p), nullptr, file, true);
}
int arc_prim_write_asc(const void* p, platform::TextFile& file) {
    return arc_shape_write_asc(*prim(p), nullptr, file);
}
int arc_prim_read_asc(void* p, platform::TextFile& file, int) {
    return arc_shape_read_asc(*prim(p), nullptr, file);
}

void arc_prim_drawable_new(void** out, const void*) {
    type_part_alloc<arc_disp>(out);
}

void arc_prim_drawable_free(void* d) {
    delete static_cast<arc_disp*>(d);
}

arc_disp* disp(void* d) {
    return static_cast<arc_disp*>(d);
}

using shown = kv_stroked_display<arc_disp>;

// Returns 0 without touching the projected shape when the view yields no box or the arc's box has
// no relation to it; otherwise projects the arc, refreshes the style and returns -2. The sweep
// goes along because two equal device points cannot tell a tiny arc from a nearly full circle.
int arc_prim_drawable_update(void* d, const void* p, const void* a, kv_view* view) {
    const arc_prim& arc = *prim(p);
    arc_disp* dd = disp(d);
    kv_rect box{};
    if (!type_view_box(view, box) || geo_box_relation(box, arc_shape_bounds(arc, false)) == 0)
        return 0;
    arc_device_project(view, arc.points[0], arc.radius, arc.points[1], arc.points[2],
                       arc.end_angle - arc.start_angle, dd->shape);
    shown::normal_if_own(dd, a, view);
    return -2;
}

void arc_figure(gdi::Dc* dc, const void* d) {
    arc_device_paint(dc, static_cast<const arc_disp*>(d)->shape);
}

// Hands the stroke settings to type_paint_stroked together with arc_figure, which receives dd back
// as its untyped argument and so must cast it to arc_disp.
void arc_prim_draw(void* d, kv_view* view) {
    const arc_disp* dd = disp(d);
    type_paint_stroked(view, dd->color, dd->width, dd->line_type, &arc_figure, dd);
}

} // namespace

constexpr kv_attr_column kv_arc_attr_column = attr_column_build(KV_ARC, lineattr_entries);

// Designated initializers must follow the declaration order of kv_prim_entries. Rows not named
// keep their default, as prim_contains does here because an open arc has no inside.
constexpr kv_prim_column kv_arc_prim_column =
    prim_column_build(KV_ARC, {
                                  .prim_alloc = &type_part_alloc<arc_prim>,
                                  .prim_new = &arc_prim_new,
                                  .prim_get = &arc_prim_get,
                                  .prim_set = &arc_prim_set,
                                  .prim_free = &arc_prim_free,
                                  .prim_copy = &arc_prim_copy,
                                  .prim_bounds = &arc_prim_bounds,
                                  .prim_nearest_point = &arc_prim_nearest_point,
                                  .prim_distance = &arc_prim_distance,
                                  .prim_measure = &arc_prim_measure,
                                  .prim_translate = &arc_prim_translate,
                                  .prim_transform = &arc_prim_transform,
                                  .prim_points = &arc_prim_points,
                                  .prim_write_bin = &arc_prim_write_bin,
                                  .prim_read_bin = &arc_prim_read_bin,
                                  .prim_read_asc = &arc_prim_read_asc,
                                  .prim_write_asc = &arc_prim_write_asc,
                                  .prim_read_cmp = &arc_prim_read_cmp,
                                  .prim_write_cmp = &arc_prim_write_cmp,
                                  .prim_drawable_new = &arc_prim_drawable_new,
                                  .prim_drawable_free = &arc_prim_drawable_free,
                                  .prim_drawable_update = &arc_prim_drawable_update,
                                  .prim_drawable_style = &shown::style,
                                  .prim_draw = &arc_prim_draw,
                              });

constexpr kv_part_layout kv_arc_layout =
    elem_one_block<kv_line_attr, arc_prim>(&lineattr_alloc, &type_part_alloc<arc_prim>);

} // namespace kelvo
