// KV_CURVES: the values of a text data file plotted inside a box as points, lines, bars, stacked
// bars, pies or x-y curves, with x labels and value texts. The element keeps the file name, the
// box and its items' layout; each update reads the file again (curves_data.cpp) and paints it
// (curves_paint.cpp). This file holds the attribute entries, the record rows and the payloads.
//
// Stored forms:
//   attribute, binary and compact: count (u8), 3 filler bytes, count entries of 40 bytes
//   attribute, ASCII: "ap count", per entry "   mt mc", "   lt lw lc", "   fs fi fc shape depth",
//                     "   tc size/2 font type" (unit and topic are not carried)
//   primitive, binary: name length, items, x span, rows, first row, last row, planes (i16),
//                      2 filler, size factor (f32), 4 filler, the corners (f64), the name bytes,
//                      items x 48 bytes (eight i16, then the window corners as f64)
//   primitive, compact: the first 24 bytes, the corners as float pairs, the name, the items
//   primitive, ASCII: "gp items", "   x_span rows first last", "   factor", "   length name",
//                     two corner lines, per item two lines of four integers and two of corners
#include "engine/types/curves.h"

#include "engine/core/attribs.h"
#include "engine/core/attribs_set.h"
#include "engine/core/geo_intersect.h"
#include "engine/core/geo_measure.h"
#include "engine/core/klv_numbers.h"
#include "engine/core/klv_points.h"
#include "engine/types/chart_box.h"
#include "engine/types/type_columns.h"
#include "platform/base/binary_file.h"
#include "platform/base/numeric.h"
#include "platform/base/text_file.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace kelvo {

