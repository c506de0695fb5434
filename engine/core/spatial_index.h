// A uniform grid over the bounds of a drawing's top-level elements, from which the searches by
// position (the nearest element, the snaps of the pointer, the hit under the pointer) take their
// candidates instead of walking the whole element list.
//
// The grid is an accelerator, never the truth: a search meets its candidates in list order and
// applies its own rules to each, so it chooses what the walk of the whole list would choose. A
// candidate set holds every element whose bounds, as the search computes them, can meet the
// asked area: elements whose bounds depend on the view (texts and what holds or draws texts) are
// candidates of every search, like elements of very large or unusable bounds.
//
// The grid is made when a search first needs it and made again after anything changed that may
// move an element's bounds or change the element list: every such change counts one edit
// (elem_note_edit), and a grid made at another count is not used. Making it costs one walk.
#pragma once

#include "engine/core/element.h"
#include "engine/core/geometry.h"
#include "engine/core/list.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvo {

struct kv_drawing;
struct kv_spatial_index;

// The number of edits so far; see elem_note_edit.
extern std::uint64_t kv_edit_serial;

// Counts a change that may move the bounds of an element or change a list of elements: a
// geometry, attribute or contents change, an element made, copied or freed, an element list
// relinked, a drawing marked modified.
inline void elem_note_edit() {
    ++kv_edit_serial;
}

// Where a search meets its elements: the list, or the candidates a grid answered for the area,
// in list order.
struct kv_elem_source {
    kv_list list = nullptr;
    const std::vector<kv_element*>* candidates = nullptr; // null: the whole list
    kv_rect area{};                                       // what the candidates cover

    kv_elem_source(kv_list l) : list(l) {} // NOLINT(google-explicit-constructor)
    kv_elem_source(kv_list l, const std::vector<kv_element*>* c, const kv_rect& a)
        : list(l), candidates(c), area(a) {}

    // True when the candidates hold every element whose bounds meet the box (either corner
    // order).
    bool covers(const kv_rect& box) const;

    // Calls visit(element) for each element in list order while it answers true.
    template <class Visit>
    void each(Visit visit) const {
        if (candidates != nullptr) {
            for (kv_element* e : *candidates)
                if (!visit(e))
                    return;
            return;
        }
        for (kv_list_node* node = list; node != nullptr; node = list_next(node))
            if (!visit(reinterpret_cast<kv_element*>(list_value(node))))
                return;
    }
};

// The elements of the drawing's element list that a search of the area (either corner order)
// must meet: the grid's candidates when the grid serves, else the whole list. The answer stays
// good until the next call for the drawing or the next edit.
kv_elem_source drawing_candidates(kv_drawing* drawing, const kv_rect& area);

// Frees the drawing's grid (null is fine).
void spatial_index_free(kv_spatial_index* index);

// Whether searches use grids at all, and from how many elements on a drawing gets one; for
// tests, which compare the searches with and without grids.
void spatial_index_configure(bool enabled, std::size_t min_elements);
// The defaults: enabled, from 512 elements on.
void spatial_index_reset();

} // namespace kelvo
