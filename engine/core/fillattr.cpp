// The line-and-fill attribute part: eight bytes, written in ASCII in their own order.
#include "engine/core/fillattr.h"

#include "engine/core/attr_bytes.h"
#include "engine/core/attribs.h"

#include <new>

namespace kelvo {

namespace {

// Each row function takes an untyped pointer to the part, and most of them view it as eight raw
// bytes and hand it to the shared byte-part helpers together with LAYOUT. This table ties each
// byte position to its attribute id, so its order must match the field order of kv_fill_attr.
// Copying and colour changes work on the typed structure instead.
constexpr int ATTR_ID[] = {KV_LINE_TYPE,  KV_LINE_WIDTH, KV_LINE_COLOR, KV_FILL_STYLE,
                           KV_FILL_INDEX, KV_FILL_COLOR, KV_FILL_SHAPE, KV_FILL_DEPTH};
constexpr int ASC_ORDER[] = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr kv_byte_part_layout LAYOUT = {sizeof(kv_fill_attr), ATTR_ID, ASC_ORDER};
// The byte view needs the fields to lie without gaps from offset 0, so the pooled base must stay
// empty and each field one byte wide.
static_assert(sizeof(kv_fill_attr) == 8);

std::uint8_t* bytes(void* a) {
    return static_cast<std::uint8_t*>(a);
}
const std::uint8_t* bytes(const void* a) {
    return static_cast<const std::uint8_t*>(a);
}

// A line-colour change reaches the line colour; a colour change and the dynamics colour reach
// the fill colour.
constexpr int LINE_COLOR_SELECTORS = 2;
constexpr int FILL_COLOR_SELECTORS = 1 | 16;

} // namespace

// The braces zero all eight bytes; a failed allocation hands out null.
void fillattr_alloc(void** out) {
    *out = new (std::nothrow) kv_fill_attr{};
}

void fillattr_new(void** out, const kv_attribs* record) {
    *out = nullptr;
    // Without a record no part is made and the caller gets null, unlike fillattr_alloc, which
    // gives a zeroed one.
    if (record == nullptr)
        return;
    auto* a = new (std::nothrow) kv_fill_attr{};
    if (a != nullptr)
        byte_part_set(bytes(a), LAYOUT, record);
    *out = a;
}

void fillattr_get(const void* a, kv_attribs* record) {
    byte_part_get(bytes(a), LAYOUT, record);
}
void fillattr_set(void* a, const kv_attribs* record) {
    byte_part_set(bytes(a), LAYOUT, record);
}
// The cast is needed for delete to know the type and its deallocation function; null is accepted.
void fillattr_free(void* a) {
    delete static_cast<kv_fill_attr*>(a);
}

int fillattr_copy(void* destination, const void* source) {
    if (destination == nullptr || source == nullptr)
        return 0;
    *static_cast<kv_fill_attr*>(destination) = *static_cast<const kv_fill_attr*>(source);
    return 1;
}

// The version is ignored, as the same layout is read for all of them.
int fillattr_read_bin(void* a, platform::BinaryFile& file, int) {
    return byte_part_read_bin(bytes(a), LAYOUT, file);
}
int fillattr_write_bin(const void* a, platform::BinaryFile& file) {
    return byte_part_write_bin(bytes(a), LAYOUT, file);
}
int fillattr_read_asc(void* a, platform::TextFile& file, int) {
    return byte_part_read_asc(bytes(a), LAYOUT, file);
}
int fillattr_write_asc(const void* a, platform::TextFile& file) {
    return byte_part_write_asc(bytes(a), LAYOUT, file);
}

void fillattr_change(void* a, int selector, int value) {
    if (a == nullptr)
        return;
    auto* p = static_cast<kv_fill_attr*>(a);
    // The two tests are independent: selector 3 sets both colours, 16 sets the fill colour alone
    // and 4 changes nothing. Values are cut to a byte, so 300 is stored as 44.
    if ((selector & LINE_COLOR_SELECTORS) != 0)
        p->line_color = static_cast<std::uint8_t>(value);
    if ((selector & FILL_COLOR_SELECTORS) != 0)
        p->fill_color = static_cast<std::uint8_t>(value);
}

} // namespace kelvo
