// KV_DIAGRAM: a box showing live data in planes (gantt bars or trend curves). This file holds the
// attribute part, the record rows (creation, reporting, geometry, transforms) and the payloads;
// the data files and appends are in diagram_data.cpp, the display rows in diagram_paint.cpp.
//
// Stored forms:
//   attribute, binary and compact: a count byte, three padding bytes, count entries of 41 bytes
//   attribute, ASCII: "ap count", per entry five lines of numbers, the unit and the topic with
//                     their lengths as quoted tokens
//   primitive, binary and compact (one form): 48 bytes (box, size factor, name length, display
//                     flags, kind, planes), 12 gantt or 16 trend bytes, the name bytes, the plane
//                     frames as binary element records and the byte 0xDF
//   primitive, ASCII: "gp" with the box ("%f"), the size factor, kind, flags, planes and name
//                     length, the kind's lines, the quoted name, the plane frames and "ee"
#include "engine/types/diagram.h"

#include "engine/core/attribs.h"
#include "engine/core/elem_names.h"
#include "engine/core/element.h"
#include "engine/core/element_types.h"
#include "engine/core/geo_intersect.h"
#include "engine/core/geo_measure.h"
#include "engine/core/klv_element.h"
#include "engine/core/klv_numbers.h"
#include "engine/core/tokens.h"
#include "engine/types/container.h"
#include "engine/types/type_columns.h"
#include "engine/types/type_io.h"
#include "platform/base/binary_file.h"
#include "platform/base/numeric.h"
#include "platform/base/text_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

