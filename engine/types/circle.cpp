// KV_CIRCLE: a filled circle kept as centre and radius, made from the centre and a point on the
// circle. Transforms that scale one axis alone keep it round.
#include "engine/core/element.h"
#include "engine/core/fillattr.h"
#include "engine/core/geo_intersect.h"
#include "engine/core/geo_measure.h"
#include "engine/core/klv_points.h"
#include "engine/types/type_columns.h"
#include "engine/types/type_io.h"
#include "engine/types/type_paint.h"

namespace kelvo {

namespace {

// The circle as stored and saved. The point it was made from is not kept, only its distance from
// the centre.
struct circle_prim : kv_pooled {
    kv_point centre;
    double radius;
};

// What drawing needs, held apart from the circle: the update fills it from the circle, the
// attributes and the view, and the draw step works from it without seeing the circle.
struct circle_disp : kv_pooled {
    std::uint8_t mode = 1;
    std::uint8_t line_type = 0;
    std::uint8_t fill_style = 0;
    std::uint8_t fill_index = 0;
    std::int32_t line_width = 0;
    gdi::Color line_color = 0;
    gdi::Color fill_color = 0;
    gdi::Point corners[2]; // of (cx - r, cy - r) and (cx + r, cy + r)
};

// The column's functions receive untyped pointers. These casts check nothing, so the pointer must
// really be a circle_prim.
circle_prim* prim(void* p) {
    return static_cast<circle_prim*>(p);
}
const circle_prim* prim(const void* p) {
    return static_cast<const circle_prim*>(p);
}

// Centre and radius from the centre and a point on the circle.
void circle_from_points(circle_prim& c, const kv_point* points) {
    c.centre = points[0];
    // Points (1, 1) and (4, 5) give radius 5. Two equal points are accepted and give radius 0.
    c.radius = geo_point_distance(points[0], points[1]);
}

// The counts are ignored, so first_data must hold two points. Without data or memory the caller
// finds null in *out.
void circle_prim_new(void** out, void*, std::uint16_t, std::uint16_t, const void* first_data,
                     const void*) {
    *out = nullptr;
    if (first_data == nullptr)
        return;
    auto* p = new (std::nothrow) circle_prim{};
    if (p == nullptr)
        return;
    circle_from_points(*p, static_cast<const kv_point*>(first_data));
    *out = p;
}

// The first data buffer receives five doubles: the centre, the point at angle 0, the radius.
void circle_prim_get(const void* p, std::uint16_t* first, std::uint16_t* second, void* first_buffer,
                     void*) {
    const circle_prim* c = prim(p);
    // Each output is optional, so a caller can ask for the counts alone by passing null buffers.
    if (first != nullptr)
        *first = 2;
    if (second != nullptr)
        *second = 0;
    if (first_buffer != nullptr) {
        auto* out = static_cast<double*>(first_buffer);
        out[0] = c->centre.x;
        out[1] = c->centre.y;
        // Centre and this point form the pair that circle_from_points expects, so they can be
        // handed back to the setter. The radius comes on top of the two points counted above: the
        // buffer needs room for five doubles, not four.
        out[2] = c->centre.x + c->radius;
        out[3] = c->centre.y;
        out[4] = c->radius;
    }
}

// Changes the circle in place, so the address stays the same. The answer is 0 whether or not
// anything was set.
int circle_prim_set(void** p_address, std::uint16_t, std::uint16_t, const void* first_data,
                    const void*) {
    if (first_data != nullptr && *p_address != nullptr)
        circle_from_points(*prim(*p_address), static_cast<const kv_point*>(first_data));
    return 0;
}

void circle_prim_free(void* p) {
    delete prim(p);
}

// Plain assignment suffices because the members are values without owned memory. Both parts must
// already exist.
int circle_prim_copy(void* destination, const void* source) {
    *prim(destination) = *prim(source);
    return 1;
}

int circle_prim_bounds(const void* p, const void*, kv_view*, kv_rect* out) {
    *out = geo_circle_bounds(prim(p)->centre, prim(p)->radius);
    return 1;
}

kv_point circle_prim_nearest_point(const void* p, const kv_point& query) {
    return geo_circle_nearest_point(query, prim(p)->centre, prim(p)->radius);
}

double circle_prim_distance(const void* p, const void*, kv_view*, const kv_point& query, int) {
    return geo_circle_distance(query, prim(p)->centre, prim(p)->radius);
}

double circle_prim_measure(const void* p, std::int16_t selector, void* in_out, kv_point* out) {
    const circle_prim* c = prim(p);
    switch (selector) {
    case 1:
        return geo_circle_length(c->radius);
    case 2:
        return geo_circle_area(c->radius);
    case 3:
        // The result goes out through the pointer and the function still returns 0.0, so the
        // return value says nothing about success. The input is only read.
        if (in_out != nullptr && out != nullptr)
            *out = geo_circle_point_at(c->radius, c->centre, *static_cast<const double*>(in_out));
        return 0.0;
    default:
        return 0.0;
    }
}

int circle_prim_contains(const void* p, const void*, kv_view*, const kv_point& query) {
    return geo_circle_contains(query, prim(p)->centre, prim(p)->radius);
}

// Moving leaves the radius alone, so only the centre is shifted.
void circle_prim_translate(void* p, double dx, double dy) {
    geo_point_offset(prim(p)->centre, dx, dy);
}

// A scaling of one axis alone becomes a uniform scaling about the centre, so the circle stays
// round; the radius takes the length factor of the adapted matrix.
void circle_prim_transform(void* p, const kv_matrix& m) {
    circle_prim* c = prim(p);
    kv_matrix round{};
    // The order matters: the adapted matrix is built about the old centre, so this must come
    // before the centre itself is moved.
    geo_matrix_uniform_scaling(m, c->centre, round);
    geo_point_transform(c->centre, round);
    c->radius = geo_matrix_scale_length(c->radius, round);
}

// Pushes the address of the centre inside the part, not a copy: writing through it moves the whole
// circle with its radius unchanged. The entry is valid only as long as the part lives.
kv_list circle_prim_points(void* p, kv_list list) {
    return list_push(list, reinterpret_cast<std::uintptr_t>(&prim(p)->centre));
}

// Binary and compact: centre x, centre y, radius.
int circle_write(const void* p, platform::BinaryFile& file, bool compact) {
    // This order must match circle_read, which assigns the values by position.
    const double values[3] = {prim(p)->centre.x, prim(p)->centre.y, prim(p)->radius};
    return type_doubles_write(file, values, 3, compact);
}

int circle_read(void* p, platform::BinaryFile& file, bool compact) {
    // Read into a local array first, so a failed read leaves the circle as it was.
    double values[3];
    if (type_doubles_read(file, values, 3, compact) == 0)
        return 0;
    prim(p)->centre = {values[0], values[1]};
    prim(p)->radius = values[2];
    return 1;
}

// The four functions from here on give the column its separate binary and compact entries; they
// differ only in the flag passed to the shared reader and writer.
int circle_prim_write_bin(const void* p, platform::BinaryFile& file) {
    return circle_write(p, file, false);
}
int circle_prim_read_bin(void* p, platform::BinaryFile& file, int) {
    return circle_read(p, file, false);
}
int circle_prim_write_cmp(const void* p, platform::BinaryFile& file) {
    return circle_write(p, file, true);
}
int circle_prim_read_cmp(void* p, platform::BinaryFile& file, int) {
    return circle_read(p, file, true);
}

int circle_prim_write_asc(const void* p, platform::TextFile& file) {
    // The centre goes first and the radius line follows only if that succeeded, so a failure is
    // not written past. The reader takes the three numbers in the same order.
    return geo_points_write_asc(&prim(p)->centre, 1, file, 1) != 0 &&
                   type_write_double_line(file, &prim(p)->radius, 1)
               ? 1
               : 0;
}

int circle_prim_read_asc(void* p, platform::TextFile& file, int) {
    double values[3];
    // The record must open before its numbers are read; if either step fails, the circle is
    // untouched.
    if (!type_record_open(file, "gp") || !type_read_doubles(file, values, 3))
        return 0;
    prim(p)->centre = {values[0], values[1]};
    prim(p)->radius = values[2];
    return 1;
}

void circle_prim_drawable_new(void** out, const void*) {
    type_part_alloc<circle_disp>(out);
}

void circle_prim_drawable_free(void* d) {
    delete static_cast<circle_disp*>(d);
}

circle_disp* disp(void* d) {
    return static_cast<circle_disp*>(d);
}

using shown = kv_filled_display<circle_disp>;

// Prepares the display part for one view. A missing view box, or a relation of 0 between that box
// and the circle's bounds, ends it with 0 before anything is projected, so corners and style keep
// their earlier values. After a full update it answers -2.
int circle_prim_drawable_update(void* d, const void* p, const void* a, kv_view* view) {
    const circle_prim* c = prim(p);
    kv_rect box{};
    if (!type_view_box(view, box) ||
        geo_box_relation(box, geo_circle_bounds(c->centre, c->radius)) == 0)
        return 0;
    // Opposite corners of the enclosing square: centre (10, 10) with radius 3 gives (7, 7) and
    // (13, 13). They are projected here so that drawing needs no further geometry.
    const kv_point corners[2] = {{c->centre.x - c->radius, c->centre.y - c->radius},
                                 {c->centre.x + c->radius, c->centre.y + c->radius}};
    type_project(view, corners, 2, disp(d)->corners);
    shown::refresh(d, a, view);
    return -2;
}

// Handed to type_paint_filled as a callback, hence the untyped pointer. The outline is the ellipse
// inscribed between the two projected corners, so unequal view scales show as an ellipse although
// the stored circle stays round.
void circle_figure(gdi::Dc* dc, const void* d) {
    const gdi::Point* c = static_cast<const circle_disp*>(d)->corners;
    gdi::ellipse(dc, c[0].x, c[0].y, c[1].x, c[1].y);
}

// Style and figure both come from the same display part, so an update must have set its corners
// first.
void circle_prim_draw(void* d, kv_view* view) {
    type_paint_filled(view, shown::paint(d), &circle_figure, d);
}

} // namespace

// The attribute side has no code of its own here: the circle uses the shared fill attribute
// entries unchanged.
constexpr kv_attr_column kv_circle_attr_column = attr_column_build(KV_CIRCLE, fillattr_entries);

// Designated initialisers must follow the order in which the members are declared, so a new entry
// belongs at its declared place. Entries not named here keep their defaults.
constexpr kv_prim_column kv_circle_prim_column =
    prim_column_build(KV_CIRCLE, {
                                     .prim_alloc = &type_part_alloc<circle_prim>,
                                     .prim_new = &circle_prim_new,
                                     .prim_get = &circle_prim_get,
                                     .prim_set = &circle_prim_set,
                                     .prim_free = &circle_prim_free,
                                     .prim_copy = &circle_prim_copy,
                                     .prim_bounds = &circle_prim_bounds,
                                     .prim_nearest_point = &circle_prim_nearest_point,
                                     .prim_distance = &circle_prim_distance,
                                     .prim_measure = &circle_prim_measure,
                                     .prim_contains = &circle_prim_contains,
                                     .prim_translate = &circle_prim_translate,
                                     .prim_transform = &circle_prim_transform,
                                     .prim_points = &circle_prim_points,
                                     .prim_write_bin = &circle_prim_write_bin,
                                     .prim_read_bin = &circle_prim_read_bin,
                                     .prim_read_asc = &circle_prim_read_asc,
                                     .prim_write_asc = &circle_prim_write_asc,
                                     .prim_read_cmp = &circle_prim_read_cmp,
                                     .prim_write_cmp = &circle_prim_write_cmp,
                                     .prim_drawable_new = &circle_prim_drawable_new,
                                     .prim_drawable_free = &circle_prim_drawable_free,
                                     .prim_drawable_update = &circle_prim_drawable_update,
                                     .prim_drawable_style = &shown::style,
                                     .prim_draw = &circle_prim_draw,
                                 });

// Uses the same allocation function for the circle as the prim_alloc entry above, so parts from
// either route suit circle_prim_free.
constexpr kv_part_layout kv_circle_layout =
    elem_one_block<kv_fill_attr, circle_prim>(&fillattr_alloc, &type_part_alloc<circle_prim>);

} // namespace kelvo
