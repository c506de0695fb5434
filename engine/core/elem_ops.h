// The per-type operation tables of the element model and the table of the dynamics kinds.
//
// An element type is one column in each of two tables: kv_attr_op_table (11 attribute rows) and
// kv_prim_op_table (31 primitive and display rows); a dynamics kind is one column of
// kv_dyna_op_table (13 rows). A column is a struct of typed function pointers, one per row. The
// generic element operations and the dynamics container are the only callers of the rows; they
// never switch on the type.
//
// Columns are made at compile time by the column builders below from a type (or kind) number and
// the entries the type brings itself. The builder puts the shared default entry into every cell
// that the defaults table gives to that type and takes the rest from the type's entries; a cell
// left empty does not compile. A type whose module does not exist yet gets a pending column: the
// builder fills its empty cells with the defaults in their failure form, so creating rows refuse
// and no element of that type can come to exist.
//
// Row arguments: p = primitive part, a = attribute part, d = display part, "out" = the address of
// the element's part pointer, which a creating row fills (and leaves null on failure).
#pragma once

#include "engine/core/dyna.h"
#include "engine/core/element_types.h"
#include "engine/core/geometry.h"
#include "engine/core/list.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace platform {
class BinaryFile;
class TextFile;
} // namespace platform

namespace kelvo {

struct kv_attribs;
struct kv_element;
struct kv_view;

// The value KV_INFO keeps in its attribute and display part pointers: all bits set. Only rows
// ever see it, and only the no-op entries of KV_INFO's column.
inline constexpr std::uintptr_t KV_PART_MARKER = ~std::uintptr_t{0};

// ---- Row signatures ----------------------------------------------------------------------------

// Attribute rows.
using kv_attr_alloc_fn = void (*)(void** out);
using kv_attr_new_fn = void (*)(void** out, const kv_attribs* record);
using kv_attr_get_fn = void (*)(const void* a, kv_attribs* record);
using kv_attr_set_fn = void (*)(void* a, const kv_attribs* record);
using kv_attr_free_fn = void (*)(void* a);
using kv_attr_copy_fn = int (*)(void* destination, const void* source);
using kv_attr_read_bin_fn = int (*)(void* a, platform::BinaryFile& file, int version);
using kv_attr_write_bin_fn = int (*)(const void* a, platform::BinaryFile& file);
using kv_attr_read_asc_fn = int (*)(void* a, platform::TextFile& file, int version);
using kv_attr_write_asc_fn = int (*)(const void* a, platform::TextFile& file);
using kv_attr_change_fn = void (*)(void* a, int selector, int value);

// Primitive and display rows.
using kv_prim_alloc_fn = void (*)(void** out);
using kv_prim_new_fn = void (*)(void** out, void* a, std::uint16_t first, std::uint16_t second,
                                const void* first_data, const void* second_data);
using kv_prim_get_fn = void (*)(const void* p, std::uint16_t* first, std::uint16_t* second,
                                void* first_buffer, void* second_buffer);
using kv_prim_set_fn = int (*)(void** p_address, std::uint16_t first, std::uint16_t second,
                               const void* first_data, const void* second_data);
using kv_prim_free_fn = void (*)(void* p);
using kv_prim_copy_fn = int (*)(void* destination, const void* source);
using kv_prim_bounds_fn = int (*)(const void* p, const void* a, kv_view* view, kv_rect* out);
using kv_prim_nearest_point_fn = kv_point (*)(const void* p, const kv_point& query);
using kv_prim_distance_fn = double (*)(const void* p, const void* a, kv_view* view,
                                       const kv_point& query, int only_shown);
using kv_prim_measure_fn = double (*)(const void* p, std::int16_t selector, void* in_out,
                                      kv_point* out);
using kv_prim_contains_fn = int (*)(const void* p, const void* a, kv_view* view,
                                    const kv_point& query);
using kv_prim_translate_fn = void (*)(void* p, double dx, double dy);
using kv_prim_transform_fn = void (*)(void* p, const kv_matrix& m);
using kv_prim_points_fn = kv_list (*)(void* p, kv_list list);
using kv_prim_points_set_ex_fn = int (*)(void* p, kv_point* control, double x, double y,
                                         int selector, int flags);
using kv_prim_points_moved_fn = int (*)(void** p_address, kv_list moved);
using kv_prim_config_fn = int (*)(void* p, void* a);
using kv_prim_sublist_set_fn = int (*)(void* p, void* d, kv_list list);
using kv_prim_sublist_get_fn = kv_list (*)(const void* p);
using kv_prim_write_bin_fn = int (*)(const void* p, platform::BinaryFile& file);
using kv_prim_read_bin_fn = int (*)(void* p, platform::BinaryFile& file, int version);
using kv_prim_read_asc_fn = int (*)(void* p, platform::TextFile& file, int version);
using kv_prim_write_asc_fn = int (*)(const void* p, platform::TextFile& file);
using kv_prim_read_cmp_fn = int (*)(void* p, platform::BinaryFile& file, int version);
using kv_prim_write_cmp_fn = int (*)(const void* p, platform::BinaryFile& file);
using kv_prim_drawable_new_fn = void (*)(void** out, const void* p);
using kv_prim_drawable_free_fn = void (*)(void* d);
using kv_prim_drawable_update_fn = int (*)(void* d, const void* p, const void* a, kv_view* view);
using kv_prim_drawable_style_fn = void (*)(void* d, const void* a, kv_view* view);
using kv_prim_draw_fn = void (*)(void* d, kv_view* view);
using kv_prim_draw_append_fn = int (*)(void* d, void* p, kv_view* view, const kv_point& value,
                                       int first_word, int second_word);

// Dynamics rows (r = the kind's record, slot = the address of the container's slot).
using kv_dynop_alloc_fn = void (*)(void** slot);
using kv_dynop_new_fn = void (*)(void** slot, std::int32_t count, const kv_point* parameters);
// dynop_get writes the count always and the points only when all of them fit the capacity;
// it answers 1 when they were written, 0 when they did not fit.
using kv_dynop_get_fn = int (*)(const void* r, std::int32_t capacity, std::int32_t* count,
                                kv_point* parameters);
// dynop_get_value writes the current value; KV_DYNA_MOVE_XY writes its two values.
using kv_dynop_get_value_fn = void (*)(const void* r, double* value);
using kv_dynop_free_fn = void (*)(void** slot);
using kv_dynop_copy_fn = int (*)(void* destination, const void* source);
using kv_dynop_translate_fn = void (*)(void* r, double dx, double dy);
using kv_dynop_transform_fn = void (*)(void* r, const kv_matrix& m);
using kv_dynop_apply_fn = int (*)(void* r, const double* value, std::int32_t extra,
                                  kv_element* element, std::int32_t tick);
using kv_dynop_read_bin_fn = int (*)(void* r, platform::BinaryFile& file);
using kv_dynop_write_bin_fn = int (*)(const void* r, platform::BinaryFile& file);
using kv_dynop_read_asc_fn = int (*)(void* r, platform::TextFile& file);
using kv_dynop_write_asc_fn = int (*)(const void* r, platform::TextFile& file);

// ---- Columns -----------------------------------------------------------------------------------

// Row numbers: attribute rows 0..10, primitive rows 11..41 (one numbering over both tables).
enum kv_op_row : int {
    KV_ROW_ATTR_ALLOC,
    KV_ROW_ATTR_NEW,
    KV_ROW_ATTR_GET,
    KV_ROW_ATTR_SET,
    KV_ROW_ATTR_FREE,
    KV_ROW_ATTR_COPY,
    KV_ROW_ATTR_READ_BIN,
    KV_ROW_ATTR_WRITE_BIN,
    KV_ROW_ATTR_READ_ASC,
    KV_ROW_ATTR_WRITE_ASC,
    KV_ROW_ATTR_CHANGE,
    KV_ROW_PRIM_ALLOC,
    KV_ROW_PRIM_NEW,
    KV_ROW_PRIM_GET,
    KV_ROW_PRIM_SET,
    KV_ROW_PRIM_FREE,
    KV_ROW_PRIM_COPY,
    KV_ROW_PRIM_BOUNDS,
    KV_ROW_PRIM_NEAREST_POINT,
    KV_ROW_PRIM_DISTANCE,
    KV_ROW_PRIM_MEASURE,
    KV_ROW_PRIM_CONTAINS,
    KV_ROW_PRIM_TRANSLATE,
    KV_ROW_PRIM_TRANSFORM,
    KV_ROW_PRIM_POINTS,
    KV_ROW_PRIM_POINTS_SET_EX,
    KV_ROW_PRIM_POINTS_MOVED,
    KV_ROW_PRIM_CONFIG,
    KV_ROW_PRIM_SUBLIST_SET,
    KV_ROW_PRIM_SUBLIST_GET,
    KV_ROW_PRIM_WRITE_BIN,
    KV_ROW_PRIM_READ_BIN,
    KV_ROW_PRIM_READ_ASC,
    KV_ROW_PRIM_WRITE_ASC,
    KV_ROW_PRIM_READ_CMP,
    KV_ROW_PRIM_WRITE_CMP,
    KV_ROW_PRIM_DRAWABLE_NEW,
    KV_ROW_PRIM_DRAWABLE_FREE,
    KV_ROW_PRIM_DRAWABLE_UPDATE,
    KV_ROW_PRIM_DRAWABLE_STYLE,
    KV_ROW_PRIM_DRAW,
    KV_ROW_PRIM_DRAW_APPEND,
    KV_NROWS
};

inline constexpr int KV_NATTR_ROWS = KV_ROW_PRIM_ALLOC;
inline constexpr int KV_NPRIM_ROWS = KV_NROWS - KV_ROW_PRIM_ALLOC;

enum kv_dyna_row : int {
    KV_DYNA_ROW_ALLOC,
    KV_DYNA_ROW_NEW,
    KV_DYNA_ROW_GET,
    KV_DYNA_ROW_GET_VALUE,
    KV_DYNA_ROW_FREE,
    KV_DYNA_ROW_COPY,
    KV_DYNA_ROW_TRANSLATE,
    KV_DYNA_ROW_TRANSFORM,
    KV_DYNA_ROW_APPLY,
    KV_DYNA_ROW_READ_BIN,
    KV_DYNA_ROW_WRITE_BIN,
    KV_DYNA_ROW_READ_ASC,
    KV_DYNA_ROW_WRITE_ASC,
    KV_NDYNA_ROWS
};

// A cell as the tables hold it: the row's function pointer.
template <class Fn>
using kv_cell = Fn;

// A cell as a type hands its entries to a builder: empty unless an entry was given. (A builder
// cannot test a function pointer against null at compile time, so it asks the flag.)
template <class Fn>
struct kv_entry {
    Fn fn = nullptr;
    bool given = false;
    constexpr kv_entry() = default;
    constexpr kv_entry(Fn f) : fn(f), given(true) {}
    kv_entry(std::nullptr_t) = delete;
};

// One type's attribute rows: with Cell = kv_cell a column of the table, with Cell = kv_entry the
// entries a type hands to attr_column_build.
template <template <class> class Cell>
struct kv_attr_rows {
    Cell<kv_attr_alloc_fn> attr_alloc{};
    Cell<kv_attr_new_fn> attr_new{};
    Cell<kv_attr_get_fn> attr_get{};
    Cell<kv_attr_set_fn> attr_set{};
    Cell<kv_attr_free_fn> attr_free{};
    Cell<kv_attr_copy_fn> attr_copy{};
    Cell<kv_attr_read_bin_fn> attr_read_bin{};
    Cell<kv_attr_write_bin_fn> attr_write_bin{};
    Cell<kv_attr_read_asc_fn> attr_read_asc{};
    Cell<kv_attr_write_asc_fn> attr_write_asc{};
    Cell<kv_attr_change_fn> attr_change{};
};

// One type's primitive and display rows.
template <template <class> class Cell>
struct kv_prim_rows {
    Cell<kv_prim_alloc_fn> prim_alloc{};
    Cell<kv_prim_new_fn> prim_new{};
    Cell<kv_prim_get_fn> prim_get{};
    Cell<kv_prim_set_fn> prim_set{};
    Cell<kv_prim_free_fn> prim_free{};
    Cell<kv_prim_copy_fn> prim_copy{};
    Cell<kv_prim_bounds_fn> prim_bounds{};
    Cell<kv_prim_nearest_point_fn> prim_nearest_point{};
    Cell<kv_prim_distance_fn> prim_distance{};
    Cell<kv_prim_measure_fn> prim_measure{};
    Cell<kv_prim_contains_fn> prim_contains{};
    Cell<kv_prim_translate_fn> prim_translate{};
    Cell<kv_prim_transform_fn> prim_transform{};
    Cell<kv_prim_points_fn> prim_points{};
    Cell<kv_prim_points_set_ex_fn> prim_points_set_ex{};
    Cell<kv_prim_points_moved_fn> prim_points_moved{};
    Cell<kv_prim_config_fn> prim_config{};
    Cell<kv_prim_sublist_set_fn> prim_sublist_set{};
    Cell<kv_prim_sublist_get_fn> prim_sublist_get{};
    Cell<kv_prim_write_bin_fn> prim_write_bin{};
    Cell<kv_prim_read_bin_fn> prim_read_bin{};
    Cell<kv_prim_read_asc_fn> prim_read_asc{};
    Cell<kv_prim_write_asc_fn> prim_write_asc{};
    Cell<kv_prim_read_cmp_fn> prim_read_cmp{};
    Cell<kv_prim_write_cmp_fn> prim_write_cmp{};
    Cell<kv_prim_drawable_new_fn> prim_drawable_new{};
    Cell<kv_prim_drawable_free_fn> prim_drawable_free{};
    Cell<kv_prim_drawable_update_fn> prim_drawable_update{};
    Cell<kv_prim_drawable_style_fn> prim_drawable_style{};
    Cell<kv_prim_draw_fn> prim_draw{};
    Cell<kv_prim_draw_append_fn> prim_draw_append{};
};

// One dynamics kind's rows.
template <template <class> class Cell>
struct kv_dyna_rows {
    Cell<kv_dynop_alloc_fn> dynop_alloc{};
    Cell<kv_dynop_new_fn> dynop_new{};
    Cell<kv_dynop_get_fn> dynop_get{};
    Cell<kv_dynop_get_value_fn> dynop_get_value{};
    Cell<kv_dynop_free_fn> dynop_free{};
    Cell<kv_dynop_copy_fn> dynop_copy{};
    Cell<kv_dynop_translate_fn> dynop_translate{};
    Cell<kv_dynop_transform_fn> dynop_transform{};
    Cell<kv_dynop_apply_fn> dynop_apply{};
    Cell<kv_dynop_read_bin_fn> dynop_read_bin{};
    Cell<kv_dynop_write_bin_fn> dynop_write_bin{};
    Cell<kv_dynop_read_asc_fn> dynop_read_asc{};
    Cell<kv_dynop_write_asc_fn> dynop_write_asc{};
};

using kv_attr_column = kv_attr_rows<kv_cell>;
using kv_prim_column = kv_prim_rows<kv_cell>;
using kv_dyna_column = kv_dyna_rows<kv_cell>;
using kv_attr_entries = kv_attr_rows<kv_entry>;
using kv_prim_entries = kv_prim_rows<kv_entry>;
using kv_dyna_entries = kv_dyna_rows<kv_entry>;

// ---- Shared default entries --------------------------------------------------------------------

// The ten shared default entries. Each is a family over the row signatures: op_default_X<Fn> is
// the entry for a row of signature Fn; an entry that does not fit the row does not compile.
enum class kv_default {
    none,
    marker,       // stores KV_PART_MARKER in the out slot
    noop,         // does nothing
    true_,        // answers 1
    false_,       // answers 0 (null for a list, the out slot left null for a creating row)
    no_bounds,    // sets the rectangle empty and answers 0
    no_point,     // answers the point (1.7e38, 1.7e38)
    far,          // answers 1.7e38
    zero_measure, // answers 0.0
    pass_list,    // answers the list it was given
    update_ok,    // answers -2 (counts as success)
};

inline constexpr double KV_FAR = 1.7e38;

namespace detail {

template <class T>
constexpr void empty_rect_if(T argument) {
    if constexpr (std::is_same_v<T, kv_rect*>) {
        if (argument != nullptr)
            *argument = KV_RECT_EMPTY;
    }
}

template <class T>
constexpr void take_list_if(T argument, kv_list& list) {
    if constexpr (std::is_same_v<T, kv_list>)
        list = argument;
}

template <class Fn>
struct op_default;

template <class R, class First, class... Rest>
struct op_default<R (*)(First, Rest...)> {
    // A creating row: answers nothing and fills the slot its first argument addresses.
    static constexpr bool creating = std::is_void_v<R> && std::is_same_v<First, void**>;
    static constexpr bool answers_int = std::is_same_v<R, int>;
    static constexpr bool answers_double = std::is_same_v<R, double>;
    static constexpr bool takes_rect =
        std::is_same_v<First, kv_rect*> || (std::is_same_v<Rest, kv_rect*> || ...);
    static constexpr bool takes_list =
        std::is_same_v<First, kv_list> || (std::is_same_v<Rest, kv_list> || ...);

