// Names of the picked elements: setting and reading names and full path names, and the two name
// files.
#pragma once

#include "engine/core/drawing.h"

namespace kelvo {

// 1 when a valid top-level element of the drawing has exactly the n bytes as its name.
int drawing_name_taken(const kv_drawing* drawing, const char* name, int n);
// Names the first picked element (replacing its name; an empty name removes it). With the unique
// flag a name some valid top-level element already has answers 42 and changes nothing. More
// than one element picked, nothing picked or a refused name: 51. Marks modified; 0. 1 without
// drawing.
int pick_set_name(kv_drawing* drawing, const char* name, int unique);
// The first picked element's name into the buffer and its full length: 0; no name 40; cut to
// size - 1 characters 90 (a size below 1 writes nothing). 1 without drawing, 52 nothing picked.
int pick_get_name(const kv_drawing* drawing, char* buffer, int size, int* length);
// The names of the first picked element and of the levels holding it, outermost first, joined by
// the name delimiter; a level without a name, or whose name no longer fits, adds nothing. The
// buffer is emptied first. 0; 52 nothing picked; 40 no own name, no room or no path.
int pick_get_fullname(kv_drawing* drawing, char* buffer, int size, int* length);
// One line per picked element with a full name. 3 when the file cannot be opened, 50 with
// nothing picked (the file is left empty), 0. The pick set is left as it was.
int pick_write_names(kv_drawing* drawing, const char* file_name);
// 1 when the first picked element's name is exactly the string, else 0.
int pick_first_name_equals(const kv_drawing* drawing, const char* name);
// The names of every named element of the drawing, nested names joined with '-', one per line:
// 0, 3 when the file cannot be opened, 1 without drawing.
int drawing_write_element_names(const kv_drawing* drawing, const char* file_name);

} // namespace kelvo
