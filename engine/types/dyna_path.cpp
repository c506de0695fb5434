// Dynamics kinds KV_DYNA_PATH and KV_DYNA_PATH_TURN: the element moves along a polyline path, its
// value the position in percent of the path's length; the turning kind also turns the element
// with the direction of the segment it is on. The two share every row but apply.
#include "engine/core/element.h"
#include "engine/core/geo_measure.h"
#include "engine/types/dyna_columns.h"
#include "engine/types/dyna_kit.h"
#include "platform/base/text_file.h"

#include <cmath>
#include <limits>

namespace kelvo {

namespace {

// Moves an element to the point at a given percentage of a polyline's length, and for the turning
// kind first rotates it by the change in segment direction. The record joins a head of plain
// fields with an owned array of path points. Each apply finds the target on the path, translates
// the element by its distance from the stored reference position and then updates reference and
// value in move_to. Everything that changes the path must keep the reference and the length in
// step with it. Files hold the head first, because its count tells how many points follow.
constexpr double NORMAL_TOLERANCE = 1e-15;

// The fixed-size part of the record, kept apart from the path so that it can be read, checked and
// copied on its own.
struct path_head {
    std::int32_t reserved = 0;
    // Must equal the count of the path array: the writers store this number, then as many points
    // as the array holds, and the readers rely on it.
    std::int32_t count = 0; // the number of path points
    double length = 0.0;
    kv_point current{}; // the element's reference position on the path
    double value = 0.0; // percent of the length
};

struct path_record : kv_pooled {
    path_head head{};
    kv_array<kv_point> path;
};

// The last field, the double at 32, ends at 40; the remaining four bytes hold no field, are
// written as zero and are skipped when read.
constexpr std::size_t HEAD_SIZE = 44;

template <class Io, class H>
void head_image(Io& io, H& h) {
    io.i32(0, h.reserved);
    io.i32(4, h.count);
    io.f64(8, h.length);
    io.point(16, h.current);
    io.f64(32, h.value);
}

template <class Io, class H>
void head_lines(Io& io, H& h) {
    io.i(h.reserved).end();
    io.i(h.count).d(h.length).end();
    io.point(h.current).end();
    io.d(h.value).end();
}

void dyna8_alloc(void** slot) {
    dyna_record_alloc<path_record>(slot);
}

void dyna8_free(void** slot) {
    dyna_record_free<path_record>(slot);
}

// count n path points, then point n the element's reference position. Fewer than 1 point, no
// record.
void dyna8_new(void** slot, std::int32_t count, const kv_point* parameters) {
    *slot = nullptr;
    // The largest count is refused before count + 1 is evaluated, which would overflow. The extra
    // point is the reference position behind the path.
    if (count < 1 || count == std::numeric_limits<std::int32_t>::max() || parameters == nullptr ||
        !dyna_finite(parameters, count + 1))
        return;
    path_record r;
    if (!r.path.assign(parameters, count))
        return;
    r.head.count = count;
    r.head.length = geo_polyline_length(count, parameters);
    // The reference is snapped to the path: for a path from (0,0) to (100,0), a position of (30,5)
    // becomes (30,0). The value is not derived from it and stays 0.
    r.head.current = geo_polyline_nearest_point(parameters[count], count, parameters);
    // Finite points can still give an overflowing length.
    if (!dyna_finite(r.head.length) || !dyna_finite(r.head.current))
        return;
    dyna_record_place(slot, std::move(r));
}

int dyna8_get(const void* record, std::int32_t capacity, std::int32_t* count,
              kv_point* parameters) {
    const auto* r = static_cast<const path_record*>(record);
    *count = r->path.count;
    // The count reported is that of the path alone, while the room needed is one more, for the
    // reference position. It is set even when the call fails for lack of room.
    if (capacity < r->path.count + 1)
        return 0;
    for (std::int32_t k = 0; k < r->path.count; ++k)
        parameters[k] = r->path.items[k];
    parameters[r->path.count] = r->head.current;
    return 1;
}

void dyna8_get_value(const void* record, double* value) {
    *value = static_cast<const path_record*>(record)->head.value;
}

// A path that cannot be copied fails the copy.
int dyna8_copy(void* destination, const void* source) {
    auto* d = static_cast<path_record*>(destination);
    const auto* s = static_cast<const path_record*>(source);
    // The path goes first because only this step can fail; the head is then still the old one and
    // matches the old path.
    if (dyna_items_copy(d->path, s->path) == 0)
        return 0;
    d->head = s->head;
    return 1;
}

void dyna8_translate(void* record, double dx, double dy) {
    auto* r = static_cast<path_record*>(record);
    // The length doesn't change under a translation, so it isn't recomputed here.
    geo_points_translate(r->path.data(), r->path.count, dx, dy);
    geo_point_offset(r->head.current, dx, dy);
}

void dyna8_transform(void* record, const kv_matrix& m) {
    auto* r = static_cast<path_record*>(record);
    geo_points_transform(r->path.data(), r->path.count, m);
    geo_point_transform(r->head.current, m);
    // A matrix may scale or skew, so the length is measured again, after the points have been
    // transformed. The value stays: it is a percentage of the new length.
    r->head.length = geo_polyline_length(r->path.count, r->path.data());
}

// Percent to distance along the path: a length of 200 and a value of 25 give 50.
double distance_at(const path_record& r, double value) {
    return r.head.length * value * 0.01;
}

// Moves the element's reference to p and stores the value.
int move_to(path_record& r, kv_element* element, kv_point p, double value) {
    // The shift is taken from the old reference, so the element has to be moved before the
    // reference is overwritten.
    elem_translate_geometry(element, p.x - r.head.current.x, p.y - r.head.current.y);
    r.head.current = p;
    r.head.value = value;
    return KV_DYNA_CHANGED;
}

int dyna8_apply(void* record, const double* value, std::int32_t, kv_element* element,
                std::int32_t) {
    auto* r = static_cast<path_record*>(record);
    const double v = *value;
    if (!dyna_finite(v) || !dyna_changed(r->head.value, v))
        return KV_DYNA_UNCHANGED;
    const kv_point p = geo_polyline_point_at(r->path.count, r->path.data(), distance_at(*r, v));
    // Checked before move_to, so a refused value leaves both element and record as they were.
    if (!dyna_finite(p))
        return KV_DYNA_UNCHANGED;
    return move_to(*r, element, p, v);
}

// The element is taken to be aligned with the segment at the old value; it turns about its
// current position by the angle between the segments' normals, then moves.
int dyna11_apply(void* record, const double* value, std::int32_t, kv_element* element,
                 std::int32_t) {
    auto* r = static_cast<path_record*>(record);
    const double v = *value;
    if (!dyna_finite(v) || !dyna_changed(r->head.value, v))
        return KV_DYNA_UNCHANGED;
    kv_vector old_normal{};
    kv_vector new_normal{};
    // Only the normal is wanted here; the point returned is dropped. It depends on the stored
    // value, so it must be taken before move_to replaces that.
    geo_polyline_point_at_normal(r->path.count, r->path.data(), distance_at(*r, r->head.value),
                                 old_normal);
    const kv_point p =
        geo_polyline_point_at_normal(r->path.count, r->path.data(), distance_at(*r, v), new_normal);
    if (!dyna_finite(p) || !dyna_finite(old_normal) || !dyna_finite(new_normal))
        return KV_DYNA_UNCHANGED;
    const auto zero = [](kv_vector n) { return n.dx == 0.0 && n.dy == 0.0; };
    // A zero normal gives no direction to measure an angle from, and nearly equal normals mean the
    // direction is unchanged. In both cases the element only moves.
    if (!zero(old_normal) && !zero(new_normal) &&
        geo_point_near({old_normal.dx, old_normal.dy}, {new_normal.dx, new_normal.dy},
                       NORMAL_TOLERANCE) == 0) {
        kv_matrix m{};
        // The pivot is the old reference position, which a rotation about it leaves in place, so
        // the shift in move_to still fits afterwards. On a path that turns by a right angle
        // between the old and new value, the element turns by a right angle too.
        geo_matrix_rotation_about(m, geo_vector_angle_between(old_normal, new_normal),
                                  r->head.current.x, r->head.current.y);
        elem_transform_geometry(element, m);
    }
    return move_to(*r, element, p, v);
}

// Takes a head and a path read from a file: at least one point, all finite. 1, or 0 (the record
// unchanged).
int path_take(void* record, const path_head& head, kv_array<kv_point>& path) {
    // Only the points need checking: both readers have already refused a head with numbers that
    // are not finite.
    if (path.count < 1 || !dyna_finite(path.data(), path.count))
        return 0;
    auto* r = static_cast<path_record*>(record);
    r->head = head;
    // The array is moved, not copied, so the caller's path is given up once the checks have
    // passed.
    r->path = std::move(path);
    return 1;
}

int dyna8_read_bin(void* record, platform::BinaryFile& file) {
    path_head head{};
    kv_array<kv_point> path;
    // The conditions run in order: the head supplies the count, a count below 1 is refused, and
    // only then are the points read. 16 is the size of one stored point, two doubles.
    if (dyna_image_read<HEAD_SIZE>(file, head, [](auto& io, auto& h) { head_image(io, h); }) == 0 ||
        head.count < 1 || type_points_read_counted(file, head.count, 16, path) == 0)
        return 0;
    return path_take(record, head, path);
}

int dyna8_write_bin(const void* record, platform::BinaryFile& file) {
    const auto* r = static_cast<const path_record*>(record);
    if (dyna_image_write<HEAD_SIZE>(file, r->head, [](auto& io, auto& h) { head_image(io, h); }) ==
        0)
        return 0;
    // Points follow the head without gaps, x before y. A failure part way returns 0 but leaves
    // what was already written in the file.
    for (std::int32_t k = 0; k < r->path.count; ++k) {
        if (!file.write_f64(r->path.items[k].x) || !file.write_f64(r->path.items[k].y))
            return 0;
    }
    return 1;
}

int dyna8_read_asc(void* record, platform::TextFile& file) {
    path_head head{};
    // The line reader takes its fields directly from the file, so the points can be read from the
    // same file right after the head.
    dyna_lines_in in(file);
    head_lines(in, head);
    kv_array<kv_point> path;
    if (!in.ok() || head.count < 1 || type_points_read_asc_counted(file, head.count, path) == 0)
        return 0;
    return path_take(record, head, path);
}

int dyna8_write_asc(const void* record, platform::TextFile& file) {
    const auto* r = static_cast<const path_record*>(record);
    // Head and points are gathered in memory first and reach the file in a single write, unlike in
    // the binary form.
    dyna_lines_out out;
    head_lines(out, r->head);
    for (std::int32_t k = 0; k < r->path.count; ++k)
        out.point(r->path.items[k]).end();
    return out.write(file);
}

} // namespace

constexpr kv_dyna_column kv_dyna_path_column =
    dyna_column_build(KV_DYNA_PATH, {
                                        .dynop_alloc = &dyna8_alloc,
                                        .dynop_new = &dyna8_new,
                                        .dynop_get = &dyna8_get,
                                        .dynop_get_value = &dyna8_get_value,
                                        .dynop_free = &dyna8_free,
                                        .dynop_copy = &dyna8_copy,
                                        .dynop_translate = &dyna8_translate,
                                        .dynop_transform = &dyna8_transform,
                                        .dynop_apply = &dyna8_apply,
                                        .dynop_read_bin = &dyna8_read_bin,
                                        .dynop_write_bin = &dyna8_write_bin,
                                        .dynop_read_asc = &dyna8_read_asc,
                                        .dynop_write_asc = &dyna8_write_asc,
                                    });

// Sharing works because dyna11_apply uses the same path_record and keeps no state of its own; a
// change to the record or its stored forms therefore affects both kinds.
constexpr kv_dyna_column kv_dyna_path_turn_column =
    dyna_column_sharing(kv_dyna_path_column, &dyna11_apply);

} // namespace kelvo
