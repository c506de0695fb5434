// KV_GRAF: a business chart. A box, a base name and a few numbers; its configure operation
// (graf_layout.cpp) reads the chart's configuration file and builds ordinary elements inside the
// box, which updating, styling and painting pass through to. This file holds the attribute
// part, the record rows and the payloads.
//
// Stored forms:
//   attribute, binary and compact: the 14 bytes
//   attribute, ASCII: "ap b0 b1", "   b2 b3 b4", "   b5 b6 b7 b8 b9", "   colour size font type"
//                     (the size "%.1f" in whole units)
//   primitive, binary: kind, x type, y type, 1 filler, name length, curves, points, y label
//                      width, x label width (i16), 2 filler, min x, max x, min value, max value
//                      (f64), size factor (f32), 4 filler, the corners (f64), the name bytes
//   primitive, compact: the first 56 bytes, the corners as float pairs, the name bytes
//   primitive, ASCII: "gp kind xtype ytype" (signed bytes), two corner lines, "   factor",
//                     "   length name"
#include "engine/types/graf.h"

#include "engine/core/attribs.h"
#include "engine/core/elem_names.h"
#include "engine/core/element.h"
#include "engine/core/klv_numbers.h"
#include "engine/core/klv_points.h"
#include "engine/types/chart_box.h"
#include "engine/types/container.h"
#include "engine/types/graf_files.h"
#include "engine/types/type_columns.h"
#include "engine/types/type_io.h"
#include "platform/base/binary_file.h"
#include "platform/base/numeric.h"
#include "platform/base/plain_name.h"
#include "platform/base/text_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace kelvo {

