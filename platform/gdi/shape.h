// Shapes in device coordinates, shared by the raster and the printer side.
#pragma once

#include "platform/gdi/dc_internal.h"

#include <span>
#include <vector>

namespace platform::gdi {

// A shape through pixel centres. fill is the region filled under a pen, fill_alone the one
// filled without a pen (empty: fill).
struct Shape {
    std::vector<PointF> outline;
    bool closed = true;
    bool fills = true;
    std::vector<PointF> fill;
    std::vector<PointF> fill_alone;
};

// The region filled: fill_alone only where no outline is drawn around it.
inline const std::vector<PointF>& fill_region(const Shape& shape, bool outline) {
    return outline || shape.fill_alone.empty() ? shape.fill : shape.fill_alone;
}

// Appends points of the ellipse around cx, cy from angle start (radians, counter-clockwise on
// the screen) through sweep, first and last included, chords within a quarter pixel.
void ellipse_points(std::vector<PointF>& out, double cx, double cy, double rx, double ry,
                    double start, double sweep);

// Draws the shape with the selected pen and brush.
bool draw_shape(Dc& dc, const Shape& shape);

} // namespace platform::gdi
