// What lies under the pointer (a vertex, a handle or the body of a picked element, or another
// element, with the cursor to show), and snapping a position to the nearest point of the classes
// chosen in the drawing's pick-type bits.
#pragma once

#include "engine/core/drawing.h"
#include "engine/core/element.h"
#include "engine/core/geometry.h"

#include <cstdint>

namespace kelvo {

// Cursor ids the hit search answers.
enum kv_hit_cursor : int {
    KV_HIT_NONE = 0,
    KV_HIT_LOWER_LEFT = 2,
    KV_HIT_LOWER_RIGHT = 3,
    KV_HIT_UPPER_LEFT = 4,
    KV_HIT_UPPER_RIGHT = 5,
    KV_HIT_LEFT = 6,
    KV_HIT_RIGHT = 7,
    KV_HIT_UPPER = 8,
    KV_HIT_LOWER = 9,
    KV_HIT_MOVE = 10,
    KV_HIT_TEXT = 13,
    KV_HIT_VERTEX = 15,
    KV_HIT_NOTHING = 16,
    KV_HIT_ELEMENT = 17,
};

// Pick-type bits: the classes of snap candidates.
enum kv_pick_type_bits : std::uint32_t {
    KV_SNAP_GRID = 2,
    KV_SNAP_NEAREST = 4,
    KV_SNAP_VERTEX = 8,
    KV_SNAP_INTERSECTION = 16,
    KV_SNAP_NEAREST_ANY = 32,
    KV_SNAP_NEAREST_ANY2 = 64,
};

// The result of the hit search besides the cursor: each pointer may be null.
struct kv_hit_out {
    int* type = nullptr;
    std::uint32_t* id = nullptr;
    std::uint32_t* mask = nullptr;
    int* layer = nullptr;
    int* group = nullptr;
    int* state = nullptr;
    kv_rect* box = nullptr; // the element's bounds, turned like the drawing bounds
    kv_element** element = nullptr;
};

// Searches the pick set (unless skip_pick_set) and then the top-level elements for what lies
// at the world point. *in_pick_set tells where the hit was found, *cursor what it is. 0 with the
// element's values, 53 with cursor 16 when nothing is hit, 1 without drawing.
int pick_hit_search(kv_drawing* drawing, const kv_point& point, const kv_hit_out& out,
                    int* in_pick_set, int* cursor, int skip_pick_set, int text_flag);
// Which handle of the box (x1 <= x2, y1 <= y2) the point hits with tolerance d: 0 outside the
// bands, else 2 to 10.
int pick_handle_at(const kv_rect& box, const kv_point& point, double d);
// Widens the box by |d| on every side; an inverted snap box narrows its y extent instead. 1.
int pick_box_widen(const kv_drawing* drawing, kv_rect* box);

// Set flag non-zero ORs the bits into the pick-type bits, zero clears them; 0 (1 without
// drawing).
int pick_set_type(kv_drawing* drawing, int set_flag, std::uint32_t bits);
// Snaps the device point: the world point of the nearest candidate of the chosen classes, the
// device point replaced by its projection, 0. Bits 0: the plain world point, 0. No candidate:
// the plain world point, 52.
int pick_next_point(kv_drawing* drawing, kv_device_point* device, kv_point* world);
// The candidate searches of pick_next_point over the element list in the pick rectangle; each
// answers 1 with the point in *out when one was found.
int pick_snap_nearest(kv_drawing* drawing, const kv_rect& pick, const kv_point& reference,
                      kv_point* out);
int pick_snap_vertex(kv_drawing* drawing, const kv_rect& pick, const kv_point& reference,
                     kv_point* out);
int pick_snap_intersection(kv_drawing* drawing, const kv_rect& pick, const kv_point& reference,
                           kv_point* out);
int pick_snap_nearest_any(kv_drawing* drawing, const kv_rect& pick, const kv_point& reference,
                          kv_point* out);
int pick_snap_nearest_any2(kv_drawing* drawing, const kv_rect& pick, const kv_point& reference,
                           kv_point* out);

} // namespace kelvo
