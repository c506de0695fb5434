// Attributes by number over the picked elements or the elements named by a pattern.
#pragma once

#include "engine/core/drawing.h"

namespace kelvo {

// Sets attribute `number` (a negative number stands for its complement and repaints nothing)
// on the elements the name pattern selects, or on the picked elements without a pattern. The
// value points to an int (attribute bytes, layer, group, id, mask), a double (double attributes,
// the process value with `integer` beside it) or a string (name, text). 1 without drawing, 41 no
// element matches the pattern, 52 nothing picked or no element of a matching type, 12 number out
// of range, 42 name taken, 999 attribute not supported, a setter's status for a refused value
// (the element keeps the setter's fallback); the first error ends the loop, the
// elements changed before it stay changed. Marks modified.
int util_attr_set(kv_drawing* drawing, int number, const char* pattern, int integer, void* value,
                  int unused);
// Reads attribute `number` of every element of a matching type into the value; *count comes in
// as the buffer size for strings and goes out as the count of the value (a string's full
// length). 51 when two elements differ (strings on their first 20 characters), 310 for an
// unsupported value type, else as util_attr_set.
int util_attr_get(kv_drawing* drawing, int number, const char* pattern, int* count, void* value,
                  int unused);
// The attribute's name and value type and the value as text (in one fixed 256-byte buffer, cut
// to fit) for trace lines: 0, or 999 for a number above 40 (empty name, type 0) or an attribute
// without a value type.
int util_attr_format(int number, const void* value, const char** name, int* type,
                     const char** text);

} // namespace kelvo
