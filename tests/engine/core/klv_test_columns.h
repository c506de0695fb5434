// Test columns for drawing files, installed over the built-in tables for one test or one fuzz
// input:
// - a line type at KV_LINE with the real line attribute part, whose geometry is two points
//   stored exactly as KV_LINE stores them ("gp" and one more point line; 32 bytes of doubles;
//   16 bytes of floats);
// - a container at KV_SYMBOL that owns a list of elements and stores them inline, as the level
//   type does: ASCII "gp 0", the element records and "ee"; binary a point count 0, two filler
//   bytes, the records and the byte 0xDF; compact the same without the filler;
// - a given dynamics kind at KV_DYNA_MOVE.
// A geometry writer can be made to fail at its n-th call.
#pragma once

#include "engine/core/attribs.h"
#include "engine/core/attribs_set.h"
#include "engine/core/dyna.h"
#include "engine/core/elem_ops.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/core/error_report.h"
#include "engine/core/klv_element.h"
#include "engine/core/klv_points.h"
#include "engine/core/lineattr.h"
#include "engine/core/record_word.h"
#include "platform/base/binary_file.h"
#include "platform/base/text_file.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace klv_test {

using namespace kelvo;

// Ends the element list in the binary and compact forms. The writer and the reader of each form
// pass this same value, so a change here reaches both sides.
inline constexpr std::uint8_t CONTAINER_END = 0xDF;

struct line_part {
    kv_point p[2];
};

// Holds the head of a list the container owns: box_free releases it, box_copy duplicates it, and
// box_sublist_set takes over a list handed in from outside.
struct container_part {
    kv_list elements;
};

// Counters and switches shared by the three line readers and three line writers. They last for the
// whole process and nothing in this header resets them, so a test that relies on the count sets
// its starting values itself.
struct test_state {
    int geometry_writes = 0;      // geometry writers called so far
    // The count goes up from 1, so the default -1 is not met by it and each write goes through.
    int fail_geometry_write = -1; // the call (1 the first) that fails; -1 none
    int last_version = -1;        // version code the last geometry reader was given
};

// The local static of an inline function is one object across the program, so a test and the
// readers and writers below see the same state whichever source file they are compiled in.
inline test_state& state() {
    static test_state s;
    return s;
}

// Counts one geometry write and tells whether it may go ahead. The line writers of all three
// formats share the count; the container writers don't call this, so a container adds only the
// lines written inside it.
inline bool geometry_write_allowed() {
    // The increment comes before the comparison, which makes the first call number 1. With
    // fail_geometry_write at 2, call 1 passes, call 2 is refused and call 3 passes again, so one
    // setting gives one failure.
    return ++state().geometry_writes != state().fail_geometry_write;
}

// ---- Line rows ---------------------------------------------------------------------------

