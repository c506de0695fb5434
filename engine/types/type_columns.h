// The columns the element-type modules define, as the built-in operation tables list them.
// Each module defines its two columns with the column builder of elem_ops.h.
#pragma once

#include "engine/core/elem_ops.h"

namespace kelvo {

// An incomplete type is enough for the extern references below and for taking their addresses; a
// source that reads a layout's fields, or defines a layout, needs the full definition.
struct kv_part_layout;

// A namespace-scope const has internal linkage by default in C++. The source defining one of these
// objects must therefore see this declaration first, or say extern itself; otherwise its
// definition stays private to that source and the tables fail to link.
extern const kv_attr_column kv_point_attr_column;
extern const kv_prim_column kv_point_prim_column;
extern const kv_attr_column kv_line_attr_column;
extern const kv_prim_column kv_line_prim_column;
extern const kv_attr_column kv_polyline_attr_column;
extern const kv_prim_column kv_polyline_prim_column;
extern const kv_attr_column kv_arc_attr_column;
extern const kv_prim_column kv_arc_prim_column;
extern const kv_attr_column kv_circle_attr_column;
extern const kv_prim_column kv_circle_prim_column;
extern const kv_attr_column kv_rectangle_attr_column;
extern const kv_prim_column kv_rectangle_prim_column;
extern const kv_attr_column kv_polygon_attr_column;
extern const kv_prim_column kv_polygon_prim_column;
extern const kv_attr_column kv_arc_pie_attr_column;
extern const kv_prim_column kv_arc_pie_prim_column;
extern const kv_attr_column kv_arc_sector_attr_column;
extern const kv_prim_column kv_arc_sector_prim_column;
// Declared without an attribute column, as are info, piximage and cspline further down, so a table
// that lists one of these types has to take its attribute entry from somewhere else.
extern const kv_prim_column kv_grid_prim_column;
extern const kv_attr_column kv_text_attr_column;
extern const kv_prim_column kv_text_prim_column;
extern const kv_attr_column kv_superline_attr_column;
extern const kv_prim_column kv_superline_prim_column;
extern const kv_prim_column kv_info_prim_column;
extern const kv_attr_column kv_symbol_attr_column;
extern const kv_prim_column kv_symbol_prim_column;
extern const kv_prim_column kv_piximage_prim_column;
extern const kv_attr_column kv_picture_attr_column;
extern const kv_prim_column kv_picture_prim_column;
extern const kv_attr_column kv_scale_attr_column;
extern const kv_prim_column kv_scale_prim_column;
extern const kv_prim_column kv_cspline_prim_column;
extern const kv_attr_column kv_graf_attr_column;
extern const kv_prim_column kv_graf_prim_column;
extern const kv_attr_column kv_curves_attr_column;
extern const kv_prim_column kv_curves_prim_column;
extern const kv_attr_column kv_diagram_attr_column;
extern const kv_prim_column kv_diagram_prim_column;

// The one-block layouts of the types whose parts share the element's block (element.h).
extern const kv_part_layout kv_point_layout;
// Every type with a layout here also has both columns above, but not the reverse: superline,
// symbol and scale, for example, have both columns and no layout in this list. A new type
// therefore needs a layout line only when its parts share one block.
extern const kv_part_layout kv_line_layout;
extern const kv_part_layout kv_polyline_layout;
extern const kv_part_layout kv_arc_layout;
extern const kv_part_layout kv_circle_layout;
extern const kv_part_layout kv_rectangle_layout;
extern const kv_part_layout kv_polygon_layout;
extern const kv_part_layout kv_text_layout;
extern const kv_part_layout kv_arc_pie_layout;
extern const kv_part_layout kv_arc_sector_layout;

} // namespace kelvo
