// The current attribute record: defaults, setters with their ranges, getters, symbol info,
// curves values and the keyed stack of stored copies.
#include "engine/core/attribs_set.h"

#include "platform/base/numeric.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <new>

namespace kelvo {

namespace {

// Colours up to 127 fit a signed byte, so signed_byte and unsigned_byte read a stored colour as
// the same number.
constexpr int MAX_COLOR = 127;

// The ranges of the integer setters.
struct IntRange {
    // Both ends belong to the range.
    int lo, hi;
    bool holds(int v) const { return v >= lo && v <= hi; }
};
constexpr IntRange MARKER_TYPES{0, 8};
constexpr IntRange LINE_TYPES{0, 16}; // and line widths
constexpr IntRange FILL_INDICES{0, 25};
constexpr IntRange TEXT_FONTS{0, 37};
constexpr IntRange TEXT_TYPES{1, 15};
// Text size and width in their tenths setter's range, and the slant's in degrees.
constexpr double MIN_TENTHS = 0.1;
// The largest value a byte can hold in tenths: 25.5 x 10 = 255.
constexpr double MAX_TENTHS = 25.5;
constexpr double MAX_SLANT = 60.0;

// The styles have a gap at 3, so an IntRange cannot describe them.
bool is_fill_style(int v) {
    return v == 0 || v == 1 || v == 2 || v == 4;
}

std::uint8_t& byte(kv_attribs* r, int index) {
    return r->bytes[index];
}
int unsigned_byte(const kv_attribs* r, int index) {
    return r->bytes[index];
}
// For bytes that may be negative: 236 reads as -20.
int signed_byte(const kv_attribs* r, int index) {
    return static_cast<std::int8_t>(r->bytes[index]);
}
double tenths(const kv_attribs* r, int index) {
    return r->bytes[index] * 0.1;
}

bool in_range(double v, double lo, double hi) {
    return v >= lo && v <= hi; // false for NaN
}

// round(value x 10) as a byte; the caller has checked the range.
std::uint8_t to_tenths(double v) {
    return static_cast<std::uint8_t>(platform::round_half_up_trunc<int>(v * 10.0));
}

// An integer setter over a range: stores or hands the current value back.
int set_int(kv_attribs* r, int index, int* value, IntRange range, int refusal) {
    if (r == nullptr || value == nullptr)
        return KV_ATTRIBS_MISSING;
    if (!range.holds(*value)) {
        *value = signed_byte(r, index);
        return refusal;
    }
    byte(r, index) = static_cast<std::uint8_t>(*value);
    return KV_ATTRIBS_OK;
}

// A tenths setter: the value or the fallback is stored; the stored value is handed back.
int set_tenths(kv_attribs* r, int index, double* value, double lo, double hi, double fallback) {
    if (r == nullptr || value == nullptr)
        return KV_ATTRIBS_MISSING;
    int status = KV_ATTRIBS_OK;
    double v = *value;
    if (!in_range(v, lo, hi)) {
        v = fallback;
        status = KV_ATTRIBS_BAD_SIZE;
    }
    byte(r, index) = to_tenths(v);
    *value = tenths(r, index);
    return status;
}

bool is_color_id(int id) {
    switch (id) {
    case KV_MARKER_COLOR:
    case KV_LINE_COLOR:
    case KV_FILL_COLOR:
    case KV_TEXT_COLOR:
    case KV_TEXT_BGCOL:
    case KV_GRID_COLOR:
        return true;
    default:
        return false;
    }
}

// Makes an output optional: a null pointer is skipped.
template <class T>
void put(T* out, T value) {
    if (out != nullptr)
        *out = value;
}

} // namespace

// ---- Record ----------------------------------------------------------------------------------

int attribs_new(kv_attribs** out) {
    if (out == nullptr)
        return KV_ATTRIBS_MISSING;
    *out = new (std::nothrow) kv_attribs{};
    return *out == nullptr ? KV_ATTRIBS_NO_MEMORY : KV_ATTRIBS_OK;
}

// Keeps the three pointers without copying or clearing what they point to, so the buffers must
// outlive the record and any copy of it. Old text in them does no harm, since both lengths are set
// to 0.
int attribs_set_defaults(kv_attribs* record, char* symbol_info, char* curves_unit, void* extra) {
    if (record == nullptr)
        return KV_ATTRIBS_MISSING;
    std::memset(record->bytes, 0, sizeof record->bytes);
    byte(record, KV_MARKER_SIZE) = 4;
    byte(record, KV_MARKER_COLOR) = 1;
    byte(record, KV_LINE_TYPE) = 1;
    byte(record, KV_LINE_COLOR) = 1;
    byte(record, KV_FILL_DEPTH) = 10;
    byte(record, KV_TEXT_FONT) = 1;
    byte(record, KV_TEXT_TYPE) = 1;
    byte(record, KV_TEXT_COLOR) = 1;
    // Stored in tenths: size 5.0, width 4.0 (0.8 of the size, as attribs_text_size_set would give)
    // and line feed 1.0.
    byte(record, KV_TEXT_SIZE) = 50;
    byte(record, KV_TEXT_WIDTH) = 40;
    byte(record, KV_TEXT_LFEED) = 10;
    byte(record, KV_GRID_COLOR) = 1;
    record->symbol_code = 0;
    record->symbol_info_length = 0;
    record->symbol_info = symbol_info;
    record->curves_unit = curves_unit;
    record->extra = extra;
    return KV_ATTRIBS_OK;
}

// The text buffers belong to the creator and are not freed. The caller's pointer is cleared, so a
// second call answers KV_ATTRIBS_MISSING.
int attribs_free(kv_attribs** record) {
    if (record == nullptr || *record == nullptr)
        return KV_ATTRIBS_MISSING;
    delete *record;
    *record = nullptr;
    return KV_ATTRIBS_OK;
}

// Copies the buffer pointers, not the text behind them: afterwards both records use the same
// symbol info and curves unit storage.
int attribs_copy(const kv_attribs* source, kv_attribs* destination) {
    if (source == nullptr || destination == nullptr)
        return KV_ATTRIBS_MISSING;
    *destination = *source;
    return KV_ATTRIBS_OK;
}

// ---- By id -----------------------------------------------------------------------------------

bool attribs_id_is_double(int id) {
    return id == KV_TEXT_SIZE || id == KV_TEXT_WIDTH || id == KV_TEXT_SLANT || id == KV_TEXT_LFEED;
}

// The id alone decides whether value is used as an int or a double, so a pointer of the wrong type
// would be misread. The setters may also write to it, handing back the old or the stored value.
int attribs_set_by_id(kv_attribs* record, int id, int /*unused*/, void* value) {
    if (record == nullptr || value == nullptr)
        return KV_ATTRIBS_MISSING;
    int* i = static_cast<int*>(value);
    double* d = static_cast<double*>(value);
    switch (id) {
    case KV_MARKER_TYPE:
        return attribs_marker_type_set(record, i);
    case KV_MARKER_COLOR:
    case KV_LINE_COLOR:
    case KV_FILL_COLOR:
    case KV_TEXT_COLOR:
    case KV_TEXT_BGCOL:
    case KV_GRID_COLOR:
        return attribs_color_set(record, i, id);
    case KV_LINE_TYPE:
        return attribs_line_type_set(record, i);
    case KV_LINE_WIDTH:
        return attribs_line_width_set(record, i);
    case KV_FILL_STYLE:
        return attribs_fill_style_set(record, i);
    case KV_FILL_INDEX:
        return attribs_fill_index_set(record, i);
    case KV_TEXT_FONT:
        return attribs_text_font_set(record, i);
    case KV_TEXT_TYPE:
        return attribs_text_type_set(record, i);
    case KV_TEXT_SIZE:
        return attribs_text_size_set(record, d);
    case KV_TEXT_WIDTH:
        return attribs_text_width_set(record, d);
    case KV_TEXT_SLANT:
        return attribs_text_slant_set(record, d);
    case KV_TEXT_LFEED:
        return attribs_text_lfeed_set(record, d);
    // Marker size, fill shape, fill depth and the two text offsets have a byte in the record but
    // cannot be set by id.
    default:
        return KV_ATTRIBS_UNKNOWN_ID;
    }
}

// *known is cleared before the checks, so it is 1 only when a value was written.
int attribs_get_by_id(const kv_attribs* record, int id, int* known, void* value) {
    put(known, 0);
    if (record == nullptr || value == nullptr)
        return KV_ATTRIBS_MISSING;
    switch (id) {
    case KV_MARKER_TYPE:
    case KV_MARKER_COLOR:
    case KV_LINE_TYPE:
    case KV_LINE_COLOR:
    case KV_LINE_WIDTH:
    case KV_FILL_STYLE:
    case KV_FILL_INDEX:
    case KV_FILL_COLOR:
    case KV_TEXT_FONT:
    case KV_TEXT_TYPE:
    case KV_TEXT_COLOR:
    case KV_TEXT_BGCOL:
    case KV_GRID_COLOR:
        *static_cast<int*>(value) = signed_byte(record, id);
        break;
    case KV_TEXT_SIZE:
    case KV_TEXT_WIDTH:
    case KV_TEXT_LFEED:
        *static_cast<double*>(value) = tenths(record, id);
        break;
    // Slant is stored in signed half degrees: byte 236 is -20, which reads as -10.0.
    case KV_TEXT_SLANT:
        *static_cast<double*>(value) = signed_byte(record, id) * 0.5;
        break;
    default:
        return KV_ATTRIBS_UNKNOWN_ID;
    }
    put(known, 1);
    return KV_ATTRIBS_OK;
}

// Judges a number in stored units, as the short names of the attribute-set file give it; nothing
// is scaled or replaced by a fallback.
bool attribs_stored_in_range(int id, int v) {
    if (is_color_id(id))
        return v >= 0 && v <= MAX_COLOR;
    switch (id) {
    case KV_MARKER_TYPE:
        return MARKER_TYPES.holds(v);
    case KV_LINE_TYPE:
    case KV_LINE_WIDTH:
        return LINE_TYPES.holds(v);
    case KV_FILL_STYLE:
        return is_fill_style(v);
    case KV_FILL_INDEX:
        return FILL_INDICES.holds(v);
    case KV_TEXT_FONT:
        return TEXT_FONTS.holds(v);
    case KV_TEXT_TYPE:
        return TEXT_TYPES.holds(v);
    case KV_TEXT_SIZE:
    case KV_TEXT_WIDTH:
        // The limits go through the setters' own rounding, so 0.1 and 25.5 become 1 and 255.
        return v >= to_tenths(MIN_TENTHS) && v <= to_tenths(MAX_TENTHS);
    case KV_TEXT_SLANT:
        // In half degrees, so -120 to 120. A negative number passes and is kept as its low byte,
        // which signed_byte turns back.
        return v >= -2 * MAX_SLANT && v <= 2 * MAX_SLANT;
    // An id not listed above is refused, which makes the loader skip a short-name line for it.
    default:
        return false;
    }
}

// ---- Colours ---------------------------------------------------------------------------------

int attribs_color_set(kv_attribs* record, int* color, int id) {
    if (record == nullptr || color == nullptr)
        return KV_ATTRIBS_MISSING;
    // Unlike the integer setters, a refused colour leaves the caller's number as it was. The
    // colour is judged before the id.
    if (*color < 0 || *color > MAX_COLOR)
        return KV_ATTRIBS_BAD_COLOR;
    // An id that is no colour attribute changes nothing and still answers KV_ATTRIBS_OK;
    // attribs_color_get likewise leaves *color untouched then.
    if (is_color_id(id))
        byte(record, id) = static_cast<std::uint8_t>(*color);
    return KV_ATTRIBS_OK;
}

int attribs_color_get(const kv_attribs* record, int* color, int id) {
    if (record == nullptr || color == nullptr)
        return KV_ATTRIBS_MISSING;
    if (is_color_id(id))
        *color = unsigned_byte(record, id);
    return KV_ATTRIBS_OK;
}

int attribs_draw_colors_set(kv_attribs* record, int* color) {
    if (record == nullptr || color == nullptr)
        return KV_ATTRIBS_MISSING;
    if (*color < 0 || *color > MAX_COLOR)
        return KV_ATTRIBS_BAD_COLOR;
    // The fill colour and the text background keep their values.
    for (int id : {KV_MARKER_COLOR, KV_LINE_COLOR, KV_TEXT_COLOR, KV_GRID_COLOR})
        byte(record, id) = static_cast<std::uint8_t>(*color);
    return KV_ATTRIBS_OK;
}

// ---- Setters ---------------------------------------------------------------------------------

int attribs_marker_type_set(kv_attribs* record, int* type) {
    return set_int(record, KV_MARKER_TYPE, type, MARKER_TYPES, KV_ATTRIBS_OUT_OF_RANGE);
}

int attribs_line_type_set(kv_attribs* record, int* type) {
    return set_int(record, KV_LINE_TYPE, type, LINE_TYPES, KV_ATTRIBS_OUT_OF_RANGE);
}

int attribs_line_width_set(kv_attribs* record, int* width) {
    return set_int(record, KV_LINE_WIDTH, width, LINE_TYPES, KV_ATTRIBS_OUT_OF_RANGE);
}

// Follows the pattern of set_int, written out because the valid styles are no single range.
int attribs_fill_style_set(kv_attribs* record, int* style) {
    if (record == nullptr || style == nullptr)
        return KV_ATTRIBS_MISSING;
    if (!is_fill_style(*style)) {
        *style = signed_byte(record, KV_FILL_STYLE);
        return KV_ATTRIBS_BAD_FILL_STYLE;
    }
    byte(record, KV_FILL_STYLE) = static_cast<std::uint8_t>(*style);
    return KV_ATTRIBS_OK;
}

int attribs_fill_index_set(kv_attribs* record, int* index) {
    return set_int(record, KV_FILL_INDEX, index, FILL_INDICES, KV_ATTRIBS_OUT_OF_RANGE);
}

int attribs_text_font_set(kv_attribs* record, int* font) {
    return set_int(record, KV_TEXT_FONT, font, TEXT_FONTS, KV_ATTRIBS_BAD_FONT);
}

int attribs_text_type_set(kv_attribs* record, int* type) {
    return set_int(record, KV_TEXT_TYPE, type, TEXT_TYPES, KV_ATTRIBS_BAD_TEXT_TYPE);
}

// Changes two attributes. To give a text its own width, set the size first and the width after it,
// or the width is overwritten.
int attribs_text_size_set(kv_attribs* record, double* size) {
    const int status = set_tenths(record, KV_TEXT_SIZE, size, MIN_TENTHS, MAX_TENTHS, 5.0);
    // A refused size has still stored the fallback 5.0, so the width is set in that case too. Size
    // 3.3 is stored as 33, and 33 x 0.8 = 26.4 gives the width byte 26, that is 2.6.
    if (status != KV_ATTRIBS_MISSING) {
        // The width follows the size actually stored: 0.8 of it.
        byte(record, KV_TEXT_WIDTH) = static_cast<std::uint8_t>(
            platform::round_half_up_trunc<int>(unsigned_byte(record, KV_TEXT_SIZE) * 0.8));
    }
    return status;
}

// Leaves the text size alone; a width out of range becomes 3.3, whatever the size is.
int attribs_text_width_set(kv_attribs* record, double* width) {
    return set_tenths(record, KV_TEXT_WIDTH, width, MIN_TENTHS, MAX_TENTHS, 3.3);
}

int attribs_text_lfeed_set(kv_attribs* record, double* lfeed) {
    return set_tenths(record, KV_TEXT_LFEED, lfeed, 0.5, 2.55, 1.0);
}

int attribs_text_offset_set(kv_attribs* record, double* x, double* y) {
    if (record == nullptr || x == nullptr || y == nullptr)
        return KV_ATTRIBS_MISSING;
    int status = KV_ATTRIBS_OK;
    double vx = *x;
    double vy = *y;
    // The offsets are accepted or refused as a pair: x = 3.0 with y = 30.0 stores 0 for both.
    // Negative offsets are refused, since the bytes are read back unsigned.
    if (!in_range(vx, 0.0, 25.5) || !in_range(vy, 0.0, 25.5)) {
        vx = 0.0;
        vy = 0.0;
        status = KV_ATTRIBS_BAD_SIZE;
    }
    byte(record, KV_TEXT_OFFSX) = to_tenths(vx);
    byte(record, KV_TEXT_OFFSY) = to_tenths(vy);
    *x = tenths(record, KV_TEXT_OFFSX);
    *y = tenths(record, KV_TEXT_OFFSY);
    return status;
}

int attribs_text_slant_set(kv_attribs* record, double* degrees) {
    if (record == nullptr || degrees == nullptr)
        return KV_ATTRIBS_MISSING;
    int status = KV_ATTRIBS_OK;
    int half_degrees = 0;
    // floor is needed for negative slants: -10.0 gives -19.5, which floor takes to -20, while a
    // cast alone would cut it to -19 and store -9.5. The limits of 60 degrees give -120 to 120,
    // which fits a signed byte.
    if (in_range(*degrees, -MAX_SLANT, MAX_SLANT)) {
        // Rounded to the nearest half degree, halves upward: -10.0 stays -10.0 and a value read
        // back is stored again unchanged.
        half_degrees = static_cast<int>(std::floor(*degrees * 2.0 + 0.5));
    } else {
        // half_degrees is still 0 here, so a refused slant, NaN included, makes the text upright
        // and does not keep the old slant.
        status = KV_ATTRIBS_OUT_OF_RANGE;
    }
    // Passing through int8_t keeps the sign in the byte's bits: -20 becomes 236, and signed_byte
    // makes it -20 again.
    byte(record, KV_TEXT_SLANT) = static_cast<std::uint8_t>(static_cast<std::int8_t>(half_degrees));
    *degrees = signed_byte(record, KV_TEXT_SLANT) * 0.5;
    return status;
}

// ---- Getters ---------------------------------------------------------------------------------

int attribs_marker_get(const kv_attribs* record, int* type, int* size, int* color) {
    if (record == nullptr)
        return KV_ATTRIBS_MISSING;
    put(type, signed_byte(record, KV_MARKER_TYPE));
    put(size, unsigned_byte(record, KV_MARKER_SIZE));
    put(color, unsigned_byte(record, KV_MARKER_COLOR));
    return KV_ATTRIBS_OK;
}

int attribs_line_get(const kv_attribs* record, int* type, int* color, int* width) {
    if (record == nullptr)
        return KV_ATTRIBS_MISSING;
    put(type, unsigned_byte(record, KV_LINE_TYPE));
    put(color, unsigned_byte(record, KV_LINE_COLOR));
    put(width, unsigned_byte(record, KV_LINE_WIDTH));
    return KV_ATTRIBS_OK;
}

int attribs_fill_style_get(const kv_attribs* record, int* style) {
    if (record == nullptr)
        return KV_ATTRIBS_MISSING;
    put(style, unsigned_byte(record, KV_FILL_STYLE));
    return KV_ATTRIBS_OK;
}

int attribs_fill_get(const kv_attribs* record, int* style, int* pattern, int* color) {
    if (record == nullptr)
        return KV_ATTRIBS_MISSING;
    put(style, unsigned_byte(record, KV_FILL_STYLE));
    put(pattern, unsigned_byte(record, KV_FILL_INDEX));
    put(color, unsigned_byte(record, KV_FILL_COLOR));
    return KV_ATTRIBS_OK;
}

int attribs_text_get(const kv_attribs* record, int* type, int* font, int* color, double* size,
                     double* slant) {
    if (record == nullptr)
        return KV_ATTRIBS_MISSING;
    put(type, unsigned_byte(record, KV_TEXT_TYPE));
    put(font, unsigned_byte(record, KV_TEXT_FONT));
    put(color, unsigned_byte(record, KV_TEXT_COLOR));
    put(size, tenths(record, KV_TEXT_SIZE));
    // Slant is the one value here read as signed and in half degrees; size is in tenths.
    put(slant, signed_byte(record, KV_TEXT_SLANT) * 0.5);
    return KV_ATTRIBS_OK;
}

int attribs_text_width_get(const kv_attribs* record, double* width) {
    if (record == nullptr)
        return KV_ATTRIBS_MISSING;
    put(width, tenths(record, KV_TEXT_WIDTH));
    return KV_ATTRIBS_OK;
}

int attribs_text_lfeed_get(const kv_attribs* record, double* lfeed) {
    if (record == nullptr)
        return KV_ATTRIBS_MISSING;
    put(lfeed, tenths(record, KV_TEXT_LFEED));
    return KV_ATTRIBS_OK;
}

int attribs_text_offset_get(const kv_attribs* record, double* x, double* y) {
    if (record == nullptr)
        return KV_ATTRIBS_MISSING;
    put(x, tenths(record, KV_TEXT_OFFSX));
    put(y, tenths(record, KV_TEXT_OFFSY));
    return KV_ATTRIBS_OK;
}

// ---- Symbol info and curves ------------------------------------------------------------------

int attribs_symbol_info_set(kv_attribs* record, const char* data, int length) {
    if (record == nullptr || record->symbol_info == nullptr)
        return KV_ATTRIBS_MISSING;
    if (length < 0 || length > KV_SYMBOL_INFO_MAX)
        return KV_ATTRIBS_NO_MEMORY;
    if (length > 0 && data == nullptr)
        return KV_ATTRIBS_MISSING;
    if (length > 0)
        std::memcpy(record->symbol_info, data, static_cast<std::size_t>(length));
    record->symbol_info_length = length;
    return KV_ATTRIBS_OK;
}

int attribs_symbol_info_get(const kv_attribs* record, int* code, int* count, int* length,
                            char* buffer, int buffer_size) {
    if (record == nullptr)
        return KV_ATTRIBS_MISSING;
    const int stored = record->symbol_info_length;
    // Code, count and length are handed out before the buffer is looked at, so a caller can learn
    // the needed length with a null buffer, although the answer is then KV_ATTRIBS_MISSING if any
    // text is stored.
    put(code, record->symbol_code);
    put(count, signed_byte(record, KV_ATTRIBS_SYMBOL_CHARS));
    put(length, stored);
    if (stored <= 0)
        return KV_ATTRIBS_OK;
    if (buffer == nullptr || record->symbol_info == nullptr)
        return KV_ATTRIBS_MISSING;
    // The buffer must be at least one byte larger than the text. With 10 bytes stored, a size of
    // 10 copies all 10 but answers KV_ATTRIBS_NO_MEMORY, and 11 succeeds. No zero byte is written,
    // so readers go by the length.
    if (buffer_size <= stored) {
        if (buffer_size > 0)
            std::memcpy(buffer, record->symbol_info, static_cast<std::size_t>(buffer_size));
        return KV_ATTRIBS_NO_MEMORY;
    }
    std::memcpy(buffer, record->symbol_info, static_cast<std::size_t>(stored));
    return KV_ATTRIBS_OK;
}

// The index is checked against the fixed maximum, not against the number of curves set by
// attribs_curves_n_set; the two are stored independently.
int attribs_curves_index_set(kv_attribs* record, int index) {
    if (record == nullptr)
        return KV_ATTRIBS_MISSING;
    if (index < 0 || index > KV_CURVES_MAX)
        return KV_ATTRIBS_OUT_OF_RANGE;
    byte(record, KV_ATTRIBS_CURVES_INDEX) = static_cast<std::uint8_t>(index);
    return KV_ATTRIBS_OK;
}

int attribs_curves_index_get(const kv_attribs* record, int* index) {
    if (record == nullptr)
        return KV_ATTRIBS_MISSING;
    put(index, unsigned_byte(record, KV_ATTRIBS_CURVES_INDEX));
    return KV_ATTRIBS_OK;
}

int attribs_curves_n_set(kv_attribs* record, int n) {
    if (record == nullptr)
        return KV_ATTRIBS_MISSING;
    if (n < 0 || n > KV_CURVES_MAX)
        return KV_ATTRIBS_OUT_OF_RANGE;
    byte(record, KV_ATTRIBS_CURVES_N) = static_cast<std::uint8_t>(n);
    return KV_ATTRIBS_OK;
}

int attribs_curves_n_get(const kv_attribs* record, int* n) {
    if (record == nullptr)
        return KV_ATTRIBS_MISSING;
    put(n, unsigned_byte(record, KV_ATTRIBS_CURVES_N));
    return KV_ATTRIBS_OK;
}

int attribs_curves_unit_set(kv_attribs* record, const char* text, int length) {
    if (record == nullptr || record->curves_unit == nullptr)
        return KV_ATTRIBS_MISSING;
    // The checks come before the first write, so a refused text leaves both the old unit and its
    // length in place.
    if (length < 0 || length > KV_CURVES_UNIT_MAX)
        return KV_ATTRIBS_OUT_OF_RANGE;
    if (length > 0 && text == nullptr)
        return KV_ATTRIBS_MISSING;
    if (length > 0)
        std::memcpy(record->curves_unit, text, static_cast<std::size_t>(length));
    // With length 0 this alone empties the text. The buffer needs KV_CURVES_UNIT_MAX + 1 bytes for
    // the longest unit and its zero.
    record->curves_unit[length] = '\0';
    byte(record, KV_ATTRIBS_CURVES_UNIT_LENGTH) = static_cast<std::uint8_t>(length);
    return KV_ATTRIBS_OK;
}

// The caller's buffer has no size argument and must have room for KV_CURVES_UNIT_MAX characters
// and the zero byte.
int attribs_curves_unit_get(const kv_attribs* record, char* buffer, int* length) {
    if (record == nullptr || buffer == nullptr || record->curves_unit == nullptr)
        return KV_ATTRIBS_MISSING;
    // The stored length never exceeds the buffer's 7 characters, whatever the byte holds.
    int n = unsigned_byte(record, KV_ATTRIBS_CURVES_UNIT_LENGTH);
    if (n > KV_CURVES_UNIT_MAX)
        n = KV_CURVES_UNIT_MAX;
    std::memcpy(buffer, record->curves_unit, static_cast<std::size_t>(n));
    buffer[n] = '\0';
    put(length, n);
    return KV_ATTRIBS_OK;
}

// ---- Stack -----------------------------------------------------------------------------------

int attribs_store(const kv_attribs* current, kv_list* stack, std::uint32_t* key) {
    put(key, std::uint32_t{0});
    if (current == nullptr || stack == nullptr)
        return KV_ATTRIBS_MISSING;
    auto* copy = new (std::nothrow) kv_attribs(*current);
    if (copy == nullptr)
        return KV_ATTRIBS_NO_MEMORY;
    std::uint32_t k = 0;
    *stack = list_keyed_add(*stack, reinterpret_cast<std::uintptr_t>(copy), &k);
    // Key 0 means the list took no entry, so the copy is still owned here. It also lets a caller
    // read a *key of 0 as nothing stored.
    if (k == 0) {
        delete copy;
        return KV_ATTRIBS_NO_MEMORY;
    }
    put(key, k);
    return KV_ATTRIBS_OK;
}

// A key works once: the copy is taken off the stack and deleted, and a second restore with the
// same key finds nothing. Copies need not be restored in the order they were stored.
int attribs_restore(kv_attribs* current, kv_list* stack, std::uint32_t key) {
    if (current == nullptr || stack == nullptr)
        return KV_ATTRIBS_MISSING;
    auto* copy = reinterpret_cast<kv_attribs*>(list_keyed_find(*stack, key));
    // Nothing has been changed yet, so an unknown key leaves both the current record and the stack
    // as they were.
    if (copy == nullptr)
        return KV_ATTRIBS_NO_COPY;
    *current = *copy;
    *stack = list_keyed_remove(*stack, key);
    // Deleted last: its contents were needed for the assignment, and the list no longer refers to
    // it.
    delete copy;
    return KV_ATTRIBS_OK;
}

// Discards the copies that were never restored. The values on the list must come from
// attribs_store, since each is deleted as a kv_attribs.
void attribs_stack_free(kv_list* stack) {
    if (stack == nullptr)
        return;
    *stack = list_free_each(
        *stack, [](std::uintptr_t value) { delete reinterpret_cast<kv_attribs*>(value); });
}

} // namespace kelvo
