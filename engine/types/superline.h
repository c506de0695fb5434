// What callers hand to a trend-mode superline when they append a point (elem_draw_append).
#pragma once

#include "engine/core/geometry.h"

#include <cstdint>

namespace kelvo {

struct kv_element;

// A value appended to a superline: the point and its marker value. A caller that appends to a
// superline with per-point markers (flag 2) passes the `point` member of such a record to
// elem_draw_append; the row reads the marker value behind it.
struct kv_superline_value {
    kv_point point;
    double marker;
};

// The count, capacity and last point of a trend-mode superline (last untouched when it holds no
// point); false for a band or any other element.
bool superline_trend_state(const kv_element* element, std::int32_t& count, std::int32_t& capacity,
                           kv_point& last);

} // namespace kelvo
