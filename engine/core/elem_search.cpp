// Selection by criteria, drawing order, path finding and the search by position.
#include "engine/core/elem_search.h"

#include "engine/core/geo_intersect.h"

#include <functional>
#include <unordered_map>

namespace kelvo {

namespace {

// Walks lists of element pointers to select, order, locate and hit-test elements. The nested walks
// recurse through elem_get_sublist and only read the containers' lists; the nodes made here hold
// pointers and own no element. The proximity searches keep a best distance and a box that belong
// together: bounds are held against the box first, the exact distance is measured after that, and
// a better hit replaces both. The searches over a kv_elem_source run through nearest_walk and
// start again from the plain list once a box leaves what the source covers.
kv_element* element_of(const kv_list_node* node) {
    return reinterpret_cast<kv_element*>(list_value(node));
}

std::uintptr_t value_of(const kv_element* element) {
    return reinterpret_cast<std::uintptr_t>(element);
}

// The settle call has to stay ahead of the flag read, so that the test sees the flags as that call
// leaves them. Either not-pickable bit rules the element out here, while candidate() treats the
// two differently.
bool pickable(const kv_element* element) {
    elem_pick_settle();
    return (element->flags & KV_FLAGS_NOT_PICKABLE) == 0;
}

// A level (KV_SYMBOL) holding a valid element, with its contents in *out.
bool is_filled_level(const kv_element* element, kv_list* out) {
    return elem_get_sublist(element, out, 1, KV_SYMBOL) == 1;
}

// The square of half-side 1.42 x distance around the point.
kv_rect search_square(const kv_point& point, double distance) {
    // The square holds the circle of that radius with a margin of 0.42 x distance on each side: a
    // distance of 10 gives a half-side of 14.2.
    const double h = 1.42 * distance;
    return {point.x - h, point.y - h, point.x + h, point.y + h};
}

} // namespace

kv_list elem_list_select_layer(kv_list list, kv_list result, int layer, int depth, int type_filter,
                               int type) {
    for (kv_list_node* node = list; node != nullptr; node = list_next(node)) {
        kv_element* e = element_of(node);
        if (!elem_is_valid(e))
            continue;
        // The continue keeps a match from being entered. Its contents come along with it and would
        // otherwise be listed beside their own container.
        if (e->layer == layer) {
            result = list_push(result, value_of(e));
            continue;
        }
        kv_list contents = nullptr;
        // Depth counts the levels left, this one included: 2 searches the list and one level below
        // it. A depth of 0 goes on to -1 and further down, does not meet 1 and so sets no limit.
        if (depth != 1 && elem_get_sublist(e, &contents, type_filter, type) == 1)
            result = elem_list_select_layer(contents, result, layer, depth - 1, type_filter, type);
    }
    return result;
}

kv_list elem_list_select_group(kv_list list, int group) {
    kv_list result = nullptr;
    for (kv_list_node* node = list; node != nullptr; node = list_next(node)) {
        kv_element* e = element_of(node);
        // Pushing in front turns the order round: members A, B, C come back as C, B, A.
        if (elem_is_valid(e) && e->group == group)
            result = list_push(result, value_of(e));
    }
    return result;
}

kv_list elem_list_select_in_rect(kv_list list, kv_view* view, const kv_rect& rect, int mode) {
    const kv_rect area = elem_rect_ordered(rect);
    kv_list result = nullptr;
    kv_list_node* last = nullptr;
    for (kv_list_node* node = list; node != nullptr; node = list_next(node)) {
        kv_element* e = element_of(node);
        if (e == nullptr || !pickable(e))
            continue;
        kv_rect bounds{};
        if (elem_bounds(e, view, &bounds) == 0)
            continue;
        const bool taken =
            mode == 0 ? geo_box_inside_box(area, bounds) != 0 : geo_box_relation(area, bounds) != 0;
        if (!taken)
            continue;
        // Appending behind last keeps the list order without walking the result for each hit.
        // While last is null the new node starts a list, which is why result is set from it below.
        // An element that gets no node is passed over and the walk goes on.
        kv_list_node* added = list_insert_after(last, value_of(e));
        if (added == nullptr)
            continue;
        last = added;
        if (result == nullptr)
            result = added;
    }
    return result;
}

kv_element* elem_list_find_id(kv_list list, std::uint32_t id, int depth, int type_filter,
                              int type) {
    for (kv_list_node* node = list; node != nullptr; node = list_next(node)) {
        kv_element* e = element_of(node);
        if (!elem_is_valid(e))
            continue;
        if (e->id == id)
            return e;
        kv_list contents = nullptr;
        if (depth != 1 && elem_get_sublist(e, &contents, type_filter, type) == 1) {
            if (kv_element* found = elem_list_find_id(contents, id, depth - 1, type_filter, type))
                return found;
        }
    }
    return nullptr;
}

namespace {

// How often each member of the set is still to be met.
using member_counts = std::unordered_map<const kv_element*, std::size_t>;

kv_list sort_walk(kv_list list, member_counts& members, kv_list result) {
    // The map is shared by all levels of the recursion, so once the last open member is met every
    // level stops.
    for (kv_list_node* node = list; node != nullptr && !members.empty(); node = list_next(node)) {
        kv_element* e = element_of(node);
        if (!elem_is_valid(e))
            continue;
        if (auto it = members.find(e); it != members.end()) {
            const kv_list pushed = list_push(result, value_of(e));
            // An unchanged head means that no node was added. The count then stays as it was,
            // which keeps the element in the caller's set instead of losing it from both lists.
            if (pushed != result) {
                result = pushed;
                if (--it->second == 0)
                    members.erase(it);
            }
        }
        // A member is entered as well, so a member nested in another one is met after its
        // container and lands in front of it in the result.
        kv_list contents = nullptr;
        if (elem_get_sublist(e, &contents, 0, 0) == 1)
            result = sort_walk(contents, members, result);
    }
    return result;
}

} // namespace

kv_list elem_list_sort_by_drawing(kv_list list, kv_list* set, kv_list result) {
    if (set == nullptr || *set == nullptr)
        return result;
    member_counts members;
    for (kv_list_node* node = *set; node != nullptr; node = list_next(node))
        ++members[element_of(node)];
    // sort_walk lowers and erases the entries of members, so the original counts have to be kept
    // aside first.
    member_counts before = members;
    result = sort_walk(list, members, result);
    // Drop from the set, in one pass, as many occurrences of each element as the walk met.
    for (auto& [element, count] : before) {
        auto it = members.find(element);
        count -= it != members.end() ? it->second : 0;
    }
    *set = elem_list_drop_if(*set, [&before](kv_list_node* node) {
        auto it = before.find(element_of(node));
        if (it == before.end() || it->second == 0)
            return false;
        --it->second;
        return true;
    });
    return result;
}

kv_list_node* elem_list_find_path(kv_list list, const kv_element* target, int depth,
                                  int type_filter, int type, kv_list* path, int* depth_out) {
    if (target == nullptr || path == nullptr)
        return nullptr;
    for (kv_list_node* node = list; node != nullptr; node = list_next(node)) {
        kv_element* e = element_of(node);
        if (!elem_is_valid(e))
            continue;
        if (e == target) {
            // The entry holds the list node, not the element. It is made before the old path is
            // freed, so a failure here leaves *path as it was.
            const kv_list pushed = list_push(nullptr, reinterpret_cast<std::uintptr_t>(node));
            if (pushed == nullptr)
                return nullptr;
            // The old list is released here, so *path must come in as null or as a list the caller
            // owns, not uninitialised.
            list_free(*path);
            *path = pushed;
            if (depth_out != nullptr)
                *depth_out = 1;
            return node;
        }
        kv_list contents = nullptr;
        if (depth == 1 || elem_get_sublist(e, &contents, type_filter, type) != 1)
            continue;
        kv_list inner = nullptr;
        int inner_depth = 0;
        kv_list_node* found = elem_list_find_path(contents, target, depth - 1, type_filter, type,
                                                  &inner, &inner_depth);
        if (found == nullptr)
            continue;
        // This level adds its node behind the inner ones.
        kv_list_node* added =
            list_insert_after(list_last(inner), reinterpret_cast<std::uintptr_t>(node));
        // Without a node for this level the path would have a gap, so the inner part is given up
        // and the search ends as not found.
        if (added == nullptr) {
            list_free(inner);
            return nullptr;
        }
        list_free(*path);
        *path = inner;
        // For a target in level B inside level A the path grows as target, B, A while the depth
        // goes 1, 2, 3.
        if (depth_out != nullptr)
            *depth_out = inner_depth + 1;
        return found;
    }
    return nullptr;
}

kv_element* elem_list_find_nearest(kv_list list, kv_view* view, kv_rect* box, const kv_point& point,
                                   double* best, int depth, int include_hidden) {
    if (list == nullptr || box == nullptr || best == nullptr)
        return nullptr;
    // Lowered once for the whole list: 1 becomes 0 and keeps the search out of levels, while a
    // start of 0 becomes -1 and does not meet 0 on the way down.
    --depth;
    kv_element* answer = nullptr;
    for (kv_list_node* node = list; node != nullptr; node = list_next(node)) {
        kv_element* e = element_of(node);
        if (!elem_is_valid(e) || (include_hidden == 0 && !elem_is_shown(e)))
            continue;
        kv_list contents = nullptr;
        // A level is entered without a look at its own pickable flags or bounds, so its contents
        // can be found even when the level itself cannot be picked.
        if (depth != 0 && is_filled_level(e, &contents)) {
            // The recursion works on a copy of the distance but on the caller's own box. The two
            // are brought into step again when the inner answer is taken.
            double inner_best = *best;
            kv_element* inner = elem_list_find_nearest(contents, view, box, point, &inner_best,
                                                       depth, include_hidden);
            if (inner != nullptr) {
                if (inner_best < *best) {
                    answer = inner;
                    *best = inner_best;
                    *box = search_square(point, *best);
                }
                // A hit inside stands in for the level, which is tested itself only when the
                // search of its contents found nothing.
                continue;
            }
        }
        kv_rect bounds{};
        if (!pickable(e) || elem_bounds(e, view, &bounds) == 0 ||
            geo_box_relation(bounds, *box) == 0)
            continue;
        const double distance = elem_distance(e, view, point, 0);
        if (distance < *best) {
            answer = e;
            *best = distance;
            *box = search_square(point, distance);
        }
    }
    return answer;
}

namespace {

bool candidate(const kv_element* e, const kv_pick_candidates& c) {
    if (!elem_is_valid(e) || (c.include_hidden == 0 && !elem_is_shown(e)) ||
        (e->flags & KV_FLAG_NOT_PICKABLE) != 0)
        return false;
    const std::uint32_t bit = elem_kind_bit(e);
    // off is read first, so a kind with its bit in both masks is refused. on lifts only the
    // run-time bit; the stored one has already ruled the element out above. A type of 3 has bit 8,
    // so on = 8 admits such elements despite their run-time bit.
    if ((c.off & bit) != 0)
        return false;
    return (c.on & bit) != 0 || (e->flags & KV_FLAG_RT_NOT_PICKABLE) == 0;
}

} // namespace

namespace {

// One nearest-element search under way: its box, the best distance and the element at it.
struct nearest_search {
    kv_rect box;
    double best;
    kv_element* answer = nullptr;

