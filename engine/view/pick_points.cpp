// Pick points and the vertex editors of a picked polyline or polygon.
#include "engine/view/pick_points.h"

#include "engine/core/elem_search.h"
#include "engine/core/elem_snap.h"
#include "engine/core/element_types.h"
#include "engine/core/geo_measure.h"
#include "engine/view/drawing_view.h"
#include "engine/view/list_builder.h"
#include "engine/view/pick.h"
#include "engine/view/pick_internal.h"

#include <algorithm>
#include <memory>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kelvo {

namespace {

using owned_point = std::pair<kv_point*, kv_element*>;

// A list node carries its value as an integer. In a pick-point list that integer is the address of
// a heap kv_pick_point, which the node owns until entry_drop deletes it.
kv_pick_point* entry_of(const kv_list_node* node) {
    return reinterpret_cast<kv_pick_point*>(list_value(node));
}

// Frees the entry and returns true, so a predicate given to elem_list_drop_if can release the
// entry and ask for its node's removal in one return. The entry must not be read after this call.
bool entry_drop(kv_list_node* node) {
    delete entry_of(node);
    return true;
}

// Drops every pick point whose element is no longer picked and valid or whose vertex is no
// longer among the element's defining points. Element addresses are compared with the pick set
// before an element is looked at, and each element's points are asked for once.
void pick_points_validate(kv_drawing* drawing) {
    kv_element_set picked;
    for (kv_list_node* node = drawing->pick_set; node != nullptr; node = list_next(node))
        picked.insert(pick_element_of(node));
    // Caches each element's defining points by address. Ten pick points on one polyline then cost
    // one elem_points call and ten lookups, not ten walks over its points.
    std::unordered_map<const kv_element*, std::unordered_set<const kv_point*>> cells;
    drawing->pick_points = elem_list_drop_if(drawing->pick_points, [&](kv_list_node* node) {
        const kv_pick_point* entry = entry_of(node);
        // The order of these tests matters: an element that has left the pick set may no longer
        // exist, so its address is only compared until the lookup succeeds. elem_is_valid runs
        // after that.
        if (entry == nullptr || picked.count(entry->element) == 0 ||
            elem_is_valid(entry->element) == 0)
            return entry_drop(node);
        auto found = cells.find(entry->element);
        if (found == cells.end()) {
            std::unordered_set<const kv_point*> own;
            const kv_list points = elem_points(entry->element, nullptr);
            for (kv_list_node* p = points; p != nullptr; p = list_next(p))
                own.insert(reinterpret_cast<const kv_point*>(list_value(p)));
            list_free(points);
            found = cells.emplace(entry->element, std::move(own)).first;
        }
        // The vertex pointer is compared as an address and not read, because the element may have
        // replaced its points since the entry was made.
        return found->second.count(entry->point) == 0 ? entry_drop(node) : false;
    });
}

// The defining points inside the rectangle, element by element in list order, each with its
// element, in the order they were found.
std::vector<owned_point> points_in_rect(kv_drawing* drawing, kv_list list, const kv_rect& rect,
                                        int basic_only) {
    std::vector<owned_point> found;
    for (kv_list_node* node = list; node != nullptr; node = list_next(node)) {
        kv_element* element = pick_element_of(node);
        // A one-node list on the stack makes the search look at a single element, which is how
        // every found point can be paired with its owner. The zeroed node has no successor, so the
        // walk ends after it.
        kv_list_node single{};
        list_value_set(&single, pick_value_of(element));
        kv_list points = nullptr;
        elem_list_points_in_rect(&single, drawing->view, rect, &points, nullptr, basic_only);
        // Marks where this element's points begin, so that only they are turned round. If A and B
        // are found, they arrive as B, A and are reversed to A, B; the points of earlier elements
        // keep their places.
        const std::size_t first = found.size();
        for (kv_list_node* p = points; p != nullptr; p = list_next(p))
            found.emplace_back(reinterpret_cast<kv_point*>(list_value(p)), element);
        // The search pushes later-found points in front.
        std::reverse(found.begin() + static_cast<std::ptrdiff_t>(first), found.end());
        // Only the list nodes go. The vertices belong to the element, and the returned pointers
        // refer to them.
        list_free(points);
    }
    return found;
}

// A list of the pick points' vertices in pick-point order; null when a node cannot be had.
kv_list moved_list(const kv_drawing* drawing) {
    kv_list_builder list;
    for (kv_list_node* node = drawing->pick_points; node != nullptr; node = list_next(node))
        if (!list.add(reinterpret_cast<std::uintptr_t>(entry_of(node)->point))) {
            // After discard the builder is empty, so take returns null. Callers get the full list
            // or none, not one that leaves out some of the moved vertices.
            list.discard();
            break;
        }
    return list.take();
}

// Validates the pick points: 1 without drawing, 52 when nothing is picked or no pick point is
// left, -1 when the pick points may be used.
int pick_points_precondition(kv_drawing* drawing) {
    if (drawing == nullptr)
        return 1;
    if (drawing->pick_set == nullptr)
        return KV_POINTS_NOTHING;
    pick_points_validate(drawing);
    // The go-ahead is -1 because callers hand back any answer of 0 or more as their own status.
    // The list is tested after validation, which may have emptied it.
    return drawing->pick_points != nullptr ? -1 : KV_POINTS_NOTHING;
}

// The picked elements are told which points moved, projected and the drawing marked modified.
void points_changed(kv_drawing* drawing) {
    kv_list moved = moved_list(drawing);
    // The elements are told before elem_list_update, so that the projection is made from whatever
    // they adjust in response to the moved vertices.
    elem_list_points_moved(drawing->pick_set, moved);
    list_free(moved);
    elem_list_update(drawing->pick_set, drawing->view);
    drawing_mark_changed(drawing);
}

// The one picked polyline or polygon with a copy of its points (room for one more), or a status.
struct vertex_edit {
    // The arrays are a working copy of the element's data. Editing them leaves the element as it
    // is until vertex_edit_commit writes them back, so an editor can return early with an error at
    // no cost.
    kv_element* element = nullptr;
    std::int16_t type = -1;
    std::uint32_t id = 0;
    std::uint32_t mask = 0;
    std::uint16_t count = 0;
    std::uint16_t second = 0;
    std::unique_ptr<kv_point[]> points;
    std::unique_ptr<char[]> text;
};

int vertex_edit_begin(kv_drawing* drawing, vertex_edit& edit) {
    // The checks run from the pick set to the element, so the answer names the first obstacle: 50,
    // then 51, then 108. The later code relies on there being exactly one picked element.
    if (drawing->pick_set == nullptr)
        return KV_POINTS_NOTHING_PICKED;
    if (list_next(drawing->pick_set) != nullptr)
        return KV_POINTS_SEVERAL_PICKED;
    edit.element = pick_first_element(drawing);
    const int type = elem_get_type(edit.element);
    if (type != KV_POLYLINE && type != KV_POLYGON)
        return KV_POINTS_BAD_TYPE;
    // The counts first, then buffers of that size.
    if (elem_get(edit.element, &edit.type, &edit.id, &edit.mask, &edit.count, &edit.second, nullptr,
                 nullptr) == 0)
        return KV_POINTS_BAD_TYPE;
    // Room for the current points and an insertion: 5 points give 8 slots, and 0 points give the
    // minimum of 4. The unsigned addition keeps a 16-bit count from wrapping.
    const std::size_t room = std::max<std::size_t>(edit.count + 3u, 4u);
    edit.points.reset(new (std::nothrow) kv_point[room]{});
    edit.text.reset(new (std::nothrow) char[512]{});
    // The buffers are tested before elem_get sees them. A failed allocation yields null here
    // instead of an exception and is answered with 108, like an element that cannot be read.
    if (edit.points == nullptr || edit.text == nullptr ||
        elem_get(edit.element, &edit.type, &edit.id, &edit.mask, &edit.count, &edit.second,
                 edit.points.get(), edit.text.get()) == 0)
        return KV_POINTS_BAD_TYPE;
    return KV_POINTS_OK;
}

// The nearest point on the element with the index of the nearer vertex and the before flag.
kv_point vertex_edit_nearest(const vertex_edit& edit, const kv_point& p, std::int32_t* index,
                             std::int32_t* flag) {
    // Works on the copied points, so the element is not touched. A flag of 0 means that the point
    // lies after the vertex of the index, which pick_point_insert relies on; callers that don't
    // need the flag pass null.
    const int n = edit.count;
    return edit.type == KV_POLYGON
               ? geo_polygon_nearest_index(p, n, edit.points.get(), index, flag)
               : geo_polyline_nearest_index(p, n, edit.points.get(), index, flag);
}

int vertex_edit_commit(kv_drawing* drawing, vertex_edit& edit, std::int16_t count) {
    // The id, mask, second count and text go back as they were read; only the points and their
    // count can differ. Pick points are not adjusted here: the next validation drops those whose
    // vertex is no longer among the element's points.
    elem_change(edit.element, edit.id, edit.mask, static_cast<std::uint16_t>(count), edit.second,
                edit.points.get(), edit.text.get());
    drawing_mark_changed(drawing);
    return KV_POINTS_OK;
}

} // namespace

