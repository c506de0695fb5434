// Pointer tracking of the input state machine: from the device point to the current point
// (snapped, on the angle raster, inside the confine box), the coordinates reported to the
// application, the keys that stand in for the mouse, and the crosshair.
#include "engine/view/drawing_grid.h"
#include "engine/view/drawing_view.h"
#include "engine/view/pick.h"
#include "engine/view/pick_hit.h"
#include "engine/view/state_internal.h"

#include "platform/window/window.h"

#include <algorithm>
#include <cmath>

namespace kelvo {

namespace {

// Turns a device position into the state's current point and lets keys move or press in place of
// the mouse. Both key functions offer the event to state_take_event, then run state_track_pointer
// on the state's own current_dev and current, so handlers called afterwards find a freshly tracked
// point. Tracking has a fixed order: snap or plain conversion, angle raster while a figure runs,
// then the confine box, which has the last word. An arrow key moves the world point and derives
// the device point from it. The crosshair is kept as four device points.
constexpr double KV_DEGREES_PER_RADIAN = 57.29577951308232;
constexpr double KV_DEGREES_PER_RADIAN_REPORT = 57.29578;
constexpr double KV_RADIANS_PER_DEGREE = 0.017453292519943295;
constexpr double KV_INCHES_PER_MM = 0.039370079;
constexpr double KV_FINE_STEP = 1.0;
constexpr double KV_FINE_STEP_INCHES = 0.127;
constexpr double KV_SAME_DIRECTION = 1e-9;

bool mode_has(const kv_state* state, std::uint32_t bits) {
    return (state->coor_mode & bits) == bits;
}

// Clamps v into [lo, hi], lo tested first.
double clamp_low_first(double v, double lo, double hi) {
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}

} // namespace

void state_snap_point(kv_state* state, kv_device_point& device, kv_point& world, int snap,
                      int no_figure) {
    kv_drawing* d = state->drawing;
    // A nonzero no_figure skips this raster test and the drag case below; that is how
    // state_angle_snap gets a real snap while the raster is on.
    if (snap == 0 || (no_figure == 0 && mode_has(state, KV_COOR_RASTER))) {
        drawing_view_to_world(d, &device, 1, &world);
        return;
    }
    if (no_figure == 0 && state_kind_drags_pick(state) != 0) {
        // A dragged selection never snaps to itself.
        pick_set_visible(d, 0);
        pick_next_point(d, &device, &world);
        pick_set_visible(d, 1);
        return;
    }
    pick_next_point(d, &device, &world);
}

// Rotates the point about the reference to the nearest multiple of angle_step, keeping its
// distance. A step of 0 leaves the point alone and would otherwise be a divisor below.
void state_angle_snap(kv_state* state, double reference_x, double reference_y, kv_point& point) {
    const int step = state->angle_step;
    if (step == 0)
        return;
    const kv_point r{reference_x, reference_y};
    const double theta = geo_vector_angle({point.x - r.x, point.y - r.y}) * KV_DEGREES_PER_RADIAN;
    // Adding half a step before the integer division rounds to the nearest ray: with step 45 and
    // 70 degrees, 70 + 22 gives 92, 92 / 45 gives 2, and the ray is 90. The modulo folds the top
    // of the circle back: 350 + 22 is 372, then 12, so k is 0.
    const int k = (static_cast<int>(theta + step / 2) % 360) / step;
    const double raster = k * step * KV_RADIANS_PER_DEGREE;
    const kv_point p = geo_point_polar(r, state_distance(point, r), raster);
    point = p;
    if ((state->coor_mode & KV_COOR_RASTER_SNAP) == 0)
        return;
    // Snap on the ray: taken only when the snapped point keeps the raster direction.
    kv_device_point device = state_project(state, p);
    kv_point snapped{};
    state_snap_point(state, device, snapped, state->snap_on, 1);
    const double a = geo_point_direction(r, p);
    const double b = geo_point_direction(r, snapped);
    // A snapped point off the ray is dropped and the rotated one stays, so snapping may change the
    // distance from the reference but not the direction.
    if (std::fabs(a - b) < KV_SAME_DIRECTION)
        point = snapped;
}

void state_apply_angle_snap(kv_state* state) {
    if (!mode_has(state, KV_COOR_RASTER | KV_COOR_RASTER_OK))
        return;
    state_angle_snap(state, state->reference.x, state->reference.y, state->current);
    state->current_dev = state_project(state, state->current);
}

// The angle raster changes state->current, so world has to refer to that member, as in the key
// functions, for the confine step to see the rastered point.
void state_track_pointer(kv_state* state, kv_device_point& device, kv_point& world, int snap) {
    const int running = state_running(state);
    state_snap_point(state, device, world, snap, running == 0 ? 1 : 0);
    if (running != 0)
        state_apply_angle_snap(state);
    if ((state->coor_mode & KV_COOR_CONFINE) != 0) {
        const kv_point& a = state->confine[0];
        const kv_point& b = state->confine[1];
        // For x the first corner must be the left one; y takes the corners in either order, so
        // corners at y 50 and 10 clamp to 10..50.
        world.x = clamp_low_first(world.x, a.x, b.x);
        world.y =
            b.y > a.y ? clamp_low_first(world.y, a.y, b.y) : clamp_low_first(world.y, b.y, a.y);
        device = state_project(state, world);
    }
}

void state_coor_convert(kv_state* state, kv_state_coor* out) {
    double x = state->current.x;
    double y = state->current.y;
    const kv_device_point d = state_project(state, state->current);
    // The order matters: the offset is taken in world units, then scaled, then made polar. With
    // reference (10, 10) and current (86.2, 111.6) the difference (76.2, 101.6) becomes about (3,
    // 4) inches and a distance of about 5.
    if ((state->coor_mode & KV_COOR_CONVERT) != 0) {
        if (mode_has(state, KV_COOR_RELATIVE | KV_COOR_REFERENCE)) {
            x -= state->reference.x;
            y -= state->reference.y;
        }
        if ((state->coor_mode & KV_COOR_INCHES) != 0) {
            x *= KV_INCHES_PER_MM;
            y *= KV_INCHES_PER_MM;
        }
        if ((state->coor_mode & KV_COOR_POLAR) != 0) {
            const double distance = std::hypot(x, y);
            y = geo_vector_angle({x, y}) * KV_DEGREES_PER_RADIAN_REPORT;
            x = distance;
        }
    }
    *out = {x, y, d.x, d.y};
}

// ---- Keys -------------------------------------------------------------------------------------

namespace {

// While this holds, Space and Enter do not press or end and arrow keys do not warp the pointer;
// Escape still works.
bool kind8_running(const kv_state* state) {
    return state->kind == KV_KIND_TEXT && state_running(state) != 0;
}

// Shift, Ctrl and Alt must stay consecutive: the key functions compute the flag id as KV_SF_SHIFT
// plus the distance from KEY_SHIFT. The arrow codes equal the characters % & ' and (, so
// state_key_down must tell key messages from character messages before it interprets them.
enum kv_key : int {
    KEY_ENTER = 13,
    KEY_SHIFT = 16,
    KEY_CTRL = 17,
    KEY_ALT = 18,
    KEY_ESCAPE = 27,
    KEY_SPACE = 32,
    KEY_LEFT = 37,
    KEY_UP = 38,
    KEY_RIGHT = 39,
    KEY_DOWN = 40,
};

// The arrow key's step from the current point inside the visible rectangle; true when the
// point moved.
bool arrow_step(kv_state* state, int key, double step_x, double step_y) {
    kv_point lower_left{};
    kv_point upper_right{};
    drawing_get_view_bounds(state->drawing, &lower_left, &upper_right);
    kv_point& p = state->current;
    const double y_low = std::min(lower_left.y, upper_right.y);
    const double y_high = std::max(lower_left.y, upper_right.y);
    // On the screen up is towards the rectangle's top y, whichever way the axis runs.
    const double up = upper_right.y >= lower_left.y ? step_y : -step_y;
    switch (key) {
    case KEY_LEFT:
        // A step that would cross the edge is refused whole, not shortened: at x 3 with a left
        // edge of 0 and a step of 5 the point stays.
        if (p.x - step_x < lower_left.x)
            return false;
        p.x -= step_x;
        return true;
    case KEY_RIGHT:
        if (p.x + step_x > upper_right.x)
            return false;
        p.x += step_x;
        return true;
    case KEY_UP:
    case KEY_DOWN: {
        // With the lower corner at y 200 and the upper at 0, up is -step_y, so Up from 100 with a
        // step of 5 gives 95.
        const double y = p.y + (key == KEY_UP ? up : -up);
        if (y < y_low || y > y_high)
            return false;
        p.y = y;
        return true;
    }
    default:
        return false;
    }
}

// Puts the screen pointer on the current point (rounded to the grid first when asked and the
// pick type has the grid bit); the window then delivers a motion there.
void warp_to_current(kv_state* state, bool to_grid) {
    kv_device_point device = state->current_dev;
    if (to_grid && (state->drawing->pick_type & KV_SNAP_GRID) != 0) {
        drawing_view_to_world_grid(state->drawing, &device, &state->current);
        state->current_dev = state_project(state, state->current);
    }
    if (state->window != nullptr)
        state->window->warp_pointer(
            state->window->client_to_screen({state->current_dev.x, state->current_dev.y}));
}

// Shift changes what the edit mode's hover looks at: it looks again while the hover waits (its
// motion handler set) and neither a figure runs nor a button is held.
void shift_hover(kv_state* state) {
    if (state->kind != KV_KIND_EDIT || state_handler_of(state, KV_SLOT_MOTION) == nullptr ||
        state_running(state) != 0 || state->button_down != 0)
        return;
    state->hit.searched = 0;
    state_kind12_setup(state);
}

} // namespace

int state_key_down(kv_state* state, kv_drawing* drawing, const kv_state_event* event) {
    // A status of 0 or more ends the event here and becomes the answer; a negative one lets
    // processing go on.
    if (const int status = state_take_event(state, drawing, event, true); status >= 0)
        return status;
    state_track_pointer(state, state->current_dev, state->current, 1);
    state->key = static_cast<std::int32_t>(event->wparam);
    // Characters go to the key-down handler or the application as they are: a typed space or
    // bracket neither presses nor moves.
    if (event->message == KV_MSG_KEY_DOWN) {
        kv_point steps{};
        drawing_get_grid(drawing, nullptr, &steps);
        const bool shift = state_flag(state, KV_SF_SHIFT) != 0;
        const bool ctrl = state_flag(state, KV_SF_CTRL) != 0;
        double step_x = steps.x;
        double step_y = steps.y;
        // Shift wins when both are held: a grid step of 5 becomes 0.5. Ctrl ignores the grid.
        if (shift) {
            step_x /= 10.0;
            step_y /= 10.0;
        } else if (ctrl) {
            step_x = step_y =
                (state->coor_mode & KV_COOR_INCHES) != 0 ? KV_FINE_STEP_INCHES : KV_FINE_STEP;
        }
        const int key = state->key;
        if (key == KEY_SHIFT || key == KEY_CTRL || key == KEY_ALT)
            state_flag_store(state, KV_SF_SHIFT + (key - KEY_SHIFT), 1);
        if (key == KEY_SHIFT)
            shift_hover(state);
        if (state_flag(state, KV_SF_KEYBOARD) != 0) {
            if (key == KEY_SPACE) {
                // Auto-repeat sends further key-downs while Space is held; the button_down test
                // keeps them from pressing again until state_key_up clears it.
                if (state->button_down == 0 &&
                    state_handler_of(state, KV_SLOT_LEFT_DOWN) != nullptr &&
                    !kind8_running(state)) {
                    state->button_down = 1;
                    state_call(state, KV_SLOT_LEFT_DOWN);
                }
            } else if (key == KEY_ENTER) {
                if (!kind8_running(state))
                    state_call(state, KV_SLOT_END);
            } else if (key == KEY_ESCAPE) {
                if (state_call(state, KV_SLOT_EXIT) != 0)
                    state_restart(state, KV_SF_REPEAT_CANCELLED);
            } else if (arrow_step(state, key, step_x, step_y)) {
                state->current_dev = state_project(state, state->current);
                // Fine steps are not rounded to the grid: with a spacing of 5, a Shift step of 0.5
                // would be pulled back to where it started.
                if (state_flag(state, KV_SF_ARROWS_WARP) != 0 && !kind8_running(state))
                    warp_to_current(state, !shift && !ctrl);
            }
        }
    }
    // Runs last, so the handler sees the moved point; an answer of 0 passes the key on to the
    // application.
    if (state_call(state, KV_SLOT_KEY_DOWN) == 0)
        state_raise(state, KV_REASON_KEY);
    return KV_INPUT_OK;
}

int state_key_up(kv_state* state, kv_drawing* drawing, const kv_state_event* event) {
    if (const int status = state_take_event(state, drawing, event, true); status >= 0)
        return status;
    state_track_pointer(state, state->current_dev, state->current, 1);
    state->key = static_cast<std::int32_t>(event->wparam);
    const int key = state->key;
    if (key == KEY_SHIFT || key == KEY_CTRL || key == KEY_ALT)
        state_flag_store(state, KV_SF_SHIFT + (key - KEY_SHIFT), 0);
    if (key == KEY_SHIFT)
        shift_hover(state);
    if (key == KEY_SPACE) {
        state->button_down = 0;
        state_call(state, KV_SLOT_BUTTON_UP);
    } else {
        state_call(state, KV_SLOT_KEY_UP);
    }
    return KV_INPUT_OK;
}

// ---- Crosshair --------------------------------------------------------------------------------

void state_crosshair_set(kv_state* state) {
    // Points 0 and 1 span the full width at the pointer's y, points 2 and 3 the full height at its
    // x.
    const kv_device_point p = state->current_dev;
    state->crosshair = {kv_device_point{0, p.y}, kv_device_point{state->width, p.y},
                        kv_device_point{p.x, 0}, kv_device_point{p.x, state->height}};
}

void state_crosshair_draw(kv_state* state) {
    if (state_flag(state, KV_SF_CROSSHAIR) == 0 || state->inside == 0)
        return;
    state_feedback(state, [state](gdi::Dc* dc) {
        const auto& c = state->crosshair;
        gdi::move_to(dc, c[0].x, c[0].y);
        gdi::line_to(dc, c[1].x, c[1].y);
        gdi::move_to(dc, c[2].x, c[2].y);
        gdi::line_to(dc, c[3].x, c[3].y);
    });
}

void state_crosshair_update(kv_state* state) {
    state_crosshair_set(state);
    state_crosshair_draw(state);
}

} // namespace kelvo
