// Defining points in a rectangle, snapping and the intersections of elements.
#include "engine/core/elem_snap.h"

#include "engine/core/elem_ops.h"
#include "engine/core/elem_search.h"
#include "engine/core/geo_intersect.h"

#include <memory>
#include <new>

namespace kelvo {

namespace {

// Finds points on elements near a reference: defining points, nearest points and intersections.
// The snap searches share one scheme: the pick rectangle gives an area that filters elements by
// their bounds and a tolerance that seeds a snap_best, which shrinks with each candidate taken.
// Intersections are computed by reading two elements into shapes, putting the pair into a fixed
// order and calling the matching geometry routine. The intersection snap first gathers the
// elements within tolerance, then intersects them pairwise and offers the resulting points.
kv_element* element_of(const kv_list_node* node) {
    return reinterpret_cast<kv_element*>(list_value(node));
}

// Empty bounds are refused before the box test, which then only gets a rectangle that elem_bounds
// has filled.
bool bounds_meet(const kv_element* element, kv_view* view, const kv_rect& rect, kv_rect* bounds) {
    return elem_bounds(element, view, bounds) != 0 && geo_box_relation(*bounds, rect) != 0;
}

// Narrows elem_list_points_in_rect when basic_only is set. Rectangles, circles and arcs are left
// out here although shape_of knows them.
bool is_basic_type(int type) {
    return type == KV_POINT || type == KV_LINE || type == KV_POLYLINE || type == KV_POLYGON ||
           type == KV_CSPLINE;
}

// The best candidate so far: the nearest within the tolerance, the earlier one on ties.
struct snap_best {
    kv_point reference;
    double tolerance;
    bool found = false;
    kv_point point{};

