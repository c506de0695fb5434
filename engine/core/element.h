// The element record and every operation on an element that does not depend on its type.
//
// An element is a common head (type, state flags, layer, group, id, filter mask, name and stored
// associations) and three parts owned by the record: the primitive part (geometry), the attribute
// part (look) and the display part (device-space data for a view). Everything about the parts
// goes through the rows of the element's column in the operation tables (elem_ops.h).
//
// Null elements are accepted everywhere: an operation on null does nothing and answers its empty
// value (0, null, 0.0, 1.7e38 for a distance, the empty rectangle for bounds) unless its comment
// says otherwise. "Valid" means flag KV_FLAG_VALID; "shown" means none of KV_FLAGS_NOT_SHOWN.
#pragma once

#include "engine/core/dyna.h"
#include "engine/core/element_types.h"
#include "engine/core/geometry.h"
#include "engine/core/list.h"
#include "engine/core/part_pool.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace kelvo {

struct kv_attribs;
struct kv_display_filter;
struct kv_view;

// kv_element_flags: the element's 16 state bits.
enum kv_element_flags : std::uint16_t {
    KV_FLAG_VALID = 0x0001,           // not deleted; generic operations skip elements without it
    KV_FLAG_NOT_CHANGEABLE = 0x0002,  // stored
    KV_FLAG_NOT_MODIFIABLE = 0x0004,  // stored
    KV_FLAG_NOT_COMPUTABLE = 0x0080,  // the display part could not be computed
    KV_FLAG_RT_BLINKING = 0x0100,     // run-time copy of 0x1000, set by the display filter
    KV_FLAG_RT_NOT_PICKABLE = 0x0200, // run-time copy of 0x2000
    KV_FLAG_HIDE_DEFERRED = 0x0400,   // hide after the next redraw; never stored
    KV_FLAG_RT_HIDDEN = 0x0800,       // run-time copy of 0x8000
    KV_FLAG_BLINKING = 0x1000,        // stored; taken over from files only
    KV_FLAG_NOT_PICKABLE = 0x2000,    // stored
    KV_FLAG_HAS_DYNA = 0x4000,        // set exactly while the element has a dynamics container
    KV_FLAG_HIDDEN = 0x8000,          // stored
};

// Derived tests: shown = none of KV_FLAGS_NOT_SHOWN, pickable = none of KV_FLAGS_NOT_PICKABLE,
// blinking = any of KV_FLAGS_BLINKING. The run-time bits are never stored.
inline constexpr std::uint16_t KV_FLAGS_NOT_SHOWN = 0x8880;
inline constexpr std::uint16_t KV_FLAGS_NOT_PICKABLE = 0x2200;
inline constexpr std::uint16_t KV_FLAGS_BLINKING = 0x1100;
inline constexpr std::uint16_t KV_FLAGS_RUN_TIME = 0x0F00;

// kv_element_state: the state codes of the state setters and getters.
enum kv_element_state : int {
    KV_STATE_SHOWN = 1,
    KV_STATE_NOT_PICKABLE = 2,
    KV_STATE_PICKABLE = 4,
    KV_STATE_BLINKING = 8,
    KV_STATE_NOT_BLINKING = 16,
    KV_STATE_CHANGEABLE = 32,
    KV_STATE_NOT_CHANGEABLE = 64,
    KV_STATE_NOT_MODIFIABLE = 128,
    KV_STATE_MODIFIABLE = 256,
};

// What few elements have, kept apart from the record in a block of its own made when the first
// of them comes: a name that does not lie in the element's block, associations and dynamics. A
// drawing holds elements by the million, most with none of these.
struct kv_element_extra : kv_pooled {
    char* name = nullptr;    // the name when it is not in the element's block
    kv_list asso = nullptr;  // associations (asso.h); null when there are none
    kv_dyna* dyna = nullptr; // dynamics container; non-null exactly while KV_FLAG_HAS_DYNA is set
};

