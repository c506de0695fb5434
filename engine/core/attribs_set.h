// Operations on the current attribute record (kv_attribs): creation and defaults, the setters
// with their ranges, the getters, the symbol-info and curves values, and the keyed stack of
// stored copies.
//
// Every operation answers a status: 0 done, 98 when the record (or a buffer it needs) is missing.
// A setter that refuses a value leaves the record unchanged and hands the current value back,
// except text size, text width, line feed and text offsets, which store their fallback value
// (5.0, 3.3, 1.0, 0 and 0) and answer 39, and the slant, which stores 0 and answers 10.
//
// Stored units: sizes, widths, line feed and offsets in tenths (round(value x 10), read back as
// byte x 0.1); the slant in half degrees (floor(degrees x 2 + 0.5) in a signed byte, read back
// as byte x 0.5, so a value read back and set again is stored unchanged).
#pragma once

#include "engine/core/attribs.h"
#include "engine/core/list.h"

#include <cstdint>

namespace kelvo {

// Status answers of the attribute operations.
enum kv_attribs_status : int {
    KV_ATTRIBS_OK = 0,
    KV_ATTRIBS_OUT_OF_RANGE = 10,  // marker type, line type and width, fill index, slant, curves
    KV_ATTRIBS_NO_COPY = 26,       // attribs_restore: no copy under the key
    KV_ATTRIBS_BAD_TEXT_TYPE = 27, // text type outside 1..15
    KV_ATTRIBS_BAD_FILL_STYLE = 28,
    KV_ATTRIBS_BAD_COLOR = 30,
    KV_ATTRIBS_BAD_FONT = 31,
    KV_ATTRIBS_BAD_SIZE = 39, // text size, width, line feed, offsets: the fallback was stored
    KV_ATTRIBS_NO_MEMORY = 90,
    KV_ATTRIBS_MISSING = 98,
    KV_ATTRIBS_UNKNOWN_ID = 999,
};

// The symbol-info buffer holds at most this many bytes; the curves unit text at most 7.
inline constexpr int KV_SYMBOL_INFO_MAX = 1023;
inline constexpr int KV_CURVES_UNIT_MAX = 7;
inline constexpr int KV_CURVES_MAX = 31;

// Bytes after the attribute bytes.
inline constexpr int KV_ATTRIBS_CURVES_UNIT_LENGTH = 23;
inline constexpr int KV_ATTRIBS_CURVES_INDEX = 25;
inline constexpr int KV_ATTRIBS_CURVES_N = 26;
inline constexpr int KV_ATTRIBS_SYMBOL_CHARS = 27;

// ---- Record ----------------------------------------------------------------------------------

// A new record with every byte and word zero (the three creator words null); 90 when out of
// memory (*out null).
int attribs_new(kv_attribs** out);
// The defaults: marker type 0, size 4, colour 1; line type 1, colour 1, width 0; fill style,
// index and colour 0, shape 0, depth 10; text font 1, type 1, colour 1, size 5.0, background 0,
// width 4.0, shape 0, slant 0, line feed 1.0, offsets 0; grid colour 1; the curves and symbol
// bytes 0; symbol code 0, symbol-info length 0 and the three given buffers.
int attribs_set_defaults(kv_attribs* record, char* symbol_info, char* curves_unit, void* extra);
// Frees the record and clears the caller's pointer.
int attribs_free(kv_attribs** record);
// Copies the whole record; the buffer pointers are shared, not duplicated.
int attribs_copy(const kv_attribs* source, kv_attribs* destination);

// ---- By id -----------------------------------------------------------------------------------

// Sets the attribute of the id through its setter; `value` points to an int for the byte
// attributes and to a double for KV_TEXT_SIZE, KV_TEXT_WIDTH, KV_TEXT_SLANT and KV_TEXT_LFEED,
// and receives the value the setter hands back. The third argument is not read. 999 for an id
// without a setter.
int attribs_set_by_id(kv_attribs* record, int id, int unused, void* value);
// The attribute of the id (the same ids and value types): integers are the stored bytes widened
// with sign, doubles are scaled back. *known is 1 for an id with a setter; 999 and *known 0
// otherwise.
int attribs_get_by_id(const kv_attribs* record, int id, int* known, void* value);
// True for the ids whose value is a double.
bool attribs_id_is_double(int id);
// Whether a stored byte value (tenths, half degrees, indices) lies inside the range of the
// attribute's setter, so that the devices can take it as it is; false for ids without a setter.
bool attribs_stored_in_range(int id, int v);

// ---- Colours ---------------------------------------------------------------------------------

// Stores the colour for the ids KV_MARKER_COLOR, KV_LINE_COLOR, KV_FILL_COLOR, KV_TEXT_COLOR,
// KV_TEXT_BGCOL and KV_GRID_COLOR (other ids change nothing, answer 0); 30 outside 0..127.
int attribs_color_set(kv_attribs* record, int* color, int id);
// The colour of those ids; other ids leave *color untouched.
int attribs_color_get(const kv_attribs* record, int* color, int id);
// Sets marker, line, text and grid colour (not fill and text background); 30 outside 0..127.
int attribs_draw_colors_set(kv_attribs* record, int* color);

// ---- Setters (value in, stored value out) ----------------------------------------------------

int attribs_marker_type_set(kv_attribs* record, int* type); // 0..8, else 10
int attribs_line_type_set(kv_attribs* record, int* type);   // 0..16, else 10
int attribs_line_width_set(kv_attribs* record, int* width); // 0..16, else 10
int attribs_fill_style_set(kv_attribs* record, int* style); // 0, 1, 2 or 4, else 28
int attribs_fill_index_set(kv_attribs* record, int* index); // 0..25, else 10
int attribs_text_font_set(kv_attribs* record, int* font);   // 0..37, else 31
int attribs_text_type_set(kv_attribs* record, int* type);   // 1..15, else 27
// 0.1..25.5, else 5.0 and 39; the text width becomes 0.8 times the stored size.
int attribs_text_size_set(kv_attribs* record, double* size);
int attribs_text_width_set(kv_attribs* record, double* width); // 0.1..25.5, else 3.3 and 39
int attribs_text_lfeed_set(kv_attribs* record, double* lfeed); // 0.5..2.55, else 1.0 and 39
// Both 0..25.5, else both 0 and 39.
int attribs_text_offset_set(kv_attribs* record, double* x, double* y);
int attribs_text_slant_set(kv_attribs* record, double* degrees); // -60..60, else 0 and 10

// ---- Getters (each output may be null) --------------------------------------------------------

int attribs_marker_get(const kv_attribs* record, int* type, int* size, int* color);
int attribs_line_get(const kv_attribs* record, int* type, int* color, int* width);
int attribs_fill_style_get(const kv_attribs* record, int* style);
int attribs_fill_get(const kv_attribs* record, int* style, int* pattern, int* color);
int attribs_text_get(const kv_attribs* record, int* type, int* font, int* color, double* size,
                     double* slant);
int attribs_text_width_get(const kv_attribs* record, double* width);
int attribs_text_lfeed_get(const kv_attribs* record, double* lfeed);
int attribs_text_offset_get(const kv_attribs* record, double* x, double* y);

// ---- Symbol info and curves ------------------------------------------------------------------

// Copies length bytes into the symbol-info buffer and stores the length; 90 for a length outside
// 0..1023, 98 without buffer (or without data for a length above 0).
int attribs_symbol_info_set(kv_attribs* record, const char* data, int length);
// Hands out symbol code, character count and info length; with a length above 0 copies the info
// into the buffer: all of it when buffer_size is above the length (0), else buffer_size bytes
// (90). 98 without a buffer to copy into.
int attribs_symbol_info_get(const kv_attribs* record, int* code, int* count, int* length,
                            char* buffer, int buffer_size);
// Curves index and number of curves for new curves elements: 0..31, else 10.
int attribs_curves_index_set(kv_attribs* record, int index);
int attribs_curves_index_get(const kv_attribs* record, int* index);
int attribs_curves_n_set(kv_attribs* record, int n);
int attribs_curves_n_get(const kv_attribs* record, int* n);
// Copies length characters (0..7, else 10) into the curves unit buffer, terminates them and
// stores the length; 98 without buffer.
int attribs_curves_unit_set(kv_attribs* record, const char* text, int length);
// Copies the unit text into buffer (at least 8 bytes), terminated, and hands out its length.
int attribs_curves_unit_get(const kv_attribs* record, char* buffer, int* length);

// ---- Stack of stored copies ------------------------------------------------------------------

// Stores a copy of the record in the keyed list under the smallest free key from 1 upward and
// hands the key out; 90 (key 0) when out of memory.
int attribs_store(const kv_attribs* current, kv_list* stack, std::uint32_t* key);
// Copies the copy stored under the key into the record and removes and frees it; 26 when no copy
// has that key.
int attribs_restore(kv_attribs* current, kv_list* stack, std::uint32_t key);
// Frees every stored copy and the list.
void attribs_stack_free(kv_list* stack);

} // namespace kelvo
