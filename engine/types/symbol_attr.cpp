// The symbol attribute part: code, info length and info text, in the binary and compact form
// (i32 code, i32 length, the bytes) and in the ASCII "ap" record (the code, the length and the
// text as a quoted token).
#include "engine/types/symbol_attr.h"

#include "engine/core/attribs.h"
#include "engine/core/attribs_set.h"
#include "engine/core/tokens.h"
#include "engine/types/type_io.h"
#include "platform/base/binary_file.h"
#include "platform/base/text_file.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

namespace kelvo {

static_assert(offsetof(kv_symattr, code) == 0, "elem_new reads the code as the first field");

namespace {

kv_symattr* part(void* a) {
    return static_cast<kv_symattr*>(a);
}
const kv_symattr* part(const void* a) {
    return static_cast<const kv_symattr*>(a);
}

// A buffer of length + 1 bytes with the bytes and a NUL; null when memory is short.
char* text_copy(const char* bytes, std::int32_t length) {
    const auto n = static_cast<std::size_t>(length);
    char* t = new (std::nothrow) char[n + 1];
    if (t == nullptr)
        return nullptr;
    if (bytes != nullptr)
        std::memcpy(t, bytes, n);
    else
        std::memset(t, 0, n);
    t[n] = '\0';
    return t;
}

// Replaces the text by the bytes (none for a length below 1); false when memory is short, the
// part then left without text.
bool text_assign(kv_symattr* a, const char* bytes, std::int32_t length) {
    delete[] a->info;
    a->info = nullptr;
    a->info_length = 0;
    if (length < 1 || bytes == nullptr)
        return true;
    a->info = text_copy(bytes, length);
    if (a->info == nullptr)
        return false;
    a->info_length = length;
    return true;
}

// The part takes over the code and the text read (length bytes, or null).
void take_over(kv_symattr* s, std::int32_t code, std::int32_t length, char* text) {
    delete[] s->info;
    s->code = code;
    s->info_length = text != nullptr ? length : 0;
    s->info = text;
}

// The length written: 0 without text.
std::int32_t stored_length(const kv_symattr* s) {
    return s->info != nullptr && s->info_length > 0 ? s->info_length : 0;
}

// Reads the quoted token into a new buffer and answers it when it delivers exactly `length`
// bytes (a longer or shorter token breaks the record). The buffer grows by doubling and the token
// is read again from its start each time, so what is allocated follows the input, never the length
// alone.
char* info_token_read(platform::TextFile& file, std::int32_t length);

} // namespace

void symattr_new(void** out) {
    type_part_alloc<kv_symattr>(out);
}

void symattr_init(void** out, const kv_attribs* record) {
    *out = nullptr;
    auto* a = new (std::nothrow) kv_symattr{};
    if (a == nullptr)
        return;
    if (record != nullptr) {
        a->code = record->symbol_code;
        if (!text_assign(a, record->symbol_info, record->symbol_info_length)) {
            delete a;
            return;
        }
    }
    *out = a;
}

// The block's text buffer holds 1024 bytes: at most 1023 of the text and a NUL go there, and
// the length handed out is what was copied.
void symattr_get(const void* a, kv_attribs* record) {
    if (record == nullptr)
        return;
    const kv_symattr* s = part(a);
    record->symbol_code = s->code;
    std::int32_t n = s->info_length < KV_SYMBOL_INFO_MAX ? s->info_length : KV_SYMBOL_INFO_MAX;
    if (record->symbol_info == nullptr || s->info == nullptr)
        n = 0;
    if (record->symbol_info != nullptr) {
        if (n > 0)
            std::memcpy(record->symbol_info, s->info, static_cast<std::size_t>(n));
        record->symbol_info[n] = '\0';
    }
    record->symbol_info_length = n;
}

void symattr_set(void* a, const kv_attribs* record) {
    if (record == nullptr)
        return;
    kv_symattr* s = part(a);
    s->code = record->symbol_code;
    text_assign(s, record->symbol_info, record->symbol_info_length);
}

void symattr_free(void* a) {
    if (a == nullptr)
        return;
    delete[] part(a)->info;
    delete part(a);
}

int symattr_read_bin(void* a, platform::BinaryFile& file, int) {
    std::int32_t code = 0;
    std::int32_t length = 0;
    if (!file.read_i32(code) || !file.read_i32(length) || length < 0 ||
        !type_count_fits(file, length, 1))
        return 0;
    char* text = nullptr;
    if (length > 0) {
        text = text_copy(nullptr, length);
        if (text == nullptr || !file.read_bytes(text, static_cast<std::size_t>(length))) {
            delete[] text;
            return 0;
        }
    }
    take_over(part(a), code, length, text);
    return 1;
}

int symattr_write_bin(const void* a, platform::BinaryFile& file) {
    const kv_symattr* s = part(a);
    const std::int32_t length = stored_length(s);
    return file.write_i32(s->code) && file.write_i32(length) &&
                   (length == 0 || file.write_bytes(s->info, static_cast<std::size_t>(length)))
               ? 1
               : 0;
}

namespace {

char* info_token_read(platform::TextFile& file, std::int32_t length) {
    const std::int64_t start = file.tell();
    std::int64_t room = 4096;
    for (;;) {
        // One byte more than the room is read, so a token longer than the length is told apart.
        const std::int64_t n = room < length ? room : length;
        std::unique_ptr<char[]> buffer(text_copy(nullptr, static_cast<std::int32_t>(n + 1)));
        if (buffer == nullptr)
            return nullptr;
        bool end = false;
        const std::size_t got = tok_read(file, buffer.get(), static_cast<std::size_t>(n) + 1, end);
        if (end)
            return nullptr;
        if (n == length)
            return static_cast<std::int64_t>(got) == length ? buffer.release() : nullptr;
        if (static_cast<std::int64_t>(got) <= n || start < 0 || !file.seek(start))
            return nullptr;
        room *= 2;
    }
}

} // namespace

int symattr_read_asc(void* a, platform::TextFile& file, int) {
    std::int32_t code = 0;
    std::int32_t length = 0;
    if (!type_record_open(file, "ap") || !type_read_i32(file, code) ||
        !type_read_i32(file, length) || length < 0)
        return 0;
    char* text = nullptr;
    if (length > 0) {
        text = info_token_read(file, length);
        if (text == nullptr)
            return 0;
    }
    take_over(part(a), code, length, text);
    return 1;
}

int symattr_write_asc(const void* a, platform::TextFile& file) {
    const kv_symattr* s = part(a);
    const std::int32_t length = stored_length(s);
    if (file.printf("ap %d\n   %d ", s->code, length) < 0)
        return 0;
    bool error = false;
    if (length > 0)
        tok_write_quoted(file, {s->info, static_cast<std::size_t>(length)}, error);
    return !error && file.put('\n') ? 1 : 0;
}

int symattr_copy(void* destination, const void* source) {
    kv_symattr* d = part(destination);
    const kv_symattr* s = part(source);
    d->code = s->code;
    return text_assign(d, s->info, s->info_length) ? 1 : 0;
}

std::int32_t symattr_code_get(const void* a) {
    return a != nullptr ? part(a)->code : 0;
}

} // namespace kelvo
