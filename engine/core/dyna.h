// The dynamics container of an element: at most one record of each of the twelve dynamics kinds,
// each made, copied, moved, applied, stored and freed through the kind's column of
// kv_dyna_op_table (elem_ops.h).
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/part_pool.h"

#include <cstdint>

namespace platform {
class BinaryFile;
class TextFile;
} // namespace platform

namespace kelvo {

struct kv_element;
struct kv_view;

// Dynamics kinds: the column numbers of kv_dyna_op_table and the slot numbers of kv_dyna.
enum kv_dyna_kind : int {
    KV_DYNA_ROTATE = 0,
    KV_DYNA_SCALE = 1,
    KV_DYNA_MOVE = 2,
    KV_DYNA_BLINK = 3,
    KV_DYNA_COLOR = 4,
    KV_DYNA_TEXT = 5,
    KV_DYNA_VISIBLE = 6,
    KV_DYNA_APPEND = 7,
    KV_DYNA_PATH = 8,
    KV_DYNA_MOVE_XY = 9,
    KV_DYNA_FILL = 10,
    KV_DYNA_PATH_TURN = 11,
    KV_DYNA_NKINDS = 12
};

// Answers of dynop_apply, joined bit by bit over the kinds.
enum kv_dyna_apply : int {
    KV_DYNA_UNCHANGED = 0,
    KV_DYNA_CHANGED = 1, // update and redraw the element
    KV_DYNA_GREW = 2,    // append the value to the element (elem_draw_append)
};

// Comes from the block pool like the element and its other parts.
struct kv_dyna : kv_pooled {
    void* slots[KV_DYNA_NKINDS]; // slot k: the record of kind k, null when absent
    std::int32_t reserved;       // 0 when created; copied and stored, not interpreted
};

// A new container with every slot empty and the reserved word 0; null when memory runs out.
kv_dyna* dyna_new();

// Frees every present record and the container and clears the pointer; nothing for a null
// address or pointer.
void dyna_free(kv_dyna** address);

// Fills destination, whose slots must be empty, with copies of the source's records and its
// reserved word. Answers 1, or 0 when a record cannot be made or copied; the destination then
// holds only complete records (free it with dyna_free).
int dyna_copy(kv_dyna* destination, const kv_dyna* source);

// 1 when the container is not null, the kind is 0..11 and its slot is set.
int dyna_has_kind(const kv_dyna* dyna, int kind);

// Builds a record of the kind from the parameters and puts it in place of a present one. Answers
// 1, or 0 when the kind is outside 0..11 or the record cannot be made (the container is then
// unchanged).
int dyna_kind_set(kv_dyna* dyna, int kind, std::int32_t count, const kv_point* parameters);

// Frees the record of the kind when present. Answers 1 when the container holds no record
// afterwards, else 0 (also for a kind outside 0..11, an absent kind or a null container).
int dyna_kind_remove(kv_dyna* dyna, int kind);

// Answers of dyna_params_get.
enum kv_dyna_params : int {
    KV_DYNA_PARAMS_ABSENT = 0, // the container holds no record of the kind
    KV_DYNA_PARAMS_DONE = 1,   // count and points written
    KV_DYNA_PARAMS_NO_ROOM = 2 // only the count written: the points did not fit the capacity
};

// The room for the parameters of any kind's record of `count`: max(2 * count + 1, 6) points
// always holds what dyna_params_get writes.
constexpr std::int32_t dyna_params_room(std::int32_t count) {
    return 2 * count + 1 > 6 ? 2 * count + 1 : 6;
}

// The parameters of the kind's record, in the form the kind is made from, into a buffer of
// `capacity` points: the count is written always, the points only when all of them fit (else
// nothing is copied). A buffer of dyna_params_room(count) points always suffices.
int dyna_params_get(const kv_dyna* dyna, int kind, std::int32_t capacity, std::int32_t* count,
                    kv_point* parameters);

// The current process value of kind 9 when present, else of the lowest present kind, as two
// doubles: kind 9's two values, or the value and 0.0. Answers 1, or 0 when the container is empty
// (values untouched).
int dyna_get_value(const kv_dyna* dyna, double value[2]);

// Moves or transforms the points of every present record.
void dyna_translate(kv_dyna* dyna, double dx, double dy);
void dyna_transform(kv_dyna* dyna, const kv_matrix& m);

// Applies a process value to every present record in kind order; answers the OR of their
// answers (kv_dyna_apply bits). `values` is the number of doubles at value (1 or 2): kind 9 takes
// two, and with one keeps its second value; the other kinds read the first.
int dyna_apply_value(kv_dyna* dyna, const double* value, int values, std::int32_t extra,
                     kv_element* element, std::int32_t tick);

// One blink tick of the blink kind: its answer (0 no change, 1 hide, 2 show); 0 without a blink
// record.
int dyna_blink_step(kv_dyna* dyna);

// Paints the element through its fill-level record (kind 10) with the type's draw entry: the
// outline everywhere, the fill up to the level. Without a fill-level record of the built-in
// kind the element is painted directly.
void dyna_draw_clipped(kv_dyna* dyna, kv_element* element, void* display, kv_view* view,
                       void (*draw)(void* display, kv_view* view));

// The stored forms. Binary (binary and compact files): the reserved word, then for each present
// kind in kind order the kind as a 4-byte integer and its payload, then -1. ASCII: "dp <reserved>",
// then for each present kind "   <kind>" and its payload lines, then "   -1".
//
// The readers answer a new container, or null when the record is broken: a kind outside 0..11
// other than the end mark -1, a kind given twice, a payload its kind refuses, a short read, or
// (ASCII) a missing "dp" tag or anything but a number where a kind is expected. A record without
// kinds is valid.
kv_dyna* dyna_read_bin(platform::BinaryFile& file);
kv_dyna* dyna_read_asc(platform::TextFile& file);

// 1, or 0 on a write failure or a payload its kind could not write.
int dyna_write_bin(const kv_dyna* dyna, platform::BinaryFile& file);
int dyna_write_asc(const kv_dyna* dyna, platform::TextFile& file);

} // namespace kelvo
