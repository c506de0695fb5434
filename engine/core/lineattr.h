// The line attribute part shared by KV_GRID, KV_LINE, KV_POLYLINE and KV_ARC: line type, line
// colour index and line width, one byte each. Its change row also serves KV_SCALE.
#pragma once

#include "engine/core/elem_ops.h"
#include "engine/core/part_pool.h"

#include <cstdint>

namespace kelvo {

// Allocated from the engine's block pool.
struct kv_line_attr : kv_pooled {
    std::uint8_t line_type;
    std::uint8_t line_color;
    std::uint8_t line_width;
};

// The rows of the line attribute part (a = kv_line_attr*).
void lineattr_alloc(void** out);
void lineattr_new(void** out, const kv_attribs* record);
void lineattr_get(const void* a, kv_attribs* record);
void lineattr_set(void* a, const kv_attribs* record);
void lineattr_free(void* a);
int lineattr_copy(void* destination, const void* source);
int lineattr_read_bin(void* a, platform::BinaryFile& file, int version);
int lineattr_write_bin(const void* a, platform::BinaryFile& file);
int lineattr_read_asc(void* a, platform::TextFile& file, int version);
int lineattr_write_asc(const void* a, platform::TextFile& file);
void lineattr_change(void* a, int selector, int value);

// The attribute rows of the line kind, as a type hands them to attr_column_build.
inline constexpr kv_attr_entries lineattr_entries = {
    &lineattr_alloc,    &lineattr_new,       &lineattr_get,      &lineattr_set,
    &lineattr_free,     &lineattr_copy,      &lineattr_read_bin, &lineattr_write_bin,
    &lineattr_read_asc, &lineattr_write_asc, &lineattr_change};

} // namespace kelvo
