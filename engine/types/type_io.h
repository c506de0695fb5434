// The element-type module and what every module shares for storing its parts.
//
// How an element type is built (every type module follows this pattern):
// - One source per module in engine/types/ (point.cpp, line.cpp, polyline.cpp, polygon.cpp,
//   rectangle.cpp, circle.cpp, arc.cpp, arc_closed.cpp, ...). The module holds its primitive-part
//   and display-part records and its row functions, which have internal linkage and are named
//   <type>_<row> (line_prim_bounds). It defines its attribute and primitive columns with the
//   column builder of elem_ops.h under the names type_columns.h declares; the built-in tables
//   list those columns. Nothing calls a module directly: the generic element operations, the
//   element readers and writers and the tests reach the rows only through the tables.
// - Rows the type does not own take the builder's shared default entries. The attribute rows
//   are one of the shared kinds (line kind: line, polyline, arc; line-and-fill kind: polygon,
//   rectangle, circle, closed arcs) unless the type brings its own (the point type's marker
//   part).
// - Parts are records owned through the rows, allocated from the engine's block pool (each
//   part record derives from kv_pooled, so new and delete reach the pool): prim_alloc, prim_new and
//   prim_copy make the primitive part, prim_free frees it; prim_drawable_new and prim_drawable_free
//   do the same for the display part, which is never stored. Owned arrays are RAII members
//   (kv_array). No exception leaves a row: allocation uses the non-throwing forms, and a shortage
//   leaves the out pointer null, answers 0, or keeps the old geometry when prim_set cannot allocate
//   first.
// - Storage: the ASCII "gp" record (and the point type's "ap" record) opens with a word read by
//   record_word_is; numbers go through the drawing file's number readers and the point-array
//   operations of klv_points.h. Binary payloads write their padding bytes as zero and ignore
//   them when reading; the compact payload is the binary one with 32-bit float coordinates.
//   Every count read from a file is checked against what the input can still hold before it
//   sizes an allocation (type_count_fits, type_points_read_asc_counted).
// - Display: prim_drawable_update culls against the view's world box (clipping lines,
//   polylines and polygons, comparing boxes for the others), projects with the view's mapping
//   and resolves the normal style under mode bit 1; prim_drawable_style and prim_draw use the
//   painting kit of type_paint.h, which restores and deletes everything it selects.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/list.h"
#include "engine/core/part_pool.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

namespace platform {
class BinaryFile;
class TextFile;
} // namespace platform

namespace kelvo {

struct kv_view;

// An owned array of count items of a plain type, its storage from the engine's block pool (the
// heap for large arrays). Changes allocate first, so a shortage leaves it as it was.
template <class T>
struct kv_array {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

    std::int32_t count = 0;
    T* items = nullptr; // count items, null for none

    kv_array() = default;
    ~kv_array() { release(); }
    kv_array(kv_array&& other) noexcept : count(other.count), items(other.items) {
        other.count = 0;
        other.items = nullptr;
    }
    kv_array& operator=(kv_array&& other) noexcept {
        if (this != &other) {
            release();
            count = std::exchange(other.count, 0);
            items = std::exchange(other.items, nullptr);
        }
        return *this;
    }
    kv_array(const kv_array&) = delete;
    kv_array& operator=(const kv_array&) = delete;

    T* data() { return items; }
    const T* data() const { return items; }

    // Makes room for n items (contents as a new T leaves them); false when memory is short
    // (unchanged).
    bool resize(std::int32_t n) {
        if (n < 0)
            return false;
        if (n == count && (n == 0 || items != nullptr))
            return true;
        T* fresh = nullptr;
        if (n > 0 && (fresh = allocate(n)) == nullptr)
            return false;
        release();
        items = fresh;
        count = n;
        return true;
    }

