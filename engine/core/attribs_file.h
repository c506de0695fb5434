// The attribute-set file: a text file of one line per attribute of kv_attribs_file_table, the
// attribute's full name padded to 20 columns and its value ("KV_TEXT_SIZE         5\n").
#pragma once

#include "engine/core/attribs.h"

#include <string_view>

namespace kelvo {

// Writes the 16 lines in table order; 3 when the file cannot be created or written, 98 without
// record, else 0.
int attribs_save(const kv_attribs* record, std::string_view file_name);

// Reads an attribute-set file into the record; 2 when the file cannot be opened, 98 without
// record, else 0. Per line (at most 255 characters; a longer line is skipped whole): lines
// beginning with '#' and empty lines are skipped; the first word is looked up as a full name,
// then as a short name (an unknown word skips the line); the second word must be a number. A
// full name sets the attribute through its setter (integer attributes with the number rounded
// half up), so ranges, scaling and fallbacks apply; a short name stores the rounded number as it
// is into the attribute's byte, in stored units (TEXT_SIZE 50 is the size 5.0), when it lies
// inside the setter's range in those units, and skips the line otherwise.
int attribs_load(kv_attribs* record, std::string_view file_name);

} // namespace kelvo
