// KV_SUPERLINE: a point list drawn in one of two modes chosen by its flag byte.
// - Band mode (flag 4): a thick stroke between the first two points, drawn as the outline of a
//   band of the size's width with round ends.
// - Trend mode (flags 1 and 2 without 4): a list that grows one point at a time up to its
//   capacity (the size, truncated), as process values arrive; flag 1 joins the points by a
//   polyline, flag 2 gives each point its own marker figure. Appending paints only the new
//   piece (prim_draw_append), which the trend diagram relies on.
// Its attribute part, the superline part, is ten bytes: marker type and colour, line type, width
// and colour, and five fill bytes that are kept but not painted.
//
// Stored forms:
//   attribute, ASCII:   "ap" and the ten bytes as signed 8-bit numbers; binary: the ten bytes
//   primitive, ASCII:   "gp <flags> <count>", "   <size>", then per point "   x y" (with flag 2
//                       "   x y marker")
//   primitive, binary and compact (one form): flags byte, 3 bytes of padding, i32 count, double
//                       size, count points as doubles, with flag 2 count marker values
#include "engine/types/superline.h"

#include "engine/core/attr_bytes.h"
#include "engine/core/attribs.h"
#include "engine/core/device/device_tools.h"
#include "engine/core/element.h"
#include "engine/core/element_types.h"
#include "engine/core/fillattr.h"
#include "engine/core/geo_intersect.h"
#include "engine/core/geo_measure.h"
#include "engine/core/klv_points.h"
#include "engine/types/type_columns.h"
#include "engine/types/type_io.h"
#include "engine/types/type_paint.h"
#include "platform/base/binary_file.h"
#include "platform/base/numeric.h"
#include "platform/base/text_file.h"
#include "platform/gdi/gdi.h"

#include <cmath>
#include <cstdlib>

