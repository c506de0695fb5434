// The symbol attribute part, the attribute part of KV_SYMBOL and KV_PICTURE: the symbol code
// (which elem_new takes as the element's mask, reading the part's first field) and an info
// text of any length.
#pragma once

#include "engine/core/elem_ops.h"
#include "engine/core/part_pool.h"

#include <cstdint>

namespace kelvo {

struct kv_symattr : kv_pooled {
    std::int32_t code = 0;        // first field: the element's mask
    std::int32_t info_length = 0; // bytes of the info text
    char* info = nullptr;         // info_length bytes and a NUL; null when the length is 0
};

// The attribute rows (see symbol_attr.cpp).
void symattr_new(void** out);
void symattr_init(void** out, const kv_attribs* record);
void symattr_get(const void* a, kv_attribs* record);
void symattr_set(void* a, const kv_attribs* record);
void symattr_free(void* a);
int symattr_read_bin(void* a, platform::BinaryFile& file, int version);
int symattr_write_bin(const void* a, platform::BinaryFile& file);
int symattr_read_asc(void* a, platform::TextFile& file, int version);
int symattr_write_asc(const void* a, platform::TextFile& file);

// Destination := code, length and a copy of the source's text; 1, or 0 when memory is short
// (the destination is then left without text, length 0).
int symattr_copy(void* destination, const void* source);

// The code of a symbol attribute part (0 for null).
std::int32_t symattr_code_get(const void* a);

// The attribute rows both types list in their columns.
inline constexpr kv_attr_entries kv_symattr_entries = {
    .attr_alloc = &symattr_new,
    .attr_new = &symattr_init,
    .attr_get = &symattr_get,
    .attr_set = &symattr_set,
    .attr_free = &symattr_free,
    .attr_copy = &symattr_copy,
    .attr_read_bin = &symattr_read_bin,
    .attr_write_bin = &symattr_write_bin,
    .attr_read_asc = &symattr_read_asc,
    .attr_write_asc = &symattr_write_asc,
};

} // namespace kelvo
