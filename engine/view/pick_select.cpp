// Selecting elements by a rectangle, everything, an id, a name or pattern, the nearest or the
// containing element at a view position, a layer, a group or an association.
#include "engine/view/pick_select.h"
#include "engine/view/list_builder.h"
#include "engine/view/pick.h"
#include "engine/view/pick_internal.h"

#include "engine/core/device/device_tools.h"
#include "engine/core/device/view.h"
#include "engine/core/elem_names.h"
#include "engine/core/elem_search.h"
#include "engine/core/element_types.h"
#include "engine/core/engine_globals.h"
#include "engine/core/geometry.h"

#include <cmath>
#include <cstring>
#include <string_view>

namespace kelvo {

namespace {

// Compared as a plain prefix of the name, with case counting; what follows the prefix then decides
// between the two uses in pick_by_name.
constexpr std::string_view KV_PICK_PATTERN = "$PICK";

// Adds a found list to the pick set (taken over); 0 when it held an element, else `none`.
int add_found(kv_drawing* drawing, kv_list found, int none) {
    // An empty result leaves the pick set as it was, so each caller can choose which status stands
    // for "not found".
    if (found == nullptr)
        return none;
    // With copy 0 the nodes of the found list are adopted or freed in there, so the list must not
    // be used after this call. The answer is 0 even if every found element was picked before.
    pick_add_list(drawing, found, 0);
    return KV_SELECT_OK;
}

// The device point as a world point through the view (left as the origin without view).
kv_point device_to_world(const kv_drawing* drawing, int x, int y) {
    const kv_device_point device{x, y};
    kv_point world{};
    dev_device_to_world(drawing->view, &device, 1, &world);
    return world;
}

// "$PICK" followed by the level delimiter and a pattern: the pattern is searched in the contents
// of every picked element; the elements stay picked with their matches.
int pick_by_name_inside(kv_drawing* drawing, std::string_view pattern) {
    // The copy is needed because pick_clear frees the nodes of the pick set. It is reversed
    // because each round puts its elements in front: for picked A, B the rounds run B, then A, and
    // the result is A, matches in A, B, matches in B.
    kv_list copy = list_reverse(list_copy(drawing->pick_set));
    pick_clear(drawing);
    for (kv_list_node* node = copy; node != nullptr; node = list_next(node)) {
        kv_element* element = pick_element_of(node);
        kv_list contents = nullptr;
        if (elem_get_sublist(element, &contents, 0, 0) == 0)
            contents = nullptr;
        pick_add_list(drawing, elem_list_select_name(contents, pattern, nullptr), 0);
        // Toggle 0 only ever adds. An element that was just picked as a match inside another
        // picked element would be dropped again with toggle 1.
        pick_toggle_element(drawing, element, 0);
    }
    list_free(copy);
    // The elements put back are enough for 0, so this answer does not tell whether the pattern
    // matched anything. With nothing picked at the start the loop does not run and the answer is
    // 41.
    return drawing->pick_set != nullptr ? KV_SELECT_OK : KV_SELECT_NO_NAME;
}

// Where a nearest-element search at the device point starts: the point in the world, the snap
// box around it and half its diagonal as the distance to beat.
struct nearest_start {
    kv_point point;
    kv_rect box;
    double best;