namespace {

// ---- Attribute part ----------------------------------------------------------------------------

constexpr int ENTRY_ID[14] = {KV_MARKER_TYPE, KV_MARKER_COLOR, KV_LINE_TYPE,  KV_LINE_WIDTH,
                              KV_LINE_COLOR,  KV_FILL_STYLE,   KV_FILL_INDEX, KV_FILL_COLOR,
                              KV_FILL_SHAPE,  KV_FILL_DEPTH,   KV_TEXT_COLOR, KV_TEXT_SIZE,
                              KV_TEXT_FONT,   KV_TEXT_TYPE};

kv_curves_attr* cattr(void* a) {
    return static_cast<kv_curves_attr*>(a);
}
const kv_curves_attr* cattr(const void* a) {
    return static_cast<const kv_curves_attr*>(a);
}

// Views an entry as raw bytes. The code relies on the first 14 bytes being the attributes in the
// order of ENTRY_ID, so index 11 is the text size, 12 the font and 13 the text type. The binary
// payload stores the struct through the same view, so moving a field changes both the record
// mapping and the file layout.
std::uint8_t* entry_bytes(kv_curves_entry& e) {
    return reinterpret_cast<std::uint8_t*>(&e);
}
const std::uint8_t* entry_bytes(const kv_curves_entry& e) {
    return reinterpret_cast<const std::uint8_t*>(&e);
}

// An entry from the attribute record: the 14 attribute bytes and the unit (at most 7
// characters); the topic stays as it was.
void entry_from(kv_curves_entry& e, const kv_attribs* record) {
    // ENTRY_ID gives the record's slot for byte i of the entry; entry_into walks the same table
    // the other way, so the two stay in step as long as the table matches the struct.
    for (int i = 0; i < 14; ++i)
        entry_bytes(e)[i] = record->bytes[ENTRY_ID[i]];
    int n = record->bytes[KV_ATTRIBS_CURVES_UNIT_LENGTH];
    // A null unit pointer counts as an empty unit, whatever length the record gives.
    if (record->curves_unit == nullptr)
        n = 0;
    if (n > KV_CURVES_UNIT_CHARS)
        n = KV_CURVES_UNIT_CHARS;
    // Clearing the whole field first removes the rest of a longer old unit and leaves the zero
    // after the copied characters that strlen needs below.
    std::memset(e.unit, 0, sizeof e.unit);
    if (n > 0)
        std::memcpy(e.unit, record->curves_unit, static_cast<std::size_t>(n));
    // The length is measured again rather than taken from n, so a zero inside the given characters
    // ends the unit: four characters with a zero in third place give length 2.
    e.unit_length = static_cast<std::int8_t>(std::strlen(e.unit));
}

// Reverse of entry_from: the attribute bytes go back to their slots and the unit is handed over
// with its stored length. The topic is not put into the record.
void entry_into(const kv_curves_entry& e, kv_attribs* record) {
    for (int i = 0; i < 14; ++i)
        record->bytes[ENTRY_ID[i]] = entry_bytes(e)[i];
    attribs_curves_unit_set(record, e.unit, e.unit_length);
}

// Checks the two lengths of an entry that came from a file as raw bytes. They are signed, so a
// stored byte of 255 reads as -1 and has to be refused at the lower bound.
bool entry_ok(const kv_curves_entry& e) {
    return e.unit_length >= 0 && e.unit_length <= KV_CURVES_UNIT_CHARS && e.topic_length >= 0 &&
           e.topic_length <= KV_CURVES_TOPIC_CHARS;
}

// The entry the record's curve index addresses; null when it is not below the count.
kv_curves_entry* addressed(void* a, const kv_attribs* record) {
    // The index counts from 0: with three entries 0, 1 and 2 address one, and 3 gives null.
    const int index = record->bytes[KV_ATTRIBS_CURVES_INDEX];
    kv_array<kv_curves_entry>& entries = cattr(a)->entries;
    return index < entries.count ? &entries.items[index] : nullptr;
}

// Makes a part with as many entries as the record's curve count says. The output stays null when
// the record is missing or memory runs out, so the caller tests the pointer and not a result code.
void curves_attr_new(void** out, const kv_attribs* record) {
    *out = nullptr;
    if (record == nullptr)
        return;
    auto* a = new (std::nothrow) kv_curves_attr{};
    if (a == nullptr)
        return;
    const int count = record->bytes[KV_ATTRIBS_CURVES_N];
    // The part is not yet handed out here, so it has to be deleted on this path or it would leak.
    if (!a->entries.resize(count)) {
        delete a;
        return;
    }
    // The record describes a single curve, so the new entries start out alike; curves_attr_set
    // then changes them one at a time through the curve index.
    for (std::int32_t i = 0; i < count; ++i)
        entry_from(a->entries.items[i], record);
    *out = a;
}

// Fills the record from the one entry its curve index addresses, so the index has to be set before
// the call. With an index at or past the count the record stays as it was.
void curves_attr_get(const void* a, kv_attribs* record) {
    if (record == nullptr)
        return;
    // The const is cast away only to share the lookup with curves_attr_set; the entry is held as
    // const and is only read.
    if (const kv_curves_entry* e = addressed(const_cast<void*>(a), record))
        entry_into(*e, record);
}

// Changes the addressed entry alone. The number of entries stays as curves_attr_new or a read made
// it, and an index past it changes nothing.
void curves_attr_set(void* a, const kv_attribs* record) {
    if (record == nullptr)
        return;
    if (kv_curves_entry* e = addressed(a, record))
        entry_from(*e, record);
}

void curves_attr_free(void* a) {
    delete cattr(a);
}

int curves_attr_copy(void* destination, const void* source) {
    const kv_array<kv_curves_entry>& s = cattr(source)->entries;
    return cattr(destination)->entries.assign(s.data(), s.count) ? 1 : 0;
}

// Reads into a local array and moves it into the part at the end, so a short file or a bad entry
// leaves the part's old entries in place.
int curves_attr_read_bin(void* a, platform::BinaryFile& file, int) {
    std::uint8_t count = 0;
    // The count byte and its 3 filler bytes make a head of 4 bytes, so a payload of two entries
    // takes 4 + 2 x 40 = 84 bytes. The count is tested against the file before it sizes the array.
    if (!file.read_u8(count) || type_padding_skip(file, 3) == 0 ||
        !type_count_fits(file, count, sizeof(kv_curves_entry)))
        return 0;
    kv_array<kv_curves_entry> read;
    if (!read.resize(count))
        return 0;
    for (std::int32_t i = 0; i < count; ++i) {
        // The entry's bytes come straight from the file, so its lengths are checked before the
        // entry can reach code that uses them to copy text.
        if (!file.read_bytes(entry_bytes(read.items[i]), sizeof(kv_curves_entry)) ||
            !entry_ok(read.items[i]))
            return 0;
    }
    cattr(a)->entries = std::move(read);
    return 1;
}

int curves_attr_write_bin(const void* a, platform::BinaryFile& file) {
    const kv_array<kv_curves_entry>& entries = cattr(a)->entries;
    // One byte is enough for the count: it comes from a record byte, or from a reader that limits
    // it to 255.
    if (!file.write_u8(static_cast<std::uint8_t>(entries.count)) ||
        type_padding_write(file, 3) == 0)
        return 0;
    for (std::int32_t i = 0; i < entries.count; ++i) {
        if (!file.write_bytes(entry_bytes(entries.items[i]), sizeof(kv_curves_entry)))
            return 0;
    }
    return 1;
}

int curves_attr_read_asc(void* a, platform::TextFile& file, int) {
    std::int32_t count = 0;
    // The limit of 255 keeps the count within the single byte that the binary form has for it.
    if (!type_record_open(file, "ap") || !klv_read_i32(file, count) || count < 0 || count > 255)
        return 0;
    kv_array<kv_curves_entry> read;
    if (!read.resize(count))
        return 0;
    for (std::int32_t i = 0; i < count; ++i) {
        kv_curves_entry& e = read.items[i];
        // Holds the integers of one entry without the text size, which is a real number: v[0] to
        // v[10] are bytes 0 to 10 of the entry, v[11] is the font and v[12] the text type.
        std::int32_t v[13];
        double size = 0.0;
        for (int k = 0; k < 11; ++k) {
            if (!klv_read_i32(file, v[k]))
                return 0;
        }
        if (!klv_read_double(file, size) || !klv_read_i32(file, v[11]) ||
            !klv_read_i32(file, v[12]))
            return 0;
        // The writer prints these bytes as signed, and the cast brings them back: byte 255 is
        // written as -1 and returns as 255.
        for (int k = 0; k < 11; ++k)
            entry_bytes(e)[k] = static_cast<std::uint8_t>(v[k]);
        // The entry keeps the text size in half units while the text shows whole ones: 12.5 in the
        // file becomes 25 here, and the writer's factor of 0.5 turns it into 12.5 again.
        e.text_size = static_cast<std::uint8_t>(platform::trunc_sat<std::int64_t>(size * 2.0));
        e.text_font = static_cast<std::uint8_t>(v[11]);
        e.text_type = static_cast<std::uint8_t>(v[12]);
    }
    cattr(a)->entries = std::move(read);
    return 1;
}

int curves_attr_write_asc(const void* a, platform::TextFile& file) {
    const kv_array<kv_curves_entry>& entries = cattr(a)->entries;
    if (file.printf("ap %d\n", entries.count) < 0)
        return 0;
    for (std::int32_t i = 0; i < entries.count; ++i) {
        const std::uint8_t* b = entry_bytes(entries.items[i]);
        // Prints a byte as signed, so 254 appears as -2. The text size is taken from b[11] without
        // this, as sizes above 127 would otherwise come out negative.
        auto s = [&](int k) { return static_cast<int>(static_cast<std::int8_t>(b[k])); };
        if (file.printf("   %d %d\n   %d %d %d\n   %d %d %d %d %d\n   %d %.1f %d %d\n", s(0), s(1),
                        s(2), s(3), s(4), s(5), s(6), s(7), s(8), s(9), s(10), b[11] * 0.5, s(12),
                        s(13)) < 0)
            return 0;
    }
    return 1;
}

} // namespace

