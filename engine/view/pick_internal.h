// Helpers the selection's sources share.
#pragma once

#include "engine/core/drawing.h"
#include "engine/core/elem_search.h"
#include "engine/core/element.h"
#include "engine/core/list.h"

#include <cstdint>
#include <unordered_set>

namespace kelvo {

using kv_element_set = std::unordered_set<const kv_element*>;

inline kv_element* pick_element_of(const kv_list_node* node) {
    return reinterpret_cast<kv_element*>(list_value(node));
}

inline std::uintptr_t pick_value_of(const kv_element* element) {
    return reinterpret_cast<std::uintptr_t>(element);
}

// The first picked element, null when nothing is picked.
inline kv_element* pick_first_element(const kv_drawing* drawing) {
    return pick_element_of(drawing->pick_set);
}

// 1 without drawing, 52 with nothing picked, -1 when there is a selection to work on.
inline int pick_precondition(const kv_drawing* drawing) {
    if (drawing == nullptr)
        return 1;
    return drawing->pick_set == nullptr ? 52 : -1;
}

// The elements of the list as a set.
kv_element_set pick_elements_of(kv_list list);

// Adds the element and everything contained in it at any depth, deleted elements included.
void pick_collect_with_contents(const kv_element* element, kv_element_set& set);

// Removes every member of the set from the blink list, the element buffer and the stored pick
// sets (a stored set left empty leaves the store with its id).
void pick_forget_elements(kv_drawing* drawing, const kv_element_set& set);

// Removes every member of the set from the drawing's seven reference structures and clears the
// pick path (pick_purge_element for many elements at once, in one pass over each structure).
void pick_purge_elements(kv_drawing* drawing, const kv_element_set& set);

// Frees every node of the list whose element is in the set; answers the new head.
kv_list pick_list_remove_members(kv_list list, const kv_element_set& set);

} // namespace kelvo
