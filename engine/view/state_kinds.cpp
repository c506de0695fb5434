// The figure kinds of the input state machine that collect points under a rubber band: line,
// rectangle, ellipse, two circles, arc, polyline and the two kinds of a fixed point count.
//
// Every change of a band is: draw it at the old place (which removes it), change, draw it at the
// new place. A band is drawn or removed only while the pointer is inside the window.
#include "engine/core/geo_intersect.h"
#include "engine/view/drawing_view.h"
#include "engine/view/state_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace kelvo {

namespace {

// Radians per kv_angle64 unit.
constexpr double KV_RADIANS_PER_ANGLE64 = 0.000272707695624114;

bool feedback_on(const kv_state* state) {
    return state_flag(state, KV_SF_FEEDBACK) != 0;
}

kv_device_point& dev_at(kv_state* state, int i) {
    return state->dev[static_cast<std::size_t>(i)];
}

// ---- Bands --------------------------------------------------------------------------------

// The rectangle or the ellipse of the band's box.
void band_box(kv_state* state, bool (*shape)(gdi::Dc*, int, int, int, int)) {
    if (!feedback_on(state))
        return;
    state_feedback(state, [state, shape](gdi::Dc* dc) {
        shape(dc, state->band_left, state->band_top, state->band_left + state->band_width,
              state->band_top + state->band_height);
    });
}

void band_ellipse(kv_state* state) {
    band_box(state, &gdi::ellipse);
}

// The arc of the box from the start angle through the sweep, counter-clockwise on the screen.
void band_arc(kv_state* state) {
    if (!feedback_on(state))
        return;
    const double a = state->arc_start * KV_RADIANS_PER_ANGLE64;
    const double s = state->arc_sweep * KV_RADIANS_PER_ANGLE64;
    const double rho = state->band_width / 2.0;
    const double left = state->band_left;
    const double top = state->band_top;
    const auto at = [&](double angle) {
        return gdi::Point{static_cast<std::int32_t>(left + (1.0 + std::cos(angle)) * rho),
                          static_cast<std::int32_t>(top + (1.0 - std::sin(angle)) * rho)};
    };
    const gdi::Point from = at(a);
    const gdi::Point to = at(a + s);
    state_feedback(state, [&](gdi::Dc* dc) {
        gdi::arc(dc, state->band_left, state->band_top, state->band_left + state->band_width,
                 state->band_top + state->band_height, from.x, from.y, to.x, to.y);
    });
}

void band_segment(kv_state* state, int from, int to) {
    if (!feedback_on(state))
        return;
    const kv_device_point a = dev_at(state, from);
    const kv_device_point b = dev_at(state, to);
    state_feedback(state, [&](gdi::Dc* dc) {
        gdi::move_to(dc, a.x, a.y);
        gdi::line_to(dc, b.x, b.y);
    });
}

void band_polyline(kv_state* state) {
    if (!feedback_on(state))
        return;
    const auto n = static_cast<std::size_t>(state->points) + 1;
    std::vector<gdi::Point> points(n);
    for (std::size_t i = 0; i < n; ++i)
        points[i] = {state->dev[i].x, state->dev[i].y};
    state_feedback(state, [&](gdi::Dc* dc) { gdi::polyline(dc, points); });
}

// The band of the running kind, drawn once.
void band(kv_state* state) {
    switch (state->kind) {
    case KV_KIND_LINE:
        state_band_line(state);
        break;
    case KV_KIND_RECTANGLE:
        state_band_rectangle(state);
        break;
    case KV_KIND_ELLIPSE:
    case KV_KIND_CIRCLE:
    case KV_KIND_CIRCLE_DIAMETER:
        band_ellipse(state);
        break;
    case KV_KIND_ARC:
        if (state->points <= 1)
            state_band_line(state);
        else
            band_arc(state);
        break;
    case KV_KIND_POLYLINE:
        band_polyline(state);
        break;
    case KV_KIND_FROM_FIRST:
        band_segment(state, 0, state->points);
        break;
    case KV_KIND_FROM_PREVIOUS:
        band_segment(state, state->points - 1, state->points);
        break;
    case KV_KIND_EDIT:
        // The rubber rectangle, or the vertex drag's line.
        if (state->sub_mode == 6)
            state_band_line(state);
        else
            state_band_rectangle(state);
        break;
    default:
        break;
    }
}

void band_if_inside(kv_state* state) {
    if (state->inside != 0)
        band(state);
}

// The box of kinds 3 to 6 from dev[0] and dev[1].
void box_update(kv_state* state) {
    const kv_device_point p = dev_at(state, 0);
    const kv_device_point q = dev_at(state, 1);
    switch (state->kind) {
    case KV_KIND_RECTANGLE:
    case KV_KIND_ELLIPSE:
    case KV_KIND_EDIT:
        state->band_left = std::min(p.x, q.x);
        state->band_top = std::min(p.y, q.y);
        state->band_width = std::abs(p.x - q.x);
        state->band_height = std::abs(p.y - q.y);
        break;
    case KV_KIND_CIRCLE: {
        const std::int32_t r = geo_dpoint_distance(p, q);
        state->radius = r;
        state->band_width = state->band_height = 2 * r;
        state->band_left = p.x - r;
        state->band_top = p.y - r;
        break;
    }
    case KV_KIND_CIRCLE_DIAMETER: {
        const std::int32_t d = geo_dpoint_distance(p, q);
        state->radius = d;
        state->band_width = state->band_height = d;
        state->band_left = (p.x + q.x - d) / 2;
        state->band_top = (p.y + q.y - d) / 2;
        break;
    }
    default:
        break;
    }
}

void sweep_update(kv_state* state) {
    dev_at(state, 2) = state->current_dev;
    state->arc_sweep =
        geo_angle64_diff(state->arc_start, geo_dpoint_angle64(dev_at(state, 0), dev_at(state, 2)));
}

// The band's free end follows the current device point.
void rubber(kv_state* state) {
    switch (state->kind) {
    case KV_KIND_ARC:
        if (state->points >= 2) {
            sweep_update(state);
            return;
        }
        dev_at(state, 1) = state->current_dev;
        return;
    case KV_KIND_POLYLINE:
    case KV_KIND_FROM_FIRST:
    case KV_KIND_FROM_PREVIOUS:
        dev_at(state, state->points) = state->current_dev;
        return;
    default:
        dev_at(state, 1) = state->current_dev;
        box_update(state);
        return;
    }
}

// ---- The handlers every band kind shares ------------------------------------------------------

void band_motion(kv_state* state) {
    if (state->inside != 0)
        band(state);
    else
        state->inside = 1;
    if (state->kind == KV_KIND_POLYLINE)
        rubber(state); // the polyline's callback sees its new rubber point
    if (state_raise_stops(state, KV_REASON_MOTION))
        return;
    rubber(state);
    band(state);
}

void band_cancel(kv_state* state) {
    band_if_inside(state);
    state_raise(state, KV_REASON_CANCELLED);
}

// A finish whose points fail the kind's test: the band goes back up and the exit handler takes
// it away and cancels.
void refuse(kv_state* state) {
    band_if_inside(state);
    state_call(state, KV_SLOT_EXIT);
    state_restart(state, KV_SF_REPEAT_CANCELLED);
}

void finished(kv_state* state, int points) {
    state->points = points;
    state_raise(state, KV_REASON_FINISHED);
    state_restart(state, KV_SF_REPEAT_FINISHED);
}

// ---- Kinds 2 to 6: two points -----------------------------------------------------------------

void two_point_finish(kv_state* state) {
    band_if_inside(state);
    state_take_point(state, 1);
    state_reference_from_current(state);
    box_update(state);
    const kv_point* w = state->world;
    const bool accepted = state->kind == KV_KIND_RECTANGLE || state->kind == KV_KIND_ELLIPSE
                              ? geo_box_nondegenerate(w[0], w[1]) != 0
                              : geo_points_differ(w[0], w[1]) != 0;
    if (!accepted) {
        refuse(state);
        return;
    }
    // Relative coordinates are not reported while the ellipse is finished.
    if (state->kind == KV_KIND_ELLIPSE)
        state->coor_mode &= ~static_cast<std::uint32_t>(KV_COOR_REFERENCE);
    finished(state, 2);
}

// The first point of every band kind; false when a callback started a new kind.
bool first_point(kv_state* state, std::uint32_t mode_bits) {
    state->points = 1;
    state_take_point(state, 0);
    state_take_point(state, 1);
    state_reference_from_current(state);
    state->coor_mode |= mode_bits;
    if (state_raise_stops(state, KV_REASON_FIRST))
        return false;
    box_update(state);
    band_if_inside(state);
    return true;
}

void install_band_handlers(kv_state* state, kv_state_handler finish, kv_state_handler end) {
    state_handler(state, KV_SLOT_BUTTON_UP, finish);
    state_handler(state, KV_SLOT_END, end);
    state_handler(state, KV_SLOT_EXIT, &band_cancel);
    state_handler(state, KV_SLOT_ENTER, &state_line_enter);
    state_handler(state, KV_SLOT_LEAVE, &state_line_leave);
    state_handler(state, KV_SLOT_MOTION, &band_motion);
}

void two_point_start(kv_state* state, std::uint32_t mode_bits) {
    if (!first_point(state, mode_bits))
        return;
    install_band_handlers(state, &two_point_finish, &two_point_finish);
    state_figure_runs(state);
}

// ---- Kind 7: the arc --------------------------------------------------------------------------

void arc_finish(kv_state* state) {
    band_if_inside(state);
    state_take_point(state, 2);
    state_reference_from_current(state);
    kv_point* w = state->world;
    if (geo_arc_points_valid(w[0], w[1], w[2]) == 0) {
        refuse(state);
        return;
    }
    kv_point first{};
    kv_point second{};
    drawing_get_bounds(state->drawing, &first, &second);
    if (second.y < first.y) {
        // A downward y axis: the order is swapped so that the arc keeps its sense on the screen,
        // and the new world[1] is put on the circle.
        std::swap(w[1], w[2]);
        const double radius = state_distance(w[2], w[0]);
        w[1] = geo_point_polar(w[0], radius, geo_point_direction(w[0], w[1]));
    }
    finished(state, 3);
}

void arc_second_point(kv_state* state) {
    band_if_inside(state);
    state_take_point(state, 1);
    if (geo_points_differ(state->world[0], state->world[1]) == 0) {
        refuse(state);
        return;
    }
    state->points = 2;
    const kv_device_point c = dev_at(state, 0);
    const std::int32_t r = geo_dpoint_distance(c, dev_at(state, 1));
    state->band_left = c.x - r;
    state->band_top = c.y - r;
    state->band_width = state->band_height = 2 * r;
    state->radius = r;
    state->arc_start = geo_dpoint_angle64(c, dev_at(state, 1));
    state->arc_sweep = 0;
    if (state_raise_stops(state, KV_REASON_ADDED))
        return;
    sweep_update(state);
    band_if_inside(state);
    // A later release (another button) must not take the second point again.
    state_handler(state, KV_SLOT_BUTTON_UP, nullptr);
    state_handler(state, KV_SLOT_LEFT_DOWN, &arc_finish);
    state_handler(state, KV_SLOT_END, &arc_finish);
}

// ---- Kind 9: the polyline ---------------------------------------------------------------------

void polyline_finish(kv_state* state) {
    band_if_inside(state);
    const int n = state->points;
    state_take_point(state, n);
    state_reference_from_current(state);
    if (state_distance(state->world[n], state->world[n - 1]) < state_snap_distance(state)) {
        band_if_inside(state); // too close to the last point: the polyline goes on
        return;
    }
    finished(state, n + 1);
}

void polyline_add(kv_state* state) {
    band_if_inside(state);
    const int n = state->points;
    state_take_point(state, n);
    state_reference_from_current(state);
    const double d = state_snap_distance(state);
    if (state_distance(state->world[n], state->world[n - 1]) >= d && state->maximum > n) {
        if (state_raise_stops(state, KV_REASON_ADDED))
            return;
        state->points = n + 1;
        dev_at(state, n + 1) = dev_at(state, n);
        band_if_inside(state);
        return;
    }
    // A count below 2 counts as 2, so the finish always has a previous point.
    if (n >= std::max(state->count, 2)) {
        // A click on the last point, or with the array full, ends the polyline there.
        state->points = n - 1;
        state->current = state->world[n - 1];
        state->current_dev = dev_at(state, n - 1);
        band_if_inside(state); // the finish takes it away again
        state_call(state, KV_SLOT_END);
        return;
    }
    band_if_inside(state);
}

// ---- Kinds 10 and 11: a fixed point count -----------------------------------------------------

void fixed_last_point(kv_state* state) {
    band_if_inside(state);
    const int n = state->points;
    state_take_point(state, n);
    state_reference_from_current(state);
    if (state->kind == KV_KIND_FROM_PREVIOUS &&
        geo_points_differ(state->world[n], state->world[n - 1]) == 0) {
        band_if_inside(state);
        return;
    }
    finished(state, n + 1);
}

void fixed_add_point(kv_state* state) {
    band_if_inside(state);
    const int n = state->points;
    state_take_point(state, n);
    dev_at(state, n + 1) = state->current_dev;
    state->points = n + 1;
    // Kind 11 rasters about the previous point, kind 10 about the first.
    if (state->kind == KV_KIND_FROM_PREVIOUS)
        state_reference_from_current(state);
    if (state_raise_stops(state, KV_REASON_ADDED))
        return;
    if (state->points == state->count - 1)
        state_handler(state, KV_SLOT_LEFT_DOWN, &fixed_last_point);
    band_if_inside(state);
}

} // namespace