    void offer(const kv_point& candidate) {
        const double distance = geo_point_distance(reference, candidate);
        // The comparison is strict, so a candidate exactly at the starting tolerance does not
        // count either.
        if (distance < tolerance) {
            tolerance = distance;
            point = candidate;
            found = true;
        }
    }
    int answer(kv_point* out) const {
        // Without a hit *out stays as it was, so callers must go by the return value. A null out
        // merely asks whether there is a hit.
        if (!found)
            return 0;
        if (out != nullptr)
            *out = point;
        return 1;
    }
};

// Candidates of elem_list_snap_nearest and elem_list_snap_nearest_all.
using nearest_fn = int (*)(const kv_element*, const kv_point&, kv_point*);

int snap_to_nearest(const kv_elem_source& list, kv_view* view, const kv_rect& pick,
                    const kv_point& reference, kv_point* out, nearest_fn nearest) {
    const kv_rect area = elem_rect_ordered(pick);
    snap_best best{reference, elem_snap_tolerance(pick)};
    list.each([&](kv_element* e) {
        kv_rect bounds{};
        if (!elem_is_valid(e) || !elem_is_shown(e) || !bounds_meet(e, view, area, &bounds))
            return true;
        kv_point candidate{};
        // The candidate itself is not held against the rectangle; only the element's bounds are.
        // The tolerance alone decides how far away the point may lie.
        if (nearest(e, reference, &candidate) != 0)
            best.offer(candidate);
        return true;
    });
    return best.answer(out);
}

// The geometry of an element as the intersection kernel takes it.
enum class shape_kind { none, open_polyline, closed_polyline, circle, arc };

shape_kind shape_of(int type) {
    switch (type) {
    // A line is read as a polyline of its points and a rectangle as a closed one, so the
    // intersection code needs only three families: polylines, circles and arcs.
    case KV_LINE:
    case KV_POLYLINE:
        return shape_kind::open_polyline;
    case KV_RECTANGLE:
    case KV_POLYGON:
        return shape_kind::closed_polyline;
    case KV_CIRCLE:
        return shape_kind::circle;
    case KV_ARC:
    case KV_ARC_PIE:
    case KV_ARC_SECTOR:
        return shape_kind::arc;
    default:
        return shape_kind::none;
    }
}

struct shape {
    shape_kind kind = shape_kind::none;
    std::unique_ptr<kv_point[]> points; // polylines: the points; circle and arc: the doubles
    int count = 0;                      // points of a polyline
    kv_point centre{};
    double radius = 0.0;
    double start = 0.0;
    double end = 0.0;
};

// Reads the element's geometry into a buffer sized from the counts its prim_get answers.
bool shape_read(const kv_element* element, shape& s) {
    s.kind = shape_of(element->type);
    if (s.kind == shape_kind::none)
        return false;
    const kv_prim_column& ops = prim_ops(element->type);
    std::uint16_t first = 0;
    std::uint16_t second = 0;
    // The first call passes no buffer and serves only to learn the counts that size it.
    ops.prim_get(element->prim, &first, &second, nullptr, nullptr);
    // Room for the points (a closed outline gets its first point again), at least the nine
    // doubles of an arc.
    const std::size_t room = static_cast<std::size_t>(first) + 1 < 5 ? 5 : std::size_t{first} + 1;
    // The minimum of 5 points gives 10 doubles, enough for index 8 of an arc. A polygon of 7
    // points gets 8 slots, the last for its closing point. The braces zero the buffer, so slots
    // that prim_get leaves alone hold 0.
    s.points.reset(new (std::nothrow) kv_point[room]{});
    if (s.points == nullptr)
        return false;
    ops.prim_get(element->prim, &first, &second, s.points.get(), nullptr);
    // The same buffer is read as flat doubles for circles and arcs: index 4 is the x of the third
    // point, 6 and 7 are the fourth point, and 8 is the x of the fifth.
    const auto* v = reinterpret_cast<const double*>(s.points.get());
    switch (s.kind) {
    case shape_kind::open_polyline:
        s.count = first;
        break;
    case shape_kind::closed_polyline:
        // The repeated first point is counted, so the closing edge is one more segment: a
        // rectangle of 4 points counts 5. An empty outline stays at 0 instead of becoming a single
        // point.
        s.count = first > 0 ? first + 1 : 0;
        break;
    case shape_kind::circle:
        s.centre = {v[0], v[1]};
        s.radius = v[4];
        break;
    case shape_kind::arc:
        s.centre = {v[0], v[1]};
        s.radius = v[6];
        s.start = v[7];
        s.end = v[8];
        break;
    case shape_kind::none:
        break;
    }
    return true;
}

bool is_polyline(const shape& s) {
    return s.kind == shape_kind::open_polyline || s.kind == shape_kind::closed_polyline;
}

// The pair handed to the kernel; the polyline, respectively the circle, goes first.
kv_list shapes_intersect(const shape& a, const shape& b, kv_list list) {
    // The swaps bring each mixed pair into the order polyline, circle, arc, so the code below
    // handles six pairings instead of nine. A swapped pair matches neither condition again, so the
    // recursion goes one step deep.
    if (is_polyline(b) && !is_polyline(a))
        return shapes_intersect(b, a, list);
    if (b.kind == shape_kind::circle && a.kind == shape_kind::arc)
        return shapes_intersect(b, a, list);
    if (is_polyline(a)) {
        if (is_polyline(b))
            return geo_polyline_polyline_intersections(a.points.get(), a.count, b.points.get(),
                                                       b.count, list);
        if (b.kind == shape_kind::circle)
            return geo_polyline_circle_intersections(a.points.get(), a.count, b.centre, b.radius,
                                                     list);
        return geo_polyline_arc_intersections(a.points.get(), a.count, b.centre, b.radius, b.start,
                                              b.end, list);
    }
    if (a.kind == shape_kind::circle) {
        if (b.kind == shape_kind::circle)
            return geo_circle_circle_intersections(a.centre, a.radius, b.centre, b.radius, list);
        return geo_circle_arc_intersections(a.centre, a.radius, b.centre, b.radius, b.start, b.end,
                                            list);
    }
    return geo_arc_arc_intersections(a.centre, a.radius, a.start, a.end, b.centre, b.radius,
                                     b.start, b.end, list);
}

} // namespace

double elem_snap_tolerance(const kv_rect& pick) {
    // About a quarter of the diagonal times the square root of 2: a pick of 10 x 10 has a diagonal
    // of 14.14 and gives 5.0, half its side. The corners may come in any order, as only their
    // distance counts.
    return 0.3536 * geo_point_distance({pick.xmin, pick.ymin}, {pick.xmax, pick.ymax});
}

int elem_list_points_in_rect(kv_list list, kv_view* view, const kv_rect& rect, kv_list* points,
                             kv_list* elements, int basic_only) {
    if (points == nullptr)
        return 0;
    const kv_rect area = elem_rect_ordered(rect);
    int found_any = 0;
    // Called once ahead of the loop, because the flags are then read directly for each element.
    // elem_is_shown is not asked here, unlike in the snap searches.
    elem_pick_settle();
    for (kv_list_node* node = list; node != nullptr; node = list_next(node)) {
        kv_element* e = element_of(node);
        if (e == nullptr || (e->flags & KV_FLAGS_NOT_PICKABLE) != 0)
            continue;
        if (basic_only != 0 && !is_basic_type(e->type))
            continue;
        kv_rect bounds{};
        if (elem_bounds(e, view, &bounds) == 0)
            continue;
        // A spline passes even when its bounds lie clear of the area, so its defining points are
        // still tested one by one.
        if (e->type != KV_CSPLINE && geo_box_relation(bounds, area) == 0)
            continue;
        kv_list defining = elem_points(e, nullptr);
        bool found = false;
        for (kv_list_node* p = defining; p != nullptr; p = list_next(p)) {
            const auto* point = reinterpret_cast<const kv_point*>(list_value(p));
            if (point == nullptr || geo_point_in_box(area.xmin, area.ymin, area.xmax, area.ymax,
                                                     point->x, point->y) == 0)
                continue;
            // The stored value is the point's own address, not a copy, so the result is usable
            // only as long as those points exist. An unchanged head means that nothing was added,
            // and the element then does not count as found for this point.
            const kv_list pushed = list_push(*points, list_value(p));
            if (pushed != *points) {
                *points = pushed;
                found = true;
            }
        }
        // Releases the nodes of the temporary list; the addresses pushed above stay in use by the
        // caller.
        list_free(defining);
        if (found) {
            found_any = 1;
            // Pushed after the point loop, so an element with several points in the area is listed
            // once.
            if (elements != nullptr)
                *elements = list_push(*elements, reinterpret_cast<std::uintptr_t>(e));
        }
    }
    return found_any;
}

int elem_list_snap_point(kv_elem_source list, kv_view* view, const kv_rect& pick,
                         const kv_point& reference, kv_point* out) {
    const kv_rect area = elem_rect_ordered(pick);
    snap_best best{reference, elem_snap_tolerance(pick)};
    list.each([&](kv_element* e) {
        kv_rect bounds{};
        if (!elem_is_valid(e) || !elem_is_shown(e) || !bounds_meet(e, view, area, &bounds))
            return true;
        kv_list defining = elem_points(e, nullptr);
        for (kv_list_node* p = defining; p != nullptr; p = list_next(p)) {
            const auto* point = reinterpret_cast<const kv_point*>(list_value(p));
            // A point has to pass both tests. In a 10 x 10 pick centred on the reference, a point
            // in the corner lies inside the area but is 7.07 away, beyond the tolerance of 5.0.
            if (point != nullptr && geo_point_in_box(area.xmin, area.ymin, area.xmax, area.ymax,
                                                     point->x, point->y) != 0)
                best.offer(*point);
        }
        list_free(defining);
        return true;
    });
    return best.answer(out);
}

int elem_list_snap_nearest(kv_elem_source list, kv_view* view, const kv_rect& pick,
                           const kv_point& reference, kv_point* out) {
    return snap_to_nearest(list, view, pick, reference, out, &elem_nearest_point);
}

int elem_list_snap_nearest_all(kv_elem_source list, kv_view* view, const kv_rect& pick,
                               const kv_point& reference, kv_point* out) {
    return snap_to_nearest(list, view, pick, reference, out, &elem_nearest_point_any);
}

int elem_list_snap_intersection(kv_elem_source list, kv_view* view, const kv_rect& pick,
                                const kv_point& reference, kv_point* out) {
    const kv_rect area = elem_rect_ordered(pick);
    snap_best best{reference, elem_snap_tolerance(pick)};
    kv_list candidates = nullptr;
    kv_list_node* last = nullptr;
    std::size_t count = 0;
    list.each([&](kv_element* e) {
        kv_rect bounds{};
        // An intersection lies on both elements, so an element that is not within the tolerance
        // cannot supply a usable one. Leaving it out here keeps the pairwise step small. The
        // tolerance does not move during this walk, as nothing is offered until the list is
        // complete.
        if (!elem_is_valid(e) || !elem_is_shown(e) || !bounds_meet(e, view, area, &bounds) ||
            !(elem_distance(e, view, reference, 0) < best.tolerance))
            return true;
        kv_list_node* added = list_insert_after(last, reinterpret_cast<std::uintptr_t>(e));
        if (added == nullptr)
            return true;
        last = added;
        if (candidates == nullptr)
            candidates = added;
        ++count;
        return true;
    });
    // With fewer than two elements there is no pair to intersect.
    if (count >= 2) {
        kv_list points = elem_list_intersections(candidates);
        // The points are judged by the tolerance alone; they are not tested against the pick
        // rectangle.
        for (kv_list_node* p = points; p != nullptr; p = list_next(p))
            best.offer(*geo_point_list_point(p));
        geo_point_list_free(points);
    }
    // Frees the nodes only, since the elements belong to the searched list. The intersection
    // points above go through their own release function.
    list_free(candidates);
    return best.answer(out);
}

kv_list elem_intersections(const kv_element* first, const kv_element* second, kv_list points) {
    if (first == nullptr || second == nullptr || first->type < KV_LINE ||
        first->type > KV_ARC_SECTOR)
        return points;
    kv_rect a{};
    kv_rect b{};
    // The bounds are taken without a view. Pairs whose boxes do not meet are dropped before any
    // geometry is read, which spares two buffer allocations for each.
    if (elem_bounds(first, nullptr, &a) == 0 || elem_bounds(second, nullptr, &b) == 0 ||
        geo_box_relation(a, b) == 0)
        return points;
    shape s1;
    shape s2;
    // A type without a shape or a failed allocation leaves the incoming list unchanged, so a
    // caller that accumulates points keeps those found so far.
    if (!shape_read(first, s1) || !shape_read(second, s2))
        return points;
    return shapes_intersect(s1, s2, points);
}

kv_list elem_list_intersections(kv_list list) {
    kv_list points = nullptr;
    for (kv_list_node* i = list; i != nullptr; i = list_next(i))
        for (kv_list_node* j = list_next(i); j != nullptr; j = list_next(j))
            points = elem_intersections(element_of(i), element_of(j), points);
    return points;
}

std::size_t elem_list_intersections_get(kv_list list, kv_point* points, std::size_t n) {
    kv_list found = elem_list_intersections(list);
    std::size_t total = 0;
    // Counting goes on past n while writing stops: with 5 points and n = 2, two are stored and 5
    // is returned. A null array therefore serves to ask for the size needed.
    for (kv_list_node* p = found; p != nullptr; p = list_next(p), ++total)
        if (points != nullptr && total < n)
            points[total] = *geo_point_list_point(p);
    geo_point_list_free(found);
    return total;
}

} // namespace kelvo
