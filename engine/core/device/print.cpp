// Printing a list: the view becomes a printer view for the time of the print.
#include "engine/core/device/device_internal.h"
#include "engine/core/device/device_tools.h"
#include "engine/core/element.h"
#include "engine/core/error_report.h"
#include "platform/base/numeric.h"
#include "platform/window/window.h"

namespace kelvo {

namespace {

// Prints an element list by lending the view to the printer. dev_print checks the page and the
// world rectangle, has print_layout turn page size and printer settings into a matrix and an
// optional clip box, then swaps contexts, client size and matrices in the view. The list is
// updated, drawn and updated again once the view has its own values back. Whatever dev_print
// changes in the view must go through save and restore, or the window would go on with printer
// values.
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
    // Both matrices are kept by value, but current is only a pointer. When it points at the view's
    // own matrix, it stays right because restore refills that matrix in place.
    kv_matrix matrix;
    kv_matrix inverse;
    kv_matrix* current;
};

// The values are listed by position, so their order must match the fields of saved_view.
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
    view_bounds_changed(v);
}

// Cuts towards zero, so 0.9 and -0.9 both give 0; values beyond the int range stop at its ends.
int trunc_int(double v) {
    return platform::trunc_sat<int>(v);
}

} // namespace

// Divides by the page size in millimetres, which dev_print has checked to be above zero. For 2100
// pixels over 210 mm kx is 10, so a box edge at 20 mm lies at pixel 200.
kv_print_layout print_layout(const gdi::DeviceCaps& caps, const kv_printer_info& info,
                             const kv_rect& world) {
    // Pixels per millimetre, kept as doubles: a truncated factor would shrink the print.
    const double kx = caps.horz_res / caps.horz_size_mm;
    const double ky = caps.vert_res / caps.vert_size_mm;
    // A box counts when at least one edge in each direction is a whole millimetre or more away
    // from zero: left 0 with right 100 will do, left 0 with right 0.9 will not.
    const bool box = (trunc_int(info.left) != 0 || trunc_int(info.right) != 0) &&
                     (trunc_int(info.top) != 0 || trunc_int(info.bottom) != 0);
    kv_print_layout layout{};
    if (info.fit != 0) {
        // Shrunk to the world's aspect from the lower-left corner.
        kv_point first{0.0, static_cast<double>(caps.vert_res)};
        kv_point second{static_cast<double>(caps.horz_res), 0.0};
        if (box) {
            first = {info.left * kx, info.bottom * ky};
            second = {info.right * kx, info.top * ky};
        }
        geo_rect_keep_aspect(world.xmin, world.ymin, world.xmax, world.ymax, first, second);
        geo_matrix_rect_to_rect(layout.matrix, world.xmin, world.ymin, world.xmax, world.ymax,
                                first.x, first.y, second.x, second.y);
        return layout;
    }
    // One world unit per millimetre, y up from the bottom of the page.
    layout.matrix = {kx, 0.0, 0.0, 0.0, -ky, static_cast<double>(caps.vert_res)};
    if (box) {
        // Only this branch asks for clipping. With fit set, the box is already part of the matrix
        // and dev_print leaves origin and clip region alone.
        layout.clipped = true;
        layout.origin = {trunc_int(info.left * kx), trunc_int(info.top * ky)};
        layout.clip = {trunc_int(info.left * kx), trunc_int(info.top * ky),
                       trunc_int(info.right * kx), trunc_int(info.bottom * ky)};
    }
    return layout;
}

int dev_print(kv_view* view, kv_list list, double xmin, double ymin, double xmax, double ymax,
              gdi::Dc* printer) {
    if (view == nullptr || printer == nullptr)
        return KV_STATUS_NO_PRINT;
    const gdi::DeviceCaps caps = gdi::device_caps(printer);
    // These tests come before any change to the view or the printer. A world side of zero length
    // would leave the scale without a value.
    if (caps.horz_res <= 0 || caps.vert_res <= 0 || !(caps.horz_size_mm > 0.0) ||
        !(caps.vert_size_mm > 0.0) || !(xmax - xmin != 0.0) || !(ymax - ymin != 0.0))
        return KV_STATUS_NO_PRINT;
    progress_draw_start(cb_slot_get(0));
    kv_printer_info info{};
    printer_info_get(info.fit, info.left, info.top, info.right, info.bottom);
    const kv_print_layout layout = print_layout(caps, info, {xmin, ymin, xmax, ymax});
    gdi::Point old_origin;
    if (layout.clipped) {
        gdi::set_viewport_origin(printer, layout.origin.x, layout.origin.y, &old_origin);
        gdi::Region* clip = gdi::region_create_rect(layout.clip.left, layout.clip.top,
                                                    layout.clip.right, layout.clip.bottom);
        gdi::select_clip_region(printer, clip);
        gdi::object_delete(clip);
    }

    const saved_view saved = save(view);
    view->window = wnd::print_sentinel();
    view->window_dc = printer;
    view->target = printer;
    // Without a display buffer dev_target_reset picks window_dc, which is now the printer. The
    // buffers are not freed; restore puts them back.
    view->base_buffer = nullptr;
    view->display_buffer = nullptr;
    view->draw_mode = KV_DRAW_ALL;
    view->client_width = caps.horz_res;
    view->client_height = caps.vert_res;
    view->matrix = layout.matrix;
    geo_matrix_invert(layout.matrix, view->inverse);
    // A caller's matrix set through dev_matrix_set would otherwise still map the points.
    view->current = &view->matrix;
    view_bounds_changed(view);

    elem_list_update(list, view);
    dev_view_clear(view);
    elem_list_draw(list, view);

    // old_origin is filled only in the clipped case, so undoing it hangs on the same test.
    if (layout.clipped) {
        gdi::select_clip_region(printer, nullptr);
        gdi::set_viewport_origin(printer, old_origin.x, old_origin.y);
    }
    restore(view, saved);
    // Runs against the restored view, so that nothing the update works out from the view keeps its
    // printer value.
    elem_list_update(list, view);
    return 0;
}

} // namespace kelvo