inline void line_alloc(void** out) {
    *out = new line_part{};
}
// The two counts are ignored: data, when given, must point to at least two points. With null data
// the part keeps its zeroed points.
inline void line_new(void** out, void*, std::uint16_t, std::uint16_t, const void* data,
                     const void*) {
    auto* p = new line_part{};
    if (data != nullptr) {
        p->p[0] = static_cast<const kv_point*>(data)[0];
        p->p[1] = static_cast<const kv_point*>(data)[1];
    }
    *out = p;
}
// Each output is optional. The counts returned are the fixed 2 and 0, and a buffer needs room for
// two points.
inline void line_get(const void* p, std::uint16_t* first, std::uint16_t* second, void* buffer,
                     void*) {
    if (first != nullptr)
        *first = 2;
    if (second != nullptr)
        *second = 0;
    if (buffer != nullptr) {
        static_cast<kv_point*>(buffer)[0] = static_cast<const line_part*>(p)->p[0];
        static_cast<kv_point*>(buffer)[1] = static_cast<const line_part*>(p)->p[1];
    }
}
// Overwrites the points in place, so *pp must already hold a part and keeps its address. Null data
// leaves the points as they were.
inline int line_set(void** pp, std::uint16_t, std::uint16_t, const void* data, const void*) {
    if (data != nullptr) {
        static_cast<line_part*>(*pp)->p[0] = static_cast<const kv_point*>(data)[0];
        static_cast<line_part*>(*pp)->p[1] = static_cast<const kv_point*>(data)[1];
    }
    return 0;
}
inline void line_free(void* p) {
    delete static_cast<line_part*>(p);
}
// A plain assignment is enough because the part holds its points directly and owns nothing else.
// The destination must already be allocated.
inline int line_copy(void* d, const void* s) {
    *static_cast<line_part*>(d) = *static_cast<const line_part*>(s);
    return 1;
}
// The permission is asked for before anything goes to the file, so a refused call returns 0
// without writing a byte of geometry. The other two line writers work the same way.
inline int line_write_bin(const void* p, platform::BinaryFile& f) {
    return geometry_write_allowed()
               ? geo_points_write_bin(static_cast<const line_part*>(p)->p, 2, f)
               : 0;
}
inline int line_read_bin(void* p, platform::BinaryFile& f, int version) {
    // Recorded before the read, so a test can look at the version even when the read then fails.
    state().last_version = version;
    return geo_points_read_bin(static_cast<line_part*>(p)->p, 2, f);
}
inline int line_write_cmp(const void* p, platform::BinaryFile& f) {
    return geometry_write_allowed()
               ? geo_points_write_cmp(static_cast<const line_part*>(p)->p, 2, f)
               : 0;
}
inline int line_read_cmp(void* p, platform::BinaryFile& f, int version) {
    state().last_version = version;
    return geo_points_read_cmp(static_cast<line_part*>(p)->p, 2, f);
}
inline int line_write_asc(const void* p, platform::TextFile& f) {
    return geometry_write_allowed()
               ? geo_points_write_asc(static_cast<const line_part*>(p)->p, 2, f, 1)
               : 0;
}
inline int line_read_asc(void* p, platform::TextFile& f, int version) {
    state().last_version = version;
    // The word "gp" is taken here and the points only after it matches. On the writing side the
    // whole geometry, word included, is left to geo_points_write_asc.
    return record_word_is(f, "gp") && geo_points_read_asc(static_cast<line_part*>(p)->p, 2, f);
}
// Stands in for display data with a heap int, for both the line and the container. It has to be
// released by disp_free, which deletes it as the same type.
inline void disp_new(void** out, const void*) {
    *out = new int{1};
}
inline void disp_free(void* d) {
    delete static_cast<int*>(d);
}
inline int disp_update(void*, const void*, const void*, kv_view*) {
    return 1;
}

// Designated initialisers must follow the declaration order of kv_prim_entries. Entries that
// aren't named, such as the configure and sublist ones, keep their default value.
inline constexpr kv_prim_entries line_entries = {
    .prim_alloc = &line_alloc,
    .prim_new = &line_new,
    .prim_get = &line_get,
    .prim_set = &line_set,
    .prim_free = &line_free,
    .prim_copy = &line_copy,
    .prim_write_bin = &line_write_bin,
    .prim_read_bin = &line_read_bin,
    .prim_read_asc = &line_read_asc,
    .prim_write_asc = &line_write_asc,
    .prim_read_cmp = &line_read_cmp,
    .prim_write_cmp = &line_write_cmp,
    .prim_drawable_new = &disp_new,
    .prim_drawable_free = &disp_free,
    .prim_drawable_update = &disp_update,
};

// ---- Container rows ----------------------------------------------------------------------

