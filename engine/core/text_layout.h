// Placement of a block of text lines around an anchor point: the line count and longest line of
// a text, the offset of the block for the nine alignment codes, the offset of a label that lies
// on one side of a point, and the anchor moved by the text offset attributes. Lengths are in the
// caller's units; y points up and the lines run downwards from the first line's baseline.
//
// Alignment code: tens digit vertical (1 the last line's baseline on the anchor, 2 middle, 3 top),
// units digit horizontal (1 left, 2 centre, 3 right); valid are 11..13, 21..23 and 31..33.
#pragma once

#include "engine/core/geometry.h"

#include <string_view>

namespace kelvo {

// Counts the lines of the text, which ends at its end or at the first zero byte: every line feed
// starts a new line (so a text ending in a line feed has an empty last line). longest gets the
// largest number of characters between line feeds. The empty text gives 0 and 1.
void text_lines_count(std::string_view text, int& longest, int& lines);

// The offset from the anchor to the first line's baseline start for a block of `lines` lines of
// at most n characters of width w, line height h; (0, 0) for an invalid alignment code.
void text_anchor_offset(kv_point& offset, int n, int lines, double h, double w, int alignment);

// The offset of a label block that lies on the side of the anchor the direction (dx, dy) points
// to: centred on an axis where the direction's part is below half a character (width or height),
// else beginning at (dx > 0) or ending at the anchor horizontally, and above (dy > 0) or below
// it vertically.
void text_block_offset(kv_point& offset, int n, int lines, double h, double w, double dx,
                       double dy);

// The anchor pushed away by the text offset (width, height) on the side where the text lies for
// its alignment code, the displacement turned counter-clockwise by the angle (radians).
void text_offset_apply(kv_point& out, double x, double y, double offset_width, double offset_height,
                       float angle, int alignment);

} // namespace kelvo
