/*
 * Turns element geometry and attributes into device drawing in three steps. World points are
 * clipped to the view's box and projected to device points, attributes and the current highlight
 * type are resolved into pen and fill values, and the paint functions draw a caller's figure
 * callback with those values. The resolved values live in the caller's display part, reached
 * through references, so styling has to come before painting. Painting selects its pen and brush
 * into the view's device context and puts the former objects back.
 */
#include "engine/types/type_paint.h"

#include "engine/core/clip.h"

#include <algorithm>
#include <new>
#include <vector>

namespace kelvo {

bool type_view_box(const kv_view* view, kv_rect& box) {
    return dev_view_world_box(view, box) == 0;
}

// Works through a fixed stack block, so no memory is allocated. With n = 150 the rounds take 64,
// 64 and 22 points; n of zero or less writes nothing. The caller provides room for n points in
// out.
void type_project(const kv_view* view, const kv_point* points, std::int32_t n, gdi::Point* out) {
    constexpr std::int32_t BLOCK = 64;
    kv_device_point block[BLOCK];
    for (std::int32_t done = 0; done < n;) {
        const std::int32_t k = std::min(BLOCK, n - done);
        dev_world_to_device(view, points + done, k, block);
        for (std::int32_t i = 0; i < k; ++i)
            out[done + i] = {block[i].x, block[i].y};
        done += k;
    }
}

int type_clip_project(const kv_view* view, const kv_point* points, std::int32_t n, bool open,
                      kv_array<gdi::Point>& out) {
    kv_rect box{};
    if (!type_view_box(view, box))
        return 0;
    int visible = 0;
    try {
        std::vector<kv_point> clipped;
        visible = clip_polyline(points, n, clipped, box, open ? 1 : 0);
        if (visible == 0)
            return 0;
        // A nonzero result with an empty clipped array means the input points are used as they
        // are, without a copy.
        const kv_point* source = clipped.empty() ? points : clipped.data();
        const auto m = clipped.empty() ? n : static_cast<std::int32_t>(clipped.size());
        // A closed outline needs one slot more: m = 5 gives 6, and slot 5 later receives a copy of
        // slot 0.
        const std::int32_t total = open ? m : m + 1;
        if (out.count != total && !out.resize(total)) {
            out.resize(0);
            return visible;
        }
        type_project(view, source, m, out.data());
        if (!open && m > 0)
            out.items[m] = out.items[0];
    } catch (const std::bad_alloc&) {
        out.resize(0);
    }
    return visible;
}

// The struct is const but its members are references, so these assignments write into the display
// part.
void type_pen_normal(const kv_view* view, const kv_pen_fields& pen, const kv_own_pen& own) {
    pen.line_type = own.line_type;
    pen.width = own.width;
    pen.color = dev_color_get(view, own.color_index);
}

// The order of the tests sets the priority: the own look wins over the background colour, and both
// win over the single highlight bits. Mode 18 (2 + 16) takes the highlight colour and width but
// keeps the element's own line type.
void type_style_stroked(const kv_view* view, const kv_pen_fields& pen, const kv_own_pen& own) {
    const int mode = dev_highlight_type_current(view);
    pen.mode = static_cast<std::uint8_t>(mode);
    if ((mode & KV_HL_OWN) != 0) {
        type_pen_normal(view, pen, own);
    } else if ((mode & KV_HL_BACKGROUND) != 0) {
        pen.color = dev_background_color_get(view);
    } else {
        pen.color = (mode & KV_HL_COLOR) != 0 ? dev_highlight_color_get(view)
                                              : dev_color_get(view, own.color_index);
        pen.line_type = (mode & KV_HL_STYLE) != 0 ? static_cast<std::uint8_t>(dev_hl_type_get(view))
                                                  : own.line_type;
        pen.width = (mode & KV_HL_WIDTH) != 0 ? dev_hl_width_get(view) : own.width;
    }
}

void type_style_filled(const kv_view* view, const kv_pen_fields& pen, const kv_own_pen& own,
                       gdi::Color& fill_color, std::uint8_t fill_color_index) {
    // Must run first, because it stores the mode that the fill colour test reads.
    type_style_stroked(view, pen, own);
    // Only the background bit without the own bit erases the fill: mode 4 matches, while mode 5
    // keeps the indexed colour, as the stroked rule does.
    fill_color = (pen.mode & (KV_HL_OWN | KV_HL_BACKGROUND)) == KV_HL_BACKGROUND
                     ? dev_background_color_get(view)
                     : dev_color_get(view, fill_color_index);
}

void type_paint_stroked(kv_view* view, gdi::Color color, std::int32_t width, std::uint8_t line_type,
                        kv_figure_fn figure, const void* d) {
    wnd::Window* window = nullptr;
    gdi::Dc* dc = dev_dc_get(view, window);
    if (dc == nullptr || line_type == 0)
        return;
    // The view keeps the pen for the next elements of the same look.
    gdi::Pen* pen = dev_pen_get(view, color, width, line_type);
    if (pen == nullptr)
        return;
    gdi::Object* old = gdi::select_object(dc, pen);
    figure(dc, d);
    gdi::select_object(dc, old);
}

void type_paint_filled(kv_view* view, const kv_fill_paint& paint, kv_figure_fn figure,
                       const void* d) {
    wnd::Window* window = nullptr;
    gdi::Dc* dc = dev_dc_get(view, window);
    if (dc == nullptr)
        return;
    // A pattern brush sets the text colour and may set the raster operation: both are saved.
    const gdi::Color text_color = gdi::get_text_color(dc);
    // Read before the brush is created, so that the values put back are those from before any
    // change by it.
    const int rop = gdi::get_rop2(dc);
    // The view keeps the pen for the next elements of the same look.
    gdi::Pen* pen = dev_pen_get(view, paint.line_color, paint.line_width, paint.line_type);
    gdi::Object* old_pen = pen != nullptr ? gdi::select_object(dc, pen) : nullptr;
    gdi::Brush* brush =
        dev_brush_create(view, paint.fill_color, paint.fill_style, paint.fill_index);
    // A fill style without a brush paints no fill.
    gdi::Object* old_brush =
        gdi::select_object(dc, brush != nullptr ? static_cast<gdi::Object*>(brush)
                                                : gdi::stock(gdi::StockObject::NullBrush));
    figure(dc, d);
    gdi::set_rop2(dc, rop);
    gdi::set_text_color(dc, text_color);
    const bool view_brush =
        paint.fill_style == KV_FILL_PATTERN || paint.fill_style == KV_FILL_PATTERN_MASK;
    // The brush has to leave the device context before it is deleted, since GDI does not delete a
    // selected object.
    if (old_brush != nullptr)
        gdi::select_object(dc, old_brush);
    if (brush != nullptr && !view_brush)
        gdi::object_delete(brush);
    // Masked patterns paint only their 0-bits: the outline is drawn again over them, except in
    // not-xor feedback, where a second pass would take it away again.
    if (paint.fill_style == KV_FILL_PATTERN_MASK && rop != gdi::RopNotXor) {
        // The null brush leaves the interior alone, so this pass adds just the outline, with the
        // pen that is still selected.
        gdi::Object* before = gdi::select_object(dc, gdi::stock(gdi::StockObject::NullBrush));
        figure(dc, d);
        if (before != nullptr)
            gdi::select_object(dc, before);
    }
    if (old_pen != nullptr)
        gdi::select_object(dc, old_pen);
}

void type_paint_markers(kv_view* view, const kv_device_point* points, std::int32_t count,
                        int marker_type, gdi::Color color) {
    wnd::Window* window = nullptr;
    gdi::Dc* dc = dev_dc_get(view, window);
    if (dc == nullptr || points == nullptr || count <= 0)
        return;
    int n = 0;
    const kv_device_point* shape = dev_marker_shape_get(view, marker_type, n);
    if (shape == nullptr || n <= 0) {
        dev_pixels_draw(dc, points, count, false, color);
        return;
    }
    kv_device_point walk[KV_MARKER_OFFSETS];
    // Limits the copy to the size of walk.
    n = std::min(n, KV_MARKER_OFFSETS);
    for (std::int32_t i = 0; i < count; ++i) {
        std::copy(shape, shape + n, walk);
        // Slot 0 carries the marker's position and the remaining slots the offsets from the shape,
        // so one call draws one marker.
        walk[0] = points[i];
        dev_pixels_draw(dc, walk, n, true, color);
    }
}

} // namespace kelvo