namespace {

// ---- Attribute part ----------------------------------------------------------------------------

constexpr int ATTR_ID[14] = {KV_MARKER_TYPE, KV_MARKER_COLOR, KV_LINE_TYPE,  KV_LINE_WIDTH,
                             KV_LINE_COLOR,  KV_FILL_STYLE,   KV_FILL_INDEX, KV_FILL_COLOR,
                             KV_FILL_SHAPE,  KV_FILL_DEPTH,   KV_TEXT_COLOR, KV_TEXT_SIZE,
                             KV_TEXT_FONT,   KV_TEXT_TYPE};
// Position of KV_TEXT_SIZE in ATTR_ID. The byte counts tenths, so the ASCII reader and writer
// treat it apart from the other thirteen.
constexpr int SIZE_BYTE = 11;

// Views the attribute struct as 14 consecutive bytes in the order of ATTR_ID. The struct must keep
// that layout, because the set, get, copy and file functions all go through this view.
std::uint8_t* bytes(void* a) {
    return reinterpret_cast<std::uint8_t*>(&static_cast<kv_graf_attr_part*>(a)->a);
}
const std::uint8_t* bytes(const void* a) {
    return reinterpret_cast<const std::uint8_t*>(&static_cast<const kv_graf_attr_part*>(a)->a);
}
// The same attributes by field name, as graf_values and graf_config_read take them.
const kv_graf_attr& gattr(const void* a) {
    return static_cast<const kv_graf_attr_part*>(a)->a;
}

void graf_attr_set(void* a, const kv_attribs* record) {
    if (record == nullptr)
        return;
    // Picks the chart's fourteen entries out of the full attribute record, which is indexed by
    // attribute id; its other entries have no effect on a chart.
    for (int i = 0; i < 14; ++i)
        bytes(a)[i] = record->bytes[ATTR_ID[i]];
}

void graf_attr_get(const void* a, kv_attribs* record) {
    if (record == nullptr)
        return;
    // Writes only the chart's own fourteen entries, so the others in the caller's record keep
    // their values.
    for (int i = 0; i < 14; ++i)
        record->bytes[ATTR_ID[i]] = bytes(a)[i];
}

void graf_attr_new(void** out, const kv_attribs* record) {
    *out = nullptr;
    // Without a record there is nothing to fill the part from, and the caller gets null, just as
    // when memory is short.
    if (record == nullptr)
        return;
    auto* a = new (std::nothrow) kv_graf_attr_part{};
    if (a != nullptr)
        graf_attr_set(a, record);
    *out = a;
}

void graf_attr_free(void* a) {
    delete static_cast<kv_graf_attr_part*>(a);
}

int graf_attr_copy(void* destination, const void* source) {
    std::memcpy(bytes(destination), bytes(source), 14);
    return 1;
}

// Reads into a local buffer first, so a file that ends early leaves the attribute part as it was.
int graf_attr_read_bin(void* a, platform::BinaryFile& file, int) {
    std::uint8_t read[14];
    if (!file.read_bytes(read, 14))
        return 0;
    std::memcpy(bytes(a), read, 14);
    return 1;
}

// Each field is one byte, so the bytes go out as they stand and no byte order is involved.
int graf_attr_write_bin(const void* a, platform::BinaryFile& file) {
    return file.write_bytes(bytes(a), 14) ? 1 : 0;
}

int graf_attr_read_asc(void* a, platform::TextFile& file, int) {
    std::uint8_t read[14];
    if (!type_record_open(file, "ap"))
        return 0;
    // The values come in ATTR_ID order and are gathered locally; the attribute part changes only
    // once all fourteen have been read.
    for (int i = 0; i < 14; ++i) {
        if (i == SIZE_BYTE) {
            double size = 0.0;
            if (!klv_read_double(file, size))
                return 0;
            // Back to tenths, with 0.5 added so that the truncation rounds to the nearest: the
            // writer turns byte 12 into "1.2", which gives 12.5 here and so 12 again. Without it a
            // product just under 12 would become 11.
            read[i] =
                static_cast<std::uint8_t>(platform::trunc_sat<std::int64_t>(size * 10.0 + 0.5));
            continue;
        }
        std::int32_t value = 0;
        if (!klv_read_i32(file, value))
            return 0;
        // Undoes the signed form the writer uses: -1 becomes byte 255 again.
        read[i] = static_cast<std::uint8_t>(value);
    }
    std::memcpy(bytes(a), read, 14);
    return 1;
}

int graf_attr_write_asc(const void* a, platform::TextFile& file) {
    const std::uint8_t* b = bytes(a);
    // Every byte but the size is printed as a signed number, so 255 appears as -1. The size stays
    // unsigned and is scaled by 0.1, which makes 255 print as 25.5.
    auto s = [&](int i) { return static_cast<int>(static_cast<std::int8_t>(b[i])); };
    return file.printf("ap %d %d\n   %d %d %d\n   %d %d %d %d %d\n   %d %.1f %d %d\n", s(0), s(1),
                       s(2), s(3), s(4), s(5), s(6), s(7), s(8), s(9), s(10), b[SIZE_BYTE] * 0.1,
                       s(12), s(13)) >= 0
               ? 1
               : 0;
}

// ---- Record ------------------------------------------------------------------------------------

kv_graf_prim* prim(void* p) {
    return static_cast<kv_graf_prim*>(p);
}
const kv_graf_prim* prim(const void* p) {
    return static_cast<const kv_graf_prim*>(p);
}

// The ten creation parameters into the record: corners, curves (0..30), points (1..32767),
// max x, size factor, value range; false (record unchanged) for values it cannot hold.
bool parameters_take(kv_graf_prim& g, const double* v) {
    // All ten values must be finite before any is converted or stored; a NaN would otherwise pass
    // the range tests below, since its comparisons are false.
    for (int i = 0; i < 10; ++i) {
        if (!std::isfinite(v[i]))
            return false;
    }
    // Counts arrive as doubles and lose their fraction before the range test: 3.9 curves count as
    // 3, and 0.5 points count as 0 and are refused.
    const auto curves = platform::trunc_sat<std::int64_t>(v[4]);
    const auto points = platform::trunc_sat<std::int64_t>(v[5]);
    if (curves < 0 || curves > KV_GRAF_CURVES_MAX || points < 1 ||
        points > std::numeric_limits<std::int16_t>::max() ||
        std::fabs(v[7]) > std::numeric_limits<float>::max())
        return false;
    // From here on nothing can fail. The tests above make the narrowing to 16 bits exact and keep
    // the size factor within the range of a float.
    g.curves = static_cast<std::int16_t>(curves);
    g.points = static_cast<std::int16_t>(points);
    g.max_x = v[6];
    g.size_factor = static_cast<float>(v[7]);
    g.min_val = v[8];
    g.max_val = v[9];
    geo_box_normalize(v[0], v[1], v[2], v[3], g.top_left, g.bottom_right);
    return true;
}

// The chart's files are made and read under its name in the current folder or the data folder:
// a name that names another folder, a drive or a parent is no chart name.
bool chart_name_ok(std::string_view name) {
    // One rule for every way a name gets in: creation, change and loading from a file.
    return platform::plain_file_name(name);
}

// Releases the generated elements before the record that holds the only pointer to them here. Also
// serves graf_new when a chart is given up halfway.
void graf_free(void* p) {
    kv_graf_prim* g = prim(p);
    elem_list_free(g->generated);
    delete g;
}

// Creates a chart in one go: checks the arguments, fills the record, writes the default files and
// configures from them. The caller's pointer is set only when every step has succeeded, so it gets
// either a configured chart or null.
void graf_new(void** out, void* a, std::uint16_t kind, std::uint16_t name_length,
              const void* parameters, const void* name) {
    *out = nullptr;
    // The kind is stored in one byte, hence the limit of 255. An empty name is refused because the
    // chart's files are made under it.
    if (a == nullptr || parameters == nullptr || name == nullptr || name_length == 0 ||
        !counted_text_length_ok(name_length) || kind > 255)
        return;
    const auto* text = static_cast<const char*>(name);
    if (!chart_name_ok(std::string_view(text, name_length)))
        return;
    auto* g = new (std::nothrow) kv_graf_prim{};
    if (g == nullptr)
        return;
    // The kind and the lower end of x are not among the ten parameters, so they are set here.
    g->kind = static_cast<std::uint8_t>(kind);
    g->min_x = 0.0;
    // The order matters: the parameters and the name must be in the record before graf_values
    // copies them for the default files, and the configuration can be read only after those files
    // are written. The first step that fails ends the chain.
    if (!parameters_take(*g, static_cast<const double*>(parameters)) ||
        !counted_text_assign(g->name, text, name_length) ||
        !graf_default_files_write(graf_values(*g, gattr(a))) ||
        graf_config_read(*g, gattr(a)) == 0) {
        // Goes through graf_free and not a plain delete, because the configuration may already
        // have put elements into the generated list.
        graf_free(g);
        return;
    }
    *out = g;
}

// Each output may be null and is then skipped. The parameters need room for ten doubles, and the
// name needs one byte more than the reported length for the terminator.
void graf_get(const void* p, std::uint16_t* kind, std::uint16_t* name_length, void* parameters,
              void* name) {
    const kv_graf_prim& g = *prim(p);
    if (kind != nullptr)
        *kind = g.kind;
    if (name_length != nullptr)
        *name_length = static_cast<std::uint16_t>(g.name.length);
    if (parameters != nullptr) {
        auto* v = static_cast<double*>(parameters);
        // The same order as parameters_take reads, so the result can be handed back to graf_set or
        // graf_new. The lower end of x is not part of it.
        const double values[10] = {g.top_left.x,
                                   g.top_left.y,
                                   g.bottom_right.x,
                                   g.bottom_right.y,
                                   static_cast<double>(g.curves),
                                   static_cast<double>(g.points),
                                   g.max_x,
                                   static_cast<double>(g.size_factor),
                                   g.min_val,
                                   g.max_val};
        std::memcpy(v, values, sizeof values);
    }
    if (name != nullptr) {
        const std::string_view n = counted_text_view(g.name);
        // A chart read with an empty name holds no bytes at all.
        auto* out = static_cast<char*>(name);
        std::copy(n.begin(), n.end(), out);
        out[n.size()] = '\0';
    }
}

// Does not configure again. Answers 0, or 1 when the parameters or the name cannot be taken
// (nothing changes then).
int graf_set(void** p_address, std::uint16_t kind, std::uint16_t name_length,
             const void* parameters, const void* name) {
    // The record is changed in place; the address is only read, and the caller's pointer stays the
    // same.
    if (p_address == nullptr || *p_address == nullptr)
        return 1;
    kv_graf_prim& g = *prim(*p_address);
    // The new name is built aside, because the parameters may still be refused after it; the
    // record must then keep its old name.
    kv_counted_text fresh;
    if (name != nullptr &&
        (!counted_text_length_ok(name_length) ||
         !chart_name_ok(std::string_view(static_cast<const char*>(name), name_length)) ||
         !counted_text_assign(fresh, static_cast<const char*>(name), name_length)))
        return 1;
    if (parameters != nullptr) {
        // The parameters go into a scratch record first, so that a refusal cannot leave the chart
        // half changed.
        kv_graf_prim taken;
        taken.top_left = g.top_left;
        taken.bottom_right = g.bottom_right;
        // The kind is looked at only together with parameters; a call that passes just a name
        // leaves it alone.
        if (kind > 255 || !parameters_take(taken, static_cast<const double*>(parameters)))
            return 1;
        // Fields are taken over one by one, since assigning the whole scratch record would also
        // overwrite the axis types, label widths, lower end of x and generated list, which must
        // survive.
        g.kind = static_cast<std::uint8_t>(kind);
        g.curves = taken.curves;
        g.points = taken.points;
        g.max_x = taken.max_x;
        g.size_factor = taken.size_factor;
        g.min_val = taken.min_val;
        g.max_val = taken.max_val;
        g.top_left = taken.top_left;
        g.bottom_right = taken.bottom_right;
    }
    // Reached only when everything has been accepted, so the name and the parameters change
    // together.
    if (name != nullptr)
        g.name = std::move(fresh);
    return 0;
}

int graf_copy(void* destination, const void* source) {
    kv_graf_prim& d = *prim(destination);
    const kv_graf_prim& s = *prim(source);
    // Assigns only the base part with the plain fields. The name and the generated list are copied
    // separately below, because each record must own its own.
    static_cast<kv_graf_fields&>(d) = s;
    const std::string_view n = counted_text_view(s.name);
    if (!counted_text_assign(d.name, n.data(), static_cast<std::int32_t>(n.size())))
        return 0;
    // The copy is made before the destination's old list is freed. If it fails, the destination
    // still holds its former list, though its name is emptied and its plain fields are already
    // those of the source.
    kv_list copy = elem_list_copy(s.generated, 1);
    if (container_copy_failed(s.generated, copy)) {
        d.name.clear();
        return 0;
    }
    // Needed because the destination may already hold elements, which would be lost once the
    // pointer is overwritten.
    elem_list_free(d.generated);
    d.generated = copy;
    return 1;
}

using box = kv_chart_box_rows<kv_graf_prim>;

double graf_measure(const void* p, std::int16_t selector, void* in_out, kv_point* out) {
    // Only selectors 5 and 6 are passed on, to the generated element whose path name is "curves".
    // Its answer travels through in_out and out; its return value is dropped and 0.0 is returned
    // in every case. Without such an element both outputs stay untouched.
    if (selector == 5 || selector == 6) {
        const kv_element* curves = elem_list_find_path_name(prim(p)->generated, "curves");
        if (curves != nullptr)
            elem_measure(curves, selector, in_out, out);
    }
    return 0.0;
}

// The box and the generated elements hold separate coordinates, so both have to move by the same
// amount or the drawing would leave its box.
void graf_translate(void* p, double dx, double dy) {
    box::translate(p, dx, dy);
    elem_list_translate(prim(p)->generated, dx, dy);
}

void graf_transform(void* p, const kv_matrix& m) {
    kv_graf_prim& g = *prim(p);
    // The elements are transformed by the matrix that comes back from the box step, not by m
    // itself, so that they follow what was done to the box.
    const kv_matrix round = chart_box_transform(g.top_left, g.bottom_right, g.size_factor, m);
    elem_list_transform(g.generated, round);
}

// A chart adds no points of its own; the list goes back as it came.
kv_list graf_points(void*, kv_list list) {
    return list;
}

// Configures again from the chart's files with the present attributes. graf_new takes the same
// step for a new chart, whereas graf_set leaves it to the caller.
int graf_config(void* p, void* a) {
    return graf_config_read(*prim(p), gattr(a));
}

// Puts the list into the record and, when there is a drawable, into its holder, so that both point
// to the same elements. The former list is not freed here and remains the caller's concern.
int graf_sublist_set(void* p, void* d, kv_list list) {
    prim(p)->generated = list;
    if (d != nullptr)
        static_cast<kv_list_holder*>(d)->list = list;
    return 1;
}

kv_list graf_sublist_get(const void* p) {
    return prim(p)->generated;
}

// ---- Payloads ----------------------------------------------------------------------------------

bool record_ok(const kv_graf_prim& g) {
    // A binary record can hold any bit pattern, including NaN and infinity, so each floating-point
    // field is tested before the record is accepted.
    return std::isfinite(g.min_x) && std::isfinite(g.max_x) && std::isfinite(g.min_val) &&
           std::isfinite(g.max_val) && std::isfinite(g.size_factor) &&
           std::isfinite(g.top_left.x) && std::isfinite(g.top_left.y) &&
           std::isfinite(g.bottom_right.x) && std::isfinite(g.bottom_right.y);
}

// The record's fields from a read; the generated list stays (a loaded chart has none).
int accept(void* p, kv_graf_prim& read) {
    // Both tests come before the first assignment; a refused record leaves the chart unchanged.
    if (!record_ok(read) || !chart_name_ok(counted_text_view(read.name)))
        return 0;
    kv_graf_prim& g = *prim(p);
    // The base part does not include the name, which is moved over on the next line out of the
    // reader's local record.
    static_cast<kv_graf_fields&>(g) = read;
    g.name = std::move(read.name);
    return 1;
}

// Offsets 0..55, shared by both binary encodings.
int front_write(const kv_graf_prim& g, platform::BinaryFile& file) {
    // The offsets add up as follows: three type bytes and a filler reach 4, five 16-bit values
    // reach 14, two filler bytes 16, four doubles 48, the size factor 52 and the last filler 56.
    // The fillers keep the doubles at a multiple of 8.
    const double v[4] = {g.min_x, g.max_x, g.min_val, g.max_val};
    return file.write_u8(g.kind) && file.write_u8(g.x_type) && file.write_u8(g.y_type) &&
                   file.write_u8(0) && file.write_i16(g.name.length) && file.write_i16(g.curves) &&
                   file.write_i16(g.points) && file.write_i16(g.y_label_width) &&
                   file.write_i16(g.x_label_width) && type_padding_write(file, 2) != 0 &&
                   type_doubles_write(file, v, 4, false) != 0 && file.write_f32(g.size_factor) &&
                   type_padding_write(file, 4) != 0
               ? 1
               : 0;
}

// Must read in exactly the order front_write uses. The name length is handed back separately,
// since the name bytes follow only after the corners. A failure can leave the record partly
// filled, so the callers pass a local one.
int front_read(kv_graf_prim& g, std::int16_t& name_length, platform::BinaryFile& file) {
    double v[4];
    if (!file.read_u8(g.kind) || !file.read_u8(g.x_type) || !file.read_u8(g.y_type) ||
        type_padding_skip(file, 1) == 0 || !file.read_i16(name_length) ||
        !file.read_i16(g.curves) || !file.read_i16(g.points) || !file.read_i16(g.y_label_width) ||
        !file.read_i16(g.x_label_width) || type_padding_skip(file, 2) == 0 ||
        type_doubles_read(file, v, 4, false) == 0 || !file.read_f32(g.size_factor) ||
        type_padding_skip(file, 4) == 0)
        return 0;
    g.min_x = v[0];
    g.max_x = v[1];
    g.min_val = v[2];
    g.max_val = v[3];
    return 1;
}

// An empty name writes nothing and still succeeds; its length 0 is already in the front part.
int name_write(const kv_graf_prim& g, platform::BinaryFile& file) {
    const std::string_view n = counted_text_view(g.name);
    return n.empty() || file.write_bytes(n.data(), n.size()) ? 1 : 0;
}

// Takes the length that front_read delivered. A negative one is refused, and 0 reads nothing and
// leaves the fresh record's name as it is.
int name_read(kv_graf_prim& g, std::int16_t length, platform::BinaryFile& file) {
    if (length < 0)
        return 0;
    return length == 0 || counted_text_read_bin(file, length, g.name) ? 1 : 0;
}

// Front part, corners, name. With a name of 5 bytes that is 56 + 32 + 5 = 93 bytes.
int graf_write_bin(const void* p, platform::BinaryFile& file) {
    const kv_graf_prim& g = *prim(p);
    const kv_point corners[2] = {g.top_left, g.bottom_right};
    return front_write(g, file) != 0 && geo_points_write_bin(corners, 2, file) != 0 &&
                   name_write(g, file) != 0
               ? 1
               : 0;
}

// Everything is read into a local record, and accept decides whether it reaches the chart; a short
// or refused record changes nothing.
int graf_read_bin(void* p, platform::BinaryFile& file, int) {
    kv_graf_prim read;
    std::int16_t length = 0;
    kv_point corners[2];
    if (front_read(read, length, file) == 0 || geo_points_read_bin(corners, 2, file) == 0 ||
        name_read(read, length, file) == 0)
        return 0;
    // Stored corners are taken in the order they were written, without the normalizing that
    // creation parameters go through.
    read.top_left = corners[0];
    read.bottom_right = corners[1];
    return accept(p, read);
}

// Differs from the binary form only in the corners: a name of 5 bytes makes 56 + 16 + 5 = 77
// bytes. The corners are reduced to float precision, while the x and value ranges in the front
// part stay doubles.
int graf_write_cmp(const void* p, platform::BinaryFile& file) {
    const kv_graf_prim& g = *prim(p);
    const kv_point corners[2] = {g.top_left, g.bottom_right};
    return front_write(g, file) != 0 && geo_points_write_cmp(corners, 2, file) != 0 &&
                   name_write(g, file) != 0
               ? 1
               : 0;
}

// The compact twin of graf_read_bin; the front part, the name and the acceptance are shared, so a
// change to the common layout affects both.
int graf_read_cmp(void* p, platform::BinaryFile& file, int) {
    kv_graf_prim read;
    std::int16_t length = 0;
    kv_point corners[2];
    if (front_read(read, length, file) == 0 || geo_points_read_cmp(corners, 2, file) == 0 ||
        name_read(read, length, file) == 0)
        return 0;
    read.top_left = corners[0];
    read.bottom_right = corners[1];
    return accept(p, read);
}

// The text form leaves out the curve and point counts, the label widths and both ranges, so these
// do not survive a trip through it.
int graf_write_asc(const void* p, platform::TextFile& file) {
    const kv_graf_prim& g = *prim(p);
    const kv_point corners[2] = {g.top_left, g.bottom_right};
    // Bytes are printed signed: a kind of 200 appears as -56, and the reader's cast makes it 200
    // again.
    auto s = [](std::uint8_t b) { return static_cast<int>(static_cast<std::int8_t>(b)); };
    if (file.printf("gp %d %d %d\n", s(g.kind), s(g.x_type), s(g.y_type)) < 0 ||
        geo_points_write_asc(corners, 2, file, 0) == 0 ||
        file.printf("   %f\n   %d", static_cast<double>(g.size_factor), g.name.length) < 0)
        return 0;
    // The blank belongs to the name and is written only with it; an empty name ends the line right
    // after its length 0.
    if (g.name.length > 0 && (!file.write(" ") || !file.write(counted_text_view(g.name))))
        return 0;
    return file.write("\n") ? 1 : 0;
}

int graf_read_asc(void* p, platform::TextFile& file, int) {
    kv_graf_prim read;
    std::int32_t b[3];
    kv_point corners[2];
    double factor = 0.0;
    std::int32_t length = 0;
    // The factor test is written as a negated "less or equal" so that NaN fails it too. It has to
    // come before the conversion to float below, where a larger value would not fit.
    if (!type_record_open(file, "gp") || !klv_read_i32(file, b[0]) || !klv_read_i32(file, b[1]) ||
        !klv_read_i32(file, b[2]) || geo_points_read_asc(corners, 2, file) == 0 ||
        !klv_read_double(file, factor) ||
        !(std::fabs(factor) <= std::numeric_limits<float>::max()) || !klv_read_i32(file, length) ||
        !chart_name_read_asc(file, length, read.name))
        return 0;
    read.kind = static_cast<std::uint8_t>(b[0]);
    read.x_type = static_cast<std::uint8_t>(b[1]);
    read.y_type = static_cast<std::uint8_t>(b[2]);
    read.top_left = corners[0];
    read.bottom_right = corners[1];
    read.size_factor = static_cast<float>(factor);
    // Fields the text form does not carry go into the chart with the local record's initial
    // values.
    return accept(p, read);
}

// ---- Display rows ------------------------------------------------------------------------------

void graf_drawable_new(void** out, const void*) {
    type_part_alloc<kv_list_holder>(out);
}
void graf_drawable_free(void* d) {
    // Only the holder goes here; the elements it points to belong to the record and are released
    // by graf_free.
    delete static_cast<kv_list_holder*>(d);
}
int graf_drawable_update(void* d, const void* p, const void*, kv_view* view) {
    auto* holder = static_cast<kv_list_holder*>(d);
    // Fetched anew at each update, since copying or configuring may have replaced the record's
    // list in the meantime. Styling and drawing see only the holder, so they depend on this
    // pointer being current.
    holder->list = prim(p)->generated;
    elem_list_update(holder->list, view);
    // The answer is the same whatever the list holds, even when it is empty.
    return -2;
}
// Gets no record, so it works on the list that the last update or graf_sublist_set left in the
// holder.
void graf_drawable_style(void* d, const void*, kv_view* view) {
    elem_list_style(static_cast<kv_list_holder*>(d)->list, view);
}
void graf_draw(void* d, kv_view* view) {
    elem_list_draw(static_cast<kv_list_holder*>(d)->list, view);
}

} // namespace

