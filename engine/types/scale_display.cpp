// KV_SCALE on the device: the label texts, the tick, grid and axis segments and the arc of one
// view, the colours by highlight type, the painting, and the box of everything painted.
#include "engine/core/date.h"
#include "engine/core/device/device_tools.h"
#include "engine/core/geo_intersect.h"
#include "engine/core/geo_measure.h"
#include "engine/core/text_layout.h"
#include "engine/types/arc_shape.h"
#include "engine/types/scale.h"
#include "engine/types/text_render.h"
#include "engine/types/type_io.h"
#include "engine/types/type_paint.h"
#include "platform/base/c_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string>

namespace kelvo {

namespace {

// Date labels use the day.month.year style.
constexpr int LABEL_DATE_STYLE = KV_DATE_DMY_DOT;

// Everything one view needs to paint a scale. `scale_drawable_new` sizes the arrays and makes the
// labels once, `scale_drawable_update` refills the points, `scale_drawable_style` sets mode, width
// and colours. The views in `texts` point into `label_bytes` and `title`, so neither may be
// resized or reassigned afterwards.
struct scale_disp : kv_pooled {
    std::uint8_t mode = 1; // the highlight type of the last styling; bit 1: own colours
    std::uint8_t type = 0;
    std::uint8_t font = 0;
    std::int32_t labels = 0;
    std::int32_t stride = 1; // bytes per label string: label width + 1
    std::int32_t segments = 0;
    bool arc_form = false;
    bool computed = false; // the last update placed the scale in the view
    // Filled in the arc form only, where the axis is this arc and not one of the segments.
    kv_arc_device arc;
    float h = 0.0F;
    std::int32_t width = 0;
    gdi::Color line_color = 0;
    gdi::Color text_color = 0;
    kv_array<kv_point> world;         // two per segment, room for every segment
    kv_array<gdi::Point> ends;        // the same, projected
    kv_array<kv_point> positions;     // labels + 1, the last for the title
    kv_array<char> label_bytes;       // labels x stride, each zero-terminated
    kv_counted_text title;            // a copy of the title
    kv_array<std::string_view> texts; // labels + 1, the last the title
};

scale_disp* disp(void* d) {
    return static_cast<scale_disp*>(d);
}

// The label kind of a scale type: its formatter and the width its labels need at least.
enum class label_kind { number, hm, hms, date, datetime };

// Types come in pairs, even for straight and odd for arc, because bit 0 selects the arc form: 8
// and 9 share `datetime`. Types 0 and 1 and those above 9 get plain numbers.
label_kind kind_of(int type) {
    switch (type) {
    case 2:
    case 3:
        return label_kind::hm;
    case 4:
    case 5:
        return label_kind::hms;
    case 6:
    case 7:
        return label_kind::date;
    case 8:
    case 9:
        return label_kind::datetime;
    default:
        return label_kind::number;
    }
}

// Below this width `labels_make` leaves every label empty. Numbers have no minimum here, as their
// fit is measured on the formatted text.
int min_width(label_kind kind) {
    switch (kind) {
    case label_kind::hm:
        return 5;
    case label_kind::hms:
        return 7;
    case label_kind::date:
        return 8;
    case label_kind::datetime:
        return 14;
    default:
        return 0;
    }
}

// The label of value v; empty when the value has no label of the kind (a time beyond 32 bits,
// a date before 1970).
std::string label_text(label_kind kind, const kv_scale_prim& s, double v) {
    std::string out;
    if (kind == label_kind::number)
        return platform::format("%*.*f", s.label_width, s.decimals, v);
    // Times and dates are whole seconds, cut toward zero: 59.9 gives 59, and -0.5 gives 0, which
    // still passes as a date.
    const double whole = std::trunc(v);
    // The negated test also turns NaN away, and the cast below is undefined for a value outside 32
    // bits.
    if (!(whole >= std::numeric_limits<std::int32_t>::min() &&
          whole <= std::numeric_limits<std::int32_t>::max()))
        return out;
    const auto seconds = static_cast<std::int32_t>(whole);
    int ok = 0;
    switch (kind) {
    case label_kind::hm:
        ok = seconds_format_hm(seconds, out);
        break;
    case label_kind::hms:
        ok = seconds_format_hms(seconds, out);
        break;
    case label_kind::date:
        ok = seconds >= 0 ? time_format_date(seconds, out, LABEL_DATE_STYLE) : 0;
        break;
    case label_kind::datetime:
        ok = seconds >= 0 ? time_format_datetime(seconds, out, LABEL_DATE_STYLE) : 0;
        break;
    default:
        break;
    }
    // Drops whatever a failed formatter left behind, so that failure reads as an empty label.
    if (ok == 0)
        out.clear();
    return out;
}

// Fills the label strings: empty when the width is too small for the kind, or (numbers) when
// the first or the last label does not fit; a label never exceeds the width.
void labels_make(scale_disp& d, const kv_scale_prim& s) {
    // The zero fill does two jobs: an early return leaves every label empty, and the byte after
    // each copied text is already its terminator.
    std::memset(d.label_bytes.data(), 0, static_cast<std::size_t>(d.label_bytes.count));
    const label_kind kind = kind_of(s.type);
    // This also stops a negative width, since no minimum is below 0; the casts to `size_t` further
    // down rely on it.
    if (s.label_width < min_width(kind))
        return;
    // Worked out from the index rather than summed, so rounding errors do not pile up along the
    // axis.
    auto value = [&](std::int32_t i) { return s.first + i * s.step; };
    if (kind == label_kind::number) {
        // Only the two ends are measured. With width 3 and no decimals, 0 to 100 fits, while a
        // last value of 1000 needs four characters and blanks every label. A longer text between
        // the ends is cut by the copy below.
        if (label_text(kind, s, value(0)).size() > static_cast<std::size_t>(s.label_width) ||
            label_text(kind, s, value(d.labels - 1)).size() >
                static_cast<std::size_t>(s.label_width))
            return;
    }
    for (std::int32_t i = 0; i < d.labels; ++i) {
        const std::string text = label_text(kind, s, value(i));
        const std::size_t n = std::min(text.size(), static_cast<std::size_t>(s.label_width));
        // Each slot is one byte longer than the longest copy: at width 3 the stride is 4, so label
        // 2 starts at byte 8 and byte 11 stays zero.
        std::memcpy(d.label_bytes.data() + static_cast<std::size_t>(i) * d.stride, text.data(), n);
    }
}

// The block of the first and the last label: the larger line count and longest line.
void label_block(const scale_disp& d, int& longest, int& lines) {
    // The two end labels stand for all, so one block size places every label. `labels` is at least
    // 1, which keeps both indices valid.
    int n0 = 0;
    int l0 = 0;
    int n1 = 0;
    int l1 = 0;
    text_lines_count(d.texts.items[0], n0, l0);
    text_lines_count(d.texts.items[d.labels - 1], n1, l1);
    longest = std::max(n0, n1);
    lines = std::max(l0, l1);
}

kv_point moved(kv_point p, kv_vector v, double f = 1.0) {
    return {p.x + v.dx * f, p.y + v.dy * f};
}

// The world end points of every segment, the label positions and the title position.
void geometry_make(scale_disp& d, const kv_scale_prim& s, float h, kv_point* world) {
    // `texts` must be filled before this runs, and `world` must have the room reserved at
    // creation. With 101 ticks, 10 subdivisions, 11 majors and a grid, it writes 101 + 11 + 1 =
    // 113 segments into room for 114.
    int longest = 0;
    int lines = 0;
    label_block(d, longest, lines);
    const double w = h * 0.5;
    d.positions.items[d.labels] = scale_title_position(s, h);
    std::int32_t n = 0;
    if (!d.arc_form) {
        kv_point offset{};
        // One offset serves every straight label, because each lies in the same direction from its
        // tick. On an arc that direction turns, so the offset is worked out per major tick.
        text_block_offset(offset, longest, lines, h, w, s.label.dx, s.label.dy);
        const kv_vector step{s.p[2].x, s.p[2].y};
        for (std::int32_t i = 0; i < s.ticks; ++i) {
            const kv_point pos = moved(s.p[0], step, i);
            world[n++] = pos;
            // At 10 subdivisions, ticks 0, 10 and 20 are major and carry labels 0, 1 and 2. The
            // label index stays in range only while the tick and major counts agree, as
            // `scale_record_ok` demands.
            if (i % s.subdivisions != 0) {
                world[n++] = moved(pos, s.minor);
                continue;
            }
            world[n++] = moved(pos, s.minor, 2.0);
            if (s.grid == 1) {
                world[n++] = pos;
                world[n++] = moved(pos, s.g);
            }
            const kv_point at = moved(pos, s.label);
            d.positions.items[i / s.subdivisions] = {at.x + offset.x, at.y + offset.y};
        }
        world[n++] = s.p[0];
        world[n++] = s.p[1];
    } else {
        const kv_point c = s.p[0];
        for (std::int32_t i = 0; i < s.ticks; ++i) {
            kv_matrix r{};
            // Tick 0 and the first label stand at P2, the arc's end point; the others follow by a
            // negative turn about the centre, so a tick angle of 0.1 turns tick 5 by -0.5.
            geo_matrix_rotation_about(r, -i * s.tick_angle, c.x, c.y);
            const kv_point pos = geo_point_transformed(s.p[2], r);
            world[n++] = pos;
            const bool major = i % s.subdivisions == 0;
            // The tick is built at P2 and then turned, so the record needs `minor` and `label` for
            // that one place only.
            world[n++] = geo_point_transformed(moved(s.p[2], s.minor, major ? 2.0 : 1.0), r);
            if (!major)
                continue;
            const kv_vector tick = geo_vector_transformed(s.minor, r);
            kv_point offset{};
            text_block_offset(offset, longest, lines, h, w, tick.dx, tick.dy);
            const kv_point at = geo_point_transformed(moved(s.p[2], s.label), r);
            d.positions.items[i / s.subdivisions] = {at.x + offset.x, at.y + offset.y};
        }
    }
    d.segments = n / 2;
}

} // namespace

// ---- Shared with the record rows ---------------------------------------------------------------

kv_point scale_title_position(const kv_scale_prim& s, float h) {
    // Both `scale_box` and `geometry_make` take the title position from here, which keeps the
    // tested box and the painted title together. A character counts as half a text height wide.
    int longest = 0;
    int lines = 0;
    text_lines_count(counted_text_view(s.title), longest, lines);
    kv_point offset{};
    if (scale_is_arc(s))
        text_anchor_offset(offset, longest, lines, h, h * 0.5, 22);
    else
        text_block_offset(offset, longest, lines, h, h * 0.5, s.anchor.x - s.p[1].x,
                          s.anchor.y - s.p[1].y);
    return {s.anchor.x + offset.x, s.anchor.y + offset.y};
}

// Works from the record and attributes alone, taking label sizes from the label width instead of
// the formatted texts. `scale_drawable_update` can therefore turn a scale away before any geometry
// is made.
kv_rect scale_box(const kv_scale_prim& s, const kv_scale_attr& a, kv_view* view) {
    const double h = scale_text_height(s, a);
    kv_rect box{};
    if (!scale_is_arc(s)) {
        box = geo_points_bounds(s.p, 2);
        if (s.grid == 1) {
            // All grid lines share the vector `g`, so the lines at the two axis ends enclose those
            // between them.
            const kv_point ends[2] = {moved(s.p[0], s.g), moved(s.p[1], s.g)};
            const kv_rect grid = geo_points_bounds(ends, 2);
            geo_rect_extend(box, grid.xmin, grid.ymin, grid.xmax, grid.ymax);
        }
        const bool two_lines = s.type == 8 || s.type == 9;
        // Date with time counts as two lines of 7 characters, anything else as one line of the
        // label width. At h = 2 and width 3 the block is 3 wide and 2 high.
        const int c = two_lines ? 7 : s.label_width;
        const int n = two_lines ? 2 : 1;
        const double w = c * h * 0.5;
        const double height = n * h;
        kv_point offset{};
        text_block_offset(offset, c, n, h, h * 0.5, s.label.dx, s.label.dy);
        const kv_vector o{s.label.dx + offset.x, s.label.dy + offset.y};
        for (const kv_point& end : {s.p[0], s.p[1]}) {
            const kv_point corner = moved(end, o);
            geo_rect_extend(box, corner.x, corner.y, corner.x + w, corner.y + height);
        }
    } else {
        box = geo_arc_bounds(s.p[0], s.p[1], s.p[2], s.radius, s.g.dx, s.g.dy);
        // The label band is bounded by a larger arc over the same angles. Radius 50, width 3 and h
        // = 2 give 50 + (1.5 + 1.5) x 2 = 56.
        const double far = s.radius + (s.label_width * 0.5 + 1.5) * h;
        const kv_point start = geo_point_polar(s.p[0], far, s.g.dx);
        const kv_point end = geo_point_polar(s.p[0], far, s.g.dy);
        const kv_rect outer = geo_arc_bounds(s.p[0], start, end, far, s.g.dx, s.g.dy);
        geo_rect_extend(box, outer.xmin, outer.ymin, outer.xmax, outer.ymax);
    }
    const std::string_view title = counted_text_view(s.title);
    if (!title.empty()) {
        kv_text_placement place;
        place.position = scale_title_position(s, static_cast<float>(h));
        place.size = static_cast<float>(h);
        place.width = static_cast<float>(h * 0.5);
        place.line_feed = 1.5F;
        place.alignment = scale_is_arc(s) ? 22 : 11;
        kv_point outline[4];
        const int n = text_outline(a.text_font, view, title, place, outline);
        const kv_rect t = geo_points_bounds(outline, n);
        geo_rect_extend(box, t.xmin, t.ymin, t.xmax, t.ymax);
    }
    return box;
}

// ---- Display rows ------------------------------------------------------------------------------

void scale_drawable_new(void** out, const void* p) {
    *out = nullptr;
    // Builds what does not depend on the view. `*out` is null until the very end, so each failure
    // shows as null. Labels are made only here: a changed record needs a new part, not just an
    // update.
    const auto& s = *static_cast<const kv_scale_prim*>(p);
    auto* d = new (std::nothrow) scale_disp{};
    if (d == nullptr)
        return;
    d->arc_form = scale_is_arc(s);
    // At least one, so that the first and last label can be indexed even when the record has no
    // majors.
    d->labels = std::max<std::int32_t>(s.majors, 1);
    d->stride = std::max<std::int32_t>(s.label_width, 0) + 1;
    // Every tick, a grid line per major tick, the axis and one more.
    const std::int32_t room = s.ticks + (d->arc_form || s.grid != 1 ? 0 : s.majors) + 2;
    const std::string_view title = counted_text_view(s.title);
    // Counts below 1 are refused first, because `geometry_make` divides by the subdivision count.
    if (s.ticks < 1 || s.subdivisions < 1 || !d->world.resize(2 * room) ||
        !d->ends.resize(2 * room) || !d->positions.resize(d->labels + 1) ||
        !d->label_bytes.resize(d->labels * d->stride) || !d->texts.resize(d->labels + 1) ||
        !counted_text_assign(d->title, title.data(), static_cast<std::int32_t>(title.size()))) {
        delete d;
        return;
    }
    try {
        labels_make(*d, s);
    } catch (const std::bad_alloc&) {
        delete d;
        return;
    }
    // The views are taken only now that the bytes have their final place; an empty slot gives an
    // empty view.
    for (std::int32_t i = 0; i < d->labels; ++i) {
        const char* text = d->label_bytes.data() + static_cast<std::size_t>(i) * d->stride;
        d->texts.items[i] = std::string_view(text, std::strlen(text));
    }
    d->texts.items[d->labels] = counted_text_view(d->title);
    *out = d;
}

std::span<const std::string_view> scale_drawable_texts(const void* d) {
    const auto* x = static_cast<const scale_disp*>(d);
    return {x->texts.data(), static_cast<std::size_t>(x->texts.count)};
}

void scale_drawable_free(void* d) {
    delete disp(d);
}

// Tests the box, makes the geometry in world units, projects it, then stores what `scale_draw`
// reads. Returns 0 when the scale is not in the view and -2 once it is laid out.
int scale_drawable_update(void* dp, const void* p, const void* a, kv_view* view) {
    scale_disp& d = *disp(dp);
    const auto& s = *static_cast<const kv_scale_prim*>(p);
    const auto& sa = *static_cast<const kv_scale_attr*>(a);
    kv_rect box{};
    // Cleared before the test, so a scale that has left the view is not painted from old points.
    d.computed = false;
    if (!type_view_box(view, box) || geo_box_relation(box, scale_box(s, sa, view)) == 0)
        return 0;
    d.computed = true;
    const float h = scale_text_height(s, sa);
    // Must come before the projection, which takes its point count from the `segments` set here.
    geometry_make(d, s, h, d.world.data());
    type_project(view, d.world.data(), 2 * d.segments, d.ends.data());
    if (d.arc_form)
        arc_device_project(view, s.p[0], s.radius, s.p[1], s.p[2], s.g.dy - s.g.dx, d.arc);
    d.type = s.type;
    d.font = sa.text_font;
    d.h = h;
    // In any other mode the last styling stands, so an update does not undo a highlight.
    if ((d.mode & KV_HL_OWN) != 0) {
        d.width = sa.line_width;
        d.line_color = dev_color_get(view, sa.line_color);
        d.text_color = dev_color_get(view, sa.text_color);
    }
    return -2;
}

// Leaves the geometry alone, so a change of highlight needs no new update.
void scale_drawable_style(void* dp, const void* a, kv_view* view) {
    scale_disp& d = *disp(dp);
    const auto& sa = *static_cast<const kv_scale_attr*>(a);
    const int mode = dev_highlight_type_current(view);
    d.mode = static_cast<std::uint8_t>(mode);
    d.width = sa.line_width;
    // Own colours win over all other bits; returning here skips the highlight width too.
    if ((mode & KV_HL_OWN) != 0) {
        d.line_color = dev_color_get(view, sa.line_color);
        d.text_color = dev_color_get(view, sa.text_color);
        return;
    }
    // With both colour bits set, the background colour wins.
    if ((mode & KV_HL_BACKGROUND) != 0) {
        d.line_color = d.text_color = dev_background_color_get(view);
    } else if ((mode & KV_HL_COLOR) != 0) {
        d.line_color = d.text_color = dev_highlight_color_get(view);
    } else {
        d.line_color = dev_color_get(view, sa.line_color);
        d.text_color = dev_color_get(view, sa.text_color);
    }
    if ((mode & KV_HL_WIDTH) != 0)
        d.width = dev_hl_width_get(view);
}

// Lines are stored as device points, but texts go out in world units with the view's current
// matrix. After a change of view an update must come first, or lines and texts drift apart.
void scale_draw(void* dp, kv_view* view) {
    scale_disp& d = *disp(dp);
    wnd::Window* window = nullptr;
    gdi::Dc* dc = dev_dc_get(view, window);
    if (dc == nullptr || !d.computed)
        return;
    gdi::Pen* pen = dev_pen_create(view, d.line_color, d.width, 1);
    gdi::Object* old_pen = pen != nullptr ? gdi::select_object(dc, pen) : nullptr;
    const gdi::Point* e = d.ends.data();
    for (std::int32_t i = 0; i < d.segments; ++i) {
        gdi::move_to(dc, e[2 * i].x, e[2 * i].y);
        gdi::line_to(dc, e[2 * i + 1].x, e[2 * i + 1].y);
    }
    if (d.arc_form)
        arc_device_paint(dc, d.arc);
    // A GDI object must not be deleted while selected, so the old pen goes back first.
    if (pen != nullptr) {
        gdi::select_object(dc, old_pen);
        gdi::object_delete(pen);
    }

    gdi::Pen* text_pen = dev_pen_create(view, d.text_color, 0, 1);
    gdi::Object* old_text_pen = text_pen != nullptr ? gdi::select_object(dc, text_pen) : nullptr;
    const gdi::Color old_color = gdi::set_text_color(dc, d.text_color);
    const int old_mode = gdi::set_bk_mode(dc, gdi::BkTransparent);
    const kv_matrix* to_device = dev_matrix_get(view);
    // Without a matrix the texts are left out, yet the device context is still restored below. The
    // extra text is the title, at the same index in `texts` and `positions`.
    if (to_device != nullptr)
        text_labels_draw(d.font, view, d.labels + 1, d.texts.data(), d.positions.data(), d.h,
                         d.h * 0.5F, 1.5F, 11, *to_device, dc);
    gdi::set_text_color(dc, old_color);
    gdi::set_bk_mode(dc, old_mode);
    if (text_pen != nullptr) {
        gdi::select_object(dc, old_text_pen);
        gdi::object_delete(text_pen);
    }
}

} // namespace kelvo