namespace kelvo {

namespace {

namespace gdi = platform::gdi;

// ---- Superline attribute part ------------------------------------------------------------------

// The marker bytes, then the bytes of a line-and-fill attribute part.
struct superline_attr : kv_pooled {
    std::uint8_t marker_type;
    std::uint8_t marker_color;
    kv_fill_attr pen;
};
static_assert(sizeof(superline_attr) == 10);

constexpr int ATTR_ID[] = {KV_MARKER_TYPE, KV_MARKER_COLOR, KV_LINE_TYPE,  KV_LINE_WIDTH,
                           KV_LINE_COLOR,  KV_FILL_STYLE,   KV_FILL_INDEX, KV_FILL_COLOR,
                           KV_FILL_SHAPE,  KV_FILL_DEPTH};
constexpr int ASC_ORDER[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr kv_byte_part_layout LAYOUT = {sizeof(superline_attr), ATTR_ID, ASC_ORDER};

std::uint8_t* bytes(void* a) {
    return static_cast<std::uint8_t*>(a);
}
const std::uint8_t* bytes(const void* a) {
    return static_cast<const std::uint8_t*>(a);
}
const superline_attr* attr(const void* a) {
    return static_cast<const superline_attr*>(a);
}

void superline_attr_alloc(void** out) {
    type_part_alloc<superline_attr>(out);
}
void superline_attr_new(void** out, const kv_attribs* record) {
    *out = nullptr;
    if (record == nullptr)
        return;
    auto* a = new (std::nothrow) superline_attr{};
    if (a != nullptr)
        byte_part_set(bytes(a), LAYOUT, record);
    *out = a;
}
void superline_attr_get(const void* a, kv_attribs* record) {
    byte_part_get(bytes(a), LAYOUT, record);
}
void superline_attr_set(void* a, const kv_attribs* record) {
    byte_part_set(bytes(a), LAYOUT, record);
}
void superline_attr_free(void* a) {
    delete static_cast<superline_attr*>(a);
}
int superline_attr_copy(void* destination, const void* source) {
    *static_cast<superline_attr*>(destination) = *attr(source);
    return 1;
}
int superline_attr_read_bin(void* a, platform::BinaryFile& file, int) {
    return byte_part_read_bin(bytes(a), LAYOUT, file);
}
int superline_attr_write_bin(const void* a, platform::BinaryFile& file) {
    return byte_part_write_bin(bytes(a), LAYOUT, file);
}
int superline_attr_read_asc(void* a, platform::TextFile& file, int) {
    return byte_part_read_asc(bytes(a), LAYOUT, file);
}
int superline_attr_write_asc(const void* a, platform::TextFile& file) {
    return byte_part_write_asc(bytes(a), LAYOUT, file);
}

// Mask bit 1 the fill colour, 2 the line colour, 8 the marker colour, 16 all three.
void superline_attr_change(void* a, int selector, int value) {
    auto* s = static_cast<superline_attr*>(a);
    const auto colour = static_cast<std::uint8_t>(value);
    if ((selector & (1 | 16)) != 0)
        s->pen.fill_color = colour;
    if ((selector & (2 | 16)) != 0)
        s->pen.line_color = colour;
    if ((selector & (8 | 16)) != 0)
        s->marker_color = colour;
}

// ---- Primitive part ----------------------------------------------------------------------------

constexpr std::uint8_t JOIN = 1;
constexpr std::uint8_t MARKERS = 2;
constexpr std::uint8_t BAND = 4;
constexpr std::int32_t TREND_CAPACITY_MAX = 65535;

struct kv_superline_prim : kv_pooled {
    std::uint8_t flags = 0;
    std::int32_t count = 0;
    double size = 0.0;
    kv_array<kv_point> points; // band: count entries; trend: capacity entries
    kv_array<double> values;   // trend with flag 2: capacity entries
};

kv_superline_prim* part(void* p) {
    return static_cast<kv_superline_prim*>(p);
}
const kv_superline_prim* part(const void* p) {
    return static_cast<const kv_superline_prim*>(p);
}

bool is_band(std::uint8_t flags) {
    return (flags & BAND) != 0;
}
bool has_mode(std::uint8_t flags) {
    return (flags & (BAND | JOIN | MARKERS)) != 0;
}
bool has_values(std::uint8_t flags) {
    return !is_band(flags) && (flags & MARKERS) != 0;
}

// The capacity a trend size stands for: the size truncated; -1 when it is not finite, below
// count or above what a trend list may hold.
std::int32_t trend_capacity(double size, std::int32_t count) {
    if (!std::isfinite(size) || size >= TREND_CAPACITY_MAX + 1.0)
        return -1;
    const auto capacity = platform::trunc_sat<std::int32_t>(size);
    return capacity < count || capacity < 0 ? -1 : capacity;
}

// A complete part from flags, count, size, points and (with flag 2 in trend mode) values, the
// arrays made for its mode; false when the values do not make a part or memory is short.
// Callers need at least min_band points for a band (2); records from files may hold fewer.
bool superline_build(kv_superline_prim& out, std::uint8_t flags, std::int32_t count, double size,
                     const kv_point* points, const double* values, std::size_t value_stride,
                     std::int32_t min_band) {
    if (!has_mode(flags) || count < 0)
        return false;
    std::int32_t room = count;
    if (is_band(flags)) {
        if (count < min_band)
            return false;
    } else {
        room = trend_capacity(size, count);
        if (room < 0)
            return false;
    }
    kv_superline_prim fresh;
    fresh.flags = flags;
    fresh.count = count;
    fresh.size = size;
    if (!fresh.points.resize(room))
        return false;
    for (std::int32_t i = 0; i < count; ++i)
        fresh.points.items[i] = points[i];
    if (has_values(flags)) {
        if (!fresh.values.resize(room))
            return false;
        for (std::int32_t i = 0; i < count; ++i)
            fresh.values.items[i] = values[i * value_stride];
    }
    out = std::move(fresh);
    return true;
}

void superline_prim_alloc(void** out) {
    type_part_alloc<kv_superline_prim>(out);
}

// The data: count points, one entry whose x is the size, then with flag 2 in trend mode count
// entries whose x are the marker values.
void superline_prim_new(void** out, void*, std::uint16_t count, std::uint16_t flags,
                        const void* data, const void*) {
    *out = nullptr;
    const auto* in = static_cast<const kv_point*>(data);
    if (in == nullptr)
        return;
    const auto f = static_cast<std::uint8_t>(flags);
    auto* p = new (std::nothrow) kv_superline_prim{};
    if (p == nullptr)
        return;
    if (!superline_build(*p, f, count, in[count].x, in, &in[count + 1].x, 2, 2)) {
        delete p;
        return;
    }
    *out = p;
}

// Count, flags and the layout prim_new takes. A part without a mode answers count 0 and flags
// 0; a count beyond what the 16-bit parameter can say answers count 0 and copies nothing.
void superline_prim_get(const void* pp, std::uint16_t* first, std::uint16_t* second, void* buffer,
                        void*) {
    const kv_superline_prim* p = part(pp);
    const bool sayable = has_mode(p->flags) && p->count <= 0xFFFF;
    if (first != nullptr)
        *first = sayable ? static_cast<std::uint16_t>(p->count) : 0;
    if (second != nullptr)
        *second = has_mode(p->flags) ? p->flags : 0;
    if (buffer == nullptr || !sayable)
        return;
    auto* out = static_cast<kv_point*>(buffer);
    for (std::int32_t i = 0; i < p->count; ++i)
        out[i] = p->points.items[i];
    out[p->count] = {p->size, 0.0};
    if (has_values(p->flags)) {
        for (std::int32_t i = 0; i < p->count; ++i)
            out[p->count + 1 + i] = {p->values.items[i], 0.0};
    }
}

// Takes new flags, count, size, points and values when they make a part; otherwise, and when
// memory is short, the part stays as it was.
int superline_prim_set(void** p_address, std::uint16_t count, std::uint16_t flags, const void* data,
                       const void*) {
    const auto* in = static_cast<const kv_point*>(data);
    if (in == nullptr)
        return 0;
    kv_superline_prim fresh;
    if (superline_build(fresh, static_cast<std::uint8_t>(flags), count, in[count].x, in,
                        &in[count + 1].x, 2, 2))
        *part(*p_address) = std::move(fresh);
    return 0;
}

void superline_prim_free(void* p) {
    delete part(p);
}

int superline_prim_copy(void* destination, const void* source) {
    const kv_superline_prim* from = part(source);
    kv_superline_prim* to = part(destination);
    kv_superline_prim fresh;
    fresh.flags = from->flags;
    fresh.count = from->count;
    fresh.size = from->size;
    if (!fresh.points.assign(from->points.data(), from->points.count) ||
        !fresh.values.assign(from->values.data(), from->values.count))
        return 0;
    *to = std::move(fresh);
    return 1;
}

int superline_prim_bounds(const void* pp, const void*, kv_view*, kv_rect* out) {
    const kv_superline_prim* p = part(pp);
    if (p->count <= 0) {
        *out = KV_RECT_EMPTY;
        return 0;
    }
    *out = geo_points_bounds(p->points.data(), p->count);
    return 1;
}

// As an open polyline through the count points; none answers no point, one that point.
kv_point superline_prim_nearest_point(const void* pp, const kv_point& query) {
    const kv_superline_prim* p = part(pp);
    if (p->count <= 0)
        return {KV_FAR, KV_FAR};
    if (p->count == 1)
        return p->points.items[0];
    return geo_polyline_nearest_point(query, p->count, p->points.data());
}

double superline_prim_distance(const void* pp, const void*, kv_view*, const kv_point& query, int) {
    const kv_superline_prim* p = part(pp);
    if (p->count <= 0)
        return KV_FAR;
    if (p->count == 1)
        return geo_point_distance(query, p->points.items[0]);
    return geo_polyline_distance(query, p->count, p->points.data());
}

double superline_prim_measure(const void* pp, std::int16_t selector, void* in_out, kv_point* out) {
    const kv_superline_prim* p = part(pp);
    if (selector == 1)
        return p->count >= 2 ? geo_polyline_length(p->count, p->points.data()) : 0.0;
    if (selector == 3 && in_out != nullptr && out != nullptr && p->count >= 1) {
        *out = p->count == 1 ? p->points.items[0]
                             : geo_polyline_point_at(p->count, p->points.data(),
                                                     *static_cast<const double*>(in_out));
    }
    return 0.0;
}

void superline_prim_translate(void* p, double dx, double dy) {
    geo_points_translate(part(p)->points.data(), part(p)->count, dx, dy);
}
void superline_prim_transform(void* p, const kv_matrix& m) {
    geo_points_transform(part(p)->points.data(), part(p)->count, m);
}
kv_list superline_prim_points(void* pp, kv_list list) {
    kv_superline_prim* p = part(pp);
    for (std::int32_t i = 0; i < p->count; ++i)
        list = list_push(list, reinterpret_cast<std::uintptr_t>(&p->points.items[i]));
    return list;
}

// ---- Stored forms ------------------------------------------------------------------------------

// Flags 0 read as band mode; a record without a mode bit, with a count the file cannot hold, a
// trend count above its capacity or a capacity beyond the limit is refused.
bool superline_flags_from_file(std::int32_t stored, std::uint8_t& flags) {
    flags = static_cast<std::uint8_t>(stored);
    if (flags == 0)
        flags = BAND;
    return has_mode(flags);
}

int superline_prim_write_bin(const void* pp, platform::BinaryFile& file) {
    const kv_superline_prim* p = part(pp);
    if (!file.write_u8(p->flags) || type_padding_write(file, 3) == 0 || !file.write_i32(p->count) ||
        !file.write_f64(p->size) || geo_points_write_bin(p->points.data(), p->count, file) == 0)
        return 0;
    if (has_values(p->flags))
        return type_doubles_write(file, p->values.data(), p->count, false);
    return 1;
}

int superline_prim_read_bin(void* pp, platform::BinaryFile& file, int) {
    std::uint8_t stored = 0;
    std::int32_t count = 0;
    double size = 0.0;
    std::uint8_t flags = 0;
    if (!file.read_u8(stored) || type_padding_skip(file, 3) == 0 || !file.read_i32(count) ||
        !file.read_f64(size) || !superline_flags_from_file(stored, flags) || count < 0)
        return 0;
    const std::size_t item = has_values(flags) ? 24 : 16;
    if (!type_count_fits(file, count, item))
        return 0;
    kv_array<kv_point> points;
    kv_array<double> values;
    if (!points.resize(count) || geo_points_read_bin(points.data(), count, file) == 0)
        return 0;
    if (has_values(flags) &&
        (!values.resize(count) || type_doubles_read(file, values.data(), count, false) == 0))
        return 0;
    kv_superline_prim fresh;
    if (!superline_build(fresh, flags, count, size, points.data(), values.data(), 1, 0))
        return 0;
    *part(pp) = std::move(fresh);
    return 1;
}

int superline_prim_write_asc(const void* pp, platform::TextFile& file) {
    const kv_superline_prim* p = part(pp);
    if (file.printf("gp %d %d\n", p->flags, static_cast<int>(p->count)) < 0 ||
        !type_write_double_line(file, &p->size, 1))
        return 0;
    const bool values = has_values(p->flags);
    for (std::int32_t i = 0; i < p->count; ++i) {
        const double line[3] = {p->points.items[i].x, p->points.items[i].y,
                                values ? p->values.items[i] : 0.0};
        if (!type_write_double_line(file, line, values ? 3 : 2))
            return 0;
    }
    return 1;
}

int superline_prim_read_asc(void* pp, platform::TextFile& file, int) {
    std::int32_t stored = 0;
    std::int32_t count = 0;
    double size = 0.0;
    std::uint8_t flags = 0;
    if (!type_record_open(file, "gp") || !type_read_i32(file, stored) ||
        !type_read_i32(file, count) || !type_read_doubles(file, &size, 1) ||
        !superline_flags_from_file(stored, flags) || count < 0)
        return 0;
    const bool with_values = has_values(flags);
    // A trend record's arrays are sized by its checked capacity; a band record's grow while
    // reading, so a count the input does not hold sizes nothing.
    if (!is_band(flags) && trend_capacity(size, count) < 0)
        return 0;
    kv_array<kv_point> points;
    kv_array<double> values;
    std::int32_t room = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        if (i == room) {
            const std::int32_t want =
                room == 0 ? (count < 64 ? count : 64) : (count - room < room ? count : room * 2);
            kv_array<kv_point> more_points;
            kv_array<double> more_values;
            if (!more_points.resize(want) || (with_values && !more_values.resize(want)))
                return 0;
            for (std::int32_t j = 0; j < i; ++j) {
                more_points.items[j] = points.items[j];
                if (with_values)
                    more_values.items[j] = values.items[j];
            }
            points = std::move(more_points);
            values = std::move(more_values);
            room = want;
        }
        double line[3];
        if (!type_read_doubles(file, line, with_values ? 3 : 2))
            return 0;
        points.items[i] = {line[0], line[1]};
        if (with_values)
            values.items[i] = line[2];
    }
    kv_superline_prim fresh;
    if (!superline_build(fresh, flags, count, size, points.data(), values.data(), 1, 0))
        return 0;
    *part(pp) = std::move(fresh);
    return 1;
}

// ---- Display -----------------------------------------------------------------------------------

// Band mode: the box around an end point, and the two side points the round end runs between
// (counter-clockwise on the screen, facing away from the other end).
struct band_end {
    kv_device_point box[2];
    kv_device_point side[2];
};

struct kv_superline_disp : kv_pooled {
    std::uint8_t flags = 0;
    std::uint8_t mode = 1;
    std::uint8_t line_type = 0;
    std::uint8_t marker_type = 0;
    std::int32_t count = 0;      // device points in use
    std::int32_t capacity = 0;   // trend: entries the arrays were made for
    std::uint8_t made_flags = 0; // trend: the flags the arrays were made for
    std::int32_t line_width = 0;
    gdi::Color line_color = 0;
    gdi::Color marker_color = 0;
    band_end band[2]{};               // band mode: start and end
    kv_array<kv_device_point> points; // trend mode: capacity entries
    kv_array<std::uint8_t> markers;   // trend mode with flag 2: capacity entries
};

kv_superline_disp* disp(void* d) {
    return static_cast<kv_superline_disp*>(d);
}

// Makes the trend arrays for the part's capacity and flags; false when memory is short (the
// display part is then left empty).
bool trend_arrays_make(kv_superline_disp& d, const kv_superline_prim& p) {
    d.points = {};
    d.markers = {};
    d.capacity = 0;
    d.count = 0;
    d.made_flags = p.flags;
    const std::int32_t capacity = p.points.count;
    if (!d.points.resize(capacity) || (has_values(p.flags) && !d.markers.resize(capacity))) {
        d.points = {};
        d.markers = {};
        return false;
    }
    d.capacity = capacity;
    return true;
}

void superline_prim_drawable_new(void** out, const void* pp) {
    *out = nullptr;
    const kv_superline_prim* p = part(pp);
    auto* d = new (std::nothrow) kv_superline_disp{};
    if (d == nullptr)
        return;
    if (!is_band(p->flags) && !trend_arrays_make(*d, *p)) {
        delete d;
        return;
    }
    // Nothing is projected before the first update.
    d->count = 0;
    d->flags = p->flags;
    *out = d;
}

void superline_prim_drawable_free(void* d) {
    delete disp(d);
}

// The marker byte of trend point i: none (0) when it lies less than 5 pixels from the point
// before it on both axes, else the marker value's integer part (low 8 bits).
std::uint8_t marker_byte(const kv_superline_disp& d, const kv_superline_prim& p, std::int32_t i) {
    if (i > 0) {
        const kv_device_point& a = d.points.items[i - 1];
        const kv_device_point& b = d.points.items[i];
        if (std::abs(static_cast<std::int64_t>(b.x) - a.x) < 5 &&
            std::abs(static_cast<std::int64_t>(b.y) - a.y) < 5)
            return 0;
    }
    return static_cast<std::uint8_t>(platform::trunc_sat<std::int64_t>(p.values.items[i]));
}

kv_pen_fields line_pen(kv_superline_disp& d) {
    return {d.mode, d.line_type, d.line_width, d.line_color};
}

int superline_prim_drawable_update(void* dp, const void* pp, const void* a, kv_view* view) {
    kv_superline_disp* d = disp(dp);
    const kv_superline_prim* p = part(pp);
    if (p->count > 0) {
        kv_point world[2];
        if (dev_view_world_bounds(view, world[0], world[1]) != 0 ||
            geo_box_relation(geo_points_bounds(p->points.data(), p->count),
                             geo_points_bounds(world, 2)) == 0)
            return 0;
    }
    d->flags = p->flags;
    if (is_band(p->flags)) {
        if (p->count < 2)
            return 0;
        const double w = p->size / 2.0;
        const kv_point& p0 = p->points.items[0];
        const kv_point& p1 = p->points.items[1];
        kv_point sides[4];
        if (geo_point_near(p0, p1, 0.0001) != 0) {
            sides[0] = {p0.x, p0.y + w};
            sides[1] = {p0.x, p0.y - w};
            sides[2] = {p1.x, p1.y - w};
            sides[3] = {p1.x, p1.y + w};
        } else {
            // s: the unit vector from p1 to p0 turned by +90 degrees, of length w. Each round
            // end runs counter-clockwise from its first side point to its second, away from
            // the other end: p0 - s to p0 + s, and p1 + s to p1 - s.
            const kv_vector s = geo_vector_scale(
                geo_vector_perp_left(geo_vector_normalize(geo_vector_sub(p0, p1))), w);
            sides[0] = geo_vector_sub(p0, s);
            sides[1] = geo_vector_add(p0, s);
            sides[2] = geo_vector_add(p1, s);
            sides[3] = geo_vector_sub(p1, s);
        }
        const kv_point ends[2] = {p0, p1};
        for (int e = 0; e < 2; ++e) {
            const kv_point box[2] = {{ends[e].x - w, ends[e].y + w},
                                     {ends[e].x + w, ends[e].y - w}};
            dev_world_to_device(view, box, 2, d->band[e].box);
            dev_world_to_device(view, &sides[2 * e], 2, d->band[e].side);
        }
        d->count = p->count;
    } else {
        if (p->points.count != d->capacity || p->flags != d->made_flags) {
            if (!trend_arrays_make(*d, *p))
                return 0;
        }
        dev_world_to_device(view, p->points.data(), p->count, d->points.data());
        d->count = p->count;
        if (has_values(p->flags)) {
            for (std::int32_t i = 0; i < p->count; ++i)
                d->markers.items[i] = marker_byte(*d, *p, i);
        }
    }
    const superline_attr* sa = attr(a);
    d->marker_type = sa->marker_type;
    if ((d->mode & KV_HL_OWN) != 0) {
        type_pen_normal(view, line_pen(*d), type_own_fill_pen(&sa->pen));
        d->marker_color = dev_color_get(view, sa->marker_color);
    }
    return -2;
}

void superline_prim_drawable_style(void* dp, const void* a, kv_view* view) {
    kv_superline_disp* d = disp(dp);
    const superline_attr* sa = attr(a);
    type_style_stroked(view, line_pen(*d), type_own_fill_pen(&sa->pen));
    // Markers take the line's background or highlight colour, else their own.
    const bool line_colour =
        (d->mode & KV_HL_OWN) == 0 && (d->mode & (KV_HL_BACKGROUND | KV_HL_COLOR)) != 0;
    d->marker_color = line_colour ? d->line_color : dev_color_get(view, sa->marker_color);
}

gdi::Dc* target_of(kv_view* view) {
    wnd::Window* window = nullptr;
    return dev_dc_get(view, window);
}

// Whether the marker type has a figure (types 0 and above 8 have none).
bool marker_has_figure(const kv_view* view, int type) {
    int count = 0;
    return dev_marker_shape_get(view, type, count) != nullptr && count > 0;
}

// The marker of trend point i as a full redraw paints it.
void trend_marker_paint(const kv_superline_disp& d, kv_view* view, gdi::Dc* dc, std::int32_t i) {
    const kv_device_point at = d.points.items[i];
    const bool lines = (d.flags & JOIN) != 0 && d.line_type != 0;
    if ((d.flags & MARKERS) != 0) {
        const std::uint8_t type = d.markers.items[i];
        // A point without a marker of its own shows as a pixel unless a line passes it.
        if (type != 0) {
            if (marker_has_figure(view, type))
                type_paint_markers(view, &at, 1, type, d.marker_color);
        } else if (!lines) {
            dev_pixels_draw(dc, &at, 1, false, d.marker_color);
        }
    } else if (marker_has_figure(view, d.marker_type) || (d.marker_type == 0 && d.line_type == 0)) {
        // A type without a figure shows as a pixel only when no line is drawn either.
        type_paint_markers(view, &at, 1, d.marker_type, d.marker_color);
    }
}

void segment_stroke(gdi::Dc* dc, const kv_device_point& from, const kv_device_point& to) {
    gdi::move_to(dc, from.x, from.y);
    gdi::line_to(dc, to.x, to.y);
}

// The band's outline, or the trend's polyline with flag 1; the gaps of dashed line types stay
// unpainted.
void line_figure(gdi::Dc* dc, const void* dp) {
    const auto* d = static_cast<const kv_superline_disp*>(dp);
    const int old_mode = gdi::set_bk_mode(dc, gdi::BkTransparent);
    if (is_band(d->flags)) {
        const band_end& s = d->band[0];
        const band_end& e = d->band[1];
        segment_stroke(dc, s.side[1], e.side[0]);
        segment_stroke(dc, s.side[0], e.side[1]);
        for (const band_end& end : d->band) {
            gdi::arc(dc, end.box[0].x, end.box[0].y, end.box[1].x, end.box[1].y, end.side[0].x,
                     end.side[0].y, end.side[1].x, end.side[1].y);
        }
    } else if ((d->flags & JOIN) != 0) {
        std::vector<gdi::Point> line(static_cast<std::size_t>(d->count));
        for (std::int32_t i = 0; i < d->count; ++i)
            line[i] = {d->points.items[i].x, d->points.items[i].y};
        gdi::polyline(dc, line);
    }
    gdi::set_bk_mode(dc, old_mode);
}

// The segment between the two device points, as line_figure paints it.
void segment_figure(gdi::Dc* dc, const void* ends) {
    const auto* e = static_cast<const kv_device_point*>(ends);
    const int old_mode = gdi::set_bk_mode(dc, gdi::BkTransparent);
    segment_stroke(dc, e[0], e[1]);
    gdi::set_bk_mode(dc, old_mode);
}

void superline_prim_draw(void* dp, kv_view* view) {
    const kv_superline_disp* d = disp(dp);
    gdi::Dc* dc = target_of(view);
    if (dc == nullptr)
        return;
    if (d->count >= 2)
        type_paint_stroked(view, d->line_color, d->line_width, d->line_type, &line_figure, d);
    if (!is_band(d->flags)) {
        for (std::int32_t i = 0; i < d->count; ++i)
            trend_marker_paint(*d, view, dc, i);
    }
}

// Appends a value to a trend list and paints the new piece as a full redraw would: the segment
// from the point before (when there is one) and the new point's marker. The value is the point
// member of a kv_superline_value when the list has per-point markers. Band lists take no
// values (0); a full list answers 2.
int superline_prim_draw_append(void* dp, void* pp, kv_view* view, const kv_point& value, int,
                               int paint) {
    kv_superline_disp* d = disp(dp);
    kv_superline_prim* p = part(pp);
    if (is_band(p->flags))
        return 0;
    if (p->count >= p->points.count)
        return 2;
    const std::int32_t i = p->count;
    p->points.items[i] = value;
    if (has_values(p->flags))
        p->values.items[i] = reinterpret_cast<const kv_superline_value*>(&value)->marker;
    ++p->count;
    // A display part made for a smaller list waits for the next update.
    if (d->capacity != p->points.count || d->made_flags != p->flags || d->count != i)
        return 0;
    dev_world_to_device(view, &p->points.items[i], 1, &d->points.items[i]);
    d->count = i + 1;
    if (has_values(p->flags))
        d->markers.items[i] = marker_byte(*d, *p, i);
    if (paint == 0)
        return 0;
    gdi::Dc* dc = target_of(view);
    if (dc == nullptr)
        return 0;
    if (i >= 1 && (p->flags & JOIN) != 0) {
        type_paint_stroked(view, d->line_color, d->line_width, d->line_type, &segment_figure,
                           &d->points.items[i - 1]);
    }
    trend_marker_paint(*d, view, dc, i);
    return 0;
}

} // namespace

bool superline_trend_state(const kv_element* element, std::int32_t& count, std::int32_t& capacity,
                           kv_point& last) {
    if (elem_get_type(element) != KV_SUPERLINE)
        return false;
    const kv_superline_prim* p = part(elem_get_prim(element));
    if (is_band(p->flags))
        return false;
    count = p->count;
    capacity = p->points.count;
    if (count > 0)
        last = p->points.items[count - 1];
    return true;
}

constexpr kv_attr_column kv_superline_attr_column =
    attr_column_build(KV_SUPERLINE, {
                                        .attr_alloc = &superline_attr_alloc,
                                        .attr_new = &superline_attr_new,
                                        .attr_get = &superline_attr_get,
                                        .attr_set = &superline_attr_set,
                                        .attr_free = &superline_attr_free,
                                        .attr_copy = &superline_attr_copy,
                                        .attr_read_bin = &superline_attr_read_bin,
                                        .attr_write_bin = &superline_attr_write_bin,
                                        .attr_read_asc = &superline_attr_read_asc,
                                        .attr_write_asc = &superline_attr_write_asc,
                                        .attr_change = &superline_attr_change,
                                    });

constexpr kv_prim_column kv_superline_prim_column =
    prim_column_build(KV_SUPERLINE, {
                                        .prim_alloc = &superline_prim_alloc,
                                        .prim_new = &superline_prim_new,
                                        .prim_get = &superline_prim_get,
                                        .prim_set = &superline_prim_set,
                                        .prim_free = &superline_prim_free,
                                        .prim_copy = &superline_prim_copy,
                                        .prim_bounds = &superline_prim_bounds,
                                        .prim_nearest_point = &superline_prim_nearest_point,
                                        .prim_distance = &superline_prim_distance,
                                        .prim_measure = &superline_prim_measure,
                                        .prim_translate = &superline_prim_translate,
                                        .prim_transform = &superline_prim_transform,
                                        .prim_points = &superline_prim_points,
                                        .prim_write_bin = &superline_prim_write_bin,
                                        .prim_read_bin = &superline_prim_read_bin,
                                        .prim_read_asc = &superline_prim_read_asc,
                                        .prim_write_asc = &superline_prim_write_asc,
                                        .prim_drawable_new = &superline_prim_drawable_new,
                                        .prim_drawable_free = &superline_prim_drawable_free,
                                        .prim_drawable_update = &superline_prim_drawable_update,
                                        .prim_drawable_style = &superline_prim_drawable_style,
                                        .prim_draw = &superline_prim_draw,
                                        .prim_draw_append = &superline_prim_draw_append,
                                    });

} // namespace kelvo
