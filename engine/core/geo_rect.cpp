// Rectangles given by two corner points.
#include "engine/core/geometry.h"

#include <algorithm>
#include <cmath>

namespace kelvo {

void geo_rect_other_corners(kv_point corner1, kv_point corner2, kv_point& out3, kv_point& out4) {
    out3 = {corner1.x, corner2.y};
    out4 = {corner2.x, corner1.y};
}

// Both aspect helpers leave the corners alone whenever a ratio or the moved coordinate would not
// be finite (a reference without height, a rectangle without extent, NaN input).

void geo_rect_keep_aspect(double x1, double y1, double x2, double y2, kv_point& corner1,
                          kv_point& corner2) {
    const double ref = std::fabs((x2 - x1) / (y2 - y1));
    const double w = corner2.x - corner1.x;
    const double h = corner2.y - corner1.y;
    const double r = std::fabs(w / h);
    if (!std::isfinite(ref) || !std::isfinite(r))
        return;
    if (r < ref) {
        const double y = corner1.y + h * r / ref;
        if (std::isfinite(y))
            corner2.y = y;
    } else if (r > ref) {
        const double x = corner1.x + w * ref / r;
        if (std::isfinite(x))
            corner2.x = x;
    }
}

void geo_rect_grow_to_aspect(double x1, double y1, double x2, double y2, kv_point& corner1,
                             kv_point& corner2) {
    constexpr double eps = 1e-15;
    const double ref = std::fabs((x2 - x1) / (y2 - y1));
    if (!std::isfinite(ref))
        return;
    const double w = corner2.x - corner1.x;
    const double h = corner2.y - corner1.y;
    kv_point moved = corner2;
    if (std::fabs(w) > eps && std::fabs(h) > eps) {
        const double r = std::fabs(w / h);
        if (r < ref)
            moved.x = corner1.x + w * ref / r;
        else if (r > ref)
            moved.y = corner1.y + h * r / ref;
    } else if (std::fabs(w) >= eps) {
        // A flat rectangle: the new height goes downward.
        moved.y = corner1.y - std::fabs(w / ref);
    } else if (std::fabs(h) >= eps) {
        moved.x = corner1.x + std::fabs(h * ref);
    }
    if (std::isfinite(moved.x) && std::isfinite(moved.y))
        corner2 = moved;
}

void geo_box_transform(kv_point& corner1, kv_point& corner2, const kv_matrix& m) {
    const kv_point p = geo_point_transformed(corner1, m);
    const kv_point q = geo_point_transformed(corner2, m);
    corner1 = {std::min(p.x, q.x), std::max(p.y, q.y)};
    corner2 = {std::max(p.x, q.x), std::min(p.y, q.y)};
}

} // namespace kelvo