    // Takes a copy of n items; false when memory is short or n is negative (unchanged).
    bool assign(const T* source, std::int32_t n) {
        if (n < 0 || (n > 0 && source == nullptr))
            return false;
        T* fresh = nullptr;
        if (n > 0) {
            if ((fresh = allocate(n)) == nullptr)
                return false;
            std::memcpy(fresh, source, sizeof(T) * static_cast<std::size_t>(n));
        }
        release();
        items = fresh;
        count = n;
        return true;
    }

private:
    static T* allocate(std::int32_t n) {
        void* block = pool_alloc(sizeof(T) * static_cast<std::size_t>(n));
        if (block == nullptr)
            return nullptr;
        T* first = static_cast<T*>(block);
        std::uninitialized_default_construct_n(first, n);
        return first;
    }
    void release() {
        if (items != nullptr)
            pool_free(items, sizeof(T) * static_cast<std::size_t>(count));
        items = nullptr;
        count = 0;
    }
};

// Allocates a part record of type T (value-initialised) into *out; null when memory is short.
template <class T>
void type_part_alloc(void** out) {
    *out = new (std::nothrow) T{};
}

// ---- Counts read from files --------------------------------------------------------------------

// Whether `count` items of item_size bytes fit in what the binary file still holds after its
// current position. A negative count fits (it stands for none).
bool type_count_fits(platform::BinaryFile& file, std::int64_t count, std::size_t item_size);

// Reads a point array of `count` points (count >= 0) in the binary (item_size 16) or compact
// (item_size 8) form into `out`, after checking that the file can hold them. 1, or 0 when it
// cannot, memory is short or a read fails (out unchanged).
int type_points_read_counted(platform::BinaryFile& file, std::int32_t count, std::size_t item_size,
                             kv_array<kv_point>& out);

// Reads `count` ASCII point lines (count >= 0) into `out`, growing the array while reading, so
// a count the input does not hold sizes no allocation. 1, or 0 when a pair is missing or memory
// is short (out unchanged).
int type_points_read_asc_counted(platform::TextFile& file, std::int32_t count,
                                 kv_array<kv_point>& out);

// A counted point list (the point set's and the polygon's payload): the count (i32) and the
// points; binary with doubles, compact with floats, ASCII as "gp count" and one line per point.
// A count below 0 reads as 0 (an empty list). 1, or 0 on a failure (out unchanged).
int type_point_list_read(platform::BinaryFile& file, bool compact, kv_array<kv_point>& out);
int type_point_list_write(platform::BinaryFile& file, bool compact, const kv_array<kv_point>& list);
int type_point_list_read_asc(platform::TextFile& file, kv_array<kv_point>& out);
int type_point_list_write_asc(platform::TextFile& file, const kv_array<kv_point>& list);

// Rows shared by parts whose geometry is one counted point list, reached through the member
// `Points` of the part record Part (the point set, the polygon, and for the geometric rows the
// polyline).
template <class Part, kv_array<kv_point> Part::*Points>
struct kv_point_list_rows {
    static kv_array<kv_point>& list(void* p) { return static_cast<Part*>(p)->*Points; }
    static const kv_array<kv_point>& list(const void* p) {
        return static_cast<const Part*>(p)->*Points;
    }
    // The box of all points; 0 (empty) for an empty list.
    static int bounds(const void* p, const void*, kv_view*, kv_rect* out) {
        *out = geo_points_bounds(list(p).data(), list(p).count);
        return list(p).count > 0 ? 1 : 0;
    }
    static void translate(void* p, double dx, double dy) {
        geo_points_translate(list(p).data(), list(p).count, dx, dy);
    }
    static void transform(void* p, const kv_matrix& m) {
        geo_points_transform(list(p).data(), list(p).count, m);
    }
    // Pushes every point first to last, so the last stands first in the list.
    static kv_list points(void* p, kv_list head) {
        kv_array<kv_point>& pts = list(p);
        for (std::int32_t i = 0; i < pts.count; ++i)
            head = list_push(head, reinterpret_cast<std::uintptr_t>(&pts.items[i]));
        return head;
    }
    static int copy(void* destination, const void* source) {
        return list(destination).assign(list(source).data(), list(source).count) ? 1 : 0;
    }
    static int write_bin(const void* p, platform::BinaryFile& file) {
        return type_point_list_write(file, false, list(p));
    }
    static int read_bin(void* p, platform::BinaryFile& file, int) {
        return type_point_list_read(file, false, list(p));
    }
    static int write_cmp(const void* p, platform::BinaryFile& file) {
        return type_point_list_write(file, true, list(p));
    }
    static int read_cmp(void* p, platform::BinaryFile& file, int) {
        return type_point_list_read(file, true, list(p));
    }
    static int write_asc(const void* p, platform::TextFile& file) {
        return type_point_list_write_asc(file, list(p));
    }
    static int read_asc(void* p, platform::TextFile& file, int) {
        return type_point_list_read_asc(file, list(p));
    }
};

// ---- Record pieces -----------------------------------------------------------------------------

// Reads the word opening an ASCII record and answers whether it is exactly the tag; a word of
// any length is consumed.
bool type_record_open(platform::TextFile& file, std::string_view tag);

// Reads integers and doubles of an ASCII record, white space before each skipped.
bool type_read_i32(platform::TextFile& file, std::int32_t& value);
bool type_read_doubles(platform::TextFile& file, double* values, int n);

// Writes "   v1 v2 ...\n" with each double as "%1.16e" (the first one after three blanks),
// and with `tail` (e.g. " 1") before the line end.
bool type_write_double_line(platform::TextFile& file, const double* values, int n,
                            std::string_view tail = {});

// n doubles (binary) or floats (compact) in a row; 1 or 0.
int type_doubles_read(platform::BinaryFile& file, double* values, int n, bool compact);
int type_doubles_write(platform::BinaryFile& file, const double* values, int n, bool compact);

// Zero bytes of padding: written as zero, skipped when read.
int type_padding_write(platform::BinaryFile& file, std::size_t n);
int type_padding_skip(platform::BinaryFile& file, std::size_t n);

} // namespace kelvo