int pick_point(kv_drawing* drawing, double x, double y, int add) {
    if (drawing == nullptr)
        return 1;
    if (drawing->pick_set == nullptr)
        return KV_POINTS_NOTHING;
    const kv_rect& s = drawing->snap_box;
    // The snap box holds offsets from the asked point, not drawing coordinates. With x = 10, xmin
    // = -2 and xmax = 2 the search runs from 8 to 12.
    const kv_rect rect{x + s.xmin, y + s.ymin, x + s.xmax, y + s.ymax};
    // The search comes before any change to the pick points, so that a miss leaves them as they
    // were even when add is 0.
    const std::vector<owned_point> found = points_in_rect(drawing, drawing->pick_set, rect, 0);
    if (found.empty())
        return KV_POINTS_NOTHING;
    if (add == 0)
        pick_points_free(drawing);
    else
        pick_points_validate(drawing);
    // Later-found points come first; a strictly nearer one wins.
    const kv_point p{x, y};
    // Points into found, which is not changed from here on. As found is not empty, the loop always
    // sets it.
    const owned_point* best = nullptr;
    double best_distance = 0.0;
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        const double distance = geo_point_distance(*it->first, p);
        // The strict comparison settles ties. With distances 3, 2, 2 in found order, the walk from
        // the back takes the last 2 and the equal one before it does not replace it.
        if (best == nullptr || distance < best_distance) {
            best = &*it;
            best_distance = distance;
        }
    }
    // A vertex that is already a pick point keeps its place in the list and is not brought to the
    // front.
    for (kv_list_node* node = drawing->pick_points; node != nullptr; node = list_next(node))
        if (entry_of(node)->point == best->first)
            return KV_POINTS_OK;
    pick_point_entry_add(drawing, best->second, best->first);
    return KV_POINTS_OK;
}

