// KV_RECTANGLE: a filled four-sided figure. It keeps all four corners, so that rotations turn it
// into a general quadrilateral; made from two opposite corners it is axis-aligned, counter-
// clockwise from the lower left. Fill shapes 8 and 16 paint a pseudo-three-dimensional depth.
#include "engine/core/element.h"
#include "engine/core/fillattr.h"
#include "engine/core/geo_intersect.h"
#include "engine/core/geo_measure.h"
#include "engine/core/klv_points.h"
#include "engine/types/type_columns.h"
#include "engine/types/type_io.h"
#include "engine/types/type_paint.h"
#include "platform/base/numeric.h"

#include <algorithm>

namespace kelvo {

namespace {

// The corners lie inside the part itself. There is no second allocation that could fail and no
// empty case, so the functions below need no count checks.
struct rectangle_prim : kv_pooled {
    kv_point corners[4];
};

// The display part: the projected corners and the style that rectangle_faces and type_paint_filled
// draw with. It is refilled by rectangle_prim_drawable_update.
struct rectangle_disp : kv_pooled {
    std::uint8_t mode = 1;
    std::uint8_t line_type = 0;
    std::uint8_t fill_style = 0;
    std::uint8_t fill_index = 0;
    std::uint8_t fill_shape = 0;
    std::uint8_t depth = 0; // the fill depth in device pixels, at most 255
    std::int32_t line_width = 0;
    gdi::Color line_color = 0;
    gdi::Color fill_color = 0;
    gdi::Point points[5]; // the corners and the first again
};

// Fill shapes with depth faces, the depth's limit, and the offset per pixel of depth (to the
// right and upwards on the screen).
constexpr std::uint8_t FACE_BEHIND = 8;
// The shapes are compared as whole values, not as bits: 24 is neither of them and gets no depth
// faces.
constexpr std::uint8_t FACE_SIDES = 16;
// The largest value that the 8-bit depth field can hold.
constexpr std::int32_t MAX_DEPTH = 255;
// A depth of 100 pixels moves a corner 43 pixels to the right and 25 up.
constexpr double DEPTH_DX = 0.433;
// Negative because device y grows downwards.
constexpr double DEPTH_DY = -0.25;

rectangle_prim* prim(void* p) {
    return static_cast<rectangle_prim*>(p);
}
const rectangle_prim* prim(const void* p) {
    return static_cast<const rectangle_prim*>(p);
}

// The axis-aligned rectangle two opposite corners span, counter-clockwise from (xmin, ymin).
void span_corners(const kv_point* two, kv_point* corners) {
    // Sorting x and y separately lets the two points come in either order and on either diagonal:
    // (5, 1) and (2, 4) give the corners (2, 1), (5, 1), (5, 4), (2, 4).
    const double x1 = std::min(two[0].x, two[1].x);
    const double x2 = std::max(two[0].x, two[1].x);
    const double y1 = std::min(two[0].y, two[1].y);
    const double y2 = std::max(two[0].y, two[1].y);
    geo_box_corners(x1, y1, x2, y2, corners);
}

// The count is ignored: two points are read from first_data, whatever the caller passes for it.
void rectangle_prim_new(void** out, void*, std::uint16_t, std::uint16_t, const void* first_data,
                        const void*) {
    *out = nullptr;
    if (first_data == nullptr)
        return;
    auto* p = new (std::nothrow) rectangle_prim{};
    if (p == nullptr)
        return;
    span_corners(static_cast<const kv_point*>(first_data), p->corners);
    *out = p;
}

void rectangle_prim_get(const void* p, std::uint16_t* first, std::uint16_t* second,
                        void* first_buffer, void*) {
    // The count is 4 although five points are written to the buffer, so a caller that sizes its
    // buffer from *first must add one.
    if (first != nullptr)
        *first = 4;
    if (second != nullptr)
        *second = 0;
    if (first_buffer != nullptr) {
        auto* out = static_cast<kv_point*>(first_buffer);
        geo_points_copy(prim(p)->corners, 4, out);
        // Repeats the first corner so that the caller receives a closed outline.
        out[4] = prim(p)->corners[0];
    }
}

int rectangle_prim_set(void** p_address, std::uint16_t count, std::uint16_t, const void* first_data,
                       const void*) {
    const auto* points = static_cast<const kv_point*>(first_data);
    if (points == nullptr || *p_address == nullptr)
        return 0;
    // Four points are taken as they are, which lets a rotated or skewed figure be stored. With any
    // other count the first two points are read as opposite corners, and the result is
    // axis-aligned again.
    if (count == 4)
        geo_points_copy(points, 4, prim(*p_address)->corners);
    else
        span_corners(points, prim(*p_address)->corners);
    return 0;
}

void rectangle_prim_free(void* p) {
    delete prim(p);
}

// The corners are held by value, so plain assignment copies them all and no memory is requested.
int rectangle_prim_copy(void* destination, const void* source) {
    *prim(destination) = *prim(source);
    return 1;
}

int rectangle_prim_bounds(const void* p, const void*, kv_view*, kv_rect* out) {
    *out = geo_points_bounds(prim(p)->corners, 4);
    return 1;
}

kv_point rectangle_prim_nearest_point(const void* p, const kv_point& query) {
    // The polygon helpers take the vertices without the closing repeat, so the four stored corners
    // can be passed directly; this also holds for distance, measure and contains.
    return geo_polygon_nearest_point(query, 4, prim(p)->corners);
}

double rectangle_prim_distance(const void* p, const void*, kv_view*, const kv_point& query, int) {
    return geo_polygon_distance(query, 4, prim(p)->corners);
}

double rectangle_prim_measure(const void* p, std::int16_t selector, void* in_out, kv_point* out) {
    const kv_point* c = prim(p)->corners;
    return geo_polygon_measure(4, c, selector, in_out, out);
}

int rectangle_prim_contains(const void* p, const void*, kv_view*, const kv_point& query) {
    return geo_polygon_contains(query, prim(p)->corners, 4);
}

void rectangle_prim_translate(void* p, double dx, double dy) {
    geo_points_translate(prim(p)->corners, 4, dx, dy);
}

// Transforms the corners one by one. A rotated rectangle could not be described by two opposite
// corners, which is why four are stored.
void rectangle_prim_transform(void* p, const kv_matrix& m) {
    geo_points_transform(prim(p)->corners, 4, m);
}

kv_list rectangle_prim_points(void* p, kv_list list) {
    // The list receives the addresses of the stored corners, not copies. They stay valid only
    // while the primitive exists, and writing through them moves the figure.
    for (kv_point& corner : prim(p)->corners)
        list = list_push(list, reinterpret_cast<std::uintptr_t>(&corner));
    return list;
}

// No count is written, as there are four corners in each record; rectangle_prim_read_bin reads the
// same fixed number.
int rectangle_prim_write_bin(const void* p, platform::BinaryFile& file) {
    return geo_points_write_bin(prim(p)->corners, 4, file);
}
int rectangle_prim_read_bin(void* p, platform::BinaryFile& file, int) {
    return geo_points_read_bin(prim(p)->corners, 4, file);
}
int rectangle_prim_write_cmp(const void* p, platform::BinaryFile& file) {
    return geo_points_write_cmp(prim(p)->corners, 4, file);
}
int rectangle_prim_read_cmp(void* p, platform::BinaryFile& file, int) {
    return geo_points_read_cmp(prim(p)->corners, 4, file);
}
int rectangle_prim_write_asc(const void* p, platform::TextFile& file) {
    // The last argument is 1 where polyline.cpp passes 0 after printing its own "gp" line. The
    // reader below expects a "gp" record.
    return geo_points_write_asc(prim(p)->corners, 4, file, 1);
}
int rectangle_prim_read_asc(void* p, platform::TextFile& file, int) {
    // Without the "gp" record the read fails before any corner is touched.
    return type_record_open(file, "gp") ? geo_points_read_asc(prim(p)->corners, 4, file) : 0;
}

void rectangle_prim_drawable_new(void** out, const void*) {
    type_part_alloc<rectangle_disp>(out);
}

void rectangle_prim_drawable_free(void* d) {
    delete static_cast<rectangle_disp*>(d);
}

rectangle_disp* disp(void* d) {
    return static_cast<rectangle_disp*>(d);
}

using shown = kv_filled_display<rectangle_disp>;

int rectangle_prim_drawable_update(void* d, const void* p, const void* a, kv_view* view) {
    rectangle_disp* dd = disp(d);
    kv_rect box{};
    // The bounds are compared with the view's box as a whole. No clipping takes place, so a partly
    // visible rectangle is projected with its full corners, which the depth faces need.
    if (!type_view_box(view, box) ||
        geo_box_relation(box, geo_points_bounds(prim(p)->corners, 4)) == 0)
        return 0;
    type_project(view, prim(p)->corners, 4, dd->points);
    // Projection fills four points; the fifth closes the outline that rectangle_figure passes on.
    dd->points[4] = dd->points[0];
    shown::refresh(dd, a, view);
    const auto* fa = static_cast<const kv_fill_attr*>(a);
    // The fill shape and the depth matter to rectangle_faces alone, and are copied here so that
    // drawing does not need the attribute.
    dd->fill_shape = fa->fill_shape;
    // The depth in pixels, kept to what its byte can hold (a deep face stays at 255 pixels).
    const kv_matrix* m = dev_matrix_get(view);
    // The depth is given in world units and scaled by the view's matrix, so it follows the zoom.
    // Without a matrix it is 0.
    const std::int32_t depth = m != nullptr ? geo_matrix_scale_int_length(fa->fill_depth, *m) : 0;
    // The clamp must come before the cast: 300 becomes 255, while the bare cast would wrap it to
    // 44, and a negative depth becomes 0.
    dd->depth = static_cast<std::uint8_t>(std::clamp(depth, 0, MAX_DEPTH));
    // A fixed value that differs from the 0 for an invisible rectangle. No count of clipped points
    // exists here to return.
    return -2;
}

void rectangle_figure(gdi::Dc* dc, const void* d) {
    // The array has a fixed length of five, so it is passed whole.
    gdi::polygon(dc, static_cast<const rectangle_disp*>(d)->points);
}

// The depth faces of fill shapes 8 (the rectangle moved by the offset) and 16 (the right and the
// top side drawn out), in the fill colour with the element's pen, before the rectangle.
void rectangle_faces(kv_view* view, const rectangle_disp* dd) {
    // Other fill shapes have no depth, and leave before a device context is fetched.
    if (dd->fill_shape != FACE_BEHIND && dd->fill_shape != FACE_SIDES)
        return;
    wnd::Window* window = nullptr;
    gdi::Dc* dc = dev_dc_get(view, window);
    if (dc == nullptr)
        return;
    // Truncation goes towards zero: the greatest depth, 255, gives 110.415 and -63.75, so dx is
    // 110 and dy is -63.
    const int dx = platform::trunc_sat<int>(dd->depth * DEPTH_DX);
    const int dy = platform::trunc_sat<int>(dd->depth * DEPTH_DY);
    // Corners far outside the window sit at the ends of the int range: the moved corner stays
    // there instead of wrapping round.
    auto moved = [&](int i) {
        // The sum is formed in double, where adding to a value near the end of the int range
        // cannot overflow, and trunc_sat then limits it to that range.
        return gdi::Point{platform::trunc_sat<int>(static_cast<double>(dd->points[i].x) + dx),
                          platform::trunc_sat<int>(static_cast<double>(dd->points[i].y) + dy)};
    };
    const gdi::Point* c = dd->points;
    // Room for the two faces of shape 16. Shape 8 uses just the first, and count tells the loop
    // below how many are filled.
    gdi::Point faces[2][4];
    int count = 0;
    if (dd->fill_shape == FACE_BEHIND) {
        // The whole rectangle at its moved place. The postfix increment selects face 0, which the
        // loop then completes with corners 1 to 3.
        faces[count++][0] = moved(0);
        for (int i = 1; i < 4; ++i)
            faces[0][i] = moved(i);
    } else {
        // The side between corners 1 and 2, drawn out by the offset. The points run round the edge
        // of the face; in another order the quadrilateral would cross itself.
        const gdi::Point side[4] = {c[1], moved(1), moved(2), c[2]};
        // The side between corners 2 and 3. It meets the other face along the line from c[2] to
        // its moved corner, so no gap appears between them.
        const gdi::Point top[4] = {moved(2), c[2], c[3], moved(3)};
        std::copy(side, side + 4, faces[count++]);
        std::copy(top, top + 4, faces[count++]);
    }
    gdi::Pen* pen = dev_pen_create(view, dd->line_color, dd->line_width, dd->line_type);
    // The faces are painted solid, even when the rectangle itself has another fill style.
    gdi::Brush* brush = dev_brush_create(view, dd->fill_color, KV_FILL_SOLID, 0);
    // A pen or brush that could not be made is not selected. The faces are then drawn with what
    // the device context holds, and the null old object tells the code below to restore nothing.
    gdi::Object* old_pen = pen != nullptr ? gdi::select_object(dc, pen) : nullptr;
    gdi::Object* old_brush = brush != nullptr ? gdi::select_object(dc, brush) : nullptr;
    for (int f = 0; f < count; ++f)
        gdi::polygon(dc, faces[f]);
    // Both former objects are selected back before the pen and the brush are deleted, since GDI
    // objects must not be deleted while in use by a device context.
    if (old_brush != nullptr)
        gdi::select_object(dc, old_brush);
    if (old_pen != nullptr)
        gdi::select_object(dc, old_pen);
    gdi::object_delete(brush);
    gdi::object_delete(pen);
}

void rectangle_prim_draw(void* d, kv_view* view) {
    // The faces come first so that the rectangle covers the part of them that lies behind it.
    rectangle_faces(view, disp(d));
    type_paint_filled(view, shown::paint(d), &rectangle_figure, d);
}

} // namespace

constexpr kv_attr_column kv_rectangle_attr_column =
    attr_column_build(KV_RECTANGLE, fillattr_entries);

// The corners are a fixed array and not a kv_array, so the entries that the polygon takes from
// kv_point_list_rows are written out in this file.
constexpr kv_prim_column kv_rectangle_prim_column =
    prim_column_build(KV_RECTANGLE, {
                                        .prim_alloc = &type_part_alloc<rectangle_prim>,
                                        .prim_new = &rectangle_prim_new,
                                        .prim_get = &rectangle_prim_get,
                                        .prim_set = &rectangle_prim_set,
                                        .prim_free = &rectangle_prim_free,
                                        .prim_copy = &rectangle_prim_copy,
                                        .prim_bounds = &rectangle_prim_bounds,
                                        .prim_nearest_point = &rectangle_prim_nearest_point,
                                        .prim_distance = &rectangle_prim_distance,
                                        .prim_measure = &rectangle_prim_measure,
                                        .prim_contains = &rectangle_prim_contains,
                                        .prim_translate = &rectangle_prim_translate,
                                        .prim_transform = &rectangle_prim_transform,
                                        .prim_points = &rectangle_prim_points,
                                        .prim_write_bin = &rectangle_prim_write_bin,
                                        .prim_read_bin = &rectangle_prim_read_bin,
                                        .prim_read_asc = &rectangle_prim_read_asc,
                                        .prim_write_asc = &rectangle_prim_write_asc,
                                        .prim_read_cmp = &rectangle_prim_read_cmp,
                                        .prim_write_cmp = &rectangle_prim_write_cmp,
                                        .prim_drawable_new = &rectangle_prim_drawable_new,
                                        .prim_drawable_free = &rectangle_prim_drawable_free,
                                        .prim_drawable_update = &rectangle_prim_drawable_update,
                                        .prim_drawable_style = &shown::style,
                                        .prim_draw = &rectangle_prim_draw,
                                    });

// Uses the same fill attribute and allocator as the polygon, with this type's own primitive part.
constexpr kv_part_layout kv_rectangle_layout =
    elem_one_block<kv_fill_attr, rectangle_prim>(&fillattr_alloc, &type_part_alloc<rectangle_prim>);

} // namespace kelvo
