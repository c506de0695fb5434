// The links of a view record that need no drawing: the drawing it shows and how often it is
// attached, its input state and script context, and its draw mode with the list painting that
// follows it.
#include "engine/core/device/view.h"
#include "engine/core/element.h"

namespace kelvo {

int view_ctx_drawing_attach(kv_view* view, kv_drawing* drawing) {
    if (view == nullptr)
        return 0;
    view->drawing = drawing;
    ++view->attach_count;
    return 1;
}

int view_ctx_drawing_detach(kv_view* view, kv_drawing* /*drawing*/) {
    if (view == nullptr)
        return 0;
    --view->attach_count;
    return 1;
}

int view_ctx_drawing_count(const kv_view* view) {
    return view != nullptr ? view->attach_count : 0;
}

kv_state* view_ctx_state_get(const kv_view* view) {
    return view != nullptr ? view->state : nullptr;
}

int view_ctx_state_set(kv_view* view, kv_state* state) {
    if (view == nullptr)
        return 0;
    view->state = state;
    return 1;
}

kv_kisp_context* view_ctx_kisp_get(const kv_view* view) {
    return view != nullptr ? view->kisp : nullptr;
}

int view_ctx_kisp_set(kv_view* view, kv_kisp_context* context) {
    if (view == nullptr)
        return 0;
    view->kisp = context;
    return 1;
}

int dev_draw_mode_set(kv_view* view, int mode) {
    if (view == nullptr)
        return 0;
    view->draw_mode = mode;
    return 1;
}

int dev_draw_mode_get(const kv_view* view) {
    return view != nullptr ? view->draw_mode : 0;
}

void elem_list_draw(kv_list list, kv_view* view) {
    elem_list_draw_mode(list, view, dev_draw_mode_get(view));
}

} // namespace kelvo