// ---- Named bands and handlers -----------------------------------------------------------------

void state_band_line(kv_state* state) {
    band_segment(state, 0, 1);
}

void state_band_rectangle(kv_state* state) {
    if (!feedback_on(state))
        return;
    state_feedback(state, [state](gdi::Dc* dc) {
        gdi::rectangle(dc, state->band_left, state->band_top, state->band_left + state->band_width,
                       state->band_top + state->band_height);
    });
}

void state_line_enter(kv_state* state) {
    rubber(state);
    if (state_raise_stops(state, KV_REASON_ENTER))
        return;
    if (state_running(state) != 0)
        band(state);
}

void state_line_leave(kv_state* state) {
    if (state_running(state) != 0)
        band(state);
    state_raise(state, KV_REASON_LEAVE);
}

// ---- Start handlers ---------------------------------------------------------------------------

void state_kind2_start(kv_state* state) {
    two_point_start(state, KV_COOR_REFERENCE | KV_COOR_RASTER_OK);
}
void state_kind3_start(kv_state* state) {
    two_point_start(state, KV_COOR_REFERENCE);
}
void state_kind4_start(kv_state* state) {
    two_point_start(state, KV_COOR_REFERENCE);
}
void state_kind5_start(kv_state* state) {
    two_point_start(state, KV_COOR_REFERENCE);
}
void state_kind6_start(kv_state* state) {
    two_point_start(state, KV_COOR_REFERENCE);
}