// Gives the entry for item k, or the shared defaults for a k that is negative or past the entries,
// so a caller can pass an item number without comparing the two counts. A reference into the part
// holds only until its entries are replaced.
const kv_curves_entry& curves_entry(const kv_curves_attr& a, std::int32_t k) {
    // Items without an entry take the attribute defaults.
    static const kv_curves_entry defaults = [] {
        // Built once, on the first call, from a record holding the default attributes, and then
        // shared by later calls.
        kv_attribs record{};
        attribs_set_defaults(&record, nullptr, nullptr, nullptr);
        kv_curves_entry e;
        entry_from(e, &record);
        return e;
    }();
    return k >= 0 && k < a.entries.count ? a.entries.items[k] : defaults;
}

namespace {

// ---- Record ------------------------------------------------------------------------------------

kv_curves_prim* prim(void* p) {
    return static_cast<kv_curves_prim*>(p);
}
const kv_curves_prim* prim(const void* p) {
    return static_cast<const kv_curves_prim*>(p);
}

// A 16-bit field from a creation parameter: truncated; false unless finite and within lo..hi.
bool field16(double v, std::int16_t& out, int lo = std::numeric_limits<std::int16_t>::min()) {
    // Infinities and NaN are refused first, because the saturating conversion below would turn an
    // infinity into an ordinary integer.
    if (!std::isfinite(v))
        return false;
    // The fraction is dropped before the range test, so 32767.9 passes as 32767 and, with a lower
    // bound of 0, -0.5 passes as 0 while -1 is refused.
    const auto t = platform::trunc_sat<std::int64_t>(v);
    if (t < lo || t > std::numeric_limits<std::int16_t>::max())
        return false;
    out = static_cast<std::int16_t>(t);
    return true;
}

bool finite_point(const double* v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]);
}