    // Which of the entries fit a row of this signature.
    static constexpr bool fits_marker = creating;
    static constexpr bool fits_noop = std::is_void_v<R>;
    static constexpr bool fits_true = answers_int;
    static constexpr bool fits_false = creating || answers_int || std::is_same_v<R, kv_list>;
    static constexpr bool fits_no_bounds = answers_int && takes_rect;
    static constexpr bool fits_no_point = std::is_same_v<R, kv_point>;
    static constexpr bool fits_far = answers_double;
    static constexpr bool fits_zero_measure = answers_double;
    static constexpr bool fits_pass_list = std::is_same_v<R, kv_list> && takes_list;
    static constexpr bool fits_update_ok = answers_int;

    static void marker(First out, Rest...) requires fits_marker {
        *out = reinterpret_cast<void*>(KV_PART_MARKER);
    }
    static void noop(First, Rest...) requires fits_noop {}
    static R true_(First, Rest...) requires fits_true { return 1; }
    static R false_(First first, Rest...) requires fits_false {
        if constexpr (creating)
            *first = nullptr;
        else
            return R{};
    }
    static R no_bounds(First first, Rest... rest) requires fits_no_bounds {
        empty_rect_if(first);
        (empty_rect_if(rest), ...);
        return 0;
    }
    static R no_point(First, Rest...) requires fits_no_point { return kv_point{KV_FAR, KV_FAR}; }
    static R far(First, Rest...) requires fits_far { return KV_FAR; }
    static R zero_measure(First, Rest...) requires fits_zero_measure { return 0.0; }
    static R pass_list(First first, Rest... rest) requires fits_pass_list {
        kv_list list = nullptr;
        take_list_if(first, list);
        (take_list_if(rest, list), ...);
        return list;
    }
    static R update_ok(First, Rest...) requires fits_update_ok { return -2; }
};

} // namespace detail

template <class Fn>
inline constexpr Fn op_default_marker = &detail::op_default<Fn>::marker;
template <class Fn>
inline constexpr Fn op_default_noop = &detail::op_default<Fn>::noop;
template <class Fn>
inline constexpr Fn op_default_true = &detail::op_default<Fn>::true_;
template <class Fn>
inline constexpr Fn op_default_false = &detail::op_default<Fn>::false_;
template <class Fn>
inline constexpr Fn op_default_no_bounds = &detail::op_default<Fn>::no_bounds;
template <class Fn>
inline constexpr Fn op_default_no_point = &detail::op_default<Fn>::no_point;
template <class Fn>
inline constexpr Fn op_default_far = &detail::op_default<Fn>::far;
template <class Fn>
inline constexpr Fn op_default_zero_measure = &detail::op_default<Fn>::zero_measure;
template <class Fn>
inline constexpr Fn op_default_pass_list = &detail::op_default<Fn>::pass_list;
template <class Fn>
inline constexpr Fn op_default_update_ok = &detail::op_default<Fn>::update_ok;

// The entry of kind d for a row of signature Fn; null when that entry does not fit the row.
template <class Fn>
constexpr Fn op_default_entry(kv_default d) {
    using D = detail::op_default<Fn>;
    switch (d) {
    case kv_default::marker:
        if constexpr (D::fits_marker)
            return &D::marker;
        break;
    case kv_default::noop:
        if constexpr (D::fits_noop)
            return &D::noop;
        break;
    case kv_default::true_:
        if constexpr (D::fits_true)
            return &D::true_;
        break;
    case kv_default::false_:
        if constexpr (D::fits_false)
            return &D::false_;
        break;
    case kv_default::no_bounds:
        if constexpr (D::fits_no_bounds)
            return &D::no_bounds;
        break;
    case kv_default::no_point:
        if constexpr (D::fits_no_point)
            return &D::no_point;
        break;
    case kv_default::far:
        if constexpr (D::fits_far)
            return &D::far;
        break;
    case kv_default::zero_measure:
        if constexpr (D::fits_zero_measure)
            return &D::zero_measure;
        break;
    case kv_default::pass_list:
        if constexpr (D::fits_pass_list)
            return &D::pass_list;
        break;
    case kv_default::update_ok:
        if constexpr (D::fits_update_ok)
            return &D::update_ok;
        break;
    case kv_default::none:
        break;
    }
    return nullptr;
}

// The shared default entry the defaults table gives to the cell (type, row); kv_default::none
// when the cell is the type's own. Types outside 0..20 have no shared defaults.
constexpr kv_default op_shared_default(int type, kv_op_row row) {
    auto is = [type](std::initializer_list<int> types) {
        for (int t : types)
            if (t == type)
                return true;
        return false;
    };
    if (type < 0 || type >= KV_NTYPES)
        return kv_default::none;
    const bool info = type == KV_INFO;
    switch (row) {
    case KV_ROW_ATTR_ALLOC:
    case KV_ROW_ATTR_NEW:
    case KV_ROW_PRIM_DRAWABLE_NEW:
        return info ? kv_default::marker : kv_default::none;
    case KV_ROW_ATTR_GET:
    case KV_ROW_ATTR_SET:
    case KV_ROW_ATTR_FREE:
    case KV_ROW_PRIM_TRANSLATE:
    case KV_ROW_PRIM_TRANSFORM:
    case KV_ROW_PRIM_DRAWABLE_FREE:
    case KV_ROW_PRIM_DRAWABLE_STYLE:
    case KV_ROW_PRIM_DRAW:
        return info ? kv_default::noop : kv_default::none;
    case KV_ROW_ATTR_CHANGE:
        return is({KV_PICTURE, KV_GRAF, KV_CURVES, KV_SYMBOL, KV_DIAGRAM, KV_INFO})
                   ? kv_default::noop
                   : kv_default::none;
    case KV_ROW_ATTR_COPY:
    case KV_ROW_ATTR_READ_BIN:
    case KV_ROW_ATTR_WRITE_BIN:
    case KV_ROW_ATTR_READ_ASC:
    case KV_ROW_ATTR_WRITE_ASC:
        return info ? kv_default::true_ : kv_default::none;
    case KV_ROW_PRIM_CONFIG:
        return is({KV_PICTURE, KV_GRAF, KV_SYMBOL}) ? kv_default::none : kv_default::true_;
    case KV_ROW_PRIM_CONTAINS:
        return is({KV_GRID, KV_POINT, KV_LINE, KV_POLYLINE, KV_ARC, KV_SCALE, KV_SUPERLINE,
                   KV_INFO})
                   ? kv_default::false_
                   : kv_default::none;
    case KV_ROW_PRIM_POINTS_SET_EX:
    case KV_ROW_PRIM_POINTS_MOVED:
        return type == KV_CSPLINE ? kv_default::none : kv_default::false_;
    case KV_ROW_PRIM_SUBLIST_SET:
    case KV_ROW_PRIM_SUBLIST_GET:
        return is({KV_PICTURE, KV_GRAF, KV_SYMBOL, KV_DIAGRAM}) ? kv_default::none
                                                                : kv_default::false_;
    case KV_ROW_PRIM_DRAW_APPEND:
        return is({KV_DIAGRAM, KV_SUPERLINE}) ? kv_default::none : kv_default::false_;
    case KV_ROW_PRIM_BOUNDS:
        return info ? kv_default::no_bounds : kv_default::none;
    case KV_ROW_PRIM_NEAREST_POINT:
        return is({KV_PICTURE, KV_SYMBOL, KV_INFO}) ? kv_default::no_point : kv_default::none;
    case KV_ROW_PRIM_DISTANCE:
        return info ? kv_default::far : kv_default::none;
    case KV_ROW_PRIM_MEASURE:
        return is({KV_GRID, KV_POINT, KV_TEXT, KV_INFO}) ? kv_default::zero_measure
                                                         : kv_default::none;
    case KV_ROW_PRIM_POINTS:
        return is({KV_CURVES, KV_DIAGRAM, KV_INFO}) ? kv_default::pass_list : kv_default::none;
    case KV_ROW_PRIM_DRAWABLE_UPDATE:
        return info ? kv_default::update_ok : kv_default::none;
    default:
        return kv_default::none;
    }
}

// The failure form of a row, which a pending column holds where the type brings no entry:
// creating and answering rows answer 0 (the slot left null), rows without an answer do nothing,
// and the geometric rows answer "nothing there".
constexpr kv_default op_pending_default(kv_op_row row) {
    switch (row) {
    case KV_ROW_ATTR_GET:
    case KV_ROW_ATTR_SET:
    case KV_ROW_ATTR_FREE:
    case KV_ROW_ATTR_CHANGE:
    case KV_ROW_PRIM_GET:
    case KV_ROW_PRIM_FREE:
    case KV_ROW_PRIM_TRANSLATE:
    case KV_ROW_PRIM_TRANSFORM:
    case KV_ROW_PRIM_DRAWABLE_FREE:
    case KV_ROW_PRIM_DRAWABLE_STYLE:
    case KV_ROW_PRIM_DRAW:
        return kv_default::noop;
    case KV_ROW_PRIM_BOUNDS:
        return kv_default::no_bounds;
    case KV_ROW_PRIM_NEAREST_POINT:
        return kv_default::no_point;
    case KV_ROW_PRIM_DISTANCE:
        return kv_default::far;
    case KV_ROW_PRIM_MEASURE:
        return kv_default::zero_measure;
    case KV_ROW_PRIM_POINTS:
        return kv_default::pass_list;
    default:
        return kv_default::false_;
    }
}

// The failure form of a dynamics row: creating rows leave the slot null, answering rows answer
// 0, the others do nothing.
constexpr kv_default dyna_pending_default(kv_dyna_row row) {
    switch (row) {
    case KV_DYNA_ROW_ALLOC:
    case KV_DYNA_ROW_NEW:
    case KV_DYNA_ROW_GET:
    case KV_DYNA_ROW_COPY:
    case KV_DYNA_ROW_APPLY:
    case KV_DYNA_ROW_READ_BIN:
    case KV_DYNA_ROW_WRITE_BIN:
    case KV_DYNA_ROW_READ_ASC:
    case KV_DYNA_ROW_WRITE_ASC:
        return kv_default::false_;
    default:
        return kv_default::noop;
    }
}

// The shared no-op entries of the kinds that have no points of their own (kinds 3 to 7).
void dyna_nop_translate(void* record, double dx, double dy);
void dyna_nop_transform(void* record, const kv_matrix& m);

// ---- Column builders ---------------------------------------------------------------------------

// How the builder treats a cell that is neither a shared default nor given by the type.
enum class kv_fill {
    complete, // a compile error: a type column must fill every cell
    pending,  // the row's failure form: the type's module is not built yet
};

namespace detail {

// Reached during constant evaluation, it makes the builder's call a compile error whose message
// names the reason.
[[noreturn]] inline void column_refused(const char* why) {
    throw why;
}

template <class Fn>
constexpr Fn cell_build(kv_entry<Fn> own, kv_default shared, kv_default failure, kv_fill fill) {
    if (shared != kv_default::none) {
        if (own.given)
            column_refused("an entry was given for a cell that holds a shared default");
        return op_default_entry<Fn>(shared);
    }
    if (own.given)
        return own.fn;
    if (fill == kv_fill::pending)
        return op_default_entry<Fn>(failure);
    column_refused("a cell of the column was left empty");
}

} // namespace detail

// The attribute column of a type from the type's own entries.
consteval kv_attr_column attr_column_build(int type, const kv_attr_entries& own,
                                           kv_fill fill = kv_fill::complete) {
    auto cell = [&]<class Fn>(kv_entry<Fn> entry, kv_op_row row) {
        return detail::cell_build(entry, op_shared_default(type, row), op_pending_default(row),
                                  fill);
    };
    kv_attr_column c;
    c.attr_alloc = cell(own.attr_alloc, KV_ROW_ATTR_ALLOC);
    c.attr_new = cell(own.attr_new, KV_ROW_ATTR_NEW);
    c.attr_get = cell(own.attr_get, KV_ROW_ATTR_GET);
    c.attr_set = cell(own.attr_set, KV_ROW_ATTR_SET);
    c.attr_free = cell(own.attr_free, KV_ROW_ATTR_FREE);
    c.attr_copy = cell(own.attr_copy, KV_ROW_ATTR_COPY);
    c.attr_read_bin = cell(own.attr_read_bin, KV_ROW_ATTR_READ_BIN);
    c.attr_write_bin = cell(own.attr_write_bin, KV_ROW_ATTR_WRITE_BIN);
    c.attr_read_asc = cell(own.attr_read_asc, KV_ROW_ATTR_READ_ASC);
    c.attr_write_asc = cell(own.attr_write_asc, KV_ROW_ATTR_WRITE_ASC);
    c.attr_change = cell(own.attr_change, KV_ROW_ATTR_CHANGE);
    return c;
}

// Types whose compact encoding is their binary one: their compact cells take the binary entries.
constexpr bool op_compact_is_binary(int type) {
    return type == KV_DIAGRAM || type == KV_SUPERLINE || type == KV_INFO || type == KV_PIXIMAGE;
}

// The primitive column of a type from the type's own entries.
consteval kv_prim_column prim_column_build(int type, const kv_prim_entries& own,
                                           kv_fill fill = kv_fill::complete) {
    auto cell = [&]<class Fn>(kv_entry<Fn> entry, kv_op_row row) {
        return detail::cell_build(entry, op_shared_default(type, row), op_pending_default(row),
                                  fill);
    };
    kv_prim_column c;
    c.prim_alloc = cell(own.prim_alloc, KV_ROW_PRIM_ALLOC);
    c.prim_new = cell(own.prim_new, KV_ROW_PRIM_NEW);
    c.prim_get = cell(own.prim_get, KV_ROW_PRIM_GET);
    c.prim_set = cell(own.prim_set, KV_ROW_PRIM_SET);
    c.prim_free = cell(own.prim_free, KV_ROW_PRIM_FREE);
    c.prim_copy = cell(own.prim_copy, KV_ROW_PRIM_COPY);
    c.prim_bounds = cell(own.prim_bounds, KV_ROW_PRIM_BOUNDS);
    c.prim_nearest_point = cell(own.prim_nearest_point, KV_ROW_PRIM_NEAREST_POINT);
    c.prim_distance = cell(own.prim_distance, KV_ROW_PRIM_DISTANCE);
    c.prim_measure = cell(own.prim_measure, KV_ROW_PRIM_MEASURE);
    c.prim_contains = cell(own.prim_contains, KV_ROW_PRIM_CONTAINS);
    c.prim_translate = cell(own.prim_translate, KV_ROW_PRIM_TRANSLATE);
    c.prim_transform = cell(own.prim_transform, KV_ROW_PRIM_TRANSFORM);
    c.prim_points = cell(own.prim_points, KV_ROW_PRIM_POINTS);
    c.prim_points_set_ex = cell(own.prim_points_set_ex, KV_ROW_PRIM_POINTS_SET_EX);
    c.prim_points_moved = cell(own.prim_points_moved, KV_ROW_PRIM_POINTS_MOVED);
    c.prim_config = cell(own.prim_config, KV_ROW_PRIM_CONFIG);
    c.prim_sublist_set = cell(own.prim_sublist_set, KV_ROW_PRIM_SUBLIST_SET);
    c.prim_sublist_get = cell(own.prim_sublist_get, KV_ROW_PRIM_SUBLIST_GET);
    c.prim_write_bin = cell(own.prim_write_bin, KV_ROW_PRIM_WRITE_BIN);
    c.prim_read_bin = cell(own.prim_read_bin, KV_ROW_PRIM_READ_BIN);
    c.prim_read_asc = cell(own.prim_read_asc, KV_ROW_PRIM_READ_ASC);
    c.prim_write_asc = cell(own.prim_write_asc, KV_ROW_PRIM_WRITE_ASC);
    if (op_compact_is_binary(type)) {
        if (own.prim_read_cmp.given || own.prim_write_cmp.given)
            detail::column_refused("this type's compact entries are its binary ones");
        c.prim_read_cmp = c.prim_read_bin;
        c.prim_write_cmp = c.prim_write_bin;
    } else {
        c.prim_read_cmp = cell(own.prim_read_cmp, KV_ROW_PRIM_READ_CMP);
        c.prim_write_cmp = cell(own.prim_write_cmp, KV_ROW_PRIM_WRITE_CMP);
    }
    c.prim_drawable_new = cell(own.prim_drawable_new, KV_ROW_PRIM_DRAWABLE_NEW);
    c.prim_drawable_free = cell(own.prim_drawable_free, KV_ROW_PRIM_DRAWABLE_FREE);
    c.prim_drawable_update = cell(own.prim_drawable_update, KV_ROW_PRIM_DRAWABLE_UPDATE);
    c.prim_drawable_style = cell(own.prim_drawable_style, KV_ROW_PRIM_DRAWABLE_STYLE);
    c.prim_draw = cell(own.prim_draw, KV_ROW_PRIM_DRAW);
    c.prim_draw_append = cell(own.prim_draw_append, KV_ROW_PRIM_DRAW_APPEND);
    return c;
}

// Kinds 3 to 7 move no points of their own: their translate and transform rows are the shared
// no-op entries.
constexpr bool dyna_kind_has_no_points(int kind) {
    return kind >= KV_DYNA_BLINK && kind <= KV_DYNA_APPEND;
}

// The column of a dynamics kind from the kind's own entries.
consteval kv_dyna_column dyna_column_build(int kind, const kv_dyna_entries& own,
                                           kv_fill fill = kv_fill::complete) {
    auto cell = [&]<class Fn>(kv_entry<Fn> entry, kv_dyna_row row) {
        return detail::cell_build(entry, kv_default::none, dyna_pending_default(row), fill);
    };
    kv_dyna_column c;
    c.dynop_alloc = cell(own.dynop_alloc, KV_DYNA_ROW_ALLOC);
    c.dynop_new = cell(own.dynop_new, KV_DYNA_ROW_NEW);
    c.dynop_get = cell(own.dynop_get, KV_DYNA_ROW_GET);
    c.dynop_get_value = cell(own.dynop_get_value, KV_DYNA_ROW_GET_VALUE);
    c.dynop_free = cell(own.dynop_free, KV_DYNA_ROW_FREE);
    c.dynop_copy = cell(own.dynop_copy, KV_DYNA_ROW_COPY);
    if (dyna_kind_has_no_points(kind)) {
        if (own.dynop_translate.given || own.dynop_transform.given)
            detail::column_refused("kinds 3 to 7 use the shared no-op translate and transform");
        c.dynop_translate = &dyna_nop_translate;
        c.dynop_transform = &dyna_nop_transform;
    } else {
        c.dynop_translate = cell(own.dynop_translate, KV_DYNA_ROW_TRANSLATE);
        c.dynop_transform = cell(own.dynop_transform, KV_DYNA_ROW_TRANSFORM);
    }
    c.dynop_apply = cell(own.dynop_apply, KV_DYNA_ROW_APPLY);
    c.dynop_read_bin = cell(own.dynop_read_bin, KV_DYNA_ROW_READ_BIN);
    c.dynop_write_bin = cell(own.dynop_write_bin, KV_DYNA_ROW_WRITE_BIN);
    c.dynop_read_asc = cell(own.dynop_read_asc, KV_DYNA_ROW_READ_ASC);
    c.dynop_write_asc = cell(own.dynop_write_asc, KV_DYNA_ROW_WRITE_ASC);
    return c;
}

// A kind that shares every entry of another kind's column except dynop_apply (kind 11 shares
// kind 8's column this way).
consteval kv_dyna_column dyna_column_sharing(const kv_dyna_column& base, kv_dynop_apply_fn apply) {
    kv_dyna_column c = base;
    c.dynop_apply = apply;
    return c;
}

// ---- The table set -----------------------------------------------------------------------------

// The three tables, as columns indexed by type (or kind).
struct kv_op_tables {
    const kv_attr_column* attr[KV_NTYPES];
    const kv_prim_column* prim[KV_NTYPES];
    const kv_dyna_column* dyna[KV_DYNA_NKINDS];
};

// The built-in tables of the engine, complete for every type and kind.
extern const kv_op_tables kv_builtin_op_tables;

// Columns every failure form, used for a type or kind number outside the tables.
extern const kv_attr_column kv_refusing_attr_column;
extern const kv_prim_column kv_refusing_prim_column;
extern const kv_dyna_column kv_refusing_dyna_column;

namespace detail {
extern const kv_op_tables* op_tables_current;
} // namespace detail

// The tables dispatch reads.
inline const kv_op_tables& op_tables() {
    return *detail::op_tables_current;
}

inline const kv_attr_column& attr_ops(int type) {
    return type >= 0 && type < KV_NTYPES ? *op_tables().attr[type] : kv_refusing_attr_column;
}
inline const kv_prim_column& prim_ops(int type) {
    return type >= 0 && type < KV_NTYPES ? *op_tables().prim[type] : kv_refusing_prim_column;
}
inline const kv_dyna_column& dyna_ops(int kind) {
    return kind >= 0 && kind < KV_DYNA_NKINDS ? *op_tables().dyna[kind] : kv_refusing_dyna_column;
}

// Test support: dispatch reads `tables` (null: the built-in ones) until the next call; answers
// the set read before. Engine code never calls it. Tests make their sets with the builders above.
const kv_op_tables* op_tables_replace_for_test(const kv_op_tables* tables);

// ---- Cells as values ---------------------------------------------------------------------------

// Any cell, as a function pointer of a neutral type (for comparing cells, never for calling).
using kv_any_fn = void (*)();

kv_any_fn op_cell(const kv_attr_column& attr, const kv_prim_column& prim, kv_op_row row);
kv_any_fn dyna_cell(const kv_dyna_column& column, kv_dyna_row row);

// The shared default entry d for the row, as a neutral pointer; null when it does not fit.
kv_any_fn op_default_cell(kv_default d, kv_op_row row);
kv_any_fn dyna_default_cell(kv_default d, kv_dyna_row row);

} // namespace kelvo