void state_kind7_start(kv_state* state) {
    if (!first_point(state, KV_COOR_REFERENCE | KV_COOR_RASTER_OK))
        return;
    install_band_handlers(state, &arc_second_point, nullptr);
    state_figure_runs(state);
}

namespace {

void edit_rectangle_finish(kv_state* state) {
    band_if_inside(state);
    state_take_point(state, 1);
    state_reference_from_current(state);
    finished(state, 2);
}

} // namespace

void state_edit_rectangle_start(kv_state* state) {
    if (!first_point(state, KV_COOR_REFERENCE))
        return;
    install_band_handlers(state, &edit_rectangle_finish, &edit_rectangle_finish);
    state_figure_runs(state);
}

void state_kind9_start(kv_state* state) {
    if (!first_point(state, KV_COOR_REFERENCE | KV_COOR_RASTER_OK))
        return;
    install_band_handlers(state, nullptr, &polyline_finish);
    state_handler(state, KV_SLOT_LEFT_DOWN, &polyline_add);
    state_figure_runs(state);
}

namespace {

void fixed_start(kv_state* state) {
    if (!first_point(state, KV_COOR_REFERENCE | KV_COOR_RASTER_OK))
        return;
    install_band_handlers(state, nullptr, nullptr);
    // With a count of 2 the next press is already the last one.
    state_handler(state, KV_SLOT_LEFT_DOWN,
                  state->count == 2 ? &fixed_last_point : &fixed_add_point);
    state_figure_runs(state);
}

} // namespace

