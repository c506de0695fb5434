// A vector font laid out as a drawing of character cells.
#pragma once

#include "engine/core/drawing.h"

namespace kelvo {

inline constexpr int KV_FONT_UNREADABLE = 21;

// Reads the text font file and lays its characters out as cells on a 2970 x 2100 sheet, 19 to a
// row from (50, 1950) downwards in steps of 150: per code below the slot count (at most 255) a
// cell frame that is not pickable with the code as id, and one element per stroke of its glyph.
// 21 when the font cannot be read (reported), else 0; 1 without drawing.
int drawing_font_load(kv_drawing* drawing, const char* directory, const char* file_name);

// Saves the cells of the drawing (frames with the code as id, the strokes inside them) as a
// vector font named "new", binary or text. The slot count is the highest code with a glyph plus
// one; a binary font holds at most 255 slots and no glyph at code 0. 91 without memory, 10 (no
// file) for a cell of more than 99 strokes, 298 points or 255 points in a stroke, 3 when writing
// failed, else 0; 1 without drawing. The pick set and the element buffer are used as work space.
int drawing_font_save(kv_drawing* drawing, const char* directory, const char* file_name,
                      int binary);

} // namespace kelvo
