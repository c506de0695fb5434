// What the two container types, KV_SYMBOL and KV_PICTURE, share: the rows over their owned
// element list and reference points, the one-pointer display holder, and the placement of
// contents taken from the symbol cache.
#pragma once

#include "engine/core/device/view.h"
#include "engine/core/elem_ops.h"
#include "engine/core/element.h"
#include "engine/core/geometry.h"
#include "engine/core/list.h"
#include "engine/types/type_io.h"

#include <cstdint>

namespace kelvo {

// The display part: the list drawn (not owned).
struct kv_list_holder : kv_pooled {
    kv_list list = nullptr;
};

// Whether copying the list failed: the copy is empty although the list holds a valid element.
bool container_copy_failed(kv_list source, kv_list copy);

// The placement of contents: sub-drawing points and elements onto the given points.
// - Mode 2 (fit): the destination is the box of points 0 and 1, a 5 x 5 square hanging right and
//   down from its top-left corner when the points are less than `threshold` apart in x or in y,
//   shrunk to the source's aspect ratio (the top-left corner kept); the source is the box of the
//   elements. A source that is missing or under 0.0001 wide or high cannot be fitted: the
//   contents are then placed by translation as below.
// - Any other mode (point): the translation that moves the first sub-drawing point, else the
//   centre of the elements' box, else (0, 0), onto point 0.
kv_matrix container_place(int mode, const kv_point* points, const kv_array<kv_point>& sub_points,
                          kv_list elements, double threshold);

// The rectangle mapping of a fit: the box of p0 and p1 as destination (the 5 x 5 square rule
// with the threshold), the source box, with or without the aspect correction.
kv_matrix container_fit(kv_point p0, kv_point p1, const kv_rect& source, double threshold,
                        bool keep_aspect);

// Rows of a part whose contents are the members `points` (kv_array<kv_point>) and `elements`
// (kv_list, owned).
template <class Part>
struct kv_container_rows {
    static Part* part(void* p) { return static_cast<Part*>(p); }
    static const Part* part(const void* p) { return static_cast<const Part*>(p); }

    static int bounds(const void* p, const void*, kv_view* view, kv_rect* out) {
        *out = KV_RECT_EMPTY;
        return elem_list_bounds(part(p)->elements, view, out);
    }
    static double distance(const void* p, const void*, kv_view* view, const kv_point& query,
                           int only_shown) {
        return elem_list_distance(part(p)->elements, view, query, only_shown);
    }
    static int contains(const void* p, const void*, kv_view* view, const kv_point& query) {
        return elem_list_contains(part(p)->elements, view, query);
    }
    // Pushes the address of each reference point, first to last (the last ends up first).
    static kv_list points(void* p, kv_list head) {
        kv_array<kv_point>& pts = part(p)->points;
        for (std::int32_t i = 0; i < pts.count; ++i)
            head = list_push(head, reinterpret_cast<std::uintptr_t>(&pts.items[i]));
        return head;
    }
    static int config(void* p, void*) {
        elem_list_config(part(p)->elements);
        return 1;
    }
    // The previous list is not freed: callers hand back the same nodes with a new head.
    static int sublist_set(void* p, void* d, kv_list list) {
        part(p)->elements = list;
        if (d != nullptr)
            static_cast<kv_list_holder*>(d)->list = list;
        return 1;
    }
    static kv_list sublist_get(const void* p) { return part(p)->elements; }

    static void drawable_new(void** out, const void*) { type_part_alloc<kv_list_holder>(out); }
    static void drawable_free(void* d) { delete static_cast<kv_list_holder*>(d); }
    static int drawable_update(void* d, const void* p, const void*, kv_view* view) {
        auto* holder = static_cast<kv_list_holder*>(d);
        holder->list = part(p)->elements;
        elem_list_update(holder->list, view);
        return -2;
    }
    static void drawable_style(void* d, const void*, kv_view* view) {
        elem_list_style(static_cast<kv_list_holder*>(d)->list, view);
    }
    static void draw(void* d, kv_view* view) {
        elem_list_draw(static_cast<kv_list_holder*>(d)->list, view);
    }
};

// The type's own entries with the shared container rows added: bounds, distance, containment,
// points, configuration, the contained list and the display holder.
template <class Part>
constexpr kv_prim_entries container_column_entries(kv_prim_entries e) {
    using rows = kv_container_rows<Part>;
    e.prim_bounds = &rows::bounds;
    e.prim_distance = &rows::distance;
    e.prim_contains = &rows::contains;
    e.prim_points = &rows::points;
    e.prim_config = &rows::config;
    e.prim_sublist_set = &rows::sublist_set;
    e.prim_sublist_get = &rows::sublist_get;
    e.prim_drawable_new = &rows::drawable_new;
    e.prim_drawable_free = &rows::drawable_free;
    e.prim_drawable_update = &rows::drawable_update;
    e.prim_drawable_style = &rows::drawable_style;
    e.prim_draw = &rows::draw;
    return e;
}

} // namespace kelvo
