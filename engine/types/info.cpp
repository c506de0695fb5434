// KV_INFO: a named byte string kept with the drawing (application data). It has no geometry, no
// attribute part and no display part (both pointers hold the marker the defaults store); only
// its creating, inquiring, copying and storing rows are its own, every other cell is a shared
// default entry.
//
// Stored forms:
//   ASCII:            "gp" line, "   <length> " and the bytes as one quoted token, line end
//   binary, compact:  i16 length, 2 bytes of padding, the bytes
#include "engine/core/element_types.h"
#include "engine/types/counted_text.h"
#include "engine/types/type_columns.h"
#include "engine/types/type_io.h"
#include "platform/base/binary_file.h"
#include "platform/base/c_format.h"
#include "platform/base/text_file.h"

#include <cstring>

namespace kelvo {

namespace {

// The primitive part: the length and the bytes. A part made by prim_new owns a buffer even
// for length 0; one read from a file with length 0 has none.
using kv_info_prim = kv_counted_text;

kv_info_prim* part(void* p) {
    return static_cast<kv_info_prim*>(p);
}
const kv_info_prim* part(const void* p) {
    return static_cast<const kv_info_prim*>(p);
}

void info_prim_alloc(void** out) {
    type_part_alloc<kv_info_prim>(out);
}

// The second parameter is the length, the second data the bytes; the first ones are not used.
void info_prim_new(void** out, void*, std::uint16_t, std::uint16_t length, const void*,
                   const void* bytes) {
    *out = nullptr;
    if (!counted_text_length_ok(length) || (length > 0 && bytes == nullptr))
        return;
    auto* p = new (std::nothrow) kv_info_prim{};
    if (p == nullptr)
        return;
    if (!counted_text_assign(*p, static_cast<const char*>(bytes), length)) {
        delete p;
        return;
    }
    *out = p;
}

// First parameter 0, second the length; the bytes go to the second buffer, which must hold
// the length.
void info_prim_get(const void* p, std::uint16_t* first, std::uint16_t* second, void*,
                   void* second_buffer) {
    const kv_info_prim* info = part(p);
    if (first != nullptr)
        *first = 0;
    if (second != nullptr)
        *second = static_cast<std::uint16_t>(info->length);
    if (second_buffer != nullptr && info->bytes != nullptr && info->length > 0)
        std::memcpy(second_buffer, info->bytes, static_cast<std::size_t>(info->length));
}

// A null second data changes nothing; so does a length that cannot be kept or a shortage of
// memory (the new buffer is made before the old one goes).
int info_prim_set(void** p_address, std::uint16_t, std::uint16_t length, const void*,
                  const void* bytes) {
    if (bytes == nullptr)
        return 0;
    counted_text_assign(*part(*p_address), static_cast<const char*>(bytes), length);
    return 0;
}

void info_prim_free(void* p) {
    delete part(p);
}

// A length below 1 gives no buffer.
int info_prim_copy(void* destination, const void* source) {
    const kv_info_prim* from = part(source);
    kv_info_prim* to = part(destination);
    if (from->length < 1 || from->bytes == nullptr) {
        to->clear();
        return 1;
    }
    return counted_text_assign(*to, from->bytes, from->length) ? 1 : 0;
}

int info_prim_write_bin(const void* p, platform::BinaryFile& file) {
    const kv_info_prim* info = part(p);
    const std::string_view bytes = counted_text_view(*info);
    return file.write_i16(static_cast<std::int16_t>(bytes.size())) &&
                   type_padding_write(file, 2) != 0 &&
                   (bytes.empty() || file.write_bytes(bytes.data(), bytes.size()))
               ? 1
               : 0;
}

int info_prim_read_bin(void* p, platform::BinaryFile& file, int) {
    std::int16_t length = 0;
    if (!file.read_i16(length) || type_padding_skip(file, 2) == 0 || length < 0)
        return 0;
    kv_info_prim* info = part(p);
    if (length == 0) {
        info->clear();
        return 1;
    }
    return counted_text_read_bin(file, length, *info) ? 1 : 0;
}

int info_prim_write_asc(const void* p, platform::TextFile& file) {
    const std::string_view bytes = counted_text_view(*part(p));
    return file.printf("gp\n   %d ", static_cast<int>(bytes.size())) >= 0 &&
                   counted_text_write_asc(file, bytes) && file.write("\n")
               ? 1
               : 0;
}

int info_prim_read_asc(void* p, platform::TextFile& file, int) {
    std::int32_t length = 0;
    if (!type_record_open(file, "gp") || !type_read_i32(file, length))
        return 0;
    return counted_text_read_asc(file, length, *part(p)) ? 1 : 0;
}

} // namespace

constexpr kv_prim_column kv_info_prim_column =
    prim_column_build(KV_INFO, {
                                   .prim_alloc = &info_prim_alloc,
                                   .prim_new = &info_prim_new,
                                   .prim_get = &info_prim_get,
                                   .prim_set = &info_prim_set,
                                   .prim_free = &info_prim_free,
                                   .prim_copy = &info_prim_copy,
                                   .prim_write_bin = &info_prim_write_bin,
                                   .prim_read_bin = &info_prim_read_bin,
                                   .prim_read_asc = &info_prim_read_asc,
                                   .prim_write_asc = &info_prim_write_asc,
                               });

} // namespace kelvo