// Makes a copy that stands on its own: the name becomes a separate string, so the result stays
// usable after the record changes. The axis types and the generated list are not included.
// graf_new writes the default files from it.
kv_graf_values graf_values(const kv_graf_prim& g, const kv_graf_attr& a) {
    kv_graf_values v;
    v.kind = g.kind;
    v.name = std::string(counted_text_view(g.name));
    v.curves = g.curves;
    v.points = g.points;
    v.x_label_width = g.x_label_width;
    v.y_label_width = g.y_label_width;
    v.min_x = g.min_x;
    v.max_x = g.max_x;
    v.min_val = g.min_val;
    v.max_val = g.max_val;
    v.size_factor = g.size_factor;
    v.top_left = g.top_left;
    v.bottom_right = g.bottom_right;
    v.attr = a;
    return v;
}

// attr_alloc makes a part without a record for a reader to fill, while attr_new fills one from a
// record. There are no compact entries; that form is the same 14 bytes as the binary one.
constexpr kv_attr_column kv_graf_attr_column =
    attr_column_build(KV_GRAF, {
                                   .attr_alloc = &type_part_alloc<kv_graf_attr_part>,
                                   .attr_new = &graf_attr_new,
                                   .attr_get = &graf_attr_get,
                                   .attr_set = &graf_attr_set,
                                   .attr_free = &graf_attr_free,
                                   .attr_copy = &graf_attr_copy,
                                   .attr_read_bin = &graf_attr_read_bin,
                                   .attr_write_bin = &graf_attr_write_bin,
                                   .attr_read_asc = &graf_attr_read_asc,
                                   .attr_write_asc = &graf_attr_write_asc,
                               });

