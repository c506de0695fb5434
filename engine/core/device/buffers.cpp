// The view's two off-screen buffers and the drawing entry points that choose between them.
#include "engine/core/device/view.h"

#include "engine/core/device/device_internal.h"

#include "engine/core/element.h"
#include "engine/core/error_report.h"
#include "platform/base/numeric.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

#include <algorithm>
#include <optional>

namespace kelvo {

namespace {

// Further margin of restored areas (XOR feedback round dragged selections).
constexpr int KV_RESTORE_MARGIN = 10;

// Fills w x h pixels from x, y with the colour: a solid brush and the null pen, the rectangle
// one pixel larger because the null pen leaves out its right and bottom edge.
void fill_background(gdi::Dc* dc, int x, int y, int width, int height, gdi::Color color) {
    if (dc == nullptr)
        return;
    gdi::Brush* brush = gdi::brush_create_solid(color);
    gdi::set_bk_color(dc, color);
    gdi::Object* old_pen = gdi::select_object(dc, gdi::stock(gdi::StockObject::NullPen));
    gdi::Object* old_brush = gdi::select_object(dc, brush);
    gdi::rectangle(dc, x, y, x + width + 1, y + height + 1);
    gdi::select_object(dc, old_brush);
    gdi::select_object(dc, old_pen);
    gdi::object_delete(brush);
}

} // namespace

// Matrices that flip or mirror an axis are covered, because the mapped corners are ordered with
// min and max afterwards. Corners mapped to (200, 50) and (100, 120) with margin 8 give left 92,
// top 42, right 208 and bottom 128.
gdi::Rect device_area(const kv_view* view, const kv_rect& box, int margin) {
    const kv_device_point a = geo_point_to_device({box.xmin, box.ymax}, *view->current);
    const kv_device_point b = geo_point_to_device({box.xmax, box.ymin}, *view->current);
    // The sum is formed in double and then saturated to 32 bits, so a corner near the integer
    // limits stays at the limit instead of wrapping round to the opposite sign.
    const auto grow = [margin](std::int32_t v, int by) {
        return platform::trunc_sat<std::int32_t>(static_cast<double>(v) + by * margin);
    };
    return {grow(std::min(a.x, b.x), -1), grow(std::min(a.y, b.y), -1), grow(std::max(a.x, b.x), 1),
            grow(std::max(a.y, b.y), 1)};
}

void copy_from_base(kv_view* view, const gdi::Rect& r) {
    // device_area can return saturated edges, and their difference does not fit an int: the full
    // 32-bit range is 4294967295 wide. Double holds that exactly, and trunc_sat then cuts it to
    // the largest int.
    const double width = static_cast<double>(r.right) - r.left;
    const double height = static_cast<double>(r.bottom) - r.top;
    gdi::bit_blt(view->target, r.left, r.top, platform::trunc_sat<int>(width),
                 platform::trunc_sat<int>(height), view->base_buffer, r.left, r.top);
}

// Gives the context a fresh bitmap of the wanted size, making the context first when dc is null. A
// dc passed in is taken over: on failure it is deleted too, so the caller must go on with the
// returned pointer. Old pixels are not carried over.
gdi::Dc* dev_memdc_create(kv_view* view, gdi::Dc* dc, int width, int height) {
    gdi::Dc* memdc =
        dc != nullptr ? dc : gdi::dc_create_memory(view != nullptr ? view->window_dc : nullptr);
    if (memdc == nullptr)
        return nullptr;
    gdi::Bitmap* bitmap = gdi::bitmap_create(width, height);
    gdi::Object* replaced = bitmap != nullptr ? gdi::select_object(memdc, bitmap) : nullptr;
    if (replaced == nullptr) {
        gdi::object_delete(bitmap);
        dev_memdc_delete(memdc);
        return nullptr;
    }
    // Once the new bitmap is selected the previous one is free of the context. For a reused
    // context it is the bitmap of the former size, which would leak here otherwise.
    gdi::object_delete(replaced);
    return memdc;
}

void dev_memdc_delete(gdi::Dc* dc) {
    if (dc == nullptr)
        return;
    // A bitmap cannot be deleted while a context has it selected, so the stock bitmap takes its
    // place first. The context goes last because it is needed for that exchange.
    gdi::object_delete(gdi::select_object(dc, gdi::stock(gdi::StockObject::DefaultBitmap)));
    gdi::dc_delete(dc);
}

// The wanted size is compared with the client size still stored in the view, so this has to run
// before the view takes over the new size; afterwards the two would match and the old bitmap would
// stay. A buffer that already fits keeps its pixels.
int dev_memdc_resize(kv_view* view, gdi::Dc*& buffer, bool wanted, int width, int height) {
    gdi::Dc* before = buffer;
    if (!wanted) {
        dev_memdc_delete(buffer);
        buffer = nullptr;
    } else if (buffer == nullptr || view == nullptr || view->client_width != width ||
               view->client_height != height) {
        buffer = dev_memdc_create(view, buffer, width, height);
    }
    // A target that was the buffer must not outlive it.
    if (view != nullptr && before != nullptr && buffer != before && view->target == before) {
        view->target = nullptr;
        dev_target_reset(view);
    }
    return 1;
}

int dev_view_clear(kv_view* view) {
    if (view == nullptr || view->window == nullptr || view->target == nullptr ||
        view->colors == nullptr)
        return 0;
    const gdi::Color bg = dev_background_color_get(view);
    // The base buffer is optional; fill_background returns at once when it is null.
    fill_background(view->base_buffer, 0, 0, view->client_width, view->client_height, bg);
    // With a display buffer the window itself is not touched, and the cleared picture appears
    // there when the buffer is copied by one of the show functions.
    if (view->display_buffer != nullptr)
        fill_background(view->display_buffer, 0, 0, view->client_width, view->client_height, bg);
    else
        fill_background(view->window_dc, view->client_x, view->client_y, view->client_width,
                        view->client_height, bg);
    return 1;
}

int dev_base_buffer_clear(kv_view* view) {
    if (view == nullptr || view->base_buffer == nullptr)
        return 0;
    fill_background(view->base_buffer, 0, 0, view->client_width, view->client_height,
                    dev_background_color_get(view));
    return 1;
}

int dev_display_buffer_show(kv_view* view) {
    if (view == nullptr || view->display_buffer == nullptr)
        return 0;
    return gdi::bit_blt(view->window_dc, 0, 0, view->client_width, view->client_height,
                        view->display_buffer, 0, 0)
               ? 1
               : 0;
}

int dev_display_buffer_show_area(kv_view* view, const kv_rect& box) {
    if (view == nullptr || view->display_buffer == nullptr)
        return 0;
    gdi::Rect r = device_area(view, box, KV_REDRAW_MARGIN + KV_RESTORE_MARGIN);
    // Clipping to the client area keeps the copy inside the buffer. With the combined margin of 18
    // pixels, a box starting at device x 5 gives left -13, which becomes 0.
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, view->client_width);
    r.bottom = std::min(r.bottom, view->client_height);
    // A box wholly outside the client area needs no copy and counts as success.
    if (r.right <= r.left || r.bottom <= r.top)
        return 1;
    return gdi::bit_blt(view->window_dc, r.left, r.top, r.right - r.left, r.bottom - r.top,
                        view->display_buffer, r.left, r.top)
               ? 1
               : 0;
}

