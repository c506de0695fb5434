// The line-and-fill attribute part shared by KV_CIRCLE, KV_RECTANGLE, KV_POLYGON, KV_ARC_PIE,
// KV_ARC_SECTOR, KV_PIXIMAGE and KV_CSPLINE: eight bytes. Width and colour of the line stand in
// the other order than in the line attribute part.
#pragma once

#include "engine/core/elem_ops.h"
#include "engine/core/part_pool.h"

#include <cstdint>

namespace kelvo {

// Allocated from the engine's block pool.
struct kv_fill_attr : kv_pooled {
    std::uint8_t line_type;
    std::uint8_t line_width;
    std::uint8_t line_color;
    std::uint8_t fill_style;
    std::uint8_t fill_index;
    std::uint8_t fill_color;
    std::uint8_t fill_shape;
    std::uint8_t fill_depth;
};

// The rows of the line-and-fill attribute part (a = kv_fill_attr*).
void fillattr_alloc(void** out);
void fillattr_new(void** out, const kv_attribs* record);
void fillattr_get(const void* a, kv_attribs* record);
void fillattr_set(void* a, const kv_attribs* record);
void fillattr_free(void* a);
int fillattr_copy(void* destination, const void* source);
int fillattr_read_bin(void* a, platform::BinaryFile& file, int version);
int fillattr_write_bin(const void* a, platform::BinaryFile& file);
int fillattr_read_asc(void* a, platform::TextFile& file, int version);
int fillattr_write_asc(const void* a, platform::TextFile& file);
void fillattr_change(void* a, int selector, int value);

// The attribute rows of the line-and-fill kind, as a type hands them to attr_column_build.
inline constexpr kv_attr_entries fillattr_entries = {
    &fillattr_alloc,    &fillattr_new,       &fillattr_get,      &fillattr_set,
    &fillattr_free,     &fillattr_copy,      &fillattr_read_bin, &fillattr_write_bin,
    &fillattr_read_asc, &fillattr_write_asc, &fillattr_change};

} // namespace kelvo
