// The view record's life cycle, binding to windows, its device contexts and its transforms.
#include "engine/core/device/view.h"

#include "engine/core/device/device_tools.h"
#include "platform/base/numeric.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

namespace kelvo {

namespace {

// The brush of geometric pens, shared by all views and changed by every pen made.
kv_logbrush geometric_pen_brush;

// Each brush goes before the bitmap it belongs with, and the slots are cleared so that a later
// pass cannot delete the same objects twice.
void patterns_delete(kv_view* view) {
    for (int i = 0; i < KV_NPATTERNS; ++i) {
        gdi::object_delete(view->pattern_brushes[static_cast<std::size_t>(i)]);
        gdi::object_delete(view->pattern_bitmaps[static_cast<std::size_t>(i)]);
        view->pattern_brushes[static_cast<std::size_t>(i)] = nullptr;
        view->pattern_bitmaps[static_cast<std::size_t>(i)] = nullptr;
    }
}

} // namespace

// Makes a view without window or contexts; the client size starts as the whole screen until a
// window is assigned or resized. The old value of the caller's pointer is overwritten, not freed.
// The new view belongs to the caller, who gives it to view_ctx_free.
int view_ctx_new(kv_view*& view) {
    auto v = std::make_unique<kv_view>();
    v->thin_pen = kv_logpen{0, 1, 1};
    geometric_pen_brush = kv_logbrush{};
    v->geometric_pen_brush = &geometric_pen_brush;
    v->line_styles = kv_line_styles.data();
    const gdi::Size screen = wnd::screen_size();
    v->client_width = screen.cx;
    v->client_height = screen.cy;
    // Points into the record itself, so a kv_view copied by value would go on using the matrix of
    // the first one.
    v->current = &v->matrix;
    engine_font_table_get(v->fonts);
    view = v.release();
    return 1;
}

int view_ctx_free(kv_view*& view) {
    if (view == nullptr)
        return 0;
    // The caller's pointer is cleared at once, so a second call with the same variable answers 0
    // instead of freeing twice.
    std::unique_ptr<kv_view> v(view);
    view = nullptr;
    // A palette cannot be deleted while it is selected. Selecting the saved one back hands out the
    // view's own, and this must happen before the window context is released below.
    if (v->saved_palette != nullptr && v->window_dc != nullptr)
        gdi::object_delete(gdi::select_palette(v->window_dc, v->saved_palette, false));
    if (v->window != nullptr)
        v->window->release_dc(v->window_dc);
    dev_memdc_delete(v->base_buffer);
    dev_memdc_delete(v->display_buffer);
    patterns_delete(v.get());
    // Pens and fonts handed out by dev_pen_get and dev_font_get are deleted here and not by their
    // callers, so none may be in use any more.
    for (kv_kept_pen& kept : v->kept_pens)
        gdi::object_delete(kept.pen);
    for (kv_kept_font& kept : v->kept_fonts)
        gdi::object_delete(kept.font);
    gdi::logpalette_free(v->log_palette);
    return 1;
}

// Binds the view to a window and fetches its context, which view_ctx_free gives back. All three
// set-up steps run even when one fails; the answer is 1 only if each gave 1, and after a 0 the
// view still holds the window.
int dev_view_form(kv_view* view, wnd::Window* window, std::string_view color_dir) {
    if (view == nullptr || window == nullptr)
        return 0;
    view->window = window;
    view->window_dc = window->dc();
    // Feedback goes straight to the window, even when drawing is sent to a display buffer.
    view->feedback_dc = view->window_dc;
    const int target = dev_target_reset(view);
    const int colors = dev_colors_load(view, color_dir);
    const int patterns = dev_patterns_create(view);
    return target == 1 && colors == 1 && patterns == 1 ? 1 : 0;
}

// Takes a context from the caller instead of asking the window, and draws to it directly without
// looking for a display buffer. The view takes over the palette record and frees it later.
int dev_view_init(kv_view* view, wnd::Window* window, gdi::Dc* dc, gdi::LogPalette* palette,
                  int count, const gdi::Color* colors) {
    if (view == nullptr)
        return 0;
    view->window = window;
    // Handing in the record the view already holds must not free it, since it is used again right
    // below.
    if (palette != view->log_palette) {
        gdi::logpalette_free(view->log_palette);
        view->log_palette = palette;
    }
    view->window_dc = dc;
    view->target = dc;
    const int table = dev_color_table_set(view, palette, count, colors);
    const int patterns = dev_patterns_create(view);
    return table == 1 && patterns == 1 ? 1 : 0;
}

int dev_view_assign(kv_view* view, wnd::Window* window) {
    if (view == nullptr || window == nullptr)
        return 0;
    const gdi::Rect client = window->client_rect();
    view->window = window;
    // The palette is selected only while none is saved. A second assignment would otherwise save
    // the view's own palette as the one to go back to.
    if (view->saved_palette == nullptr && view->window_dc != nullptr) {
        gdi::Palette* own = gdi::palette_create(view->log_palette);
        // The view's palette goes when the saved one is selected back (release, free).
        view->saved_palette = gdi::select_palette(view->window_dc, own, true);
        // Nothing was replaced, so the new palette is not in use and is deleted here; the next
        // assignment tries again.
        if (view->saved_palette == nullptr)
            gdi::object_delete(own);
    }
    gdi::realize_palette(view->window_dc);
    view->client_x = client.left;
    view->client_y = client.top;
    view->client_width = client.right - client.left;
    view->client_height = client.bottom - client.top;
    view->planes = gdi::device_caps(view->window_dc).planes;
    view_bounds_changed(view);
    return 1;
}

int dev_view_release(kv_view* view) {
    if (view == nullptr || view->window == nullptr)
        return 0;
    if (view->saved_palette != nullptr)
        gdi::object_delete(gdi::select_palette(view->target, view->saved_palette, false));
    return 1;
}

int dev_view_resize(kv_view* view, int flags) {
    if (view == nullptr || view->window == nullptr || view->target == nullptr)
        return 0;
    const gdi::Rect client = view->window->client_rect();
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    // Each flag bit tells whether that buffer is wanted. The new size is passed along because the
    // view still holds the old one at this point.
    dev_memdc_resize(view, view->base_buffer, (flags & KV_BUFFER_BASE) != 0, width, height);
    dev_memdc_resize(view, view->display_buffer, (flags & KV_BUFFER_DISPLAY) != 0, width, height);
    view->client_width = width;
    view->client_height = height;
    view->client_x = 0;
    view->client_y = 0;
    view->planes = gdi::device_caps(view->window_dc).planes;
    view_bounds_changed(view);
    return 1;
}

// Sends drawing to the display buffer when there is one, else to the window. A window context is
// required in both cases.
int dev_target_reset(kv_view* view) {
    if (view == nullptr || view->window == nullptr || view->window_dc == nullptr)
        return 0;
    view->target = view->display_buffer != nullptr ? view->display_buffer : view->window_dc;
    return 1;
}

int dev_init(kv_view* view) {
    return view != nullptr ? -1 : 6;
}

int dev_font_set_new(int /*font*/) {
    return -1;
}

// Answers 1 for a view that has no window yet, so callers must check the window as well.
int dev_view_hwnd_get(const kv_view* view, wnd::Window*& window) {
    window = view != nullptr ? view->window : nullptr;
    return view != nullptr ? 1 : 0;
}

// The window is filled in even when the answer is null for want of a target.
gdi::Dc* dev_dc_get(const kv_view* view, wnd::Window*& window) {
    window = view != nullptr ? view->window : nullptr;
    if (view == nullptr || view->target == nullptr || view->window == nullptr)
        return nullptr;
    return view->target;
}

// Only redirects drawing: the context stays the caller's, and dev_target_reset leads back to the
// buffer or the window. A null context is accepted and makes dev_dc_get answer null.
int dev_dc_set(kv_view* view, gdi::Dc* dc) {
    if (view == nullptr)
        return 0;
    view->target = dc;
    return 1;
}

// ---- Transforms ----------------------------------------------------------------------------

int dev_view_matrices_set(kv_view* view, const kv_rect& world) {
    if (view == nullptr || view->window == nullptr)
        return 0;
    const double width = view->client_width;
    const double height = view->client_height;
    if (!(world.xmax - world.xmin != 0.0) || !(world.ymax - world.ymin != 0.0) || width <= 0.0 ||
        height <= 0.0)
        return 0;
    // Device y grows downwards, so the corner with the largest world y is the one that maps to
    // pixel 0, 0.
    kv_point top_left{world.xmin, world.ymax};
    kv_point bottom_right{world.xmax, world.ymin};
    // Grows the world rectangle so that both directions get one scale. A 100 by 100 world in an
    // 800 by 400 client area becomes 200 by 100, at 4 pixels per unit.
    geo_rect_grow_to_aspect(0.0, 0.0, width, height, top_left, bottom_right);
    kv_matrix m{};
    geo_matrix_rect_to_rect(m, top_left.x, top_left.y, bottom_right.x, bottom_right.y, 0.0, 0.0,
                            width, height);
    kv_matrix inverse{};
    // Built from the same two rectangles with their roles exchanged, so it leads back to the grown
    // rectangle and not to the one the caller asked for.
    geo_matrix_rect_to_rect(inverse, 0.0, 0.0, width, height, top_left.x, top_left.y,
                            bottom_right.x, bottom_right.y);
    view->matrix = m;
    view->inverse = inverse;
    // Drops a matrix set earlier through dev_matrix_set.
    view->current = &view->matrix;
    view_bounds_changed(view);
    return 1;
}

// Keeps the pointer, not a copy, so the matrix must live as long as it is current; null goes back
// to the view's own. The inverse does not follow.
int dev_matrix_set(kv_view* view, kv_matrix* matrix) {
    if (view == nullptr)
        return 0;
    view->current = matrix != nullptr ? matrix : &view->matrix;
    return 1;
}

const kv_matrix* dev_matrix_get(const kv_view* view) {
    return view != nullptr ? view->current : nullptr;
}

const kv_matrix* dev_inverse_matrix_get(const kv_view* view) {
    return view != nullptr ? &view->inverse : nullptr;
}

int dev_world_to_device(const kv_view* view, const kv_point* points, int n, kv_device_point* out) {
    if (view == nullptr)
        return 0;
    geo_points_to_device(points, n, *view->current, out);
    return 1;
}

// Uses the inverse of the view's own matrix. While a caller's matrix is current, this does not
// undo dev_world_to_device.
int dev_device_to_world(const kv_view* view, const kv_device_point* points, int n, kv_point* out) {
    if (view == nullptr)
        return 0;
    geo_points_from_device(points, n, view->inverse, out);
    return 1;
}

int dev_image_box_at(const kv_view* view, kv_point point, int width, int height, int& left,
                     int& top, kv_device_point corners[5]) {
    if (view == nullptr)
        return 0;
    const kv_device_point d = geo_point_to_device(point, *view->current);
    // Halves are cut to whole pixels: a width of 5 round pixel 100 gives left 98 and right 103.
    left = d.x - width / 2;
    top = d.y - height / 2;
    const int right = left + width;
    const int bottom = top + height;
    corners[0] = {left, bottom};
    corners[1] = {right, bottom};
    corners[2] = {right, top};
    corners[3] = {left, top};
    // Repeats the first corner, so the five points form a closed outline.
    corners[4] = {left, bottom};
    return 1;
}

int dev_device_rect_to_world(const kv_view* view, std::int16_t x, std::int16_t y,
                             std::int16_t width, std::int16_t height, kv_point out[4]) {
    if (view == nullptr)
        return 0;
    // The sums are worked out as int, so 30000 + 10000 gives 40000 and does not wrap at 16 bits.
    // The corners run top-left, bottom-left, bottom-right, top-right.
    const kv_device_point corners[4] = {
        {x, y}, {x, y + height}, {x + width, y + height}, {x + width, y}};
    geo_points_from_device(corners, 4, view->inverse, out);
    return 1;
}

int dev_client_area_get(const kv_view* view, kv_point& origin, kv_point& size) {
    if (view == nullptr)
        return 0;
    origin = {static_cast<double>(view->client_x), static_cast<double>(view->client_y)};
    // A width and height in pixels, not the far corner.
    size = {static_cast<double>(view->client_width), static_cast<double>(view->client_height)};
    return 1;
}

// Without a view both outputs keep what the caller had in them.
int dev_client_size_get(const kv_view* view, int& width, int& height) {
    if (view == nullptr)
        return 0;
    width = view->client_width;
    height = view->client_height;
    return 1;
}

} // namespace kelvo
