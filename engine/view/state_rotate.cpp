// Kind 14: the picked elements turn about a centre (the application's, a line's far end, a
// polyline's nearest vertex, or the handle table's point) while a turned outline of their box
// follows the pointer, or live. The hover arms the rotation over a picked element.
#include "engine/core/element.h"
#include "engine/core/element_types.h"
#include "engine/core/geo_intersect.h"
#include "engine/core/geo_measure.h"
#include "engine/view/state_internal.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelvo {

namespace {

// Turns the picked elements about a centre that the press fixes in world[0]. The hover arms the
// button over a picked element, the start chooses the centre and the starting direction, and
// motion, finish and cancel work from these until the drag ends. In live mode the elements
// themselves are turned step by step, with rotation holding the angle already applied; otherwise
// only an outline moves, and the same draw call shows and removes it.
constexpr double KV_SAME_ANGLE = 1e-9;

bool live(const kv_state* state) {
    return state_flag(state, KV_SF_LIVE_ROTATE) != 0;
}

kv_point centre_of(const kv_state* state) {
    return state->world[0];
}

// The angle for the current point: its direction to the centre now minus at the start, in
// (-2 pi, 2 pi).
double angle_now(const kv_state* state) {
    // The difference is not normalised: from a start of 6.0 to a direction of 0.2 it is -5.8,
    // which places the elements just as a turn of about 0.483 would.
    return geo_point_direction(state->current, centre_of(state)) - state->rotation_start;
}

// The frame's four corners turned by the angle about the centre, projected, closed.
void outline_at(kv_state* state, double angle) {
    const kv_point lo = state->frame_world[0];
    const kv_point hi = state->frame_world[1];
    // The corners go round the box in order, so joining neighbours gives its outline. They are
    // turned from the unturned box each time, so rounding does not build up.
    const kv_point corners[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
    kv_matrix m{};
    geo_matrix_rotation_about(m, angle, centre_of(state).x, centre_of(state).y);
    for (std::size_t i = 0; i < 4; ++i)
        state->frame_outline[i] = state_project(state, geo_point_transformed(corners[i], m));
    state->frame_outline[4] = state->frame_outline[0];
}

void rotate_picked(kv_state* state, double angle, bool undo) {
    kv_matrix m{};
    geo_matrix_rotation_about(m, angle, centre_of(state).x, centre_of(state).y);
    if (undo)
        state_live_undo_transform(state, m);
    else
        state_live_transform(state, m);
}

// The defining points of the element in their order.
std::vector<kv_point> points_of(kv_element* element) {
    std::vector<kv_point> out;
    const kv_list points = elem_points(element, nullptr);
    for (kv_list_node* node = points; node != nullptr; node = list_next(node))
        out.push_back(*reinterpret_cast<const kv_point*>(list_value(node)));
    list_free(points);
    // The list yields the last point first, and callers rely on p[0] being the first.
    std::reverse(out.begin(), out.end());
    return out;
}

// The centre the hit element gives with flags 72 and 73, when it gives one.
bool centre_from_hit(kv_state* state, kv_point press, kv_point& centre) {
    const kv_state_hit& h = state->hit;
    if (h.searched == 0 || h.found == 0 || h.element == nullptr)
        return false;
    // A press near one end makes the other end the centre. For a line from (0, 0) to (10, 0) with
    // a snap distance of 0.5, a press at (9.8, 0) gives (0, 0). If both ends are in reach, the
    // first is tested first and the second becomes the centre. A press near neither returns false
    // and leaves the caller's centre as it was.
    if (h.type == KV_LINE && state_flag(state, KV_SF_ROTATE_LINE_END) != 0) {
        const std::vector<kv_point> p = points_of(h.element);
        if (p.size() < 2)
            return false;
        const double d = state_snap_distance(state);
        if (state_distance(press, p[0]) < d) {
            centre = p[1];
            return true;
        }
        if (state_distance(press, p[1]) < d) {
            centre = p[0];
            return true;
        }
        return false;
    }
    if ((h.type == KV_POLYLINE || h.type == KV_POLYGON) &&
        state_flag(state, KV_SF_ROTATE_VERTEX) != 0) {
        const std::vector<kv_point> p = points_of(h.element);
        if (p.empty())
            return false;
        const int n = static_cast<int>(p.size());
        std::int32_t index = 0;
        if (h.type == KV_POLYLINE)
            geo_polyline_nearest_index(press, n, p.data(), &index, nullptr);
        else
            geo_polygon_nearest_index(press, n, p.data(), &index, nullptr);
        centre = p[static_cast<std::size_t>(std::clamp(index, 0, n - 1))];
        return true;
    }
    return false;
}

void rotate_motion(kv_state* state) {
    if (state_running(state) == 0) {
        if (state->kind == KV_KIND_ROTATE)
            state_kind14_setup(state);
        return;
    }
    if (!live(state))
        state_frame_draw(state);
    if (state_raise_stops(state, KV_REASON_MOTION))
        return;
    const double a = angle_now(state);
    if (live(state)) {
        // The comparison is with the angle last applied, so steps too small to apply are not lost
        // but add up until they count.
        if (std::fabs(a - state->rotation) < KV_SAME_ANGLE)
            return;
        // The elements already stand at the old angle, so going from 0.3 to 0.5 applies only 0.2.
        rotate_picked(state, a - state->rotation, false);
        state->rotation = a;
        return;
    }
    state->rotation = a;
    outline_at(state, a);
    state_frame_draw(state);
}

void rotate_cancel(kv_state* state) {
    // Live elements are turned back by the whole applied angle; in outline mode they were never
    // moved.
    if (live(state))
        rotate_picked(state, -state->rotation, true);
    else
        state_frame_hide(state);
    state_raise(state, KV_REASON_CANCELLED);
}

void rotate_finish(kv_state* state) {
    if (!live(state))
        state_frame_hide(state);
    // With the pointer on the centre there is no direction and so no angle to report.
    if (geo_points_differ(centre_of(state), state->current) == 0) {
        state->outline = 1;
        state_drag_refuse(state, live(state));
        return;
    }
    // The second point carries the angle in its x, not a coordinate.
    state->world[1].x = angle_now(state);
    state_drag_finished(state, live(state), 2);
}

} // namespace

void state_rotate_start(kv_state* state) {
    if (state->drawing == nullptr)
        return;
    state_drag_begin(state, false);
    state->points = 1;
    state_reference_from_current(state);
    state->coor_mode |= KV_COOR_REFERENCE | KV_COOR_RASTER_OK;
    // Cleared just before the event, so finding it set afterwards means a centre was given during
    // the event, and that one takes precedence.
    state->reference_set = 0;
    const kv_point press = state->current;
    if (state_raise_stops(state, KV_REASON_FIRST))
        return;
    state_frame_set(state, state->drawing, nullptr);
    state_handle_points(state, state->hit.searched != 0 ? state->hit.cursor : 0);
    kv_point centre = state->world[0];
    if (state->reference_set != 0)
        centre = state->reference;
    else
        centre_from_hit(state, press, centre);
    state->world[0] = centre;
    state->dev[0] = state_project(state, centre);
    // The snap comes before the starting direction is measured, so that the rotation begins at
    // exactly zero from the snapped point.
    if ((state->coor_mode & KV_COOR_RASTER) != 0) {
        state_angle_snap(state, centre.x, centre.y, state->current);
        state->current_dev = state_project(state, state->current);
    }
    state->rotation_start = geo_point_direction(state->current, centre);
    state->rotation = 0.0;
    outline_at(state, 0.0);
    if (live(state)) {
        state->frame_shown = 0;
        state_live_prepare(state);
    } else {
        state->outline = 1;
        state_frame_draw(state);
    }
    // The drag handlers go in last, so an early return above installs none of them.
    state_drag_install(state, &rotate_motion, &rotate_finish, &rotate_cancel);
}

void state_kind14_setup(kv_state* state) {
    state_hit_search(state, 0, 0);
    state->sub_mode = state->hit.found != 0 && state->hit.in_pick_set != 0 ? 1 : 0;
    if (state_raise_stops(state, KV_REASON_MOTION))
        return;
    // Tested after the event, so the flag has the last word even if the application set sub_mode
    // to 1.
    if (state_flag(state, KV_SF_ROTATE_ALLOWED) == 0)
        state->sub_mode = 0;
    const bool armed = state->sub_mode == 1;
    state_drag_button(state, armed ? &state_rotate_start : nullptr);
    state_cursor_set(state, armed ? KV_CURSOR_ROTATE : KV_CURSOR_ARROW);
}

int state_setup_rotate(kv_state* state) {
    return state_setup_hover(state, &rotate_motion, &state_kind14_setup);
}

} // namespace kelvo
