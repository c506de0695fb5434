// Showing the picked elements: normal, hidden, highlighted, blinking and with selection handles;
// the blink list and its steps; the base rendering and area restore of the drag handlers.
#include "engine/view/pick.h"
#include "engine/view/pick_internal.h"

#include "engine/core/device/device_tools.h"
#include "engine/core/device/view.h"
#include "platform/base/clock.h"
#include "platform/base/numeric.h"
#include "platform/window/window.h"

namespace kelvo {

namespace {

// How long pick_blink keeps the picked elements hidden.
constexpr int KV_BLINK_PAUSE_MS = 1000;
// Bit of the default highlight type that makes the picked elements blink with the blink list.
constexpr int KV_HL_BLINK = 64;
// The two phases are also the values that blink_phase of the drawing switches between.
constexpr int KV_PHASE_HIDE = 1;
constexpr int KV_PHASE_SHOW = 2;

// Restyle the picked elements with the type, repaint their area, restyle them with the second
// type (-1: keep).
int repaint_picked(kv_drawing* drawing, int paint_type, int after_type) {
    // pick_precondition answers a negative value when the work may go on; zero or more is the
    // status to hand back at once.
    if (const int status = pick_precondition(drawing); status >= 0)
        return status;
    // The style has to be set before the repaint for the repaint to show it. The second restyle
    // follows the repaint, so it sets the style the elements are left with.
    pick_restyle(drawing, drawing->pick_set, paint_type);
    dev_area_redraw(drawing->view, drawing->pick_set, nullptr, 1);
    if (after_type >= 0)
        pick_restyle(drawing, drawing->pick_set, after_type);
    return 0;
}

// Shows (phase 2) or hides (phase 1) the element inside its bounds in the draw mode.
void show_element(kv_view* view, kv_element* element, int phase, int draw_mode) {
    kv_rect box{};
    elem_bounds(element, view, &box);
    dev_elem_show(view, element, box, phase, draw_mode);
}

void show_list(kv_view* view, kv_list list, int phase) {
    for (kv_list_node* node = list; node != nullptr; node = list_next(node))
        show_element(view, pick_element_of(node), phase, KV_DRAW_STATIC);
}

// The display buffer copied to the window, which shows it before this returns.
void show_window_now(kv_view* view) {
    if (view == nullptr)
        return;
    dev_display_buffer_show(view);
    // Asks for the painting at once. In pick_blink the thread sleeps right afterwards, and a
    // repaint left waiting would not show the hidden phase.
    if (view->window != nullptr)
        view->window->repaint_now();
}

// The types that get a handle on each of their points; other types get handles around their
// bounds.
bool handles_by_vertex(int type) {
    return type == KV_POINT || type == KV_LINE || type == KV_POLYLINE || type == KV_POLYGON ||
           type == KV_CSPLINE;
}

void draw_handles(kv_view* view, kv_element* element) {
    // An element of these types that is not modifiable falls through to the box handles below.
    if (handles_by_vertex(element->type) && elem_get_modifiable(element) == KV_STATE_MODIFIABLE) {
        kv_list points = elem_points(element, nullptr);
        for (kv_list_node* node = points; node != nullptr; node = list_next(node)) {
            const auto* p = reinterpret_cast<const kv_point*>(list_value(node));
            kv_device_point d{};
            dev_world_to_device(view, p, 1, &d);
            dev_point_handle_draw(view, d.x, d.y);
        }
        list_free(points);
        return;
    }
    kv_rect box{};
    // Without bounds there is no box to place handles on, so none are drawn.
    if (elem_bounds(element, view, &box) == 0)
        return;
    const kv_point corners[2] = {{box.xmin, box.ymin}, {box.xmax, box.ymax}};
    kv_device_point d[2]{};
    dev_world_to_device(view, corners, 2, d);
    // Device y grows downward, so the upper edge comes from the corner with ymax. With the device
    // corners (10, 90) and (50, 20), left is 10, top is 20, the width is 40 and the height is 90 -
    // 20 = 70.
    const int left = d[0].x;
    const int top = d[1].y;
    // Saturated device corners are far apart: the extent saturates too.
    const int width = platform::trunc_sat<int>(static_cast<double>(d[1].x) - d[0].x);
    // Subtracted as double, because the difference of two int values at opposite ends of the range
    // does not fit an int; trunc_sat then brings it back into range.
    const int height = platform::trunc_sat<int>(static_cast<double>(d[0].y) - d[1].y);
    if (element->type == KV_SYMBOL)
        dev_symbol_handles_draw(view, left, top, width, height);
    else
        dev_box_handles_draw(view, left, top, width, height);
}

} // namespace

int pick_draw(kv_drawing* drawing) {
    // Painted in the normal type, then given the default highlight type again, since the elements
    // are still picked.
    return repaint_picked(drawing, 1, 0);
}

int pick_undraw(kv_drawing* drawing) {
    return repaint_picked(drawing, 4, 0);
}

int pick_highlight(kv_drawing* drawing) {
    // No second restyle is needed, as the type painted here is the one picked elements keep.
    return repaint_picked(drawing, 0, -1);
}

int pick_update(kv_drawing* drawing) {
    if (const int status = pick_precondition(drawing); status >= 0)
        return status;
    elem_list_update(drawing->pick_set, drawing->view);
    return 0;
}

int pick_set_highlight(kv_drawing* drawing, int type) {
    if (drawing == nullptr)
        return 1;
    // This sets the type that restyling with type 0 uses. It needs nothing picked, and the
    // elements picked now are not restyled or repainted here.
    dev_highlight_default_set(drawing->view, type);
    return 0;
}

int pick_set_visible(kv_drawing* drawing, int value) {
    if (const int status = pick_precondition(drawing); status >= 0)
        return status;
    // Only the visibility is set; nothing is repainted here.
    elem_list_set_visible(drawing->pick_set, value);
    return 0;
}

int pick_blink(kv_drawing* drawing) {
    if (drawing == nullptr)
        return 1;
    show_list(drawing->view, drawing->pick_set, KV_PHASE_HIDE);
    show_window_now(drawing->view);
    // Blocks the calling thread for the whole pause, also when nothing is picked.
    platform::sleep_ms(KV_BLINK_PAUSE_MS);
    show_list(drawing->view, drawing->pick_set, KV_PHASE_SHOW);
    show_window_now(drawing->view);
    return 0;
}

int pick_draw_handles(kv_drawing* drawing) {
    if (const int status = pick_precondition(drawing); status >= 0)
        return status;
    for (kv_list_node* node = drawing->pick_set; node != nullptr; node = list_next(node)) {
        kv_element* e = pick_element_of(node);
        if (elem_is_valid(e) && elem_is_shown(e))
            draw_handles(drawing->view, e);
    }
    return 0;
}

int pick_set_blinking(kv_drawing* drawing, int value) {
    if (const int status = pick_precondition(drawing); status >= 0)
        return status;
    // Collected once, so that each picked element is looked up in the set instead of by a walk
    // through the blink list.
    kv_element_set blinking = pick_elements_of(drawing->blink_list);
    if (value == 1) {
        for (kv_list_node* node = drawing->pick_set; node != nullptr; node = list_next(node)) {
            kv_element* e = pick_element_of(node);
            // An element that blinks already is not entered a second time.
            if (blinking.insert(e).second)
                drawing->blink_list = list_push(drawing->blink_list, pick_value_of(e));
        }
        return 0;
    }
    // Every value other than 1 ends the blinking. The other elements of the blink list stay in it.
    drawing->blink_list =
        pick_list_remove_members(drawing->blink_list, pick_elements_of(drawing->pick_set));
    // The last blink step may have left these elements hidden, and with the list entry gone no
    // later step would bring them back.
    show_list(drawing->view, drawing->pick_set, KV_PHASE_SHOW);
    return 0;
}

int drawing_dyna_blink(kv_drawing* drawing) {
    if (drawing == nullptr)
        return 1;
    kv_view* view = drawing->view;
    ++drawing->blink_counter;
    for (kv_list_node* node = drawing->blink_list; node != nullptr; node = list_next(node)) {
        kv_element* e = pick_element_of(node);
        // An element with a blink dynamic gets its phase from elem_dyna_blink; the others share
        // the phase of the drawing and so blink in step.
        if (elem_dyna_has(e, KV_DYNA_BLINK) != 0) {
            kv_rect box{};
            elem_bounds(e, view, &box);
            dev_elem_show(view, e, box, elem_dyna_blink(e), KV_DRAW_DYNAMIC);
        } else {
            show_element(view, e, drawing->blink_phase, KV_DRAW_STATIC);
        }
    }
    // The picked elements blink along without being in the blink list. An element in neither list
    // nor pick set is not touched by the step.
    if ((dev_highlight_default_get(view) & KV_HL_BLINK) != 0)
        show_list(view, drawing->pick_set, drawing->blink_phase);
    // Copied once after both lists, so the window changes in one go instead of element by element.
    dev_display_buffer_show(view);
    // Anything but the hiding phase is followed by hiding, so a phase that holds neither value is
    // brought into the cycle by the first step.
    drawing->blink_phase = drawing->blink_phase == KV_PHASE_HIDE ? KV_PHASE_SHOW : KV_PHASE_HIDE;
    return 0;
}

int drawing_dyna_blink_init(kv_drawing* drawing) {
    if (drawing == nullptr)
        return 1;
    elem_list_collect_blinking(drawing->elements, &drawing->blink_list);
    return drawing->blink_list != nullptr ? 0 : KV_PICK_NO_BLINKING;
}

int drawing_render_base(kv_drawing* drawing, int all) {
    if (drawing == nullptr)
        return 1;
    kv_view* view = drawing->view;
    // Remembered so that the view can be set back to it once the base has been drawn.
    platform::gdi::Dc* target = view != nullptr ? view->target : nullptr;
    dev_base_buffer_clear(view);
    // With all 0 the picked elements are left out of the base, so a drag can draw them over it at
    // changing places. They must be made visible again after both drawing calls.
    if (all == 0)
        elem_list_set_visible(drawing->pick_set, 0);
    // The background goes first, so that the elements of the drawing lie over it.
    dev_elements_draw(view, drawing->background, KV_DRAW_ALL_BASE);
    dev_elements_draw(view, drawing->elements, KV_DRAW_ALL_BASE);
    if (all == 0)
        elem_list_set_visible(drawing->pick_set, 1);
    if (view != nullptr)
        dev_dc_set(view, target);
    drawing->needs_redraw = 1;
    return 0;
}

int pick_restore_area(kv_drawing* drawing, const kv_point& first, const kv_point& second) {
    if (drawing == nullptr)
        return 1;
    // The two points are passed on in the order given and are not sorted into a lower and an upper
    // corner here.
    dev_area_restore(drawing->view, drawing->pick_set, {first.x, first.y, second.x, second.y});
    return 0;
}

} // namespace kelvo