namespace kelvo {

namespace {

// Ends the binary plane list: diagram_write_bin hands it to the list writer and diagram_read_bin
// to the list reader, so both must keep using the same value.
constexpr std::uint8_t PLANE_LIST_END = 0xDF;
constexpr int SET_REFUSED = 203;
// Smallest width and height that creation or change parameters may give. Records read from a file
// are checked by record_ok instead, which asks only that the box is finite.
constexpr double BOX_MIN = 0.0001;
// Byte of the attribute record that selects the entry which get and set work on, counted from 0.
constexpr int CURVES_INDEX = 25;
// Byte of the attribute record that tells diagram_attr_new how many entries to make.
constexpr int CURVES_COUNT = 26;
// Byte of the attribute record that holds the length of curves_unit. It is clamped on the way in
// and recounted on the way out.
constexpr int UNIT_LENGTH = 23;

// ---- Attribute part ----------------------------------------------------------------------------

kv_diagram_attr* attr(void* a) {
    return static_cast<kv_diagram_attr*>(a);
}
const kv_diagram_attr* attr(const void* a) {
    return static_cast<const kv_diagram_attr*>(a);
}

// The entry's bytes by attribute id, in entry order (unit and topic apart).
constexpr int ENTRY_ID[15] = {KV_MARKER_TYPE, KV_MARKER_COLOR, KV_LINE_TYPE,  KV_LINE_WIDTH,
                              KV_LINE_COLOR,  KV_FILL_STYLE,   KV_FILL_INDEX, KV_FILL_COLOR,
                              KV_FILL_SHAPE,  KV_FILL_DEPTH,   KV_TEXT_COLOR, KV_TEXT_SIZE,
                              KV_TEXT_WIDTH,  KV_TEXT_FONT,    KV_TEXT_TYPE};

// Views an entry as raw bytes so that ENTRY_ID can drive the copying. This works only while the
// first 15 fields of kv_diagram_entry are single bytes in the order of ENTRY_ID; moving a field
// means changing both, and it also changes the binary form, which stores entries as they lie in
// memory.
std::uint8_t* entry_bytes(kv_diagram_entry& e) {
    return reinterpret_cast<std::uint8_t*>(&e);
}
const std::uint8_t* entry_bytes(const kv_diagram_entry& e) {
    return reinterpret_cast<const std::uint8_t*>(&e);
}

// Overwrites the 15 numeric bytes of an entry, and the unit only when the record carries one. The
// topic is left alone, so setting attributes does not lose it.
void entry_from(kv_diagram_entry& e, const kv_attribs* record) {
    for (int i = 0; i < 15; ++i)
        entry_bytes(e)[i] = record->bytes[ENTRY_ID[i]];
    if (record->curves_unit != nullptr) {
        // The record's length byte can exceed what the entry holds, so it is clamped before the
        // copy. Clearing the whole field first leaves a terminator behind the copied bytes.
        const int n = std::min<int>(record->bytes[UNIT_LENGTH], KV_DIAGRAM_UNIT_MAX);
        std::memset(e.unit, 0, sizeof e.unit);
        std::memcpy(e.unit, record->curves_unit, static_cast<std::size_t>(n));
        // Counted from the text rather than taken from n: a zero byte inside the copied part ends
        // the unit early, so a length of 5 with a zero at index 2 is stored as 2.
        e.unit_length = static_cast<std::int8_t>(std::strlen(e.unit));
    }
}

// Builds the entries from one record: the record's count byte says how many, and each of them
// starts with the same values. Entries are told apart later through diagram_attr_set. On failure
// the output stays null; a count of 0 gives an attribute part without entries.
void diagram_attr_new(void** out, const kv_attribs* record) {
    *out = nullptr;
    if (record == nullptr)
        return;
    auto* a = new (std::nothrow) kv_diagram_attr{};
    if (a == nullptr)
        return;
    const int count = record->bytes[CURVES_COUNT];
    if (!a->entries.resize(count)) {
        delete a;
        return;
    }
    for (kv_diagram_entry& e : std::span(a->entries.items, static_cast<std::size_t>(count))) {
        // Clears the topic and, for a record without a unit, the unit as well, since entry_from
        // does not touch them then.
        e = {};
        entry_from(e, record);
    }
    *out = a;
}

// Finds the entry the record's index byte selects. Null means the index is past the last entry;
// with 3 entries, indices 0 to 2 are valid.
kv_diagram_entry* entry_at(void* a, const kv_attribs* record) {
    const int index = record->bytes[CURVES_INDEX];
    return index < attr(a)->entries.count ? &attr(a)->entries.items[index] : nullptr;
}

// Fills the record from the selected entry. With an index past the last entry the record is left
// as it came, without any error being reported.
void diagram_attr_get(const void* a, kv_attribs* record) {
    const int index = record->bytes[CURVES_INDEX];
    if (index >= attr(a)->entries.count)
        return;
    const kv_diagram_entry& e = attr(a)->entries.items[index];
    diagram_entry_attribs(e, *record);
    if (record->curves_unit != nullptr) {
        // Copies the entire unit field and not just the used part, so the caller's curves_unit
        // buffer must have room for sizeof e.unit bytes whatever the length of the text.
        std::memcpy(record->curves_unit, e.unit, sizeof e.unit);
        record->curves_unit[KV_DIAGRAM_UNIT_MAX] = '\0';
        record->bytes[UNIT_LENGTH] = static_cast<std::uint8_t>(std::strlen(record->curves_unit));
    }
}

// Changes one entry only, the one selected by the index byte; an index out of range is ignored.
void diagram_attr_set(void* a, const kv_attribs* record) {
    if (kv_diagram_entry* e = entry_at(a, record); e != nullptr)
        entry_from(*e, record);
}

void diagram_attr_free(void* a) {
    delete attr(a);
}

// Replaces the destination's entries with those of the source and returns 0 when the assignment
// fails. The destination must already be an allocated attribute part.
int diagram_attr_copy(void* destination, const void* source) {
    const kv_array<kv_diagram_entry>& from = attr(source)->entries;
    return attr(destination)->entries.assign(from.data(), from.count) ? 1 : 0;
}

// The unit and topic of an entry read from a file: lengths in range, texts terminated.
bool entry_texts_ok(kv_diagram_entry& e) {
    // The lengths are signed bytes, so a stored value above 127 shows up as negative; both ends of
    // the range need checking before a length is used as a size.
    if (e.unit_length < 0 || e.unit_length > KV_DIAGRAM_UNIT_MAX || e.topic_length < 0 ||
        e.topic_length > KV_DIAGRAM_TOPIC_MAX)
        return false;
    // The entry was read as raw bytes, so nothing guarantees a terminator in the last place of
    // either text until it is put there.
    e.unit[KV_DIAGRAM_UNIT_MAX] = '\0';
    e.topic[KV_DIAGRAM_TOPIC_MAX] = '\0';
    return true;
}

// Reads into a local array and moves it into the attribute part only after every entry has passed,
// so a failed read leaves the old entries in place. The count is checked against the file and the
// array sized before the first entry is read.
int diagram_attr_read_bin(void* a, platform::BinaryFile& file, int) {
    std::uint8_t count = 0;
    kv_array<kv_diagram_entry> read;
    if (!file.read_u8(count) || type_padding_skip(file, 3) == 0 ||
        !type_count_fits(file, count, sizeof(kv_diagram_entry)) || !read.resize(count))
        return 0;
    for (kv_diagram_entry& e : std::span(read.items, count)) {
        // An entry is read straight into memory, hence its layout is the file layout; its texts
        // are checked before the entry is accepted.
        if (!file.read_bytes(&e, sizeof e) || !entry_texts_ok(e))
            return 0;
    }
    attr(a)->entries = std::move(read);
    return 1;
}

int diagram_attr_write_bin(const void* a, platform::BinaryFile& file) {
    const kv_array<kv_diagram_entry>& entries = attr(a)->entries;
    // The count is stored in a single byte. The creation and read functions keep to that limit:
    // one takes the count from a byte, the ASCII reader refuses more than 255.
    if (!file.write_u8(static_cast<std::uint8_t>(entries.count)) ||
        type_padding_write(file, 3) == 0)
        return 0;
    // With no entries the record ends after the padding, and the byte write is skipped.
    return entries.count == 0 ||
                   file.write_bytes(entries.data(), entries.count * sizeof(kv_diagram_entry))
               ? 1
               : 0;
}

// A text of an ASCII entry: its length, then the quoted token (at most that many bytes kept).
bool entry_text_read(platform::TextFile& file, std::int8_t& length, char* text, int most) {
    std::int32_t n = 0;
    if (!klv_read_i32(file, n) || n < 0 || n > most)
        return false;
    char token[KV_DIAGRAM_TOPIC_MAX + 1] = {};
    bool end = false;
    const std::size_t got = tok_read(file, token, static_cast<std::size_t>(n), end);
    // A missing token is an error only when a length above 0 announced one; an empty text may
    // stand at the end of the input.
    if (end && n > 0)
        return false;
    std::memset(text, 0, static_cast<std::size_t>(most) + 1);
    std::memcpy(text, token, got);
    // Stores the number of bytes actually read, not the announced one: a length of 10 followed by
    // a token of 4 bytes gives a text of length 4.
    length = static_cast<std::int8_t>(got);
    return true;
}

// Follows the line order of diagram_attr_write_asc. As in the binary reader, the entries are
// gathered in a local array and replace the old ones only when the whole record has been read.
int diagram_attr_read_asc(void* a, platform::TextFile& file, int) {
    std::int32_t count = 0;
    // The upper limit of 255 matches the one-byte count of the binary form, so what is read here
    // can also be written there.
    if (!type_record_open(file, "ap") || !klv_read_i32(file, count) || count < 0 || count > 255)
        return 0;
    kv_array<kv_diagram_entry> read;
    if (!read.resize(count))
        return 0;
    for (kv_diagram_entry& e : std::span(read.items, static_cast<std::size_t>(count))) {
        e = {};
        std::int32_t v[15];
        double size = 0.0;
        double width = 0.0;
        // The first ten numbers are plain integers: two for the marker, three for the line and
        // five for the fill, in the order of ENTRY_ID. The text values follow apart because size
        // and width are written with a decimal.
        for (int i = 0; i < 10; ++i) {
            if (!klv_read_i32(file, v[i]))
                return 0;
        }
        if (!klv_read_i32(file, v[10]) || !klv_read_double(file, size) ||
            !klv_read_double(file, width) || !klv_read_i32(file, v[13]) ||
            !klv_read_i32(file, v[14]))
            return 0;
        // "%f": size and width arrive as floats, kept in tenths.
        v[11] = platform::trunc_sat<std::int32_t>(klv_compact_float(size) * 10.0 + 0.5);
        // The added half makes up for tenths that a float holds slightly too low: 0.7 arrives as
        // about 0.69999999, times ten gives 6.9999999, and with 0.5 added it truncates to 7
        // instead of 6. The writer's factor of 0.1 turns the 7 back into 0.7.
        v[12] = platform::trunc_sat<std::int32_t>(klv_compact_float(width) * 10.0 + 0.5);
        for (int i = 0; i < 15; ++i)
            entry_bytes(e)[i] = static_cast<std::uint8_t>(v[i]);
        if (!entry_text_read(file, e.unit_length, e.unit, KV_DIAGRAM_UNIT_MAX) ||
            !entry_text_read(file, e.topic_length, e.topic, KV_DIAGRAM_TOPIC_MAX))
            return 0;
    }
    attr(a)->entries = std::move(read);
    return 1;
}

int diagram_attr_write_asc(const void* a, platform::TextFile& file) {
    const kv_array<kv_diagram_entry>& entries = attr(a)->entries;
    if (file.printf("ap %d\n", entries.count) < 0)
        return 0;
    bool error = false;
    for (const kv_diagram_entry& e :
         std::span(entries.items, static_cast<std::size_t>(entries.count))) {
        // The format ends with the unit length and a blank, so that the quoted unit follows on the
        // same line, where entry_text_read expects it. The topic is laid out in the same way.
        if (file.printf("   %d %d\n   %d %d %d\n   %d %d %d %d %d\n   %d %.1f %.1f %d %d\n   %d ",
                        e.marker_type, e.marker_color, e.line_type, e.line_width, e.line_color,
                        e.fill_style, e.fill_index, e.fill_color, e.fill_shape, e.fill_depth,
                        e.text_color, e.text_size * 0.1, e.text_width * 0.1, e.text_font,
                        e.text_type, e.unit_length) < 0)
            return 0;
        tok_write_quoted(file, {e.unit, static_cast<std::size_t>(e.unit_length)}, error);
        if (file.printf("\n   %d ", e.topic_length) < 0)
            return 0;
        tok_write_quoted(file, {e.topic, static_cast<std::size_t>(e.topic_length)}, error);
        // Both quoted writes report through the shared error flag, which is examined once here,
        // after the topic.
        if (error || !file.write("\n"))
            return 0;
    }
    return 1;
}

// The copy and read functions write into an existing attribute part; this supplies an empty one
// for them.
void diagram_attr_alloc(void** out) {
    type_part_alloc<kv_diagram_attr>(out);
}

// ---- Record ------------------------------------------------------------------------------------

kv_diagram_prim* prim(void* p) {
    return static_cast<kv_diagram_prim*>(p);
}
const kv_diagram_prim* prim(const void* p) {
    return static_cast<const kv_diagram_prim*>(p);
}

// Integer parameters are rounded half away from zero.
double rounded(double v) {
    // Examples: 2.5 gives 3, -2.5 gives -3, and -0.4 gives a zero that passes a range starting at
    // 0. A NaN fails the comparison, goes through the second branch and stays NaN, which in_range
    // then refuses.
    return v > 0.0 ? std::trunc(v + 0.5) : -std::trunc(0.5 - v);
}

// Meant to stand before a cast to an integer type, since converting a double outside the target's
// range is undefined. NaN and infinities are refused.
bool in_range(double v, double lo, double hi) {
    return std::isfinite(v) && v >= lo && v <= hi;
}

// Every number of the record but the planes.
void numbers_copy(kv_diagram_prim& d, const kv_diagram_prim& s) {
    d.box = s.box;
    d.size_factor = s.size_factor;
    d.display_flags = s.display_flags;
    d.kind = s.kind;
    d.start_time = s.start_time;
    d.end_time = s.end_time;
    d.first_row = s.first_row;
    d.last_row = s.last_row;
    d.scroll_fraction = s.scroll_fraction;
    d.capacity = s.capacity;
    d.curve_flags = s.curve_flags;
    d.scroll_dirs = s.scroll_dirs;
    d.grid_columns = s.grid_columns;
    d.grid_rows = s.grid_rows;
}

// Whether the record's numbers make a diagram: a finite box, a known kind, rows and times in
// order, a capacity not below 0 and a finite scroll fraction.
bool record_ok(const kv_diagram_prim& d) {
    const kv_rect& b = d.box;
    if (!std::isfinite(b.xmin) || !std::isfinite(b.ymin) || !std::isfinite(b.xmax) ||
        !std::isfinite(b.ymax) || !std::isfinite(d.size_factor))
        return false;
    // A single row is allowed, an empty time span is not: rows 3 to 3 pass, times 10 to 10 are
    // refused.
    if (d.kind == KV_DIAGRAM_GANTT)
        return d.last_row >= d.first_row && d.end_time > d.start_time;
    if (d.kind == KV_DIAGRAM_TREND)
        return d.capacity >= 0 && std::isfinite(d.scroll_fraction);
    return false;
}

// Fills the record's fields from the creation parameters (planes apart); false when they do
// not make a diagram.
bool fields_from(kv_diagram_prim& d, const double* v) {
    for (int i = 0; i < 8; ++i) {
        if (!std::isfinite(v[i]))
            return false;
    }
    // The two corners may come in any order. Corners (10, 0) and (0, 5) give a box from (0, 0) to
    // (10, 5), so the differences below cannot be negative.
    const kv_rect box{std::fmin(v[0], v[2]), std::fmin(v[1], v[3]), std::fmax(v[0], v[2]),
                      std::fmax(v[1], v[3])};
    // The size factor is kept as a float, so a double beyond the float range is refused before the
    // cast.
    if (box.xmax - box.xmin < BOX_MIN || box.ymax - box.ymin < BOX_MIN ||
        std::fabs(v[4]) > std::numeric_limits<float>::max())
        return false;
    const double kind = rounded(v[6]);
    const double flags = rounded(v[7]);
    if (!in_range(flags, 0, 255))
        return false;
    kv_diagram_prim r;
    r.box = box;
    r.size_factor = static_cast<float>(v[4]);
    r.display_flags = static_cast<std::uint8_t>(flags);
    if (kind == KV_DIAGRAM_GANTT) {
        // The values come as two corners, each a time with a row: start and first row, then end
        // and last row. No separate test for finite numbers is needed, as in_range makes it on
        // each of the four.
        const double start = rounded(v[8]);
        const double first = rounded(v[9]);
        const double end = rounded(v[10]);
        const double last = rounded(v[11]);
        if (!in_range(start, INT32_MIN, INT32_MAX) || !in_range(end, INT32_MIN, INT32_MAX) ||
            !in_range(first, INT16_MIN, INT16_MAX) || !in_range(last, INT16_MIN, INT16_MAX))
            return false;
        r.start_time = static_cast<std::int32_t>(start);
        r.end_time = static_cast<std::int32_t>(end);
        r.first_row = static_cast<std::int16_t>(first);
        r.last_row = static_cast<std::int16_t>(last);
    } else if (kind == KV_DIAGRAM_TREND) {
        // The scroll fraction in v[9] is stored without rounding or a range check, so this loop is
        // what keeps a NaN or an infinity out of it here.
        for (int i = 8; i < 14; ++i) {
            if (!std::isfinite(v[i]))
                return false;
        }
        const double dirs = rounded(v[8]);
        const double curve_flags = rounded(v[10]);
        const double capacity = rounded(v[11]);
        const double columns = rounded(v[12]);
        const double rows = rounded(v[13]);
        // Each limit is that of the field the value is cast to, except that capacity also may not
        // be negative: 32767 is the largest accepted.
        if (!in_range(dirs, 0, 255) || !in_range(curve_flags, 0, 255) ||
            !in_range(capacity, 0, INT16_MAX) || !in_range(columns, 0, 255) ||
            !in_range(rows, 0, 255))
            return false;
        r.scroll_dirs = static_cast<std::uint8_t>(dirs);
        r.scroll_fraction = v[9];
        r.curve_flags = static_cast<std::uint8_t>(curve_flags);
        r.capacity = static_cast<std::int16_t>(capacity);
        r.grid_columns = static_cast<std::uint8_t>(columns);
        r.grid_rows = static_cast<std::uint8_t>(rows);
    } else {
        return false;
    }
    r.kind = static_cast<std::uint8_t>(kind);
    if (!record_ok(r))
        return false;
    numbers_copy(d, r);
    return true;
}

// The frame of a plane: the box as its corners and as its data window.
kv_element* plane_make(const kv_rect& box, int j) {
    const kv_point points[4] = {
        {box.xmin, box.ymax}, {box.xmax, box.ymin}, {box.xmin, box.ymax}, {box.xmax, box.ymin}};
    kv_attribs none{};
    kv_element* frame = nullptr;
    if (elem_new(&frame, KV_PICTURE, 0, 0, 0, 4, 0, points, nullptr, &none) == 0)
        return nullptr;
    // Room enough for each plane made here: numbers stay below 255, so the longest name is "p254"
    // with its terminator. diagram_plane finds the frames again by this name.
    char name[8];
    const int n = std::snprintf(name, sizeof name, "p%d", j);
    if (!elem_name_assign(frame, name, n)) {
        elem_free(frame);
        return nullptr;
    }
    return frame;
}

// Releases the plane frames and the grid before the record that points to them. It also cleans up
// a half-built diagram in diagram_new, where the list may hold only some of the planes and the
// grid may be null.
void diagram_free(void* p) {
    if (p == nullptr)
        return;
    kv_diagram_prim* d = prim(p);
    elem_list_free(d->plane_list);
    elem_free(d->grid);
    delete d;
}

// parameters: doubles, as the header of this file lists them; second: the name length.
void diagram_new(void** out, void*, std::uint16_t, std::uint16_t second, const void* first_data,
                 const void* second_data) {
    *out = nullptr;
    const auto* v = static_cast<const double*>(first_data);
    // The cast turns lengths above 32767 negative, so that the next test refuses them: 40000
    // becomes -25536.
    const auto length = static_cast<std::int16_t>(second);
    if (v == nullptr || length < 0 || (length > 0 && second_data == nullptr))
        return;
    const double planes = rounded(v[5]);
    if (!in_range(planes, 0, 255))
        return;
    auto* d = new (std::nothrow) kv_diagram_prim{};
    if (d == nullptr)
        return;
    // Nothing but the record and its name exists at this point, so a plain delete is enough. Once
    // frames are in the list, failures must go through diagram_free.
    if (!fields_from(*d, v) ||
        (length > 0 &&
         !counted_text_assign(d->name, static_cast<const char*>(second_data), length))) {
        delete d;
        return;
    }
    d->planes = static_cast<std::uint8_t>(planes);
    // Pushed last first, so that the list holds "p0" first.
    for (int j = d->planes - 1; j >= 0; --j) {
        kv_element* frame = plane_make(d->box, j);
        if (frame == nullptr) {
            diagram_free(d);
            return;
        }
        d->plane_list = list_push(d->plane_list, reinterpret_cast<std::uintptr_t>(frame));
    }
    // Comes after the fields are set, because the grid is computed from the box, kind, flags and
    // cell counts. A diagram without grid flags succeeds here with a null grid.
    if (!diagram_grid_make(*d)) {
        diagram_free(d);
        return;
    }
    *out = d;
}

// The reverse of fields_from, with the plane count added: what it writes can be passed back to
// diagram_new or diagram_set. The corners come as upper left, then lower right.
void parameters_of(const kv_diagram_prim& d, double* v) {
    v[0] = d.box.xmin;
    v[1] = d.box.ymax;
    v[2] = d.box.xmax;
    v[3] = d.box.ymin;
    v[4] = d.size_factor;
    v[5] = d.planes;
    v[6] = d.kind;
    v[7] = d.display_flags;
    if (d.kind == KV_DIAGRAM_GANTT) {
        v[8] = d.start_time;
        v[9] = d.first_row;
        v[10] = d.end_time;
        v[11] = d.last_row;
        // The two places a gantt diagram does not use are set to zero, so 14 doubles are written
        // for either kind and the caller's buffer must hold that many.
        v[12] = 0.0;
        v[13] = 0.0;
    } else {
        v[8] = d.scroll_dirs;
        v[9] = d.scroll_fraction;
        v[10] = d.curve_flags;
        v[11] = d.capacity;
        v[12] = d.grid_columns;
        v[13] = d.grid_rows;
    }
}

// Each output is optional, so a caller can ask for the name length first and fetch the name in a
// second call.
void diagram_get(const void* p, std::uint16_t* first, std::uint16_t* second, void* first_buffer,
                 void* second_buffer) {
    const kv_diagram_prim& d = *prim(p);
    if (first != nullptr)
        *first = 7;
    if (second != nullptr)
        *second = static_cast<std::uint16_t>(d.name.length);
    if (first_buffer != nullptr)
        parameters_of(d, static_cast<double*>(first_buffer));
    if (second_buffer != nullptr) {
        const std::string_view name = counted_text_view(d.name);
        auto* out = static_cast<char*>(second_buffer);
        if (!name.empty())
            std::memcpy(out, name.data(), name.size());
        // The name buffer needs one byte more than the reported length, for this terminator.
        out[name.size()] = '\0';
    }
}

// New corners for every plane frame, each keeping its data window.
void planes_reframe(kv_diagram_prim& d) {
    for (kv_list n = d.plane_list; n != nullptr; n = list_next(n)) {
        auto* frame = reinterpret_cast<kv_element*>(list_value(n));
        if (elem_get_type(frame) != KV_PICTURE)
            continue;
        kv_point points[4];
        std::uint16_t count = 0;
        elem_get(frame, nullptr, nullptr, nullptr, &count, nullptr, points, nullptr);
        if (count != 4)
            continue;
        // Only the first two points are replaced; points 2 and 3 go back as they were read, which
        // keeps the plane's data window.
        points[0] = {d.box.xmin, d.box.ymax};
        points[1] = {d.box.xmax, d.box.ymin};
        elem_change(frame, elem_get_id(frame), elem_get_mask(frame), 4, 0, points, nullptr);
    }
}

// Prepares the new numbers, name and grid in a local record first, so a refusal up to and
// including the grid step leaves the diagram as it was. The frames stay the same elements and are
// only given new corners.
int diagram_set(void** p_address, std::uint16_t, std::uint16_t second, const void* first_data,
                const void* second_data) {
    kv_diagram_prim* d = prim(*p_address);
    const auto* v = static_cast<const double*>(first_data);
    const auto length = static_cast<std::int16_t>(second);
    if (d == nullptr || v == nullptr || length < 0 || (length > 0 && second_data == nullptr))
        return SET_REFUSED;
    kv_diagram_prim changed;
    // The number of planes cannot be changed this way: the count in v[5] is not applied and the
    // existing one stays.
    changed.planes = d->planes;
    if (!fields_from(changed, v))
        return SET_REFUSED;
    kv_counted_text name;
    if (length > 0 && !counted_text_assign(name, static_cast<const char*>(second_data), length))
        return SET_REFUSED;
    changed.plane_list = d->plane_list;
    changed.name = std::move(name);
    if (!diagram_grid_make(changed))
        return SET_REFUSED;
    elem_free(d->grid);
    d->grid = changed.grid;
    // The grid now belongs to the diagram and the plane list was only borrowed from it, so the
    // local record drops both pointers.
    changed.grid = nullptr;
    changed.plane_list = nullptr;
    // Must be decided before numbers_copy, which overwrites the old box; afterwards the two would
    // be equal and the frames would keep their old corners.
    const bool moved = std::memcmp(&changed.box, &d->box, sizeof d->box) != 0;
    numbers_copy(*d, changed);
    d->name = std::move(changed.name);
    if (moved)
        planes_reframe(*d);
    return length == 0 ? SET_REFUSED : 0;
}

// Builds a complete copy in a local record and only then frees what the destination held, so a
// failure returns 0 with the destination unchanged. The destination must be an allocated record.
int diagram_copy(void* destination, const void* source) {
    kv_diagram_prim* d = prim(destination);
    const kv_diagram_prim* s = prim(source);
    kv_diagram_prim copy;
    const std::string_view name = counted_text_view(s->name);
    if (!counted_text_assign(copy.name, name.data(), static_cast<std::int32_t>(name.size())))
        return 0;
    copy.plane_list = elem_list_copy(s->plane_list, 1);
    if (container_copy_failed(s->plane_list, copy.plane_list)) {
        elem_list_free(copy.plane_list);
        return 0;
    }
    // Has to precede diagram_grid_make: the grid is not copied from the source but rebuilt from
    // these numbers.
    numbers_copy(copy, *s);
    copy.planes = s->planes;
    if (!diagram_grid_make(copy)) {
        elem_list_free(copy.plane_list);
        return 0;
    }
    elem_list_free(d->plane_list);
    elem_free(d->grid);
    numbers_copy(*d, copy);
    d->planes = copy.planes;
    d->name = std::move(copy.name);
    d->plane_list = copy.plane_list;
    d->grid = copy.grid;
    // The list and grid have been handed to the destination; clearing the pointers leaves it as
    // their only holder.
    copy.plane_list = nullptr;
    copy.grid = nullptr;
    return 1;
}

void box_corners(const kv_diagram_prim& d, kv_point* c) {
    geo_box_corners(d.box.xmin, d.box.ymin, d.box.xmax, d.box.ymax, c);
}

// The bounds are the stored box alone; neither the planes' contents nor the view has a part in
// them.
int diagram_bounds(const void* p, const void*, kv_view*, kv_rect* out) {
    *out = prim(p)->box;
    return 1;
}

kv_point diagram_nearest_point(const void* p, const kv_point& query) {
    kv_point c[4];
    box_corners(*prim(p), c);
    return geo_polygon_nearest_point(query, 4, c);
}

// Measured to the four corners of the box as a polygon, like the nearest point and containment
// queries, so the kind and the contents of the planes make no difference.
double diagram_distance(const void* p, const void*, kv_view*, const kv_point& query, int) {
    kv_point c[4];
    box_corners(*prim(p), c);
    return geo_polygon_distance(query, 4, c);
}

int diagram_contains(const void* p, const void*, kv_view*, const kv_point& query) {
    kv_point c[4];
    box_corners(*prim(p), c);
    return geo_polygon_contains(query, c, 4);
}

// Selectors 5 and 6 are handled here; the rest are passed on to the polygon measure with the box
// corners. Both of them return 0 and leave in_out untouched for a trend diagram or when it is
// null.
double diagram_measure(const void* p, std::int16_t selector, void* in_out, kv_point* out) {
    const kv_diagram_prim& d = *prim(p);
    kv_point c[4];
    box_corners(d, c);
    switch (selector) {
    case 5:
    case 6:
        if (d.kind == KV_DIAGRAM_GANTT && in_out != nullptr) {
            auto* m = static_cast<kv_matrix*>(in_out);
            // The upper left corner is paired with start time and first row, the lower right one
            // with end time and last row, so times grow to the right and rows grow downwards.
            // Selector 5 passes the box first and the data second, selector 6 the other way round.
            const double w[4] = {d.box.xmin, d.box.ymax, d.box.xmax, d.box.ymin};
            const double t[4] = {static_cast<double>(d.start_time),
                                 static_cast<double>(d.first_row), static_cast<double>(d.end_time),
                                 static_cast<double>(d.last_row)};
            if (selector == 5)
                geo_matrix_rect_to_rect(*m, w[0], w[1], w[2], w[3], t[0], t[1], t[2], t[3]);
            else
                geo_matrix_rect_to_rect(*m, t[0], t[1], t[2], t[3], w[0], w[1], w[2], w[3]);
        }
        return 0.0;
    default:
        return geo_polygon_measure(4, c, selector, in_out, out);
    }
}

// Box, frames and grid are moved by the same offset, so the grid need not be rebuilt.
void diagram_translate(void* p, double dx, double dy) {
    kv_diagram_prim& d = *prim(p);
    d.box = {d.box.xmin + dx, d.box.ymin + dy, d.box.xmax + dx, d.box.ymax + dy};
    elem_list_translate(d.plane_list, dx, dy);
    if (d.grid != nullptr)
        elem_translate_geometry(d.grid, dx, dy);
}

// The matrix is first reduced to a uniform scaling about the box centre, and that reduced matrix
// is applied to frames, box, size factor and grid alike. Using m itself for one of them would pull
// the parts apart.
void diagram_transform(void* p, const kv_matrix& m) {
    kv_diagram_prim& d = *prim(p);
    kv_matrix round{};
    const kv_point centre{(d.box.xmin + d.box.xmax) * 0.5, (d.box.ymin + d.box.ymax) * 0.5};
    geo_matrix_uniform_scaling(m, centre, round);
    elem_list_transform(d.plane_list, round);
    kv_point a{d.box.xmin, d.box.ymin};
    kv_point b{d.box.xmax, d.box.ymax};
    geo_box_transform(a, b, round);
    // The two transformed corners may have changed places, in a mirroring for example, so they are
    // sorted again to keep the minimum below the maximum.
    d.box = {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmax(a.x, b.x), std::fmax(a.y, b.y)};
    d.size_factor = static_cast<float>(geo_matrix_scale_length(d.size_factor, round));
    if (d.grid != nullptr)
        elem_transform_geometry(d.grid, round);
}

kv_list diagram_sublist_get(const void* p) {
    return prim(p)->plane_list;
}

// Swaps in another list without freeing the old one, which remains the caller's concern. The
// drawable keeps a pointer of its own to the planes, so it is updated together with the record
// when there is one.
int diagram_sublist_set(void* p, void* d, kv_list list) {
    prim(p)->plane_list = list;
    if (d != nullptr)
        static_cast<kv_diagram_disp*>(d)->planes = list;
    return 1;
}

// ---- Payloads ----------------------------------------------------------------------------------

int diagram_write_bin(const void* p, platform::BinaryFile& file) {
    const kv_diagram_prim& d = *prim(p);
    const double box[4] = {d.box.xmin, d.box.ymin, d.box.xmax, d.box.ymax};
    if (type_doubles_write(file, box, 4, false) == 0 || !file.write_f32(d.size_factor) ||
        !file.write_u16(static_cast<std::uint16_t>(d.name.length)) ||
        !file.write_u8(d.display_flags) || !file.write_u8(d.kind) || !file.write_u8(d.planes) ||
        type_padding_write(file, 7) == 0)
        return 0;
    if (d.kind == KV_DIAGRAM_GANTT) {
        if (!file.write_i32(d.start_time) || !file.write_i32(d.end_time) ||
            !file.write_i16(d.first_row) || !file.write_i16(d.last_row))
            return 0;
    } else if (type_doubles_write(file, &d.scroll_fraction, 1, false) == 0 ||
               !file.write_i16(d.capacity) || !file.write_u8(d.curve_flags) ||
               !file.write_u8(d.scroll_dirs) || !file.write_u8(d.grid_columns) ||
               !file.write_u8(d.grid_rows) || type_padding_write(file, 2) == 0) {
        return 0;
    }
    const std::string_view name = counted_text_view(d.name);
    if (!name.empty() && !file.write_bytes(name.data(), name.size()))
        return 0;
    return elem_list_write_bin(d.plane_list, file, PLANE_LIST_END);
}

// Takes what was read into the record (the grid rebuilt for it); 0 when the record is refused.
int accept(void* p, kv_diagram_prim& read) {
    // The grid is built before anything of the old record is released, so a failure here leaves
    // that record whole.
    if (!record_ok(read) || !diagram_grid_make(read))
        return 0;
    kv_diagram_prim& d = *prim(p);
    elem_list_free(d.plane_list);
    elem_free(d.grid);
    d.plane_list = nullptr;
    d.grid = nullptr;
    numbers_copy(d, read);
    d.planes = read.planes;
    d.name = std::move(read.name);
    d.plane_list = std::exchange(read.plane_list, nullptr);
    d.grid = std::exchange(read.grid, nullptr);
    return 1;
}

// Everything is gathered in a local record, and p changes only in accept. The kind has to be known
// before reading on, because it decides whether 12 or 16 bytes follow; an unknown kind is refused
// at once.
int diagram_read_bin(void* p, platform::BinaryFile& file, int version) {
    kv_diagram_prim read;
    double box[4];
    std::uint16_t length = 0;
    if (type_doubles_read(file, box, 4, false) == 0 || !file.read_f32(read.size_factor) ||
        !file.read_u16(length) || !file.read_u8(read.display_flags) || !file.read_u8(read.kind) ||
        !file.read_u8(read.planes) || type_padding_skip(file, 7) == 0)
        return 0;
    read.box = {box[0], box[1], box[2], box[3]};
    if (read.kind == KV_DIAGRAM_GANTT) {
        if (!file.read_i32(read.start_time) || !file.read_i32(read.end_time) ||
            !file.read_i16(read.first_row) || !file.read_i16(read.last_row))
            return 0;
    } else if (read.kind == KV_DIAGRAM_TREND) {
        if (type_doubles_read(file, &read.scroll_fraction, 1, false) == 0 ||
            !file.read_i16(read.capacity) || !file.read_u8(read.curve_flags) ||
            !file.read_u8(read.scroll_dirs) || !file.read_u8(read.grid_columns) ||
            !file.read_u8(read.grid_rows) || type_padding_skip(file, 2) == 0)
            return 0;
    } else {
        return 0;
    }
    // A stored length of 32768 or more turns negative and is refused, the same limit as in
    // diagram_new.
    const auto n = static_cast<std::int16_t>(length);
    if (n < 0 || (n > 0 && !counted_text_read_bin(file, n, read.name)))
        return 0;
    const int ended = elem_list_read_bin(file, version, PLANE_LIST_END, &read.plane_list);
    // The list may already hold some frames when reading stops, so what was collected is freed
    // before leaving.
    if (ended == 0) {
        elem_list_free(std::exchange(read.plane_list, nullptr));
        return 0;
    }
    const int taken = accept(p, read);
    elem_list_free(read.plane_list);
    return taken;
}

int diagram_write_asc(const void* p, platform::TextFile& file) {
    const kv_diagram_prim& d = *prim(p);
    if (file.printf("gp %f %f %f %f\n   %f\n   %d %d %d %d\n", d.box.xmin, d.box.ymin, d.box.xmax,
                    d.box.ymax, static_cast<double>(d.size_factor), d.kind, d.display_flags,
                    d.planes, d.name.length) < 0)
        return 0;
    // The trend numbers are in another order here than in the binary form: scroll directions and
    // curve flags come before the capacity. A change to either writer must be matched in its own
    // reader.
    if (d.kind == KV_DIAGRAM_GANTT) {
        if (file.printf("   %d %d\n   %d %d\n", d.start_time, d.end_time, d.first_row, d.last_row) <
            0)
            return 0;
    } else if (file.printf("   %f %d\n   %d %d\n   %d %d\n", d.scroll_fraction, d.scroll_dirs,
                           d.curve_flags, d.capacity, d.grid_columns, d.grid_rows) < 0) {
        return 0;
    }
    // A nameless diagram gets no name line at all; the reader knows this from the length of 0 in
    // the head.
    if (d.name.length > 0) {
        if (!file.write("   ") || !counted_text_write_asc(file, counted_text_view(d.name)) ||
            !file.write("\n"))
            return 0;
    }
    return elem_list_write_asc(d.plane_list, file);
}

bool read_ints(platform::TextFile& file, std::int32_t* v, int n) {
    for (int i = 0; i < n; ++i) {
        if (!klv_read_i32(file, v[i]))
            return false;
    }
    return true;
}

bool fits(std::int32_t v, std::int32_t lo, std::int32_t hi) {
    return v >= lo && v <= hi;
}

// Reads each number as a 32-bit integer or a double and checks that it fits its field before
// narrowing it. As in the binary reader, the record p is not touched until accept.
int diagram_read_asc(void* p, platform::TextFile& file, int version) {
    kv_diagram_prim read;
    double box[4];
    double factor = 0.0;
    std::int32_t head[4];
    if (!type_record_open(file, "gp") || !type_read_doubles(file, box, 4) ||
        !klv_read_double(file, factor) || !read_ints(file, head, 4))
        return 0;
    // Written as a negated comparison so that a NaN, for which every comparison is false, is
    // refused along with factors beyond the float range.
    if (!(std::fabs(factor) <= std::numeric_limits<float>::max()) || !fits(head[1], 0, 255) ||
        !fits(head[2], 0, 255) || !fits(head[3], 0, KV_TEXT_LENGTH_MAX))
        return 0;
    read.box = {box[0], box[1], box[2], box[3]};
    read.size_factor = klv_compact_float(factor);
    // A kind outside one byte becomes 0 instead of being cut down, so that 257 cannot pass for 1.
    // The branches below then decide whether the kind is known.
    read.kind = static_cast<std::uint8_t>(fits(head[0], 0, 255) ? head[0] : 0);
    read.display_flags = static_cast<std::uint8_t>(head[1]);
    read.planes = static_cast<std::uint8_t>(head[2]);
    std::int32_t v[6];
    if (read.kind == KV_DIAGRAM_GANTT) {
        if (!read_ints(file, v, 4) || !fits(v[2], INT16_MIN, INT16_MAX) ||
            !fits(v[3], INT16_MIN, INT16_MAX))
            return 0;
        read.start_time = v[0];
        read.end_time = v[1];
        read.first_row = static_cast<std::int16_t>(v[2]);
        read.last_row = static_cast<std::int16_t>(v[3]);
    } else if (read.kind == KV_DIAGRAM_TREND) {
        // A negative capacity gets through this test, which only guards the cast to 16 bits;
        // record_ok refuses it in accept.
        if (!klv_read_double(file, read.scroll_fraction) || !read_ints(file, v, 5) ||
            !fits(v[0], 0, 255) || !fits(v[1], 0, 255) || !fits(v[2], INT16_MIN, INT16_MAX) ||
            !fits(v[3], 0, 255) || !fits(v[4], 0, 255))
            return 0;
        read.scroll_dirs = static_cast<std::uint8_t>(v[0]);
        read.curve_flags = static_cast<std::uint8_t>(v[1]);
        read.capacity = static_cast<std::int16_t>(v[2]);
        read.grid_columns = static_cast<std::uint8_t>(v[3]);
        read.grid_rows = static_cast<std::uint8_t>(v[4]);
    } else {
        return 0;
    }
    if (head[3] > 0 && !counted_text_read_asc(file, head[3], read.name))
        return 0;
    if (elem_list_read_asc(file, version, &read.plane_list) == 0) {
        elem_list_free(std::exchange(read.plane_list, nullptr));
        return 0;
    }
    const int taken = accept(p, read);
    elem_list_free(read.plane_list);
    return taken;
}

} // namespace

// Writes only the 15 bytes named in ENTRY_ID. Unit and topic are not passed on, so
// diagram_attr_get adds the unit itself.
void diagram_entry_attribs(const kv_diagram_entry& e, kv_attribs& record) {
    for (int i = 0; i < 15; ++i)
        record.bytes[ENTRY_ID[i]] = entry_bytes(e)[i];
}

// Searches by name rather than by position, so the result does not depend on the order of the
// list, and elements other than pictures are passed over. The frame still belongs to the diagram;
// null means there is no such plane.
kv_element* diagram_plane(const kv_diagram_prim& d, int plane) {
    char name[8];
    const int n = std::snprintf(name, sizeof name, "p%d", plane);
    for (kv_list node = d.plane_list; node != nullptr; node = list_next(node)) {
        auto* e = reinterpret_cast<kv_element*>(list_value(node));
        if (elem_get_type(e) == KV_PICTURE && elem_name_equals(e, name, n) != 0)
            return e;
    }
    return nullptr;
}

// Rebuilds the grid element from the record's box, flags, kind and cell counts, so these must be
// set before the call. The old grid is freed first; after a call without grid flags the pointer is
// null and the result is still true.
bool diagram_grid_make(kv_diagram_prim& d) {
    elem_free(std::exchange(d.grid, nullptr));
    // When both flags are set, lines win over dots.
    const int style = (d.display_flags & KV_DIAGRAM_LINES) != 0  ? 2
                      : (d.display_flags & KV_DIAGRAM_DOTS) != 0 ? 1
                                                                 : 0;
    if (style == 0)
        return true;
    // A count of 0 is raised to 1, which avoids dividing by zero below and gives one cell as large
    // as the box. A gantt diagram has a single cell in any case.
    const double columns = d.kind == KV_DIAGRAM_TREND ? std::max<int>(d.grid_columns, 1) : 1;
    const double rows = d.kind == KV_DIAGRAM_TREND ? std::max<int>(d.grid_rows, 1) : 1;
    // Three corners (lower left, lower right, upper left) and, as the fourth point, the size of a
    // cell rather than a position. A box from (0, 0) to (100, 50) with 4 columns and 2 rows gives
    // (25, 25).
    const kv_point frame[4] = {
        {d.box.xmin, d.box.ymin},
        {d.box.xmax, d.box.ymin},
        {d.box.xmin, d.box.ymax},
        {(d.box.xmax - d.box.xmin) / columns, (d.box.ymax - d.box.ymin) / rows}};
    kv_attribs none{};
    none.bytes[KV_LINE_TYPE] = 1;
    none.bytes[KV_LINE_COLOR] = 1;
    return elem_new(&d.grid, KV_GRID, 0, 0, 0, 4, static_cast<std::uint16_t>(style), frame, nullptr,
                    &none) != 0;
}

// Binds the attribute functions above to KV_DIAGRAM. They take untyped pointers and cast them to
// kv_diagram_attr unchecked, so they must be called only with attribute parts of this type.
constexpr kv_attr_column kv_diagram_attr_column =
    attr_column_build(KV_DIAGRAM, {
                                      .attr_alloc = &diagram_attr_alloc,
                                      .attr_new = &diagram_attr_new,
                                      .attr_get = &diagram_attr_get,
                                      .attr_set = &diagram_attr_set,
                                      .attr_free = &diagram_attr_free,
                                      .attr_copy = &diagram_attr_copy,
                                      .attr_read_bin = &diagram_attr_read_bin,
                                      .attr_write_bin = &diagram_attr_write_bin,
                                      .attr_read_asc = &diagram_attr_read_asc,
                                      .attr_write_asc = &diagram_attr_write_asc,
                                  });

// Binds the record functions to KV_DIAGRAM; they cast their pointers to kv_diagram_prim in the
// same unchecked way. Allocation supplies the empty record that copy and both readers fill, while
// diagram_new makes its own.
constexpr kv_prim_column kv_diagram_prim_column =
    prim_column_build(KV_DIAGRAM, {
                                      .prim_alloc = &type_part_alloc<kv_diagram_prim>,
                                      .prim_new = &diagram_new,
                                      .prim_get = &diagram_get,
                                      .prim_set = &diagram_set,
                                      .prim_free = &diagram_free,
                                      .prim_copy = &diagram_copy,
                                      .prim_bounds = &diagram_bounds,
                                      .prim_nearest_point = &diagram_nearest_point,
                                      .prim_distance = &diagram_distance,
                                      .prim_measure = &diagram_measure,
                                      .prim_contains = &diagram_contains,
                                      .prim_translate = &diagram_translate,
                                      .prim_transform = &diagram_transform,
                                      .prim_sublist_set = &diagram_sublist_set,
                                      .prim_sublist_get = &diagram_sublist_get,
                                      .prim_write_bin = &diagram_write_bin,
                                      .prim_read_bin = &diagram_read_bin,
                                      .prim_read_asc = &diagram_read_asc,
                                      .prim_write_asc = &diagram_write_asc,
                                      .prim_drawable_new = &diagram_drawable_new,
                                      .prim_drawable_free = &diagram_drawable_free,
                                      .prim_drawable_update = &diagram_drawable_update,
                                      .prim_drawable_style = &diagram_drawable_style,
                                      .prim_draw = &diagram_draw,
                                      .prim_draw_append = &diagram_draw_append,
                                  });

} // namespace kelvo
