// The circular arc both arc modules keep (KV_ARC, and KV_ARC_PIE and KV_ARC_SECTOR): centre,
// start point and end point, with the radius and the angles derived from them. The sweep runs
// counter-clockwise from the start angle (in [0, 2pi)) to the end angle (not below it); the end
// point lies on the circle in the end direction.
#pragma once

#include "engine/core/geometry.h"
#include "platform/gdi/gdi.h"

#include <cstdint>

namespace platform {
class BinaryFile;
class TextFile;
} // namespace platform

namespace kelvo {

struct kv_view;

struct kv_arc_shape {
    kv_point points[3]; // centre, start point, end point
    double radius;
    double start_angle;
    double end_angle;
};

// Takes centre, start point and end direction and derives the rest (the end point is moved onto
// the circle).
void arc_shape_from_points(kv_arc_shape& arc, const kv_point* points);
// The nine doubles prim_get hands out: the three points, radius, start angle, end angle.
void arc_shape_get(const kv_arc_shape& arc, double* out);
// The axis-aligned box of the arc alone, or with the centre (a sector).
kv_rect arc_shape_bounds(const kv_arc_shape& arc, bool sector);
// Applies the transform keeping the arc circular: a scaling of one axis alone becomes uniform
// about `fixed`; the arc is rebuilt from its transformed points and midpoint, so a mirroring
// keeps the sweep on the side where the arc was.
void arc_shape_transform(kv_arc_shape& arc, const kv_matrix& m, kv_point fixed);

// An arc on the device: the corners (cx - r, cy + r) and (cx + r, cy - r) of its square, its
// start and end point, and whether it is painted as a short straight line (the drawing layer
// paints equal radial points as the whole circle).
struct kv_arc_device {
    platform::gdi::Point points[4];
    std::int32_t straight = 0;
};
// Projects the arc of the centre, radius, end points and sweep with the view's mapping.
void arc_device_project(const kv_view* view, kv_point centre, double radius, kv_point start,
                        kv_point end, double sweep, kv_arc_device& out);
// Paints it with the pen selected in dc.
void arc_device_paint(platform::gdi::Dc* dc, const kv_arc_device& arc);

// The payloads: six coordinates, radius, start angle, end angle (binary doubles, compact
// floats, read as stored); ASCII "gp" with three point lines, then radius and start angle, then
// the end angle. A closed arc's kind byte follows (binary: 7 zero bytes of padding after it;
// ASCII: " kind" on the last line); kind is null for KV_ARC. 1, or 0 on a failure.
int arc_shape_write(const kv_arc_shape& arc, const std::uint8_t* kind, platform::BinaryFile& file,
                    bool compact);
int arc_shape_read(kv_arc_shape& arc, std::uint8_t* kind, platform::BinaryFile& file, bool compact);
int arc_shape_write_asc(const kv_arc_shape& arc, const std::uint8_t* kind,
                        platform::TextFile& file);
int arc_shape_read_asc(kv_arc_shape& arc, std::uint8_t* kind, platform::TextFile& file);

} // namespace kelvo
