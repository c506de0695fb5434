// KV_DIAGRAM's display rows: the update (planes rebuilt from their files, the box projected, the
// back buffer made), the style of the planes and the grid, and the drawing through the back
// buffer or clipped to the box.
#include "engine/core/attribs.h"
#include "engine/core/device/device_tools.h"
#include "engine/core/device/view.h"
#include "engine/core/element.h"
#include "engine/core/geo_intersect.h"
#include "engine/types/diagram.h"
#include "engine/types/type_paint.h"
#include "platform/gdi/gdi.h"

#include <algorithm>

namespace kelvo {

namespace {

// Keeps and paints the display state of a diagram in three steps: update, style, draw. The update
// takes planes and grid from the primitive, projects the box into d.corner, settles the back
// buffer and the state bits, and ends by calling the style step. That step turns the highlight
// mode and the last entry's colours into background, frame and mode. Drawing works from these
// stored results, so it relies on an earlier update, and it paints through the memory context if
// there is one, else straight to the target.
kv_diagram_disp* disp(void* d) {
    return static_cast<kv_diagram_disp*>(d);
}

void back_buffer_free(kv_diagram_disp& d) {
    // The context goes first: GDI does not delete a bitmap that is still selected into a context,
    // and the buffer's bitmap is not swapped out beforehand.
    if (d.back != nullptr)
        gdi::dc_delete(d.back);
    if (d.bitmap != nullptr)
        gdi::object_delete(d.bitmap);
    d.back = nullptr;
    d.bitmap = nullptr;
    d.back_width = 0;
    d.back_height = 0;
}

// A memory context of the box's device size; kept while the size stays.
void back_buffer_make(kv_diagram_disp& d, kv_view* view, std::int32_t width, std::int32_t height) {
    if (d.back != nullptr && d.back_width == width && d.back_height == height)
        return;
    back_buffer_free(d);
    if (width < 1 || height < 1)
        return;
    d.back = gdi::dc_create_memory(view->window_dc);
    d.bitmap = d.back != nullptr ? gdi::bitmap_create(width, height) : nullptr;
    // After a failure here d.back is null again, and diagram_draw paints straight to the target
    // instead.
    if (d.bitmap == nullptr || gdi::select_object(d.back, d.bitmap) == nullptr) {
        back_buffer_free(d);
        return;
    }
    d.back_width = width;
    d.back_height = height;
}

// The last entry speaks for the whole diagram: its colours style the box and its line attributes
// the grid. Null when there are no entries, so callers must test it.
const kv_diagram_entry* last_entry(const void* a) {
    const auto& entries = static_cast<const kv_diagram_attr*>(a)->entries;
    return entries.count > 0 ? &entries.items[entries.count - 1] : nullptr;
}

gdi::Dc* target_dc(kv_view* view) {
    wnd::Window* window = nullptr;
    return dev_dc_get(view, window);
}

void contents_draw(const kv_diagram_disp& d, kv_view* view) {
    if (d.grid != nullptr)
        elem_draw(d.grid, view);
    elem_list_draw(d.planes, view);
}

void background_paint(const kv_diagram_disp& d, gdi::Dc* dc, int left, int top, int right,
                      int bottom) {
    gdi::Brush* brush = gdi::brush_create_solid(d.background);
    gdi::Pen* pen = gdi::pen_create(gdi::PenSolid, 0, d.frame);
    gdi::Object* old_brush = gdi::select_object(dc, brush);
    gdi::Object* old_pen = gdi::select_object(dc, pen);
    gdi::rectangle(dc, left, top, right, bottom);
    gdi::select_object(dc, old_pen);
    gdi::select_object(dc, old_brush);
    gdi::object_delete(pen);
    gdi::object_delete(brush);
}

} // namespace

void diagram_drawable_new(void** out, const void* p) {
    *out = nullptr;
    auto* d = new (std::nothrow) kv_diagram_disp{};
    if (d == nullptr)
        return;
    const auto* r = static_cast<const kv_diagram_prim*>(p);
    d->planes = r->plane_list;
    d->grid = r->grid;
    *out = d;
}

void diagram_drawable_free(void* d) {
    if (d == nullptr)
        return;
    // Planes and grid are pointers copied from the primitive, so the back buffer is the one thing
    // released with the row.
    back_buffer_free(*disp(d));
    delete disp(d);
}

int diagram_drawable_update(void* dp, const void* pp, const void* a, kv_view* view) {
    kv_diagram_disp& d = *disp(dp);
    // The planes are the diagram's display contents: every update builds them anew from the
    // data files, as the shown data may have changed since.
    auto& r = const_cast<kv_diagram_prim&>(*static_cast<const kv_diagram_prim*>(pp));
    d.planes = r.plane_list;
    d.grid = r.grid;
    kv_rect seen{};
    // A box outside the view ends the update before the data files are read; corners, buffer and
    // state then keep their earlier values.
    if (!type_view_box(view, seen) || geo_box_relation(r.box, seen) == 0)
        return 0;
    const kv_point corners[2] = {{r.box.xmin, r.box.ymax}, {r.box.xmax, r.box.ymin}};
    dev_world_to_device(view, corners, 2, d.corner);
    // Both corner pixels belong to the box, hence the + 1: corners at x 10 and 109 give a width of
    // 100.
    if ((r.display_flags & KV_DIAGRAM_BACK_BUFFER) != 0)
        back_buffer_make(d, view, d.corner[1].x - d.corner[0].x + 1,
                         d.corner[1].y - d.corner[0].y + 1);
    else
        back_buffer_free(d);
    // Bit 0 means filled; bit 1, set below for the trend kind, makes diagram_draw clip to the box.
    // The plain assignment also clears a bit 1 left by an earlier update.
    d.state = (r.display_flags & KV_DIAGRAM_FILLED) != 0 ? 1 : 0;
    const auto& at = *static_cast<const kv_diagram_attr*>(a);
    diagram_planes_from_files(r, at, view);
    // Fetched again because the rebuild can replace the list whose pointer was copied above.
    d.planes = r.plane_list;
    const kv_diagram_entry* last = last_entry(a);
    if (r.kind == KV_DIAGRAM_TREND) {
        d.state |= 2;
        if (r.grid != nullptr && last != nullptr) {
            kv_attribs grid{};
            grid.bytes[KV_LINE_TYPE] = static_cast<std::uint8_t>(last->line_type);
            grid.bytes[KV_LINE_WIDTH] = static_cast<std::uint8_t>(last->line_width);
            grid.bytes[KV_LINE_COLOR] = static_cast<std::uint8_t>(last->line_color);
            elem_attr_set(r.grid, &grid);
        }
    }
    elem_list_update(d.planes, view);
    if (d.grid != nullptr)
        elem_update(d.grid, view);
    diagram_drawable_style(dp, a, view);
    return -2;
}

void diagram_drawable_style(void* dp, const void* a, kv_view* view) {
    kv_diagram_disp& d = *disp(dp);
    const int mode = dev_highlight_type_current(view);
    d.mode = static_cast<std::uint8_t>(mode);
    const kv_diagram_entry* last = last_entry(a);
    // With bit 4 set, frame and background both get the view's background colour, so painting the
    // box wipes it.
    if ((mode & 4) != 0) {
        d.background = dev_background_color_get(view);
        d.frame = d.background;
    } else {
        d.background = (d.state & 1) != 0 && last != nullptr
                           ? dev_color_get(view, static_cast<std::uint8_t>(last->fill_color))
                           : dev_background_color_get(view);
        d.frame = (mode & 2) != 0 || last == nullptr
                      ? dev_highlight_color_get(view)
                      : dev_color_get(view, static_cast<std::uint8_t>(last->line_color));
    }
    // In mode 2 the highlight shows in the frame alone: grid and planes are styled under mode 1,
    // and the view's mode is put back for whatever is styled next.
    if ((mode & (1 | 4)) != 0 || mode == 0) {
        if (d.grid != nullptr)
            elem_style(d.grid, view);
        elem_list_style(d.planes, view);
        return;
    }
    dev_highlight_type_select(view, 1);
    if (d.grid != nullptr)
        elem_style(d.grid, view);
    elem_list_style(d.planes, view);
    dev_highlight_type_select(view, mode);
}

void diagram_draw(void* dp, kv_view* view) {
    kv_diagram_disp& d = *disp(dp);
    gdi::Dc* dc = target_dc(view);
    if (dc == nullptr)
        return;
    const int left = d.corner[0].x;
    const int top = d.corner[0].y;
    // One past the corner pixel, since a GDI rectangle leaves out its right and bottom edges.
    const int right = d.corner[1].x + 1;
    const int bottom = d.corner[1].y + 1;
    if (d.back != nullptr) {
        // The buffer holds the box: its logical coordinates are the view's device ones.
        gdi::set_viewport_origin(d.back, -left, -top);
        background_paint(d, d.back, left, top, right, bottom);
        if (d.mode != 4) {
            // The contents find their context through the view, so the view points at the buffer
            // while they draw and must point back at dc before this method returns.
            dev_dc_set(view, d.back);
            contents_draw(d, view);
            dev_dc_set(view, dc);
        }
        // The source position is left, top rather than 0, 0 because the buffer's viewport origin
        // is shifted: with left 200, logical x 200 is bitmap column 0.
        gdi::bit_blt(dc, left, top, d.back_width, d.back_height, d.back, left, top);
        return;
    }
    // Erasing a diagram erases its box.
    if ((d.state & 1) != 0 || (d.mode & 4) != 0)
        background_paint(d, dc, left, top, right, bottom);
    if ((d.mode & 4) != 0)
        return;
    if ((d.state & 2) == 0) {
        contents_draw(d, view);
        return;
    }
    // Clipped to the box; the clip in force before is put back.
    const gdi::Point origin = gdi::get_viewport_origin(dc);
    // Clip regions are in device pixels, which the viewport origin does not shift, so it is added
    // by hand: left 200 with an origin of 30 clips from 230.
    gdi::Rect clip{left + origin.x, top + origin.y, right + origin.x, bottom + origin.y};
    gdi::Rect before{};
    const bool had_clip = gdi::get_clip_rect(dc, &before);
    if (had_clip) {
        clip = {std::max(clip.left, before.left), std::max(clip.top, before.top),
                std::min(clip.right, before.right), std::min(clip.bottom, before.bottom)};
    }
    if (clip.left >= clip.right || clip.top >= clip.bottom)
        return;
    gdi::Region* region = gdi::region_create_rect(clip.left, clip.top, clip.right, clip.bottom);
    gdi::select_clip_region(dc, region);
    gdi::object_delete(region);
    contents_draw(d, view);
    if (had_clip) {
        gdi::Region* old =
            gdi::region_create_rect(before.left, before.top, before.right, before.bottom);
        gdi::select_clip_region(dc, old);
        gdi::object_delete(old);
    } else {
        gdi::select_clip_region(dc, nullptr);
    }
}

} // namespace kelvo
