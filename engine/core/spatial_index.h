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
// The grid is made when a search first needs it. Every change that may move an element's bounds
// or change an element list counts one edit and says what it did (elem_note). The next search
// brings the grid up to date in place when the edits since it are ones it can follow: changed
// bounds of elements, elements added at the end of the list, elements unlinked or freed, up to
// KV_EDIT_LOG edits. After any other edit the grid is made again, which costs one walk.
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

// What an edit did, as far as the grids of element bounds care.
enum class kv_edit_kind : std::uint8_t {
    any,       // anything at all: a grid made before it is made again
    shape,     // the element's bounds may have changed; no list changed
    created,   // the element was made or copied; it is in no list yet
    freed,     // the element is being freed (after it left every list)
    added,     // the element was linked at the end of the drawing's element list
    unlinking, // the element is about to leave the drawing's element list
};

// One edit: its kind, the element and, for list changes, the drawing.
struct kv_edit_note {
    kv_edit_kind kind = kv_edit_kind::any;
    const void* drawing = nullptr;
    const kv_element* element = nullptr;
};

// The last edits, by their number modulo the size, so that a grid made a few edits ago can be
// brought up to date in place instead of being made again.
constexpr std::size_t KV_EDIT_LOG = 4096;
extern kv_edit_note kv_edit_log[KV_EDIT_LOG];

// The number of edits so far.
extern std::uint64_t kv_edit_serial;

inline void elem_note(kv_edit_kind kind, const kv_element* element, const void* drawing = nullptr) {
    kv_edit_log[++kv_edit_serial % KV_EDIT_LOG] = {kind, drawing, element};
}

// Counts a change that may move the bounds of any element or change any list of elements in
// ways not told apart: a drawing marked modified, a list relinked or replaced.
inline void elem_note_edit() {
    elem_note(kv_edit_kind::any, nullptr);
}

// Counts a change of the element's geometry, attributes or contents.
inline void elem_note_shape(const kv_element* element) {
    elem_note(kv_edit_kind::shape, element);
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

// How many grids were made and how many times one was brought up to date in place so far; for
// tests, which make sure that both happen.
struct kv_spatial_index_counts {
    std::uint64_t made = 0;
    std::uint64_t followed = 0;
};
kv_spatial_index_counts spatial_index_counts();

} // namespace kelvo