// An item from its twelve parameters; false for a value that does not fit.
bool item_from(kv_curves_item& item, const double* v) {
    // The integers are collected apart from the item, so a value that does not fit leaves the item
    // untouched.
    std::int16_t f[8];
    for (int i = 0; i < 8; ++i) {
        if (!field16(v[i], f[i]))
            return false;
    }
    if (!finite_point(v + 8) || !finite_point(v + 10))
        return false;
    item = {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], {v[8], v[9]}, {v[10], v[11]}};
    return true;
}

// Writes the twelve parameters in the order item_from takes them: eight integers, then the
// window's two corners.
void item_into(const kv_curves_item& item, double* v) {
    const std::int16_t f[8] = {item.kind,        item.text_count, item.text_width, item.per,
                               item.text_count2, item.rows,       item.interval,   item.step};
    for (int i = 0; i < 8; ++i)
        v[i] = f[i];
    v[8] = item.window_tl.x;
    v[9] = item.window_tl.y;
    v[10] = item.window_br.x;
    v[11] = item.window_br.y;
}

// Corners, rows and items from the parameters; false (record unchanged) when one does not fit.
bool layout_from(kv_curves_prim& c, std::uint16_t items, const double* v) {
    // The head has ten values: corners in 0 to 3, size factor and planes in 4 and 5, x span and
    // the row numbers in 6 to 9. Values 4 and 5 are only tested here; curves_new stores them
    // itself.
    for (int i = 0; i < 10; ++i) {
        if (!std::isfinite(v[i]))
            return false;
    }
    std::int16_t rows[4];
    for (int i = 0; i < 4; ++i) {
        // The x span and the row count may not be negative; the first and last row may take any
        // 16-bit value.
        if (!field16(v[6 + i], rows[i], i == 0 || i == 1 ? 0 : -32768))
            return false;
    }
    // The file forms store the item count as a signed 16-bit number, so a count above 32767 could
    // not be written back.
    if (items > static_cast<std::uint16_t>(std::numeric_limits<std::int16_t>::max()))
        return false;
    kv_array<kv_curves_item> list;
    if (!list.resize(items))
        return false;
    for (std::int32_t k = 0; k < list.count; ++k) {
        // Items follow the ten head values with twelve values each, so item 2 starts at 10 + 24 =
        // 34.
        if (!item_from(list.items[k], v + 10 + 12 * k))
            return false;
    }
    // When the second item is of the x-y kind the first row becomes 0, whatever the parameters
    // said, and curves_get then returns that 0.
    if (list.count > 1 && (list.items[1].kind & KV_CURVES_XY) != 0)
        rows[2] = 0;
    // What can fail lies above this line. From here on the record is changed, and that order is
    // what keeps it whole when a parameter is refused.
    geo_box_normalize(v[0], v[1], v[2], v[3], c.top_left, c.bottom_right);
    c.x_span = rows[0];
    c.rows = rows[1];
    c.first_row = rows[2];
    c.last_row = rows[3];
    c.item = std::move(list);
    return true;
}

// Creates the record from the parameter array and the counted name. The output stays null on any
// refusal, and a record that is half built is deleted here.
void curves_new(void** out, void*, std::uint16_t items, std::uint16_t name_length,
                const void* parameters, const void* name) {
    *out = nullptr;
    if (parameters == nullptr || name == nullptr || name_length == 0 ||
        !counted_text_length_ok(name_length))
        return;
    const auto* v = static_cast<const double*>(parameters);
    // The size factor is narrowed to float below, so a finite double beyond the float range has to
    // be refused first.
    if (!std::isfinite(v[4]) || std::fabs(v[4]) > std::numeric_limits<float>::max() ||
        !std::isfinite(v[5]))
        return;
    auto* c = new (std::nothrow) kv_curves_prim{};
    if (c == nullptr)
        return;
    c->size_factor = static_cast<float>(v[4]);
    // Unlike the row numbers, an oversized planes value is clamped and not refused: 100000 becomes
    // 32767.
    c->planes = static_cast<std::int16_t>(platform::trunc_sat<std::int16_t>(v[5]));
    if (!layout_from(*c, items, v) ||
        !counted_text_assign(c->name, static_cast<const char*>(name), name_length)) {
        delete c;
        return;
    }
    *out = c;
}

