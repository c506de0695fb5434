// KV_TEXT: a block of one or more lines of text anchored at a point, turned by an angle and
// scaled by a size factor. Its look is the 11-byte text attribute part; the text renderer
// measures and draws it. The text-input state also reaches its three editing operations through
// the element hooks (elem_text.h).
//
// Element values for the renderer: size = byte 5 x factor x 0.1, width = byte 7 x factor x 0.1,
// offsets = bytes 9 and 10 x factor x 0.1, line feed = byte 8 x 0.1, slant = byte 6 (signed)
// half degrees.
//
// Stored forms:
//   attribute, ASCII:   "ap b0 b1 b2 b3 b4" (signed), "   size slant width" ("%.1f", the slant
//                       in degrees), "   b8 b9 b10" (signed)
//   attribute, binary:  the 11 bytes
//   files of version code below 35 hold no line feed: the value is read and 12 stored
//   primitive, ASCII:   "gp x y", "   angle factor" ("%f"), "   alignment", "   length " and
//                       the text as a quoted token
//   primitive, binary:  x, y (f64), angle, factor (f32), alignment (u8), 1 reserved byte,
//                       length (i16), 6 reserved bytes (34 bytes), the text bytes
//   primitive, compact: x, y, angle, factor (f32), alignment (u8), length (i16), the text bytes
#include "engine/types/text_element.h"

#include "engine/core/attribs.h"
#include "engine/core/device/device_tools.h"
#include "engine/core/element.h"
#include "engine/core/element_types.h"
#include "engine/core/geo_intersect.h"
#include "engine/core/geo_measure.h"
#include "engine/core/klv_numbers.h"
#include "engine/core/klv_points.h"
#include "engine/core/text_layout.h"
#include "engine/core/vfont.h"
#include "engine/types/counted_text.h"
#include "engine/types/text_render.h"
#include "engine/types/type_columns.h"
#include "engine/types/type_io.h"
#include "platform/base/binary_file.h"
#include "platform/base/c_format.h"
#include "platform/base/numeric.h"
#include "platform/base/text_file.h"
#include "platform/gdi/gdi.h"

#include <cmath>
#include <cstring>

