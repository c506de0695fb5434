// The structures of a drawing that refer to elements they do not own (pick set, pick path,
// stored pick sets, element buffer, undelete list, blink list, pick points) and the one rule by
// which they let go of an element that is about to be freed.
#include "engine/view/pick.h"
#include "engine/view/pick_internal.h"
#include "engine/view/state.h"

#include "engine/core/device/view.h"

#include <new>
#include <vector>

namespace kelvo {

namespace {

kv_pick_point* entry_of(const kv_list_node* node) {
    return reinterpret_cast<kv_pick_point*>(list_value(node));
}

void entry_free(std::uintptr_t value) {
    delete reinterpret_cast<kv_pick_point*>(value);
}

} // namespace

int pick_point_entry_add(kv_drawing* drawing, kv_element* element, kv_point* point) {
    if (drawing == nullptr)
        return 0;
    auto* entry = new (std::nothrow) kv_pick_point{element, point};
    if (entry == nullptr)
        return 0;
    const kv_list pushed = list_push(drawing->pick_points, reinterpret_cast<std::uintptr_t>(entry));
    if (pushed == drawing->pick_points) {
        delete entry;
        return 0;
    }
    drawing->pick_points = pushed;
    return 1;
}

void pick_points_free(kv_drawing* drawing) {
    if (drawing != nullptr)
        drawing->pick_points = list_free_each(drawing->pick_points, &entry_free);
}

kv_point* pick_point_entry_point(const kv_list_node* node) {
    const kv_pick_point* entry = entry_of(node);
    return entry != nullptr ? entry->point : nullptr;
}

void pick_collect_with_contents(const kv_element* element, kv_element_set& set) {
    std::vector<const kv_element*> pending{element};
    while (!pending.empty()) {
        const kv_element* e = pending.back();
        pending.pop_back();
        if (e == nullptr || !set.insert(e).second)
            continue;
        kv_list contents = nullptr;
        elem_get_sublist(e, &contents, 0, 0);
        for (kv_list_node* node = contents; node != nullptr; node = list_next(node))
            pending.push_back(pick_element_of(node));
    }
}

kv_element_set pick_elements_of(kv_list list) {
    kv_element_set set;
    for (kv_list_node* node = list; node != nullptr; node = list_next(node))
        set.insert(pick_element_of(node));
    return set;
}

kv_list pick_list_remove_members(kv_list list, const kv_element_set& set) {
    if (set.empty())
        return list;
    return elem_list_drop_if(
        list, [&set](kv_list_node* node) { return set.count(pick_element_of(node)) != 0; });
}

void pick_forget_elements(kv_drawing* drawing, const kv_element_set& set) {
    if (drawing == nullptr || set.empty())
        return;
    drawing->blink_list = pick_list_remove_members(drawing->blink_list, set);
    drawing->buffer = pick_list_remove_members(drawing->buffer, set);
    // Stored pick sets: a set that becomes empty by this leaves the store with its id.
    drawing->pick_store = elem_list_drop_if(drawing->pick_store, [&set](kv_list_node* outer) {
        const auto inner = reinterpret_cast<kv_list>(list_value(outer));
        const kv_list kept = pick_list_remove_members(inner, set);
        list_value_set(outer, reinterpret_cast<std::uintptr_t>(kept));
        return kept == nullptr && inner != nullptr;
    });
}

void pick_purge_elements(kv_drawing* drawing, const kv_element_set& set) {
    if (drawing == nullptr)
        return;
    pick_path_clear(drawing);
    if (set.empty())
        return;
    drawing->pick_set = pick_list_remove_members(drawing->pick_set, set);
    drawing->undelete = pick_list_remove_members(drawing->undelete, set);
    pick_forget_elements(drawing, set);
    // Pick points of these elements.
    drawing->pick_points = elem_list_drop_if(drawing->pick_points, [&set](kv_list_node* node) {
        kv_pick_point* entry = entry_of(node);
        if (entry == nullptr || set.count(entry->element) == 0)
            return false;
        delete entry;
        return true;
    });
    // The input state of the drawing's view lets go of its hit element.
    if (kv_state* state = view_ctx_state_get(drawing->view);
        state != nullptr && state->hit.element != nullptr && set.count(state->hit.element) != 0)
        state_forget_element(state, state->hit.element);
}

void pick_purge_element(kv_drawing* drawing, kv_element* element) {
    if (drawing == nullptr)
        return;
    kv_element_set set;
    pick_collect_with_contents(element, set);
    pick_purge_elements(drawing, set);
}

} // namespace kelvo
