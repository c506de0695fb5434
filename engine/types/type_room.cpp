// The table of room entries, one per element type in type order.
#include "engine/types/type_room.h"

#include <algorithm>
#include <iterator>

namespace kelvo {

namespace {

// A spline's mode as prim_get answers it in the second count: 1 closed, 0xFFFF (-1) open.
constexpr std::uint16_t CSPLINE_CLOSED = 1;

} // namespace

kv_data_room type_room_default(const void*, std::uint16_t first, std::uint16_t, std::uint16_t) {
    return {std::max(first + 3, 4), KV_DATA_TEXT_ROOM};
}

kv_data_room cspline_data_room(const void*, std::uint16_t first, std::uint16_t second,
                               std::uint16_t asked) {
    const std::int32_t n = first;
    const bool closed = second == CSPLINE_CLOSED;
    // Only the emptied character buffer's terminating zero.
    if (asked == 5)
        return {n, 1};
    if (asked >= 1 && asked <= 4)
        return {closed ? 3 * n : 3 * n + 3, 1};
    return {closed ? n : n + 2, 1};
}

kv_data_room scale_data_room(const void*, std::uint16_t, std::uint16_t second, std::uint16_t) {
    return {10, second + 1};
}

kv_data_room graf_data_room(const void*, std::uint16_t, std::uint16_t second, std::uint16_t) {
    return {5, second + 1};
}

kv_data_room curves_data_room(const void*, std::uint16_t first, std::uint16_t second,
                              std::uint16_t) {
    return {5 + 6 * first, second + 1};
}

kv_data_room diagram_data_room(const void*, std::uint16_t, std::uint16_t second, std::uint16_t) {
    return {7, second + 1};
}

constexpr kv_data_room_fn kv_room_table[KV_NTYPES] = {
    &type_room_default, // KV_GRID
    &type_room_default, // KV_POINT
    &type_room_default, // KV_LINE
    &type_room_default, // KV_POLYLINE
    &type_room_default, // KV_ARC
    &type_room_default, // KV_CIRCLE
    &type_room_default, // KV_RECTANGLE
    &type_room_default, // KV_POLYGON
    &type_room_default, // KV_TEXT
    &type_room_default, // KV_ARC_PIE
    &type_room_default, // KV_ARC_SECTOR
    &type_room_default, // KV_PICTURE
    &scale_data_room,   // KV_SCALE
    &graf_data_room,    // KV_GRAF
    &curves_data_room,  // KV_CURVES
    &type_room_default, // KV_SYMBOL
    &diagram_data_room, // KV_DIAGRAM
    &type_room_default, // KV_SUPERLINE
    &type_room_default, // KV_INFO
    &type_room_default, // KV_PIXIMAGE
    &cspline_data_room, // KV_CSPLINE
};
static_assert(std::size(kv_room_table) == KV_NTYPES);

// ---- Numbers handed in -------------------------------------------------------------------------

std::int32_t type_data_in_points(std::uint16_t first, std::uint16_t) {
    return 2 * first;
}

namespace {

// Entries of fixed size: the doubles of N points.
template <std::int32_t N>
std::int32_t fixed_points_in(std::uint16_t, std::uint16_t) {
    return 2 * N;
}

// KV_RECTANGLE: four corners when the count says 4, else two opposite corners.
std::int32_t rectangle_data_in(std::uint16_t first, std::uint16_t) {
    return first == 4 ? 8 : 4;
}

// KV_TEXT: x, y, angle and size factor (the alignment that follows is a code).
std::int32_t text_data_in(std::uint16_t, std::uint16_t) {
    return 4;
}

// KV_PICTURE and KV_SYMBOL: by name (a second count above 0 as signed 16 bits) the placing point,
// and its second corner when the first count asks to fit (2); else the first count's points.
std::int32_t container_data_in(std::uint16_t first, std::uint16_t second) {
    if (static_cast<std::int16_t>(second) > 0)
        return first == 2 ? 4 : 2;
    return static_cast<std::int16_t>(first) > 0 ? 2 * first : 0;
}

// KV_SCALE: the three points that place the scale; the type checks its other parameters.
std::int32_t scale_data_in(std::uint16_t, std::uint16_t) {
    return 6;
}

// KV_GRAF and KV_CURVES: the ten leading parameters (frame, counts, sizes, value range).
std::int32_t chart_data_in(std::uint16_t, std::uint16_t) {
    return 10;
}

// KV_DIAGRAM: the eight leading parameters (frame, size factor, planes, kind, flags).
std::int32_t diagram_data_in(std::uint16_t, std::uint16_t) {
    return 8;
}

// KV_SUPERLINE: the count's points and the size after them.
std::int32_t superline_data_in(std::uint16_t first, std::uint16_t) {
    return 2 * first + 1;
}

// KV_INFO: bytes only.
std::int32_t no_data_in(std::uint16_t, std::uint16_t) {
    return 0;
}

// KV_PIXIMAGE: one corner (form 1) or two opposite corners (form 2).
std::int32_t piximage_data_in(std::uint16_t first, std::uint16_t) {
    return first == 1 ? 2 : first == 2 ? 4 : 0;
}

// KV_CSPLINE: the control points of the kind (the second count as signed 16 bits): n when
// closed, n + 2 when open.
std::int32_t cspline_data_in(std::uint16_t first, std::uint16_t second) {
    const auto kind = static_cast<std::int16_t>(second);
    if (kind == 0)
        return 0;
    return 2 * (kind > 0 ? first : first + 2);
}

} // namespace

constexpr kv_data_in_fn kv_data_in_table[KV_NTYPES] = {
    &fixed_points_in<4>,  // KV_GRID
    &type_data_in_points, // KV_POINT
    &fixed_points_in<2>,  // KV_LINE
    &type_data_in_points, // KV_POLYLINE
    &fixed_points_in<3>,  // KV_ARC
    &fixed_points_in<2>,  // KV_CIRCLE
    &rectangle_data_in,   // KV_RECTANGLE
    &type_data_in_points, // KV_POLYGON
    &text_data_in,        // KV_TEXT
    &fixed_points_in<3>,  // KV_ARC_PIE
    &fixed_points_in<3>,  // KV_ARC_SECTOR
    &container_data_in,   // KV_PICTURE
    &scale_data_in,       // KV_SCALE
    &chart_data_in,       // KV_GRAF
    &chart_data_in,       // KV_CURVES
    &container_data_in,   // KV_SYMBOL
    &diagram_data_in,     // KV_DIAGRAM
    &superline_data_in,   // KV_SUPERLINE
    &no_data_in,          // KV_INFO
    &piximage_data_in,    // KV_PIXIMAGE
    &cspline_data_in,     // KV_CSPLINE
};
static_assert(std::size(kv_data_in_table) == KV_NTYPES);

std::int32_t type_data_in(int type, std::uint16_t first, std::uint16_t second) {
    return type >= 0 && type < KV_NTYPES ? kv_data_in_table[type](first, second) : 0;
}

kv_data_room type_data_room(int type, const void* p, std::uint16_t first, std::uint16_t second,
                            std::uint16_t asked) {
    const kv_data_room_fn entry =
        type >= 0 && type < KV_NTYPES ? kv_room_table[type] : &type_room_default;
    return entry(p, first, second, asked);
}

} // namespace kelvo
