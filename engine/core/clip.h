// Draw preparation in world coordinates: arrowheads of polylines and clipping of polylines,
// polygons and single segments against the view's world rectangle, so that the device never
// receives coordinates far outside the window.
#pragma once

#include "engine/core/geometry.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kelvo {

// Fills out with barb, tip, barb: an arrowhead of length and width factor at the second point,
// or at the first when flag bit 0 is set.
void geo_arrowhead(kv_point first, kv_point second, double length, double width, std::uint8_t flags,
                   kv_point* out);

// ---- Region codes ------------------------------------------------------------------------------

// Bits of the region code of a point against the clipping rectangle.
enum kv_clip_bits : int {
    KV_CLIP_X_MIN = 1, // x >= xmin
    KV_CLIP_X_MAX = 2, // x > xmax
    KV_CLIP_Y_MIN = 4, // y >= ymin
    KV_CLIP_Y_MAX = 8, // y > ymax
};
// The code of a point inside the rectangle or on its border.
inline constexpr int KV_CLIP_INSIDE = KV_CLIP_X_MIN | KV_CLIP_Y_MIN;

// Region numbers 0..8 by code, row by row from the lower left (below 0..2, middle 3..5, above
// 6..8; left, middle, right within a row).
inline constexpr std::array<std::int8_t, 16> KV_CLIP_REGION = {0, 1, 2, 2, 3, 4, 5, 5,
                                                               6, 7, 8, 8, 6, 7, 8, 8};

// Rectangle corners a clipped outline may take.
enum kv_clip_corner : int {
    KV_CORNER_NONE,
    KV_CORNER_MIN_MIN, // (xmin, ymin)
    KV_CORNER_MAX_MIN, // (xmax, ymin)
    KV_CORNER_MAX_MAX, // (xmax, ymax)
    KV_CORNER_MIN_MAX, // (xmin, ymax)
    // (xmin, ymin) when that corner lies above the segment's line, else (xmax, ymax)
    KV_CORNER_MIN_MIN_OR_MAX_MAX,
    // (xmax, ymin) when the corner (xmin, ymin) lies above the segment's line, else (xmin, ymax)
    KV_CORNER_MAX_MIN_OR_MIN_MAX,
};

struct kv_clip_corner_entry {
    int key; // 2^r1 + 2^r2 for the regions r1, r2 of a segment's ends
    kv_clip_corner corner;
};

// The corner a segment between two outside regions adds when it misses the rectangle; keys not
// listed add nothing.
inline constexpr std::array<kv_clip_corner_entry, 14> KV_CLIP_CORNERS = {{
    {10, KV_CORNER_MIN_MIN},             // below, left
    {12, KV_CORNER_MIN_MIN},             // right-below, left
    {66, KV_CORNER_MIN_MIN},             // below, left-above
    {33, KV_CORNER_MAX_MIN},             // left-below, right
    {34, KV_CORNER_MAX_MIN},             // below, right
    {258, KV_CORNER_MAX_MIN},            // below, right-above
    {96, KV_CORNER_MAX_MAX},             // right, left-above
    {132, KV_CORNER_MAX_MAX},            // right-below, above
    {160, KV_CORNER_MAX_MAX},            // right, above
    {129, KV_CORNER_MIN_MAX},            // left-below, above
    {136, KV_CORNER_MIN_MAX},            // left, above
    {264, KV_CORNER_MIN_MAX},            // left, right-above
    {68, KV_CORNER_MIN_MIN_OR_MAX_MAX},  // right-below, left-above
    {257, KV_CORNER_MAX_MIN_OR_MIN_MAX}, // left-below, right-above
}};

// The region code of (x, y).
int clip_outcode(const kv_rect& rect, double x, double y);
// Moves the point onto the rectangle along the axes its code says it lies beyond; answers 1.
int clip_point_clamp(const kv_rect& rect, kv_point& point, int code);
// Orders two intersection points by their position along the segment from a to b (by x, or by
// y for a vertical segment).
void clip_order_pair(kv_point a, kv_point b, kv_point& first, kv_point& second);
// Appends the corner that the corner table gives for the codes of the segment's ends, if any,
// to outline[count] and increments count. Answers 1 when a corner was added.
int clip_corner_add(const kv_rect& rect, kv_point a, kv_point b, int code1, int code2,
                    kv_point* outline, int& count);
// 1 when (x, y) lies above the line of the segment: its slope from the end with the smaller x
// is strictly greater than the segment's; 0 when either slope has no run.
int clip_corner_side(kv_point a, kv_point b, double x, double y);

// ---- Clipping ----------------------------------------------------------------------------------

// Clips n points, an open polyline when open is non-zero, else a closed polygon. Answers 1 when
// every point is inside (outline left empty: draw the points as they are), 0 when nothing is
// visible, -1 with the clipped outline, 2 when the closed shape covers the whole rectangle
// (outline = its four corners).
int clip_polyline(const kv_point* points, int n, std::vector<kv_point>& outline,
                  const kv_rect& rect, int open);
// Cohen-Sutherland clipping of one segment, points on the border counting as inside: -2 with
// the visible part in out (its ends possibly exchanged), 0 when nothing is visible.
int clip_segment(kv_point a, kv_point b, kv_point* out, const kv_rect& rect);

} // namespace kelvo