gdi::Dc* dev_base_buffer_get(const kv_view* view) {
    return view != nullptr ? view->base_buffer : nullptr;
}

// Static elements go to the base buffer if there is one, and to the display buffer or window
// otherwise. The chosen target and draw mode stay in the view after the call.
int dev_elements_draw(kv_view* view, kv_list list, int mode) {
    if (view == nullptr || view->window == nullptr || view->window_dc == nullptr)
        return 0;
    const kv_damage_hold hold(view->window_dc);
    progress_draw_start(cb_slot_get(0));
    if (mode == KV_DRAW_ALL_BASE || (mode == KV_DRAW_STATIC && view->base_buffer != nullptr))
        view->target = view->base_buffer;
    else
        view->target = display_or_window(view);
    view->draw_mode = mode;
    elem_list_draw(list, view);
    return 1;
}

// Redraws in two passes when a base buffer exists: static elements into the base buffer, the area
// copied from there to the visible target, then dynamic elements on top. The box limits that copy,
// while both passes are handed the whole list.
int dev_area_redraw(kv_view* view, kv_list list, const kv_rect* box, int use_bounds) {
    if (view == nullptr || view->window == nullptr || view->window_dc == nullptr)
        return 0;
    const kv_damage_hold hold(view->window_dc);
    progress_draw_start(cb_slot_get(0));
    if (view->base_buffer == nullptr) {
        view->target = display_or_window(view);
        view->draw_mode = KV_DRAW_ALL;
        elem_list_draw(list, view);
        return 1;
    }
    // Stays empty when the list reports no bounds; the copy is then skipped, though both drawing
    // passes still run.
    std::optional<gdi::Rect> area;
    if (use_bounds != 0) {
        kv_rect bounds{};
        if (elem_list_bounds(list, view, &bounds) != 0)
            area = device_area(view, bounds, KV_REDRAW_MARGIN);
    } else if (box != nullptr) {
        area = device_area(view, *box, KV_REDRAW_MARGIN);
    } else {
        area = gdi::Rect{0, 0, view->client_width, view->client_height};
    }
    // The static pass must come before the copy, which brings its result to the visible target.
    // Copying after the dynamic pass would paint over the dynamic elements.
    view->target = view->base_buffer;
    view->draw_mode = KV_DRAW_STATIC;
    elem_list_draw(list, view);
    view->target = display_or_window(view);
    if (area)
        copy_from_base(view, *area);
    view->draw_mode = KV_DRAW_DYNAMIC;
    elem_list_draw(list, view);
    return 1;
}

// Puts the stored background back over the box and draws the list on the visible target in one
// pass. Unlike dev_area_redraw it leaves the base buffer unchanged, so without one there is
// nothing to restore from and it returns 0.
int dev_area_restore(kv_view* view, kv_list list, const kv_rect& box) {
    if (view == nullptr || view->window == nullptr || view->base_buffer == nullptr)
        return 0;
    const kv_damage_hold hold(view->window_dc);
    view->target = display_or_window(view);
    copy_from_base(view, device_area(view, box, KV_REDRAW_MARGIN + KV_RESTORE_MARGIN));
    view->draw_mode = KV_DRAW_ALL;
    elem_list_draw(list, view);
    return 1;
}

} // namespace kelvo
