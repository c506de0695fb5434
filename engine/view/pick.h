// The selection of a drawing: the pick set (the picked elements, the first one acted on), the
// pick path that locates the first picked element in the element hierarchy, walking through the
// hierarchy, inserting new elements where the path points, showing, deleting, restacking, moving,
// aligning and copying the picked elements, the blink list, and the one rule by which every
// structure that refers to elements lets go of an element that is freed.
//
// Every operation takes the drawing first. Operations that change the drawing mark it modified
// (clear its unchanged flag). Status answers: 1 no drawing, 50 nothing picked (sorting), 52
// nothing picked, 53 no element to go to, 54 nothing to undelete.
#pragma once

#include "engine/core/drawing.h"
#include "engine/core/element.h"
#include "engine/core/geometry.h"
#include "engine/core/list.h"

#include <cstdint>

namespace kelvo {

enum kv_pick_status : int {
    KV_PICK_OK = 0,
    KV_PICK_NO_DRAWING = 1,
    KV_PICK_BAD_CODE = 11,
    KV_PICK_NO_BLINKING = 16,
    KV_PICK_NOTHING_TO_SORT = 50,
    KV_PICK_NOTHING_PICKED = 52,
    KV_PICK_NO_ELEMENT = 53,
    KV_PICK_NOTHING_DELETED = 54,
};

// kv_pick_kind: what pick_inquire found.
enum kv_pick_kind : int {
    KV_PICK_KIND_NONE = 0,
    KV_PICK_KIND_ONE = 1,
    KV_PICK_KIND_ONE_LIST = 2,
    KV_PICK_KIND_MIXED = 4,
};

// The depth every path search of the engine uses.
inline constexpr int KV_PICK_DEPTH = 20;

// ---- The pick set (pick_set.cpp) -------------------------------------------------------------

// Element picked: with toggle set it leaves the pick set, restyled normal, 0; else nothing
// changes, 1. Not picked: linked in front and restyled for highlighting, 1.
int pick_toggle_element(kv_drawing* drawing, kv_element* element, int toggle);
// Takes the list over. Empty list: 0. On an empty pick set with copy 0 the list (without
// duplicates) becomes the pick set; otherwise every element not yet picked is added in the list's
// order before the earlier picked ones and the list's nodes are freed. Each added element is
// restyled for highlighting. 1.
int pick_add_list(kv_drawing* drawing, kv_list list, int copy);
// Restyles the picked elements normal, frees the pick set's nodes and the pick points; the path
// stays. 0.
int pick_clear(kv_drawing* drawing);
// The pick set itself; 1 when it is not empty, else 0.
int pick_get_list(const kv_drawing* drawing, kv_list* out);
// The number of picked elements; 0.
int pick_get_count(const kv_drawing* drawing, int* count);
// Rebuilds the pick set in reverse drawing order, or in drawing order with reverse set; picked
// elements not met in the hierarchy leave it. 50 nothing picked, 53 no elements, else 0.
int pick_sort_view(kv_drawing* drawing, int reverse);
// Restyles the list's elements for the view: type 0 the view's default highlight type, 1
// normal. Paints nothing; nothing without view.
void pick_restyle(kv_drawing* drawing, kv_list list, int highlight_type);

// ---- The pick path (pick_path.cpp) -----------------------------------------------------------

// The stack itself; each answers 1 unless stated.
int pick_path_clear(kv_drawing* drawing);
// 0 when no entry can be had.
int pick_path_push(kv_drawing* drawing, kv_list_node* node, int* depth);
// Drops the head; the new head's node and depth. 0 (node null, depth 0) when the path was empty
// or becomes empty.
int pick_path_pop(kv_drawing* drawing, kv_list_node** node, int* depth);
int pick_path_replace_head(kv_drawing* drawing, kv_list_node* node, int* depth);
int pick_path_head(const kv_drawing* drawing, kv_list_node** node, int* depth);
int pick_path_next_sibling(const kv_drawing* drawing, kv_list_node** node, int* depth);
// 1 when something is picked and the path's head holds the first picked element.
int pick_path_is_current(const kv_drawing* drawing);

// Keeps a current path; else finds the first picked element at the top level, then up to the
// maximum depth. 1 found; 0 nothing picked or not found (reported as "no path to element").
int pick_path_build(kv_drawing* drawing, int max_depth, int type_filter, int type);
// The current element's container (null at the top), the list it lies in, its node and itself.
// 0 with every output null when there is no path.
int pick_path_level(kv_drawing* drawing, kv_element** parent, kv_list* parent_list,
                    kv_list_node** node, kv_element** element);
// Unlinks the current element from its list (not freed) and clears the path; 1 with the element,
// 0 with null when it is not found.
int pick_unlink_current(kv_drawing* drawing, kv_element** element);

// Links a new element in where the path points: into an empty level or frame (a picture without
// file) that is current, else right after the current element, else at the end of the element
// list. It is projected, the drawing marked modified and the element becomes the only picked
// one. 1; 0 (nothing changes, the element stays the caller's) when no list node can be had.
int drawing_insert_element(kv_drawing* drawing, kv_element* element);
// Inserts the first element as drawing_insert_element does and links the list's further nodes
// right after it; all are picked, projected and restyled for highlighting (nothing painted).
// The list's nodes belong to the drawing afterwards. 0 for an empty list, else 1.
int pick_insert_list(kv_drawing* drawing, kv_list list);

// The walk: after a successful step (0) the reached element is the only picked element, its type,
// mask and path depth are handed out. 53 with type -1, mask 0, depth 0 when there is no element
// to go to.
int pick_first(kv_drawing* drawing, int* type, std::uint32_t* mask, int* depth);
int pick_next(kv_drawing* drawing, int* type, std::uint32_t* mask, int* depth);
int pick_prev(kv_drawing* drawing, int* type, std::uint32_t* mask, int* depth);
int pick_down(kv_drawing* drawing, int* type, std::uint32_t* mask, int* depth);
int pick_up(kv_drawing* drawing, int* type, std::uint32_t* mask, int* depth);

// The path depth, the first picked element's type and mask, and the kind (also kept in the
// drawing). Nothing picked: kind 0, type -1, mask 0, 52; else 0.
int pick_inquire(kv_drawing* drawing, int* depth, int* type, std::uint32_t* mask, int* kind);

// ---- Showing the picked elements (pick_show.cpp) ---------------------------------------------
// Each answers 1 without drawing, 52 with nothing picked (unless stated), else 0.

int pick_draw(kv_drawing* drawing);
int pick_undraw(kv_drawing* drawing);
int pick_highlight(kv_drawing* drawing);
int pick_update(kv_drawing* drawing);
// 0 also with nothing picked.
int pick_set_highlight(kv_drawing* drawing, int type);
int pick_set_visible(kv_drawing* drawing, int value);
// Phase 1, the window shown, one second's pause, phase 2, the window shown; 0 also with nothing
// picked.
int pick_blink(kv_drawing* drawing);
int pick_draw_handles(kv_drawing* drawing);
// Value 1 puts the picked elements into the blink list, any other takes them out and shows them.
int pick_set_blinking(kv_drawing* drawing, int value);
// One blink step; 0.
int drawing_dyna_blink(kv_drawing* drawing);
// Collects every blinking element into the blink list; 0, or 16 when the list stays empty.
int drawing_dyna_blink_init(kv_drawing* drawing);
// The view's base buffer cleared and rendered with both lists (without the picked elements when
// all is 0), the target kept; 0.
int drawing_render_base(kv_drawing* drawing, int all);
// The window area of the box copied back from the base buffer, the picked elements painted over
// it; 0.
int pick_restore_area(kv_drawing* drawing, const kv_point& first, const kv_point& second);

// ---- Editing the picked elements (pick_edit.cpp) ---------------------------------------------

int pick_delete(kv_drawing* drawing);
int pick_undelete(kv_drawing* drawing);
// Destroys every picked element that is found in the hierarchy; 0 also for an empty pick set.
int pick_kill(kv_drawing* drawing);
// Selector 1 to the end of its list (on top), any other to the front.
int pick_restack(kv_drawing* drawing, int selector);
int pick_config(kv_drawing* drawing);
int pick_translate(kv_drawing* drawing, double dx, double dy);
int pick_transform(kv_drawing* drawing, const kv_matrix& m);
int pick_align(kv_drawing* drawing, int code);
int pick_copy_translate(kv_drawing* drawing, double dx, double dy);
int pick_copy_transform(kv_drawing* drawing, const kv_matrix& m);
// The offset that aligns the box to the reference box by the code (1 left, 2 right, 3
// horizontal centres, 4 upper, 8 lower edges, 12 vertical centres); 11 and (0, 0) for another
// code.
int pick_align_offset(const kv_rect& reference, const kv_rect& box, kv_vector* offset, int code);

// ---- References to elements (pick_refs.cpp) --------------------------------------------------

// Adds an entry in front of the pick-point list; 1, 0 without memory.
int pick_point_entry_add(kv_drawing* drawing, kv_element* element, kv_point* point);
// Frees the entries and nodes of the pick-point list.
void pick_points_free(kv_drawing* drawing);
// The point of an entry node.
kv_point* pick_point_entry_point(const kv_list_node* node);

// Called right before an element of the drawing is freed (after it was unlinked): the element
// and everything contained in it at any depth leave the pick set, the undelete list, the blink
// list, the element buffer, every stored pick set (a set left empty leaves the store with its id)
// and the pick points; the pick path is cleared.
void pick_purge_element(kv_drawing* drawing, kv_element* element);

} // namespace kelvo