// Each output may be null and is then skipped, so a caller can ask for the counts first and size
// the buffers from them: 10 + 12 values per item for the parameters, which is 34 for two items,
// and the name length plus one for the name.
void curves_get(const void* p, std::uint16_t* items, std::uint16_t* name_length, void* parameters,
                void* name) {
    const kv_curves_prim& c = *prim(p);
    if (items != nullptr)
        *items = static_cast<std::uint16_t>(c.item.count);
    if (name_length != nullptr)
        *name_length = static_cast<std::uint16_t>(c.name.length);
    if (parameters != nullptr) {
        auto* v = static_cast<double*>(parameters);
        v[0] = c.top_left.x;
        v[1] = c.top_left.y;
        v[2] = c.bottom_right.x;
        v[3] = c.bottom_right.y;
        v[4] = c.size_factor;
        v[5] = 0.0;
        v[6] = c.x_span;
        v[7] = c.rows;
        v[8] = c.first_row;
        v[9] = c.last_row;
        for (std::int32_t k = 0; k < c.item.count; ++k)
            item_into(c.item.items[k], v + 10 + 12 * k);
    }
    if (name != nullptr) {
        const std::string_view n = counted_text_view(c.name);
        auto* out = static_cast<char*>(name);
        std::memcpy(out, n.data(), n.size());
        // The zero is written past the counted characters, so the name buffer needs one byte more
        // than the length reported.
        out[n.size()] = '\0';
    }
}

int curves_set(void** p_address, std::uint16_t items, std::uint16_t name_length,
               const void* parameters, const void* name) {
    if (p_address == nullptr || *p_address == nullptr)
        return 0;
    kv_curves_prim& c = *prim(*p_address);
    // The new name is made in a local first and moved in last. A refused name or layout thus
    // leaves the whole record as it was, and not one half new and the other old.
    kv_counted_text fresh;
    if (name != nullptr &&
        (!counted_text_length_ok(name_length) ||
         !counted_text_assign(fresh, static_cast<const char*>(name), name_length)))
        return 0;
    // A null parameter array keeps the layout and a null name keeps the name; the item count
    // matters only when parameters are given.
    if (parameters != nullptr && !layout_from(c, items, static_cast<const double*>(parameters)))
        return 0;
    if (name != nullptr)
        c.name = std::move(fresh);
    return 0;
}

void curves_free(void* p) {
    delete prim(p);
}

// Copies the name and the items into locals before the first field of the destination changes, so
// running out of memory leaves the destination as it was. The moves at the end hand the copies
// over.
int curves_copy(void* destination, const void* source) {
    kv_curves_prim& d = *prim(destination);
    const kv_curves_prim& s = *prim(source);
    kv_counted_text name;
    kv_array<kv_curves_item> items;
    const std::string_view n = counted_text_view(s.name);
    if (!counted_text_assign(name, n.data(), static_cast<std::int32_t>(n.size())) ||
        !items.assign(s.item.data(), s.item.count))
        return 0;
    d.x_span = s.x_span;
    d.rows = s.rows;
    d.first_row = s.first_row;
    d.last_row = s.last_row;
    d.planes = s.planes;
    d.size_factor = s.size_factor;
    d.top_left = s.top_left;
    d.bottom_right = s.bottom_right;
    d.name = std::move(name);
    d.item = std::move(items);
    return 1;
}

using box = kv_chart_box_rows<kv_curves_prim>;

// The world-to-data mapping of item 0's window (selector 5) or its inverse (6).
double curves_measure(const void* p, std::int16_t selector, void* in_out, kv_point* out) {
    const kv_curves_prim& c = *prim(p);
    // Other selectors go to the measuring code shared with the box types; only these two need the
    // item's window.
    if (selector != 5 && selector != 6)
        return box::measure(p, selector, in_out, out);
    if (in_out == nullptr || c.item.count < 1)
        return 0.0;
    const kv_curves_item& w = c.item.items[0];
    kv_matrix m{};
    // The box's corners map to the window's corners. With a box from x 0 to 20 and a window from 0
    // to 10, x = 5 becomes 2.5; selector 6 swaps the rectangles and takes 2.5 back to 5.
    if (selector == 5)
        geo_matrix_rect_to_rect(m, c.top_left.x, c.top_left.y, c.bottom_right.x, c.bottom_right.y,
                                w.window_tl.x, w.window_tl.y, w.window_br.x, w.window_br.y);
    else
        geo_matrix_rect_to_rect(m, w.window_tl.x, w.window_tl.y, w.window_br.x, w.window_br.y,
                                c.top_left.x, c.top_left.y, c.bottom_right.x, c.bottom_right.y);
    *static_cast<kv_matrix*>(in_out) = m;
    return 0.0;
}

// ---- Payloads ----------------------------------------------------------------------------------

// A record read from a file is kept only when its counts are sound.
bool record_ok(const kv_curves_prim& c) {
    return std::isfinite(c.size_factor) && std::isfinite(c.top_left.x) &&
           std::isfinite(c.top_left.y) && std::isfinite(c.bottom_right.x) &&
           std::isfinite(c.bottom_right.y);
}

