/*
 * Computes the matrix that places a container's contents and tells a failed list copy from a
 * legitimately empty one. container_place gathers the source box and picks the method, passing to
 * container_fit when the contents are to be stretched into a box and otherwise building a
 * translation. Nothing is moved here; the caller applies the matrix.
 */
#include "engine/types/container.h"

#include <cmath>

namespace kelvo {

namespace {

constexpr double KV_FIT_MIN_EXTENT = 0.0001;
constexpr double KV_FIT_SQUARE = 5.0;

// A list holding only invalid elements counts as empty, so a null copy of it is no failure.
bool holds_valid(kv_list list) {
    for (kv_list n = list; n != nullptr; n = n->next) {
        if (elem_is_valid(reinterpret_cast<const kv_element*>(n->value)) != 0)
            return true;
    }
    return false;
}

} // namespace

bool container_copy_failed(kv_list source, kv_list copy) {
    return copy == nullptr && holds_valid(source);
}

kv_matrix container_fit(kv_point p0, kv_point p1, const kv_rect& source, double threshold,
                        bool keep_aspect) {
    kv_point top_left{std::fmin(p0.x, p1.x), std::fmax(p0.y, p1.y)};
    kv_point bottom_right{std::fmax(p0.x, p1.x), std::fmin(p0.y, p1.y)};
    // With threshold 1, points (0, 0) and (3, 0.1) are too close in y, so the box runs from (0,
    // 0.1) to (5, -4.9).
    if (std::fabs(p1.x - p0.x) < threshold || std::fabs(p1.y - p0.y) < threshold)
        bottom_right = {top_left.x + KV_FIT_SQUARE, top_left.y - KV_FIT_SQUARE};
    if (keep_aspect)
        geo_rect_keep_aspect(source.xmin, source.ymax, source.xmax, source.ymin, top_left,
                             bottom_right);
    kv_matrix m;
    geo_matrix_rect_to_rect(m, source.xmin, source.ymax, source.xmax, source.ymin, top_left.x,
                            top_left.y, bottom_right.x, bottom_right.y);
    return m;
}

kv_matrix container_place(int mode, const kv_point* points, const kv_array<kv_point>& sub_points,
                          kv_list elements, double threshold) {
    kv_rect source = KV_RECT_EMPTY;
    bool has_source = false;
    // The bounds are skipped when a sub-drawing point already serves as reference.
    if (mode == 2 || sub_points.count < 1)
        has_source = elem_list_bounds(elements, nullptr, &source) != 0;
    const bool fits = has_source && source.xmax - source.xmin >= KV_FIT_MIN_EXTENT &&
                      source.ymax - source.ymin >= KV_FIT_MIN_EXTENT;
    // Only this branch reads the second point; a translation needs just one.
    if (mode == 2 && fits)
        return container_fit(points[0], points[1], source, threshold, true);
    kv_point reference{0.0, 0.0};
    if (sub_points.count > 0)
        reference = sub_points.items[0];
    else if (has_source)
        reference = geo_point_midpoint({source.xmin, source.ymin}, {source.xmax, source.ymax});
    kv_matrix m;
    geo_matrix_translation(m, points[0].x - reference.x, points[0].y - reference.y);
    return m;
}

} // namespace kelvo
