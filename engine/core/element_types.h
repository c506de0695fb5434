// Element type numbers and the names of the kinds of object the internal error report can
// concern.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kelvo {

// The 21 element types; the number is the column of the per-type operation tables.
enum kv_element_type : std::int16_t {
    // Zero is a real type, so a zeroed type field reads as a grid, not as "no type"; elem_get
    // answers -1 for that case. The numbers are also part of the element head that the binary
    // encodings store, so renumbering a type would change the meaning of existing files.
    KV_GRID = 0,
    KV_POINT = 1,
    KV_LINE = 2,
    KV_POLYLINE = 3,
    KV_ARC = 4,
    KV_CIRCLE = 5,
    KV_RECTANGLE = 6,
    KV_POLYGON = 7,
    KV_TEXT = 8,
    KV_ARC_PIE = 9,
    KV_ARC_SECTOR = 10,
    KV_PICTURE = 11,
    KV_SCALE = 12,
    KV_GRAF = 13,
    KV_CURVES = 14,
    KV_SYMBOL = 15,
    KV_DIAGRAM = 16,
    KV_SUPERLINE = 17,
    KV_INFO = 18,
    KV_PIXIMAGE = 19,
    // The highest type in use. In the kind sets of elem_list_pick_kinds it is bit 1 << 20 =
    // 0x100000; those sets have 32 bits, so elem_kind_bit answers 0 for a type of 32 or more.
    KV_CSPLINE = 20,
    // The count, not a type: it sizes tables indexed by type, such as kv_part_layouts, so a new
    // type goes before it and needs an entry in each of them.
    KV_NTYPES = 21
};

// Further "where" codes of the internal error report, after the element types (21 and 22 are
// unused).
enum kv_where_code : int {
    // Where codes share one number range with the element types, because a failing element
    // operation reports its type as the where code. The values therefore must not overlap: types
    // can grow into 21 and 22 before they meet this one.
    KV_VIEW = 23,
    KV_FONT = 24,
    KV_ELEMENT = 25,
    KV_DRAWING = 26,
    KV_GLOBAL = 27,
    // Also the last index of kv_type_names, which has 28 + 1 = 29 entries. A higher code must be
    // brought down to 28 before it is used as an index.
    KV_NWHERE = 28 // this and every higher code has the empty name
};

// Name of each element type and where code; 21, 22 and 28 are empty.
inline constexpr std::array<std::string_view, KV_NWHERE + 1> kv_type_names = {"KV_GRID",
                                                                              "KV_POINT",
                                                                              "KV_LINE",
                                                                              "KV_POLYLINE",
                                                                              "KV_ARC",
                                                                              "KV_CIRCLE",
                                                                              "KV_RECTANGLE",
                                                                              "KV_POLYGON",
                                                                              "KV_TEXT",
                                                                              "KV_ARC_PIE",
                                                                              "KV_ARC_SECTOR",
                                                                              "KV_PICTURE",
                                                                              "KV_SCALE",
                                                                              "KV_GRAF",
                                                                              "KV_CURVES",
                                                                              "KV_SYMBOL",
                                                                              "KV_DIAGRAM",
                                                                              "KV_SUPERLINE",
                                                                              "KV_INFO",
                                                                              "KV_PIXIMAGE",
                                                                              "KV_CSPLINE",
                                                                              "",
                                                                              "",
                                                                              "KV_VIEW",
                                                                              "KV_FONT",
                                                                              "KV_ELEMENT",
                                                                              "KV_DRAWING",
                                                                              "KV_GLOBAL",
                                                                              ""};

// Checks one name on each side of the gap, at 20 and 27. A name left out before KV_CSPLINE would
// move "" to index 20, and one missing from the gap would move "" to 27; std::array would
// otherwise fill the short tail with empty names silently.
static_assert(kv_type_names[KV_CSPLINE] == "KV_CSPLINE" && kv_type_names[KV_GLOBAL] == "KV_GLOBAL");

} // namespace kelvo
