// The two name tables of attributes: the vocabulary of the attribute-set file and the attribute
// names of the attribute-by-name operations (ids 0 to 40).
#pragma once

#include <array>
#include <string_view>

namespace kelvo {

// Value types of the name tables.
enum kv_attr_value_type : int {
    KV_ATTR_UNSUPPORTED = 0,
    KV_ATTR_TEXT = 3,
    KV_ATTR_INTEGER = 4,
    KV_ATTR_DOUBLE = 5,
};

// Attribute ids after the attribute bytes, known by name only.
enum kv_util_attr_id : int {
    KV_SYMBOL_CODE = 23,
    KV_SYMBOL_N_CHRS = 24,
    KV_SYMBOL_COLOR = 25,
    KV_SYMBOL_INFO = 26,
    KV_DIAG_N_UNIT = 27,
    KV_DIAG_N_TOPIC = 28,
    KV_DIAG_UNIT = 29,
    KV_DIAG_TOPIC = 30,
    KV_DIAG_INDEX = 31,
    KV_DIAG_SIZE = 32,
    KV_ELEM_LAYER = 33,
    KV_ELEM_GROUP = 34,
    KV_ELEM_ID = 35,
    KV_ELEM_MASK = 36,
    KV_ELEM_NAME = 37,
    KV_ELEM_TEXT = 38,
    KV_ELEM_VALUE = 39,
    KV_ELEM_TYP = 40,
    KV_UTIL_ATTR_COUNT = 41
};

// One row of the attribute-set file's vocabulary.
struct kv_attribs_file_row {
    std::string_view full_name;
    std::string_view short_name;
    int id;
    int type; // KV_ATTR_INTEGER or KV_ATTR_DOUBLE
};

// The 16 attributes of the attribute-set file, in file order.
extern const std::array<kv_attribs_file_row, 16> kv_attribs_file_table;

// One row of the attribute names: row n is attribute id n.
struct kv_util_attr_row {
    std::string_view name;
    int type;     // kv_attr_value_type
    int settable; // 1 for the supported rows
    // The element types the attribute applies to, as letters: 'A' + the type number.
    std::string_view types;
};

extern const std::array<kv_util_attr_row, KV_UTIL_ATTR_COUNT> kv_util_attr_table;

} // namespace kelvo