// Writes the 24 bytes that open both the binary and the compact form: seven 16-bit values (14
// bytes), 2 filler, the 4-byte factor and 4 filler. head_read must keep the same order.
int head_write(const kv_curves_prim& c, platform::BinaryFile& file) {
    return file.write_i16(c.name.length) &&
                   file.write_i16(static_cast<std::int16_t>(c.item.count)) &&
                   file.write_i16(c.x_span) && file.write_i16(c.rows) &&
                   file.write_i16(c.first_row) && file.write_i16(c.last_row) &&
                   file.write_i16(c.planes) && type_padding_write(file, 2) != 0 &&
                   file.write_f32(c.size_factor) && type_padding_write(file, 4) != 0
               ? 1
               : 0;
}

// The name length and the item count are returned separately because name_read and items_read need
// them later, after the corners have been read.
int head_read(kv_curves_prim& c, std::int16_t& name_length, std::int16_t& items,
              platform::BinaryFile& file) {
    return file.read_i16(name_length) && file.read_i16(items) && file.read_i16(c.x_span) &&
                   file.read_i16(c.rows) && file.read_i16(c.first_row) &&
                   file.read_i16(c.last_row) && file.read_i16(c.planes) &&
                   type_padding_skip(file, 2) != 0 && file.read_f32(c.size_factor) &&
                   type_padding_skip(file, 4) != 0
               ? 1
               : 0;
}

// An item takes 48 bytes: eight 16-bit values and four doubles. The compact form uses this
// function too, so its windows keep full precision although the box corners are stored as floats.
int items_write(const kv_curves_prim& c, platform::BinaryFile& file) {
    for (std::int32_t k = 0; k < c.item.count; ++k) {
        const kv_curves_item& i = c.item.items[k];
        const double w[4] = {i.window_tl.x, i.window_tl.y, i.window_br.x, i.window_br.y};
        if (!file.write_i16(i.kind) || !file.write_i16(i.text_count) ||
            !file.write_i16(i.text_width) || !file.write_i16(i.per) ||
            !file.write_i16(i.text_count2) || !file.write_i16(i.rows) ||
            !file.write_i16(i.interval) || !file.write_i16(i.step) ||
            type_doubles_write(file, w, 4, false) == 0)
            return 0;
    }
    return 1;
}

int items_read(kv_curves_prim& c, std::int16_t items, platform::BinaryFile& file) {
    // The count is checked for its sign and against the file before the array is sized, so a
    // damaged count does not lead to a large allocation.
    if (items < 0 || !type_count_fits(file, items, sizeof(kv_curves_item)) || !c.item.resize(items))
        return 0;
    for (std::int32_t k = 0; k < items; ++k) {
        kv_curves_item& i = c.item.items[k];
        double w[4];
        if (!file.read_i16(i.kind) || !file.read_i16(i.text_count) ||
            !file.read_i16(i.text_width) || !file.read_i16(i.per) ||
            !file.read_i16(i.text_count2) || !file.read_i16(i.rows) || !file.read_i16(i.interval) ||
            !file.read_i16(i.step) || type_doubles_read(file, w, 4, false) == 0 ||
            !finite_point(w) || !finite_point(w + 2))
            return 0;
        i.window_tl = {w[0], w[1]};
        i.window_br = {w[2], w[3]};
    }
    return 1;
}

int name_write(const kv_curves_prim& c, platform::BinaryFile& file) {
    const std::string_view n = counted_text_view(c.name);
    // An empty name writes nothing and counts as success; name_read matches this by reading
    // nothing for length 0.
    return n.empty() || file.write_bytes(n.data(), n.size()) ? 1 : 0;
}

int name_read(kv_curves_prim& c, std::int16_t length, platform::BinaryFile& file) {
    if (length < 0)
        return 0;
    return length == 0 || counted_text_read_bin(file, length, c.name) ? 1 : 0;
}

// Last step of the three readers: moves a fully read record into the part. Nothing in the part
// changes before this, so a failed read leaves it as it was. A field added to the record has to be
// added here and in curves_copy.
int accept(void* p, kv_curves_prim& read) {
    if (!record_ok(read))
        return 0;
    kv_curves_prim& c = *prim(p);
    c.x_span = read.x_span;
    c.rows = read.rows;
    c.first_row = read.first_row;
    c.last_row = read.last_row;
    c.planes = read.planes;
    c.size_factor = read.size_factor;
    c.top_left = read.top_left;
    c.bottom_right = read.bottom_right;
    c.name = std::move(read.name);
    c.item = std::move(read.item);
    return 1;
}

