// Byte strings with a 16-bit length, as the text and info elements keep and store them: a buffer
// of length + 1 bytes from the engine's block pool whose last byte is a terminating zero (the
// bytes themselves may hold zeros; the length tells). Lengths run from 0 to 32767, from callers
// and from files alike.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {
class BinaryFile;
class TextFile;
} // namespace platform

namespace kelvo {

inline constexpr std::int32_t KV_TEXT_LENGTH_MAX = 32767;

struct kv_counted_text {
    std::int16_t length = 0;
    char* bytes = nullptr; // length + 1 bytes, or null

    kv_counted_text() = default;
    ~kv_counted_text() { clear(); }
    kv_counted_text(kv_counted_text&& other) noexcept;
    kv_counted_text& operator=(kv_counted_text&& other) noexcept;
    kv_counted_text(const kv_counted_text&) = delete;
    kv_counted_text& operator=(const kv_counted_text&) = delete;

    // Gives the buffer back: no bytes, length 0.
    void clear() noexcept;
};

// Whether a length can be kept (0 to 32767).
constexpr bool counted_text_length_ok(std::int64_t length) {
    return length >= 0 && length <= KV_TEXT_LENGTH_MAX;
}

// Replaces the text by a copy of the bytes. The new buffer is made first: when the length is out
// of range or memory is short the text stays as it was and false is answered.
bool counted_text_assign(kv_counted_text& text, const char* source, std::int32_t length);

// The bytes as a view (empty without a buffer).
std::string_view counted_text_view(const kv_counted_text& text);

// Reads `announced` bytes of a binary payload into `text`. Refused (false, text unchanged) when
// the length is out of range, the file does not hold that many bytes or a read fails.
bool counted_text_read_bin(platform::BinaryFile& file, std::int32_t announced,
                           kv_counted_text& text);

// Reads the quoted token that follows in an ASCII record into `text`, keeping at most
// `announced` bytes; the length becomes what the token delivered. Refused (false, text
// unchanged) when the length is out of range, the input ends before the token or an escape is
// broken.
bool counted_text_read_asc(platform::TextFile& file, std::int32_t announced, kv_counted_text& text);

// Writes the bytes as a quoted token; false on a write failure.
bool counted_text_write_asc(platform::TextFile& file, std::string_view bytes);

} // namespace kelvo