// Element records come from the engine's block pool (new and delete as usual).
struct kv_element : kv_pooled {
    // The head: what the binary encodings store as 20 bytes.
    std::int16_t type;        // 0..20, the column in the operation tables
    std::uint16_t flags;      // kv_element_flags
    std::uint16_t layer;      // layer number
    std::uint16_t group;      // group number
    std::uint32_t id;         // chosen by the caller, 0 unless set
    std::uint32_t mask;       // filter bits matched by the display filter
    std::int16_t name_length; // bytes of the name without its terminator; 0: no name
    std::int16_t asso_count;  // number of stored (non-transient) associations
    // The bytes of the record's block when the attribute and primitive parts live in it behind
    // the record (kv_part_layout); 0 when the record is a block of its own.
    std::uint16_t block_bytes;
    // Owned by the element.
    void* prim;              // primitive part
    void* attr;              // attribute part (KV_INFO: KV_PART_MARKER)
    void* disp;              // display part (KV_INFO: KV_PART_MARKER); null in a read element
                             // until its first projection (elem_display)
    kv_element_extra* extra; // name kept apart, associations, dynamics; null for none of them
};

// The extra part, made now when the element has none; null when memory is short.
kv_element_extra* elem_extra(kv_element* element);
// Frees the extra part once it holds nothing.
void elem_extra_settle(kv_element* element);

// The associations and the dynamics container; null for none.
inline kv_list elem_asso_list(const kv_element* e) {
    return e->extra != nullptr ? e->extra->asso : nullptr;
}
inline kv_dyna* elem_dyna_of(const kv_element* e) {
    return e->extra != nullptr ? e->extra->dyna : nullptr;
}

// ---- One-block layout ----------------------------------------------------------------------

// Where an element of a type keeps its attribute and primitive parts when they share one pool
// block with the record: the record first, then the attribute part, then the primitive part,
// each at its alignment. A drawing holds such elements by the million; one block instead of
// three saves two allocations, two frees and the rounding of two blocks per element.
//
// A type gives a layout only when its parts are records of a fixed size whose rows change them
// in place (no row replaces the part), and whose free rows do nothing but destroy and free them.
// What a part owns beyond its record (point arrays, texts) stays in blocks of its own.
struct kv_part_layout {
    std::uint16_t bytes = 0; // the whole block
    std::uint16_t attr_offset = 0;
    std::uint16_t prim_offset = 0;
    // The allocating rows the layout stands in for: a column with other rows (a test's) keeps
    // separate parts.
    void (*attr_alloc)(void** out) = nullptr;
    void (*prim_alloc)(void** out) = nullptr;
    // Make the parts as the allocating rows would (value-initialised), and destroy them in place.
    void (*make)(void* attr, void* prim) = nullptr;
    void (*destroy)(void* attr, void* prim) = nullptr;
};

// The layout of each type; null for a type whose parts are blocks of their own.
extern const kv_part_layout* const kv_part_layouts[KV_NTYPES];

// Whether the element's name lies in its block, behind the parts (a name read or copied with the
// element); such a name goes with the block. A name set later is kept in the extra part.
inline bool elem_name_in_block(const kv_element* e) {
    return e->name_length > 0 && (e->extra == nullptr || e->extra->name == nullptr) &&
           e->block_bytes != 0;
}

// The name's name_length bytes and a NUL; null exactly when name_length is 0.
inline char* elem_name(const kv_element* e) {
    if (e->extra != nullptr && e->extra->name != nullptr)
        return e->extra->name;
    if (e->name_length <= 0 || e->block_bytes == 0)
        return nullptr;
    return const_cast<char*>(reinterpret_cast<const char*>(e)) + kv_part_layouts[e->type]->bytes;
}

// The layout of a type with attribute part A and primitive part P, made by the two rows.
template <class A, class P>
consteval kv_part_layout elem_one_block(void (*attr_alloc)(void**), void (*prim_alloc)(void**)) {
    static_assert(alignof(A) <= KV_POOL_GRAIN && alignof(P) <= KV_POOL_GRAIN);
    const auto up = [](std::size_t n, std::size_t a) { return (n + a - 1) / a * a; };
    kv_part_layout l;
    const std::size_t attr = up(sizeof(kv_element), alignof(A));
    const std::size_t prim = up(attr + sizeof(A), alignof(P));
    const std::size_t bytes = up(prim + sizeof(P), KV_POOL_GRAIN);
    static_assert(sizeof(kv_element) + sizeof(A) + sizeof(P) + 2 * KV_POOL_GRAIN <=
                  KV_POOL_MAX_BLOCK);
    l.bytes = static_cast<std::uint16_t>(bytes);
    l.attr_offset = static_cast<std::uint16_t>(attr);
    l.prim_offset = static_cast<std::uint16_t>(prim);
    l.attr_alloc = attr_alloc;
    l.prim_alloc = prim_alloc;
    l.make = [](void* a, void* p) {
        ::new (a) A{};
        ::new (p) P{};
    };
    l.destroy = [](void* a, void* p) {
        static_cast<P*>(p)->~P();
        static_cast<A*>(a)->~A();
    };
    return l;
}

