// The pick set: toggling, adding lists, clearing, counting and sorting the picked elements.
#include "engine/view/pick.h"
#include "engine/view/pick_internal.h"

#include "engine/core/device/device_tools.h"
#include "engine/core/elem_search.h"

namespace kelvo {

namespace {

// Restyles one element for the view: type 0 the default highlight type, 1 normal.
void restyle_one(kv_drawing* drawing, kv_element* element, int highlight_type) {
    // Without a view there is nothing to style for, but the pick set itself is still kept by the
    // callers.
    if (drawing->view == nullptr)
        return;
    // The type has to be selected first, because elem_style gets no type of its own and works with
    // the one selected in the view.
    dev_highlight_type_select(drawing->view, highlight_type);
    elem_style(element, drawing->view);
}

} // namespace

void pick_restyle(kv_drawing* drawing, kv_list list, int highlight_type) {
    if (drawing != nullptr && drawing->view != nullptr)
        dev_elem_draw_highlighted(drawing->view, list, highlight_type);
}

// With a drawing, the answer tells whether the element is picked afterwards: 1 when it was added
// or was there already with toggle 0, 0 when it was removed or could not be added.
int pick_toggle_element(kv_drawing* drawing, kv_element* element, int toggle) {
    if (drawing == nullptr)
        return 1;
    if (list_contains(drawing->pick_set, pick_value_of(element)) != 0) {
        if (toggle == 0)
            return 1;
        drawing->pick_set = list_remove(drawing->pick_set, pick_value_of(element));
        restyle_one(drawing, element, 1);
        return 0;
    }
    const kv_list pushed = list_push(drawing->pick_set, pick_value_of(element));
    // An unchanged head means that no node was added. The element then stays unpicked and keeps
    // its normal style.
    if (pushed == drawing->pick_set)
        return 0;
    drawing->pick_set = pushed;
    restyle_one(drawing, element, 0);
    return 1;
}

// The list is used up in every case, also without drawing and with a nonzero copy, so the caller
// must not touch its nodes again. The flag only decides whether its nodes may become the pick set.
// An empty list answers 0.
int pick_add_list(kv_drawing* drawing, kv_list list, int copy) {
    if (drawing == nullptr) {
        list_free(list);
        return 1;
    }
    if (list == nullptr)
        return 0;
    if (drawing->view != nullptr)
        dev_highlight_type_select(drawing->view, 0);
    kv_element_set picked;
    if (drawing->pick_set == nullptr && copy == 0) {
        // The caller's nodes become the pick set; a repeated element keeps its first node.
        drawing->pick_set = list;
        kv_list_node* previous = nullptr;
        kv_list_node* node = list;
        while (node != nullptr) {
            // The first insert always succeeds, so previous is set before a node can be dropped.
            // It stays where it is after a drop, which handles several repeats in a row: A, B, B,
            // A becomes A, B.
            if (!picked.insert(pick_element_of(node)).second) {
                node = list_drop_next(previous);
                continue;
            }
            if (drawing->view != nullptr)
                elem_style(pick_element_of(node), drawing->view);
            previous = node;
            node = list_next(node);
        }
        return 1;
    }
    for (kv_list_node* node = drawing->pick_set; node != nullptr; node = list_next(node))
        picked.insert(pick_element_of(node));
    // Added elements keep the list's order and stand before the earlier picked ones.
    kv_list_node* after = nullptr;
    // For the pick set A, B and the list C, A, D, C is pushed in front, A is skipped and D goes
    // behind C, which gives C, D, A, B.
    for (kv_list_node* node = list; node != nullptr; node = list_next(node)) {
        kv_element* e = pick_element_of(node);
        if (!picked.insert(e).second)
            continue;
        if (after == nullptr) {
            const kv_list pushed = list_push(drawing->pick_set, pick_value_of(e));
            if (pushed == drawing->pick_set) {
                // Taken out again so that the set matches what is really picked, and a later
                // repeat of the element in the list gets another try.
                picked.erase(e);
                continue;
            }
            drawing->pick_set = pushed;
            after = pushed;
        } else {
            kv_list_node* added = list_insert_after(after, pick_value_of(e));
            if (added == nullptr) {
                picked.erase(e);
                continue;
            }
            after = added;
        }
        if (drawing->view != nullptr)
            elem_style(e, drawing->view);
    }
    list_free(list);
    return 1;
}

int pick_clear(kv_drawing* drawing) {
    if (drawing == nullptr)
        return 1;
    // The restyling walks the pick set, so it has to come before its nodes are freed.
    pick_restyle(drawing, drawing->pick_set, 1);
    drawing->pick_set = list_free(drawing->pick_set);
    pick_points_free(drawing);
    return 0;
}

// The list handed out still belongs to the drawing: the caller must not free it, and it goes stale
// when the pick set changes. The answer is 1 for a filled set and 0 for an empty one.
int pick_get_list(const kv_drawing* drawing, kv_list* out) {
    const kv_list set = drawing != nullptr ? drawing->pick_set : nullptr;
    if (out != nullptr)
        *out = set;
    return set != nullptr ? 1 : 0;
}

int pick_get_count(const kv_drawing* drawing, int* count) {
    if (count != nullptr)
        *count = drawing != nullptr ? static_cast<int>(list_length(drawing->pick_set)) : 0;
    return 0;
}

int pick_sort_view(kv_drawing* drawing, int reverse) {
    if (drawing == nullptr)
        return 1;
    if (drawing->pick_set == nullptr)
        return KV_PICK_NOTHING_TO_SORT;
    if (drawing->elements == nullptr)
        return KV_PICK_NO_ELEMENT;
    // The sorting takes the nodes it meets out of rest. Until the new head is stored below,
    // drawing->pick_set must not be used.
    kv_list rest = drawing->pick_set;
    kv_list sorted = elem_list_sort_by_drawing(drawing->elements, &rest, nullptr);
    // What the walk did not meet leaves the pick set.
    pick_restyle(drawing, rest, 1);
    list_free(rest);
    if (reverse != 0)
        sorted = list_reverse(sorted);
    // The set may be empty now, when none of the picked elements was met in the drawing; the
    // answer is 0 in that case too.
    drawing->pick_set = sorted;
    return 0;
}

} // namespace kelvo
