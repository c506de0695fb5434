// Stored selections (numbered copies of the pick set and their combinations) and the element
// buffer, a stack of elements beside the pick set.
#include "engine/view/pick.h"
#include "engine/view/pick_internal.h"
#include "engine/view/pick_select.h"

#include "engine/core/device/device_tools.h"
#include "engine/core/elem_search.h"
#include "engine/core/element_types.h"
#include "engine/core/error_report.h"

namespace kelvo {

namespace {

// Every valid element reachable through valid containers, down to the depth (1: the list only).
void collect_reachable(kv_list list, int depth, kv_element_set& out) {
    for (kv_list_node* node = list; node != nullptr; node = list_next(node)) {
        kv_element* element = pick_element_of(node);
        // An invalid container is skipped together with its contents, so elements below it count
        // as unreachable.
        if (elem_is_valid(element) == 0)
            continue;
        out.insert(element);
        kv_list contents = nullptr;
        // The depth falls by one per level and stops the descent at 1: a depth of 3 covers the
        // list, its containers' contents and one level below those.
        if (depth != 1 && elem_get_sublist(element, &contents, 0, 0) == 1)
            collect_reachable(contents, depth - 1, out);
    }
}

void restyle_normal(kv_drawing* drawing, kv_element* element) {
    if (drawing->view == nullptr)
        return;
    dev_highlight_type_select(drawing->view, 1);
    elem_style(element, drawing->view);
}

// The first picked element leaves the pick set restyled normal; null when nothing is picked.
kv_element* take_first_picked(kv_drawing* drawing) {
    kv_element* first = pick_first_element(drawing);
    if (first == nullptr)
        return nullptr;
    // The pop drops the list node only; the element is still restyled and returned afterwards,
    // which is why it was read first.
    drawing->pick_set = list_pop(drawing->pick_set);
    pick_path_clear(drawing);
    restyle_normal(drawing, first);
    return first;
}

} // namespace

int pick_store(kv_drawing* drawing, int* id) {
    // Set before any check, so every failing return leaves -1 in the caller's id.
    if (id != nullptr)
        *id = -1;
    if (drawing == nullptr)
        return 1;
    if (drawing->pick_set == nullptr)
        return KV_SELECT_NONE_STORED;
    // The store keeps a list of its own, so later changes to the pick set do not alter the stored
    // selection.
    kv_list copy = list_copy(drawing->pick_set);
    std::uint32_t key = 0;
    if (copy != nullptr)
        drawing->pick_store =
            list_keyed_add(drawing->pick_store, reinterpret_cast<std::uintptr_t>(copy), &key);
    // The key stays 0 when the copy or its registration failed; a stored selection has a nonzero
    // key.
    if (key == 0) {
        list_free(copy); // no memory: nothing stored
        return KV_SELECT_NONE_STORED;
    }
    if (id != nullptr)
        *id = static_cast<int>(key);
    return KV_SELECT_OK;
}

int pick_restore(kv_drawing* drawing, int id) {
    if (drawing == nullptr)
        return 1;
    if (id < 1)
        return KV_SELECT_BAD_ID;
    // The current picks go before the lookup, so an id that is not in the store still leaves the
    // pick set empty.
    pick_clear(drawing);
    pick_path_clear(drawing);
    const auto key = static_cast<std::uint32_t>(id);
    kv_list stored = reinterpret_cast<kv_list>(list_keyed_find(drawing->pick_store, key));
    // Restoring uses the id up: the list moves from the store to the pick set instead of being
    // copied, and a second restore with this id finds nothing. The lookup must come before this
    // removal.
    drawing->pick_store = list_keyed_remove(drawing->pick_store, key);
    if (stored == nullptr)
        return KV_SELECT_NONE_STORED;
    // Only elements that still lie in the hierarchy come back, in their stored order.
    kv_element_set reachable;
    collect_reachable(drawing->elements, KV_PICK_DEPTH, reachable);
    // Stored pointers are only looked up in the set of reachable elements, since an element may
    // have left the drawing after it was stored.
    stored = elem_list_drop_if(stored, [&reachable](kv_list_node* node) {
        if (reachable.count(pick_element_of(node)) != 0)
            return false;
        error_report(KV_ERR_DATABASE, "no path to element", KV_DRAWING);
        return true;
    });
    drawing->pick_set = stored;
    // When every stored element was dropped, the answer is the same as for an unknown id.
    return stored != nullptr ? KV_SELECT_OK : KV_SELECT_NONE_STORED;
}

int pick_set_combine(kv_drawing* drawing, int id_a, int id_b, int mode) {
    if (drawing == nullptr)
        return 1;
    if (id_a < 1 || id_b < 1)
        return KV_SELECT_NO_SELECTION;
    const kv_list a = reinterpret_cast<kv_list>(
        list_keyed_find(drawing->pick_store, static_cast<std::uint32_t>(id_a)));
    const kv_list b = reinterpret_cast<kv_list>(
        list_keyed_find(drawing->pick_store, static_cast<std::uint32_t>(id_b)));
    // Both lists are checked before the pick set is cleared, so a bad id leaves the current picks
    // alone. The two selections remain in the store and can be combined again.
    if (a == nullptr || b == nullptr)
        return KV_SELECT_NO_SELECTION;
    pick_clear(drawing);
    pick_path_clear(drawing);
    kv_element_set in_b;
    for (kv_list_node* node = b; node != nullptr; node = list_next(node))
        in_b.insert(pick_element_of(node));
    // The part taken from a comes in reverse order of a.
    const bool want_members = mode == KV_COMBINE_INTERSECT;
    // With a = 1, 2, 3, 4 and b = 3, 5, intersecting gives 3, the difference gives 2, 1 and any
    // other mode gives the union 2, 1, 3, 5.
    kv_list result = nullptr;
    for (kv_list_node* node = a; node != nullptr; node = list_next(node)) {
        kv_element* element = pick_element_of(node);
        if ((in_b.count(element) != 0) == want_members)
            result = list_push(result, pick_value_of(element));
    }
    // The union starts from the elements of a that b lacks, so shared ones are not added twice. b
    // is copied because the store still owns its nodes.
    if (mode != KV_COMBINE_INTERSECT && mode != KV_COMBINE_DIFFERENCE)
        result = list_append(result, list_copy(b));
    // An empty result comes after the clearing above, so nothing is picked then.
    if (result == nullptr)
        return KV_SELECT_NO_SELECTION;
    pick_add_list(drawing, result, 0);
    return KV_SELECT_OK;
}

int buffer_op(kv_drawing* drawing, int operation) {
    if (drawing == nullptr)
        return 1;
    switch (operation) {
    case 0: // clear
        if (drawing->buffer == nullptr)
            return KV_SELECT_NO_BUFFER;
        drawing->buffer = list_free(drawing->buffer);
        return KV_SELECT_OK;
    case 1: { // copy the pick set in front
        if (drawing->pick_set == nullptr)
            return KV_SELECT_NOTHING;
        kv_list copy = list_copy(drawing->pick_set);
        // The copied picks keep their order and end up on top: picks p1, p2 over buffer b1 give
        // p1, p2, b1.
        if (copy != nullptr)
            drawing->buffer = list_append(copy, drawing->buffer);
        return KV_SELECT_OK;
    }
    case 2: { // swap
        if (drawing->pick_set == nullptr && drawing->buffer == nullptr)
            return KV_SELECT_NOTHING;
        // The picks are restyled while they are still in the pick set, before their list becomes
        // the buffer.
        pick_restyle(drawing, drawing->pick_set, 1);
        const kv_list old_buffer = drawing->buffer;
        drawing->buffer = drawing->pick_set;
        // The nodes now belong to the buffer; the pick set must let go of them before the old
        // buffer is added, or both would share one list.
        drawing->pick_set = nullptr;
        pick_path_clear(drawing);
        // With an empty buffer the picks have still moved into it, leaving nothing picked,
        // although the status is KV_SELECT_NOTHING.
        if (old_buffer == nullptr)
            return KV_SELECT_NOTHING;
        pick_add_list(drawing, old_buffer, 1);
        return KV_SELECT_OK;
    }
    case 3: // paste
        if (drawing->buffer == nullptr)
            return KV_SELECT_NO_BUFFER;
        // A copy is added, so the buffer keeps its contents and can be pasted again.
        pick_add_list(drawing, list_copy(drawing->buffer), 1);
        return KV_SELECT_OK;
    case 4: { // pop
        if (drawing->buffer == nullptr)
            return KV_SELECT_NO_BUFFER;
        // The element is read before the pop, which takes its node off the stack.
        kv_element* top = pick_element_of(drawing->buffer);
        drawing->buffer = list_pop(drawing->buffer);
        pick_toggle_element(drawing, top, 0);
        return KV_SELECT_OK;
    }
    case 5: { // push the first picked element
        kv_element* first = pick_first_element(drawing);
        if (first == nullptr)
            return KV_SELECT_NOTHING;
        // The buffer gets its node before the element leaves the pick set, so a failed push cannot
        // lose the element. An unchanged head is the sign of that failure.
        const kv_list pushed = list_push(drawing->buffer, pick_value_of(first));
        if (pushed == drawing->buffer)
            return KV_SELECT_OK; // no node: the element stays picked
        drawing->buffer = pushed;
        take_first_picked(drawing);
        return KV_SELECT_OK;
    }
    case 6: { // append the first picked element at the bottom
        kv_element* first = pick_first_element(drawing);
        if (first == nullptr)
            return KV_SELECT_NOTHING;
        kv_list_node* added = list_insert_after(list_last(drawing->buffer), pick_value_of(first));
        if (added == nullptr)
            return KV_SELECT_OK; // no node: the element stays picked
        // An empty buffer has no last node to hang the new one on, so the added node becomes the
        // head; otherwise the head stays and only the tail grows.
        if (drawing->buffer == nullptr)
            drawing->buffer = added;
        take_first_picked(drawing);
        return KV_SELECT_OK;
    }
    default:
        return KV_SELECT_BAD_OPERATION;
    }
}

} // namespace kelvo