// ---- Flags in files ------------------------------------------------------------------------

// The flags as read from a file: the run-time bits are derived from their stored bits (0x8000,
// 0x2000 and 0x1000 give 0x0800, 0x0200 and 0x0100). 0xFFFF and 0xBFFF, which other writers use
// for an element of a frozen layer, become 0x8801. A dynamics record follows the element in the
// file exactly when the answer holds KV_FLAG_HAS_DYNA.
std::uint16_t elem_flags_from_file(std::uint16_t stored);
// The flags as written to a file: the run-time bits cleared.
std::uint16_t elem_flags_for_file(std::uint16_t flags);

// ---- Life cycle ----------------------------------------------------------------------------

// A record of the type with every other field zero and the primitive and attribute parts made by
// prim_alloc and attr_alloc (or in the record's block, for a type with a layout); the display
// part is made at the first projection (elem_display). For a type with a layout and name_room
// above 0 the block also holds a name of name_room zero bytes and its terminator, set as the
// element's name; other types get no name. Null on failure, reported as code 0 "element create"
// (no memory), code 3 "primitive" or "attribute", with the type as where code.
kv_element* elem_alloc(int type, int name_room = 0);

// Creates an element: flags KV_FLAG_VALID, the layer, group and id, mask 0 (for KV_SYMBOL and
// KV_PICTURE the first 32-bit field of the new attribute part, the symbol code), no name,
// associations or dynamics; then attr_new from the attribute record, prim_new with the attribute
// part and the four parameters, prim_drawable_new. Answers 1 with the element in *out, or 0 with
// *out null; failures are reported as code 0 "new element" or code 3 "new attribute", "new
// primitive", "new drawable", with the type as where code.
int elem_new(kv_element** out, int type, std::uint16_t layer, std::uint16_t group, std::uint32_t id,
             std::uint16_t first, std::uint16_t second, const void* first_data,
             const void* second_data, const kv_attribs* attribs);

// An independent copy of a valid element: the head unchanged, the name only when copy_name is
// nonzero (a name that cannot be allocated is left out), every association not marked not-copied
// (counting the non-transient ones), the parts through attr_copy, prim_copy, prim_drawable_new,
// and the dynamics. Null for an invalid element (not reported) and on failure (reported as code 0
// or 3 "copy element", the partial copy freed).
kv_element* elem_copy(const kv_element* element, int copy_name);

// Frees the name, the parts (each through its row), the associations, the dynamics and the record.
void elem_free(kv_element* element);

// A new list of copies of the list's valid elements in the same order (invalid ones are left
// out). Null when copying a valid element fails; the copies made so far are freed.
kv_list elem_list_copy(kv_list list, int copy_name);

// Frees every element of the list and the nodes.
void elem_list_free(kv_list list);

// ---- Tests and accessors -------------------------------------------------------------------

int elem_is_valid(const kv_element* element);
int elem_exists(const kv_element* element);
int elem_is_shown(const kv_element* element);
int elem_get_type(const kv_element* element);
int elem_get_layer(const kv_element* element);
int elem_get_group(const kv_element* element);
std::uint32_t elem_get_id(const kv_element* element);
std::uint32_t elem_get_mask(const kv_element* element);
void* elem_get_prim(const kv_element* element);
void* elem_get_attr(const kv_element* element);

// Copies type, id and mask out and calls prim_get; answers 1. Every output is reset first (type
// -1, id, mask and first 0, the first byte of second_buffer 0) and may be null; a null or invalid
// element answers 0 with the reset values.
int elem_get(const kv_element* element, std::int16_t* type, std::uint32_t* id, std::uint32_t* mask,
             std::uint16_t* first, std::uint16_t* second, void* first_buffer, void* second_buffer);