inline void box_alloc(void** out) {
    *out = new container_part{};
}
// All arguments but the output are ignored, so a new container is always empty; its elements
// arrive later through box_sublist_set or a reader.
inline void box_new(void** out, void*, std::uint16_t, std::uint16_t, const void*, const void*) {
    *out = new container_part{};
}
inline void box_free(void* p) {
    // The list goes first because its head is stored in the part deleted on the next line.
    elem_list_free(static_cast<container_part*>(p)->elements);
    delete static_cast<container_part*>(p);
}
// Duplicates the list instead of its head pointer, since two parts sharing one list would each
// free it in box_free. The destination's old head is overwritten without being freed, so the
// destination should be a part that holds no list yet.
inline int box_copy(void* d, const void* s) {
    static_cast<container_part*>(d)->elements =
        elem_list_copy(static_cast<const container_part*>(s)->elements, 1);
    return 1;
}
// The part takes ownership of the list as it stands, without a copy; the caller must not free it
// afterwards. A head held before is replaced, not released.
inline int box_sublist_set(void* p, void*, kv_list list) {
    static_cast<container_part*>(p)->elements = list;
    return 1;
}
// Returns the part's own head. The list still belongs to the container and is gone after box_free.
inline kv_list box_sublist_get(const void* p) {
    return static_cast<const container_part*>(p)->elements;
}
// Four bytes, the count and the filler, come before the first record. The chain stops at the first
// write that fails.
inline int box_write_bin(const void* p, platform::BinaryFile& f) {
    return f.write_i16(0) && f.write_u16(0) &&
           elem_list_write_bin(static_cast<const container_part*>(p)->elements, f, CONTAINER_END);
}
inline int box_read_bin(void* p, platform::BinaryFile& f, int version) {
    std::int16_t count = -1;
    std::uint16_t filler = 0;
    // Any count other than 0 is refused before the records are touched, while the filler is read
    // only to step over it and may hold any value.
    return f.read_i16(count) && count == 0 && f.read_u16(filler) &&
           elem_list_read_bin(f, version, CONTAINER_END,
                              &static_cast<container_part*>(p)->elements);
}
inline int box_write_cmp(const void* p, platform::BinaryFile& f) {
    return f.write_i16(0) &&
           elem_list_write_cmp(static_cast<const container_part*>(p)->elements, f, CONTAINER_END);
}
// The record list starts right after the two count bytes, so data in the binary form can't be read
// here: its filler would be taken for the start of the list.
inline int box_read_cmp(void* p, platform::BinaryFile& f, int version) {
    std::int16_t count = -1;
    return f.read_i16(count) && count == 0 &&
           elem_list_read_cmp(f, version, CONTAINER_END,
                              &static_cast<container_part*>(p)->elements);
}
inline int box_write_asc(const void* p, platform::TextFile& f) {
    return f.write("gp 0\n") &&
           elem_list_write_asc(static_cast<const container_part*>(p)->elements, f);
}
inline int box_read_asc(void* p, platform::TextFile& f, int version) {
    // The conversion must succeed and yield 0; the starting -1 is no valid count either.
    int count = -1;
    return record_word_is(f, "gp") && f.scanf("%d", &count) == 1 && count == 0 &&
           elem_list_read_asc(f, version, &static_cast<container_part*>(p)->elements);
}
inline int box_config(void*, void*) {
    return 1;
}

// Unlike the line's table, this one names the configure and sublist entries and leaves out
// prim_get and prim_set.
inline constexpr kv_prim_entries container_entries = {
    .prim_alloc = &box_alloc,
    .prim_new = &box_new,
    .prim_free = &box_free,
    .prim_copy = &box_copy,
    .prim_config = &box_config,
    .prim_sublist_set = &box_sublist_set,
    .prim_sublist_get = &box_sublist_get,
    .prim_write_bin = &box_write_bin,
    .prim_read_bin = &box_read_bin,
    .prim_read_asc = &box_read_asc,
    .prim_write_asc = &box_write_asc,
    .prim_read_cmp = &box_read_cmp,
    .prim_write_cmp = &box_write_cmp,
    .prim_drawable_new = &disp_new,
    .prim_drawable_free = &disp_free,
    .prim_drawable_update = &disp_update,
};

// The container's attribute part: a symbol code, which elem_new takes as the element's mask.
struct box_attr {
    std::int32_t code;
};