namespace kelvo {

namespace {

namespace gdi = platform::gdi;

// ---- Text attribute part -----------------------------------------------------------------------

enum text_attr_byte : int {
    // The order of these names is the stored order: the binary form writes the array as it stands,
    // and the ASCII form reads the first five and the last three as runs. Moving a name changes
    // the meaning of stored files.
    TA_TEXT_COLOR,
    TA_SHAPE,
    TA_BG_COLOR,
    TA_FONT,
    TA_TYPE,
    TA_SIZE,
    TA_SLANT,
    TA_WIDTH,
    TA_LINE_FEED,
    TA_OFFSET_X,
    TA_OFFSET_Y,
    TA_COUNT
};

// Indexed by text_attr_byte, so entry i names the slot of the attribute record that byte i is
// copied to and from. The two lists must keep the same order.
constexpr int ATTR_ID[TA_COUNT] = {KV_TEXT_COLOR, KV_TEXT_SHAPE, KV_TEXT_BGCOL, KV_TEXT_FONT,
                                   KV_TEXT_TYPE,  KV_TEXT_SIZE,  KV_TEXT_SLANT, KV_TEXT_WIDTH,
                                   KV_TEXT_LFEED, KV_TEXT_OFFSX, KV_TEXT_OFFSY};

// Text type bits: a filled box in the background colour, a frame in the text colour.
constexpr std::uint8_t TEXT_BOX = 4;
// The bits combine: a type of 12 gives a filled box with a frame, 4 the box alone and 8 the frame
// alone.
constexpr std::uint8_t TEXT_FRAME = 8;

// Files before version 3.5 hold no line feed; their texts get 1.2.
constexpr int LINE_FEED_VERSION = 35;
constexpr std::uint8_t OLD_LINE_FEED = 12;

// The part holds plain bytes and owns nothing else, so copying is an assignment and freeing a
// delete.
struct kv_text_attr : kv_pooled {
    std::uint8_t b[TA_COUNT];
};

kv_text_attr* tattr(void* a) {
    return static_cast<kv_text_attr*>(a);
}
const kv_text_attr* tattr(const void* a) {
    return static_cast<const kv_text_attr*>(a);
}

// The bytes are kept unsigned. Where a negative value is meant, this turns 253 back into -3.
std::int8_t signed_byte(std::uint8_t b) {
    return static_cast<std::int8_t>(b);
}

void text_attr_alloc(void** out) {
    type_part_alloc<kv_text_attr>(out);
}

void text_attr_set(void* a, const kv_attribs* record) {
    if (record == nullptr)
        return;
    // Every byte of the part is replaced; there is no way to set a single one here.
    for (int i = 0; i < TA_COUNT; ++i)
        tattr(a)->b[i] = record->bytes[ATTR_ID[i]];
}

void text_attr_new(void** out, const kv_attribs* record) {
    *out = nullptr;
    // Without a record there is nothing to fill the part from, so none is made and the caller gets
    // null.
    if (record == nullptr)
        return;
    auto* a = new (std::nothrow) kv_text_attr{};
    if (a != nullptr)
        text_attr_set(a, record);
    *out = a;
}

void text_attr_get(const void* a, kv_attribs* record) {
    if (record == nullptr)
        return;
    for (int i = 0; i < TA_COUNT; ++i)
        record->bytes[ATTR_ID[i]] = tattr(a)->b[i];
}

void text_attr_free(void* a) {
    delete tattr(a);
}

int text_attr_copy(void* destination, const void* source) {
    *tattr(destination) = *tattr(source);
    return 1;
}

int text_attr_read_bin(void* a, platform::BinaryFile& file, int version) {
    // The bytes go into a local part first, so a failed read leaves the caller's part as it was.
    kv_text_attr read{};
    if (!file.read_bytes(read.b, TA_COUNT))
        return 0;
    // The old byte is still read, which keeps the file position right for the primitive that
    // follows, and is then replaced by 12, a line feed of 1.2.
    if (version < LINE_FEED_VERSION)
        read.b[TA_LINE_FEED] = OLD_LINE_FEED;
    *tattr(a) = read;
    return 1;
}

int text_attr_write_bin(const void* a, platform::BinaryFile& file) {
    return file.write_bytes(tattr(a)->b, TA_COUNT) ? 1 : 0;
}

// Takes the low 8 bits of each number, which undoes the signed output of text_attr_write_asc: a
// byte of 200 is written as -56 and comes back as 200.
bool read_low_bytes(platform::TextFile& file, std::uint8_t* out, int n) {
    for (int i = 0; i < n; ++i) {
        std::int32_t value = 0;
        if (!klv_read_i32(file, value))
            return false;
        out[i] = static_cast<std::uint8_t>(value);
    }
    return true;
}

// A value in tenths: trunc(value x 10 + 0.5), its low 8 bits.
std::uint8_t tenths(double value) {
    // The added half rounds to the nearest tenth: a byte of 123 is written as 12.3, and 12.3 x 10
    // + 0.5 is about 123.5, which truncates to 123 again.
    return static_cast<std::uint8_t>(platform::trunc_sat<std::int64_t>(value * 10.0 + 0.5));
}

// A slant in half degrees: floor(degrees x 2 + 0.5), so every written value reads back
// unchanged, negative ones included.
std::uint8_t half_degrees(double degrees) {
    // Floor matters for negative slants: -1.5 degrees gives floor(-2.5) = -3, which is -1.5 again
    // when halved. Plain truncation would give -2, a slant of -1.0.
    return static_cast<std::uint8_t>(
        platform::trunc_sat<std::int64_t>(std::floor(degrees * 2.0 + 0.5)));
}

int text_attr_read_asc(void* a, platform::TextFile& file, int version) {
    kv_text_attr read{};
    double sizes[3];
    // The first five numbers land in bytes 0 to 4, from text colour to type, as the enum orders
    // them.
    if (!type_record_open(file, "ap") || !read_low_bytes(file, read.b, 5))
        return 0;
    // "%f": the three values arrive as floats.
    for (double& v : sizes) {
        if (!klv_read_double(file, v))
            return 0;
        v = klv_compact_float(v);
    }
    // Line feed and the two offsets are neighbours in the array, so one call fills all three.
    if (!read_low_bytes(file, &read.b[TA_LINE_FEED], 3))
        return 0;
    // Size, slant and width are converted here because the ASCII form holds them as decimals, not
    // as bytes.
    read.b[TA_SIZE] = tenths(sizes[0]);
    read.b[TA_SLANT] = half_degrees(sizes[1]);
    read.b[TA_WIDTH] = tenths(sizes[2]);
    if (version < LINE_FEED_VERSION)
        read.b[TA_LINE_FEED] = OLD_LINE_FEED;
    *tattr(a) = read;
    return 1;
}

int text_attr_write_asc(const void* a, platform::TextFile& file) {
    const std::uint8_t* b = tattr(a)->b;
    // Size and width are written from the unsigned byte, so they run from 0.0 to 25.5. The slant
    // goes through signed_byte and runs from -64.0 to 63.5 degrees.
    return file.printf("ap %d %d %d %d %d\n   %.1f %.1f %.1f\n   %d %d %d\n",
                       signed_byte(b[TA_TEXT_COLOR]), signed_byte(b[TA_SHAPE]),
                       signed_byte(b[TA_BG_COLOR]), signed_byte(b[TA_FONT]),
                       signed_byte(b[TA_TYPE]), b[TA_SIZE] * 0.1, signed_byte(b[TA_SLANT]) * 0.5,
                       b[TA_WIDTH] * 0.1, signed_byte(b[TA_LINE_FEED]), signed_byte(b[TA_OFFSET_X]),
                       signed_byte(b[TA_OFFSET_Y])) >= 0
               ? 1
               : 0;
}

// Selectors 4 and 16 (the colour dynamics) set the text colour, 1 the background colour.
void text_attr_change(void* a, int selector, int value) {
    const auto colour = static_cast<std::uint8_t>(value);
    // The selector is a set of bits, so a value of 5 sets both colours to the same index. Other
    // bits have no effect here.
    if ((selector & (4 | 16)) != 0)
        tattr(a)->b[TA_TEXT_COLOR] = colour;
    if ((selector & 1) != 0)
        tattr(a)->b[TA_BG_COLOR] = colour;
}

// ---- Primitive part ----------------------------------------------------------------------------

struct kv_text_prim : kv_pooled {
    kv_point position{0.0, 0.0};
    float angle = 0.0F;
    float factor = 0.0F; // multiplies size, cell width and offsets
    // Two decimal digits; the units digit is the horizontal one, which text_prim_transform swaps
    // for mirrored texts.
    std::uint8_t alignment = 0;
    kv_counted_text text;
};

kv_text_prim* part(void* p) {
    return static_cast<kv_text_prim*>(p);
}
const kv_text_prim* part(const void* p) {
    return static_cast<const kv_text_prim*>(p);
}

// The element's values as the renderer takes them.
kv_text_placement placement(const kv_text_prim& t, const kv_text_attr& a) {
    // The 0.1 turns bytes that count tenths into units: a size byte of 25 with a factor of 2 gives
    // 25 x 0.2 = 5.0.
    const double f = static_cast<double>(t.factor) * 0.1;
    kv_text_placement p;
    p.position = t.position;
    p.angle = t.angle;
    // Half degrees to radians: a byte of 30 is 15 degrees, about 0.262.
    p.slant = static_cast<float>(signed_byte(a.b[TA_SLANT]) * 0.5 * KV_PI / 180.0);
    p.size = static_cast<float>(a.b[TA_SIZE] * f);
    p.width = static_cast<float>(a.b[TA_WIDTH] * f);
    p.offset_x = static_cast<float>(a.b[TA_OFFSET_X] * f);
    p.offset_y = static_cast<float>(a.b[TA_OFFSET_Y] * f);
    // The factor is left out on purpose of the formula: a byte of 12 gives 1.2 whatever the
    // factor, so scaling a text does not change its line feed value.
    p.line_feed = static_cast<float>(a.b[TA_LINE_FEED] * 0.1);
    p.alignment = t.alignment;
    return p;
}

void text_prim_alloc(void** out) {
    type_part_alloc<kv_text_prim>(out);
}

// Sets the placement from five doubles: x, y, angle, size factor, alignment.
void placement_take(kv_text_prim& t, const double* values) {
    // The caller's array must hold at least five doubles. Angle and factor lose precision to
    // float, and the alignment is cut to a whole number, so 11.9 becomes 11.
    t.position = {values[0], values[1]};
    t.angle = static_cast<float>(values[2]);
    t.factor = static_cast<float>(values[3]);
    t.alignment = static_cast<std::uint8_t>(platform::trunc_sat<std::int32_t>(values[4]));
}

// Second parameter: the length; first data: x, y, angle, size factor, alignment; second data:
// the text bytes.
void text_prim_new(void** out, void*, std::uint16_t, std::uint16_t length, const void* values,
                   const void* text) {
    *out = nullptr;
    // All arguments are checked before anything is allocated. Text may be null for length 0, but
    // the five placement values are required.
    if (values == nullptr || !counted_text_length_ok(length) || (length > 0 && text == nullptr))
        return;
    auto* t = new (std::nothrow) kv_text_prim{};
    if (t == nullptr)
        return;
    placement_take(*t, static_cast<const double*>(values));
    // When the text cannot be stored the half-made part is deleted and the caller keeps the null
    // set at the start.
    if (!counted_text_assign(t->text, static_cast<const char*>(text), length)) {
        delete t;
        return;
    }
    *out = t;
}

// First parameter 3, second the length; six doubles x, y, angle, factor, alignment, 0; the text
// with its terminator.
void text_prim_get(const void* p, std::uint16_t* first, std::uint16_t* second, void* values,
                   void* text) {
    const kv_text_prim* t = part(p);
    if (first != nullptr)
        *first = 3;
    // The length leaves out the terminator, so the text buffer needs one byte more than this
    // value.
    if (second != nullptr)
        *second = static_cast<std::uint16_t>(t->text.length);
    // The buffer must hold six doubles, one more than text_prim_new and text_prim_set read, so the
    // values can be handed back to either unchanged.
    if (values != nullptr) {
        auto* v = static_cast<double*>(values);
        v[0] = t->position.x;
        v[1] = t->position.y;
        v[2] = t->angle;
        v[3] = t->factor;
        v[4] = t->alignment;
        v[5] = 0.0;
    }
    if (text != nullptr) {
        const std::string_view bytes = counted_text_view(t->text);
        // An empty text skips the copy, and the terminator is still written, at index 0.
        if (!bytes.empty())
            std::memcpy(text, bytes.data(), bytes.size());
        static_cast<char*>(text)[bytes.size()] = '\0';
    }
}

// Replaces the placement and the text where given; a length that cannot be kept or a shortage
// of memory leaves the text as it was.
int text_prim_set(void** p_address, std::uint16_t, std::uint16_t length, const void* values,
                  const void* text) {
    kv_text_prim* t = part(*p_address);
    // Null values or null text mean "keep what is there", so a caller can move a text without
    // passing its bytes. The placement is taken first and stays changed even when the text cannot
    // be replaced.
    if (values != nullptr)
        placement_take(*t, static_cast<const double*>(values));
    if (text != nullptr)
        counted_text_assign(t->text, static_cast<const char*>(text), length);
    return 0;
}

void text_prim_free(void* p) {
    delete part(p);
}

int text_prim_copy(void* destination, const void* source) {
    const kv_text_prim* from = part(source);
    kv_text_prim* to = part(destination);
    const std::string_view bytes = counted_text_view(from->text);
    // The text comes first because storing it is the one step that can fail; after a 0 the
    // destination still has its old placement.
    if (!counted_text_assign(to->text, bytes.data(), static_cast<std::int32_t>(bytes.size())))
        return 0;
    to->position = from->position;
    to->angle = from->angle;
    to->factor = from->factor;
    to->alignment = from->alignment;
    return 1;
}

// The outline of the text as the renderer measures it: 4 corners, or only the offset anchor.
int text_outline_of(const kv_text_prim& t, const kv_text_attr& a, kv_view* view, kv_point out[4]) {
    // Bounds, distance and containment all go through here, so they work from the same font, text
    // and placement and agree with each other.
    return text_outline(a.b[TA_FONT], view, counted_text_view(t.text), placement(t, a), out);
}

int text_prim_bounds(const void* p, const void* a, kv_view* view, kv_rect* out) {
    // With fewer than 4 corners the box is made from the points delivered, so it shrinks to the
    // anchor.
    kv_point outline[4];
    const int n = text_outline_of(*part(p), *tattr(a), view, outline);
    *out = geo_points_bounds(outline, n);
    return 1;
}

kv_point text_prim_nearest_point(const void* p, const kv_point&) {
    // The query plays no part: a text offers its position, not the closest spot on its outline.
    return part(p)->position;
}

double text_prim_distance(const void* p, const void* a, kv_view* view, const kv_point& query, int) {
    kv_point outline[4];
    const int n = text_outline_of(*part(p), *tattr(a), view, outline);
    // Without a full outline there is no polygon to measure against, so the distance is taken to
    // the anchor, the first point.
    if (n < 4)
        return geo_point_distance(query, outline[0]);
    return geo_polygon_distance(query, n, outline);
}

int text_prim_contains(const void* p, const void* a, kv_view* view, const kv_point& query) {
    kv_point outline[4];
    const int n = text_outline_of(*part(p), *tattr(a), view, outline);
    // A lone anchor encloses no area, so no query point counts as inside.
    if (n < 4)
        return 0;
    return geo_polygon_contains(query, outline, n);
}

void text_prim_translate(void* p, double dx, double dy) {
    // Angle, factor and alignment do not depend on where the text stands, so moving the position
    // is enough.
    geo_point_offset(part(p)->position, dx, dy);
}

// Texts are never distorted: the matrix is made uniform about the position. A mirroring
// matrix swaps the horizontal alignment (11 and 13, 21 and 23, 31 and 33) and reverses the
// direction.
void text_prim_transform(void* p, const kv_matrix& m) {
    kv_text_prim* t = part(p);
    kv_matrix u;
    geo_matrix_uniform_scaling(m, t->position, u);
    // Directions must turn and scale but not shift, so the two translation terms are cleared in a
    // copy; the position still needs them at the end.
    kv_matrix linear = u;
    linear.c = 0.0;
    linear.f = 0.0;
    kv_vector d = geo_vector_from_angle(t->angle);
    // The left normal has to be taken from the old direction, before d is overwritten on the next
    // line.
    const kv_vector left = geo_vector_transformed(geo_vector_perp_left(d), linear);
    d = geo_vector_transformed(d, linear);
    // Unmirrored, the left normal stays a quarter turn from the direction. Mirroring x turns (1,
    // 0) into (-1, 0) and keeps the normal (0, 1), which makes it three quarters, above half a
    // turn.
    if (geo_vector_angle_between(d, left) > KV_PI) {
        const int units = t->alignment % 10;
        // Units 1 and 3 trade places through 4 - units: 11 becomes 11 - 1 + 3 = 13, and 13 becomes
        // 13 - 3 + 1 = 11. Other units stay.
        if (units == 1 || units == 3)
            t->alignment = static_cast<std::uint8_t>(t->alignment - units + (4 - units));
        // Reversing the direction keeps the glyphs readable: in the case of mirrored x, (-1, 0)
        // turns back into (1, 0), and the swapped alignment puts the text on the other side of its
        // position.
        d = geo_vector_negate(d);
    }
    double angle = geo_vector_angle(d);
    if (angle < 0.0)
        angle += KV_2PI;
    // Adding a full turn to a tiny negative angle can round to exactly a full turn, which is
    // stored as 0.
    if (angle >= KV_2PI)
        angle = 0.0;
    t->angle = static_cast<float>(angle);
    // The scaling goes into the factor alone, so the attribute bytes stay as they are. Size, width
    // and offsets follow through placement().
    t->factor = static_cast<float>(geo_matrix_scale_length(t->factor, u));
    // The position goes last, since the matrix was made uniform about its old value.
    geo_point_transform(t->position, u);
}

kv_list text_prim_points(void* p, kv_list list) {
    // The list receives the address of the position inside the part, not a copy. It is valid while
    // the part lives, and writing through it moves the text.
    return list_push(list, reinterpret_cast<std::uintptr_t>(&part(p)->position));
}

// ---- Stored forms ------------------------------------------------------------------------------

constexpr std::size_t BIN_RESERVED_TAIL = 6;

int text_prim_write_bin(const void* p, platform::BinaryFile& file) {
    const kv_text_prim* t = part(p);
    const std::string_view bytes = counted_text_view(t->text);
    // The reserved bytes must match those skipped in text_prim_read_payload: 16 for the point, 8
    // for angle and factor, then 1 + 1 + 2 + 6, which makes the 34 bytes before the text.
    return geo_points_write_bin(&t->position, 1, file) != 0 && file.write_f32(t->angle) &&
                   file.write_f32(t->factor) && file.write_u8(t->alignment) &&
                   type_padding_write(file, 1) != 0 &&
                   file.write_i16(static_cast<std::int16_t>(bytes.size())) &&
                   type_padding_write(file, BIN_RESERVED_TAIL) != 0 &&
                   (bytes.empty() || file.write_bytes(bytes.data(), bytes.size()))
               ? 1
               : 0;
}

int text_prim_read_payload(kv_text_prim& t, platform::BinaryFile& file, bool compact) {
    // Everything is read into a local part and moved over at the end, so a record that breaks off
    // leaves the caller's part untouched.
    kv_text_prim read;
    std::int16_t length = 0;
    const int ok = compact ? geo_points_read_cmp(&read.position, 1, file)
                           : geo_points_read_bin(&read.position, 1, file);
    if (ok == 0 || !file.read_f32(read.angle) || !file.read_f32(read.factor) ||
        !file.read_u8(read.alignment))
        return 0;
    // The two forms differ in the point format and in these reserved bytes; the order of the
    // fields is the same.
    if (!compact && type_padding_skip(file, 1) == 0)
        return 0;
    if (!file.read_i16(length))
        return 0;
    if (!compact && type_padding_skip(file, BIN_RESERVED_TAIL) == 0)
        return 0;
    if (!counted_text_read_bin(file, length, read.text))
        return 0;
    t = std::move(read);
    return 1;
}

int text_prim_read_bin(void* p, platform::BinaryFile& file, int) {
    return text_prim_read_payload(*part(p), file, false);
}

int text_prim_write_cmp(const void* p, platform::BinaryFile& file) {
    const kv_text_prim* t = part(p);
    const std::string_view bytes = counted_text_view(t->text);
    // Without reserved bytes the head is 8 for the point, 8 for angle and factor, 1 and 2, so 19
    // bytes come before the text.
    return geo_points_write_cmp(&t->position, 1, file) != 0 && file.write_f32(t->angle) &&
                   file.write_f32(t->factor) && file.write_u8(t->alignment) &&
                   file.write_i16(static_cast<std::int16_t>(bytes.size())) &&
                   (bytes.empty() || file.write_bytes(bytes.data(), bytes.size()))
               ? 1
               : 0;
}

int text_prim_read_cmp(void* p, platform::BinaryFile& file, int) {
    return text_prim_read_payload(*part(p), file, true);
}

int text_prim_write_asc(const void* p, platform::TextFile& file) {
    const kv_text_prim* t = part(p);
    const std::string_view bytes = counted_text_view(t->text);
    // The length is printed ahead of the quoted text because text_prim_read_asc hands it to the
    // text reader.
    return geo_points_write_asc(&t->position, 1, file, 1) != 0 &&
                   file.printf("   %f %f\n   %d\n   %d ", static_cast<double>(t->angle),
                               static_cast<double>(t->factor), t->alignment,
                               static_cast<int>(bytes.size())) >= 0 &&
                   counted_text_write_asc(file, bytes) && file.write("\n")
               ? 1
               : 0;
}

int text_prim_read_asc(void* p, platform::TextFile& file, int) {
    kv_text_prim read;
    double values[2];
    std::int32_t alignment = 0;
    std::int32_t length = 0;
    // The chain reads in the order written and stops at the first failure. The target is assigned
    // after the whole record has been read, so a broken one does not change it.
    if (!type_record_open(file, "gp") || geo_points_read_asc(&read.position, 1, file) == 0 ||
        !type_read_doubles(file, values, 2) || !type_read_i32(file, alignment) ||
        !type_read_i32(file, length) || !counted_text_read_asc(file, length, read.text))
        return 0;
    read.angle = static_cast<float>(values[0]);
    read.factor = static_cast<float>(values[1]);
    read.alignment = static_cast<std::uint8_t>(alignment);
    *part(p) = std::move(read);
    return 1;
}

// ---- Display -----------------------------------------------------------------------------------

struct kv_text_disp : kv_pooled {
    // Bit 1 stands for the normal colours. Starting with it set makes the first update fetch them
    // even if no style call came before.
    std::uint8_t mode = 1;
    std::uint8_t text_type = 0;
    std::uint8_t alignment = 0;
    std::uint8_t font = 0;
    kv_counted_text text;    // a copy of the text
    kv_text_placement place; // offsets applied to the position
    gdi::Color background = 0;
    gdi::Color color = 0;
    // Update and draw both pass this mark to the renderer, so it must live as long as the display
    // part and not be a local of either.
    gdi::TextMark mark; // where the device font keeps the text's width and stamps
};

kv_text_disp* disp(void* d) {
    return static_cast<kv_text_disp*>(d);
}

void text_prim_drawable_new(void** out, const void* p) {
    *out = nullptr;
    auto* d = new (std::nothrow) kv_text_disp{};
    if (d == nullptr)
        return;
    // The text is the one thing taken over here. Placement, font and colours stay at their
    // defaults until text_prim_drawable_update has run, so that must come before drawing.
    const std::string_view bytes = counted_text_view(part(p)->text);
    if (!counted_text_assign(d->text, bytes.data(), static_cast<std::int32_t>(bytes.size()))) {
        delete d;
        return;
    }
    *out = d;
}

void text_prim_drawable_free(void* d) {
    delete disp(d);
}

int text_prim_drawable_update(void* dp, const void* p, const void* a, kv_view* view) {
    kv_text_disp* d = disp(dp);
    const kv_text_prim* t = part(p);
    const kv_text_attr* ta = tattr(a);
    const std::string_view bytes = counted_text_view(t->text);
    // The bounds as text_prim_bounds makes them, measured through the display part's mark.
    kv_point outline[4];
    // This uses the placement with its offsets still in it, since the outline has to lie where the
    // text will be drawn.
    const int corners =
        text_outline(ta->b[TA_FONT], view, bytes, placement(*t, *ta), outline, &d->mark);
    const kv_rect bounds = geo_points_bounds(outline, corners);
    kv_point world[2];
    // Without world bounds, or with a relation of 0 between the text's box and the view's, the
    // update ends with 0 before any text is copied, and the display part keeps its old contents.
    if (dev_view_world_bounds(view, world[0], world[1]) != 0 ||
        geo_box_relation(bounds, geo_points_bounds(world, 2)) == 0)
        return 0;
    // The copy is made afresh only when the text changed.
    if (counted_text_view(d->text) != bytes &&
        !counted_text_assign(d->text, bytes.data(), static_cast<std::int32_t>(bytes.size())))
        return 0;
    d->text_type = ta->b[TA_TYPE];
    d->alignment = t->alignment;
    d->font = ta->b[TA_FONT];
    // A fresh placement is made on each update, because the two steps below change the display
    // part's own copy.
    d->place = placement(*t, *ta);
    // The offsets are worked into the position once, along the text's angle and alignment. They
    // are then set to 0 so that the renderer does not add them a second time when drawing.
    text_offset_apply(d->place.position, t->position.x, t->position.y, d->place.offset_x,
                      d->place.offset_y, t->angle, t->alignment);
    d->place.offset_x = 0.0F;
    d->place.offset_y = 0.0F;
    // Colours are refreshed in the normal mode alone. In a highlight mode they stay as
    // text_prim_drawable_style left them, so an update does not undo a highlight.
    if ((d->mode & 1) != 0) {
        d->color = dev_color_get(view, ta->b[TA_TEXT_COLOR]);
        d->background = dev_color_get(view, ta->b[TA_BG_COLOR]);
    }
    // Reached after the display part has been brought up to date, and so told apart from the 0 of
    // the early exits.
    return -2;
}

void text_prim_drawable_style(void* dp, const void* a, kv_view* view) {
    kv_text_disp* d = disp(dp);
    const kv_text_attr* ta = tattr(a);
    d->mode = static_cast<std::uint8_t>(dev_highlight_type_current(view));
    // The order of the tests decides mixed modes. Bit 1 wins over both others, and bit 4 wins over
    // bit 2: mode 6 draws in the background colour, mode 5 in the normal colours.
    if ((d->mode & 1) == 0 && (d->mode & 4) != 0) {
        d->color = dev_background_color_get(view);
        // Text, box and frame all take the view's background colour, which paints the text out.
        d->background = d->color;
    } else if ((d->mode & 1) == 0 && (d->mode & 2) != 0) {
        d->color = dev_highlight_color_get(view);
        // A highlighted text changes its text and frame colour, while a filled box keeps its own.
        d->background = dev_color_get(view, ta->b[TA_BG_COLOR]);
    } else {
        d->color = dev_color_get(view, ta->b[TA_TEXT_COLOR]);
        d->background = dev_color_get(view, ta->b[TA_BG_COLOR]);
    }
}

void text_prim_draw(void* dp, kv_view* view) {
    kv_text_disp* d = disp(dp);
    const std::string_view bytes = counted_text_view(d->text);
    // Leaves before a device context is asked for; an empty text also draws no box or frame.
    if (bytes.empty())
        return;
    wnd::Window* window = nullptr;
    gdi::Dc* dc = dev_dc_get(view, window);
    if (dc == nullptr)
        return;
    // The view keeps the pen for the texts and lines of its colour that follow.
    gdi::Object* pen = dev_pen_get(view, d->color, 0, 1);
    // The pen belongs to the view, so it is selected and later swapped back but not deleted here.
    // It draws the frame in the text colour.
    gdi::Object* old_pen = gdi::select_object(dc, pen);

    // Box and frame come before the glyphs, otherwise a filled box would cover the text.
    if ((d->text_type & (TEXT_BOX | TEXT_FRAME)) != 0) {
        kv_point outline[4];
        // Only the anchor: nothing to put a box or frame around.
        if (text_outline(d->font, view, bytes, d->place, outline, &d->mark) == 4) {
            kv_device_point dev[4];
            dev_world_to_device(view, outline, 4, dev);
            // The first corner is repeated at the end because a polyline does not close itself;
            // the same array serves the polygon.
            const gdi::Point closed[5] = {{dev[0].x, dev[0].y},
                                          {dev[1].x, dev[1].y},
                                          {dev[2].x, dev[2].y},
                                          {dev[3].x, dev[3].y},
                                          {dev[0].x, dev[0].y}};
            if ((d->text_type & TEXT_BOX) != 0) {
                gdi::Brush* brush = gdi::brush_create_solid(d->background);
                gdi::Object* old_brush = gdi::select_object(dc, brush);
                gdi::Object* outline_pen = nullptr;
                // A polygon is outlined with the selected pen. A box without a frame therefore
                // gets the null pen, while with both bits set the one polygon call draws box and
                // frame.
                if ((d->text_type & TEXT_FRAME) == 0)
                    outline_pen = gdi::select_object(dc, gdi::stock(gdi::StockObject::NullPen));
                gdi::polygon(dc, closed);
                if (outline_pen != nullptr)
                    gdi::select_object(dc, outline_pen);
                // GDI wants a brush out of the device context before it is deleted, so the old one
                // is selected first.
                gdi::select_object(dc, old_brush);
                gdi::object_delete(brush);
            } else {
                gdi::polyline(dc, closed);
            }
        }
    }

    // Colour and background mode belong to the device context, so both old values are kept and put
    // back at the end.
    const gdi::Color old_color = gdi::set_text_color(dc, d->color);
    const int old_mode = gdi::set_bk_mode(dc, gdi::BkTransparent);
    // Glyphs of a filled vector font are filled with the text colour.
    gdi::Brush* fill = nullptr;
    gdi::Object* old_fill = nullptr;
    const kv_vfont* vfont = dev_vfont_get(view, d->font);
    // Device fonts and unfilled vector fonts skip the brush; for them fill stays null, and so does
    // the clean-up after drawing.
    if (vfont != nullptr && (vfont->id & KV_VFONT_FILLED) != 0) {
        fill = gdi::brush_create_solid(d->color);
        old_fill = gdi::select_object(dc, fill);
    }
    text_draw(d->font, view, bytes, d->place, dc, &d->mark);
    if (fill != nullptr) {
        // The null test above pairs this with the creation: the brush leaves the context first and
        // is then deleted.
        gdi::select_object(dc, old_fill);
        gdi::object_delete(fill);
    }
    gdi::set_text_color(dc, old_color);
    gdi::set_bk_mode(dc, old_mode);
    // The pen selected at the start goes out last, which leaves the context as it was found.
    gdi::select_object(dc, old_pen);
}

} // namespace

// ---- Editing operations ------------------------------------------------------------------------

int text_elem_set_string(void* p, const char* text) {
    // A null string counts as empty. The length is checked at full width before it is narrowed to
    // 32 bits, so a very long string cannot wrap into an acceptable one.
    const std::size_t length = text == nullptr ? 0 : std::strlen(text);
    if (!counted_text_length_ok(static_cast<std::int64_t>(length)))
        return 0;
    return counted_text_assign(part(p)->text, text, static_cast<std::int32_t>(length)) ? 1 : 0;
}

int text_elem_inquire_lines(const void* p, const void* a, kv_view* view, int index, int stroke,
                            int room, kv_point* out, int& count) {
    // Cleared before the first exit, so a caller that ignores the result does not read an old
    // count.
    count = 0;
    const kv_text_prim* t = part(p);
    // An index at or past the end answers 2 without asking the renderer: in a text of 3 bytes, 3
    // is already too large.
    if (index >= t->text.length)
        return 2;
    return text_char_strokes(tattr(a)->b[TA_FONT], view, counted_text_view(t->text),
                             placement(*t, *tattr(a)), index, stroke, room, out, count);
}

int text_elem_char_at_point(const void* p, const void* a, kv_view* view, kv_point point,
                            int& index) {
    // Uses the same placement as drawing and measuring, so the character found is the one shown at
    // that point. The status comes from the renderer unchanged.
    const kv_text_prim* t = part(p);
    return text_char_at_point(tattr(a)->b[TA_FONT], view, counted_text_view(t->text),
                              placement(*t, *tattr(a)), point, index);
}

int text_elem_char_position(const void* p, const void* a, kv_view* view, int& index,
                            kv_point out[4], int& count) {
    // The index is passed by reference, so the renderer may change the caller's value; callers
    // that still need the old one must keep it.
    const kv_text_prim* t = part(p);
    return text_char_cell(tattr(a)->b[TA_FONT], view, counted_text_view(t->text),
                          placement(*t, *tattr(a)), index, out, count);
}

// Designated initialisers have to follow the order in which the column's fields are declared, so a
// new entry must be put at its place in that order.
constexpr kv_attr_column kv_text_attr_column =
    attr_column_build(KV_TEXT, {
                                   .attr_alloc = &text_attr_alloc,
                                   .attr_new = &text_attr_new,
                                   .attr_get = &text_attr_get,
                                   .attr_set = &text_attr_set,
                                   .attr_free = &text_attr_free,
                                   .attr_copy = &text_attr_copy,
                                   .attr_read_bin = &text_attr_read_bin,
                                   .attr_write_bin = &text_attr_write_bin,
                                   .attr_read_asc = &text_attr_read_asc,
                                   .attr_write_asc = &text_attr_write_asc,
                                   .attr_change = &text_attr_change,
                               });

// The drawable entries work as a set: new makes the display part, update and style fill it, draw
// reads it and free deletes it. Draw gets no primitive or attribute part, so what it needs must be
// in the display part.
constexpr kv_prim_column kv_text_prim_column =
    prim_column_build(KV_TEXT, {
                                   .prim_alloc = &text_prim_alloc,
                                   .prim_new = &text_prim_new,
                                   .prim_get = &text_prim_get,
                                   .prim_set = &text_prim_set,
                                   .prim_free = &text_prim_free,
                                   .prim_copy = &text_prim_copy,
                                   .prim_bounds = &text_prim_bounds,
                                   .prim_nearest_point = &text_prim_nearest_point,
                                   .prim_distance = &text_prim_distance,
                                   .prim_contains = &text_prim_contains,
                                   .prim_translate = &text_prim_translate,
                                   .prim_transform = &text_prim_transform,
                                   .prim_points = &text_prim_points,
                                   .prim_write_bin = &text_prim_write_bin,
                                   .prim_read_bin = &text_prim_read_bin,
                                   .prim_read_asc = &text_prim_read_asc,
                                   .prim_write_asc = &text_prim_write_asc,
                                   .prim_read_cmp = &text_prim_read_cmp,
                                   .prim_write_cmp = &text_prim_write_cmp,
                                   .prim_drawable_new = &text_prim_drawable_new,
                                   .prim_drawable_free = &text_prim_drawable_free,
                                   .prim_drawable_update = &text_prim_drawable_update,
                                   .prim_drawable_style = &text_prim_drawable_style,
                                   .prim_draw = &text_prim_draw,
                               });

constexpr kv_part_layout kv_text_layout =
    elem_one_block<kv_text_attr, kv_text_prim>(&text_attr_alloc, &text_prim_alloc);

} // namespace kelvo
