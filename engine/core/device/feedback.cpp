// Feedback on the window: the handles of a selected box, the diamonds of a symbol, the square of
// a vertex, hiding and showing one element, and the world box of the client area.
#include "engine/core/device/device_internal.h"
#include "engine/core/device/device_tools.h"
#include "engine/core/element.h"

#include <algorithm>
#include <cstdlib>

namespace kelvo {

namespace {

constexpr int KV_STATUS_NO_VIEW = 106;
constexpr int KV_HANDLE = 4;         // side of a box handle
constexpr int KV_DIAMOND_RADIUS = 3; // symbol handles
constexpr int KV_POINT_HANDLE = 3;   // half side of a vertex square
constexpr int KV_BOUNDS_MARGIN = 20; // pixels round the client area in dev_view_world_bounds

// Draws on the feedback context in not-xor mode with the black brush, then gives the context
// its raster operation and brush back.
template <class Draw>
void feedback_draw(kv_view* view, Draw draw) {
    gdi::Dc* dc = view != nullptr ? view->feedback_dc : nullptr;
    if (dc == nullptr)
        return;
    const int rop = gdi::set_rop2(dc, gdi::RopNotXor);
    gdi::Object* brush = gdi::select_object(dc, gdi::stock(gdi::StockObject::BlackBrush));
    draw(dc);
    gdi::select_object(dc, brush);
    gdi::set_rop2(dc, rop);
}

// The centres of the eight handles of a box: corners top-left, top-right, bottom-right,
// bottom-left, then middles left, right, top, bottom, each moved by the given offsets.
struct box_frame {
    int left, right, top, bottom, mid_x, mid_y;
};

box_frame frame_of(int x, int y, int width, int height) {
    const int top = height < 1 ? y + height : y;
    const int h = std::abs(height);
    return {x, x + width, top, top + h, x + width / 2, top + h / 2};
}

} // namespace

int dev_box_handles_draw(kv_view* view, int x, int y, int width, int height) {
    const box_frame f = frame_of(x, y, width, height);
    const int half = KV_HANDLE / 2;
    const gdi::Rect squares[8] = {
        {f.left - KV_HANDLE, f.top - KV_HANDLE, f.left, f.top},
        {f.right, f.top - KV_HANDLE, f.right + KV_HANDLE, f.top},
        {f.right, f.bottom, f.right + KV_HANDLE, f.bottom + KV_HANDLE},
        {f.left - KV_HANDLE, f.bottom, f.left, f.bottom + KV_HANDLE},
        {f.mid_x - half, f.top - KV_HANDLE, f.mid_x + half, f.top},
        {f.right, f.mid_y - half, f.right + KV_HANDLE, f.mid_y + half},
        {f.mid_x - half, f.bottom, f.mid_x + half, f.bottom + KV_HANDLE},
        {f.left - KV_HANDLE, f.mid_y - half, f.left, f.mid_y + half},
    };
    feedback_draw(view, [&](gdi::Dc* dc) {
        for (const gdi::Rect& r : squares)
            gdi::rectangle(dc, r.left, r.top, r.right, r.bottom);
    });
    return 1;
}

int dev_symbol_handles_draw(kv_view* view, int x, int y, int width, int height) {
    const box_frame f = frame_of(x, y, width, height);
    const gdi::Point centres[8] = {
        {f.left - 1, f.top - 2},    {f.right + 3, f.top - 2},    {f.right + 3, f.bottom + 2},
        {f.left - 1, f.bottom + 2}, {f.left - 1, f.mid_y},       {f.right + 3, f.mid_y},
        {f.mid_x + 1, f.top - 2},   {f.mid_x + 1, f.bottom + 2},
    };
    feedback_draw(view, [&](gdi::Dc* dc) {
        for (const gdi::Point& c : centres) {
            const gdi::Point diamond[4] = {{c.x, c.y - KV_DIAMOND_RADIUS},
                                           {c.x + KV_DIAMOND_RADIUS, c.y},
                                           {c.x, c.y + KV_DIAMOND_RADIUS},
                                           {c.x - KV_DIAMOND_RADIUS, c.y}};
            gdi::polygon(dc, diamond);
        }
    });
    return 1;
}

int dev_point_handle_draw(kv_view* view, int x, int y) {
    feedback_draw(view, [&](gdi::Dc* dc) {
        gdi::rectangle(dc, x - KV_POINT_HANDLE, y - KV_POINT_HANDLE, x + KV_POINT_HANDLE,
                       y + KV_POINT_HANDLE);
    });
    return 1;
}

int dev_elem_show(kv_view* view, kv_element* element, const kv_rect& box, int mode, int draw_mode) {
    if (mode != 1 && mode != 2)
        return 1;
    if (view == nullptr || elem_is_shown(element) == 0)
        return 0;
    if (mode == 1 && view->base_buffer != nullptr && draw_mode == KV_DRAW_DYNAMIC) {
        copy_from_base(view, device_area(view, box, KV_REDRAW_MARGIN));
        return 1;
    }
    if (mode == 1) {
        // Painted over in the background colour, then styled back without drawing.
        view->hl_current = KV_HL_BACKGROUND;
        elem_style(element, view);
        view->target = display_or_window(view);
        view->draw_mode = KV_DRAW_ALL;
        elem_draw(element, view);
        view->hl_current = view->hl_default;
        elem_style(element, view);
        return 1;
    }
    view->target = display_or_window(view);
    view->draw_mode = KV_DRAW_ALL;
    elem_draw(element, view);
    return 1;
}

namespace {

// The world box of the view, worked out again unless an update pass keeps it.
const kv_world_bounds& world_bounds(const kv_view* view) {
    kv_world_bounds& b = view->kept_bounds;
    if (view->bounds_kept)
        return b;
    const kv_device_point corners[2] = {{view->client_x - KV_BOUNDS_MARGIN,
                                         view->client_y + view->client_height + KV_BOUNDS_MARGIN},
                                        {view->client_x + view->client_width + KV_BOUNDS_MARGIN,
                                         view->client_y - KV_BOUNDS_MARGIN}};
    kv_point world[2];
    geo_points_from_device(corners, 2, view->inverse, world);
    b.first = world[0];
    b.second = world[1];
    b.box = {std::min(world[0].x, world[1].x), std::min(world[0].y, world[1].y),
             std::max(world[0].x, world[1].x), std::max(world[0].y, world[1].y)};
    view->bounds_kept = view->update_depth > 0;
    return b;
}

} // namespace

int dev_view_world_bounds(const kv_view* view, kv_point& first, kv_point& second) {
    if (view == nullptr)
        return KV_STATUS_NO_VIEW;
    const kv_world_bounds& b = world_bounds(view);
    first = b.first;
    second = b.second;
    return 0;
}

int dev_view_world_box(const kv_view* view, kv_rect& box) {
    if (view == nullptr)
        return KV_STATUS_NO_VIEW;
    box = world_bounds(view).box;
    return 0;
}

} // namespace kelvo
