// KV_POINT: a set of world points, each painted as the same marker figure. The only basic type
// with an attribute part of its own, the marker part: marker type, marker size (kept and stored,
// never painted) and marker colour index.
#include "engine/core/attr_bytes.h"
#include "engine/core/attribs.h"
#include "engine/core/element.h"
#include "engine/core/geo_intersect.h"
#include "engine/core/geo_measure.h"
#include "engine/types/type_columns.h"
#include "engine/types/type_io.h"
#include "engine/types/type_paint.h"

#include <limits>

namespace kelvo {

namespace {

// ---- Marker attribute part ---------------------------------------------------------------------

struct marker_attr : kv_pooled {
    std::uint8_t marker_type = 0; // 0 a pixel, 1..8 a marker figure, others paint as 0
    std::uint8_t marker_size = 0;
    std::uint8_t marker_color = 0;
};
// The byte_part functions get this part as a plain run of bytes, so the three fields must lie
// without padding and kv_pooled must add no storage. A wider field or a base with data stops the
// build here.
static_assert(sizeof(marker_attr) == 3);

// The ids stand in the order of the marker_attr fields. The layout carries no offsets, so a field
// that is moved or inserted needs the same change in this list.
constexpr int MARKER_ATTR_ID[] = {KV_MARKER_TYPE, KV_MARKER_SIZE, KV_MARKER_COLOR};
constexpr int MARKER_ASC_ORDER[] = {0, 1, 2};
// One layout serves the record, binary and text functions below, so changing it changes the stored
// forms of the part as well as its get and set.
constexpr kv_byte_part_layout MARKER_LAYOUT = {sizeof(marker_attr), MARKER_ATTR_ID,
                                               MARKER_ASC_ORDER};

// Colour selectors that reach the marker colour: 8 and the colour of the colour dynamics.
constexpr int MARKER_COLOR_SELECTORS = 8 | 16;

// Views the part from its first byte. This is valid only for a marker_attr, whose size the
// assertion above pins to its three byte fields.
std::uint8_t* bytes(void* a) {
    return static_cast<std::uint8_t*>(a);
}
const std::uint8_t* bytes(const void* a) {
    return static_cast<const std::uint8_t*>(a);
}

// The part starts zeroed and then takes the record's values through the same byte_part_set call as
// point_attr_set. The caller learns of a failed allocation only from the null left in *out.
void point_attr_new(void** out, const kv_attribs* record) {
    *out = nullptr;
    // A null record yields no part at all, not one with default values.
    if (record == nullptr)
        return;
    auto* a = new (std::nothrow) marker_attr{};
    if (a != nullptr)
        byte_part_set(bytes(a), MARKER_LAYOUT, record);
    *out = a;
}

void point_attr_get(const void* a, kv_attribs* record) {
    byte_part_get(bytes(a), MARKER_LAYOUT, record);
}

void point_attr_set(void* a, const kv_attribs* record) {
    byte_part_set(bytes(a), MARKER_LAYOUT, record);
}

// The cast gives delete the real type, since deleting through void* is undefined. A null part is
// accepted and does nothing.
void point_attr_free(void* a) {
    delete static_cast<marker_attr*>(a);
}

// The part owns no memory, so one assignment copies it whole and the answer is always 1.
int point_attr_copy(void* destination, const void* source) {
    *static_cast<marker_attr*>(destination) = *static_cast<const marker_attr*>(source);
    return 1;
}

int point_attr_read_bin(void* a, platform::BinaryFile& file, int) {
    return byte_part_read_bin(bytes(a), MARKER_LAYOUT, file);
}

int point_attr_write_bin(const void* a, platform::BinaryFile& file) {
    return byte_part_write_bin(bytes(a), MARKER_LAYOUT, file);
}

int point_attr_read_asc(void* a, platform::TextFile& file, int) {
    return byte_part_read_asc(bytes(a), MARKER_LAYOUT, file);
}

int point_attr_write_asc(const void* a, platform::TextFile& file) {
    return byte_part_write_asc(bytes(a), MARKER_LAYOUT, file);
}

// The selector is a bit mask and one matching bit is enough: 8, 16 or 24 set the colour, while 4
// leaves the part as it was. Type and size cannot be reached this way. The value is cut to eight
// bits, so 256 would be stored as 0.
void point_attr_change(void* a, int selector, int value) {
    if ((selector & MARKER_COLOR_SELECTORS) != 0)
        static_cast<marker_attr*>(a)->marker_color = static_cast<std::uint8_t>(value);
}

// ---- Primitive and display parts ---------------------------------------------------------------

struct point_prim : kv_pooled {
    kv_array<kv_point> points; // count >= 0
};

// Holds device coordinates and a resolved colour, so drawing needs neither the primitive nor the
// attribute part. The update fills the points and marker type; the colour comes from the update or
// the style function, depending on the mode.
struct point_disp : kv_pooled {
    // The highlight mode of the last style call. It starts with the own-colour bit set, so an
    // update made before any style call still resolves the colour.
    std::uint8_t mode = 1;
    std::uint8_t marker_type = 0; // refreshed by every update
    kv_array<kv_device_point> points;
    gdi::Color color = 0;
};

point_prim* prim(void* p) {
    return static_cast<point_prim*>(p);
}
const point_prim* prim(const void* p) {
    return static_cast<const point_prim*>(p);
}

using rows = kv_point_list_rows<point_prim, &point_prim::points>;

void point_prim_new(void** out, void*, std::uint16_t count, std::uint16_t, const void* first_data,
                    const void*) {
    *out = nullptr;
    auto* p = new (std::nothrow) point_prim{};
    if (p == nullptr)
        return;
    // On a shortage the half-made part is deleted here, as nobody else holds it yet, and *out
    // stays null.
    if (!p->points.assign(static_cast<const kv_point*>(first_data), count)) {
        delete p;
        return;
    }
    *out = p;
}

// Each output is optional, so a caller can ask for the count first with a null buffer and then
// pass one with room for that many points; no capacity is given to check against.
void point_prim_get(const void* p, std::uint16_t* first, std::uint16_t* second, void* first_buffer,
                    void*) {
    const auto& pts = prim(p)->points;
    // A count the 16-bit parameter cannot say answers 0 and copies nothing.
    const bool fits = pts.count <= std::numeric_limits<std::uint16_t>::max();
    if (first != nullptr)
        *first = fits ? static_cast<std::uint16_t>(pts.count) : 0;
    if (second != nullptr)
        *second = 0;
    if (first_buffer != nullptr && fits)
        geo_points_copy(pts.data(), pts.count, static_cast<kv_point*>(first_buffer));
}

// Replaces the points inside the existing part; the address in *p_address is read but not changed.
// Each path answers 0, so the result does not tell whether the points were replaced.
int point_prim_set(void** p_address, std::uint16_t count, std::uint16_t, const void* first_data,
                   const void*) {
    const auto* points = static_cast<const kv_point*>(first_data);
    // A null pointer leaves the old points even when the count is 0, so emptying the set takes a
    // non-null pointer with count 0.
    if (points == nullptr || *p_address == nullptr)
        return 0;
    auto& pts = prim(*p_address)->points;
    // With an equal count the array is overwritten in place, which needs no memory and so cannot
    // run short.
    if (count == pts.count)
        geo_points_copy(points, count, pts.data());
    else
        pts.assign(points, count); // a shortage keeps the old points
    return 0;
}

void point_prim_free(void* p) {
    delete prim(p);
}

kv_point point_prim_nearest_point(const void* p, const kv_point& query) {
    const auto& pts = prim(p)->points;
    // An empty set has no point to offer, so both coordinates are KV_FAR, in line with the
    // distance answered below.
    if (pts.count < 1)
        return {KV_FAR, KV_FAR};
    return geo_polyline_nearest_point(query, pts.count, pts.data());
}

// Measured in world units to one point of the set; the view is not used, so zooming does not
// change the answer. With a single point at (3, 4), the query (0, 0) gives 5.
double point_prim_distance(const void* p, const void*, kv_view*, const kv_point& query, int) {
    const auto& pts = prim(p)->points;
    if (pts.count < 1)
        return KV_FAR;
    return geo_point_distance(query, geo_points_nearest(pts.data(), pts.count, query));
}

void point_prim_drawable_new(void** out, const void*) {
    type_part_alloc<point_disp>(out);
}

void point_prim_drawable_free(void* d) {
    delete static_cast<point_disp*>(d);
}

point_disp* disp(void* d) {
    return static_cast<point_disp*>(d);
}

// The markers of the set; an empty set is never culled and paints nothing.
int point_prim_drawable_update(void* d, const void* p, const void* a, kv_view* view) {
    const auto& pts = prim(p)->points;
    point_disp* dd = disp(d);
    if (pts.count > 0) {
        // A set outside the view box, or a view that gives no box, is left before the display part
        // is touched, so that part keeps the points of its last update.
        kv_rect box{};
        if (!type_view_box(view, box) ||
            geo_box_relation(box, geo_points_bounds(pts.data(), pts.count)) == 0)
            return 0;
    }
    // The buffer is resized only when the count differs, so repeated updates of the same set while
    // scrolling reuse it.
    if (dd->points.count != pts.count && !dd->points.resize(pts.count))
        dd->points.resize(0); // nothing is painted
    // The count comes from the display array, not the primitive: after a failed resize it is 0 and
    // nothing is converted, where the primitive's count would write past the buffer.
    dev_world_to_device(view, pts.data(), dd->points.count, dd->points.data());
    const auto* ma = static_cast<const marker_attr*>(a);
    dd->marker_type = ma->marker_type;
    // Without the own-colour bit, the colour chosen by the style function stays; setting it here
    // regardless would undo a highlight at the next update.
    if ((dd->mode & KV_HL_OWN) != 0)
        dd->color = dev_color_get(view, ma->marker_color);
    return -2;
}

// Only the colour: the own one (mode bit 1), the background (bit 4), else the highlight colour
// with bit 2 and the own one without.
void point_prim_drawable_style(void* d, const void* a, kv_view* view) {
    point_disp* dd = disp(d);
    const int mode = dev_highlight_type_current(view);
    // Stored because later updates test it to decide whether they may replace the colour.
    dd->mode = static_cast<std::uint8_t>(mode);
    const gdi::Color own = dev_color_get(view, static_cast<const marker_attr*>(a)->marker_color);
    // The order of the tests settles combined bits: mode 3 gives the own colour, mode 6 the
    // background, mode 2 the highlight colour and mode 0 the own colour again.
    if ((mode & KV_HL_OWN) != 0)
        dd->color = own;
    else if ((mode & KV_HL_BACKGROUND) != 0)
        dd->color = dev_background_color_get(view);
    else
        dd->color = (mode & KV_HL_COLOR) != 0 ? dev_highlight_color_get(view) : own;
}

// Paints only what the display part holds, so a changed primitive or marker shows after the next
// update, not before.
void point_prim_draw(void* d, kv_view* view) {
    const point_disp* dd = disp(d);
    type_paint_markers(view, dd->points.data(), dd->points.count, dd->marker_type, dd->color);
}

} // namespace

constexpr kv_attr_column kv_point_attr_column =
    attr_column_build(KV_POINT, {
                                    .attr_alloc = &type_part_alloc<marker_attr>,
                                    .attr_new = &point_attr_new,
                                    .attr_get = &point_attr_get,
                                    .attr_set = &point_attr_set,
                                    .attr_free = &point_attr_free,
                                    .attr_copy = &point_attr_copy,
                                    .attr_read_bin = &point_attr_read_bin,
                                    .attr_write_bin = &point_attr_write_bin,
                                    .attr_read_asc = &point_attr_read_asc,
                                    .attr_write_asc = &point_attr_write_asc,
                                    .attr_change = &point_attr_change,
                                });

// The functions take parts as void*, so the compiler cannot notice a slot that expects another
// part type; allocation, reading, copying and freeing must all agree on point_prim. Slots not
// named, such as prim_measure and prim_contains, are passed to prim_column_build with their
// defaults.
constexpr kv_prim_column kv_point_prim_column =
    prim_column_build(KV_POINT, {
                                    .prim_alloc = &type_part_alloc<point_prim>,
                                    .prim_new = &point_prim_new,
                                    .prim_get = &point_prim_get,
                                    .prim_set = &point_prim_set,
                                    .prim_free = &point_prim_free,
                                    .prim_copy = &rows::copy,
                                    .prim_bounds = &rows::bounds,
                                    .prim_nearest_point = &point_prim_nearest_point,
                                    .prim_distance = &point_prim_distance,
                                    .prim_translate = &rows::translate,
                                    .prim_transform = &rows::transform,
                                    .prim_points = &rows::points,
                                    .prim_write_bin = &rows::write_bin,
                                    .prim_read_bin = &rows::read_bin,
                                    .prim_read_asc = &rows::read_asc,
                                    .prim_write_asc = &rows::write_asc,
                                    .prim_read_cmp = &rows::read_cmp,
                                    .prim_write_cmp = &rows::write_cmp,
                                    .prim_drawable_new = &point_prim_drawable_new,
                                    .prim_drawable_free = &point_prim_drawable_free,
                                    .prim_drawable_update = &point_prim_drawable_update,
                                    .prim_drawable_style = &point_prim_drawable_style,
                                    .prim_draw = &point_prim_draw,
                                });

// The part types and allocators must match attr_alloc and prim_alloc in the two columns above; a
// change of part type has to be made in both places.
constexpr kv_part_layout kv_point_layout = elem_one_block<marker_attr, point_prim>(
    &type_part_alloc<marker_attr>, &type_part_alloc<point_prim>);

} // namespace kelvo
