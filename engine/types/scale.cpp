// KV_SCALE: a measuring scale, a straight axis or a circular arc with evenly spaced ticks,
// labelled major ticks, optional grid lines and a title. This file holds the attribute part, the
// record rows (creation, reporting, geometry, transforms) and the payloads; the display rows are
// in scale_display.cpp.
//
// Stored forms:
//   attribute, binary and compact: the seven bytes
//   attribute, ASCII:  "ap b0 b1 b2 b3 size b5 b6" (the size "%.1f", the others signed)
//   primitive, binary: the record's 188-byte layout (filler and the title reference written as
//                      zero), then the title bytes
//   primitive, compact: its first 104 bytes, 4 filler bytes, P0, P1, P2 and the two tick
//                      vectors as float pairs, then the title bytes
//   primitive, ASCII:  "gp type side grid", "   width decimals", "   ticks majors subdivisions",
//                      four lines of two doubles, five point lines, "   factor" ("%f"),
//                      "   length" and, with a title, " title" and a line with the anchor
#include "engine/types/scale.h"

#include "engine/core/attribs.h"
#include "engine/core/geo_intersect.h"
#include "engine/core/geo_measure.h"
#include "engine/core/klv_numbers.h"
#include "engine/core/klv_points.h"
#include "engine/core/lineattr.h"
#include "engine/types/chart_box.h"
#include "engine/types/type_columns.h"
#include "engine/types/type_io.h"
#include "platform/base/binary_file.h"
#include "platform/base/numeric.h"
#include "platform/base/text_file.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <new>