// Sets id and mask, then changes the geometry through prim_set; 1, or 0 for an invalid element
// or when the row refused the change (answered a non-zero status; id and mask are set anyway).
int elem_change(kv_element* element, std::uint32_t id, std::uint32_t mask, std::uint16_t first,
                std::uint16_t second, const void* first_data, const void* second_data);

// The display part, made now when the element has none yet (a read element gets it at its
// first projection or paint). Null when it cannot be made, reported as code 0 "new drawable"
// with the type as where code. Every dispatcher below that hands the display part to a row
// takes it from here.
void* elem_display(kv_element* element);

// ---- Dispatchers ---------------------------------------------------------------------------
// "No check" below: the row is called for any element that is not null, valid or not.

// Paints the display part into the view (no check).
void elem_draw(kv_element* element, kv_view* view);
// Resolves pens and brushes for the view; shown elements only.
void elem_style(kv_element* element, kv_view* view);
// Recomputes the display part for the view; valid elements only. A row answer of 0 sets
// KV_FLAG_NOT_COMPUTABLE, any other clears it.
void elem_update(kv_element* element, kv_view* view);
// The bounding rectangle (view may be null); the row's answer, nonzero when not empty (no check).
int elem_bounds(const kv_element* element, kv_view* view, kv_rect* out);
// The nearest point of the geometry; 1 when both coordinates are below 1.7e38 (no check).
int elem_nearest_point(const kv_element* element, const kv_point& point, kv_point* out);
// The same, answering 1 whatever the point is (no check).
int elem_nearest_point_any(const kv_element* element, const kv_point& point, kv_point* out);
// Distance from the point to the element, 1.7e38 for none (no check).
double elem_distance(const kv_element* element, kv_view* view, const kv_point& point,
                     int only_shown);
// Selector 1 length, 2 area, 3 the point at the length in *in_out; others by type (no check).
double elem_measure(const kv_element* element, std::int16_t selector, void* in_out, kv_point* out);
// 1 when the point lies inside the element's area, else 0 (no check).
int elem_contains(const kv_element* element, kv_view* view, const kv_point& point);
// Moves or transforms the geometry only (no check).
void elem_translate_geometry(kv_element* element, double dx, double dy);
void elem_transform_geometry(kv_element* element, const kv_matrix& m);
// Moves or transforms the geometry and the dynamics (no check).
void elem_translate(kv_element* element, const kv_vector& v);
void elem_transform(kv_element* element, const kv_matrix& m);
// Pushes the element's defining points (pointers into the part) onto the list; answers the new
// head, the list unchanged for an invalid element.
kv_list elem_points(kv_element* element, kv_list list);
// Sets a control point (or a joint or shoulder chosen through it); the row's status, 108 for an
// invalid element.
int elem_points_set_ex(kv_element* element, kv_point* control, double x, double y, int selector,
                       int flags);
// Recomputes derived geometry after defining points were dragged.
void elem_points_moved(kv_element* element, kv_list moved);
// Rebuilds the element from its outside source.
void elem_config(kv_element* element);
// Hands a list of contained elements to a container; the row's answer, 0 for an invalid element.
int elem_set_sublist(kv_element* element, kv_list list);
// The contained list of a container into *out. With type_filter set and a type other than the
// element's: 0 (*out null). Otherwise 1 when the list holds a valid element, -2 when it holds none
// (also for a null list or a null element).
int elem_get_sublist(const kv_element* element, kv_list* out, int type_filter, int type);
// Attribute values to and from an attribute record; valid elements only.
void elem_attr_get(const kv_element* element, kv_attribs* record);
void elem_attr_set(kv_element* element, const kv_attribs* record);
// Sets the colours the selector mask chooses (1 colour, 2 line colour, 4 text colour, 16 the
// colour of the colour dynamics); any element that is not null.
void elem_attr_change(kv_element* element, int selector, int value);
// Appends a value point to a growing element and paints the new piece; 0 done, 2 full; 0 for an
// invalid element.
int elem_draw_append(kv_element* element, kv_view* view, const kv_point& value, int first_word,
                     int second_word);
