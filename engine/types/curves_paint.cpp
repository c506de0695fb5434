// KV_CURVES on the device: the colours by highlight type, and the painting of lines, markers,
// bars with their 3-D faces, histogram segments, pies and texts, clipped to the element's box.
#include "engine/core/device/device_tools.h"
#include "engine/core/device/view.h"
#include "engine/types/curves.h"
#include "engine/types/text_render.h"
#include "engine/types/type_paint.h"

#include <span>

namespace kelvo {

namespace {

// The paint helpers hand the figure on as an untyped pointer, so each callback must be paired with
// the type it casts to. The figures are locals of the caller and must not be kept after the call.
struct polygon_figure {
    const gdi::Point* points;
    std::size_t count;
};

void polyline_figure(gdi::Dc* dc, const void* f) {
    const auto* p = static_cast<const polygon_figure*>(f);
    gdi::polyline(dc, {p->points, p->count});
}

void polygon_paint(gdi::Dc* dc, const void* f) {
    const auto* p = static_cast<const polygon_figure*>(f);
    gdi::polygon(dc, {p->points, p->count});
}

void bar_figure(gdi::Dc* dc, const void* f) {
    const auto* b = static_cast<const kv_curves_bar*>(f);
    gdi::rectangle(dc, b->left, b->top, b->right, b->bottom);
}

void pie_figure(gdi::Dc* dc, const void* f) {
    const auto* s = static_cast<const kv_curves_slice*>(f);
    gdi::pie(dc, s->left, s->top, s->right, s->bottom, s->xs, s->ys, s->xe, s->ye);
}

void ellipse_figure(gdi::Dc* dc, const void* f) {
    const auto* s = static_cast<const kv_curves_bar*>(f);
    gdi::ellipse(dc, s->left, s->top, s->right, s->bottom);
}

kv_fill_paint fill_of(const kv_curves_ditem& it) {
    return {it.line_color, it.line_width, it.line_type,
            it.fill_color, it.fill_style, it.fill_index};
}

// The two visible side faces of a 3-D bar.
void bar_faces(kv_view* view, const kv_curves_ditem& it, const kv_curves_bar& b) {
    // The depth grows with the bar's width: a bar 100 pixels wide with depth 5 gives 500, thus
    // faces reaching 21 pixels right and 12 up after truncation.
    const double d = static_cast<double>(b.right - b.left) * it.fill_depth;
    const auto dx = static_cast<std::int32_t>(0.0433 * d);
    const auto dy = static_cast<std::int32_t>(0.025 * d);
    const gdi::Point top[4] = {
        {b.left, b.top}, {b.right, b.top}, {b.right + dx, b.top - dy}, {b.left + dx, b.top - dy}};
    // A GDI rectangle leaves out its right and bottom edge, so the last painted column and row are
    // one less, and the side face starts there to join without a gap.
    const gdi::Point side[4] = {{b.right - 1, b.top},
                                {b.right - 1, b.bottom - 1},
                                {b.right + dx, b.bottom - 1 - dy},
                                {b.right + dx, b.top - dy}};
    const polygon_figure t{top, 4};
    const polygon_figure s{side, 4};
    type_paint_filled(view, fill_of(it), &polygon_paint, &t);
    type_paint_filled(view, fill_of(it), &polygon_paint, &s);
}

void values_paint(kv_curves_ditem& it, kv_view* view) {
    if ((it.kind & (KV_CURVES_POINTS | KV_CURVES_LINES | KV_CURVES_XY)) != 0) {
        if ((it.kind & (KV_CURVES_LINES | KV_CURVES_XY)) != 0 && it.values > 0) {
            // Both tests are needed. The background highlight sets a fill style on every curve,
            // including those whose area was never closed, and these must still be drawn as open
            // lines.
            if (it.fill_style != 0 && it.closing == 2) {
                const polygon_figure f{it.points.data(),
                                       static_cast<std::size_t>(it.values + it.closing)};
                type_paint_filled(view, fill_of(it), &polygon_paint, &f);
            } else {
                const polygon_figure f{it.points.data(), static_cast<std::size_t>(it.values)};
                type_paint_stroked(view, it.line_color, it.line_width, it.line_type,
                                   &polyline_figure, &f);
            }
        }
        // Markers come after the line or area of the same curve so that they stay visible on top
        // of it.
        if ((it.kind & KV_CURVES_POINTS) != 0) {
            for (std::int32_t i = 0; i < it.values; ++i) {
                const kv_device_point at{it.points.items[i].x, it.points.items[i].y};
                type_paint_markers(view, &at, 1, it.marker_type, it.marker_color);
            }
        }
        return;
    }
    if ((it.kind & (KV_CURVES_BARS | KV_CURVES_HISTO)) != 0) {
        const bool faces = (it.kind & KV_CURVES_BARS) != 0 && it.fill_shape == 16;
        for (std::int32_t i = 0; i < it.values; ++i) {
            // Each bar is finished with its faces before the next one starts, so a later bar
            // covers the faces of an earlier one where they overlap.
            type_paint_filled(view, fill_of(it), &bar_figure, &it.bars.items[i]);
            if (faces)
                bar_faces(view, it, it.bars.items[i]);
        }
        return;
    }
    if ((it.kind & KV_CURVES_PIE) != 0) {
        for (std::int32_t i = 0; i < it.values; ++i) {
            // GDI draws a full ellipse when the start and end points of a pie coincide, so a slice
            // without sweep has to be left out.
            if (it.slices.items[i].drawn != 0)
                type_paint_filled(view, fill_of(it), &pie_figure, &it.slices.items[i]);
        }
    }
}

// 3-D pies stand on their own shadow: each pie's ellipse shifted down by the depth, painted in
// curve 1's colours before any slice.
void pie_shadows(kv_curves_disp& d, kv_view* view) {
    // Curve 1 alone is enough here, since all slices of one pie share the same box. The shadows of
    // every pie are done before any slice, so none can cover a slice.
    if (!d.pies_3d || d.count < 2 || (d.item[1].kind & KV_CURVES_PIE) == 0)
        return;
    const kv_curves_ditem& it = d.item[1];
    // The depth is a fifth of the radius, converted from world units to pixels: a radius of 20
    // gives 4 units.
    const double depth = std::fabs(geo_matrix_scale_length(0.2 * d.radius, d.view));
    const auto dy = static_cast<std::int32_t>(depth);
    for (std::int32_t i = 0; i < it.values; ++i) {
        const kv_curves_slice& s = it.slices.items[i];
        const kv_curves_bar shadow{s.left, s.top + dy, s.right, s.bottom + dy};
        type_paint_filled(view, fill_of(it), &ellipse_figure, &shadow);
    }
}

void texts_paint(kv_curves_ditem& it, kv_view* view, gdi::Dc* dc) {
    if (it.texts_used < 1)
        return;
    // Text positions are kept in world units, unlike the bars and points, so the view's matrix is
    // needed again when painting.
    const kv_matrix* to_device = dev_matrix_get(view);
    if (to_device == nullptr)
        return;
    gdi::Pen* pen = dev_pen_create(view, it.text_color, 0, 1);
    gdi::Object* old_pen = pen != nullptr ? gdi::select_object(dc, pen) : nullptr;
    const gdi::Color old_color = gdi::set_text_color(dc, it.text_color);
    const int old_mode = gdi::set_bk_mode(dc, gdi::BkTransparent);
    text_labels_draw(it.font, view, it.texts_used, it.texts.data(), it.text_at.data(), it.text_size,
                     it.text_size * 0.5F, 1.5F, 11, *to_device, dc);
    gdi::set_text_color(dc, old_color);
    gdi::set_bk_mode(dc, old_mode);
    // The old pen goes back into the device context first, because a GDI object must not be
    // deleted while it is selected.
    if (pen != nullptr) {
        gdi::select_object(dc, old_pen);
        gdi::object_delete(pen);
    }
}

} // namespace

void curves_style(kv_curves_disp& d, const kv_curves_attr& a, kv_view* view) {
    const int mode = dev_highlight_type_current(view);
    for (std::int32_t k = 0; k < d.count; ++k) {
        kv_curves_ditem& it = d.item[k];
        const kv_curves_entry& e = curves_entry(a, k);
        it.mode = static_cast<std::uint8_t>(mode);
        // The fill style is taken from the entry again each time, so that leaving the background
        // highlight restores it.
        it.fill_style = e.fill_style;
        it.line_color = dev_color_get(view, e.line_color);
        it.fill_color = dev_color_get(view, e.fill_color);
        it.marker_color = dev_color_get(view, e.marker_color);
        it.text_color = dev_color_get(view, e.text_color);
        // Everything takes the background colour, which erases the element when it is painted in
        // this mode. The colour highlight below leaves the fill colour as it is.
        if (mode == KV_HL_BACKGROUND) {
            it.line_color = it.fill_color = it.marker_color = it.text_color =
                dev_background_color_get(view);
            it.fill_style = 1;
        } else if (mode == KV_HL_COLOR) {
            it.line_color = it.marker_color = it.text_color = dev_highlight_color_get(view);
        }
    }
}

void curves_paint(kv_curves_disp& d, kv_view* view) {
    wnd::Window* window = nullptr;
    gdi::Dc* dc = dev_dc_get(view, window);
    if (dc == nullptr || !d.computed)
        return;
    gdi::Rect before{};
    // The clip area found here is remembered so that the caller's clipping can be put back after
    // the curves.
    const bool clipped = gdi::get_clip_rect(dc, &before);
    gdi::Region* region =
        gdi::region_create_rect(d.clip.left, d.clip.top, d.clip.right, d.clip.bottom);
    if (region != nullptr) {
        // GDI works with a copy of the region, so it can be deleted as soon as it is selected.
        gdi::select_clip_region(dc, region);
        gdi::object_delete(region);
    }
    pie_shadows(d, view);
    // Item 0 is the x axis and has no values to draw. The ascending order paints planes set
    // further back first, so the front curve ends up on top.
    for (std::int32_t k = 1; k < d.count; ++k)
        values_paint(d.item[k], view);
    // The texts go after the clip: the x labels stand below the box.
    if (clipped) {
        gdi::Region* old =
            gdi::region_create_rect(before.left, before.top, before.right, before.bottom);
        gdi::select_clip_region(dc, old);
        if (old != nullptr)
            gdi::object_delete(old);
    } else {
        // There was no clip area before, and selecting none removes the one set for the box.
        gdi::select_clip_region(dc, nullptr);
    }
    // This loop starts at 0, since the x labels are the texts of item 0.
    for (std::int32_t k = 0; k < d.count; ++k)
        texts_paint(d.item[k], view, dc);
}

} // namespace kelvo
