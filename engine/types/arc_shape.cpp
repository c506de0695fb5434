/*
 * Keeps a circular arc consistent while it is built, transformed, projected, painted and stored.
 * Radius and angles are derived from the points when an arc is built or transformed, but taken as
 * stored when it is read. Painting takes two steps: arc_device_project turns the arc into device
 * points and settles the case of coinciding ends, then arc_device_paint draws from that result
 * alone. The read functions collect a whole payload in locals before they touch the arc, so a
 * failed read leaves it unchanged.
 */
#include "engine/types/arc_shape.h"

#include "engine/core/geo_intersect.h"
#include "engine/core/geo_measure.h"
#include "engine/core/klv_points.h"
#include "engine/types/type_io.h"
#include "engine/types/type_paint.h"
#include "platform/base/binary_file.h"

#include <limits>
#include <string>

namespace kelvo {

void arc_shape_from_points(kv_arc_shape& arc, const kv_point* points) {
    geo_points_copy(points, 3, arc.points);
    // Receives the centre that geo_arc_from_points reports; it is dropped because points[0]
    // already holds it.
    kv_point centre{};
    geo_arc_from_points(arc.points, centre, arc.radius, arc.start_angle, arc.end_angle);
}

void arc_shape_get(const kv_arc_shape& arc, double* out) {
    for (int i = 0; i < 3; ++i) {
        out[2 * i] = arc.points[i].x;
        out[2 * i + 1] = arc.points[i].y;
    }
    out[6] = arc.radius;
    out[7] = arc.start_angle;
    out[8] = arc.end_angle;
}

kv_rect arc_shape_bounds(const kv_arc_shape& arc, bool sector) {
    const kv_point* p = arc.points;
    return sector ? geo_pie_bounds(p[0], p[1], p[2], arc.radius, arc.start_angle, arc.end_angle)
                  : geo_arc_bounds(p[0], p[1], p[2], arc.radius, arc.start_angle, arc.end_angle);
}

void arc_shape_transform(kv_arc_shape& arc, const kv_matrix& m, kv_point fixed) {
    kv_matrix round{};
    geo_matrix_uniform_scaling(m, fixed, round);
    // The midpoint must be computed before the points are transformed, while centre, radius and
    // angles still agree. It tells the two possible arcs apart: mirroring y on a quarter arc from
    // (1, 0) to (0, 1) sends its middle to about (0.71, -0.71), so the counter-clockwise arc
    // through it has to start at (0, -1).
    const double half = geo_angle_bisect(arc.start_angle, arc.end_angle);
    kv_point inner = geo_point_polar(arc.points[0], arc.radius, half);
    geo_points_transform(arc.points, 3, round);
    geo_point_transform(inner, round);
    geo_arc_transform(arc.points, inner, arc.radius, arc.start_angle, arc.end_angle);
}

// Below this sweep an arc whose ends fall on one device pixel is painted as a short straight
// line.
constexpr double STRAIGHT_SWEEP_LIMIT = 5.497787143782137;

void arc_device_project(const kv_view* view, kv_point centre, double radius, kv_point start,
                        kv_point end, double sweep, kv_arc_device& out) {
    const kv_point world[4] = {
        {centre.x - radius, centre.y + radius}, {centre.x + radius, centre.y - radius}, start, end};
    type_project(view, world, 4, out.points);
    out.straight = 0;
    platform::gdi::Point& first = out.points[2];
    platform::gdi::Point& last = out.points[3];
    // With both ends at (100, 50), a sweep of 0.01 moves the last point to (101, 50) and is drawn
    // as a line, while a sweep of 6 keeps the equal points and comes out as a circle. At the
    // largest coordinate the step goes left, since adding 1 would overflow.
    if (first == last && sweep < STRAIGHT_SWEEP_LIMIT) {
        last.x = last.x < std::numeric_limits<std::int32_t>::max() ? last.x + 1 : last.x - 1;
        out.straight = 1;
    }
}

void arc_device_paint(platform::gdi::Dc* dc, const kv_arc_device& arc) {
    const platform::gdi::Point* p = arc.points;
    if (arc.straight != 0) {
        platform::gdi::move_to(dc, p[2].x, p[2].y);
        platform::gdi::line_to(dc, p[3].x, p[3].y);
    } else {
        platform::gdi::arc(dc, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
    }
}

namespace {

// The inverse of arc_shape_get; the index order of the two must stay the same, as it is also the
// order in the file.
void from_values(kv_arc_shape& arc, const double* v) {
    for (int i = 0; i < 3; ++i)
        arc.points[i] = {v[2 * i], v[2 * i + 1]};
    arc.radius = v[6];
    arc.start_angle = v[7];
    arc.end_angle = v[8];
}

} // namespace

int arc_shape_write(const kv_arc_shape& arc, const std::uint8_t* kind, platform::BinaryFile& file,
                    bool compact) {
    double v[9];
    arc_shape_get(arc, v);
    if (type_doubles_write(file, v, 9, compact) == 0)
        return 0;
    if (kind == nullptr)
        return 1;
    if (!file.write_u8(*kind))
        return 0;
    // The padding rounds the kind up to eight bytes, so the full form stays a multiple of the size
    // of a double; the compact form ends right after the kind.
    return compact ? 1 : type_padding_write(file, 7);
}

int arc_shape_read(kv_arc_shape& arc, std::uint8_t* kind, platform::BinaryFile& file,
                   bool compact) {
    double v[9];
    std::uint8_t k = 0;
    if (type_doubles_read(file, v, 9, compact) == 0)
        return 0;
    if (kind != nullptr && (!file.read_u8(k) || (!compact && type_padding_skip(file, 7) == 0)))
        return 0;
    from_values(arc, v);
    if (kind != nullptr)
        *kind = k;
    return 1;
}

int arc_shape_write_asc(const kv_arc_shape& arc, const std::uint8_t* kind,
                        platform::TextFile& file) {
    std::string tail;
    // to_string promotes the byte to int, so kind 1 gives the text " 1" and not the character with
    // code 1.
    if (kind != nullptr)
        tail.append(1, ' ').append(std::to_string(*kind));
    const double radius_start[2] = {arc.radius, arc.start_angle};
    return geo_points_write_asc(arc.points, 3, file, 1) != 0 &&
                   type_write_double_line(file, radius_start, 2) &&
                   type_write_double_line(file, &arc.end_angle, 1, tail)
               ? 1
               : 0;
}

int arc_shape_read_asc(kv_arc_shape& arc, std::uint8_t* kind, platform::TextFile& file) {
    double v[9];
    std::int32_t k = 0;
    if (!type_record_open(file, "gp") || !type_read_doubles(file, v, 9))
        return 0;
    // The kind follows the nine values and so must be read after them; it is narrowed to a byte
    // only once everything has been read.
    if (kind != nullptr && !type_read_i32(file, k))
        return 0;
    from_values(arc, v);
    if (kind != nullptr)
        *kind = static_cast<std::uint8_t>(k);
    return 1;
}

} // namespace kelvo