// Maps n points through the element's own coordinate mapping (prim_measure with the selector
// fills the matrix, starting from the identity) into out; 1, 0 for an invalid element.
int elem_map_subworld(const kv_element* element, const kv_point* in, int n, kv_point* out,
                      std::int16_t selector);

// ---- State ---------------------------------------------------------------------------------

// Deletes: clears KV_FLAG_VALID and sets 0x8880 and 0x2200 (the stored hidden and not-pickable
// bits included).
void elem_delete(kv_element* element);
// Undeletes: sets KV_FLAG_VALID and clears 0x8880 and 0x2200, the stored hidden and not-pickable
// bits included.
void elem_undelete(kv_element* element);
// The setters act on valid elements only.
// Above 0 clears 0x8880 (shows), otherwise sets it.
void elem_set_visible(kv_element* element, int visible);
// KV_STATE_CHANGEABLE clears KV_FLAG_NOT_CHANGEABLE, any other value sets it.
void elem_set_changeable(kv_element* element, int state);
// KV_STATE_MODIFIABLE clears KV_FLAG_NOT_MODIFIABLE, any other value sets it.
void elem_set_modifiable(kv_element* element, int state);
// KV_STATE_PICKABLE clears 0x2200, any other value sets it.
void elem_set_pickable(kv_element* element, int state);
// Hides the element after the next redraw (sets KV_FLAG_HIDE_DEFERRED).
void elem_hide_deferred(kv_element* element);
void elem_set_layer(kv_element* element, std::uint16_t layer);
void elem_set_group(kv_element* element, std::uint16_t group);
void elem_set_mask(kv_element* element, std::uint32_t mask);
void elem_set_id(kv_element* element, std::uint32_t id);
// 64 for null, invalid or not changeable, else 32.
int elem_get_changeable(const kv_element* element);
// 128 for null, invalid or not modifiable, else 256.
int elem_get_modifiable(const kv_element* element);
// 2 for null, invalid or any of 0x2200, else 4.
int elem_get_pickable(const kv_element* element);
// 0 for null or invalid; else the sum of the state codes that hold (kv_element_state).
int elem_get_state(const kv_element* element);
// A number that grows whenever an element may have become not pickable at run time: a setter or
// filter made it so, a file or a copy brought the bit in, or a restored container brought back
// contents with their old bits. While it stands still, a drawing whose every element was made
// pickable still has every element pickable, so doing it again changes nothing.
std::uint64_t elem_pick_bar_serial();
void elem_note_pick_bar();
// A drawing may hold back a pick filter by element kind instead of walking its elements at once
// (see drawing_set_filter). Whatever reads or sets pickability, makes, copies, frees, deletes or
// undeletes elements or moves them between lists first has the held filter applied, so it meets
// the elements as the walk would have left them.
extern void (*elem_pick_held)();
inline void elem_pick_settle() {
    if (elem_pick_held != nullptr)
        elem_pick_held();
}
// Applies one display filter to the run-time bits 0x0800, 0x0200, 0x0100 of a valid element.
void elem_filter_apply(kv_element* element, const kv_display_filter& filter);

// ---- List walkers --------------------------------------------------------------------------
// Each calls the element operation of the same name on every element of the list in order.

void elem_list_style(kv_list list, kv_view* view);
void elem_list_points_moved(kv_list list, kv_list moved);
void elem_list_update(kv_list list, kv_view* view);
void elem_list_delete(kv_list list);
void elem_list_undelete(kv_list list);
void elem_list_translate(kv_list list, double dx, double dy);
void elem_list_transform(kv_list list, const kv_matrix& m);
void elem_list_set_layer(kv_list list, std::uint16_t layer);
void elem_list_set_group(kv_list list, std::uint16_t group);
void elem_list_set_mask(kv_list list, std::uint32_t mask);
void elem_list_set_id(kv_list list, std::uint32_t id);
void elem_list_set_visible(kv_list list, int visible);
void elem_list_set_changeable(kv_list list, int state);
void elem_list_set_modifiable(kv_list list, int state);
void elem_list_set_pickable(kv_list list, int state);
void elem_list_attr_set(kv_list list, const kv_attribs* record);
void elem_list_config(kv_list list);