// Bounds, nearest point, distance and containment look at the box alone. Translating and
// transforming have their own functions here because they must carry the generated elements along
// as well.
constexpr kv_prim_column kv_graf_prim_column =
    prim_column_build(KV_GRAF, {
                                   .prim_alloc = &type_part_alloc<kv_graf_prim>,
                                   .prim_new = &graf_new,
                                   .prim_get = &graf_get,
                                   .prim_set = &graf_set,
                                   .prim_free = &graf_free,
                                   .prim_copy = &graf_copy,
                                   .prim_bounds = &box::bounds,
                                   .prim_nearest_point = &box::nearest_point,
                                   .prim_distance = &box::distance,
                                   .prim_measure = &graf_measure,
                                   .prim_contains = &box::contains,
                                   .prim_translate = &graf_translate,
                                   .prim_transform = &graf_transform,
                                   .prim_points = &graf_points,
                                   .prim_config = &graf_config,
                                   .prim_sublist_set = &graf_sublist_set,
                                   .prim_sublist_get = &graf_sublist_get,
                                   .prim_write_bin = &graf_write_bin,
                                   .prim_read_bin = &graf_read_bin,
                                   .prim_read_asc = &graf_read_asc,
                                   .prim_write_asc = &graf_write_asc,
                                   .prim_read_cmp = &graf_read_cmp,
                                   .prim_write_cmp = &graf_write_cmp,
                                   .prim_drawable_new = &graf_drawable_new,
                                   .prim_drawable_free = &graf_drawable_free,
                                   .prim_drawable_update = &graf_drawable_update,
                                   .prim_drawable_style = &graf_drawable_style,
                                   .prim_draw = &graf_draw,
                               });

} // namespace kelvo
