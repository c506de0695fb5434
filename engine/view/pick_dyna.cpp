// Dynamics and associations of the picked elements, and process values sent to element lists.
#include "engine/view/pick_dyna.h"

#include "engine/core/device/device_tools.h"
#include "engine/core/device/view.h"
#include "engine/core/dyna.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/core/klv_asso.h"
#include "engine/view/drawing_view.h"
#include "engine/view/pick.h"
#include "engine/view/pick_internal.h"

namespace kelvo {

namespace {

// Answers the functions below hand back when an element call turns them down, kept apart from the
// codes of pick_precondition; KV_INIT_BLINKING is no answer but a bit tested in init_flags.
inline constexpr int KV_DYNA_REFUSED = 16;
inline constexpr int KV_DYNA_NO_ROOM = 90;
inline constexpr int KV_ASSO_NOT_STORED = 91;
inline constexpr int KV_ASSO_NOT_FOUND = 46;
inline constexpr int KV_INIT_BLINKING = 2;
// The answer of a growing element whose contents scrolled to take the value.
inline constexpr int KV_APPEND_SCROLLED = 3;

// The head is stored back because removing the first node changes it.
void blink_list_leave(kv_drawing* drawing, const kv_element* element) {
    drawing->blink_list = list_remove(drawing->blink_list, pick_value_of(element));
}

// Paints a growing element's new value; the point carries the value and the integer.
int append_value(kv_element* element, kv_view* view, const double* value, std::int32_t extra,
                 int paint) {
    // Only value[0] is used, so value must not be null. The integer travels twice, as the point's
    // y and as its own argument; a double holds each 32-bit integer exactly.
    return elem_draw_append(element, view, kv_point{*value, static_cast<double>(extra)}, extra,
                            paint);
}

// A changed element painted anew: erased in its old shape (without a static picture), updated,
// its old place restored from the static picture and the element drawn over it.
void repaint_changed(kv_element* element, kv_view* view, const kv_rect& old, bool base) {
    // Without a static picture the old shape is drawn over in highlight type 4. This has to come
    // before elem_update, while the element still has its old projection. elem_style follows each
    // type change so that the element takes it up, and the view ends on its default type, not on
    // whichever was selected before.
    if (!base && view != nullptr) {
        dev_highlight_type_select(view, 4);
        elem_style(element, view);
        elem_draw(element, view);
        dev_highlight_type_select(view, view->hl_default);
        elem_style(element, view);
    }
    // Runs without a view too, so the element follows its value even while the drawing is not
    // shown.
    elem_update(element, view);
    if (view != nullptr) {
        dev_area_restore(view, nullptr, old);
        elem_draw(element, view);
    }
}

// The element loop of the value update; the last append answer. A growing element that
// scrolled (3) is painted anew as a changed element.
int update_elements(kv_drawing* drawing, kv_list list, const double* value, int values,
                    std::int32_t extra) {
    kv_view* view = drawing->view;
    const bool base = view != nullptr && dev_base_buffer_get(view) != nullptr;
    int appended = 0;
    for (; list != nullptr; list = list_next(list)) {
        kv_element* element = pick_element_of(list);
        // The bounds are taken before the value is set, since the repaint needs the place the
        // element occupied until now. An element without bounds is skipped and does not receive
        // the value.
        kv_rect old{};
        if (elem_bounds(element, view, &old) == 0)
            continue;
        // The answer is a set of bits, so one element can be both repainted as changed and
        // appended to as growing.
        const int answer =
            elem_dyna_set_value(element, value, values, extra, drawing->blink_counter);
        if ((answer & KV_DYNA_CHANGED) != 0)
            repaint_changed(element, view, old, base);
        if ((answer & KV_DYNA_GREW) != 0) {
            // Overwritten by each growing element: answers 2 and then 0 leave 0, and the caller
            // reports success.
            appended = append_value(element, view, value, extra, 1);
            if (appended == KV_APPEND_SCROLLED)
                repaint_changed(element, view, old, base);
        }
    }
    return appended;
}

// Turns the last append answer into a status: 0 stays 0, 2 becomes 23, a scrolled element (3)
// gives 24, and anything else, such as 1, gives 77.
int append_status(int appended) {
    switch (appended) {
    case 0:
        return 0;
    case 2:
        return 23;
    case KV_APPEND_SCROLLED:
        return 24;
    default:
        return 77;
    }
}

} // namespace

int pick_dyna_delete(kv_drawing* drawing) {
    // A negative precondition means go on; zero or more is already the final answer. The same test
    // opens most of the functions below.
    const int pre = pick_precondition(drawing);
    if (pre >= 0)
        return pre;
    kv_element* element = pick_first_element(drawing);
    elem_dyna_delete(element);
    // Done whether or not the element blinked, so the blink list keeps no entry for it.
    blink_list_leave(drawing, element);
    drawing_mark_modified(drawing);
    return 0;
}

int pick_dyna_add(kv_drawing* drawing, int kind, std::int32_t count, const kv_point* parameters,
                  int init_flags) {
    const int pre = pick_precondition(drawing);
    if (pre >= 0)
        return pre;
    kv_element* element = pick_first_element(drawing);
    const int added = elem_dyna_add(element, kind, count, parameters);
    drawing_mark_modified(drawing);
    if (added == 0)
        return KV_DYNA_REFUSED;
    // The element joins the blink list only when init_flags has bit 2 (3 passes, 1 does not) and
    // it is not listed yet, so adding the blink kind twice makes no second entry.
    if (kind == KV_DYNA_BLINK && (init_flags & KV_INIT_BLINKING) != 0 &&
        list_contains(drawing->blink_list, pick_value_of(element)) == 0)
        drawing->blink_list = list_push(drawing->blink_list, pick_value_of(element));
    return 0;
}

int pick_dyna_inquire(const kv_drawing* drawing, int kind, std::int32_t capacity,
                      std::int32_t* count, kv_point* parameters) {
    const int pre = pick_precondition(drawing);
    if (pre >= 0)
        return pre;
    // Anything but done or no room, including an outcome added later, is answered as refused (16).
    switch (elem_dyna_get(pick_first_element(drawing), kind, capacity, count, parameters)) {
    case KV_DYNA_PARAMS_DONE:
        return 0;
    case KV_DYNA_PARAMS_NO_ROOM:
        return KV_DYNA_NO_ROOM;
    default:
        return KV_DYNA_REFUSED;
    }
}

int pick_dyna_inquire_value(const kv_drawing* drawing, double value[2]) {
    const int pre = pick_precondition(drawing);
    if (pre >= 0)
        return pre;
    return elem_dyna_get_value(pick_first_element(drawing), value) != 0 ? 0 : KV_DYNA_REFUSED;
}

int pick_dyna_remove(kv_drawing* drawing, int kind) {
    const int pre = pick_precondition(drawing);
    if (pre >= 0)
        return pre;
    kv_element* element = pick_first_element(drawing);
    // A refused removal returns before the modified status and the blink list are touched.
    if (elem_dyna_remove(element, kind) == 0)
        return KV_DYNA_REFUSED;
    drawing_mark_modified(drawing);
    if (kind == KV_DYNA_BLINK)
        blink_list_leave(drawing, element);
    return 0;
}

int pick_set_assoz(kv_drawing* drawing, int number, int flags, const void* bytes, int length) {
    const int pre = pick_precondition(drawing);
    if (pre >= 0)
        return pre;
    if (elem_asso_set(pick_first_element(drawing), number, flags, bytes, length, 1) == 0)
        return KV_ASSO_NOT_STORED;
    // Bit 1 of flags stores the association without marking the drawing modified: flags 2 marks
    // it, flags 3 does not.
    if ((flags & 1) == 0)
        drawing_mark_modified(drawing);
    return 0;
}

int pick_get_assoz(const kv_drawing* drawing, int number, int* flags, void** bytes, int* length) {
    // Cleared before the precondition, so a caller that gets an early answer reads null and 0
    // instead of stale values. The flags output is not preset here.
    if (bytes != nullptr)
        *bytes = nullptr;
    if (length != nullptr)
        *length = 0;
    const int pre = pick_precondition(drawing);
    if (pre >= 0)
        return pre;
    return elem_asso_get(pick_first_element(drawing), number, flags, bytes, length) != 0
               ? 0
               : KV_ASSO_NOT_FOUND;
}

int dyna_update_list(kv_drawing* drawing, kv_list list, const double* value, int values,
                     std::int32_t extra) {
    // Tested before the list, so a null drawing answers 1 even when the list is null too.
    if (drawing == nullptr)
        return 1;
    if (list == nullptr)
        return 52;
    kv_progress_callback& progress = engine_globals().progress;
    progress.counter = 0;
    progress.depth = 0;
    kv_view* view = drawing->view;
    // The static picture is rebuilt only when needs_redraw asks for it; further updates reuse it
    // until the flag is set again.
    if (view != nullptr && dev_base_buffer_get(view) != nullptr && drawing->needs_redraw != 0) {
        // Target and draw mode are read before the buffer work and put back after it, because
        // update_elements paints through the same view and must reach the target that was set on
        // entry.
        platform::gdi::Dc* target = view->target;
        const int mode = dev_draw_mode_get(view);
        dev_base_buffer_clear(view);
        dev_elements_draw(view, list, KV_DRAW_STATIC);
        dev_elements_draw(view, drawing->elements, KV_DRAW_STATIC);
        dev_dc_set(view, target);
        dev_draw_mode_set(view, mode);
        drawing->needs_redraw = 0;
    }
    const int appended = update_elements(drawing, list, value, values, extra);
    drawing_mark_modified(drawing);
    return append_status(appended);
}

int pick_dyna_update(kv_drawing* drawing, const double* value, int values, std::int32_t extra) {
    // The conditional only avoids reading pick_set through a null pointer; dyna_update_list gives
    // the answers, 1 for no drawing and 52 for an empty pick set.
    return dyna_update_list(drawing, drawing != nullptr ? drawing->pick_set : nullptr, value,
                            values, extra);
}

int pick_dyna_update_base(kv_drawing* drawing, const double* value, int values,
                          std::int32_t extra) {
    const int pre = pick_precondition(drawing);
    if (pre >= 0)
        return pre;
    if (drawing->view != nullptr && dev_base_buffer_get(drawing->view) != nullptr) {
        // Renders the static picture without the picked elements, so restoring an old area brings
        // back what lies around them and not their former shape. That picture is incomplete for
        // other lists, hence needs_redraw is set and the next dyna_update_list draws it afresh.
        drawing_render_base(drawing, 0);
        drawing->needs_redraw = 1;
    }
    const int appended = update_elements(drawing, drawing->pick_set, value, values, extra);
    drawing_mark_modified(drawing);
    return append_status(appended);
}

int pick_dyna_set_value(kv_drawing* drawing, const double* value, int values, std::int32_t extra) {
    const int pre = pick_precondition(drawing);
    if (pre >= 0)
        return pre;
    int appended = 0;
    // Unlike update_elements this sets the value on elements without bounds too, and it does not
    // repaint: changed elements are only updated, and growing ones are appended to with the paint
    // argument 0.
    for (kv_list node = drawing->pick_set; node != nullptr; node = list_next(node)) {
        kv_element* element = pick_element_of(node);
        const int answer =
            elem_dyna_set_value(element, value, values, extra, drawing->blink_counter);
        if ((answer & KV_DYNA_CHANGED) != 0)
            elem_update(element, drawing->view);
        if ((answer & KV_DYNA_GREW) != 0)
            appended = append_value(element, drawing->view, value, extra, 0);
    }
    drawing_mark_modified(drawing);
    return append_status(appended);
}

} // namespace kelvo
