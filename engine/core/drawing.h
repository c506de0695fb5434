// The drawing object: the persisted head, the drawing's own texts and fixed snap points, its
// element lists, and the run-time state the view, selection and input layers keep per drawing.
//
// A drawing owns its element list and background list with their elements, its texts and snap
// points, and the nodes of its pick structures; the pick structures only refer to elements of the
// element hierarchy and never own them. The view is attached, not owned.
#pragma once

#include "engine/core/date.h"
#include "engine/core/display_filter.h"
#include "engine/core/geometry.h"
#include "engine/core/list.h"

#include <cstdint>

namespace kelvo {

struct kv_element;
struct kv_spatial_index;
struct kv_view;

// The persisted head: what the "nd", "dd", "sd", "ad" and "gd" records and the 104-byte head of
// binary files store. String lengths agree with their strings: a null string has length 0.
struct kv_drawing_head {
    std::int16_t version = 4;     // set to 4 by every write
    std::int16_t sub_version = 0; // set to 0 by every write
    std::int16_t stored_a = 1;    // first value of "sd": kept and written, not interpreted
    std::int16_t stored_c = 0;    // third value of "sd"
    std::int32_t symbol_code = 0; // second value of "ad": the code of a symbol made from the file
    std::int32_t stored_b = 0;    // second value of "sd"
    std::int32_t bg_color = 0;    // first value of "ad": view background colour index 0..127
    std::uint8_t dir_length = 0;  // directory length modulo 256
    std::uint8_t file_length = 0; // file-name length modulo 256
    std::uint8_t name_length = 0; // the drawing's own name, at most 255 bytes
    std::int16_t info_length = 0; // the info text, 0..32767 bytes
    std::uint8_t stored_byte = 0; // binary head only: kept and written, not interpreted
    std::uint16_t stored_word = 0;
    kv_date created{};   // set by drawing_new
    kv_date modified{};  // set by every write; the creation date before the first write
    double unit_x = 1.0; // 1.0 or 2.54
    double unit_y = 1.0;
    double stored_d = 0.0; // "gd": kept and written, not interpreted
    double stored_e = 0.0;
    kv_rect bounds{0.0, 0.0, 297.0, 210.0}; // x1, y1, x2, y2; y2 below y1: y axis down
};

// The grid of a drawing.
struct kv_grid_settings {
    double origin_x = 0.0;
    double origin_y = 0.0;
    double step_x = 5.0; // greater than 0
    double step_y = 5.0;
    std::uint16_t color = 1;  // its low byte is the grid element's line colour
    std::int16_t type = 1;    // 1 dots, 2 lines
    std::int16_t limit = 100; // most grid steps across the drawing; below 1 counts as 1
    std::int16_t shown = 0;
};

// The fixed snap points: at most 255 world points in one heap array (null when count is 0).
struct kv_snap_points {
    std::uint8_t count = 0;
    kv_point* points = nullptr;
};

inline constexpr int KV_SNAP_POINTS_MAX = 255;

// The pick structures: lists of elements (or of list nodes, for the path) that never own them.
using kv_pick_set = kv_list;      // the picked elements; the first is the one acted on
using kv_pick_path = kv_list;     // nodes from the current element up to the top level
using kv_pick_buffer = kv_list;   // the element buffer, used as a stack
using kv_pick_store = kv_list;    // stored pick sets: keyed by id, each value a kv_list
using kv_pick_points = kv_list;   // kv_pick_point entries, owned by the list
using kv_undelete_list = kv_list; // the last deleted pick set
using kv_pick_type = std::uint32_t;

// An entry of the pick-point list: the element whose point storage holds the point, and the
// point itself. The list owns its entries; freeing the drawing frees them.
struct kv_pick_point {
    kv_element* element;
    kv_point* point;
};

inline constexpr kv_pick_type KV_PICK_TYPE_DEFAULT = 10;

// Store formats: the encoding of the last read or write.
enum kv_store_format : int {
    KV_FORMAT_ASCII = 0,
    KV_FORMAT_BINARY = 1,
    KV_FORMAT_COMPACT = 2,
};

struct kv_drawing {
    kv_drawing_head head;
    char* directory = nullptr; // the directory last read from or written to
    char* file_name = nullptr;
    char* name = nullptr; // name_length bytes and a NUL
    char* info = nullptr; // info_length bytes and a NUL; free text of the application
    kv_snap_points snap;
    kv_list blink_list = nullptr; // elements that blink
    std::int32_t blink_counter = 0;
    std::int32_t blink_phase = 1; // 1 or 2
    std::int32_t unchanged = 0;   // 1 after a read or a complete write; every edit clears it
    std::int32_t store_format = KV_FORMAT_ASCII;
    kv_list background = nullptr; // drawn before the elements (the grid element); owned
    kv_list elements = nullptr;   // in drawing order; owned
    // A node of `elements` at or before its last one, or null: where drawing_elements_last
    // starts its walk. Whatever unlinks or frees a node of `elements` goes through
    // drawing_elements_unlinking or drawing_elements_set first, so it never dangles.
    kv_list_node* elements_end = nullptr;
    kv_undelete_list undelete = nullptr;
    kv_pick_set pick_set = nullptr;
    kv_pick_path pick_path = nullptr;
    kv_pick_buffer buffer = nullptr;
    kv_pick_store pick_store = nullptr;
    kv_pick_points pick_points = nullptr;
    std::int32_t pick_depth = 0;
    std::int32_t pick_kind = 0; // 1 one element, 2 several of one list, 4 of different lists
    kv_pick_type pick_type = KV_PICK_TYPE_DEFAULT;
    kv_rect snap_box{-5.0, -5.0, 5.0, 5.0}; // snap distance d as (-d, -d, d, d)
    kv_grid_settings grid;
    kv_display_filter filter; // every criterion "any", action and mode 0 until first set
    // elem_pick_bar_serial() when a filter last made every element pickable; 0 never.
    std::uint64_t all_pickable_serial = 0;
    // Pick filters by kind held back (drawing_pick_hold): the kinds made not pickable and the
    // kinds made pickable at run time, one bit (1 << type) each.
    std::uint32_t held_off = 0;
    std::uint32_t held_on = 0;
    kv_rect view_window{0.0, 0.0, 297.0, 210.0}; // the world rectangle the view shows
    kv_view* view = nullptr;                     // attached, not owned
    std::int32_t needs_redraw = 0;
    // The grid of the top-level element bounds the searches by position take their candidates
    // from (spatial_index.h); owned, made when first needed.
    kv_spatial_index* index = nullptr;
};

// Status answers of the drawing operations.
enum kv_drawing_status : int {
    KV_DRAWING_OK = 0,
    KV_DRAWING_MISSING = 1,
    KV_DRAWING_NOT_WRITABLE = 3,
    KV_DRAWING_BAD_FORMAT = 37,
    KV_DRAWING_NO_NAME = 45,
};

// A new drawing with the defaults: head as above with today's date as creation and modification
// date, unchanged flag 0. Null when memory runs out.
kv_drawing* drawing_new();

// Frees the element and background lists with their elements, the nodes of the pick path, pick
// set, pick points, element buffer, blink list and undelete list, the stored pick sets, the
// texts, the snap points and the object. 1 for a null drawing, else 0.
int drawing_free(kv_drawing* drawing);

// A new object that continues the drawing: bounds, background colour, directory and file name,
// info text, store format, background list, pick-type bits, snap box, grid, view window and view
// move over; everything else (elements, name, snap points, unit factors, stored values, symbol
// code, selections) starts from the defaults. The new object is unchanged (1); the old one is
// freed. When the new object cannot be made, null is answered and the old one is left as it was.
kv_drawing* drawing_renew(kv_drawing* drawing);

// Holds back a pick filter that acts by element kind alone (every other criterion "any") and
// answers 1; 0 for any other filter, which is then to be walked after drawing_pick_settle. A held
// filter is walked when something needs it (elem_pick_settle), in one walk with the filters held
// with it; a run of held filters that ends with every element pickable, in a drawing whose
// elements all were and have stayed so, is dropped without a walk.
int drawing_pick_hold(kv_drawing* drawing, const kv_display_filter& filter);
// Walks the filters a drawing holds back, if any.
void drawing_pick_settle();
// Forgets the filters held back, unwalked: for a reset of the engine.
void drawing_pick_forget();

// Rebuilds every element of the element list that has an outside source (elem_list_config).
// 1 for a null drawing, else 0.
int drawing_config(kv_drawing* drawing);

// Frees the directory and file name and stores copies of the given non-empty ones (either may be
// null). 0 when at least one was stored; 45 when neither was (null, empty or out of memory); 1
// for a null drawing.
int drawing_set_name(kv_drawing* drawing, const char* directory, const char* file_name);

// The last node of the element list, null when it is empty. The walk starts at the remembered
// node and remembers the last one, so appending element after element costs constant time each.
kv_list_node* drawing_elements_last(kv_drawing* drawing);

// A new node holding the value behind the element list's last node; answers it, null when no
// node can be had (the list is then unchanged).
kv_list_node* drawing_elements_add(kv_drawing* drawing, std::uintptr_t value);

// Links the list behind the element list's last node; the list's nodes belong to the element
// list afterwards. Costs the list's length, not the element list's.
void drawing_elements_append(kv_drawing* drawing, kv_list list);

// Called before the node holding the value is unlinked from the element list or freed: the
// remembered node is forgotten when it is that node, and the edit is counted for the element.
void drawing_elements_unlinking(kv_drawing* drawing, std::uintptr_t value);

// Replaces the element list as a whole (nothing is freed); the remembered node is forgotten.
void drawing_elements_set(kv_drawing* drawing, kv_list list);

// Test support: the next drawing_new fails (once).
void drawing_test_fail_next_new();

} // namespace kelvo
