#include "engine/types/counted_text.h"

#include "engine/core/tokens.h"
#include "engine/types/type_io.h"
#include "platform/base/binary_file.h"

#include <cstring>
#include <new>

namespace kelvo {

std::unique_ptr<char[]> counted_text_buffer(const char* source, std::int32_t length) {
    if (!counted_text_length_ok(length))
        return nullptr;
    const auto size = static_cast<std::size_t>(length);
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size + 1]);
    if (buffer == nullptr)
        return nullptr;
    if (source != nullptr && size > 0)
        std::memcpy(buffer.get(), source, size);
    else
        std::memset(buffer.get(), 0, size);
    buffer[size] = '\0';
    return buffer;
}

bool counted_text_assign(kv_counted_text& text, const char* source, std::int32_t length) {
    std::unique_ptr<char[]> buffer = counted_text_buffer(source, length);
    if (buffer == nullptr)
        return false;
    text.bytes = std::move(buffer);
    text.length = static_cast<std::int16_t>(length);
    return true;
}

std::string_view counted_text_view(const kv_counted_text& text) {
    if (text.bytes == nullptr || text.length <= 0)
        return {};
    return {text.bytes.get(), static_cast<std::size_t>(text.length)};
}

bool counted_text_read_bin(platform::BinaryFile& file, std::int32_t announced,
                           kv_counted_text& text) {
    if (!counted_text_length_ok(announced) || !type_count_fits(file, announced, 1))
        return false;
    std::unique_ptr<char[]> buffer = counted_text_buffer(nullptr, announced);
    if (buffer == nullptr)
        return false;
    if (announced > 0 && !file.read_bytes(buffer.get(), static_cast<std::size_t>(announced)))
        return false;
    text.bytes = std::move(buffer);
    text.length = static_cast<std::int16_t>(announced);
    return true;
}

bool counted_text_read_asc(platform::TextFile& file, std::int32_t announced,
                           kv_counted_text& text) {
    if (!counted_text_length_ok(announced))
        return false;
    // One byte more than announced is read, so a text whose data are longer than its count is
    // told apart from one of the right length; either way a mismatch is a broken record.
    const auto size = static_cast<std::size_t>(announced);
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size + 2]);
    if (buffer == nullptr)
        return false;
    bool end = false;
    const std::size_t got = tok_read(file, buffer.get(), size + 1, end);
    if (end || got != size)
        return false;
    text.bytes = std::move(buffer);
    text.length = static_cast<std::int16_t>(announced);
    return true;
}

bool counted_text_write_asc(platform::TextFile& file, std::string_view bytes) {
    bool error = false;
    tok_write_quoted(file, bytes, error);
    return !error;
}

} // namespace kelvo
