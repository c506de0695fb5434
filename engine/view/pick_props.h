// Properties of the picked elements: the first picked element's contents and the bounds of the
// picked elements.
#pragma once

#include "engine/core/drawing.h"
#include "engine/core/geometry.h"

#include <cstdint>

namespace kelvo {

inline constexpr int KV_PROPS_NO_BOUNDS = 49;

// The first picked element's type, id, mask, counts, points and text (elem_get). The point
// buffer holds `capacity` points and the character buffer 512 bytes; when the element's data
// needs more than max(count + 3, 4) points of room the counts are given but nothing is copied,
// answer 0. Nothing picked: type -1, counts, id and mask 0, the character buffer emptied, 0.
// Else the answer of elem_get (1 when read); 1 without drawing.
int pick_inquire_element(const kv_drawing* drawing, int* type, std::uint32_t* id,
                         std::uint32_t* mask, int* count, int* second_count, kv_point* points,
                         int capacity, char* characters);
// The union of the bounds of the valid picked elements turned like the drawing bounds: corner 1
// (xmin, first y), corner 2 (xmax, second y); 49 when no picked element has bounds, else 0.
int pick_get_bounds(const kv_drawing* drawing, kv_point* first, kv_point* second);

} // namespace kelvo