// Head, corners, name, items: the reader has no offsets to go by, so it must take them in the same
// order. With two items and a name of 8 characters this is 24 + 32 + 8 + 96 = 160 bytes.
int curves_write_bin(const void* p, platform::BinaryFile& file) {
    const kv_curves_prim& c = *prim(p);
    const kv_point corners[2] = {c.top_left, c.bottom_right};
    return head_write(c, file) != 0 && geo_points_write_bin(corners, 2, file) != 0 &&
                   name_write(c, file) != 0 && items_write(c, file) != 0
               ? 1
               : 0;
}

int curves_read_bin(void* p, platform::BinaryFile& file, int) {
    kv_curves_prim read;
    std::int16_t length = 0;
    std::int16_t items = 0;
    kv_point corners[2];
    if (head_read(read, length, items, file) == 0 || geo_points_read_bin(corners, 2, file) == 0 ||
        name_read(read, length, file) == 0 || items_read(read, items, file) == 0)
        return 0;
    read.top_left = corners[0];
    read.bottom_right = corners[1];
    return accept(p, read);
}

// Differs from the binary form only in the corners, which are stored as floats: 16 bytes in place
// of 32.
int curves_write_cmp(const void* p, platform::BinaryFile& file) {
    const kv_curves_prim& c = *prim(p);
    const kv_point corners[2] = {c.top_left, c.bottom_right};
    return head_write(c, file) != 0 && geo_points_write_cmp(corners, 2, file) != 0 &&
                   name_write(c, file) != 0 && items_write(c, file) != 0
               ? 1
               : 0;
}

int curves_read_cmp(void* p, platform::BinaryFile& file, int) {
    kv_curves_prim read;
    std::int16_t length = 0;
    std::int16_t items = 0;
    kv_point corners[2];
    if (head_read(read, length, items, file) == 0 || geo_points_read_cmp(corners, 2, file) == 0 ||
        name_read(read, length, file) == 0 || items_read(read, items, file) == 0)
        return 0;
    read.top_left = corners[0];
    read.bottom_right = corners[1];
    return accept(p, read);
}

int curves_write_asc(const void* p, platform::TextFile& file) {
    const kv_curves_prim& c = *prim(p);
    // The name's length is printed ahead of it so that the reader knows how many characters to
    // take. The name itself goes through write and not printf, since a percent sign in it must not
    // act as a format.
    if (file.printf("gp %d\n   %d %d %d %d\n   %f\n   %d ", c.item.count, c.x_span, c.rows,
                    c.first_row, c.last_row, static_cast<double>(c.size_factor),
                    c.name.length) < 0 ||
        !file.write(counted_text_view(c.name)) || !file.write("\n"))
        return 0;
    const kv_point corners[2] = {c.top_left, c.bottom_right};
    if (geo_points_write_asc(corners, 2, file, 0) == 0)
        return 0;
    for (std::int32_t k = 0; k < c.item.count; ++k) {
        const kv_curves_item& i = c.item.items[k];
        const double w[4] = {i.window_tl.x, i.window_tl.y, i.window_br.x, i.window_br.y};
        if (file.printf("   %d %d %d %d\n   %d %d %d %d\n", i.kind, i.text_count, i.text_width,
                        i.per, i.text_count2, i.rows, i.interval, i.step) < 0 ||
            !type_write_double_line(file, w, 2) || !type_write_double_line(file, w + 2, 2))
            return 0;
    }
    return 1;
}

bool read16(platform::TextFile& file, std::int16_t& out) {
    return klv_read_i16(file, out);
}

int curves_read_asc(void* p, platform::TextFile& file, int) {
    kv_curves_prim read;
    std::int16_t items = 0;
    double factor = 0.0;
    std::int32_t length = 0;
    if (!type_record_open(file, "gp") || !read16(file, items) || items < 0 ||
        !read16(file, read.x_span) || !read16(file, read.rows) || !read16(file, read.first_row) ||
        !read16(file, read.last_row) || !klv_read_double(file, factor) ||
        !(std::fabs(factor) <= std::numeric_limits<float>::max()) || !klv_read_i32(file, length) ||
        !chart_name_read_asc(file, length, read.name))
        return 0;
    read.size_factor = static_cast<float>(factor);
    kv_point corners[2];
    if (geo_points_read_asc(corners, 2, file) == 0)
        return 0;
    read.top_left = corners[0];
    read.bottom_right = corners[1];
    // The items are gathered while reading, so a count the input does not hold sizes nothing.
    std::vector<kv_curves_item> list;
    try {
        // A row that is missing or cannot be read ends the loop with failure; the vector is freed
        // on return and the part keeps its old contents.
        for (std::int32_t k = 0; k < items; ++k) {
            kv_curves_item i;
            double w[4];
            if (!read16(file, i.kind) || !read16(file, i.text_count) ||
                !read16(file, i.text_width) || !read16(file, i.per) ||
                !read16(file, i.text_count2) || !read16(file, i.rows) ||
                !read16(file, i.interval) || !read16(file, i.step) ||
                !type_read_doubles(file, w, 4) || !finite_point(w) || !finite_point(w + 2))
                return 0;
            i.window_tl = {w[0], w[1]};
            i.window_br = {w[2], w[3]};
            list.push_back(i);
        }
    } catch (const std::bad_alloc&) {
        // A failed growth of the vector becomes the ordinary result 0 here, so the exception does
        // not reach the caller of the table entry.
        return 0;
    }
    if (!read.item.assign(list.data(), static_cast<std::int32_t>(list.size())))
        return 0;
    return accept(p, read);
}

