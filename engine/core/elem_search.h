// Searches over element lists: selection by layer, group, rectangle and id, the drawing order of
// a set of elements, the path from the top level down to a nested element, and the element
// nearest to a point or containing it.
//
// Every search walks kv_lists of kv_element pointers and descends into containers (elements
// whose elem_get_sublist answers 1: a level, a picture, a chart or a diagram holding at least one
// valid element), usually with a depth budget: depth 1 means the given list only. Result lists
// are new lists owned by the caller; the elements stay where they are. Every walk is linear in
// the elements it visits.
#pragma once

#include "engine/core/element.h"
#include "engine/core/geometry.h"
#include "engine/core/list.h"
#include "engine/core/spatial_index.h"

#include <cstdint>

namespace kelvo {

struct kv_view;

// The rectangle with its corners ordered: xmin <= xmax, ymin <= ymax.
inline kv_rect elem_rect_ordered(const kv_rect& r) {
    return {r.xmin < r.xmax ? r.xmin : r.xmax, r.ymin < r.ymax ? r.ymin : r.ymax,
            r.xmin < r.xmax ? r.xmax : r.xmin, r.ymin < r.ymax ? r.ymax : r.ymin};
}

// Frees every node that drop(node) takes (it may change the node's value when it keeps it);
// answers the new head. One walk.
template <class Drop>
kv_list elem_list_drop_if(kv_list list, Drop drop) {
    kv_list head = list;
    kv_list_node* previous = nullptr;
    kv_list_node* node = head;
    while (node != nullptr) {
        if (drop(node)) {
            if (previous == nullptr) {
                head = list_pop(node);
                node = head;
            } else {
                node = list_drop_next(previous);
            }
            continue;
        }
        previous = node;
        node = list_next(node);
    }
    return head;
}

// Pushes every valid element of the layer in front of the result and answers the new head. An
// element of another layer whose contained list qualifies (elem_get_sublist with the filter
// answers 1) is searched instead while depth is not 1, with depth - 1; an element of the layer is
// taken whole.
kv_list elem_list_select_layer(kv_list list, kv_list result, int layer, int depth, int type_filter,
                               int type);

// A new list of the valid top-level elements of the group, each pushed in front.
kv_list elem_list_select_group(kv_list list, int group);

// A new list, in list order, of the pickable elements (none of 0x2200) whose bounds for the view
// are not empty and lie strictly inside the rectangle (mode 0) or touch or overlap it (any other
// mode). The rectangle's corners may come in any order.
kv_list elem_list_select_in_rect(kv_list list, kv_view* view, const kv_rect& rect, int mode);

// The first valid element with the id in a pre-order walk (a container before its contents),
// descending while depth is not 1; null when there is none.
kv_element* elem_list_find_id(kv_list list, std::uint32_t id, int depth, int type_filter, int type);

// Walks the valid elements of the list depth-first (an element, then its contents, entering every
// container whose contents hold a valid element). Each element met that is in *set is removed
// from *set and pushed in front of the result, so the answer holds the members met in reverse
// drawing order; what the walk never meets stays in *set. Linear in the hierarchy and the set.
kv_list elem_list_sort_by_drawing(kv_list list, kv_list* set, kv_list result);

// Finds the target among the valid elements, descending into containers holding a valid element
// (with the filter) while depth is not 1. On success *path receives the node that holds the
// target, followed by the node of each enclosing container from the innermost outward (the
// nodes live in the hierarchy's lists; *path owns only its own nodes), *depth_out the number of
// entries, and the node holding the target is answered. Not found: null, *path and *depth_out
// untouched.
kv_list_node* elem_list_find_path(kv_list list, const kv_element* target, int depth,
                                  int type_filter, int type, kv_list* path, int* depth_out);

// The nearest element to the point (see elem_search.cpp). The caller seeds the best distance and
// the search box (a normalised rectangle); both shrink with every better element found. Valid
// elements only, shown ones unless include_hidden is set; levels are entered while the depth,
// lowered by one on entry, is not 0. Ties keep the earlier element. Null when none is nearer.
kv_element* elem_list_find_nearest(kv_list list, kv_view* view, kv_rect* box, const kv_point& point,
                                   double* best, int depth, int include_hidden);

// The elements a search of the top level takes: valid ones, shown ones unless include_hidden,
// not stored as unpickable, and not unpickable at run time, where a kind with its bit (1 << type)
// in off counts as unpickable and one in on as pickable, whatever the element's own bit says.
struct kv_pick_candidates {
    std::uint32_t off = 0;
    std::uint32_t on = 0;
    int include_hidden = 1;
};

// The nearest of the candidates of the top level of the list, as elem_list_find_nearest of
// depth 1 finds it from the same box and best distance (ties keep the earlier one); null when
// none is nearer. From a grid's candidates the search goes on over the whole list as soon as its
// box leaves what they cover.
kv_element* elem_list_find_nearest_top(kv_elem_source source, kv_view* view, kv_rect box,
                                       const kv_point& point, double best,
                                       const kv_pick_candidates& candidates);
// The first two elements of such searches in one walk: found[0] as elem_list_find_nearest_top
// finds it, found[1] as it then finds the nearest once found[0] no longer counts as a candidate
// (null where none is found).
void elem_list_find_nearest_pair(kv_elem_source source, kv_view* view, const kv_rect& box,
                                 const kv_point& point, double best,
                                 const kv_pick_candidates& candidates, kv_element* found[2]);
// The area the searches above may look at from the box and best distance: the box and the
// square the best distance makes.
kv_rect elem_nearest_area(const kv_rect& box, const kv_point& point, double best);

// The element whose area contains the point: the last one in list order (the one drawn on top);
// levels are entered while the depth, lowered by one on entry, is not 0, and a level whose
// contents contain nothing is tested itself. Null when none contains it.
kv_element* elem_list_find_containing(kv_list list, kv_view* view, const kv_point& point, int depth,
                                      int include_hidden);

} // namespace kelvo
