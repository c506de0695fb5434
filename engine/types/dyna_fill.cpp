// Dynamics kind KV_DYNA_FILL: the element is drawn filled only up to a level given by its value
// in percent, between two marks of a reference box, horizontally or vertically.
#include "engine/core/attribs.h"
#include "engine/core/attribs_set.h"
#include "engine/core/device/view.h"
#include "engine/core/element.h"
#include "engine/types/dyna_columns.h"
#include "engine/types/dyna_kit.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cmath>

namespace kelvo {

namespace {

namespace gdi = platform::gdi;

// Shows a percentage by painting an element twice: once hollow for its outline, then normally
// through a clip that ends at the level. dyna10_new reduces the two marks to fractions of the
// reference box, and filled_box applies those fractions to the element's current bounds at draw
// time, so the level follows the element as it changes size. dyna10_apply just stores the
// percentage; the painting happens in dyna10_draw, which is called directly and not through the
// column.
constexpr std::int32_t HORIZONTAL = 0;
constexpr std::int32_t VERTICAL = 1;

struct fill_record : kv_pooled {
    std::int32_t reserved = 0;
    // A new record starts at 100, so the element shows its fill up to the full mark until a value
    // is applied.
    double value = 100.0;
    kv_point first{};
    kv_point second{};
    double empty_mark = 0.0; // the 0 % mark as a fraction of the box along the direction
    double full_mark = 0.0;  // the 100 % mark
    std::int32_t direction = HORIZONTAL;
};

struct fill_traits {
    using Record = fill_record;
    // The last field ends at byte 68; the record is padded to a multiple of 8 for its doubles.
    static constexpr std::size_t SIZE = 72;

