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

kv_data_room type_data_room(int type, const void* p, std::uint16_t first, std::uint16_t second,
                            std::uint16_t asked) {
    const kv_data_room_fn entry =
        type >= 0 && type < KV_NTYPES ? kv_room_table[type] : &type_room_default;
    return entry(p, first, second, asked);
}

} // namespace kelvo
