// KV_LINE: a straight segment from a start to an end point, stroked with the line attributes.
#include "engine/core/clip.h"
#include "engine/core/element.h"
#include "engine/core/geo_measure.h"
#include "engine/core/klv_points.h"
#include "engine/core/lineattr.h"
#include "engine/types/type_columns.h"
#include "engine/types/type_io.h"
#include "engine/types/type_paint.h"

#include <cmath>

namespace kelvo {

namespace {

// Keeps two world points per element and answers the entries gathered in kv_line_prim_column,
// mostly by handing that pair to the shared point and segment helpers. For display, the update
// clips the pair to the view's box, projects what is left and stores the device ends in a
// line_disp. The draw routine strokes from that display part alone and never looks at the world
// points. After a change of the points or the view, an update therefore has to run before the next
// draw.
struct line_prim : kv_pooled {
    kv_point points[2]; // start, end
};

struct line_disp : kv_pooled {
    std::uint8_t mode = 1; // highlight type the colours were resolved under
    std::uint8_t line_type = 0;
    std::int32_t width = 0;
    gdi::Color color = 0;
    kv_device_point start{}; // ends of the visible piece
    kv_device_point end{};
};

line_prim* prim(void* p) {
    return static_cast<line_prim*>(p);
}
const line_prim* prim(const void* p) {
    return static_cast<const line_prim*>(p);
}

// Both count parameters are ignored: exactly two points are read, so the caller must supply that
// many. Failure shows only as a null *out. Coinciding ends are accepted.
void line_prim_new(void** out, void*, std::uint16_t, std::uint16_t, const void* first_data,
                   const void*) {
    *out = nullptr;
    if (first_data == nullptr)
        return;
    auto* p = new (std::nothrow) line_prim{};
    if (p == nullptr)
        return;
    geo_points_copy(static_cast<const kv_point*>(first_data), 2, p->points);
    *out = p;
}

// Each output is optional, so a caller can ask for the count with a null buffer first and then
// pass one with room for two points.
void line_prim_get(const void* p, std::uint16_t* first, std::uint16_t* second, void* first_buffer,
                   void*) {
    if (first != nullptr)
        *first = 2;
    if (second != nullptr)
        *second = 0;
    if (first_buffer != nullptr)
        geo_points_copy(prim(p)->points, 2, static_cast<kv_point*>(first_buffer));
}

// Answers 0 whether or not the points changed. The part is overwritten in place, so the pointer
// behind p_address stays the same.
int line_prim_set(void** p_address, std::uint16_t, std::uint16_t, const void* first_data,
                  const void*) {
    if (first_data != nullptr && *p_address != nullptr)
        geo_points_copy(static_cast<const kv_point*>(first_data), 2, prim(*p_address)->points);
    return 0;
}

void line_prim_free(void* p) {
    delete prim(p);
}

int line_prim_copy(void* destination, const void* source) {
    *prim(destination) = *prim(source);
    return 1;
}

// Only the two ends enter the box; the stroke width is not added, and the attributes and the view
// are not consulted.
int line_prim_bounds(const void* p, const void*, kv_view*, kv_rect* out) {
    *out = geo_points_bounds(prim(p)->points, 2);
    return 1;
}

kv_point line_prim_nearest_point(const void* p, const kv_point& query) {
    return geo_segment_nearest_point(query, prim(p)->points[0], prim(p)->points[1]);
}

double line_prim_distance(const void* p, const void*, kv_view*, const kv_point& query, int) {
    return geo_segment_distance(query, prim(p)->points[0], prim(p)->points[1]);
}

// Selector 1 returns the length. Selector 3 reads a double through in_out and writes a point to
// out, so its 0.0 is not a measurement; with either pointer null, out stays untouched.
double line_prim_measure(const void* p, std::int16_t selector, void* in_out, kv_point* out) {
    const kv_point* pts = prim(p)->points;
    switch (selector) {
    case 1:
        return geo_segment_length(pts[0], pts[1]);
    case 3:
        if (in_out != nullptr && out != nullptr)
            *out = geo_segment_point_at(pts[0], pts[1], *static_cast<const double*>(in_out));
        return 0.0;
    default:
        return 0.0;
    }
}

void line_prim_translate(void* p, double dx, double dy) {
    geo_points_translate(prim(p)->points, 2, dx, dy);
}

void line_prim_transform(void* p, const kv_matrix& m) {
    geo_points_transform(prim(p)->points, 2, m);
}

kv_list line_prim_points(void* p, kv_list list) {
    // The loop variable must be a reference: the list receives the addresses of the stored points,
    // so writing through them moves the line, and they hold only as long as the part lives.
    for (kv_point& point : prim(p)->points)
        list = list_push(list, reinterpret_cast<std::uintptr_t>(&point));
    return list;
}

int line_prim_write_bin(const void* p, platform::BinaryFile& file) {
    return geo_points_write_bin(prim(p)->points, 2, file);
}

int line_prim_read_bin(void* p, platform::BinaryFile& file, int) {
    return geo_points_read_bin(prim(p)->points, 2, file);
}

// The points are read only once the "gp" tag has matched; otherwise the answer is 0 and the part
// is unchanged.
int line_prim_read_asc(void* p, platform::TextFile& file, int) {
    return type_record_open(file, "gp") ? geo_points_read_asc(prim(p)->points, 2, file) : 0;
}

// Has to yield the "gp" record that line_prim_read_asc opens; no tag is printed here, so that is
// left to the helper.
int line_prim_write_asc(const void* p, platform::TextFile& file) {
    return geo_points_write_asc(prim(p)->points, 2, file, 1);
}

int line_prim_read_cmp(void* p, platform::BinaryFile& file, int) {
    return geo_points_read_cmp(prim(p)->points, 2, file);
}

// Coordinates are stored as floats, so a round trip can shift them: 16777217 comes back as
// 16777216.
int line_prim_write_cmp(const void* p, platform::BinaryFile& file) {
    return geo_points_write_cmp(prim(p)->points, 2, file);
}

// The primitive is not consulted; the device ends mean nothing until an update has found the line
// visible.
void line_prim_drawable_new(void** out, const void*) {
    type_part_alloc<line_disp>(out);
}

void line_prim_drawable_free(void* d) {
    delete static_cast<line_disp*>(d);
}

line_disp* disp(void* d) {
    return static_cast<line_disp*>(d);
}

using shown = kv_stroked_display<line_disp>;

// Whether the point lies in the box, its border included (what the clipper takes as inside).
bool in_box(const kv_point& p, const kv_rect& box) {
    // With a box from 0 to 100 on both axes, (100, 50) counts as inside and (100.5, 50) does not.
    // A NaN or infinite coordinate is never inside, so such a segment goes to the clipper.
    return std::isfinite(p.x) && std::isfinite(p.y) && p.x >= box.xmin && p.x <= box.xmax &&
           p.y >= box.ymin && p.y <= box.ymax;
}

// The visible piece of the segment, clipped to the view's box, projected.
int line_prim_drawable_update(void* d, const void* p, const void* a, kv_view* view) {
    kv_rect box{};
    if (!type_view_box(view, box))
        return 0;
    const kv_point* seg = prim(p)->points;
    // Most segments of a drawing lie wholly in view: the clipper answers them unchanged.
    kv_point piece[2] = {seg[0], seg[1]};
    // A box is convex, so two ends inside mean the whole segment is inside, and -2 stands for the
    // clipper's "unchanged" answer. In a box from 0 to 100, (10, 10)-(90, 40) takes this shortcut,
    // while (10, 10)-(150, 10) is clipped. The shortcut leaves piece alone, which is why it starts
    // as a copy of the segment.
    const int visible =
        in_box(seg[0], box) && in_box(seg[1], box) ? -2 : clip_segment(seg[0], seg[1], piece, box);
    // Leaves before anything is stored, so the display part still holds the ends of the last
    // visible update; a caller must heed the 0 and not draw.
    if (visible == 0)
        return 0;
    kv_device_point ends[2];
    dev_world_to_device(view, piece, 2, ends);
    line_disp* ld = disp(d);
    ld->start = ends[0];
    ld->end = ends[1];
    // Reached only for a visible line.
    shown::normal_if_own(ld, a, view);
    return visible;
}

// Called back with the pointer line_prim_draw hands over, which must be a line_disp. The move
// comes first because line_to starts at the current position.
void line_figure(gdi::Dc* dc, const void* d) {
    const auto* ld = static_cast<const line_disp*>(d);
    gdi::move_to(dc, ld->start.x, ld->start.y);
    gdi::line_to(dc, ld->end.x, ld->end.y);
}

void line_prim_draw(void* d, kv_view* view) {
    const line_disp* ld = disp(d);
    type_paint_stroked(view, ld->color, ld->width, ld->line_type, &line_figure, ld);
}

} // namespace

constexpr kv_attr_column kv_line_attr_column = attr_column_build(KV_LINE, lineattr_entries);

// Designated initializers must follow the declaration order of the members, so a new entry has to
// go in its proper place to compile.
constexpr kv_prim_column kv_line_prim_column =
    prim_column_build(KV_LINE, {
                                   .prim_alloc = &type_part_alloc<line_prim>,
                                   .prim_new = &line_prim_new,
                                   .prim_get = &line_prim_get,
                                   .prim_set = &line_prim_set,
                                   .prim_free = &line_prim_free,
                                   .prim_copy = &line_prim_copy,
                                   .prim_bounds = &line_prim_bounds,
                                   .prim_nearest_point = &line_prim_nearest_point,
                                   .prim_distance = &line_prim_distance,
                                   .prim_measure = &line_prim_measure,
                                   .prim_translate = &line_prim_translate,
                                   .prim_transform = &line_prim_transform,
                                   .prim_points = &line_prim_points,
                                   .prim_write_bin = &line_prim_write_bin,
                                   .prim_read_bin = &line_prim_read_bin,
                                   .prim_read_asc = &line_prim_read_asc,
                                   .prim_write_asc = &line_prim_write_asc,
                                   .prim_read_cmp = &line_prim_read_cmp,
                                   .prim_write_cmp = &line_prim_write_cmp,
                                   .prim_drawable_new = &line_prim_drawable_new,
                                   .prim_drawable_free = &line_prim_drawable_free,
                                   .prim_drawable_update = &line_prim_drawable_update,
                                   .prim_drawable_style = &shown::style,
                                   .prim_draw = &line_prim_draw,
                               });

// The primitive type and its allocator must name the same struct.
constexpr kv_part_layout kv_line_layout =
    elem_one_block<kv_line_attr, line_prim>(&lineattr_alloc, &type_part_alloc<line_prim>);

} // namespace kelvo
