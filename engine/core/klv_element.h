// Element records of drawing files in the three encodings, and element lists made of them.
//
// Binary record (behind the token byte 0xEF): the 20-byte head (type i16, flags u16 without the
// run-time bits, layer u16, group u16, id u32, mask u32, name length i16, association count
// i16), the name, the associations, the type's attribute and geometry payloads and, with flag
// 0x4000, the dynamics record. The compact record differs only in the geometry payload.
// ASCII record: "ep type flags id mask layer group", "   length name", "   count" and the
// associations, the type's "ap" and "gp" records and, with flag 0x4000, the "dp" record.
//
// Readers check every number before use and refuse a broken record: it is freed, reported to
// the internal error report with code 1 and the context of the failing piece ("element bin
// name", "element asc geom", ...; where: the type, or KV_ELEMENT while no type is known), and no
// element comes back. A record nested in more than KV_ELEM_MAX_NESTING container levels is
// refused the same way. Writers report with code 2.
#pragma once

#include "engine/core/list.h"

#include <cstdint>

namespace platform {
class BinaryFile;
class TextFile;
} // namespace platform

namespace kelvo {

struct kv_element;

inline constexpr std::uint8_t KV_ELEM_TOKEN = 0xEF;       // opens a binary element record
inline constexpr std::uint8_t KV_DRAWING_LIST_END = 0xEE; // ends a drawing's element list
inline constexpr int KV_ELEM_MAX_NESTING = 256;

// Why a reader brought no element back.
enum kv_elem_end : int {
    KV_ELEM_READ = 0,      // an element came back
    KV_ELEM_END_BYTE = 1,  // binary: a byte other than 0xEF stood where a record starts
    KV_ELEM_END_TAG = 2,   // ASCII: the tag "ee"
    KV_ELEM_END_INPUT = 3, // the input ended where a record starts
    KV_ELEM_BROKEN = 4,    // a broken or refused record (reported)
};

struct kv_elem_stop {
    kv_elem_end end = KV_ELEM_READ;
    int byte = -1; // the byte of KV_ELEM_END_BYTE
};

// Read one element record; null when none comes back, and then *stop (when given) tells why.
// The version code (version x 10 + sub-version of the file) goes to the type's readers.
kv_element* elem_read_bin(platform::BinaryFile& file, int version, kv_elem_stop* stop = nullptr);
kv_element* elem_read_cmp(platform::BinaryFile& file, int version, kv_elem_stop* stop = nullptr);
kv_element* elem_read_asc(platform::TextFile& file, int version, kv_elem_stop* stop = nullptr);

// Write one element record (binary and compact with their token byte); 1, or 0 on a failure. An
// element without the valid flag and an empty level (a KV_SYMBOL container holding no valid
// element) are skipped and answer 1.
int elem_write_bin(const kv_element* element, platform::BinaryFile& file);
int elem_write_cmp(const kv_element* element, platform::BinaryFile& file);
int elem_write_asc(const kv_element* element, platform::TextFile& file);

// Read element records up to the list's end mark (binary and compact: end_byte; ASCII: "ee")
// and append the valid elements to *list in file order (the others are freed). 1 when the list
// ended at its mark; 0 when a record was broken, the input ended or another byte came (the
// missing mark is reported as "element bin token", "element cmp token" or "element asc data"
// with where KV_ELEMENT). The elements before the failure are appended all the same.
int elem_list_read_bin(platform::BinaryFile& file, int version, std::uint8_t end_byte,
                       kv_list* list);
int elem_list_read_cmp(platform::BinaryFile& file, int version, std::uint8_t end_byte,
                       kv_list* list);
int elem_list_read_asc(platform::TextFile& file, int version, kv_list* list);

// Write every element of the list and then the end mark (end_byte, or "ee\n"); 1, or 0 at the
// first failure.
int elem_list_write_bin(kv_list list, platform::BinaryFile& file, std::uint8_t end_byte);
int elem_list_write_cmp(kv_list list, platform::BinaryFile& file, std::uint8_t end_byte);
int elem_list_write_asc(kv_list list, platform::TextFile& file);

} // namespace kelvo
