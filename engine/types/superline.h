// What callers hand to a trend-mode superline when they append a point (elem_draw_append).
#pragma once

#include "engine/core/geometry.h"

namespace kelvo {

// A value appended to a superline: the point and its marker value. A caller that appends to a
// superline with per-point markers (flag 2) passes the `point` member of such a record to
// elem_draw_append; the row reads the marker value behind it.
struct kv_superline_value {
    kv_point point;
    double marker;
};

} // namespace kelvo
