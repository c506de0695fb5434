// Text block layout around anchor points.
#include "engine/core/text_layout.h"

#include <cmath>

namespace kelvo {

void text_lines_count(std::string_view text, int& longest, int& lines) {
    longest = 0;
    lines = 1;
    int current = 0;
    for (char c : text) {
        if (c == '\0')
            break;
        if (c == '\n') {
            ++lines;
            current = 0;
            continue;
        }
        ++current;
        if (current > longest)
            longest = current;
    }
}

void text_anchor_offset(kv_point& offset, int n, int lines, double h, double w, int alignment) {
    offset = {0.0, 0.0};
    const int vertical = alignment / 10;
    const int horizontal = alignment % 10;
    // The tens digit picks the row and the units digit the column, each 1 to 3; other codes, such
    // as 20 or 14, leave the offset zero.
    if (alignment < 11 || alignment > 33 || horizontal < 1 || horizontal > 3)
        return;
    switch (horizontal) {
    case 2:
        offset.x = -(n * w * 0.5);
        break;
    case 3:
        offset.x = -(n * w);
        break;
    default:
        break;
    }
    switch (vertical) {
    case 1:
        offset.y = (lines - 1) * h;
        break;
    case 2:
        // Centres a block reaching from one height above its first line's origin down to its last
        // line's: 3 lines of height 2 give 1, so it spans 3 to -3.
        offset.y = (lines - 2) * h * 0.5;
        break;
    default:
        offset.y = -(lines * h);
        break;
    }
}

// Places the block by the direction (dx, dy). Less than half a character off an axis counts as
// centred: with n = 4 and w = 2, a dx of 0.5 gives x = -4, while 1 gives 0 and -1 gives -8.
void text_block_offset(kv_point& offset, int n, int lines, double h, double w, double dx,
                       double dy) {
    if (std::fabs(dx) < w / 2)
        offset.x = -(n * w / 2);
    else if (dx > 0)
        offset.x = 0.0;
    else
        offset.x = -(n * w);
    if (std::fabs(dy) < h / 2)
        offset.y = (lines - 2) * h / 2;
    else if (dy > 0)
        offset.y = (lines - 1) * h;
    else
        offset.y = -h;
}

void text_offset_apply(kv_point& out, double x, double y, double offset_width, double offset_height,
                       float angle, int alignment) {
    out = {x, y};
    if (offset_width == 0.0 && offset_height == 0.0)
        return;
    const double w = offset_width;
    const double h = offset_height;
    // Alignment 11 has no case of its own and keeps this value, as does any unlisted code.
    kv_vector d{w, h};
    switch (alignment) {
    case 12:
        d = {0.0, h};
        break;
    case 13:
        d = {-w, h};
        break;
    case 21:
        d = {w, 0.0};
        break;
    case 22:
        return;
    case 23:
        d = {-w, 0.0};
        break;
    case 31:
        d = {w, -h};
        break;
    case 32:
        d = {0.0, -h};
        break;
    case 33:
        d = {-w, -h};
        break;
    default:
        break;
    }
    // Only the offset turns, not the point: (-2, 1) after a quarter turn is (-1, -2), then added
    // to x and y.
    if (angle != 0.0f) {
        // The rotation matrix turns by minus its angle; built for -angle it turns
        // counter-clockwise.
        kv_matrix turn{};
        geo_matrix_rotation(turn, -static_cast<double>(angle));
        d = geo_vector_transformed(d, turn);
    }
    out = geo_vector_add(out, d);
}

} // namespace kelvo