    nearest_start(const kv_drawing* drawing, int x, int y) : point(device_to_world(drawing, x, y)) {
        const kv_rect& snap = drawing->snap_box;
        // The snap box is held relative to the search point, so it is shifted there. With a snap
        // box from (-3, -4) to (3, 4) and the point (10, 20), the box runs from (7, 16) to (13,
        // 24) and best starts at half of hypot(6, 8), which is 5.
        box = {point.x + snap.xmin, point.y + snap.ymin, point.x + snap.xmax, point.y + snap.ymax};
        best = 0.5 * std::hypot(snap.xmax - snap.xmin, snap.ymax - snap.ymin);
    }
    // The elements the search meets.
    kv_elem_source source(kv_drawing* drawing) const {
        return drawing_candidates(drawing, elem_nearest_area(box, point, best));
    }
};

} // namespace

int pick_by_box(kv_drawing* drawing, double x1, double y1, double x2, double y2, int mode) {
    if (drawing == nullptr)
        return 1;
    const kv_point corners[2] = {{x1, y1}, {x2, y2}};
    // The corners may come in any order: (8, 1) and (2, 5) give the rectangle from (2, 1) to (8,
    // 5).
    const kv_rect rect = geo_points_bounds(corners, 2);
    return add_found(drawing,
                     elem_list_select_in_rect(drawing->elements, drawing->view, rect, mode),
                     KV_SELECT_NOTHING);
}

int pick_all(kv_drawing* drawing, int mode) {
    if (drawing == nullptr)
        return 1;
    // Checked before the clearing below, so a refused mode keeps the present pick set.
    if (mode > 1)
        return KV_SELECT_BAD_MODE;
    // The pick set is replaced here, not extended. Clearing also drops the pick points.
    pick_clear(drawing);
    if (drawing->view != nullptr)
        dev_highlight_type_select(drawing->view, 0);
    kv_list_builder found;
    // When the builder cannot take another element the walk ends early, and the elements collected
    // so far are still picked.
    for (kv_list_node* node = drawing->elements; node != nullptr; node = list_next(node))
        if (elem_is_valid(pick_element_of(node)) != 0 && !found.add(list_value(node)))
            break;
    return add_found(drawing, found.take(), KV_SELECT_NOTHING);
}

int pick_by_id(kv_drawing* drawing, std::uint32_t id, int depth) {
    if (drawing == nullptr)
        return 1;
    kv_element* found = elem_list_find_id(drawing->elements, id, depth, 1, KV_SYMBOL);
    if (found == nullptr)
        return KV_SELECT_NOTHING;
    // Toggle 0 keeps an element that is already picked, so asking for the same id twice answers 0
    // both times.
    pick_toggle_element(drawing, found, 0);
    return KV_SELECT_OK;
}

int pick_by_name(kv_drawing* drawing, const char* name, int set_flag) {
    if (drawing == nullptr)
        return 1;
    // A string_view must not be built from a null pointer, so a null name is searched as an empty
    // one.
    const std::string_view text = name != nullptr ? std::string_view(name) : std::string_view();
    if (set_flag == 0) {
        kv_element* found = elem_list_find_path_name(drawing->elements, text);
        if (found == nullptr)
            return KV_SELECT_NO_NAME;
        pick_toggle_element(drawing, found, 1);
        // The toggle may have removed the element, so the set itself is asked. Naming a picked
        // element unpicks it and answers 41, although the element was found.
        return list_contains(drawing->pick_set, pick_value_of(found)) != 0 ? KV_SELECT_OK
                                                                           : KV_SELECT_NO_NAME;
    }
    if (text.substr(0, KV_PICK_PATTERN.size()) == KV_PICK_PATTERN) {
        const std::string_view rest = text.substr(KV_PICK_PATTERN.size());
        if (rest.empty())
            return drawing->pick_set != nullptr ? KV_SELECT_OK : KV_SELECT_NO_NAME;
        // A longer word that only starts with the prefix ends here: "$PICKED" leaves "ED", whose
        // first character is not the level delimiter, and the answer is 41 without a search of the
        // drawing.
        if (rest.front() != engine_globals().delimiters[0])
            return KV_SELECT_NO_NAME;
        return pick_by_name_inside(drawing, rest.substr(1));
    }
    return add_found(drawing, elem_list_select_name(drawing->elements, text, nullptr),
                     KV_SELECT_NO_NAME);
}

int pick_nearest(kv_drawing* drawing, int x, int y, int depth, int all) {
    if (drawing == nullptr)
        return 1;
    // Not const, unlike in pick_nearest_pair, because the deeper search is handed the address of
    // the distance to beat.
    nearest_start s(drawing, x, y);
    // Only depth 1 works on the candidates around the snap box and with the held-back filters; the
    // other depths walk the element list of the drawing.
    kv_element* found =
        depth == 1 ? elem_list_find_nearest_top(s.source(drawing), drawing->view, s.box, s.point,
                                                s.best, {drawing->held_off, drawing->held_on, all})
                   : elem_list_find_nearest(drawing->elements, drawing->view, &s.box, s.point,
                                            &s.best, depth, all);
    if (found == nullptr)
        return KV_SELECT_NOTHING;
    // The answer is 0 even when this toggle removed the element from the pick set; pick_inside
    // differs in that.
    pick_toggle_element(drawing, found, 1);
    return KV_SELECT_OK;
}

int pick_nearest_pair(kv_drawing* drawing, int x, int y) {
    if (drawing == nullptr)
        return 1;
    const nearest_start s(drawing, x, y);
    kv_element* found[2] = {nullptr, nullptr};
    elem_list_find_nearest_pair(s.source(drawing), drawing->view, s.box, s.point, s.best,
                                {drawing->held_off, drawing->held_on, 1}, found);
    for (kv_element* e : found)
        if (e != nullptr)
            pick_toggle_element(drawing, e, 1);
    // The second element decides the answer. When only the first was found it has been toggled all
    // the same, and the caller gets 52.
    return found[1] != nullptr ? KV_SELECT_OK : KV_SELECT_NOTHING;
}

int pick_inside(kv_drawing* drawing, int x, int y, int depth, int all) {
    if (drawing == nullptr)
        return 1;
    const kv_point p = device_to_world(drawing, x, y);
    kv_element* found = elem_list_find_containing(drawing->elements, drawing->view, p, depth, all);
    if (found == nullptr)
        return KV_SELECT_NOTHING;
    pick_toggle_element(drawing, found, 1);
    // A second call at the same place unpicks the element and so answers 52, the same as finding
    // nothing.
    return list_contains(drawing->pick_set, pick_value_of(found)) != 0 ? KV_SELECT_OK
                                                                       : KV_SELECT_NOTHING;
}

int pick_by_layer(kv_drawing* drawing, int layer) {
    if (drawing == nullptr)
        return 1;
    return add_found(drawing,
                     elem_list_select_layer(drawing->elements, nullptr, layer,
                                            KV_SELECT_LAYER_DEPTH, 1, KV_SYMBOL),
                     KV_SELECT_NOTHING);
}

int pick_by_group(kv_drawing* drawing, int group) {
    if (drawing == nullptr)
        return 1;
    // The search starts from the top level, and a picked level replaces that list by its own
    // contents. New matches go in front of that level in the pick set, so a following call looks
    // inside the first match instead.
    kv_list where = drawing->elements;
    if (drawing->pick_set != nullptr &&
        elem_get_sublist(pick_first_element(drawing), &where, 1, KV_SYMBOL) != 1)
        return KV_SELECT_NOTHING;
    return add_found(drawing, elem_list_select_group(where, group), KV_SELECT_NOTHING);
}

int pick_by_assoz(kv_drawing* drawing, int number, kv_asso_test test, std::uintptr_t value) {
    if (drawing == nullptr)
        return 1;
    return add_found(drawing,
                     elem_list_select_asso(drawing->elements, nullptr, number, test, value),
                     KV_SELECT_NOTHING);
}

} // namespace kelvo
