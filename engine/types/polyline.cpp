// KV_POLYLINE: an open chain of at least two points with optional arrowheads at its ends.
#include "engine/core/clip.h"
#include "engine/core/element.h"
#include "engine/core/geo_measure.h"
#include "engine/core/klv_points.h"
#include "engine/core/lineattr.h"
#include "engine/types/type_columns.h"
#include "engine/types/type_io.h"
#include "engine/types/type_paint.h"
#include "platform/base/binary_file.h"
#include "platform/base/text_file.h"

#include <limits>
#include <utility>
#include <vector>

namespace kelvo {

namespace {

// Arrow flags.
constexpr std::uint8_t ARROW_START = 1;
// The flags are separate bits, so 3 asks for an arrowhead at both ends. The bits 4 and 8 are named
// further down, next to the arrow sizes.
constexpr std::uint8_t ARROW_END = 2;

// The stored part of the element. Since it carries flags beside the points, it needs its own copy,
// read and write functions where the polygon can use the shared point-list ones.
struct polyline_prim : kv_pooled {
    std::uint8_t flags = 0;    // 1 start arrowhead, 2 end, 4 filled, 8 wide; others kept
    kv_array<kv_point> points; // count >= 2
};

// The display part, filled by polyline_prim_drawable_update and read by the drawing functions. It
// owns the arrowhead arrays, which are freed with it.
struct polyline_disp : kv_pooled {
    std::uint8_t mode = 1;
    std::uint8_t line_type = 0;
    std::uint8_t flags = 0; // copied from the primitive part by each update
    kv_array<gdi::Point> points;
    std::int32_t width = 0;
    gdi::Color color = 0;
    // The array stays allocated when a later update finds the flag cleared, so a non-null pointer
    // does not mean that the arrowhead is wanted. Drawing code has to test the flag as well.
    std::unique_ptr<gdi::Point[]> start_arrow; // three points, made on first need
    std::unique_ptr<gdi::Point[]> end_arrow;
};

polyline_prim* prim(void* p) {
    return static_cast<polyline_prim*>(p);
}
const polyline_prim* prim(const void* p) {
    return static_cast<const polyline_prim*>(p);
}

using rows = kv_point_list_rows<polyline_prim, &polyline_prim::points>;

// As with the polygon, a null *out reports failure, and it is replaced only once the part is
// complete.
void polyline_prim_new(void** out, void*, std::uint16_t count, std::uint16_t flags,
                       const void* first_data, const void*) {
    *out = nullptr;
    if (count < 2 || first_data == nullptr)
        return;
    auto* p = new (std::nothrow) polyline_prim{};
    if (p == nullptr)
        return;
    // On failure the part still belongs to this function, so it is deleted here.
    if (!p->points.assign(static_cast<const kv_point*>(first_data), count)) {
        delete p;
        return;
    }
    // Only the low byte of the flags is kept: 0x0103 is stored as 3.
    p->flags = static_cast<std::uint8_t>(flags);
    *out = p;
}

void polyline_prim_get(const void* p, std::uint16_t* first, std::uint16_t* second,
                       void* first_buffer, void*) {
    const polyline_prim* pl = prim(p);
    // A count the 16-bit parameter cannot say answers 0 and copies nothing.
    const bool fits = pl->points.count <= std::numeric_limits<std::uint16_t>::max();
    if (first != nullptr)
        *first = fits ? static_cast<std::uint16_t>(pl->points.count) : 0;
    // The flags are reported even when the count is too large to be said.
    if (second != nullptr)
        *second = pl->flags;
    // Exactly count points are written, without the closing point that the polygon adds, so the
    // caller's buffer needs room for that many.
    if (first_buffer != nullptr && fits)
        geo_points_copy(pl->points.data(), pl->points.count, static_cast<kv_point*>(first_buffer));
}

int polyline_prim_set(void** p_address, std::uint16_t count, std::uint16_t flags,
                      const void* first_data, const void*) {
    polyline_prim* pl = prim(*p_address);
    if (pl == nullptr)
        return 0;
    // The flags are stored before the points are looked at, so a call with null points changes the
    // flags alone. A call meant to change just the points must pass the present flags again, or
    // they are overwritten.
    pl->flags = static_cast<std::uint8_t>(flags);
    const auto* points = static_cast<const kv_point*>(first_data);
    if (points == nullptr)
        return 0;
    // An equal count reuses the array and cannot run short of memory. A different count of 0 or 1
    // is ignored, because a chain needs two points, though the flags have changed by then.
    if (count == pl->points.count)
        geo_points_copy(points, count, pl->points.data());
    else if (count >= 2)
        pl->points.assign(points, count); // a shortage keeps the old points
    // This value does not show whether the points were accepted.
    return 0;
}

void polyline_prim_free(void* p) {
    delete prim(p);
}

int polyline_prim_copy(void* destination, const void* source) {
    polyline_prim* d = prim(destination);
    const polyline_prim* s = prim(source);
    // The points come first because they can fail: the destination's flags are then still its own,
    // and 0 tells the caller that the copy did not happen.
    if (!d->points.assign(s->points.data(), s->points.count))
        return 0;
    d->flags = s->flags;
    return 1;
}

kv_point polyline_prim_nearest_point(const void* p, const kv_point& query) {
    const auto& pts = prim(p)->points;
    // Without points the answer is KV_FAR in both coordinates, and polyline_prim_distance answers
    // KV_FAR in the same case.
    if (pts.count < 1)
        return {KV_FAR, KV_FAR};
    return geo_polyline_nearest_point(query, pts.count, pts.data());
}

double polyline_prim_distance(const void* p, const void*, kv_view*, const kv_point& query, int) {
    const auto& pts = prim(p)->points;
    return pts.count < 1 ? KV_FAR : geo_polyline_distance(query, pts.count, pts.data());
}

double polyline_prim_measure(const void* p, std::int16_t selector, void* in_out, kv_point* out) {
    const auto& pts = prim(p)->points;
    // Selector 1 returns the length of the chain. Selector 3 reads a double through in_out and
    // writes the point for it to *out. Other selectors have no meaning for an open chain here and
    // give 0.0.
    switch (selector) {
    case 1:
        return geo_polyline_length(pts.count, pts.data());
    case 3:
        if (in_out != nullptr && out != nullptr && pts.count > 0)
            *out =
                geo_polyline_point_at(pts.count, pts.data(), *static_cast<const double*>(in_out));
        // The answer of selector 3 is in *out, and this value is the same whether or not a point
        // was written.
        return 0.0;
    default:
        return 0.0;
    }
}

// Binary and compact: flags, three bytes of padding, the count, the points.
int polyline_write(const void* p, platform::BinaryFile& file, bool compact) {
    const polyline_prim* pl = prim(p);
    // The header takes eight bytes: the flags at offset 0, padding at 1 to 3, the 32-bit count at
    // 4. The tests run from left to right, so their order is the order in the file and must match
    // polyline_read.
    if (!file.write_u8(pl->flags) || type_padding_write(file, 3) == 0 ||
        !file.write_i32(pl->points.count))
        return 0;
    // The two forms share the header and differ in how the points are stored.
    return compact ? geo_points_write_cmp(pl->points.data(), pl->points.count, file)
                   : geo_points_write_bin(pl->points.data(), pl->points.count, file);
}

// The flags are held in a local variable until the points have been read, so a failed read leaves
// the part's flags unchanged.
int polyline_read(void* p, platform::BinaryFile& file, bool compact) {
    std::uint8_t flags = 0;
    std::int32_t count = 0;
    // This also refuses negative counts, which a signed 32-bit field can bring from a damaged
    // file.
    if (!file.read_u8(flags) || type_padding_skip(file, 3) == 0 || !file.read_i32(count) ||
        count < 2)
        return 0;
    // The third argument is the size of one stored point in bytes: 8 in the compact form, 16 in
    // the full one. For 100 points that makes 800 or 1600 bytes after the header.
    if (type_points_read_counted(file, count, compact ? 8 : 16, prim(p)->points) == 0)
        return 0;
    prim(p)->flags = flags;
    return 1;
}

int polyline_prim_write_bin(const void* p, platform::BinaryFile& file) {
    return polyline_write(p, file, false);
}
int polyline_prim_read_bin(void* p, platform::BinaryFile& file, int) {
    return polyline_read(p, file, false);
}
int polyline_prim_write_cmp(const void* p, platform::BinaryFile& file) {
    return polyline_write(p, file, true);
}
int polyline_prim_read_cmp(void* p, platform::BinaryFile& file, int) {
    return polyline_read(p, file, true);
}

int polyline_prim_read_asc(void* p, platform::TextFile& file, int) {
    std::int32_t flags = 0;
    std::int32_t count = 0;
    // The text record opens with "gp", then gives the flags and the count in the order in which
    // polyline_prim_write_asc prints them.
    if (!type_record_open(file, "gp") || !type_read_i32(file, flags) ||
        !type_read_i32(file, count) || count < 2)
        return 0;
    if (type_points_read_asc_counted(file, count, prim(p)->points) == 0)
        return 0;
    // Text flags are read as 32 bits and cut to the low byte, so 259 becomes 3. As in the binary
    // reader, this waits until the points are in.
    prim(p)->flags = static_cast<std::uint8_t>(flags);
    return 1;
}

int polyline_prim_write_asc(const void* p, platform::TextFile& file) {
    const polyline_prim* pl = prim(p);
    // printf answers a negative number on failure, and the && then skips the points. The 8-bit
    // flags are promoted to int, which is what %d expects.
    return file.printf("gp %d %d\n", pl->flags, pl->points.count) >= 0 &&
                   geo_points_write_asc(pl->points.data(), pl->points.count, file, 0) != 0
               ? 1
               : 0;
}

void polyline_prim_drawable_new(void** out, const void*) {
    type_part_alloc<polyline_disp>(out);
}

void polyline_prim_drawable_free(void* d) {
    delete static_cast<polyline_disp*>(d);
}

polyline_disp* disp(void* d) {
    return static_cast<polyline_disp*>(d);
}

using shown = kv_stroked_display<polyline_disp>;

// Arrowheads keep their world size: 3.5 units long, 0.2 (wide: 0.5) of that wide.
constexpr double ARROW_LENGTH = 3.5;
// Relative to the length: a normal arrowhead is 3.5 * 0.2 = 0.7 units wide, a wide one 3.5 * 0.5 =
// 1.75.
constexpr double ARROW_WIDTH = 0.2;
constexpr double ARROW_WIDTH_WIDE = 0.5;
// This bit and the next apply to both arrowheads together; they cannot be set for one end alone.
constexpr std::uint8_t ARROWS_FILLED = 4;
constexpr std::uint8_t ARROWS_WIDE = 8;

// Projects the arrowhead with its tip at `tip` (the first or the last point) of the segment
// from `first` to `second`, making its device array on first need (none when memory is short).
void project_arrow(kv_view* view, kv_point first, kv_point second, std::uint8_t tip_flag,
                   std::uint8_t flags, std::unique_ptr<gdi::Point[]>& out) {
    // The array is kept between updates, so memory is requested at most once for each end as long
    // as that succeeds.
    if (out == nullptr)
        out.reset(new (std::nothrow) gdi::Point[3]);
    // A missing array is no error: the drawing functions skip a null pointer, and the chain itself
    // still appears.
    if (out == nullptr)
        return;
    kv_point head[3];
    const double width = (flags & ARROWS_WIDE) != 0 ? ARROW_WIDTH_WIDE : ARROW_WIDTH;
    // The head is built in world units and projected afterwards, which is why it grows and shrinks
    // with the zoom.
    geo_arrowhead(first, second, ARROW_LENGTH, width, tip_flag, head);
    type_project(view, head, 3, out.get());
}

// The visible part of the chain, clipped to the view's box, projected; the arrowheads come from
// the unclipped end segments.
int polyline_prim_drawable_update(void* d, const void* p, const void* a, kv_view* view) {
    const polyline_prim* pl = prim(p);
    polyline_disp* dd = disp(d);
    const int visible =
        type_clip_project(view, pl->points.data(), pl->points.count, true, dd->points);
    // When no part of the chain is visible the arrowheads are not projected either, and the flags
    // keep their earlier value.
    if (visible == 0)
        return 0;
    dd->flags = pl->flags;
    // The count of the stored points, not of the clipped ones: an arrowhead belongs to the real
    // end of the chain, not to the place where the view cuts it.
    const std::int32_t n = pl->points.count;
    // The 1 puts the tip at the first point of the segment. The test on n keeps items[1] within
    // the array.
    if ((pl->flags & ARROW_START) != 0 && n >= 2)
        project_arrow(view, pl->points.items[0], pl->points.items[1], 1, pl->flags,
                      dd->start_arrow);
    // The last segment runs from n - 2 to n - 1, and the 0 puts the tip at its second point. With
    // two points stored both arrowheads lie on the same segment, one at either end.
    if ((pl->flags & ARROW_END) != 0 && n >= 2)
        project_arrow(view, pl->points.items[n - 2], pl->points.items[n - 1], 0, pl->flags,
                      dd->end_arrow);
    shown::normal_if_own(dd, a, view);
    return visible;
}

// The chain, then the arrowheads: open V shapes with the line's pen, or (flag 4) triangles
// filled in the line colour without outline.
void polyline_figure(gdi::Dc* dc, const void* d) {
    const auto* dd = static_cast<const polyline_disp*>(d);
    gdi::polyline(dc, {dd->points.data(), static_cast<std::size_t>(dd->points.count)});
    // Filled arrowheads need a brush and no pen, so polyline_prim_draw paints them after this
    // callback has run.
    if ((dd->flags & ARROWS_FILLED) != 0)
        return;
    // Walks over both ends with the flag and the array side by side. The pairs hold plain
    // pointers; the display part remains the owner.
    for (const auto& arrow : {std::make_pair(ARROW_START, dd->start_arrow.get()),
                              std::make_pair(ARROW_END, dd->end_arrow.get())}) {
        if ((dd->flags & arrow.first) != 0 && arrow.second != nullptr)
            gdi::polyline(dc, {arrow.second, 3});
    }
}

void polyline_prim_draw(void* d, kv_view* view) {
    const polyline_disp* dd = disp(d);
    if (dd->points.count <= 0)
        return;
    // Draws the chain and any open arrowheads through polyline_figure, using the line's pen.
    type_paint_stroked(view, dd->color, dd->width, dd->line_type, &polyline_figure, dd);
    // Line type 0 leaves out the filled arrowheads, which would otherwise be painted without
    // regard to the pen.
    if ((dd->flags & ARROWS_FILLED) == 0 || dd->line_type == 0)
        return;
    wnd::Window* window = nullptr;
    gdi::Dc* dc = dev_dc_get(view, window);
    // Solid and in the line colour, so that the heads match the chain.
    gdi::Brush* brush = dev_brush_create(view, dd->color, KV_FILL_SOLID, 0);
    // Either one may be missing. If only the device context is, the brush exists already and has
    // to be released before leaving.
    if (dc == nullptr || brush == nullptr) {
        gdi::object_delete(brush);
        return;
    }
    gdi::Object* old_brush = gdi::select_object(dc, brush);
    // The null pen suppresses the outline, which would make the triangles larger by the pen's
    // width. It is a stock object and is therefore not deleted below.
    gdi::Object* old_pen = gdi::select_object(dc, gdi::stock(gdi::StockObject::NullPen));
    for (const auto& arrow : {std::make_pair(ARROW_START, dd->start_arrow.get()),
                              std::make_pair(ARROW_END, dd->end_arrow.get())}) {
        if ((dd->flags & arrow.first) != 0 && arrow.second != nullptr)
            gdi::polygon(dc, {arrow.second, 3});
    }
    // The former objects go back first, because GDI does not allow a brush to be deleted while it
    // is selected into a device context.
    gdi::select_object(dc, old_pen);
    gdi::select_object(dc, old_brush);
    gdi::object_delete(brush);
}

} // namespace

constexpr kv_attr_column kv_polyline_attr_column = attr_column_build(KV_POLYLINE, lineattr_entries);

// There is no prim_contains entry, since an open chain has no inside. Bounds, translation,
// transformation and the list of points come from kv_point_list_rows; reading, writing and copying
// are this file's own because they must carry the flags.
constexpr kv_prim_column kv_polyline_prim_column =
    prim_column_build(KV_POLYLINE, {
                                       .prim_alloc = &type_part_alloc<polyline_prim>,
                                       .prim_new = &polyline_prim_new,
                                       .prim_get = &polyline_prim_get,
                                       .prim_set = &polyline_prim_set,
                                       .prim_free = &polyline_prim_free,
                                       .prim_copy = &polyline_prim_copy,
                                       .prim_bounds = &rows::bounds,
                                       .prim_nearest_point = &polyline_prim_nearest_point,
                                       .prim_distance = &polyline_prim_distance,
                                       .prim_measure = &polyline_prim_measure,
                                       .prim_translate = &rows::translate,
                                       .prim_transform = &rows::transform,
                                       .prim_points = &rows::points,
                                       .prim_write_bin = &polyline_prim_write_bin,
                                       .prim_read_bin = &polyline_prim_read_bin,
                                       .prim_read_asc = &polyline_prim_read_asc,
                                       .prim_write_asc = &polyline_prim_write_asc,
                                       .prim_read_cmp = &polyline_prim_read_cmp,
                                       .prim_write_cmp = &polyline_prim_write_cmp,
                                       .prim_drawable_new = &polyline_prim_drawable_new,
                                       .prim_drawable_free = &polyline_prim_drawable_free,
                                       .prim_drawable_update = &polyline_prim_drawable_update,
                                       .prim_drawable_style = &shown::style,
                                       .prim_draw = &polyline_prim_draw,
                                   });

// Pairs the line attribute, not the polygon's fill attribute, with the primitive part.
constexpr kv_part_layout kv_polyline_layout =
    elem_one_block<kv_line_attr, polyline_prim>(&lineattr_alloc, &type_part_alloc<polyline_prim>);

} // namespace kelvo
