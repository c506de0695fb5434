// Snapping a pointer position to the nearest point of the classes chosen in the pick-type bits.
#include "engine/view/pick_hit.h"

#include "engine/core/device/view.h"
#include "engine/core/elem_snap.h"
#include "engine/view/drawing_grid.h"

#include <array>

namespace kelvo {

// Turns a device position into a world point and, when pick-type bits are set, pulls it to the
// closest of the points those bits ask for. pick_set_type edits the bits, and pick_next_point
// walks a table that pairs bits with the small search wrappers. Each wrapper runs one list search
// over the elements that drawing_candidates yields for the pick box. The wrappers use the drawing
// unchecked, so their caller must rule out null first.
int pick_set_type(kv_drawing* drawing, int set_flag, std::uint32_t bits) {
    if (drawing == nullptr)
        return 1;
    // Only the given bits change: with type 5, bits 4 leaves 5 when setting and 1 when clearing.
    if (set_flag != 0)
        drawing->pick_type |= bits;
    else
        drawing->pick_type &= ~bits;
    return 0;
}

int pick_snap_nearest(kv_drawing* drawing, const kv_rect& pick, const kv_point& reference,
                      kv_point* out) {
    return elem_list_snap_nearest(drawing_candidates(drawing, pick), drawing->view, pick, reference,
                                  out);
}

int pick_snap_vertex(kv_drawing* drawing, const kv_rect& pick, const kv_point& reference,
                     kv_point* out) {
    return elem_list_snap_point(drawing_candidates(drawing, pick), drawing->view, pick, reference,
                                out);
}

int pick_snap_intersection(kv_drawing* drawing, const kv_rect& pick, const kv_point& reference,
                           kv_point* out) {
    return elem_list_snap_intersection(drawing_candidates(drawing, pick), drawing->view, pick,
                                       reference, out);
}

int pick_snap_nearest_any(kv_drawing* drawing, const kv_rect& pick, const kv_point& reference,
                          kv_point* out) {
    return elem_list_snap_nearest_all(drawing_candidates(drawing, pick), drawing->view, pick,
                                      reference, out);
}

int pick_snap_nearest_any2(kv_drawing* drawing, const kv_rect& pick, const kv_point& reference,
                           kv_point* out) {
    return pick_snap_nearest_any(drawing, pick, reference, out);
}

int pick_next_point(kv_drawing* drawing, kv_device_point* device, kv_point* world) {
    if (drawing == nullptr)
        return 1;
    if (device == nullptr || world == nullptr)
        return 52;
    dev_device_to_world(drawing->view, device, 1, world);
    const std::uint32_t bits = drawing->pick_type;
    // Without snap bits the plain converted position is the answer, and the device point stays as
    // given.
    if (bits == 0)
        return 0;
    const kv_point p = *world;
    const kv_rect& s = drawing->snap_box;
    // The snap box holds offsets from the pointer: p (10, 5) with a box from -2 to 2 searches x 8
    // to 12 and y 3 to 7.
    const kv_rect pick{p.x + s.xmin, p.y + s.ymin, p.x + s.xmax, p.y + s.ymax};
    using search_fn = int (*)(kv_drawing*, const kv_rect&, const kv_point&, kv_point*);
    struct step {
        std::uint32_t bit;
        search_fn search;
    };
    // The order of gathering decides between candidates at equal distance.
    const std::array<step, 6> steps = {{{KV_SNAP_NEAREST, &pick_snap_nearest},
                                        {KV_SNAP_VERTEX, &pick_snap_vertex},
                                        {KV_SNAP_GRID, nullptr},
                                        {KV_SNAP_INTERSECTION, &pick_snap_intersection},
                                        {KV_SNAP_NEAREST_ANY, &pick_snap_nearest_any},
                                        {KV_SNAP_NEAREST_ANY2, &pick_snap_nearest_any2}}};
    std::array<kv_point, 6> candidates{};
    int n = 0;
    for (const step& st : steps) {
        if ((bits & st.bit) == 0)
            continue;
        kv_point found{};
        // The searches and the grid answer nonzero when they found a point, the reverse of this
        // function's own 0 for success. A null search marks the grid step.
        const int ok = st.search == nullptr ? drawing_snap_to_grid(drawing, p, &found)
                                            : st.search(drawing, pick, p, &found);
        if (ok != 0)
            candidates[static_cast<std::size_t>(n++)] = found;
    }
    // Nothing in reach: world already holds the unsnapped position, and device is untouched.
    if (n == 0)
        return 52;
    *world = n == 1 ? candidates[0] : geo_points_nearest(candidates.data(), n, p);
    // The device point follows the snapped world point, so both describe the same place.
    dev_world_to_device(drawing->view, world, 1, device);
    return 0;
}

} // namespace kelvo
