/*
 * Moves the few bytes of an attribute part between the attribute record, binary files and ASCII
 * files. The layout drives the loops: attr_id tells which record byte belongs to a part byte,
 * asc_order which part byte stands at a place of the ASCII record. No state is kept between calls,
 * and the readers fill a local buffer first, so that a failed read cannot leave a half-changed
 * part.
 */
#include "engine/core/attr_bytes.h"

#include "engine/core/attribs.h"
#include "engine/core/klv_numbers.h"
#include "engine/core/record_word.h"
#include "platform/base/binary_file.h"
#include "platform/base/text_file.h"

#include <cstring>
#include <limits>
#include <string_view>

namespace kelvo {

namespace {

// The largest byte part; reads go through a buffer of this size.
constexpr std::size_t MAX_PART = 16;

} // namespace

void byte_part_get(const std::uint8_t* part, const kv_byte_part_layout& layout,
                   kv_attribs* record) {
    if (part == nullptr || record == nullptr)
        return;
    // The ids index record->bytes directly and are not checked, so a layout may hold only ids
    // below KV_ATTRIBS_BYTES.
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
        // What "%d" takes: a number that fits an int, its low byte kept.
        std::int64_t value = 0;
        if (!klv_read_integer_in(file, std::numeric_limits<int>::min(),
                                 std::numeric_limits<int>::max(), value))
            return 0;
        // Number i belongs to part byte asc_order[i]. The order has to name each index below size
        // once, or a byte of b would be copied unset.
        b[layout.asc_order[i]] = static_cast<std::uint8_t>(value);
    }
    std::memcpy(part, b, layout.size);
    return 1;
}

int byte_part_write_asc(const std::uint8_t* part, const kv_byte_part_layout& layout,
                        platform::TextFile& file) {
    if (part == nullptr)
        return 0;
    if (layout.size > MAX_PART)
        return 0;
    // "ap", then " %d" of each byte as a signed byte.
    char line[2 + MAX_PART * 5 + KV_NUMBER_ROOM];
    char* p = line;
    *p++ = 'a';
    *p++ = 'p';
    for (std::size_t i = 0; i < layout.size; ++i) {
        *p++ = ' ';
        // A byte of 200 is written as -56; reading keeps the low 8 bits of -56, which is 200
        // again.
        p = klv_put_integer(p, static_cast<std::int8_t>(part[layout.asc_order[i]]));
    }
    *p++ = '\n';
    return file.write(std::string_view(line, static_cast<std::size_t>(p - line))) ? 1 : 0;
}

} // namespace kelvo
