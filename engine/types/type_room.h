// The room a caller's buffers need for an element's data as the type's prim_get writes it: one
// entry per element type. Callers that copy element data into buffers of their own (the picked
// element's contents) ask the entry first and copy nothing when their buffers are smaller.
//
// An entry gets the primitive part and what a first prim_get without buffers answered: the two
// counts it gave out and the value the caller handed in as the second count (a type that takes a
// representation there writes by it). The point room counts kv_point entries (16 bytes each),
// the byte room the character buffer including its terminating zero.
#pragma once

#include "engine/core/element_types.h"

#include <cstdint>

namespace kelvo {

// The character buffer callers hand for element data holds this many bytes.
inline constexpr std::int32_t KV_DATA_TEXT_ROOM = 512;

struct kv_data_room {
    std::int32_t points = 0;
    std::int32_t bytes = 0;
};

using kv_data_room_fn = kv_data_room (*)(const void* p, std::uint16_t first, std::uint16_t second,
                                         std::uint16_t asked);

// Every type without an entry of its own: max(first + 3, 4) points and 512 bytes.
kv_data_room type_room_default(const void* p, std::uint16_t first, std::uint16_t second,
                               std::uint16_t asked);

// KV_CSPLINE: representations 1 to 4 write 3n entries (closed) or 3n + 3 (open), 5 the polyline
// (its count is the first count), any other value the control points.
kv_data_room cspline_data_room(const void* p, std::uint16_t first, std::uint16_t second,
                               std::uint16_t asked);

// KV_SCALE: ten points whatever the scale, and the title (its length is the second count) with
// its terminating zero.
kv_data_room scale_data_room(const void* p, std::uint16_t first, std::uint16_t second,
                             std::uint16_t asked);

// KV_GRAF: ten doubles (five points) and the name (its length is the second count) with its
// terminating zero.
kv_data_room graf_data_room(const void* p, std::uint16_t first, std::uint16_t second,
                            std::uint16_t asked);
// KV_CURVES: ten doubles and twelve per item (the first count), and the file name with its
// terminating zero.
kv_data_room curves_data_room(const void* p, std::uint16_t first, std::uint16_t second,
                              std::uint16_t asked);
// KV_DIAGRAM: seven points (its fourteen parameters), and the name (its length is the second
// count) with its terminating zero.
kv_data_room diagram_data_room(const void* p, std::uint16_t first, std::uint16_t second,
                               std::uint16_t asked);

extern const kv_data_room_fn kv_room_table[KV_NTYPES];

// The numbers a caller hands in: how many doubles at the start of the first data array of
// prim_new and prim_set are coordinates, sizes or other measures of the element, for the two
// counts given. The interface refuses the data when one of them is not finite, before the type
// sees it. Values a type checks and reads on its own (chart settings past the frame, a spline's
// joints and weights) are not counted.
using kv_data_in_fn = std::int32_t (*)(std::uint16_t first, std::uint16_t second);

// Every type without an entry of its own: the first count's points.
std::int32_t type_data_in_points(std::uint16_t first, std::uint16_t second);

extern const kv_data_in_fn kv_data_in_table[KV_NTYPES];

// The doubles of the type's first data to check; 0 for a type outside the table.
std::int32_t type_data_in(int type, std::uint16_t first, std::uint16_t second);

// The room the element data of the type needs; the default entry for a type outside the table.
kv_data_room type_data_room(int type, const void* p, std::uint16_t first, std::uint16_t second,
                            std::uint16_t asked);

} // namespace kelvo