namespace kelvo {

// The line kind's colour change writes kv_line_attr::line_color.
static_assert(offsetof(kv_scale_attr, line_color) == offsetof(kv_line_attr, line_color));
// The helpers named bytes() below view the attribute part as an array of seven bytes, so the
// struct must stay free of padding, with the line width first. A field added to it fails here
// before it can shift the stored forms.
static_assert(sizeof(kv_scale_attr) == 7 && offsetof(kv_scale_attr, line_width) == 0);

namespace {

// ---- Attribute part ----------------------------------------------------------------------------

constexpr int ATTR_ID[7] = {KV_LINE_WIDTH, KV_LINE_COLOR, KV_GRID_COLOR, KV_TEXT_COLOR,
                            KV_TEXT_SIZE,  KV_TEXT_FONT,  KV_TEXT_TYPE};
// Index of KV_TEXT_SIZE in ATTR_ID. The ASCII form writes this byte as a decimal number in tenths,
// while the other six are plain integers.
constexpr int SIZE_BYTE = 4;

// The part as its seven bytes, in the order of the table above.
std::uint8_t* bytes(void* a) {
    return reinterpret_cast<std::uint8_t*>(static_cast<kv_scale_attr*>(a));
}
const std::uint8_t* bytes(const void* a) {
    return reinterpret_cast<const std::uint8_t*>(static_cast<const kv_scale_attr*>(a));
}

// Byte i of the part comes from slot ATTR_ID[i] of the full attribute record. scale_attr_get walks
// the same table the other way, so the order of the table must match the order of the struct's
// fields.
void scale_attr_set(void* a, const kv_attribs* record) {
    for (int i = 0; i < 7; ++i)
        bytes(a)[i] = record->bytes[ATTR_ID[i]];
}

void scale_attr_get(const void* a, kv_attribs* record) {
    for (int i = 0; i < 7; ++i)
        record->bytes[ATTR_ID[i]] = bytes(a)[i];
}

// The result is null both for a null record and for a failed allocation, so the caller has to test
// *out.
void scale_attr_new(void** out, const kv_attribs* record) {
    *out = nullptr;
    if (record == nullptr)
        return;
    auto* a = new (std::nothrow) kv_scale_attr{};
    if (a != nullptr)
        scale_attr_set(a, record);
    *out = a;
}

void scale_attr_free(void* a) {
    delete static_cast<kv_scale_attr*>(a);
}

int scale_attr_copy(void* destination, const void* source) {
    *static_cast<kv_scale_attr*>(destination) = *static_cast<const kv_scale_attr*>(source);
    return 1;
}

// The bytes go through a local array, so a short read returns 0 and leaves the part as it was. The
// ASCII reader does the same.
int scale_attr_read_bin(void* a, platform::BinaryFile& file, int) {
    std::uint8_t read[7];
    if (!file.read_bytes(read, 7))
        return 0;
    for (int i = 0; i < 7; ++i)
        bytes(a)[i] = read[i];
    return 1;
}

int scale_attr_write_bin(const void* a, platform::BinaryFile& file) {
    return file.write_bytes(bytes(a), 7) ? 1 : 0;
}

int scale_attr_read_asc(void* a, platform::TextFile& file, int) {
    std::uint8_t read[7];
    if (!type_record_open(file, "ap"))
        return 0;
    for (int i = 0; i < 7; ++i) {
        if (i == SIZE_BYTE) {
            double size = 0.0;
            if (!klv_read_double(file, size))
                return 0;
            // "%f": the size arrives as a float; kept in tenths, low 8 bits.
            const double tenths = static_cast<double>(klv_compact_float(size)) * 10.0 + 0.5;
            // The added 0.5 makes the truncation round to the nearest tenth: 1.2 becomes 12.5 and
            // is stored as 12. Without it, a float that falls just below 1.2 could end up as 11.
            read[i] = static_cast<std::uint8_t>(platform::trunc_sat<std::int64_t>(tenths));
            continue;
        }
        std::int32_t value = 0;
        if (!klv_read_i32(file, value))
            return 0;
        // Only the low eight bits are kept, so a value the writer printed as negative regains its
        // byte: -56 becomes 200 again.
        read[i] = static_cast<std::uint8_t>(value);
    }
    for (int i = 0; i < 7; ++i)
        bytes(a)[i] = read[i];
    return 1;
}

int scale_attr_write_asc(const void* a, platform::TextFile& file) {
    const std::uint8_t* b = bytes(a);
    // The bytes print as signed numbers, so 200 appears as -56. The size byte bypasses this and
    // stays unsigned: 12 prints as 1.2 and 255 as 25.5.
    auto s = [&](int i) { return static_cast<int>(static_cast<std::int8_t>(b[i])); };
    return file.printf("ap %d %d %d %d %.1f %d %d\n", s(0), s(1), s(2), s(3), b[SIZE_BYTE] * 0.1,
                       s(5), s(6)) >= 0
               ? 1
               : 0;
}

// ---- Record ------------------------------------------------------------------------------------

kv_scale_prim* prim(void* p) {
    return static_cast<kv_scale_prim*>(p);
}
const kv_scale_prim* prim(const void* p) {
    return static_cast<const kv_scale_prim*>(p);
}

bool finite(double v) {
    return std::isfinite(v);
}
bool finite(kv_point p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}
bool finite(kv_vector v) {
    return std::isfinite(v.dx) && std::isfinite(v.dy);
}

// An integer creation parameter: truncated, and refused unless finite and within lo..hi.
bool parameter_in(double v, std::int64_t lo, std::int64_t hi, std::int32_t& out) {
    if (!std::isfinite(v))
        return false;
    // The range test works on the truncated value, so with a lower limit of 1 an input of 0.9
    // becomes 0 and is refused, while 1.9 is taken as 1.
    const auto t = platform::trunc_sat<std::int64_t>(v);
    if (t < lo || t > hi)
        return false;
    out = static_cast<std::int32_t>(t);
    return true;
}

// Fills the record from the ten creation points; false for parameters no scale can be made of.
bool scale_from_parameters(kv_scale_prim& s, const kv_scale_attr& a, std::uint8_t type,
                           const kv_point* q) {
    // p3 and p4 are computed and the second value of p9 is not used.
    for (int i = 0; i < 10; ++i) {
        if (i != 3 && i != 4 && !finite(q[i]) && !(i == 9 && std::isfinite(q[9].x)))
            return false;
    }
    s.type = type;
    s.p[0] = q[0];
    s.p[1] = q[1];
    s.p[2] = q[2];
    // Side and grid are reduced to their low eight bits and not range checked. Later code compares
    // them with 1 and treats every other value as the alternative.
    s.tick_side = static_cast<std::uint8_t>(platform::trunc_sat<std::int64_t>(q[5].x));
    s.grid = static_cast<std::uint8_t>(platform::trunc_sat<std::int64_t>(q[5].y));
    std::int32_t subdivisions = 0;
    std::int32_t width = 0;
    std::int32_t decimals = 0;
    // At least one subdivision is needed so that the tick count below exceeds one. The text factor
    // is compared with the float range before it is narrowed, since it is stored as a float.
    if (!parameter_in(q[6].x, 1, KV_TEXT_LENGTH_MAX, subdivisions) ||
        !parameter_in(q[6].y, 0, KV_SCALE_WIDTH_MAX, width) ||
        !parameter_in(q[7].x, 0, KV_SCALE_WIDTH_MAX, decimals) ||
        std::fabs(q[7].y) > std::numeric_limits<float>::max())
        return false;
    s.subdivisions = static_cast<std::int16_t>(subdivisions);
    s.label_width = static_cast<std::int16_t>(width);
    s.decimals = static_cast<std::int16_t>(decimals);
    s.text_factor = static_cast<float>(q[7].y);
    s.last = q[8].x;
    s.first = q[8].y;
    s.step = q[9].x;
    s.reserved = 0.0;
    // At least one whole step must fit between first and last. This is what gives the scale two or
    // more majors, and so a nonzero number of gaps to divide by further down.
    if (!(s.first < s.last) || !(s.step > 0.0) || !(s.first + s.step <= s.last))
        return false;
    // The quotient counts the intervals; 1.5 adds one for the closing major and a half for
    // rounding. From 0 to 10 in steps of 2.5 this is 4 + 1.5 = 5.5, so 5 majors. The half also
    // absorbs a quotient that falls slightly short of a whole number.
    const double majors = std::fabs(std::trunc((s.last - s.first) / s.step + 1.5));
    // The negated comparison also refuses infinity and NaN, which can arise when last - first
    // overflows, before the value is cast to an integer.
    if (!(majors <= KV_TEXT_LENGTH_MAX))
        return false;
    // Subdivisions are the gaps between neighbouring majors, and one closing tick is added: 5
    // majors with 4 subdivisions give (5 - 1) * 4 + 1 = 17 ticks. The product is formed in 64 bits
    // and tested before it is narrowed. scale_record_ok demands the same relation of records read
    // from a file.
    const std::int64_t ticks = (static_cast<std::int64_t>(majors) - 1) * subdivisions + 1;
    if (ticks > KV_TEXT_LENGTH_MAX)
        return false;
    s.majors = static_cast<std::int16_t>(majors);
    s.ticks = static_cast<std::int16_t>(ticks);
    // The text height is the unit for the tick length, the label offset, the title gap and the
    // smallest usable axis. It is worked out once here, so a later change of the attributes does
    // not resize the stored vectors.
    const double h = scale_text_height(s, a);

    if (scale_is_arc(s)) {
        kv_point centre{};
        double start = 0.0;
        double end = 0.0;
        geo_arc_from_points(s.p, centre, s.radius, start, end);
        // Written as a negated comparison so that a NaN radius fails too; the second test refuses
        // an infinite one.
        if (!(s.radius >= KV_SCALE_AXIS_MIN) || !finite(s.radius))
            return false;
        // The field g has two meanings: for an arc it holds the start and end angles, for a
        // straight axis the grid vector. Code that touches g must first ask scale_is_arc.
        s.g = {start, end};
        const double sweep = geo_angle_sweep(start, end);
        // There is one gap fewer than there are ticks, so a sweep of 180 degrees with 5 ticks
        // gives 45 degrees per gap.
        s.tick_angle = sweep / static_cast<double>(s.ticks - 1);
        // The tick vector points from the centre p[0] towards the arc's end p[2] and is half a
        // text height long. The label offset is 2.5 times that: with a height of 4 the two lengths
        // are 2 and 5.
        s.minor = geo_vector_scale(geo_vector_normalize(geo_vector_sub(s.p[2], s.p[0])), h * 0.5);
        s.label = geo_vector_scale(s.minor, 2.5);
        // With a sweep of half a turn or more the title is anchored at the centre; a shorter arc
        // anchors it at the middle of the chord between its ends.
        s.anchor = sweep >= KV_PI ? s.p[0] : geo_point_midpoint(s.p[1], s.p[2]);
        return true;
    }

    const kv_vector d = geo_vector_sub(s.p[1], s.p[0]);
    const double length = geo_vector_length(d);
    if (!(length >= KV_SCALE_AXIS_MIN))
        return false;
    // An axis is refused only when it is short in both directions: narrower than one label and
    // lower than ten text heights. With a height of 2 and a label width of 5 that means |dx| below
    // 10 and |dy| below 20. A label width of 0 switches the test off.
    if (std::fabs(d.dx) < s.label_width * h && std::fabs(d.dy) < 10.0 * h)
        return false;
    // With grid 1 the third creation point is the grid vector. It has to be saved in g from q[2],
    // because s.p[2] is about to be overwritten with the tick step.
    s.g = s.grid == 1 ? kv_vector{q[2].x, q[2].y} : kv_vector{0.0, 0.0};
    const kv_vector u = geo_vector_normalize(d);
    const kv_vector step = geo_vector_scale(u, length / static_cast<double>(s.ticks - 1));
    // For a straight axis p[2] is not a position but the offset from one tick to the next: a
    // length of 100 with 5 ticks gives a step of 25 along the axis. Translation, transformation
    // and the point list all treat it separately for this reason.
    s.p[2] = {step.dx, step.dy};
    // The title sits one text height beyond the far end of the axis, on its line.
    s.anchor = geo_vector_add(s.p[1], geo_vector_scale(u, h));
    // Side 1 puts ticks and labels to the left of the direction from p[0] to p[1]; any other value
    // puts them to the right.
    const kv_vector side = s.tick_side == 1 ? geo_vector_perp_left(u) : geo_vector_perp_right(u);
    s.minor = geo_vector_scale(side, h * 0.5);
    s.label = geo_vector_scale(s.minor, 2.5);
    s.radius = 0.0;
    s.tick_angle = 0.0;
    return true;
}

void scale_new(void** out, void* a, std::uint16_t first, std::uint16_t second,
               const void* first_data, const void* second_data) {
    *out = nullptr;
    // Here first is the scale type and must fit in a byte, while second is the title length in
    // bytes. Title data may be null only when that length is 0. On any refusal *out stays null.
    if (first_data == nullptr || a == nullptr || !counted_text_length_ok(second) ||
        (second > 0 && second_data == nullptr) || first > 255)
        return;
    auto* s = new (std::nothrow) kv_scale_prim{};
    if (s == nullptr)
        return;
    // The title is assigned only once the geometry has been accepted. Whichever step fails, the
    // half-built record is deleted and the caller gets null.
    if (!scale_from_parameters(*s, *static_cast<const kv_scale_attr*>(a),
                               static_cast<std::uint8_t>(first),
                               static_cast<const kv_point*>(first_data)) ||
        (second > 0 &&
         !counted_text_assign(s->title, static_cast<const char*>(second_data), second))) {
        delete s;
        return;
    }
    *out = s;
}

// Each output is optional. The first buffer needs room for ten points, and the second for the
// title plus its terminating zero, one byte more than the length reported in *second.
void scale_get(const void* p, std::uint16_t* first, std::uint16_t* second, void* first_buffer,
               void* second_buffer) {
    const kv_scale_prim& s = *prim(p);
    if (first != nullptr)
        *first = s.type;
    if (second != nullptr)
        *second = static_cast<std::uint16_t>(s.title.length);
    if (first_buffer != nullptr) {
        auto* q = static_cast<kv_point*>(first_buffer);
        q[0] = s.p[0];
        q[1] = s.p[1];
        // Undoes the double use of p[2]: a straight axis with a grid returns the grid vector
        // passed at creation, without one it returns the tick step. An arc returns its end point.
        q[2] = !scale_is_arc(s) && s.grid == 1 ? kv_point{s.g.dx, s.g.dy} : s.p[2];
        // Slots 3 and 4 report the computed tick and label vectors. scale_new ignores them, so the
        // ten points can be handed back to it as they are.
        q[3] = {s.minor.dx, s.minor.dy};
        q[4] = {s.label.dx, s.label.dy};
        q[5] = {static_cast<double>(s.tick_side), static_cast<double>(s.grid)};
        q[6] = {static_cast<double>(s.subdivisions), static_cast<double>(s.label_width)};
        q[7] = {static_cast<double>(s.decimals), static_cast<double>(s.text_factor)};
        // The order is last, then first, as scale_from_parameters expects it.
        q[8] = {s.last, s.first};
        q[9] = {s.step, s.reserved};
    }
    if (second_buffer != nullptr) {
        const std::string_view title = counted_text_view(s.title);
        auto* out = static_cast<char*>(second_buffer);
        for (std::size_t i = 0; i < title.size(); ++i)
            out[i] = title[i];
        out[title.size()] = '\0';
    }
}

// Changes nothing and answers 999 whatever the arguments.
int scale_set(void**, std::uint16_t, std::uint16_t, const void*, const void*) {
    return 999;
}

void scale_free(void* p) {
    delete prim(p);
}

// Every field but the title.
void fields_copy(kv_scale_prim& d, const kv_scale_prim& s) {
    // scale_copy and the narrowing check in scale_write_cmp both rely on this list, so a field
    // added to the record has to be added here as well.
    d.type = s.type;
    d.tick_side = s.tick_side;
    d.grid = s.grid;
    d.label_width = s.label_width;
    d.decimals = s.decimals;
    d.ticks = s.ticks;
    d.majors = s.majors;
    d.subdivisions = s.subdivisions;
    d.first = s.first;
    d.last = s.last;
    d.step = s.step;
    d.reserved = s.reserved;
    d.g = s.g;
    d.radius = s.radius;
    d.tick_angle = s.tick_angle;
    d.text_factor = s.text_factor;
    d.anchor = s.anchor;
    for (int i = 0; i < 3; ++i)
        d.p[i] = s.p[i];
    d.minor = s.minor;
    d.label = s.label;
}

int scale_copy(void* destination, const void* source) {
    kv_scale_prim& d = *prim(destination);
    const kv_scale_prim& s = *prim(source);
    kv_counted_text title;
    const std::string_view bytes = counted_text_view(s.title);
    // The title is duplicated into a local first because that is the step that can fail. When it
    // does, the destination still holds its old fields and title.
    if (!counted_text_assign(title, bytes.data(), static_cast<std::int32_t>(bytes.size())))
        return 0;
    fields_copy(d, s);
    d.title = std::move(title);
    return 1;
}

int scale_bounds(const void* p, const void* a, kv_view* view, kv_rect* out) {
    *out = scale_box(*prim(p), *static_cast<const kv_scale_attr*>(a), view);
    return 1;
}

// Only the axis line or the arc itself counts here, and in scale_distance too; ticks, labels, grid
// lines and title do not attract the query point.
kv_point scale_nearest_point(const void* p, const kv_point& query) {
    const kv_scale_prim& s = *prim(p);
    if (scale_is_arc(s))
        return geo_arc_nearest_point(query, s.p[0], s.p[1], s.p[2], s.radius, s.g.dx, s.g.dy);
    return geo_segment_nearest_point(query, s.p[0], s.p[1]);
}

double scale_distance(const void* p, const void*, kv_view*, const kv_point& query, int) {
    const kv_scale_prim& s = *prim(p);
    if (scale_is_arc(s))
        return geo_arc_distance(query, s.p[0], s.p[1], s.p[2], s.radius, s.g.dx, s.g.dy);
    return geo_segment_distance(query, s.p[0], s.p[1]);
}

double scale_measure(const void* p, std::int16_t selector, void* in_out, kv_point* out) {
    const kv_scale_prim& s = *prim(p);
    const bool arc = scale_is_arc(s);
    // Selector 1 returns the length of the axis or arc. Selector 3 reads a double through in_out,
    // writes the matching point to out and returns 0.0, as any other selector does.
    if (selector == 1)
        return arc ? geo_arc_length(s.radius, s.g.dx, s.g.dy) : geo_segment_length(s.p[0], s.p[1]);
    if (selector == 3 && in_out != nullptr && out != nullptr) {
        const double at = *static_cast<const double*>(in_out);
        *out = arc ? geo_arc_point_at(s.radius, s.p[0], s.g.dx, s.g.dy, at)
                   : geo_segment_point_at(s.p[0], s.p[1], at);
    }
    return 0.0;
}

void scale_translate(void* p, double dx, double dy) {
    kv_scale_prim& s = *prim(p);
    // A straight axis moves only two points because its p[2] is an offset. The tick and label
    // vectors and g hold directions or angles, which a shift leaves alone; the anchor is a
    // position and moves along.
    geo_points_translate(s.p, scale_is_arc(s) ? 3 : 2, dx, dy);
    geo_point_offset(s.anchor, dx, dy);
}

// A vector of the same direction as `along` (or against it when `outward` is false) with the
// given length.
kv_vector radial(kv_vector along, double length, bool outward) {
    return geo_vector_scale(geo_vector_normalize(along), outward ? length : -length);
}

void scale_transform(void* p, const kv_matrix& m) {
    kv_scale_prim& s = *prim(p);
    kv_matrix round{};
    // Everything below uses the matrix derived here about p[0], not m itself, so points, vectors,
    // anchor and text factor all change consistently.
    geo_matrix_uniform_scaling(m, s.p[0], round);
    if (scale_is_arc(s)) {
        // The tick vectors are radial at the end point. A mirror exchanges the arc's ends, so
        // they are laid radially at the new end point again, keeping their side and their
        // transformed lengths.
        const kv_vector to_end = geo_vector_sub(s.p[2], s.p[0]);
        // The sign of the dot product with the radius tells whether a vector points away from the
        // centre: (10, 0) with (2, 0) gives 20, so outward. Sides and lengths must be taken now,
        // while the old points are still in place.
        const bool minor_out = to_end.dx * s.minor.dx + to_end.dy * s.minor.dy >= 0.0;
        const bool label_out = to_end.dx * s.label.dx + to_end.dy * s.label.dy >= 0.0;
        const double minor_length = geo_vector_length(geo_vector_transformed(s.minor, round));
        const double label_length = geo_vector_length(geo_vector_transformed(s.label, round));
        // A point on the arc halfway between its ends, built from the old centre, radius and
        // angles, so it has to be computed before the points are transformed. It then goes through
        // the same matrix and on to geo_arc_transform.
        kv_point inner = geo_point_polar(s.p[0], s.radius, geo_angle_bisect(s.g.dx, s.g.dy));
        geo_points_transform(s.p, 3, round);
        geo_point_transform(inner, round);
        geo_arc_transform(s.p, inner, s.radius, s.g.dx, s.g.dy);
        // Read only after geo_arc_transform, since the end point may have been exchanged by then.
        const kv_vector end = geo_vector_sub(s.p[2], s.p[0]);
        s.minor = radial(end, minor_length, minor_out);
        s.label = radial(end, label_length, label_out);
    } else {
        geo_points_transform(s.p, 2, round);
        // The tick step goes through the vector transform, not the point transform, so the
        // matrix's translation does not get added to it.
        const kv_vector step = geo_vector_transformed({s.p[2].x, s.p[2].y}, round);
        s.p[2] = {step.dx, step.dy};
        s.minor = geo_vector_transformed(s.minor, round);
        s.label = geo_vector_transformed(s.label, round);
        s.g = geo_vector_transformed(s.g, round);
    }
    geo_point_transform(s.anchor, round);
    s.text_factor = static_cast<float>(geo_matrix_scale_length(s.text_factor, round));
}

kv_list scale_points(void* p, kv_list list) {
    kv_scale_prim& s = *prim(p);
    // On a straight axis p[2] is left out, because it is an offset and not a point of the figure.
    // The list holds addresses inside the record, so it is usable only as long as the record
    // lives.
    const int n = scale_is_arc(s) ? 3 : 2;
    for (int i = 0; i < n; ++i)
        list = list_push(list, reinterpret_cast<std::uintptr_t>(&s.p[i]));
    return list;
}

// ---- Payloads ----------------------------------------------------------------------------------

// The eight doubles at offsets 16..79 of the stored layout.
void doubles_of(const kv_scale_prim& s, double* v) {
    const double values[8] = {s.first, s.last, s.step,   s.reserved,
                              s.g.dx,  s.g.dy, s.radius, s.tick_angle};
    for (int i = 0; i < 8; ++i)
        v[i] = values[i];
}
void doubles_into(kv_scale_prim& s, const double* v) {
    // The order must mirror doubles_of exactly, as the binary, compact and ASCII forms all pass
    // through this pair.
    s.first = v[0];
    s.last = v[1];
    s.step = v[2];
    s.reserved = v[3];
    s.g = {v[4], v[5]};
    s.radius = v[6];
    s.tick_angle = v[7];
}

// The five points P0, P1, P2, minor tick vector, label offset vector.
void points_of(const kv_scale_prim& s, kv_point* q) {
    q[0] = s.p[0];
    q[1] = s.p[1];
    q[2] = s.p[2];
    q[3] = {s.minor.dx, s.minor.dy};
    q[4] = {s.label.dx, s.label.dy};
}
void points_into(kv_scale_prim& s, const kv_point* q) {
    s.p[0] = q[0];
    s.p[1] = q[1];
    s.p[2] = q[2];
    s.minor = {q[3].x, q[3].y};
    s.label = {q[4].x, q[4].y};
}

// Takes the fields read into `read` when the record passes the checks; the title stays with
// the record read.
int scale_accept(void* p, kv_scale_prim& read) {
    // The check comes before the move, so a refused record leaves the destination, including its
    // title, untouched.
    if (!scale_record_ok(read))
        return 0;
    *prim(p) = std::move(read);
    return 1;
}

// The head of the stored layout: offsets 0..15.
int head_write(const kv_scale_prim& s, platform::BinaryFile& file) {
    // Four single bytes, the last one filler, and six 16-bit values make 16 bytes. The title
    // length sits at offset 8, between decimals and ticks, and tells the reader how many bytes
    // follow the fixed part.
    return file.write_u8(s.type) && file.write_u8(s.tick_side) && file.write_u8(s.grid) &&
                   file.write_u8(0) && file.write_i16(s.label_width) &&
                   file.write_i16(s.decimals) && file.write_i16(s.title.length) &&
                   file.write_i16(s.ticks) && file.write_i16(s.majors) &&
                   file.write_i16(s.subdivisions)
               ? 1
               : 0;
}

// Offsets 0..103 (through the title anchor), shared by both binary encodings.
int front_write(const kv_scale_prim& s, platform::BinaryFile& file) {
    double v[8];
    doubles_of(s, v);
    // The offsets add up as 16 for the head, 64 for the doubles, 4 for the factor, 4 of filler and
    // 16 for the anchor, 104 in all. front_read must follow the same order.
    return head_write(s, file) != 0 && type_doubles_write(file, v, 8, false) != 0 &&
                   file.write_f32(s.text_factor) && type_padding_write(file, 4) != 0 &&
                   geo_points_write_bin(&s.anchor, 1, file) != 0
               ? 1
               : 0;
}

// Reads offsets 0..103; the title length comes back separately.
int front_read(kv_scale_prim& s, std::int16_t& title_length, platform::BinaryFile& file) {
    std::uint8_t filler = 0;
    double v[8];
    // The length goes to a separate variable because the title text comes only after the points.
    // Until then the record's own title must not claim a length it has no text for.
    if (!file.read_u8(s.type) || !file.read_u8(s.tick_side) || !file.read_u8(s.grid) ||
        !file.read_u8(filler) || !file.read_i16(s.label_width) || !file.read_i16(s.decimals) ||
        !file.read_i16(title_length) || !file.read_i16(s.ticks) || !file.read_i16(s.majors) ||
        !file.read_i16(s.subdivisions) || type_doubles_read(file, v, 8, false) == 0 ||
        !file.read_f32(s.text_factor) || type_padding_skip(file, 4) == 0 ||
        geo_points_read_bin(&s.anchor, 1, file) == 0)
        return 0;
    doubles_into(s, v);
    return 1;
}

int title_write_bin(const kv_scale_prim& s, platform::BinaryFile& file) {
    const std::string_view title = counted_text_view(s.title);
    // An empty title writes no bytes and counts as success.
    return title.empty() || file.write_bytes(title.data(), title.size()) ? 1 : 0;
}

int title_read_bin(kv_scale_prim& s, std::int16_t length, platform::BinaryFile& file) {
    // A length of zero or less means no title: nothing is read and the call succeeds.
    return length <= 0 || counted_text_read_bin(file, length, s.title) ? 1 : 0;
}

int scale_write_bin(const void* p, platform::BinaryFile& file) {
    const kv_scale_prim& s = *prim(p);
    kv_point q[5];
    points_of(s, q);
    // The title reference (offsets 184..187) means nothing on disk.
    return front_write(s, file) != 0 && geo_points_write_bin(q, 5, file) != 0 &&
                   type_padding_write(file, 4) != 0 && title_write_bin(s, file) != 0
               ? 1
               : 0;
}

int scale_read_bin(void* p, platform::BinaryFile& file, int) {
    kv_scale_prim read;
    std::int16_t length = 0;
    kv_point q[5];
    // The 104 bytes of the front, 80 of points and 4 of filler make the 188-byte layout; the title
    // follows directly.
    if (front_read(read, length, file) == 0 || geo_points_read_bin(q, 5, file) == 0 ||
        type_padding_skip(file, 4) == 0 || title_read_bin(read, length, file) == 0)
        return 0;
    points_into(read, q);
    return scale_accept(p, read);
}

int scale_write_cmp(const void* p, platform::BinaryFile& file) {
    const kv_scale_prim& s = *prim(p);
    kv_point q[5];
    points_of(s, q);
    for (kv_point& point : q)
        point = {klv_compact_float(point.x), klv_compact_float(point.y)};
    // What the reader will see: the points narrowed to floats. A record it would refuse (an
    // axis narrowed onto itself) is not written.
    kv_scale_prim narrowed;
    // The copy carries no title, which is enough here because scale_record_ok does not look at it.
    fields_copy(narrowed, s);
    points_into(narrowed, q);
    // The test runs before the first byte is written, so a refusal leaves nothing in the file. For
    // example, ends at x = 100000000 and 100000001 become the same float, and the axis would have
    // length zero.
    if (!scale_record_ok(narrowed))
        return 0;
    return front_write(s, file) != 0 && type_padding_write(file, 4) != 0 &&
                   geo_points_write_cmp(q, 5, file) != 0 && title_write_bin(s, file) != 0
               ? 1
               : 0;
}

int scale_read_cmp(void* p, platform::BinaryFile& file, int) {
    kv_scale_prim read;
    std::int16_t length = 0;
    kv_point q[5];
    // The filler comes before the points here, unlike in the full binary form, where it comes
    // after them.
    if (front_read(read, length, file) == 0 || type_padding_skip(file, 4) == 0 ||
        geo_points_read_cmp(q, 5, file) == 0 || title_read_bin(read, length, file) == 0)
        return 0;
    points_into(read, q);
    return scale_accept(p, read);
}

int scale_write_asc(const void* p, platform::TextFile& file) {
    const kv_scale_prim& s = *prim(p);
    double v[8];
    doubles_of(s, v);
    kv_point q[5];
    points_of(s, q);
    if (file.printf("gp %d %d %d\n   %d %d\n   %d %d %d\n", s.type, s.tick_side, s.grid,
                    s.label_width, s.decimals, s.ticks, s.majors, s.subdivisions) < 0)
        return 0;
    for (int i = 0; i < 8; i += 2) {
        if (!type_write_double_line(file, v + i, 2))
            return 0;
    }
    // The line with the title length is left open, since the title follows it on the same line
    // after one space.
    if (geo_points_write_asc(q, 5, file, 0) == 0 ||
        file.printf("   %f\n   %d", static_cast<double>(s.text_factor), s.title.length) < 0)
        return 0;
    // Without a title the line is simply closed and no anchor is written; the reader expects one
    // only after a positive length.
    if (s.title.length < 1)
        return file.write("\n") ? 1 : 0;
    const double anchor[2] = {s.anchor.x, s.anchor.y};
    return file.write(" ") && file.write(counted_text_view(s.title)) && file.write("\n") &&
                   type_write_double_line(file, anchor, 2)
               ? 1
               : 0;
}

int scale_read_asc(void* p, platform::TextFile& file, int) {
    kv_scale_prim read;
    // Slots 0 to 7 take the integers in the order they were written, from type to subdivisions;
    // slot 8 takes the title length, which comes only after the doubles, points and factor.
    std::int32_t i[9];
    double v[8];
    kv_point q[5];
    double factor = 0.0;
    if (!type_record_open(file, "gp"))
        return 0;
    for (int k = 0; k < 8; ++k) {
        if (!klv_read_i32(file, i[k]))
            return 0;
    }
    if (!type_read_doubles(file, v, 8) || geo_points_read_asc(q, 5, file) == 0 ||
        !klv_read_double(file, factor) || !klv_read_i32(file, i[8]))
        return 0;
    const auto in16 = [](std::int32_t n) {
        return n >= std::numeric_limits<std::int16_t>::min() &&
               n <= std::numeric_limits<std::int16_t>::max();
    };
    // The five values stored as 16-bit integers are range checked before narrowing, so 65541 is
    // refused and not read as 5. Type, side and grid, in slots 0 to 2, keep only their low eight
    // bits.
    for (int k = 3; k < 8; ++k) {
        if (!in16(i[k]))
            return 0;
    }
    read.type = static_cast<std::uint8_t>(i[0]);
    read.tick_side = static_cast<std::uint8_t>(i[1]);
    read.grid = static_cast<std::uint8_t>(i[2]);
    read.label_width = static_cast<std::int16_t>(i[3]);
    read.decimals = static_cast<std::int16_t>(i[4]);
    read.ticks = static_cast<std::int16_t>(i[5]);
    read.majors = static_cast<std::int16_t>(i[6]);
    read.subdivisions = static_cast<std::int16_t>(i[7]);
    doubles_into(read, v);
    points_into(read, q);
    // The negated form refuses NaN as well as a factor too large for a float.
    if (!(std::fabs(factor) <= std::numeric_limits<float>::max()))
        return 0;
    read.text_factor = static_cast<float>(factor);
    if (i[8] > 0) {
        double anchor[2];
        if (!chart_name_read_asc(file, i[8], read.title) || !type_read_doubles(file, anchor, 2))
            return 0;
        read.anchor = {anchor[0], anchor[1]};
    } else if (i[8] < 0) {
        return 0;
    }
    return scale_accept(p, read);
}

} // namespace

// ---- Checks shared with the display rows -------------------------------------------------------

bool scale_record_ok(const kv_scale_prim& s) {
    // The derived values are tested along with the given ones, because a record from a file brings
    // its own radius, angles and vectors, which are not recomputed on reading.
    if (!finite(s.first) || !finite(s.last) || !finite(s.step) || !finite(s.g) ||
        !finite(s.radius) || !finite(s.tick_angle) || !std::isfinite(s.text_factor) ||
        !finite(s.anchor) || !finite(s.p[0]) || !finite(s.p[1]) || !finite(s.p[2]) ||
        !finite(s.minor) || !finite(s.label))
        return false;
    // The same condition as at creation: an increasing range that holds at least one step.
    if (!(s.first < s.last) || !(s.step > 0.0) || !(s.first + s.step <= s.last))
        return false;
    if (s.subdivisions < 1 || s.label_width < 0 || s.label_width > KV_SCALE_WIDTH_MAX ||
        s.decimals < 0 || s.decimals > KV_SCALE_WIDTH_MAX || s.majors < 2)
        return false;
    // Computed in 64 bits so that large 16-bit factors cannot overflow. With two or more majors
    // and at least one subdivision this also ensures two or more ticks.
    if (static_cast<std::int64_t>(s.ticks) !=
        (static_cast<std::int64_t>(s.majors) - 1) * s.subdivisions + 1)
        return false;
    // The size test depends on the kind: the radius for an arc, the distance between the two ends
    // for a straight axis.
    if (scale_is_arc(s))
        return s.radius >= KV_SCALE_AXIS_MIN;
    return geo_vector_length(geo_vector_sub(s.p[1], s.p[0])) >= KV_SCALE_AXIS_MIN;
}

// The change row is the line kind's own function, which can work on this part because the line
// colour sits at the same offset in both structs.
constexpr kv_attr_column kv_scale_attr_column =
    attr_column_build(KV_SCALE, {
                                    .attr_alloc = &type_part_alloc<kv_scale_attr>,
                                    .attr_new = &scale_attr_new,
                                    .attr_get = &scale_attr_get,
                                    .attr_set = &scale_attr_set,
                                    .attr_free = &scale_attr_free,
                                    .attr_copy = &scale_attr_copy,
                                    .attr_read_bin = &scale_attr_read_bin,
                                    .attr_write_bin = &scale_attr_write_bin,
                                    .attr_read_asc = &scale_attr_read_asc,
                                    .attr_write_asc = &scale_attr_write_asc,
                                    .attr_change = &lineattr_change,
                                });

// The five drawable and draw rows at the end come from the display part; the others are the
// functions above. Designated initialisers must follow the member order of the column struct.
constexpr kv_prim_column kv_scale_prim_column =
    prim_column_build(KV_SCALE, {
                                    .prim_alloc = &type_part_alloc<kv_scale_prim>,
                                    .prim_new = &scale_new,
                                    .prim_get = &scale_get,
                                    .prim_set = &scale_set,
                                    .prim_free = &scale_free,
                                    .prim_copy = &scale_copy,
                                    .prim_bounds = &scale_bounds,
                                    .prim_nearest_point = &scale_nearest_point,
                                    .prim_distance = &scale_distance,
                                    .prim_measure = &scale_measure,
                                    .prim_translate = &scale_translate,
                                    .prim_transform = &scale_transform,
                                    .prim_points = &scale_points,
                                    .prim_write_bin = &scale_write_bin,
                                    .prim_read_bin = &scale_read_bin,
                                    .prim_read_asc = &scale_read_asc,
                                    .prim_write_asc = &scale_write_asc,
                                    .prim_read_cmp = &scale_read_cmp,
                                    .prim_write_cmp = &scale_write_cmp,
                                    .prim_drawable_new = &scale_drawable_new,
                                    .prim_drawable_free = &scale_drawable_free,
                                    .prim_drawable_update = &scale_drawable_update,
                                    .prim_drawable_style = &scale_drawable_style,
                                    .prim_draw = &scale_draw,
                                });

} // namespace kelvo