int pick_points(kv_drawing* drawing, double x1, double y1, double x2, double y2, int mode) {
    if (drawing == nullptr)
        return 1;
    const kv_point corners[2] = {{x1, y1}, {x2, y2}};
    // The corners may come in either order: (5, 1) and (2, 4) give the rectangle from (2, 1) to
    // (5, 4).
    const kv_rect rect = geo_points_bounds(corners, 2);
    std::vector<owned_point> found;
    if (mode == 0) {
        found = points_in_rect(drawing, drawing->elements, rect, 0);
        if (found.empty())
            return KV_POINTS_NOTHING;
        // An element with several vertices in the rectangle is found several times, but goes into
        // the owners list once.
        kv_element_set seen;
        kv_list_builder owners;
        for (const owned_point& f : found)
            if (seen.insert(f.second).second && !owners.add(pick_value_of(f.second)))
                break;
        pick_add_list(drawing, owners.take(), 1);
    } else {
        if (drawing->pick_set == nullptr)
            return KV_POINTS_NOTHING;
        found = points_in_rect(drawing, drawing->pick_set, rect, 1);
        if (found.empty())
            return KV_POINTS_NOTHING;
    }
    // Runs after mode 0 has changed the pick set, so old entries are judged against the set as it
    // now stands.
    pick_points_validate(drawing);
    // Each point once, the new ones in front.
    std::unordered_set<const kv_point*> fresh;
    for (const owned_point& f : found)
        fresh.insert(f.first);
    // Entries for vertices found again are removed so that they can be added anew in front. With
    // pick points C, A and found A, B, this leaves C, and the loop below makes it B, A, C.
    drawing->pick_points = elem_list_drop_if(drawing->pick_points, [&fresh](kv_list_node* node) {
        return fresh.count(entry_of(node)->point) != 0 ? entry_drop(node) : false;
    });
    // The set now serves a second purpose: it records which vertices have been added, so a vertex
    // found twice gets one entry.
    fresh.clear();
    for (const owned_point& f : found)
        if (fresh.insert(f.first).second)
            pick_point_entry_add(drawing, f.second, f.first);
    return KV_POINTS_OK;
}

int pick_points_clear(kv_drawing* drawing) {
    if (drawing == nullptr)
        return 1;
    pick_points_free(drawing);
    return KV_POINTS_OK;
}

int pick_points_move(kv_drawing* drawing, double dx, double dy) {
    if (const int pre = pick_points_precondition(drawing); pre >= 0)
        return pre;
    for (kv_list_node* node = drawing->pick_points; node != nullptr; node = list_next(node)) {
        // Writes straight into the element's own vertex, so the validation in the precondition
        // must come first. A vertex listed twice would move twice, which is why pick_point and
        // pick_points keep each one once.
        kv_point* p = entry_of(node)->point;
        p->x += dx;
        p->y += dy;
    }
    points_changed(drawing);
    return KV_POINTS_OK;
}

int pick_points_set(kv_drawing* drawing, double x, double y) {
    if (const int pre = pick_points_precondition(drawing); pre >= 0)
        return pre;
    // All pick points land on the same position, so vertices that were apart coincide afterwards.
    for (kv_list_node* node = drawing->pick_points; node != nullptr; node = list_next(node))
        *entry_of(node)->point = {x, y};
    points_changed(drawing);
    return KV_POINTS_OK;
}

