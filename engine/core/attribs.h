// The attribute record new elements take their look from: one byte per attribute id, then the
// symbol and curves words. The setters, the keyed stack and the attribute-set file work on it.
#pragma once

#include <cstdint>

namespace kelvo {

// Attribute ids: the index of each attribute's byte in kv_attribs::bytes.
enum kv_attr_id : int {
    KV_MARKER_TYPE = 0,
    KV_MARKER_SIZE = 1,
    KV_MARKER_COLOR = 2,
    KV_LINE_TYPE = 3,
    KV_LINE_COLOR = 4,
    KV_LINE_WIDTH = 5,
    KV_FILL_STYLE = 6,
    KV_FILL_INDEX = 7,
    KV_FILL_COLOR = 8,
    KV_FILL_SHAPE = 9,
    KV_FILL_DEPTH = 10,
    KV_TEXT_FONT = 11,
    KV_TEXT_TYPE = 12,
    KV_TEXT_COLOR = 13,
    KV_TEXT_SIZE = 14,
    KV_TEXT_BGCOL = 15,
    KV_TEXT_WIDTH = 16,
    KV_TEXT_SHAPE = 17,
    KV_TEXT_SLANT = 18,
    KV_TEXT_LFEED = 19,
    KV_TEXT_OFFSX = 20,
    KV_TEXT_OFFSY = 21,
    KV_GRID_COLOR = 22,
};

// Number of attribute bytes addressed by an attribute id.
inline constexpr int KV_ATTR_ID_COUNT = 23;

// Size of the byte block: the 23 attribute bytes, the curves unit text length (23), a byte not
// used (24), the curves index (25), the number of curves (26) and the symbol character count
// (27, signed).
inline constexpr int KV_ATTRIBS_BYTES = 28;

struct kv_attribs {
    std::uint8_t bytes[KV_ATTRIBS_BYTES];
    std::int32_t symbol_code;        // handed out only
    std::int32_t symbol_info_length; // 0 to 1023
    char* symbol_info;               // 1024 bytes provided by the creator
    char* curves_unit;               // 8 bytes provided by the creator
    void* extra;                     // a third buffer provided by the creator
};

} // namespace kelvo
