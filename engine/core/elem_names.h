// Element names, name paths and name patterns, and writing the names of a list to a text file.
//
// A name is a byte string of at most 32767 bytes. A name path joins the names of the containers
// and of the element with the level delimiter (delimiter 1, default '-'), outermost first; a
// pattern uses the wildcard (delimiter 2, default '*') as well.
#pragma once

#include "engine/core/element.h"
#include "engine/core/list.h"

#include <cstddef>
#include <string_view>

namespace platform {
class TextFile;
}

namespace kelvo {

inline constexpr int KV_NAME_MAX = 32767;
// The longest line elem_list_write_names writes, terminator included.
inline constexpr std::size_t KV_NAME_LINE_MAX = 256;

// Sets the element's name to a copy of n bytes (n >= 1; zeros for null bytes) with a terminating
// zero, in a buffer from the engine's block pool, dropping the old name first; false without
// memory (the element then has no name). n is the name's length.
bool elem_name_assign(kv_element* element, const char* bytes, int n);
// Gives the element's name buffer back; no name, length 0.
void elem_name_drop(kv_element* element);

// 0 for a null element, for an element that has a name while replace is 0 (the name is kept) and
// for more than 32767 bytes (the old name is kept). Otherwise the old name goes; n below 1 leaves
// the element without name (1); else the element gets a copy of the n bytes plus a NUL (1; 0
// without memory, the element is then left without name).
int elem_set_name(kv_element* element, const char* bytes, int n, int replace);

// 0 for a null element; 1 when it has no name; else *length is the name length and the name goes
// into the buffer: whole with a NUL when it fits in size - 1 bytes (2), else its first size - 1
// bytes and a NUL (3). A size below 1 writes nothing and answers 3.
int elem_get_name(const kv_element* element, char* buffer, int size, int* length);

// 1 when the element is valid and its name is exactly the n bytes.
int elem_name_equals(const kv_element* element, const char* bytes, int n);

// The element named by the path: the first valid element whose name is the first level, or, with
// further levels, the first such container holding valid elements in which the rest of the path
// is found. Null for an empty path or when nothing matches.
kv_element* elem_list_find_path_name(kv_list list, std::string_view path);

// elem_list_match_names with named elements and leaves only.
kv_list elem_list_select_name(kv_list list, std::string_view pattern, kv_list result);

// Pushes the elements matching the pattern in front of the result (see elem_names.cpp).
kv_list elem_list_match_names(kv_list list, std::string_view pattern, kv_list result, int match_all,
                              int named_only, int leaves_only);

// Writes one line per valid named element: the prefix and its name; a container's contents
// follow it with the line plus '-' as their prefix. A line that would not fit in 256 bytes
// (terminator included) is left out with the element's contents. 1 when every name was
// written, else 0.
int elem_list_write_names(kv_list list, platform::TextFile& file, const char* prefix,
                          std::size_t prefix_length);

} // namespace kelvo
