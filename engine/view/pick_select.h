// Selecting by criteria (a rectangle, a name or name pattern, an id, the element nearest to or
// containing a view position, a layer, a group, an association, everything), levels made of,
// dissolved into and moved among the picked elements, stored selections and their combinations,
// and the element buffer used as a stack beside the pick set.
//
// Every operation takes the drawing first and answers 1 without drawing. Found elements are added
// to the pick set, which is not cleared first unless stated.
#pragma once

#include "engine/core/attribs.h"
#include "engine/core/drawing.h"
#include "engine/core/geometry.h"
#include "engine/core/klv_asso.h"

#include <cstdint>

namespace kelvo {

enum kv_select_status : int {
    KV_SELECT_OK = 0,
    KV_SELECT_NO_LEVEL = 8,         // inconsistent or mixed selection, or the level not made
    KV_SELECT_TOO_MANY_POINTS = 10, // a level with more than 255 reference points to save
    KV_SELECT_BAD_OPERATION = 11,   // buffer operation outside 0..6
    KV_SELECT_BUFFER_EMPTY = 17,    // pick_move_level without buffered elements
    KV_SELECT_BAD_ID = 25,          // stored-selection id below 1
    KV_SELECT_NO_NAME = 41,         // no element matches the name
    KV_SELECT_NOT_A_LEVEL = 48,     // the first picked element holds no valid contents
    KV_SELECT_NONE_STORED = 50,     // nothing picked to store, or nothing left after restoring
    KV_SELECT_NOTHING = 52,         // nothing picked or nothing found
    KV_SELECT_NO_BUFFER = 54,       // empty buffer
    KV_SELECT_NO_SELECTION = 56,    // stored selection missing, or an empty combination
    KV_SELECT_BAD_MODE = 999,
};

// How deep the layer search enters levels.
inline constexpr int KV_SELECT_LAYER_DEPTH = 20;
// Combination modes of pick_set_combine; any other mode unites.
inline constexpr int KV_COMBINE_INTERSECT = 64;
inline constexpr int KV_COMBINE_DIFFERENCE = 128;

// ---- Selecting (pick_select.cpp) --------------------------------------------------------------

// The pickable elements whose bounds lie inside (mode 0) or overlap (other modes) the rectangle
// spanned by the corners; 0 when one was found, else 52.
int pick_by_box(kv_drawing* drawing, double x1, double y1, double x2, double y2, int mode);
// Mode above 1: 999. Every valid top-level element becomes picked in list order; 0, or 52.
int pick_all(kv_drawing* drawing, int mode);
// The first valid element with the id (levels entered while depth allows) is added; 0, or 52.
int pick_by_id(kv_drawing* drawing, std::uint32_t id, int depth);
// Set flag 0: the element named by the path is toggled (0 picked afterwards, else 41). Set flag
// 1: "$PICK" alone (0 when something is picked, else 41), "$PICK" and the level delimiter and a
// pattern searched inside the picked elements (they stay picked), or a pattern over the drawing
// (0 when something matched, else 41).
int pick_by_name(kv_drawing* drawing, const char* name, int set_flag);
// The element nearest to the device point within the snap box is toggled; 0 found, else 52. At
// depth 1 the search honours the pick filters the drawing holds back without walking them.
int pick_nearest(kv_drawing* drawing, int x, int y, int depth, int all);
// The two elements a snap to an intersection takes, in one walk: the nearest to the device point
// at depth 1 as pick_nearest finds it, and the one it finds next while the first is not
// pickable. Each found is toggled, the first first; 0 when both were found, else 52.
int pick_nearest_pair(kv_drawing* drawing, int x, int y);
// The element containing the device point is toggled; 0 when it is picked afterwards, else 52.
int pick_inside(kv_drawing* drawing, int x, int y, int depth, int all);
// The elements of the layer, levels entered down to depth 20; 0, or 52.
int pick_by_layer(kv_drawing* drawing, int layer);
// Nothing picked: the top-level elements of the group; else the group inside the first picked
// level (52 when it is no level with valid contents); 0, or 52.
int pick_by_group(kv_drawing* drawing, int group);
// The elements whose association of the number passes the test with the value; 0, or 52.
int pick_by_assoz(kv_drawing* drawing, int number, kv_asso_test test, std::uintptr_t value);

// ---- Levels (pick_level.cpp) --------------------------------------------------------------------

// Groups the picked elements, which must lie in one list, into a new level at the place of the
// first of them; the level becomes the only picked element. 52 nothing picked, 8 mixed lists or
// no level made (nothing changed), else 0.
int pick_create_level(kv_drawing* drawing, std::uint16_t layer, std::uint16_t group,
                      std::uint32_t id, int count, const kv_point* points,
                      const kv_attribs* attribs);
// Replaces each picked level by its contents at its place; the contents become picked. 52, or 0.
int pick_dissolve_level(kv_drawing* drawing);
// Moves the buffered elements to the first picked element: into it when it is an empty level or
// picture, else after it. They become the pick set, the buffer is emptied. 52, 17, or 0.
int pick_move_level(kv_drawing* drawing);
// Writes the contents of the first picked level as a drawing file of its own, its reference
// points as snap points and its mask as symbol code. 52 nothing picked, 48 no valid contents,
// 10 more than 255 reference points (nothing written), else the answer of drawing_write.
int pick_save_level(kv_drawing* drawing, const char* directory, const char* file_name, int format);

// ---- Stored selections and the buffer (pick_store.cpp)
// -------------------------------------------

// A copy of the pick set under the smallest free id from 1 (*id, -1 first); 50 nothing picked.
int pick_store(kv_drawing* drawing, int* id);
// The stored selection leaves the store and becomes the pick set, without the elements no longer
// in the hierarchy. 25 id below 1; 0 when something is picked afterwards, else 50.
int pick_restore(kv_drawing* drawing, int id);
// Intersection (64), difference (128) or union (other modes) of two stored selections becomes
// the pick set; both stay stored. 56 when either is missing (the pick set kept) or the result is
// empty (nothing picked), else 0.
int pick_set_combine(kv_drawing* drawing, int id_a, int id_b, int mode);
// Buffer operations: 0 clear, 1 copy the pick set in front, 2 swap with the pick set, 3 paste
// into the pick set, 4 pop into the pick set, 5 push the first picked element, 6 append it at
// the bottom. 11 for another operation.
int buffer_op(kv_drawing* drawing, int operation);

} // namespace kelvo
