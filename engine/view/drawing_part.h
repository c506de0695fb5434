// Parts: the picked elements written as a drawing file of their own with a reference point, and
// such a file read into a drawing with its reference point put on a target point.
#pragma once

#include "engine/core/drawing.h"
#include "engine/core/geometry.h"
#include "engine/core/list.h"

#include <cstdint>

namespace kelvo {

enum kv_part_status : int {
    KV_PART_OK = 0,
    KV_PART_UNREADABLE = 2,
    KV_PART_NO_ELEMENTS = 52, // load: the file holds no elements; save: nothing picked
};

// Reads the file and inserts its elements, which become the pick set, moved so that the part's
// reference point (its first snap point, else the centre of its elements' box, else the origin)
// lies on (x, y). 2 when the file cannot be read, 52 without elements (nothing changed), else 0;
// 1 without drawing.
int drawing_part_load(kv_drawing* drawing, const char* directory, const char* file_name, double x,
                      double y);
// Writes the picked elements in the store format with (x, y) as the only snap point and their
// box as bounds; the drawing is not changed. 52 nothing picked, else the answer of
// drawing_write; 1 without drawing.
int drawing_part_save(kv_drawing* drawing, const char* directory, const char* file_name, double x,
                      double y, int format);

// Writes the elements (borrowed, not copied) as a drawing file of their own: the snap points
// (borrowed), the elements' box in the source's view as bounds, the symbol code, and the stored
// values, background colour, stored byte and word of the source. The answer of drawing_write;
// 52 when no drawing object can be had.
int drawing_write_part(const kv_drawing* source, kv_list elements, kv_point* snap_points,
                       int snap_count, std::int32_t symbol_code, const char* directory,
                       const char* file_name, int format);

} // namespace kelvo
