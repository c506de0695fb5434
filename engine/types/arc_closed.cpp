// KV_ARC_PIE and KV_ARC_SECTOR: a closed, filled arc shape. Its kind byte chooses the shape: 0 the
// circular segment (the arc closed by its chord), any other value the sector (the arc closed
// through the centre). KV_ARC_PIE elements are made as segments, KV_ARC_SECTOR elements as
// sectors; the two columns differ only in prim_new, and afterwards everything follows the kind
// byte, which prim_set may change to any value.
#include "engine/core/element.h"
#include "engine/core/fillattr.h"
#include "engine/core/geo_intersect.h"
#include "engine/core/geo_measure.h"
#include "engine/types/arc_shape.h"
#include "engine/types/type_columns.h"
#include "engine/types/type_io.h"
#include "engine/types/type_paint.h"

namespace kelvo {

namespace {

constexpr std::uint8_t KIND_SEGMENT = 0;
constexpr std::uint8_t KIND_SECTOR = 1;

// The kind is stored beside the arc rather than in it, so the arc_shape functions serve open and
// closed arcs alike and take the kind by pointer where it matters.
struct arc_closed_prim : kv_pooled {
    kv_arc_shape arc;
    std::uint8_t kind = KIND_SEGMENT; // 0 segment, anything else sector
    // The one place that interprets the byte for the primitive: 0 is false, while 1, 2 or 255 are
    // all true. Compare through this and not with KIND_SECTOR, or a kind of 2 would be taken for a
    // segment.
    bool sector() const { return kind != KIND_SEGMENT; }
};

// A snapshot for painting. The kind is copied in along with the projected points, so
// arc_closed_figure can choose its shape without the primitive; a changed kind shows only after
// the next successful update.
struct arc_closed_disp : kv_pooled {
    std::uint8_t mode = 1;
    std::uint8_t line_type = 0;
    std::uint8_t fill_style = 0;
    std::uint8_t fill_index = 0;
    std::int32_t kind = 0;
    std::int32_t line_width = 0;
    gdi::Color line_color = 0;
    gdi::Color fill_color = 0;
    // Of (cx - r, cy - r), (cx + r, cy + r), the start point and the end point.
    gdi::Point points[4];
};

arc_closed_prim* prim(void* p) {
    return static_cast<arc_closed_prim*>(p);
}
const arc_closed_prim* prim(const void* p) {
    return static_cast<const arc_closed_prim*>(p);
}

// Shared by both constructors, which differ in the kind they pass. *out stays null when there are
// no points or no memory, and is set only once arc and kind are both complete.
void arc_closed_new(void** out, const void* first_data, std::uint8_t kind) {
    *out = nullptr;
    if (first_data == nullptr)
        return;
    auto* p = new (std::nothrow) arc_closed_prim{};
    if (p == nullptr)
        return;
    arc_shape_from_points(p->arc, static_cast<const kv_point*>(first_data));
    p->kind = kind;
    *out = p;
}

void arc_pie_prim_new(void** out, void*, std::uint16_t, std::uint16_t, const void* first_data,
                      const void*) {
    arc_closed_new(out, first_data, KIND_SEGMENT);
}

void arc_sector_prim_new(void** out, void*, std::uint16_t, std::uint16_t, const void* first_data,
                         const void*) {
    arc_closed_new(out, first_data, KIND_SECTOR);
}

// The second count carries the kind byte rather than a number of items, and arc_closed_prim_set
// takes it back through flags. As with the open arc, the buffer must have room for nine doubles
// although the first count is 3.
void arc_closed_prim_get(const void* p, std::uint16_t* first, std::uint16_t* second,
                         void* first_buffer, void*) {
    if (first != nullptr)
        *first = 3;
    if (second != nullptr)
        *second = prim(p)->kind;
    if (first_buffer != nullptr)
        arc_shape_get(prim(p)->arc, static_cast<double*>(first_buffer));
}

int arc_closed_prim_set(void** p_address, std::uint16_t, std::uint16_t flags,
                        const void* first_data, const void*) {
    arc_closed_prim* p = prim(*p_address);
    if (p == nullptr)
        return 0;
    // The kind is replaced even when first_data is null, so a caller that wants to keep it must
    // pass the present value. Only the low byte of flags survives: 258 is stored as 2, a sector.
    p->kind = static_cast<std::uint8_t>(flags);
    if (first_data != nullptr)
        arc_shape_from_points(p->arc, static_cast<const kv_point*>(first_data));
    return 0;
}

void arc_closed_prim_free(void* p) {
    delete prim(p);
}

// Copies the kind together with the arc, so the destination may turn from a segment into a sector
// or back.
int arc_closed_prim_copy(void* destination, const void* source) {
    *prim(destination) = *prim(source);
    return 1;
}

// A sector's box must take in the centre. For radius 1 about the origin from 45 to 135 degrees, y
// runs from 0 to 1 for the sector but from about 0.71 to 1 for the segment.
int arc_closed_prim_bounds(const void* p, const void*, kv_view*, kv_rect* out) {
    *out = arc_shape_bounds(prim(p)->arc, prim(p)->sector());
    return 1;
}

// A segment is measured with the same arc function as the open arc, while a sector uses the pie
// version. arc_closed_prim_distance makes the same choice, and the two must stay in step so that a
// distance belongs to the point reported.
kv_point arc_closed_prim_nearest_point(const void* p, const kv_point& query) {
    const kv_arc_shape& a = prim(p)->arc;
    const kv_point* pts = a.points;
    return prim(p)->sector() ? geo_pie_nearest_point(query, pts[0], pts[1], pts[2], a.radius,
                                                     a.start_angle, a.end_angle)
                             : geo_arc_nearest_point(query, pts[0], pts[1], pts[2], a.radius,
                                                     a.start_angle, a.end_angle);
}

double arc_closed_prim_distance(const void* p, const void*, kv_view*, const kv_point& query, int) {
    const kv_arc_shape& a = prim(p)->arc;
    const kv_point* pts = a.points;
    return prim(p)->sector() ? geo_pie_distance(query, pts[0], pts[1], pts[2], a.radius,
                                                a.start_angle, a.end_angle)
                             : geo_arc_distance(query, pts[0], pts[1], pts[2], a.radius,
                                                a.start_angle, a.end_angle);
}

double arc_closed_prim_measure(const void* p, std::int16_t selector, void* in_out, kv_point* out) {
    const kv_arc_shape& a = prim(p)->arc;
    switch (selector) {
    case 1:
        // The length is that of the curved part alone, for either kind: the chord or the two radii
        // that close the shape are not added.
        return geo_arc_length(a.radius, a.start_angle, a.end_angle);
    case 2:
        // For radius 2 and a quarter turn the sector's area is pi, about 3.14; the segment lacks
        // the triangle between centre and chord, of area 2, which leaves about 1.14.
        return prim(p)->sector() ? geo_pie_area(a.radius, a.start_angle, a.end_angle)
                                 : geo_chord_area(a.radius, a.start_angle, a.end_angle);
    case 3:
        if (in_out != nullptr && out != nullptr)
            *out = geo_arc_point_at(a.radius, a.points[0], a.start_angle, a.end_angle,
                                    *static_cast<const double*>(in_out));
        return 0.0;
    default:
        return 0.0;
    }
}

// The chord test needs the start and end points to know which side of the chord is inside; the pie
// test manages with centre, radius and angles.
int arc_closed_prim_contains(const void* p, const void*, kv_view*, const kv_point& query) {
    const kv_arc_shape& a = prim(p)->arc;
    const kv_point* pts = a.points;
    return prim(p)->sector() ? geo_pie_contains(query, pts[0], a.radius, a.start_angle, a.end_angle)
                             : geo_chord_contains(query, pts[0], pts[1], pts[2], a.radius,
                                                  a.start_angle, a.end_angle);
}

// Radius, angles and kind do not depend on position, so only the three points move.
void arc_closed_prim_translate(void* p, double dx, double dy) {
    geo_points_translate(prim(p)->arc.points, 3, dx, dy);
}

// The roundness adaptation keeps the arc's centre in place.
void arc_closed_prim_transform(void* p, const kv_matrix& m) {
    // The centre is passed by value, so fixed keeps the old position while the points of the same
    // arc are being overwritten.
    arc_shape_transform(prim(p)->arc, m, prim(p)->arc.points[0]);
}

// A sector offers its centre, start and end point (pushed in that order), a segment its start
// and end point.
kv_list arc_closed_prim_points(void* p, kv_list list) {
    kv_point* pts = prim(p)->arc.points;
    // Index 0 is the centre, so starting at 1 leaves it out for a segment. The entries are
    // addresses inside the primitive and end with its life.
    for (int i = prim(p)->sector() ? 0 : 1; i < 3; ++i)
        list = list_push(list, reinterpret_cast<std::uintptr_t>(&pts[i]));
    return list;
}

// Passing the address of the kind makes arc_shape_write append it after the nine values, and the
// read functions below fetch it from the same place. A kind other than 0 or 1 is therefore stored
// and restored unchanged.
int arc_closed_prim_write_bin(const void* p, platform::BinaryFile& file) {
    return arc_shape_write(prim(p)->arc, &prim(p)->kind, file, false);
}
int arc_closed_prim_read_bin(void* p, platform::BinaryFile& file, int) {
    return arc_shape_read(prim(p)->arc, &prim(p)->kind, file, false);
}
int arc_closed_prim_write_cmp(const void* p, platform::BinaryFile& file) {
    return arc_shape_write(prim(p)->arc, &prim(p)->kind, file, true);
}
int arc_closed_prim_read_cmp(void* p, platform::BinaryFile& file, int) {
    return arc_shape_read(prim(p)->arc, &prim(p)->kind, file, true);
}
int arc_closed_prim_write_asc(const void* p, platform::TextFile& file) {
    return arc_shape_write_asc(prim(p)->arc, &prim(p)->kind, file);
}
int arc_closed_prim_read_asc(void* p, platform::TextFile& file, int) {
    return arc_shape_read_asc(prim(p)->arc, &prim(p)->kind, file);
}

void arc_closed_prim_drawable_new(void** out, const void*) {
    type_part_alloc<arc_closed_disp>(out);
}

void arc_closed_prim_drawable_free(void* d) {
    delete static_cast<arc_closed_disp*>(d);
}

arc_closed_disp* disp(void* d) {
    return static_cast<arc_closed_disp*>(d);
}

using shown = kv_filled_display<arc_closed_disp>;

// Culls with the box of the actual kind, since a sector can reach into the view near its centre
// when its arc does not. On that early return of 0 the points, kind and style stay as they were.
int arc_closed_prim_drawable_update(void* d, const void* p, const void* a, kv_view* view) {
    const kv_arc_shape& arc = prim(p)->arc;
    arc_closed_disp* dd = disp(d);
    kv_rect box{};
    if (!type_view_box(view, box) ||
        geo_box_relation(box, arc_shape_bounds(arc, prim(p)->sector())) == 0)
        return 0;
    const kv_point c = arc.points[0];
    const double r = arc.radius;
    // The first two points are opposite corners of the circle's square, the last two give the
    // start and end directions. Their order must match the indices used in arc_closed_figure.
    const kv_point world[4] = {
        {c.x - r, c.y - r}, {c.x + r, c.y + r}, arc.points[1], arc.points[2]};
    type_project(view, world, 4, dd->points);
    dd->kind = prim(p)->kind;
    shown::refresh(dd, a, view);
    return -2;
}

// A sector (any kind but 0) is a pie, a segment a chord.
void arc_closed_figure(gdi::Dc* dc, const void* d) {
    const auto* dd = static_cast<const arc_closed_disp*>(d);
    const gdi::Point* p = dd->points;
    if (dd->kind != KIND_SEGMENT)
        gdi::pie(dc, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
    else
        gdi::chord(dc, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
}

// d is passed twice in different roles: shown::paint draws the line and fill settings from it, and
// arc_closed_figure gets it back to read points and kind.
void arc_closed_prim_draw(void* d, kv_view* view) {
    type_paint_filled(view, shown::paint(d), &arc_closed_figure, d);
}

// Every row both columns share; prim_new is each column's own.
consteval kv_prim_entries arc_closed_entries(kv_prim_new_fn prim_new) {
    // The order of the rows must follow the declaration of kv_prim_entries. Unlike the open arc's
    // column this one has prim_contains, because a closed shape has an inside.
    return {
        .prim_alloc = &type_part_alloc<arc_closed_prim>,
        .prim_new = prim_new,
        .prim_get = &arc_closed_prim_get,
        .prim_set = &arc_closed_prim_set,
        .prim_free = &arc_closed_prim_free,
        .prim_copy = &arc_closed_prim_copy,
        .prim_bounds = &arc_closed_prim_bounds,
        .prim_nearest_point = &arc_closed_prim_nearest_point,
        .prim_distance = &arc_closed_prim_distance,
        .prim_measure = &arc_closed_prim_measure,
        .prim_contains = &arc_closed_prim_contains,
        .prim_translate = &arc_closed_prim_translate,
        .prim_transform = &arc_closed_prim_transform,
        .prim_points = &arc_closed_prim_points,
        .prim_write_bin = &arc_closed_prim_write_bin,
        .prim_read_bin = &arc_closed_prim_read_bin,
        .prim_read_asc = &arc_closed_prim_read_asc,
        .prim_write_asc = &arc_closed_prim_write_asc,
        .prim_read_cmp = &arc_closed_prim_read_cmp,
        .prim_write_cmp = &arc_closed_prim_write_cmp,
        .prim_drawable_new = &arc_closed_prim_drawable_new,
        .prim_drawable_free = &arc_closed_prim_drawable_free,
        .prim_drawable_update = &arc_closed_prim_drawable_update,
        .prim_drawable_style = &shown::style,
        .prim_draw = &arc_closed_prim_draw,
    };
}

} // namespace

constexpr kv_attr_column kv_arc_pie_attr_column = attr_column_build(KV_ARC_PIE, fillattr_entries);
constexpr kv_attr_column kv_arc_sector_attr_column =
    attr_column_build(KV_ARC_SECTOR, fillattr_entries);

// A row changed in arc_closed_entries changes both element types; behaviour meant for one of them
// has to depend on the kind byte or become a parameter like prim_new.
constexpr kv_prim_column kv_arc_pie_prim_column =
    prim_column_build(KV_ARC_PIE, arc_closed_entries(&arc_pie_prim_new));
constexpr kv_prim_column kv_arc_sector_prim_column =
    prim_column_build(KV_ARC_SECTOR, arc_closed_entries(&arc_sector_prim_new));

constexpr kv_part_layout kv_arc_pie_layout = elem_one_block<kv_fill_attr, arc_closed_prim>(
    &fillattr_alloc, &type_part_alloc<arc_closed_prim>);
// One layout serves both, as they share the attribute type, the primitive type and both
// allocators.
constexpr kv_part_layout kv_arc_sector_layout = kv_arc_pie_layout;

} // namespace kelvo
