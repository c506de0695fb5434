// KV_POLYGON: a closed outline of at least three vertices (the closing edge runs from the last
// vertex back to the first, which is not stored twice), stroked and filled. Only a file can
// bring an empty polygon (a count of 0 or below): it has no bounds and paints nothing.
#include "engine/core/clip.h"
#include "engine/core/element.h"
#include "engine/core/fillattr.h"
#include "engine/core/geo_intersect.h"
#include "engine/core/geo_measure.h"
#include "engine/types/type_columns.h"
#include "engine/types/type_io.h"
#include "engine/types/type_paint.h"

#include <limits>
#include <vector>

namespace kelvo {

namespace {

// The stored part of the element. The closing vertex is not kept, so code that needs a closed
// outline adds the first vertex again itself, as polygon_prim_get does.
struct polygon_prim : kv_pooled {
    kv_array<kv_point> points; // the vertices
};

// The display part. polygon_prim_drawable_update fills it and polygon_prim_draw paints from it
// without going back to the primitive, so a change to the vertices shows after the next update.
// The style fields are not set by hand here: the whole part goes to shown::refresh and
// shown::paint.
struct polygon_disp : kv_pooled {
    std::uint8_t mode = 1;
    std::uint8_t line_type = 0;
    std::uint8_t fill_index = 0;
    std::uint8_t fill_style = 0;
    std::int32_t line_width = 0;
    gdi::Color line_color = 0;
    gdi::Color fill_color = 0;
    kv_array<gdi::Point> points; // the outline closed: count + 1 points
};

polygon_prim* prim(void* p) {
    return static_cast<polygon_prim*>(p);
}
const polygon_prim* prim(const void* p) {
    return static_cast<const polygon_prim*>(p);
}

using rows = kv_point_list_rows<polygon_prim, &polygon_prim::points>;

// Creation reports failure through *out, which is set to null first so that the early returns need
// no further step.
void polygon_prim_new(void** out, void*, std::uint16_t count, std::uint16_t, const void* first_data,
                      const void*) {
    *out = nullptr;
    if (count < 3 || first_data == nullptr)
        return;
    // The nothrow form turns a memory shortage into a null pointer, which the caller sees as a
    // null *out.
    auto* p = new (std::nothrow) polygon_prim{};
    if (p == nullptr)
        return;
    // The new part has not been handed out yet, so a failed assign must delete it here or it would
    // leak.
    if (!p->points.assign(static_cast<const kv_point*>(first_data), count)) {
        delete p;
        return;
    }
    *out = p;
}

void polygon_prim_get(const void* p, std::uint16_t* first, std::uint16_t* second,
                      void* first_buffer, void*) {
    const auto& pts = prim(p)->points;
    // A count the 16-bit parameter cannot say answers 0 and copies nothing; so does an empty
    // polygon.
    const bool fits = pts.count <= std::numeric_limits<std::uint16_t>::max();
    // The largest count that can be reported is 65535. Without the test a count of 65537 would be
    // cut to 1 by the cast.
    if (first != nullptr)
        *first = fits ? static_cast<std::uint16_t>(pts.count) : 0;
    if (second != nullptr)
        *second = 0;
    // The caller's buffer needs room for one point more than the reported count: a triangle
    // answers 3 in *first but writes 4 points, the last equal to the first.
    if (first_buffer != nullptr && fits && pts.count > 0) {
        auto* out = static_cast<kv_point*>(first_buffer);
        geo_points_copy(pts.data(), pts.count, out);
        out[pts.count] = pts.items[0];
    }
}

// The result is 0 on each path, so it does not tell the caller whether the vertices changed.
int polygon_prim_set(void** p_address, std::uint16_t count, std::uint16_t, const void* first_data,
                     const void*) {
    const auto* points = static_cast<const kv_point*>(first_data);
    if (points == nullptr || *p_address == nullptr)
        return 0;
    auto& pts = prim(*p_address)->points;
    // An equal count overwrites the vertices in place and needs no memory. With 5 vertices stored,
    // a count of 5 is copied over them, 3 replaces the array, and 2 changes nothing because it
    // cannot form a polygon.
    if (count == pts.count)
        geo_points_copy(points, count, pts.data());
    else if (count > 2)
        pts.assign(points, count); // a shortage keeps the old vertices
    return 0;
}

void polygon_prim_free(void* p) {
    delete prim(p);
}

kv_point polygon_prim_nearest_point(const void* p, const kv_point& query) {
    const auto& pts = prim(p)->points;
    // An empty polygon has no nearest point, so the answer lies at KV_FAR in both coordinates and
    // the helper is not given an empty array.
    if (pts.count < 1)
        return {KV_FAR, KV_FAR};
    return geo_polygon_nearest_point(query, pts.count, pts.data());
}

// The attribute, the view and the last parameter are ignored: the distance depends on the vertices
// and the query alone, not on line width or fill.
double polygon_prim_distance(const void* p, const void*, kv_view*, const kv_point& query, int) {
    const auto& pts = prim(p)->points;
    return pts.count < 1 ? KV_FAR : geo_polygon_distance(query, pts.count, pts.data());
}

double polygon_prim_measure(const void* p, std::int16_t selector, void* in_out, kv_point* out) {
    const auto& pts = prim(p)->points;
    // For an empty polygon neither in_out nor out is touched, so a caller must not read a result
    // from them.
    if (pts.count < 1)
        return 0.0;
    return geo_polygon_measure(pts.count, pts.data(), selector, in_out, out);
}

int polygon_prim_contains(const void* p, const void*, kv_view*, const kv_point& query) {
    const auto& pts = prim(p)->points;
    return pts.count < 1 ? 0 : geo_polygon_contains(query, pts.data(), pts.count);
}

void polygon_prim_drawable_new(void** out, const void*) {
    type_part_alloc<polygon_disp>(out);
}

void polygon_prim_drawable_free(void* d) {
    delete static_cast<polygon_disp*>(d);
}

polygon_disp* disp(void* d) {
    return static_cast<polygon_disp*>(d);
}

using shown = kv_filled_display<polygon_disp>;

// The visible part of the outline, clipped to the view's box, projected and closed.
int polygon_prim_drawable_update(void* d, const void* p, const void* a, kv_view* view) {
    const auto& pts = prim(p)->points;
    polygon_disp* dd = disp(d);
    // Clips and projects in one step, writing the device points into dd->points. The `false` is
    // the argument for which polyline.cpp passes true with its open chain.
    const int visible = type_clip_project(view, pts.data(), pts.count, false, dd->points);
    // With nothing visible the style is left as the last update set it.
    if (visible == 0)
        return 0;
    shown::refresh(dd, a, view);
    return visible;
}

// Callback for type_paint_filled: it issues the outline and leaves the choice of pen and brush to
// its caller. The span it passes refers to the display part's own array, so nothing is copied.
void polygon_figure(gdi::Dc* dc, const void* d) {
    const auto* dd = static_cast<const polygon_disp*>(d);
    gdi::polygon(dc, {dd->points.data(), static_cast<std::size_t>(dd->points.count)});
}

void polygon_prim_draw(void* d, kv_view* view) {
    // Guards against a display part without device points, which would otherwise hand an empty
    // span to the polygon call.
    if (disp(d)->points.count > 0)
        type_paint_filled(view, shown::paint(d), &polygon_figure, d);
}

} // namespace

constexpr kv_attr_column kv_polygon_attr_column = attr_column_build(KV_POLYGON, fillattr_entries);

// The functions above have internal linkage, so this table is how they are reached from elsewhere.
// Operations that treat the primitive as a plain list of points come from kv_point_list_rows;
// those that must handle the closing edge or the empty case are written here. Designated
// initialisers must stay in the order in which the members are declared.
constexpr kv_prim_column kv_polygon_prim_column =
    prim_column_build(KV_POLYGON, {
                                      .prim_alloc = &type_part_alloc<polygon_prim>,
                                      .prim_new = &polygon_prim_new,
                                      .prim_get = &polygon_prim_get,
                                      .prim_set = &polygon_prim_set,
                                      .prim_free = &polygon_prim_free,
                                      .prim_copy = &rows::copy,
                                      .prim_bounds = &rows::bounds,
                                      .prim_nearest_point = &polygon_prim_nearest_point,
                                      .prim_distance = &polygon_prim_distance,
                                      .prim_measure = &polygon_prim_measure,
                                      .prim_contains = &polygon_prim_contains,
                                      .prim_translate = &rows::translate,
                                      .prim_transform = &rows::transform,
                                      .prim_points = &rows::points,
                                      .prim_write_bin = &rows::write_bin,
                                      .prim_read_bin = &rows::read_bin,
                                      .prim_read_asc = &rows::read_asc,
                                      .prim_write_asc = &rows::write_asc,
                                      .prim_read_cmp = &rows::read_cmp,
                                      .prim_write_cmp = &rows::write_cmp,
                                      .prim_drawable_new = &polygon_prim_drawable_new,
                                      .prim_drawable_free = &polygon_prim_drawable_free,
                                      .prim_drawable_update = &polygon_prim_drawable_update,
                                      .prim_drawable_style = &shown::style,
                                      .prim_draw = &polygon_prim_draw,
                                  });

// Pairs the fill attribute with the primitive part, and names the allocator for each.
constexpr kv_part_layout kv_polygon_layout =
    elem_one_block<kv_fill_attr, polygon_prim>(&fillattr_alloc, &type_part_alloc<polygon_prim>);

} // namespace kelvo
