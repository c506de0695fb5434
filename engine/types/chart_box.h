// What the chart element and the curves element share: the geometric rows of a part whose shape
// is its box (two corners, top left and bottom right) with a size factor for its texts, and the
// name of an ASCII record.
#pragma once

#include "engine/core/geo_intersect.h"
#include "engine/core/geo_measure.h"
#include "engine/core/geometry.h"
#include "engine/types/counted_text.h"

#include <cstdint>

namespace platform {
class TextFile;
}

namespace kelvo {

struct kv_view;

// Transforms the box and the size factor: the matrix adapted to a uniform scaling about the box
// centre, the corners through it (normalised again), the size factor scaled by it. Answers the
// adapted matrix for what the box carries along.
kv_matrix chart_box_transform(kv_point& top_left, kv_point& bottom_right, float& size_factor,
                              const kv_matrix& m);

// The name of an ASCII record after its length: one blank, then exactly `length` characters,
// whatever they are. A length of 0 reads nothing; a negative one, or fewer characters than
// announced, refuses.
bool chart_name_read_asc(platform::TextFile& file, std::int32_t length, kv_counted_text& name);

// Rows of a part Part with the members top_left, bottom_right and size_factor.
template <class Part>
struct kv_chart_box_rows {
    static const Part* part(const void* p) { return static_cast<const Part*>(p); }
    static Part* part(void* p) { return static_cast<Part*>(p); }

    static int bounds(const void* p, const void*, kv_view*, kv_rect* out) {
        const kv_point c[2] = {part(p)->top_left, part(p)->bottom_right};
        *out = geo_points_bounds(c, 2);
        return 1;
    }
    static kv_point nearest_point(const void* p, const kv_point& query) {
        return geo_rect_nearest_point(query, part(p)->top_left, part(p)->bottom_right);
    }
    static double distance(const void* p, const void*, kv_view*, const kv_point& query, int) {
        return geo_rect_distance(query, part(p)->top_left, part(p)->bottom_right);
    }
    static int contains(const void* p, const void*, kv_view*, const kv_point& query) {
        const Part& b = *part(p);
        return geo_point_in_box(b.top_left.x, b.top_left.y, b.bottom_right.x, b.bottom_right.y,
                                query.x, query.y);
    }
    // 1 the perimeter, 2 the area, 3 the point at a distance along the outline.
    static double measure(const void* p, std::int16_t selector, void* in_out, kv_point* out) {
        const Part& b = *part(p);
        kv_point c[4];
        geo_box_corners(b.top_left.x, b.bottom_right.y, b.bottom_right.x, b.top_left.y, c);
        return geo_polygon_measure(4, c, selector, in_out, out);
    }
    static void translate(void* p, double dx, double dy) {
        geo_point_offset(part(p)->top_left, dx, dy);
        geo_point_offset(part(p)->bottom_right, dx, dy);
    }
    static void transform(void* p, const kv_matrix& m) {
        Part& b = *part(p);
        chart_box_transform(b.top_left, b.bottom_right, b.size_factor, m);
    }
};

} // namespace kelvo
