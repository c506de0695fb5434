// The built-in operation tables and the access to them.
//
// Every type column starts as the builder's pending column, with the shared attribute kinds
// already in place for the types that use them; a type's module replaces its entry here with the
// column it builds beside its rows (type_columns.h). The dynamics kinds are the columns their
// modules build (dyna_columns.h).
#include "engine/core/elem_ops.h"

#include "engine/core/element.h"
#include "engine/core/fillattr.h"
#include "engine/core/lineattr.h"
#include "engine/types/dyna_columns.h"
#include "engine/types/type_columns.h"

namespace kelvo {

// Gathers the per-type and per-kind function columns into one constant set of tables and gives
// access to single cells. Attribute, primitive and dynamics columns are either built here at
// compile time or taken by address from the modules that define them, and their place in each
// array is the number they are looked up by. A single pointer, op_tables_current, selects the
// active set; it starts at the built-in one and can be swapped. op_cell and dyna_cell turn a
// column and a row into an untyped function pointer, and the two default_cell functions do the
// same for a default entry, by filling a temporary column and reading it through the same switch.
void dyna_nop_translate(void*, double, double) {}
// Has no effect on the object, whatever the matrix holds, as its translate counterpart has none
// for an offset.
void dyna_nop_transform(void*, const kv_matrix&) {}

namespace {

// Being consteval, it can run only during compilation, so a column made with it costs nothing at
// startup and can initialise a constexpr object. Leaving own out passes an empty entry set, so the
// fill alone decides what the rows get.
consteval kv_attr_column pending_attr(int type, const kv_attr_entries& own = {}) {
    return attr_column_build(type, own, kv_fill::pending);
}
// Unlike pending_attr it takes no entries of its own; the type and the pending fill are all the
// builder gets.
consteval kv_prim_column pending_prim(int type) {
    return prim_column_build(type, {}, kv_fill::pending);
}
// The argument is a dynamics kind, numbered apart from the element types.
consteval kv_dyna_column pending_dyna(int kind) {
    return dyna_column_build(kind, {}, kv_fill::pending);
}

// Attribute columns. The shared line and line-and-fill kinds are complete columns already;
// KV_INFO has no attribute part at all.
constexpr kv_attr_column attr_grid = attr_column_build(KV_GRID, lineattr_entries);
// No entries and no fill are passed, so the builder's default fill decides every row; this differs
// from the pending columns, which name their fill.
constexpr kv_attr_column attr_info = attr_column_build(KV_INFO, {});
// This column and the next use the same entries but stay separate objects, because the type number
// is an argument of the build.
constexpr kv_attr_column attr_piximage = attr_column_build(KV_PIXIMAGE, fillattr_entries);
constexpr kv_attr_column attr_cspline = attr_column_build(KV_CSPLINE, fillattr_entries);

} // namespace

// The type -1 cannot be an index into the tables, and this column is not placed in the built-in
// set; it is there for use on its own.
constexpr kv_attr_column kv_refusing_attr_column = pending_attr(-1);
// The primitive counterpart, also built for -1 and also outside the built-in tables.
constexpr kv_prim_column kv_refusing_prim_column = pending_prim(-1);
// Here -1 stands in the place of a dynamics kind, and again no table below holds the column.
constexpr kv_dyna_column kv_refusing_dyna_column = pending_dyna(-1);

// The three lists are attribute columns, primitive columns and dynamics columns. Entries go by
// position, and within a list they all have the same pointer type, so a swapped pair would still
// compile and send calls to the wrong type. The first two lists must keep the same order: text,
// for example, is at index 8 in both, and at index 8 of kv_part_layouts. A new type needs an entry
// in all three places, and a new dynamics kind one in the third list.
constexpr kv_op_tables kv_builtin_op_tables = {
    {&attr_grid,
     &kv_point_attr_column,
     &kv_line_attr_column,
     &kv_polyline_attr_column,
     &kv_arc_attr_column,
     &kv_circle_attr_column,
     &kv_rectangle_attr_column,
     &kv_polygon_attr_column,
     &kv_text_attr_column,
     &kv_arc_pie_attr_column,
     &kv_arc_sector_attr_column,
     &kv_picture_attr_column,
     &kv_scale_attr_column,
     &kv_graf_attr_column,
     &kv_curves_attr_column,
     &kv_symbol_attr_column,
     &kv_diagram_attr_column,
     &kv_superline_attr_column,
     &attr_info,
     &attr_piximage,
     &attr_cspline},
    {&kv_grid_prim_column,      &kv_point_prim_column,      &kv_line_prim_column,
     &kv_polyline_prim_column,  &kv_arc_prim_column,        &kv_circle_prim_column,
     &kv_rectangle_prim_column, &kv_polygon_prim_column,    &kv_text_prim_column,
     &kv_arc_pie_prim_column,   &kv_arc_sector_prim_column, &kv_picture_prim_column,
     &kv_scale_prim_column,     &kv_graf_prim_column,       &kv_curves_prim_column,
     &kv_symbol_prim_column,    &kv_diagram_prim_column,    &kv_superline_prim_column,
     &kv_info_prim_column,      &kv_piximage_prim_column,   &kv_cspline_prim_column},
    {&kv_dyna_rotate_column, &kv_dyna_scale_column, &kv_dyna_move_column, &kv_dyna_blink_column,
     &kv_dyna_color_column, &kv_dyna_text_column, &kv_dyna_visible_column, &kv_dyna_append_column,
     &kv_dyna_path_column, &kv_dyna_move_xy_column, &kv_dyna_fill_column,
     &kv_dyna_path_turn_column}};

// Indexed by type in the same order as the columns above. The grid at index 0 and the types from
// picture (11) to cspline (20) have a null entry, so a reader must test the pointer before using
// it. An initialiser missing at the end would silently become null, while one too many would not
// compile. constinit makes the array ready before any constructor of a static object runs.
constinit const kv_part_layout* const kv_part_layouts[KV_NTYPES] = {nullptr,
                                                                    &kv_point_layout,
                                                                    &kv_line_layout,
                                                                    &kv_polyline_layout,
                                                                    &kv_arc_layout,
                                                                    &kv_circle_layout,
                                                                    &kv_rectangle_layout,
                                                                    &kv_polygon_layout,
                                                                    &kv_text_layout,
                                                                    &kv_arc_pie_layout,
                                                                    &kv_arc_sector_layout,
                                                                    nullptr,
                                                                    nullptr,
                                                                    nullptr,
                                                                    nullptr,
                                                                    nullptr,
                                                                    nullptr,
                                                                    nullptr,
                                                                    nullptr,
                                                                    nullptr,
                                                                    nullptr};

namespace detail {
// The pointer itself can change, while the tables it points to are const. It is set at compile
// time, so code running during static initialisation already finds the built-in tables.
constinit const kv_op_tables* op_tables_current = &kv_builtin_op_tables;
} // namespace detail

// Returns the set that was active, so that a caller can put it back: keep the result of the first
// call and pass it to a second one. Null selects the built-in tables, so the current pointer never
// becomes null here. The tables are not copied and must live as long as they are installed.
const kv_op_tables* op_tables_replace_for_test(const kv_op_tables* tables) {
    const kv_op_tables* before = detail::op_tables_current;
    detail::op_tables_current = tables != nullptr ? tables : &kv_builtin_op_tables;
    return before;
}

namespace {

// Brings function pointers of any signature to one type, so that cells of different rows can share
// a return type. The language allows this cast and guarantees the way back, but the result must be
// cast to its original type before it is called. A null pointer stays null.
template <class Fn>
kv_any_fn any(Fn f) {
    return reinterpret_cast<kv_any_fn>(f);
}

} // namespace

// Both columns are passed in every call, and the row decides which of the two is read. The caller
// has to cast the result back to the function type of that same row. The switch has no default
// label, which lets a compiler warn when a new row is added without a case.
kv_any_fn op_cell(const kv_attr_column& a, const kv_prim_column& p, kv_op_row row) {
    switch (row) {
    case KV_ROW_ATTR_ALLOC:
        return any(a.attr_alloc);
    case KV_ROW_ATTR_NEW:
        return any(a.attr_new);
    case KV_ROW_ATTR_GET:
        return any(a.attr_get);
    case KV_ROW_ATTR_SET:
        return any(a.attr_set);
    case KV_ROW_ATTR_FREE:
        return any(a.attr_free);
    case KV_ROW_ATTR_COPY:
        return any(a.attr_copy);
    case KV_ROW_ATTR_READ_BIN:
        return any(a.attr_read_bin);
    case KV_ROW_ATTR_WRITE_BIN:
        return any(a.attr_write_bin);
    case KV_ROW_ATTR_READ_ASC:
        return any(a.attr_read_asc);
    case KV_ROW_ATTR_WRITE_ASC:
        return any(a.attr_write_asc);
    case KV_ROW_ATTR_CHANGE:
        return any(a.attr_change);
    // From this row on the cells come from the primitive column, and the attribute column is not
    // touched.
    case KV_ROW_PRIM_ALLOC:
        return any(p.prim_alloc);
    case KV_ROW_PRIM_NEW:
        return any(p.prim_new);
    case KV_ROW_PRIM_GET:
        return any(p.prim_get);
    case KV_ROW_PRIM_SET:
        return any(p.prim_set);
    case KV_ROW_PRIM_FREE:
        return any(p.prim_free);
    case KV_ROW_PRIM_COPY:
        return any(p.prim_copy);
    case KV_ROW_PRIM_BOUNDS:
        return any(p.prim_bounds);
    case KV_ROW_PRIM_NEAREST_POINT:
        return any(p.prim_nearest_point);
    case KV_ROW_PRIM_DISTANCE:
        return any(p.prim_distance);
    case KV_ROW_PRIM_MEASURE:
        return any(p.prim_measure);
    case KV_ROW_PRIM_CONTAINS:
        return any(p.prim_contains);
    case KV_ROW_PRIM_TRANSLATE:
        return any(p.prim_translate);
    case KV_ROW_PRIM_TRANSFORM:
        return any(p.prim_transform);
    case KV_ROW_PRIM_POINTS:
        return any(p.prim_points);
    case KV_ROW_PRIM_POINTS_SET_EX:
        return any(p.prim_points_set_ex);
    case KV_ROW_PRIM_POINTS_MOVED:
        return any(p.prim_points_moved);
    case KV_ROW_PRIM_CONFIG:
        return any(p.prim_config);
    case KV_ROW_PRIM_SUBLIST_SET:
        return any(p.prim_sublist_set);
    case KV_ROW_PRIM_SUBLIST_GET:
        return any(p.prim_sublist_get);
    case KV_ROW_PRIM_WRITE_BIN:
        return any(p.prim_write_bin);
    case KV_ROW_PRIM_READ_BIN:
        return any(p.prim_read_bin);
    case KV_ROW_PRIM_READ_ASC:
        return any(p.prim_read_asc);
    case KV_ROW_PRIM_WRITE_ASC:
        return any(p.prim_write_asc);
    case KV_ROW_PRIM_READ_CMP:
        return any(p.prim_read_cmp);
    case KV_ROW_PRIM_WRITE_CMP:
        return any(p.prim_write_cmp);
    case KV_ROW_PRIM_DRAWABLE_NEW:
        return any(p.prim_drawable_new);
    case KV_ROW_PRIM_DRAWABLE_FREE:
        return any(p.prim_drawable_free);
    case KV_ROW_PRIM_DRAWABLE_UPDATE:
        return any(p.prim_drawable_update);
    case KV_ROW_PRIM_DRAWABLE_STYLE:
        return any(p.prim_drawable_style);
    case KV_ROW_PRIM_DRAW:
        return any(p.prim_draw);
    case KV_ROW_PRIM_DRAW_APPEND:
        return any(p.prim_draw_append);
    // This is the number of rows and not a row; it is listed so that the switch names each
    // enumerator, and it leads to the null below.
    case KV_NROWS:
        break;
    }
    // Also reached for a value outside the enumeration. A null result can therefore mean either no
    // such row or a cell that is itself null.
    return nullptr;
}

// Works as op_cell does, but needs one column, since a dynamics kind has no split into attribute
// and primitive parts. The same rule holds for the result: cast it back to the type of the row
// before calling it.
kv_any_fn dyna_cell(const kv_dyna_column& c, kv_dyna_row row) {
    switch (row) {
    case KV_DYNA_ROW_ALLOC:
        return any(c.dynop_alloc);
    case KV_DYNA_ROW_NEW:
        return any(c.dynop_new);
    case KV_DYNA_ROW_GET:
        return any(c.dynop_get);
    case KV_DYNA_ROW_GET_VALUE:
        return any(c.dynop_get_value);
    case KV_DYNA_ROW_FREE:
        return any(c.dynop_free);
    case KV_DYNA_ROW_COPY:
        return any(c.dynop_copy);
    case KV_DYNA_ROW_TRANSLATE:
        return any(c.dynop_translate);
    case KV_DYNA_ROW_TRANSFORM:
        return any(c.dynop_transform);
    case KV_DYNA_ROW_APPLY:
        return any(c.dynop_apply);
    case KV_DYNA_ROW_READ_BIN:
        return any(c.dynop_read_bin);
    case KV_DYNA_ROW_WRITE_BIN:
        return any(c.dynop_write_bin);
    case KV_DYNA_ROW_READ_ASC:
        return any(c.dynop_read_asc);
    case KV_DYNA_ROW_WRITE_ASC:
        return any(c.dynop_write_asc);
    // The count of dynamics rows, handled like KV_NROWS in op_cell.
    case KV_NDYNA_ROWS:
        break;
    }
    return nullptr;
}

// The function type differs from row to row, so the entry for d has to be asked for once per type,
// at compile time, while the row is known only at run time. Filling both columns first bridges the
// two.
kv_any_fn op_default_cell(kv_default d, kv_op_row row) {
    // A column of the entry in every row it fits; op_cell then picks the row.
    kv_attr_column a{};
    // The template argument must be the type of the member on the left, because it takes part in
    // choosing the entry. A wrong alias is caught by the compiler only if its signature differs.
    a.attr_alloc = op_default_entry<kv_attr_alloc_fn>(d);
    a.attr_new = op_default_entry<kv_attr_new_fn>(d);
    a.attr_get = op_default_entry<kv_attr_get_fn>(d);
    a.attr_set = op_default_entry<kv_attr_set_fn>(d);
    a.attr_free = op_default_entry<kv_attr_free_fn>(d);
    a.attr_copy = op_default_entry<kv_attr_copy_fn>(d);
    a.attr_read_bin = op_default_entry<kv_attr_read_bin_fn>(d);
    a.attr_write_bin = op_default_entry<kv_attr_write_bin_fn>(d);
    a.attr_read_asc = op_default_entry<kv_attr_read_asc_fn>(d);
    a.attr_write_asc = op_default_entry<kv_attr_write_asc_fn>(d);
    a.attr_change = op_default_entry<kv_attr_change_fn>(d);
    // The empty braces start each member at its default value, so a row added to the column but
    // not assigned below would not carry the entry for d. A new primitive row therefore needs a
    // line here as well as a case in op_cell.
    kv_prim_column p{};
    p.prim_alloc = op_default_entry<kv_prim_alloc_fn>(d);
    p.prim_new = op_default_entry<kv_prim_new_fn>(d);
    p.prim_get = op_default_entry<kv_prim_get_fn>(d);
    p.prim_set = op_default_entry<kv_prim_set_fn>(d);
    p.prim_free = op_default_entry<kv_prim_free_fn>(d);
    p.prim_copy = op_default_entry<kv_prim_copy_fn>(d);
    p.prim_bounds = op_default_entry<kv_prim_bounds_fn>(d);
    p.prim_nearest_point = op_default_entry<kv_prim_nearest_point_fn>(d);
    p.prim_distance = op_default_entry<kv_prim_distance_fn>(d);
    p.prim_measure = op_default_entry<kv_prim_measure_fn>(d);
    p.prim_contains = op_default_entry<kv_prim_contains_fn>(d);
    p.prim_translate = op_default_entry<kv_prim_translate_fn>(d);
    p.prim_transform = op_default_entry<kv_prim_transform_fn>(d);
    p.prim_points = op_default_entry<kv_prim_points_fn>(d);
    p.prim_points_set_ex = op_default_entry<kv_prim_points_set_ex_fn>(d);
    p.prim_points_moved = op_default_entry<kv_prim_points_moved_fn>(d);
    p.prim_config = op_default_entry<kv_prim_config_fn>(d);
    p.prim_sublist_set = op_default_entry<kv_prim_sublist_set_fn>(d);
    p.prim_sublist_get = op_default_entry<kv_prim_sublist_get_fn>(d);
    p.prim_write_bin = op_default_entry<kv_prim_write_bin_fn>(d);
    p.prim_read_bin = op_default_entry<kv_prim_read_bin_fn>(d);
    p.prim_read_asc = op_default_entry<kv_prim_read_asc_fn>(d);
    p.prim_write_asc = op_default_entry<kv_prim_write_asc_fn>(d);
    p.prim_read_cmp = op_default_entry<kv_prim_read_cmp_fn>(d);
    p.prim_write_cmp = op_default_entry<kv_prim_write_cmp_fn>(d);
    p.prim_drawable_new = op_default_entry<kv_prim_drawable_new_fn>(d);
    p.prim_drawable_free = op_default_entry<kv_prim_drawable_free_fn>(d);
    p.prim_drawable_update = op_default_entry<kv_prim_drawable_update_fn>(d);
    p.prim_drawable_style = op_default_entry<kv_prim_drawable_style_fn>(d);
    p.prim_draw = op_default_entry<kv_prim_draw_fn>(d);
    p.prim_draw_append = op_default_entry<kv_prim_draw_append_fn>(d);
    // For KV_ROW_PRIM_DRAW, for example, this returns what op_default_entry gave for
    // kv_prim_draw_fn, and the other cells are discarded with the local columns. Since the same
    // switch serves real columns, the result has the same form as a cell read from the tables.
    return op_cell(a, p, row);
}

// The dynamics version of op_default_cell: d picks the default, the row picks which of its typed
// forms comes back.
kv_any_fn dyna_default_cell(kv_default d, kv_dyna_row row) {
    kv_dyna_column c{};
    // As with the primitive rows, each line pairs a member with its own function type, and a new
    // dynamics row must be added both here and in dyna_cell.
    c.dynop_alloc = op_default_entry<kv_dynop_alloc_fn>(d);
    c.dynop_new = op_default_entry<kv_dynop_new_fn>(d);
    c.dynop_get = op_default_entry<kv_dynop_get_fn>(d);
    c.dynop_get_value = op_default_entry<kv_dynop_get_value_fn>(d);
    c.dynop_free = op_default_entry<kv_dynop_free_fn>(d);
    c.dynop_copy = op_default_entry<kv_dynop_copy_fn>(d);
    c.dynop_translate = op_default_entry<kv_dynop_translate_fn>(d);
    c.dynop_transform = op_default_entry<kv_dynop_transform_fn>(d);
    c.dynop_apply = op_default_entry<kv_dynop_apply_fn>(d);
    c.dynop_read_bin = op_default_entry<kv_dynop_read_bin_fn>(d);
    c.dynop_write_bin = op_default_entry<kv_dynop_write_bin_fn>(d);
    c.dynop_read_asc = op_default_entry<kv_dynop_read_asc_fn>(d);
    c.dynop_write_asc = op_default_entry<kv_dynop_write_asc_fn>(d);
    // The column is a local object, but the returned value is a copy of the function pointer, so
    // it stays valid after the return.
    return dyna_cell(c, row);
}

} // namespace kelvo