int pick_points_set_ex(kv_drawing* drawing, double x, double y, int selector, int flags) {
    if (const int pre = pick_points_precondition(drawing); pre >= 0)
        return pre;
    kv_element* first = pick_first_element(drawing);
    // The starting value is not what callers see: the precondition guarantees at least one pick
    // point, so the loop overwrites it.
    int answer = KV_POINTS_OK;
    for (kv_list_node* node = drawing->pick_points; node != nullptr; node = list_next(node))
        answer = elem_points_set_ex(first, entry_of(node)->point, x, y, selector, flags);
    elem_list_update(drawing->pick_set, drawing->view);
    drawing_mark_changed(drawing);
    return answer;
}

int pick_points_get(kv_drawing* drawing, kv_point* points, int n, int* count) {
    // Zeroed before the checks, so a refused call reports no points.
    if (count != nullptr)
        *count = 0;
    if (const int pre = pick_points_precondition(drawing); pre >= 0)
        return pre;
    int copied = 0;
    // A null array or an n of 0 or less copies nothing and still answers 0, with a count of 0.
    for (kv_list_node* node = drawing->pick_points; node != nullptr && copied < n && points;
         node = list_next(node))
        points[copied++] = *entry_of(node)->point;
    if (count != nullptr)
        *count = copied;
    return KV_POINTS_OK;
}

int pick_point_remove(kv_drawing* drawing, const kv_point* point, int* index) {
    if (drawing == nullptr)
        return 1;
    vertex_edit edit;
    const int status = vertex_edit_begin(drawing, edit);
    if (status != KV_POINTS_OK)
        return status;
    // Tested after the element, so with nothing picked the answer is 50 even when both arguments
    // are missing.
    if (point == nullptr && index == nullptr)
        return KV_POINTS_BAD_INDEX;
    // Tests the count before removal: a polygon of 4 points may lose one, a polygon of 3 may not;
    // for a polyline the limits are 3 and 2.
    if (edit.count < (edit.type == KV_POLYGON ? 4 : 3))
        return KV_POINTS_BAD_TYPE;
    std::int32_t at = 0;
    // A given point takes precedence over the index, whose incoming value is then ignored and
    // overwritten.
    if (point != nullptr) {
        vertex_edit_nearest(edit, *point, &at, nullptr);
        if (index != nullptr)
            *index = at;
    } else {
        at = *index;
    }
    if (at < 0 || at >= edit.count)
        return KV_POINTS_BAD_INDEX;
    auto count = static_cast<std::int16_t>(edit.count);
    // Closes the gap in the copy and lowers count, which the commit then passes on as the new
    // size.
    geo_point_array_remove(at, edit.points.get(), &count);
    return vertex_edit_commit(drawing, edit, count);
}

int pick_point_insert(kv_drawing* drawing, double x, double y, const int* index) {
    if (drawing == nullptr)
        return 1;
    vertex_edit edit;
    const int status = vertex_edit_begin(drawing, edit);
    if (status != KV_POINTS_OK)
        return status;
    kv_point p{x, y};
    std::int32_t at = 0;
    if (index != nullptr) {
        at = *index;
    } else {
        std::int32_t flag = 0;
        // Without an index the asked position is replaced by its nearest point on the element, so
        // the new vertex leaves the shape as it is. With an index, (x, y) is inserted as given.
        p = vertex_edit_nearest(edit, p, &at, &flag);
        // A new vertex that lies after the nearer one takes the next place: vertex 2 with flag 0
        // gives position 3, with flag 1 it stays 2.
        if (flag == 0)
            ++at;
    }
    // Unlike in removal, an index equal to the count is allowed and appends behind the last
    // vertex.
    if (at < 0 || at > edit.count)
        return KV_POINTS_BAD_INDEX;
    auto count = static_cast<std::int16_t>(edit.count);
    if (geo_point_array_insert(p, at, edit.points.get(), &count, edit.count + 1) == 0)
        return KV_POINTS_BAD_INDEX;
    return vertex_edit_commit(drawing, edit, count);
}

int pick_get_point_index(kv_drawing* drawing, kv_point* point, int* index, int* flag) {
    if (drawing == nullptr)
        return 1;
    vertex_edit edit;
    const int status = vertex_edit_begin(drawing, edit);
    if (status != KV_POINTS_OK)
        return status;
    // The point is both input and output, so it is required like the index; only the flag may be
    // null. Nothing is committed here.
    if (point == nullptr || index == nullptr)
        return KV_POINTS_BAD_INDEX;
    std::int32_t at = 0;
    std::int32_t before = 0;
    *point = vertex_edit_nearest(edit, *point, &at, &before);
    *index = at;
    if (flag != nullptr)
        *flag = before;
    return KV_POINTS_OK;
}

} // namespace kelvo