void state_kind10_start(kv_state* state) {
    fixed_start(state);
}
void state_kind11_start(kv_state* state) {
    fixed_start(state);
}

// ---- Selection steps --------------------------------------------------------------------------

int state_setup_start(kv_state* state) {
    static constexpr std::array<kv_state_handler, KV_NKINDS> starts = {
        nullptr,
        nullptr,
        &state_kind2_start,
        &state_kind3_start,
        &state_kind4_start,
        &state_kind5_start,
        &state_kind6_start,
        &state_kind7_start,
        nullptr,
        &state_kind9_start,
        &state_kind10_start,
        &state_kind11_start,
    };
    const kv_state_handler start = state_kind_entry(state->kind) != nullptr
                                       ? starts[static_cast<std::size_t>(state->kind)]
                                       : nullptr;
    if (start == nullptr)
        return KV_INPUT_UNKNOWN;
    state_handler(state, KV_SLOT_LEFT_DOWN, start);
    return KV_INPUT_OK;
}

int state_setup_from_first(kv_state* state) {
    const int c = state->count;
    if (c <= 0 || c % 2 != 0 || c >= state->maximum)
        return KV_INPUT_BAD_COUNT;
    return state_setup_start(state);
}

int state_setup_from_previous(kv_state* state) {
    // One point would be no figure: the count starts at 2.
    const int c = state->count;
    if (c < 2 || c >= state->maximum)
        return KV_INPUT_BAD_COUNT;
    return state_setup_start(state);
}

} // namespace kelvo
