// The line attribute part: three bytes, line type, line colour and line width. The ASCII record
// lists them as type, width, colour.
#include "engine/core/lineattr.h"

#include "engine/core/attr_bytes.h"
#include "engine/core/attribs.h"

#include <new>

namespace kelvo {

namespace {

// The position in this list is the byte offset in kv_line_attr, so the order must follow the order
// of its fields.
constexpr int ATTR_ID[] = {KV_LINE_TYPE, KV_LINE_COLOR, KV_LINE_WIDTH};
// Holds byte offsets, not identifiers: type 1, colour 7 and width 3 are listed as 1, 3, 7.
constexpr int ASC_ORDER[] = {0, 2, 1};
constexpr kv_byte_part_layout LAYOUT = {sizeof(kv_line_attr), ATTR_ID, ASC_ORDER};
// The part is handled as a plain array of three bytes, so neither the base class nor padding may
// add to its size.
static_assert(sizeof(kv_line_attr) == 3);

std::uint8_t* bytes(void* a) {
    return static_cast<std::uint8_t*>(a);
}
const std::uint8_t* bytes(const void* a) {
    return static_cast<const std::uint8_t*>(a);
}

// Colour selectors that reach the line colour of a line part: line colour and dynamics colour.
constexpr int LINE_COLOR_SELECTORS = 2 | 16;

} // namespace

void lineattr_alloc(void** out) {
    *out = new (std::nothrow) kv_line_attr{};
}

void lineattr_new(void** out, const kv_attribs* record) {
    *out = nullptr;
    // Without a record the result stays null, just as after a failed allocation, so callers must
    // check it.
    if (record == nullptr)
        return;
    auto* a = new (std::nothrow) kv_line_attr{};
    if (a != nullptr)
        byte_part_set(bytes(a), LAYOUT, record);
    *out = a;
}

void lineattr_get(const void* a, kv_attribs* record) {
    byte_part_get(bytes(a), LAYOUT, record);
}
void lineattr_set(void* a, const kv_attribs* record) {
    byte_part_set(bytes(a), LAYOUT, record);
}
void lineattr_free(void* a) {
    // The cast restores the type that was allocated; deleting through a void pointer would be
    // undefined.
    delete static_cast<kv_line_attr*>(a);
}

int lineattr_copy(void* destination, const void* source) {
    if (destination == nullptr || source == nullptr)
        return 0;
    *static_cast<kv_line_attr*>(destination) = *static_cast<const kv_line_attr*>(source);
    return 1;
}

// The version is ignored: the three bytes have the same layout in each version.
int lineattr_read_bin(void* a, platform::BinaryFile& file, int) {
    return byte_part_read_bin(bytes(a), LAYOUT, file);
}
int lineattr_write_bin(const void* a, platform::BinaryFile& file) {
    return byte_part_write_bin(bytes(a), LAYOUT, file);
}
int lineattr_read_asc(void* a, platform::TextFile& file, int) {
    return byte_part_read_asc(bytes(a), LAYOUT, file);
}
int lineattr_write_asc(const void* a, platform::TextFile& file) {
    return byte_part_write_asc(bytes(a), LAYOUT, file);
}

void lineattr_change(void* a, int selector, int value) {
    // The mask is 18, so selectors 2, 16 and combinations containing either pass, while 1 changes
    // nothing. The value keeps its low 8 bits: 300 becomes 44.
    if (a != nullptr && (selector & LINE_COLOR_SELECTORS) != 0)
        static_cast<kv_line_attr*>(a)->line_color = static_cast<std::uint8_t>(value);
}

} // namespace kelvo