// 1 when some valid element has non-empty bounds; *out is then the union of those bounds. 0
// otherwise (*out untouched).
int elem_list_bounds(kv_list list, kv_view* view, kv_rect* out);
// The smallest distance over the valid (with only_shown: valid and shown) elements; 1.7e38 for
// none.
double elem_list_distance(kv_list list, kv_view* view, const kv_point& point, int only_shown);
// The sum of the measures of the valid elements; 0.0 for none.
double elem_list_measure(kv_list list, std::int16_t selector, void* in_out, kv_point* out);
// 1 as soon as a valid element contains the point, else 0.
int elem_list_contains(kv_list list, kv_view* view, const kv_point& point);
// Changes colours; a container whose contained list holds a valid element is not changed itself,
// the walk goes into its list instead.
void elem_list_attr_change(kv_list list, int selector, int value);
// Applies the filter to every valid element and, while depth is above 1, to the contained lists
// of valid containers with depth - 1.
void elem_list_filter(kv_list list, const kv_display_filter& filter, int depth);
// Makes the valid elements whose type has its bit in off (bit t for type t) not pickable at run
// time and those with their bit in on pickable, and goes into contained lists as
// elem_list_filter does: the walk of a run of pick filters by kind in one.
void elem_list_pick_kinds(kv_list list, std::uint32_t off, std::uint32_t on, int depth);
// The element's bit in such kind sets: 1 << type, 0 for a type beyond 31.
inline std::uint32_t elem_kind_bit(const kv_element* element) {
    return element->type >= 0 && element->type < 32 ? 1U << element->type : 0U;
}
// Pushes every element with a blink record, from the list and every contained list at any depth
// (contents before their container), in front of *result, leaving out those already in it.
void elem_list_collect_blinking(kv_list list, kv_list* result);

// ---- Painting ------------------------------------------------------------------------------

// Draw modes of elem_list_draw_mode.
enum kv_draw_mode : int {
    KV_DRAW_ALL = 1,      // every shown element
    KV_DRAW_STATIC = 2,   // every shown element without dynamics
    KV_DRAW_DYNAMIC = 4,  // what has dynamics, at any depth
    KV_DRAW_ALL_BASE = 8, // every shown element
};

// Paints the list in the draw mode (any other mode paints nothing). In modes 1, 2 and 8 the
// outermost loop reports to the progress callback before each element and stops when it answers
// 0. After each element, KV_FLAG_HIDE_DEFERRED turns into hidden (0x8880).
void elem_list_draw_mode(kv_list list, kv_view* view, int mode);

// ---- Dynamics hooks ------------------------------------------------------------------------

// Gives the element a record of the kind built from the parameters (creating the container when
// the element has none). Answers 1, or 0 when the kind is outside 0..11 (nothing changes) or the
// record or container cannot be made (the element keeps what it had; a container made by this
// call is freed again).
int elem_dyna_add(kv_element* element, int kind, std::int32_t count, const kv_point* parameters);
// Removes the record of the kind; a container left empty is freed. 1, 0 without dynamics.
int elem_dyna_remove(kv_element* element, int kind);
// Frees the whole container.
void elem_dyna_delete(kv_element* element);
// 1 when the element has a record of the kind.
int elem_dyna_has(const kv_element* element, int kind);
// The parameters of the kind's record into a buffer of `capacity` points (dyna_params_get: the
// count always, the points only when all fit; dyna_params_room(count) points always suffice).
// Answers a kv_dyna_params: 0 absent (also without dynamics), 1 done, 2 only the count written.
int elem_dyna_get(const kv_element* element, int kind, std::int32_t capacity, std::int32_t* count,
                  kv_point* parameters);
// The current process value as two doubles (dyna_get_value); 0 without dynamics.
int elem_dyna_get_value(const kv_element* element, double value[2]);
// Applies a process value of `values` doubles (1 or 2, dyna_apply_value); the OR of the kinds'
// answers (kv_dyna_apply), 0 without dynamics.
int elem_dyna_set_value(kv_element* element, const double* value, int values, std::int32_t extra,
                        std::int32_t tick);
// One blink tick; 0 without dynamics.
int elem_dyna_blink(kv_element* element);

} // namespace kelvo
