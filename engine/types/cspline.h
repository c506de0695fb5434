// Internal operations of the spline element's primitive part, for the type's own tests and
// benchmarks; everything else reaches the type through its column of the operation tables.
#pragma once

namespace kelvo {

// Rebuilds the drawing polyline of the part from its joints, shoulders and weights; 1, or 0 when
// memory is short (the old polyline stays).
int cspline_polyline_build(void* p);

// The part's conic coefficients, six per segment (x², xy, x, y², y, 1); null for an empty part.
const double* cspline_conics(const void* p);

} // namespace kelvo
