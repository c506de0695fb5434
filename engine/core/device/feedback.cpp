// Feedback on the window: the handles of a selected box, the diamonds of a symbol, the square of
// a vertex, hiding and showing one element, and the world box of the client area.
#include "engine/core/device/device_internal.h"
#include "engine/core/device/device_tools.h"
#include "engine/core/element.h"
#include "platform/base/numeric.h"

#include <algorithm>
#include <cmath>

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

// A device coordinate moved by an offset. Coordinates of boxes far outside the window sit at the
// ends of the int range; a handle beside them stays there instead of wrapping round.
int at(int v, double offset) {
    return platform::trunc_sat<int>(static_cast<double>(v) + offset);
}

// The centres of the eight handles of a box: corners top-left, top-right, bottom-right,
// bottom-left, then middles left, right, top, bottom, each moved by the given offsets.
struct box_frame {
    int left, right, top, bottom, mid_x, mid_y;
};

box_frame frame_of(int x, int y, int width, int height) {
    const int top = height < 1 ? at(y, height) : y;
    const int h = platform::trunc_sat<int>(std::fabs(static_cast<double>(height)));
    return {x, at(x, width), top, at(top, h), at(x, width / 2), at(top, h / 2)};
}

} // namespace

int dev_box_handles_draw(kv_view* view, int x, int y, int width, int height) {
    const box_frame f = frame_of(x, y, width, height);
    const int half = KV_HANDLE / 2;
    const int k = KV_HANDLE;
    const gdi::Rect squares[8] = {
        {at(f.left, -k), at(f.top, -k), f.left, f.top},
        {f.right, at(f.top, -k), at(f.right, k), f.top},
        {f.right, f.bottom, at(f.right, k), at(f.bottom, k)},
        {at(f.left, -k), f.bottom, f.left, at(f.bottom, k)},
        {at(f.mid_x, -half), at(f.top, -k), at(f.mid_x, half), f.top},
        {f.right, at(f.mid_y, -half), at(f.right, k), at(f.mid_y, half)},
        {at(f.mid_x, -half), f.bottom, at(f.mid_x, half), at(f.bottom, k)},
        {at(f.left, -k), at(f.mid_y, -half), f.left, at(f.mid_y, half)},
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
        {at(f.left, -1), at(f.top, -2)},   {at(f.right, 3), at(f.top, -2)},
        {at(f.right, 3), at(f.bottom, 2)}, {at(f.left, -1), at(f.bottom, 2)},
        {at(f.left, -1), f.mid_y},         {at(f.right, 3), f.mid_y},
        {at(f.mid_x, 1), at(f.top, -2)},   {at(f.mid_x, 1), at(f.bottom, 2)},
    };
    feedback_draw(view, [&](gdi::Dc* dc) {
        for (const gdi::Point& c : centres) {
            const int r = KV_DIAMOND_RADIUS;
            const gdi::Point diamond[4] = {
                {c.x, at(c.y, -r)}, {at(c.x, r), c.y}, {c.x, at(c.y, r)}, {at(c.x, -r), c.y}};
            gdi::polygon(dc, diamond);
        }
    });
    return 1;
}

int dev_point_handle_draw(kv_view* view, int x, int y) {
    feedback_draw(view, [&](gdi::Dc* dc) {
        const int k = KV_POINT_HANDLE;
        gdi::rectangle(dc, at(x, -k), at(y, -k), at(x, k), at(y, k));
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
