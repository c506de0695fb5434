#include "engine/core/attr_bytes.h"

#include "engine/core/attribs.h"
#include "engine/core/record_word.h"
#include "platform/base/binary_file.h"
#include "platform/base/c_format.h"
#include "platform/base/text_file.h"

#include <cstring>
#include <string>

namespace kelvo {

namespace {

// The largest byte part; reads go through a buffer of this size.
constexpr std::size_t MAX_PART = 16;

} // namespace

void byte_part_get(const std::uint8_t* part, const kv_byte_part_layout& layout,
                   kv_attribs* record) {
    if (part == nullptr || record == nullptr)
        return;
    for (std::size_t i = 0; i < layout.size; ++i)
        record->bytes[layout.attr_id[i]] = part[i];
}

void byte_part_set(std::uint8_t* part, const kv_byte_part_layout& layout,
                   const kv_attribs* record) {
    if (part == nullptr || record == nullptr)
        return;
    for (std::size_t i = 0; i < layout.size; ++i)
        part[i] = record->bytes[layout.attr_id[i]];
}

int byte_part_read_bin(std::uint8_t* part, const kv_byte_part_layout& layout,
                       platform::BinaryFile& file) {
    std::uint8_t b[MAX_PART];
    if (part == nullptr || layout.size > MAX_PART || !file.read_bytes(b, layout.size))
        return 0;
    std::memcpy(part, b, layout.size);
    return 1;
}

int byte_part_write_bin(const std::uint8_t* part, const kv_byte_part_layout& layout,
                        platform::BinaryFile& file) {
    return part != nullptr && file.write_bytes(part, layout.size) ? 1 : 0;
}

int byte_part_read_asc(std::uint8_t* part, const kv_byte_part_layout& layout,
                       platform::TextFile& file) {
    if (part == nullptr || layout.size > MAX_PART || !record_word_is(file, "ap"))
        return 0;
    std::uint8_t b[MAX_PART];
    for (std::size_t i = 0; i < layout.size; ++i) {
        int value = 0;
        if (file.scanf("%d", &value) != 1)
            return 0;
        b[layout.asc_order[i]] = static_cast<std::uint8_t>(value);
    }
    std::memcpy(part, b, layout.size);
    return 1;
}

int byte_part_write_asc(const std::uint8_t* part, const kv_byte_part_layout& layout,
                        platform::TextFile& file) {
    if (part == nullptr)
        return 0;
    std::string line = "ap";
    for (std::size_t i = 0; i < layout.size; ++i)
        platform::format_append(line, " %d", static_cast<std::int8_t>(part[layout.asc_order[i]]));
    line += '\n';
    return file.write(line) ? 1 : 0;
}

} // namespace kelvo
