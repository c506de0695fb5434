// Printing a list: the view becomes a printer view for the time of the print.
#include "engine/core/device/device_internal.h"
#include "engine/core/device/device_tools.h"
#include "engine/core/element.h"
#include "engine/core/error_report.h"
#include "platform/base/numeric.h"
#include "platform/window/window.h"

namespace kelvo {

namespace {

constexpr int KV_STATUS_NO_PRINT = 101;

// What printing changes in a view.
struct saved_view {
    wnd::Window* window;
    gdi::Dc* window_dc;
    gdi::Dc* target;
    gdi::Dc* base_buffer;
    gdi::Dc* display_buffer;
    std::int32_t draw_mode;
    std::int32_t client_width;
    std::int32_t client_height;
    kv_matrix matrix;
    kv_matrix inverse;
    kv_matrix* current;
};

saved_view save(const kv_view* v) {
    return {v->window,         v->window_dc, v->target,       v->base_buffer,
            v->display_buffer, v->draw_mode, v->client_width, v->client_height,
            v->matrix,         v->inverse,   v->current};
}

void restore(kv_view* v, const saved_view& s) {
    v->window = s.window;
    v->window_dc = s.window_dc;
    v->target = s.target;
    v->base_buffer = s.base_buffer;
    v->display_buffer = s.display_buffer;
    v->draw_mode = s.draw_mode;
    v->client_width = s.client_width;
    v->client_height = s.client_height;
    v->matrix = s.matrix;
    v->inverse = s.inverse;
    v->current = s.current;
}

int trunc_int(double v) {
    return platform::trunc_sat<int>(v);
}

} // namespace

int dev_print(kv_view* view, kv_list list, double xmin, double ymin, double xmax, double ymax,
              gdi::Dc* printer) {
    if (view == nullptr || printer == nullptr)
        return KV_STATUS_NO_PRINT;
    const gdi::DeviceCaps caps = gdi::device_caps(printer);
    if (caps.horz_res <= 0 || caps.vert_res <= 0 || !(caps.horz_size_mm > 0.0) ||
        !(caps.vert_size_mm > 0.0) || !(xmax - xmin != 0.0) || !(ymax - ymin != 0.0))
        return KV_STATUS_NO_PRINT;
    // Pixels per millimetre, kept as doubles: a truncated factor would shrink the print.
    const double kx = caps.horz_res / caps.horz_size_mm;
    const double ky = caps.vert_res / caps.vert_size_mm;
    progress_draw_start(cb_slot_get(0));
    std::int16_t fit = 0;
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    printer_info_get(fit, left, top, right, bottom);
    const bool box = (trunc_int(left) != 0 || trunc_int(right) != 0) &&
                     (trunc_int(top) != 0 || trunc_int(bottom) != 0);

    kv_matrix print{};
    bool clipped = false;
    gdi::Point old_origin;
    if (fit != 0) {
        // Shrunk to the world's aspect from the lower-left corner.
        kv_point first{0.0, static_cast<double>(caps.vert_res)};
        kv_point second{static_cast<double>(caps.horz_res), 0.0};
        if (box) {
            first = {left * kx, bottom * ky};
            second = {right * kx, top * ky};
        }
        geo_rect_keep_aspect(xmin, ymin, xmax, ymax, first, second);
        geo_matrix_rect_to_rect(print, xmin, ymin, xmax, ymax, first.x, first.y, second.x,
                                second.y);
    } else {
        // One world unit per millimetre, y up from the bottom of the page.
        print = {kx, 0.0, 0.0, 0.0, -ky, static_cast<double>(caps.vert_res)};
        if (box) {
            gdi::set_viewport_origin(printer, trunc_int(left * kx), trunc_int(top * ky),
                                     &old_origin);
            gdi::Region* clip =
                gdi::region_create_rect(trunc_int(left * kx), trunc_int(top * ky),
                                        trunc_int(right * kx), trunc_int(bottom * ky));
            gdi::select_clip_region(printer, clip);
            gdi::object_delete(clip);
            clipped = true;
        }
    }

    const saved_view saved = save(view);
    view->window = wnd::print_sentinel();
    view->window_dc = printer;
    view->target = printer;
    view->base_buffer = nullptr;
    view->display_buffer = nullptr;
    view->draw_mode = KV_DRAW_ALL;
    view->client_width = caps.horz_res;
    view->client_height = caps.vert_res;
    view->matrix = print;
    geo_matrix_invert(print, view->inverse);
    view->current = &view->matrix;

    elem_list_update(list, view);
    dev_view_clear(view);
    elem_list_draw(list, view);

    if (clipped) {
        gdi::select_clip_region(printer, nullptr);
        gdi::set_viewport_origin(printer, old_origin.x, old_origin.y);
    }
    restore(view, saved);
    elem_list_update(list, view);
    return 0;
}

} // namespace kelvo