inline void box_attr_alloc(void** out) {
    *out = new box_attr{};
}
// Takes only the symbol code from the record; a missing record gives code 0.
inline void box_attr_new(void** out, const kv_attribs* record) {
    *out = new box_attr{record != nullptr ? record->symbol_code : 0};
}
// Leaves the caller's record as it was. With the setter below also empty, the code changes only
// through creation, copying or reading.
inline void box_attr_get(const void*, kv_attribs*) {}
inline void box_attr_set(void*, const kv_attribs*) {}
inline void box_attr_free(void* a) {
    delete static_cast<box_attr*>(a);
}
inline int box_attr_copy(void* d, const void* s) {
    *static_cast<box_attr*>(d) = *static_cast<const box_attr*>(s);
    return 1;
}
inline int box_attr_read_bin(void* a, platform::BinaryFile& f, int) {
    return f.read_i32(static_cast<box_attr*>(a)->code);
}
inline int box_attr_write_bin(const void* a, platform::BinaryFile& f) {
    return f.write_i32(static_cast<const box_attr*>(a)->code);
}
inline int box_attr_read_asc(void* a, platform::TextFile& f, int) {
    return record_word_is(f, "ap") && f.scanf("%d", &static_cast<box_attr*>(a)->code) == 1;
}
inline int box_attr_write_asc(const void* a, platform::TextFile& f) {
    // The comparison turns the printed length into the 1 or 0 that the other writers return, a
    // negative result included.
    return f.printf("ap %d\n", static_cast<const box_attr*>(a)->code) > 0;
}

inline constexpr kv_attr_entries container_attr_entries = {
    .attr_alloc = &box_attr_alloc,
    .attr_new = &box_attr_new,
    .attr_get = &box_attr_get,
    .attr_set = &box_attr_set,
    .attr_free = &box_attr_free,
    .attr_copy = &box_attr_copy,
    .attr_read_bin = &box_attr_read_bin,
    .attr_write_bin = &box_attr_write_bin,
    .attr_read_asc = &box_attr_read_asc,
    .attr_write_asc = &box_attr_write_asc,
};

// The four columns are constants with static lifetime, so the table sets built by make_tables can
// hold their addresses without owning them.
inline constexpr kv_attr_column line_attr_column =
    attr_column_build(KV_LINE, lineattr_entries, kv_fill::pending);
inline constexpr kv_prim_column line_prim_column =
    prim_column_build(KV_LINE, line_entries, kv_fill::pending);
inline constexpr kv_attr_column container_attr_column =
    attr_column_build(KV_SYMBOL, container_attr_entries, kv_fill::pending);
inline constexpr kv_prim_column container_prim_column =
    prim_column_build(KV_SYMBOL, container_entries, kv_fill::pending);

// The built-in tables with the test columns (and the kind, when given) in place.
inline kv_op_tables make_tables(const kv_dyna_column* move_kind = nullptr) {
    // Works on a copy, so the built-in tables stay unchanged and types other than the two replaced
    // here keep their usual rows.
    kv_op_tables t = kv_builtin_op_tables;
    t.attr[KV_LINE] = &line_attr_column;
    t.prim[KV_LINE] = &line_prim_column;
    t.attr[KV_SYMBOL] = &container_attr_column;
    t.prim[KV_SYMBOL] = &container_prim_column;
    // Only the pointer is stored, so the given kind must outlive the tables. Null keeps the
    // built-in kind.
    if (move_kind != nullptr)
        t.dyna[KV_DYNA_MOVE] = move_kind;
    return t;
}

// Installs the test columns for the lifetime of the object.
class TablesInstalled {
public:
    explicit TablesInstalled(const kv_dyna_column* move_kind = nullptr)
        : tables_(make_tables(move_kind)) {
        // The address of the member is handed over, which is why the tables live in this object
        // and not in a temporary. The previous set is kept for the destructor.
        before_ = op_tables_replace_for_test(&tables_);
    }
    // Puts back the set found at construction. Nested objects therefore have to end in reverse
    // order, as scopes do; otherwise an outer set could be reinstalled after its object is gone.
    ~TablesInstalled() { op_tables_replace_for_test(before_); }
    // A copy would restore the old set a second time, while the installed pointer would still
    // refer to the first object's tables.
    TablesInstalled(const TablesInstalled&) = delete;
    TablesInstalled& operator=(const TablesInstalled&) = delete;

private:
    kv_op_tables tables_;
    const kv_op_tables* before_ = nullptr;
};

} // namespace klv_test
