// KV_RECTANGLE: a filled four-sided figure. It keeps all four corners, so that rotations turn it
// into a general quadrilateral; made from two opposite corners it is axis-aligned, counter-
// clockwise from the lower left. Fill shapes 8 and 16 paint a pseudo-three-dimensional depth.
#include "engine/core/fillattr.h"
#include "engine/core/geo_intersect.h"
#include "engine/core/geo_measure.h"
#include "engine/core/klv_points.h"
#include "engine/types/type_columns.h"
#include "engine/types/type_io.h"

#include <algorithm>

namespace kelvo {

namespace {

struct rectangle_prim {
    kv_point corners[4];
};

struct rectangle_disp {
    std::uint8_t mode = 1;
    std::uint8_t line_type = 0;
    std::uint8_t fill_style = 0;
    std::uint8_t fill_index = 0;
    std::uint8_t fill_shape = 0;
    std::uint8_t depth = 0; // the fill depth in device pixels, at most 255
    std::int32_t line_width = 0;
    std::uint32_t line_color = 0;
    std::uint32_t fill_color = 0;
    kv_device_point points[5]; // the corners and the first again
};

rectangle_prim* prim(void* p) {
    return static_cast<rectangle_prim*>(p);
}
const rectangle_prim* prim(const void* p) {
    return static_cast<const rectangle_prim*>(p);
}

// The axis-aligned rectangle two opposite corners span, counter-clockwise from (xmin, ymin).
void span_corners(const kv_point* two, kv_point* corners) {
    const double x1 = std::min(two[0].x, two[1].x);
    const double x2 = std::max(two[0].x, two[1].x);
    const double y1 = std::min(two[0].y, two[1].y);
    const double y2 = std::max(two[0].y, two[1].y);
    geo_box_corners(x1, y1, x2, y2, corners);
}

void rectangle_prim_new(void** out, void*, std::uint16_t, std::uint16_t, const void* first_data,
                        const void*) {
    *out = nullptr;
    if (first_data == nullptr)
        return;
    auto* p = new (std::nothrow) rectangle_prim{};
    if (p == nullptr)
        return;
    span_corners(static_cast<const kv_point*>(first_data), p->corners);
    *out = p;
}

void rectangle_prim_get(const void* p, std::uint16_t* first, std::uint16_t* second,
                        void* first_buffer, void*) {
    if (first != nullptr)
        *first = 4;
    if (second != nullptr)
        *second = 0;
    if (first_buffer != nullptr) {
        auto* out = static_cast<kv_point*>(first_buffer);
        geo_points_copy(prim(p)->corners, 4, out);
        out[4] = prim(p)->corners[0];
    }
}

int rectangle_prim_set(void** p_address, std::uint16_t count, std::uint16_t, const void* first_data,
                       const void*) {
    const auto* points = static_cast<const kv_point*>(first_data);
    if (points == nullptr || *p_address == nullptr)
        return 0;
    if (count == 4)
        geo_points_copy(points, 4, prim(*p_address)->corners);
    else
        span_corners(points, prim(*p_address)->corners);
    return 0;
}

void rectangle_prim_free(void* p) {
    delete prim(p);
}

int rectangle_prim_copy(void* destination, const void* source) {
    *prim(destination) = *prim(source);
    return 1;
}

int rectangle_prim_bounds(const void* p, const void*, kv_view*, kv_rect* out) {
    *out = geo_points_bounds(prim(p)->corners, 4);
    return 1;
}

kv_point rectangle_prim_nearest_point(const void* p, const kv_point& query) {
    return geo_polygon_nearest_point(query, 4, prim(p)->corners);
}

double rectangle_prim_distance(const void* p, const void*, kv_view*, const kv_point& query, int) {
    return geo_polygon_distance(query, 4, prim(p)->corners);
}

double rectangle_prim_measure(const void* p, std::int16_t selector, void* in_out, kv_point* out) {
    const kv_point* c = prim(p)->corners;
    switch (selector) {
    case 1:
        return geo_polygon_perimeter(4, c);
    case 2:
        return geo_polygon_area(4, c);
    case 3:
        if (in_out != nullptr && out != nullptr)
            *out = geo_polygon_point_at(4, c, *static_cast<const double*>(in_out));
        return 0.0;
    default:
        return 0.0;
    }
}

int rectangle_prim_contains(const void* p, const void*, kv_view*, const kv_point& query) {
    return geo_polygon_contains(query, prim(p)->corners, 4);
}

void rectangle_prim_translate(void* p, double dx, double dy) {
    geo_points_translate(prim(p)->corners, 4, dx, dy);
}

void rectangle_prim_transform(void* p, const kv_matrix& m) {
    geo_points_transform(prim(p)->corners, 4, m);
}

kv_list rectangle_prim_points(void* p, kv_list list) {
    for (kv_point& corner : prim(p)->corners)
        list = list_push(list, reinterpret_cast<std::uintptr_t>(&corner));
    return list;
}

int rectangle_prim_write_bin(const void* p, platform::BinaryFile& file) {
    return geo_points_write_bin(prim(p)->corners, 4, file);
}
int rectangle_prim_read_bin(void* p, platform::BinaryFile& file, int) {
    return geo_points_read_bin(prim(p)->corners, 4, file);
}
int rectangle_prim_write_cmp(const void* p, platform::BinaryFile& file) {
    return geo_points_write_cmp(prim(p)->corners, 4, file);
}
int rectangle_prim_read_cmp(void* p, platform::BinaryFile& file, int) {
    return geo_points_read_cmp(prim(p)->corners, 4, file);
}
int rectangle_prim_write_asc(const void* p, platform::TextFile& file) {
    return geo_points_write_asc(prim(p)->corners, 4, file, 1);
}
int rectangle_prim_read_asc(void* p, platform::TextFile& file, int) {
    return type_record_open(file, "gp") ? geo_points_read_asc(prim(p)->corners, 4, file) : 0;
}

void rectangle_prim_drawable_new(void** out, const void*) {
    type_part_alloc<rectangle_disp>(out);
}

void rectangle_prim_drawable_free(void* d) {
    delete static_cast<rectangle_disp*>(d);
}

} // namespace

constexpr kv_attr_column kv_rectangle_attr_column =
    attr_column_build(KV_RECTANGLE, fillattr_entries);

constexpr kv_prim_column kv_rectangle_prim_column =
    prim_column_build(KV_RECTANGLE,
                      {
                          .prim_alloc = &type_part_alloc<rectangle_prim>,
                          .prim_new = &rectangle_prim_new,
                          .prim_get = &rectangle_prim_get,
                          .prim_set = &rectangle_prim_set,
                          .prim_free = &rectangle_prim_free,
                          .prim_copy = &rectangle_prim_copy,
                          .prim_bounds = &rectangle_prim_bounds,
                          .prim_nearest_point = &rectangle_prim_nearest_point,
                          .prim_distance = &rectangle_prim_distance,
                          .prim_measure = &rectangle_prim_measure,
                          .prim_contains = &rectangle_prim_contains,
                          .prim_translate = &rectangle_prim_translate,
                          .prim_transform = &rectangle_prim_transform,
                          .prim_points = &rectangle_prim_points,
                          .prim_write_bin = &rectangle_prim_write_bin,
                          .prim_read_bin = &rectangle_prim_read_bin,
                          .prim_read_asc = &rectangle_prim_read_asc,
                          .prim_write_asc = &rectangle_prim_write_asc,
                          .prim_read_cmp = &rectangle_prim_read_cmp,
                          .prim_write_cmp = &rectangle_prim_write_cmp,
                          .prim_drawable_new = &rectangle_prim_drawable_new,
                          .prim_drawable_free = &rectangle_prim_drawable_free,
                      },
                      kv_fill::pending);

} // namespace kelvo
