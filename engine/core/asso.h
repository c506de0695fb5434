// Associations: numbered byte strings the application attaches to an element, kept in the
// element's association list. Each node's value is the data buffer; its key packs the number,
// two flag bits and the length. Buffers are released and duplicated only through the
// association-change handler of the engine globals.
#pragma once

#include "engine/core/list.h"

#include <cstdint>

namespace kelvo {

// Flag bits of an association (as passed to asso_set and handed out by asso_get).
enum kv_asso_flag : int {
    KV_ASSO_TRANSIENT = 1,  // not written to files, not counted in the element's count
    KV_ASSO_NOT_COPIED = 2, // left out when the element is copied
};

inline constexpr int KV_ASSO_NUMBER_MASK = 0xFFF;
inline constexpr int KV_ASSO_MAX_LENGTH = 0xFFFF;

// The key of an association: number in bits 0-11, flags in bits 12-13, length in bits 16-31.
constexpr std::uint32_t asso_key(int number, int flags, int length) {
    return (static_cast<std::uint32_t>(number) & KV_ASSO_NUMBER_MASK) |
           ((static_cast<std::uint32_t>(flags) & 3u) << 12) |
           (static_cast<std::uint32_t>(length) << 16);
}
constexpr int asso_key_number(std::uint32_t key) {
    return static_cast<int>(key & 0xFFF);
}
constexpr int asso_key_flags(std::uint32_t key) {
    return static_cast<int>((key >> 12) & 3u);
}
constexpr int asso_key_length(std::uint32_t key) {
    return static_cast<int>(key >> 16);
}

// Sets the association of the number (number AND 0xFFF) to a copy of length bytes of data with
// the flags (AND 3). An existing one is replaced only when replace is nonzero (else 0); its old
// buffer goes to the handler. A length below 1 deletes it (a missing one is no error). Answers 1,
// or 0 when replacing is not allowed, the length is above 65535, data is null with a length, or
// memory runs out (nothing changed then). *count (when given) follows the number of
// non-transient associations.
int asso_set(kv_list* list, int number, const void* data, int flags, int length, int replace,
             std::int16_t* count);

// Finds the association of the number: 1 with its buffer, flags and length (each output
// optional), else 0 with data null, flags and length 0.
int asso_get(kv_list list, int number, void** data, int* flags, int* length);

// Pushes a duplicate (handler mode 1) of every association without the not-copied bit onto *copy;
// an association whose duplicate cannot be made is left out. Answers the number of non-transient
// associations in the copy.
int asso_list_copy(kv_list list, kv_list* copy);

// Hands every buffer to the handler (mode 0), frees the nodes and clears the list; answers 1.
int asso_list_free(kv_list* list);

} // namespace kelvo
