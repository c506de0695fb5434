// Internal operations of the spline element's primitive part, for the type's own tests and
// benchmarks; everything else reaches the type through its column of the operation tables.
#pragma once

#include "engine/core/geometry.h"

namespace kelvo {

// Rebuilds the drawing polyline of the part from its joints, shoulders and weights; 1, or 0 when
// memory is short (the old polyline stays).
int cspline_polyline_build(void* p);

// The part's derived arrays: joints (n + 1), shoulder points (n) and conic coefficients (six per
// segment: x², xy, x, y², y, 1); null for an empty part.
struct kv_cspline_arrays {
    kv_point* joints;
    kv_point* shoulders;
    const double* conics;
};
kv_cspline_arrays cspline_arrays(void* p);

} // namespace kelvo
