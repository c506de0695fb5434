// What the line and the line-and-fill attribute parts have in common: a part is a few bytes,
// each the value of one attribute id, stored as the bytes themselves in binary files and as an
// "ap" record of signed 8-bit numbers in ASCII files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {
class BinaryFile;
class TextFile;
} // namespace platform

namespace kelvo {

struct kv_attribs;

// The layout of a byte part: the attribute id of each byte, and the order in which the ASCII
// record lists the bytes.
struct kv_byte_part_layout {
    std::size_t size;
    const int* attr_id;
    const int* asc_order;
};

void byte_part_get(const std::uint8_t* part, const kv_byte_part_layout& layout, kv_attribs* record);
void byte_part_set(std::uint8_t* part, const kv_byte_part_layout& layout, const kv_attribs* record);
// 1, or 0 on a short read (the part is then unchanged).
int byte_part_read_bin(std::uint8_t* part, const kv_byte_part_layout& layout,
                       platform::BinaryFile& file);
// 1, or 0 on a write failure.
int byte_part_write_bin(const std::uint8_t* part, const kv_byte_part_layout& layout,
                        platform::BinaryFile& file);
// Reads "ap" and one number per byte, keeping each number's low 8 bits. 1, or 0 unless the tag
// and every number were read (the part is then unchanged).
int byte_part_read_asc(std::uint8_t* part, const kv_byte_part_layout& layout,
                       platform::TextFile& file);
// Writes "ap" and the bytes as signed 8-bit numbers; 1, or 0 on a stream error.
int byte_part_write_asc(const std::uint8_t* part, const kv_byte_part_layout& layout,
                        platform::TextFile& file);

} // namespace kelvo
