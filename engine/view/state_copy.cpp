// The copy of another drawing's selection that kind 1 drags with the pointer. The state owns it
// as its own element list: it is never linked into a drawing, so the drawing's lists, stored
// selections, undelete list and unchanged flag never see it. It is painted over the base image
// wherever the pointer takes it.
#include "engine/view/drawing_view.h"
#include "engine/view/pick.h"
#include "engine/view/pick_internal.h"
#include "engine/view/pick_props.h"
#include "engine/view/state_internal.h"

#include "engine/core/device/device_tools.h"
#include "engine/core/device/view.h"

#include <algorithm>

namespace kelvo {

namespace {

// Outside the layers 0 to 31999 of ordinary elements.
constexpr std::uint16_t KV_COPY_LAYER = 32001;

// The box the copy covers in its view, empty when it has no bounds.
bool copy_bounds(const kv_state* state, kv_rect& box) {
    return elem_list_bounds(state->copy, drawing_get_view(state->copy_drawing), &box) != 0;
}

kv_rect united(const kv_rect& a, const kv_rect& b) {
    return {std::min(a.xmin, b.xmin), std::min(a.ymin, b.ymin), std::max(a.xmax, b.xmax),
            std::max(a.ymax, b.ymax)};
}

// Repairs the area from the base image, paints the list over it and shows it on the window.
void repaint(kv_view* view, kv_list list, const kv_rect& area) {
    dev_area_restore(view, list, area);
    dev_display_buffer_show_area(view, area);
}

// The point the copy is dragged by: the first defining point of the first picked element, or
// the middle of the bounds when it has none.
kv_point reference_of(kv_drawing* source, kv_point first, kv_point second) {
    kv_element* e = pick_element_of(source->pick_set);
    const kv_list points = elem_points(e, nullptr);
    kv_point p{};
    if (points != nullptr) {
        // The points come pushed: the last node holds the first point.
        kv_list_node* node = points;
        while (list_next(node) != nullptr)
            node = list_next(node);
        p = *reinterpret_cast<const kv_point*>(list_value(node));
    } else {
        p = {first.x + std::abs(second.x - first.x) / 2.0,
             std::min(first.y, second.y) + std::abs(second.y - first.y) / 2.0};
    }
    list_free(points);
    return p;
}

} // namespace

void state_copy_free(kv_state* state) {
    elem_list_free(state->copy);
    state->copy = nullptr;
    state->copy_drawing = nullptr;
    state->copy_shown = 0;
    state->temp_pick_id = -1;
}

void state_drop_temp_pick(kv_state* state) {
    if (state == nullptr || state->temp_pick_id == -1)
        return;
    if (state->copy_shown != 0 && state->copy_drawing != nullptr) {
        // The base image may be older than the drawing: it is rendered again first.
        kv_drawing* d = state->copy_drawing;
        drawing_render_base(d, 1);
        repaint(d->view, nullptr, state->copy_painted);
    }
    state_copy_free(state);
}

int state_pick_copy(kv_state* state, kv_drawing* source) {
    if (state == nullptr)
        return KV_INPUT_NO_STATE;
    if (source == nullptr || state->drawing == nullptr)
        return KV_INPUT_NO_DRAWING;
    state_drop_temp_pick(state);
    kv_point first{};
    kv_point second{};
    if (pick_get_bounds(source, &first, &second) != 0)
        return KV_INPUT_OK;
    const kv_point reference = reference_of(source, first, second);
    kv_list copy = elem_list_copy(source->pick_set, 0);
    if (copy == nullptr)
        return KV_INPUT_OK;
    kv_drawing* d = state->drawing;
    // Drawings whose y axes run in opposite directions: mirrored about the reference point.
    const kv_rect& sb = source->head.bounds;
    const kv_rect& db = d->head.bounds;
    if ((sb.ymax - sb.ymin) * (db.ymax - db.ymin) < 0.0) {
        kv_matrix m{};
        geo_matrix_mirror_line(m, reference.x, reference.y, 0.0);
        elem_list_transform(copy, m);
    }
    elem_list_set_layer(copy, KV_COPY_LAYER);
    state->copy = copy;
    state->copy_drawing = d;
    state->copy_shown = 0;
    elem_list_update(copy, d->view);
    pick_restyle(d, copy, 0);
    state->temp_pick_id = 0;
    state->world[0] = reference;
    state->world[1] = reference;
    return KV_INPUT_OK;
}

void state_copy_follow(kv_state* state, double dx, double dy) {
    if (state->copy == nullptr || state->copy_drawing != state->drawing)
        return;
    kv_view* view = drawing_get_view(state->drawing);
    kv_rect before{};
    const bool had = copy_bounds(state, before);
    elem_list_translate(state->copy, dx, dy);
    elem_list_update(state->copy, view);
    kv_rect after{};
    if (!copy_bounds(state, after))
        return;
    kv_rect area = had ? united(before, after) : after;
    if (state->copy_shown != 0)
        area = united(area, state->copy_painted);
    repaint(view, state->copy, area);
    state->copy_painted = after;
    state->copy_shown = 1;
}

void state_copy_unpaint(kv_state* state) {
    if (state->copy == nullptr || state->copy_shown == 0)
        return;
    repaint(drawing_get_view(state->copy_drawing), nullptr, state->copy_painted);
    state->copy_shown = 0;
}

} // namespace kelvo