    template <class Io, class R>
    static void image(Io& io, R& r) {
        io.i32(0, r.reserved);
        io.f64(8, r.value);
        io.point(16, r.first);
        io.point(32, r.second);
        io.f64(48, r.empty_mark);
        io.f64(56, r.full_mark);
        io.i32(64, r.direction);
    }
    template <class Io, class R>
    static void lines(Io& io, R& r) {
        io.i(r.reserved).end();
        io.d(r.value).end();
        io.point(r.first).end();
        io.point(r.second).end();
        io.d(r.empty_mark).end();
        io.d(r.full_mark).end();
        io.i(r.direction).end();
    }
};

using rows = dyna_flat_rows<fill_traits>;

constexpr auto dyna10_alloc = &rows::alloc;
constexpr auto dyna10_free = &rows::free;
constexpr auto dyna10_copy = &rows::copy;
constexpr auto dyna10_read_bin = &rows::read_bin;
constexpr auto dyna10_write_bin = &rows::write_bin;
constexpr auto dyna10_read_asc = &rows::read_asc;
constexpr auto dyna10_write_asc = &rows::write_asc;

double along(kv_point p, std::int32_t direction) {
    return direction == HORIZONTAL ? p.x : p.y;
}

// Five points: the box corners, the two marks, (direction, ignored); the count is ignored.
void dyna10_new(void** slot, std::int32_t, const kv_point* parameters) {
    *slot = nullptr;
    if (parameters == nullptr || !dyna_finite(parameters, 5))
        return;
    fill_record r;
    // Truncated before the test, so 1.9 counts as vertical and -0.5 as horizontal, while 2 is
    // refused.
    const double direction = std::trunc(parameters[4].x);
    if (direction != HORIZONTAL && direction != VERTICAL)
        return;
    r.direction = static_cast<std::int32_t>(direction);
    r.first = parameters[0];
    r.second = parameters[1];
    const double start = along(r.first, r.direction);
    // A box without extent along the direction is refused, as the marks are divided by it. An
    // extent of 0 across the direction is accepted.
    const double extent = std::fabs(along(r.second, r.direction) - start);
    if (extent == 0.0)
        return;
    // Box corners at x 10 and 110 with marks at 20 and 100 give 0.1 and 0.9. These are distances
    // from the first corner, with the sign dropped.
    r.empty_mark = std::fabs(along(parameters[2], r.direction) - start) / extent;
    r.full_mark = std::fabs(along(parameters[3], r.direction) - start) / extent;
    // Finite inputs can still overflow in the subtraction or the division, so the results are
    // checked as well.
    if (!dyna_finite(r.empty_mark) || !dyna_finite(r.full_mark))
        return;
    dyna_record_place(slot, std::move(r));
}

// A mark as a point: each coordinate at the mark's fraction of the box from the first corner.
kv_point mark_point(const fill_record& r, double fraction) {
    // Reverses the fractions of dyna10_new: 0.1 in a box from x 10 to 110 gives x 20. Both
    // coordinates use the fraction, so the point lies on the box's diagonal and its other
    // coordinate need not be the one first passed in.
    return {r.first.x + (r.second.x - r.first.x) * fraction,
            r.first.y + (r.second.y - r.first.y) * fraction};
}

int dyna10_get(const void* record, std::int32_t capacity, std::int32_t* count,
               kv_point* parameters) {
    const auto* r = static_cast<const fill_record*>(record);
    *count = 5;
    if (capacity < 5)
        return 0;
    parameters[0] = r->first;
    parameters[1] = r->second;
    parameters[2] = mark_point(*r, r->empty_mark);
    parameters[3] = mark_point(*r, r->full_mark);
    parameters[4] = {static_cast<double>(r->direction), 0.0};
    return 1;
}

void dyna10_get_value(const void* record, double* value) {
    *value = static_cast<const fill_record*>(record)->value;
}

void dyna10_translate(void* record, double dx, double dy) {
    auto* r = static_cast<fill_record*>(record);
    // The marks are fractions of the box, so moving its corners carries them along; the same holds
    // for the transform below.
    geo_point_offset(r->first, dx, dy);
    geo_point_offset(r->second, dx, dy);
}

void dyna10_transform(void* record, const kv_matrix& m) {
    auto* r = static_cast<fill_record*>(record);
    geo_point_transform(r->first, m);
    geo_point_transform(r->second, m);
}

int dyna10_apply(void* record, const double* value, std::int32_t, kv_element*, std::int32_t) {
    // A non-finite value leaves the last good level in place. Finite ones are stored as they come,
    // with no limit to 0..100.
    if (!dyna_finite(*value))
        return KV_DYNA_UNCHANGED;
    static_cast<fill_record*>(record)->value = *value;
    return KV_DYNA_CHANGED;
}

// The part of the element's box that is filled at the record's level.
kv_rect filled_box(const fill_record& r, kv_rect box) {
    const double level = r.value * 0.01;
    // References into the by-value copy of the box, so one piece of code serves both directions
    // and the caller's box stays as it was.
    double& lower = r.direction == HORIZONTAL ? box.xmin : box.ymin;
    double& upper = r.direction == HORIZONTAL ? box.xmax : box.ymax;
    // Edge and extent are taken first because the assignments below overwrite the bounds they come
    // from.
    const double edge = lower;
    const double extent = upper - lower;
    // The order of the marks picks the side that fills. Bounds 0 to 200, marks 0.1 and 0.9, value
    // 50: upper becomes 200 * (0.1 + 0.8 * 0.5) = 100, filled from 0 to 100. With the marks
    // swapped and value 25, lower becomes 200 * (0.1 + 0.8 * 0.75) = 140, filled from 140 to 200.
    if (r.full_mark > r.empty_mark)
        upper = edge + extent * (r.empty_mark + (r.full_mark - r.empty_mark) * level);
    else
        lower = edge + extent * (r.full_mark + (r.empty_mark - r.full_mark) * (1.0 - level));
    return box;
}

// The element once with its fill style set hollow; its attributes are put back afterwards.
void draw_outline(kv_element* element, void* display, kv_view* view, kv_prim_draw_fn draw) {
    kv_attribs original{};
    elem_attr_get(element, &original);
    kv_attribs hollow = original;
    int style = 0;
    attribs_fill_style_set(&hollow, &style);
    elem_attr_set(element, &hollow);
    // The update carries the hollow style into what draw paints; the second update below does the
    // same for the original attributes, without which the clipped pass would come out hollow too.
    elem_update(element, view);
    draw(display, view);
    elem_attr_set(element, &original);
    elem_update(element, view);
}

// Selects a clip rectangle (device pixels) into the context.
void clip_select(gdi::Dc* dc, const gdi::Rect& r) {
    gdi::Region* region = gdi::region_create_rect(r.left, r.top, r.right, r.bottom);
    gdi::select_clip_region(dc, region);
    // Selecting a clip region copies it, so the region can be deleted at once.
    gdi::object_delete(region);
}

// The element drawn normally inside the device box, which is given in the context's logical
// coordinates: shifted by the viewport origin into device space and narrowed to the clip in
// force, which is put back afterwards.
void draw_clipped_to(kv_view* view, void* display, kv_prim_draw_fn draw,
                     const kv_device_point corners[2]) {
    gdi::Dc* dc = view->target;
    const gdi::Point origin = gdi::get_viewport_origin(dc);
    // The corners come in world order, and world y usually grows upward while device y grows
    // downward, so minimum and maximum are sorted out here.
    gdi::Rect clip{std::min(corners[0].x, corners[1].x) + origin.x,
                   std::min(corners[0].y, corners[1].y) + origin.y,
                   std::max(corners[0].x, corners[1].x) + origin.x,
                   std::max(corners[0].y, corners[1].y) + origin.y};
    gdi::Rect before{};
    const bool had_clip = gdi::get_clip_rect(dc, &before);
    if (had_clip) {
        clip.left = std::max(clip.left, before.left);
        clip.top = std::max(clip.top, before.top);
        clip.right = std::min(clip.right, before.right);
        clip.bottom = std::min(clip.bottom, before.bottom);
    }
    // Nothing to fill: with the empty mark at 0 and a value of 0, left equals right, and the
    // outline already drawn is what remains.
    if (clip.left >= clip.right || clip.top >= clip.bottom)
        return;
    clip_select(dc, clip);
    draw(display, view);
    if (had_clip)
        clip_select(dc, before);
    else
        gdi::select_clip_region(dc, nullptr);
}

} // namespace

void dyna10_draw(void* record, kv_element* element, void* display, kv_view* view,
                 kv_prim_draw_fn draw) {
    const auto* r = static_cast<const fill_record*>(record);
    // dyna10_new admits just these two directions, but the stored forms read the number unchecked;
    // a record with another one paints nothing.
    if (r->direction != HORIZONTAL && r->direction != VERTICAL)
        return;
    kv_rect box{};
    if (view == nullptr || view->target == nullptr || elem_bounds(element, view, &box) == 0)
        return;
    // The level is laid over the element's present bounds; the record's own corners served to work
    // out the fractions.
    const kv_rect filled = filled_box(*r, box);
    const kv_point world[2] = {{filled.xmin, filled.ymin}, {filled.xmax, filled.ymax}};
    kv_device_point corners[2] = {};
    dev_world_to_device(view, world, 2, corners);
    // The outline goes first: it leaves the attributes restored and the display updated, which the
    // clipped pass needs to paint the fill.
    draw_outline(element, display, view, draw);
    draw_clipped_to(view, display, draw, corners);
}

// Translate and transform are named here because the record holds two corners that have to move
// with the element.
constexpr kv_dyna_column kv_dyna_fill_column =
    dyna_column_build(KV_DYNA_FILL, {
                                        .dynop_alloc = dyna10_alloc,
                                        .dynop_new = &dyna10_new,
                                        .dynop_get = &dyna10_get,
                                        .dynop_get_value = &dyna10_get_value,
                                        .dynop_free = dyna10_free,
                                        .dynop_copy = dyna10_copy,
                                        .dynop_translate = &dyna10_translate,
                                        .dynop_transform = &dyna10_transform,
                                        .dynop_apply = &dyna10_apply,
                                        .dynop_read_bin = dyna10_read_bin,
                                        .dynop_write_bin = dyna10_write_bin,
                                        .dynop_read_asc = dyna10_read_asc,
                                        .dynop_write_asc = dyna10_write_asc,
                                    });

} // namespace kelvo