    // Takes the element at the distance (asked for only when the bounds meet the box) when it
    // is nearer than the best; true when it was taken.
    template <class Distance>
    bool offer(kv_element* e, const kv_rect& bounds, const kv_point& point, Distance distance) {
        if (geo_box_relation(bounds, box) == 0)
            return false;
        const double d = distance();
        // Written as a negation so that a NaN distance is refused along with ties.
        if (!(d < best))
            return false;
        answer = e;
        best = d;
        box = search_square(point, d);
        return true;
    }
};

// The element's distance, measured once however often it is asked for.
struct lazy_distance {
    kv_element* e;
    kv_view* view;
    // Kept by reference, so the point must outlive this object. A copy made before the first call
    // measures for itself; sharing the measured value takes std::ref.
    const kv_point& point;
    bool known = false;
    double value = 0.0;

    double operator()() {
        if (!known) {
            value = elem_distance(e, view, point, 0);
            known = true;
        }
        return value;
    }
};

} // namespace

kv_rect elem_nearest_area(const kv_rect& box, const kv_point& point, double best) {
    const kv_rect a = elem_rect_ordered(box);
    // Ordered as well, since a negative best would swap the square's corners. For a box from 0 to
    // 10 on both axes, the point (5, 5) and a best of 10, the square and so the result run from
    // -9.2 to 19.2.
    const kv_rect b = elem_rect_ordered(search_square(point, best));
    return {a.xmin < b.xmin ? a.xmin : b.xmin, a.ymin < b.ymin ? a.ymin : b.ymin,
            a.xmax > b.xmax ? a.xmax : b.xmax, a.ymax > b.ymax ? a.ymax : b.ymax};
}

namespace {

// Offers the candidates with bounds to step(e, bounds) in list order; step answers whether the
// source still covers the boxes of its searches. False as soon as a box, the first one too, left
// what the source covers: the searches are then to run over the whole list.
template <class Step>
bool nearest_walk(const kv_elem_source& source, kv_view* view, const kv_rect& box,
                  const kv_pick_candidates& candidates, Step step) {
    if (!source.covers(box))
        return false;
    bool covered = true;
    source.each([&](kv_element* e) {
        kv_rect bounds{};
        // An element that is no candidate changes no box, so coverage still holds and the walk
        // goes on.
        if (!candidate(e, candidates) || elem_bounds(e, view, &bounds) == 0)
            return true;
        // The answer is used twice: returned, it ends the walk, and kept in covered it tells the
        // caller that the search is incomplete.
        covered = step(e, bounds);
        return covered;
    });
    return covered;
}

} // namespace

kv_element* elem_list_find_nearest_top(kv_elem_source source, kv_view* view, kv_rect box,
                                       const kv_point& point, double best,
                                       const kv_pick_candidates& candidates) {
    // On a restart this state is dropped and the original box and best are used again, so no
    // partial answer carries over. The recursion ends only if a source built from the plain list
    // covers every box.
    nearest_search s{box, best};
    if (!nearest_walk(source, view, box, candidates, [&](kv_element* e, const kv_rect& bounds) {
            s.offer(e, bounds, point, lazy_distance{e, view, point});
            // A hit can widen the box when the given one was small for its best distance. With a
            // half-side of 5 and a best of 10, an element at the corner (5, 5) from the point is
            // 7.07 away and makes a half-side of 10.04, so coverage is asked again after each
            // offer.
            return source.covers(s.box);
        }))
        return elem_list_find_nearest_top(kv_elem_source(source.list), view, box, point, best,
                                          candidates);
    return s.answer;
}

void elem_list_find_nearest_pair(kv_elem_source source, kv_view* view, const kv_rect& box,
                                 const kv_point& point, double best,
                                 const kv_pick_candidates& candidates, kv_element* found[2]) {
    // The first search, and the second as it would run without the first one's current answer:
    // when the first takes an element, the second goes on from where the first stood before it.
    nearest_search first{box, best};
    nearest_search second{box, best};
    if (!nearest_walk(source, view, box, candidates, [&](kv_element* e, const kv_rect& bounds) {
            lazy_distance distance{e, view, point};
            // The copy must be taken before the offer changes first. With a wide box and distances
            // 5, 3, 4 in list order, the 5 goes to first, the 3 takes its place and hands the 5 to
            // second, and the 4 is refused by first but beats the 5 in second. The elements at 3
            // and 4 are the answer.
            const nearest_search before = first;
            if (first.offer(e, bounds, point, std::ref(distance)))
                second = before;
            else
                second.offer(e, bounds, point, std::ref(distance));
            // second holds the farther hit and can have the larger box, so checking first alone
            // would not do.
            return source.covers(first.box) && source.covers(second.box);
        })) {
        elem_list_find_nearest_pair(kv_elem_source(source.list), view, box, point, best, candidates,
                                    found);
        return;
    }
    found[0] = first.answer;
    found[1] = second.answer;
}

kv_element* elem_list_find_containing(kv_list list, kv_view* view, const kv_point& point, int depth,
                                      int include_hidden) {
    --depth;
    kv_element* answer = nullptr;
    for (kv_list_node* node = list; node != nullptr; node = list_next(node)) {
        kv_element* e = element_of(node);
        if (!elem_is_valid(e) || (include_hidden == 0 && !elem_is_shown(e)))
            continue;
        kv_rect bounds{};
        // The bounds test comes before the descent, so a level whose own bounds miss the point
        // hides its contents from this search, unlike in elem_list_find_nearest.
        if (elem_bounds(e, view, &bounds) == 0 ||
            geo_point_in_box(bounds.xmin, bounds.ymin, bounds.xmax, bounds.ymax, point.x,
                             point.y) == 0)
            continue;
        kv_list contents = nullptr;
        if (depth != 0 && is_filled_level(e, &contents)) {
            if (kv_element* inner =
                    elem_list_find_containing(contents, view, point, depth, include_hidden)) {
                // The walk does not return on a hit, as a later element in the list has to replace
                // an earlier one.
                answer = inner;
                continue;
            }
        }
        if (pickable(e) && elem_contains(e, view, point) == 1)
            answer = e;
    }
    return answer;
}

} // namespace kelvo
