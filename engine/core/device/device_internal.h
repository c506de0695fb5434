// Small helpers the device layer's sources share.
#pragma once

#include "engine/core/device/view.h"
#include "engine/core/error_report.h"
#include "platform/gdi/gdi.h"

namespace kelvo {

// Margin of redraw areas round element bounds, in pixels.
inline constexpr int KV_REDRAW_MARGIN = 8;

// Where drawing for the window goes: the display buffer, else the window context.
inline gdi::Dc* display_or_window(const kv_view* view) {
    return view->display_buffer != nullptr ? view->display_buffer : view->window_dc;
}

// Holds back the damage calls of the window context for the scope's life, so that a list drawn
// element by element tells the window once what changed (gdi::dc_hold_damage).
class kv_damage_hold {
public:
    explicit kv_damage_hold(gdi::Dc* dc) : dc_(dc) { gdi::dc_hold_damage(dc_); }
    ~kv_damage_hold() { gdi::dc_release_damage(dc_); }
    kv_damage_hold(const kv_damage_hold&) = delete;
    kv_damage_hold& operator=(const kv_damage_hold&) = delete;

private:
    gdi::Dc* dc_;
};

// The device rectangle of a world box (its top-left and bottom-right corners mapped with the
// current matrix, then ordered), grown by the margin on every side.
gdi::Rect device_area(const kv_view* view, const kv_rect& box, int margin);

// Copies the rectangle from the base buffer to the same place of the target.
void copy_from_base(kv_view* view, const gdi::Rect& r);

// Where a print goes on the page: the print matrix, and for true size with a box in use the
// viewport origin and clip rectangle of the box.
struct kv_print_layout {
    kv_matrix matrix;
    bool clipped;
    gdi::Point origin;
    gdi::Rect clip;
};
kv_print_layout print_layout(const gdi::DeviceCaps& caps, const kv_printer_info& info,
                             const kv_rect& world);

} // namespace kelvo
