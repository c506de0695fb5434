// Associations in drawing files and on elements: the association lists of element records in
// the binary and ASCII encodings, and the element-level operations on associations.
//
// Binary: per association its 4-byte key (number, flag bits 12-13, length in bits 16-31) and
// length bytes of data. ASCII: per association a line "   number flags length " and the data as
// a quoted byte string. Only non-transient associations are written; associations read from a
// file are never transient. Reading pushes each association in front, so a list read back holds
// the associations in reverse file order.
#pragma once

#include "engine/core/list.h"

#include <cstdint>

namespace platform {
class BinaryFile;
class TextFile;
} // namespace platform

namespace kelvo {

struct kv_element;

// Read count associations and push them in front of *list; 1, or 0 when one cannot be read: a
// short read, (ASCII) a number that is not one or outside its field, a length outside 0..65535,
// or data that do not decode to exactly that many bytes. Associations read before a failure stay
// in the list. Each buffer holds length bytes and a NUL.
int asso_list_read_bin(kv_list* list, platform::BinaryFile& file, int count);
int asso_list_read_asc(kv_list* list, platform::TextFile& file, int count);

// The number of non-transient associations of the list.
int asso_list_count_stored(kv_list list);

// Write the non-transient associations in list order; 1, or 0 on a write failure or when their
// number is not count.
int asso_list_write_bin(kv_list list, platform::BinaryFile& file, int count);
int asso_list_write_asc(kv_list list, platform::TextFile& file, int count);

// asso_set on the element's list, keeping its association count; 0 for a null element.
int elem_asso_set(kv_element* element, int number, int flags, const void* data, int length,
                  int replace);
// asso_get on the element's list (flags before data); 0 for a null element.
int elem_asso_get(const kv_element* element, int number, int* flags, void** data, int* length);

// The test of elem_list_select_asso: called with an association's data and the test argument,
// nonzero for a match.
using kv_asso_test = int (*)(const void* data, std::uintptr_t argument);

// Pushes in front of result every valid element of the list, and of the contained lists of its
// containers at any depth, that has an association of the number whose data pass the test (every
// such element when the test is null); answers the result.
kv_list elem_list_select_asso(kv_list list, kv_list result, int number, kv_asso_test test,
                              std::uintptr_t argument);

} // namespace kelvo