// ---- Display rows ------------------------------------------------------------------------------

kv_curves_disp* disp(void* d) {
    return static_cast<kv_curves_disp*>(d);
}

// Makes the display data for a record. If curves_display_make fails, the object is deleted and the
// output stays null.
void curves_drawable_new(void** out, const void* p) {
    *out = nullptr;
    auto* d = new (std::nothrow) kv_curves_disp{};
    if (d == nullptr)
        return;
    if (!curves_display_make(*d, *prim(p))) {
        delete d;
        return;
    }
    *out = d;
}

void curves_drawable_free(void* d) {
    delete disp(d);
}

int curves_drawable_update(void* dp, const void* p, const void* a, kv_view* view);

void curves_drawable_style(void* d, const void* a, kv_view* view) {
    curves_style(*disp(d), *cattr(a), view);
}

void curves_draw(void* d, kv_view* view) {
    curves_paint(*disp(d), view);
}

} // namespace

// Defined in curves_data.cpp.
int curves_update(kv_curves_disp& d, const kv_curves_prim& p, const kv_curves_attr& a,
                  kv_view* view);

namespace {
// Passes on to the update in curves_data.cpp. That function is declared outside the unnamed
// namespace on purpose: a declaration inside it would name a different function, local to this
// file, and the link would fail.
int curves_drawable_update(void* dp, const void* p, const void* a, kv_view* view) {
    return curves_update(*disp(dp), *prim(p), *cattr(a), view);
}
} // namespace

constexpr kv_attr_column kv_curves_attr_column =
    attr_column_build(KV_CURVES, {
                                     .attr_alloc = &type_part_alloc<kv_curves_attr>,
                                     .attr_new = &curves_attr_new,
                                     .attr_get = &curves_attr_get,
                                     .attr_set = &curves_attr_set,
                                     .attr_free = &curves_attr_free,
                                     .attr_copy = &curves_attr_copy,
                                     .attr_read_bin = &curves_attr_read_bin,
                                     .attr_write_bin = &curves_attr_write_bin,
                                     .attr_read_asc = &curves_attr_read_asc,
                                     .attr_write_asc = &curves_attr_write_asc,
                                 });

// The rows that depend only on the box, such as bounds, distance and transform, come from the
// shared box code; the measure row is the type's own, as it adds the two window selectors.
constexpr kv_prim_column kv_curves_prim_column =
    prim_column_build(KV_CURVES, {
                                     .prim_alloc = &type_part_alloc<kv_curves_prim>,
                                     .prim_new = &curves_new,
                                     .prim_get = &curves_get,
                                     .prim_set = &curves_set,
                                     .prim_free = &curves_free,
                                     .prim_copy = &curves_copy,
                                     .prim_bounds = &box::bounds,
                                     .prim_nearest_point = &box::nearest_point,
                                     .prim_distance = &box::distance,
                                     .prim_measure = &curves_measure,
                                     .prim_contains = &box::contains,
                                     .prim_translate = &box::translate,
                                     .prim_transform = &box::transform,
                                     .prim_write_bin = &curves_write_bin,
                                     .prim_read_bin = &curves_read_bin,
                                     .prim_read_asc = &curves_read_asc,
                                     .prim_write_asc = &curves_write_asc,
                                     .prim_read_cmp = &curves_read_cmp,
                                     .prim_write_cmp = &curves_write_cmp,
                                     .prim_drawable_new = &curves_drawable_new,
                                     .prim_drawable_free = &curves_drawable_free,
                                     .prim_drawable_update = &curves_drawable_update,
                                     .prim_drawable_style = &curves_drawable_style,
                                     .prim_draw = &curves_draw,
                                 });

} // namespace kelvo
