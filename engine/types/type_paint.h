// What the element types share for showing their display parts: the view's world box, the
// style resolution of stroked and filled types, the painting of filled figures and of point
// markers. Everything selected into a device context is selected back and deleted (pattern
// brushes of fill styles 2 and 4 and the pens of stroked paints belong to the view and stay).
#pragma once

#include "engine/core/device/device_tools.h"
#include "engine/core/fillattr.h"
#include "engine/core/geometry.h"
#include "engine/core/lineattr.h"
#include "engine/types/type_io.h"
#include "platform/gdi/gdi.h"

#include <cstdint>

namespace kelvo {

// Draws a figure of the display part d with what is selected into the device context.
using kv_figure_fn = void (*)(gdi::Dc* dc, const void* d);

// The world box the view covers (its client area and a margin of 20 pixels); false without view.
bool type_view_box(const kv_view* view, kv_rect& box);

// Projects n world points with the view's current mapping into device points of the drawing
// layer (dev_world_to_device, saturating).
void type_project(const kv_view* view, const kv_point* points, std::int32_t n, gdi::Point* out);

// Clips the n points (an open chain, or a closed outline when `open` is false) to the view's box
// and projects the visible part into `out`, a closed outline with its first point repeated at
// the end. Answers the clipper's result, 0 when nothing is visible (out untouched); when memory
// is short `out` is left empty, so nothing is painted.
int type_clip_project(const kv_view* view, const kv_point* points, std::int32_t n, bool open,
                      kv_array<gdi::Point>& out);

// The pen fields of a display part, as references into it.
struct kv_pen_fields {
    std::uint8_t& mode; // the highlight type the values were resolved under
    std::uint8_t& line_type;
    std::int32_t& width;
    gdi::Color& color;
};

// The element's own pen: line type, width and colour index of its attribute part.
struct kv_own_pen {
    std::uint8_t line_type;
    std::uint8_t width;
    std::uint8_t color_index;
};

// The own pen of the line attribute part and of the line-and-fill attribute part.
inline kv_own_pen type_own_line_pen(const void* a) {
    const auto* la = static_cast<const kv_line_attr*>(a);
    return {la->line_type, la->line_width, la->line_color};
}
inline kv_own_pen type_own_fill_pen(const void* a) {
    const auto* fa = static_cast<const kv_fill_attr*>(a);
    return {fa->line_type, fa->line_width, fa->line_color};
}

// The normal style, which an update resolves when the mode has bit 1 (so that an element is
// drawable after an update alone): line type and width of the part, the colour of its index.
void type_pen_normal(const kv_view* view, const kv_pen_fields& pen, const kv_own_pen& own);

// Style resolution of a stroked type for the view's current highlight type (stored as the mode):
// bit 1 the own look; else bit 4 the background colour (line type and width kept); else the
// highlight colour (bit 2), line style (bit 8) and width (bit 16) where their bits are set and
// the own values elsewhere.
void type_style_stroked(const kv_view* view, const kv_pen_fields& pen, const kv_own_pen& own);

// The same for a filled type: its fill colour is the one of its fill colour index in every mode
// except erasing (bit 4), where line and fill colour both become the background colour.
void type_style_filled(const kv_view* view, const kv_pen_fields& pen, const kv_own_pen& own,
                       gdi::Color& fill_color, std::uint8_t fill_color_index);

// Paints the display part's figure with the pen of colour, width and line type (the view's kept
// pen, selected back afterwards); line type 0 paints nothing.
void type_paint_stroked(kv_view* view, gdi::Color color, std::int32_t width, std::uint8_t line_type,
                        kv_figure_fn figure, const void* d);

// Paints the display part's filled figure (polygon, ellipse, pie or chord): the pen and the fill
// brush selected, the figure, text colour and raster operation restored (a pattern brush changes
// them), the brush deselected (and deleted unless it is a view's pattern brush, fill styles 2 and
// 4); with fill style 4 outside not-xor drawing the figure once more with the null brush for its
// outline; the pen deselected and deleted.
struct kv_fill_paint {
    gdi::Color line_color;
    std::int32_t line_width;
    std::uint8_t line_type;
    gdi::Color fill_color;
    std::uint8_t fill_style;
    std::uint8_t fill_index;
};
void type_paint_filled(kv_view* view, const kv_fill_paint& paint, kv_figure_fn figure,
                       const void* d);

// Paints the marker figure of the type at each device point (one pixel per point for a type
// without a figure). The figure's offsets are walked on a copy, the first replaced by the point.
void type_paint_markers(kv_view* view, const kv_device_point* points, std::int32_t count,
                        int marker_type, gdi::Color color);

// Display rows shared by the stroked types (line attribute part), whose display part Disp has
// the fields mode, line_type, width and color.
template <class Disp>
struct kv_stroked_display {
    static kv_pen_fields pen(void* d) {
        auto* x = static_cast<Disp*>(d);
        return {x->mode, x->line_type, x->width, x->color};
    }
    // The normal style when the mode has bit 1, at the end of an update.
    static void normal_if_own(void* d, const void* a, const kv_view* view) {
        if ((static_cast<Disp*>(d)->mode & KV_HL_OWN) != 0)
            type_pen_normal(view, pen(d), type_own_line_pen(a));
    }
    static void style(void* d, const void* a, kv_view* view) {
        type_style_stroked(view, pen(d), type_own_line_pen(a));
    }
};

// Display rows shared by the filled types (line-and-fill attribute part), whose display part
// Disp has the fields mode, line_type, line_width, line_color, fill_style, fill_index and
// fill_color.
template <class Disp>
struct kv_filled_display {
    static kv_pen_fields pen(void* d) {
        auto* x = static_cast<Disp*>(d);
        return {x->mode, x->line_type, x->line_width, x->line_color};
    }
    // Fill colour, fill index and fill style follow the attribute part at every update; the pen
    // only under mode bit 1.
    static void refresh(void* d, const void* a, const kv_view* view) {
        auto* x = static_cast<Disp*>(d);
        const auto* fa = static_cast<const kv_fill_attr*>(a);
        x->fill_color = dev_color_get(view, fa->fill_color);
        x->fill_index = fa->fill_index;
        x->fill_style = fa->fill_style;
        if ((x->mode & KV_HL_OWN) != 0)
            type_pen_normal(view, pen(d), type_own_fill_pen(a));
    }
    static void style(void* d, const void* a, kv_view* view) {
        type_style_filled(view, pen(d), type_own_fill_pen(a), static_cast<Disp*>(d)->fill_color,
                          static_cast<const kv_fill_attr*>(a)->fill_color);
    }
    static kv_fill_paint paint(const void* d) {
        const auto* x = static_cast<const Disp*>(d);
        return {x->line_color, x->line_width, x->line_type,
                x->fill_color, x->fill_style, x->fill_index};
    }
};

} // namespace kelvo
