// The hit search under the pointer and the classification of a box's selection handles.
#include "engine/view/pick_hit.h"
#include "engine/view/pick.h"
#include "engine/view/pick_internal.h"

#include "engine/core/element_types.h"
#include "engine/core/geo_intersect.h"
#include "engine/core/spatial_index.h"
#include "engine/view/drawing_view.h"

#include <cmath>

namespace kelvo {

namespace {

// The snap distance: half the width of the snap box.
double snap_distance(const kv_drawing* drawing) {
    // Taken from the x extent alone, so a snap box from x = -4 to 4 gives 4, whatever its height.
    return 0.5 * (drawing->snap_box.xmax - drawing->snap_box.xmin);
}

// The types that picked_hit tests by their vertices and their course; a picked element of another
// type is hit through the handles of its box.
bool is_point_list_type(int type) {
    return type == KV_POINT || type == KV_LINE || type == KV_POLYLINE || type == KV_POLYGON ||
           type == KV_CSPLINE;
}

// A defining point of the element closer to the point than the limit (strictly).
bool vertex_near(kv_element* element, const kv_point& point, double limit) {
    // The point list belongs to this function and is released below, also when the search ends
    // early.
    const kv_list points = elem_points(element, nullptr);
    bool near = false;
    for (kv_list_node* node = points; node != nullptr && !near; node = list_next(node))
        near =
            geo_point_distance(*reinterpret_cast<const kv_point*>(list_value(node)), point) < limit;
    list_free(points);
    return near;
}

// A handle cursor turned for a drawing whose y axis runs downwards.
int turn_for_downward_y(int cursor) {
    // Only the upper and lower parts swap; left, right, move and vertex cursors come back as they
    // are.
    switch (cursor) {
    case KV_HIT_LOWER_LEFT:
        return KV_HIT_UPPER_LEFT;
    case KV_HIT_UPPER_LEFT:
        return KV_HIT_LOWER_LEFT;
    case KV_HIT_LOWER_RIGHT:
        return KV_HIT_UPPER_RIGHT;
    case KV_HIT_UPPER_RIGHT:
        return KV_HIT_LOWER_RIGHT;
    case KV_HIT_UPPER:
        return KV_HIT_LOWER;
    case KV_HIT_LOWER:
        return KV_HIT_UPPER;
    default:
        return cursor;
    }
}

// The cursor of a picked element at the point, 0 when it is not hit.
int picked_hit(kv_drawing* drawing, kv_element* element, const kv_point& point, double d) {
    kv_rect box{};
    // Editing is what counts here: the element must be changeable, whereas element_hit asks for
    // pickable. The bounds come last because they also fill the box used below.
    if (elem_is_valid(element) == 0 || elem_is_shown(element) == 0 ||
        elem_get_changeable(element) != KV_STATE_CHANGEABLE ||
        elem_bounds(element, drawing->view, &box) != 1)
        return KV_HIT_NONE;
    if (is_point_list_type(elem_get_type(element)) &&
        elem_get_modifiable(element) == KV_STATE_MODIFIABLE) {
        if (vertex_near(element, point, d * 0.5))
            return KV_HIT_VERTEX;
        return elem_distance(element, drawing->view, point, 1) < d ? KV_HIT_MOVE : KV_HIT_NONE;
    }
    int cursor = pick_handle_at(box, point, d);
    const kv_rect& bounds = drawing->head.bounds;
    // pick_handle_at calls the smaller y lower, which is the upper edge on screen once the drawing
    // bounds run from a larger ymin to a smaller ymax.
    if (cursor != KV_HIT_NONE && bounds.ymax < bounds.ymin && box.ymax > box.ymin)
        cursor = turn_for_downward_y(cursor);
    return cursor;
}

// The cursor of a top-level element at the point, 0 when it is not hit.
int element_hit(kv_drawing* drawing, kv_element* element, const kv_point& point, double d,
                int text_flag) {
    kv_rect box{};
    if (elem_is_valid(element) == 0 || elem_is_shown(element) == 0 ||
        elem_get_pickable(element) != KV_STATE_PICKABLE ||
        elem_bounds(element, drawing->view, &box) != 1)
        return KV_HIT_NONE;
    // With the flag set, a text is hit anywhere inside its own box, without widening and without
    // the distance test that other elements must pass.
    const bool text = text_flag != 0 && elem_get_type(element) == KV_TEXT;
    if (!text)
        pick_box_widen(drawing, &box);
    // The box test settles most misses before the distance to the element is computed.
    if (geo_point_in_box(box.xmin, box.ymin, box.xmax, box.ymax, point.x, point.y) == 0)
        return KV_HIT_NONE;
    if (text)
        return KV_HIT_TEXT;
    return elem_distance(element, drawing->view, point, 1) < d ? KV_HIT_ELEMENT : KV_HIT_NONE;
}

} // namespace

// Sorts the point by its side of the box on each axis. Beyond two edges it is a corner; beyond one
// edge it is that side's handle if within d of the middle; elsewhere it is a move. For a box
// 0..100 by 0..40 and d = 5, (-3, -2) is lower left, (-3, 22) is left, and (-3, 10) is a move,
// being 10 from the middle.
int pick_handle_at(const kv_rect& box, const kv_point& point, double d) {
    const double x1 = box.xmin, y1 = box.ymin, x2 = box.xmax, y2 = box.ymax;
    const double px = point.x, py = point.y;
    // The comparisons are strict, so a point exactly d outside an edge misses. Written as a
    // negation, the test also turns away NaN coordinates.
    if (!(x1 - d < px && px < x2 + d && y1 - d < py && py < y2 + d))
        return KV_HIT_NONE;
    const double cx = 0.5 * (x1 + x2);
    const double cy = 0.5 * (y1 + y2);
    int cursor = KV_HIT_MOVE;
    if (px < x1) {
        if (py < y1)
            cursor = KV_HIT_LOWER_LEFT;
        else if (py > y2)
            cursor = KV_HIT_UPPER_LEFT;
        else if (std::fabs(py - cy) < d)
            cursor = KV_HIT_LEFT;
    } else if (px > x2) {
        if (py < y1)
            cursor = KV_HIT_LOWER_RIGHT;
        else if (py > y2)
            cursor = KV_HIT_UPPER_RIGHT;
        else if (std::fabs(py - cy) < d)
            cursor = KV_HIT_RIGHT;
    } else if (std::fabs(px - cx) < d) {
        if (py < y1)
            cursor = KV_HIT_LOWER;
        else if (py > y2)
            cursor = KV_HIT_UPPER;
    }
    // A box without width keeps only its upper and lower handles: at x1 = x2 = 10, a point at x =
    // 8 below the box would be lower left and becomes lower.
    if (x1 == x2) {
        if (cursor == KV_HIT_LOWER_LEFT || cursor == KV_HIT_LOWER_RIGHT)
            cursor = KV_HIT_LOWER;
        else if (cursor == KV_HIT_UPPER_LEFT || cursor == KV_HIT_UPPER_RIGHT)
            cursor = KV_HIT_UPPER;
        else if (cursor == KV_HIT_LEFT || cursor == KV_HIT_RIGHT)
            cursor = KV_HIT_MOVE;
    }
    // The same for a box without height. A box that is a single point passes through both steps
    // and ends as a move everywhere: lower left becomes lower, then move.
    if (y1 == y2) {
        if (cursor == KV_HIT_LOWER_LEFT || cursor == KV_HIT_UPPER_LEFT)
            cursor = KV_HIT_LEFT;
        else if (cursor == KV_HIT_LOWER_RIGHT || cursor == KV_HIT_UPPER_RIGHT)
            cursor = KV_HIT_RIGHT;
        else if (cursor == KV_HIT_UPPER || cursor == KV_HIT_LOWER)
            cursor = KV_HIT_MOVE;
    }
    return cursor;
}

int pick_box_widen(const kv_drawing* drawing, kv_rect* box) {
    if (drawing == nullptr || box == nullptr)
        return 1;
    const double d = std::fabs(snap_distance(drawing));
    box->xmin -= d;
    box->xmax += d;
    // The snap box tells which way y runs. When it runs downwards, ymin is the larger number and
    // must grow: with d = 4, ymin 100 and ymax 60 become 104 and 56.
    if (drawing->snap_box.ymax > drawing->snap_box.ymin) {
        box->ymin -= d;
        box->ymax += d;
    } else {
        box->ymin += d;
        box->ymax -= d;
    }
    return 1;
}

// Picked elements are searched before the rest, so their handles win over an element lying
// beneath. On a miss only the element, in_pick_set and cursor outputs are written; the others keep
// what the caller had in them.
int pick_hit_search(kv_drawing* drawing, const kv_point& point, const kv_hit_out& out,
                    int* in_pick_set, int* cursor, int skip_pick_set, int text_flag) {
    if (out.element != nullptr)
        *out.element = nullptr;
    if (drawing == nullptr)
        return 1;
    const double d = snap_distance(drawing);
    kv_element* hit = nullptr;
    int found = KV_HIT_NONE;
    int from_pick_set = 0;
    // The first picked element that is hit wins, in the order of the pick set.
    if (skip_pick_set == 0) {
        for (kv_list_node* node = drawing->pick_set; node != nullptr && hit == nullptr;
             node = list_next(node)) {
            found = picked_hit(drawing, pick_element_of(node), point, d);
            if (found != KV_HIT_NONE) {
                hit = pick_element_of(node);
                from_pick_set = 1;
            }
        }
    }
    if (hit == nullptr) {
        // An element is hit only where its bounds, widened by the snap distance, hold the point.
        const double w = std::fabs(d);
        drawing_candidates(drawing, {point.x - w, point.y - w, point.x + w, point.y + w})
            .each([&](kv_element* e) {
                // Each candidate overwrites found, so the walk has to end at the first hit for
                // found and hit to describe the same element.
                found = element_hit(drawing, e, point, d, text_flag);
                if (found != KV_HIT_NONE)
                    hit = e;
                return hit == nullptr;
            });
    }
    if (in_pick_set != nullptr)
        *in_pick_set = from_pick_set;
    if (hit == nullptr) {
        if (cursor != nullptr)
            *cursor = KV_HIT_NOTHING;
        return KV_PICK_NO_ELEMENT;
    }
    if (cursor != nullptr)
        *cursor = found;
    if (out.type != nullptr)
        *out.type = elem_get_type(hit);
    if (out.id != nullptr)
        *out.id = elem_get_id(hit);
    if (out.mask != nullptr)
        *out.mask = elem_get_mask(hit);
    if (out.layer != nullptr)
        *out.layer = elem_get_layer(hit);
    if (out.group != nullptr)
        *out.group = elem_get_group(hit);
    if (out.state != nullptr)
        *out.state = elem_get_state(hit);
    if (out.element != nullptr)
        *out.element = hit;
    if (out.box != nullptr) {
        kv_rect box{};
        // The result needs no check, since both hit tests already required bounds from this
        // element. The box handed out is the plain one, not the widened one used for the test.
        elem_bounds(hit, drawing->view, &box);
        kv_point first{box.xmin, box.ymin};
        kv_point second{box.xmax, box.ymax};
        drawing_normalize_box(drawing, first, second);
        *out.box = {first.x, first.y, second.x, second.y};
    }
    return KV_PICK_OK;
}

} // namespace kelvo
