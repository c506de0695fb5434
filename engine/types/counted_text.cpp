/*
 * Creates, moves and releases counted byte strings, and carries them to and from binary and ASCII
 * records. Assigning and both readers build a complete new text through make_text and move it into
 * the target as their last step, so a failure on the way leaves the old text intact. The moves
 * pass the buffer on without copying, and clear returns it to the pool.
 */
#include "engine/types/counted_text.h"

#include "engine/core/part_pool.h"
#include "engine/core/tokens.h"
#include "engine/types/type_io.h"
#include "platform/base/binary_file.h"

#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace kelvo {

namespace {

// A text of length bytes (zeros when source is null) and its terminating zero; empty when the
// length is out of range or memory is short.
kv_counted_text make_text(const char* source, std::int32_t length) {
    kv_counted_text made;
    if (!counted_text_length_ok(length))
        return made;
    const auto size = static_cast<std::size_t>(length);
    // Even length 0 takes one byte for the terminator, so null bytes in the result means failure
    // and never an empty text.
    made.bytes = static_cast<char*>(pool_alloc(size + 1));
    if (made.bytes == nullptr)
        return made;
    if (source != nullptr && size > 0)
        std::memcpy(made.bytes, source, size);
    else
        std::memset(made.bytes, 0, size);
    made.bytes[size] = '\0';
    made.length = static_cast<std::int16_t>(length);
    return made;
}

} // namespace

// The source is left with null and 0, so its destructor has nothing to release.
kv_counted_text::kv_counted_text(kv_counted_text&& other) noexcept
    : length(std::exchange(other.length, std::int16_t{0})),
      bytes(std::exchange(other.bytes, nullptr)) {}

kv_counted_text& kv_counted_text::operator=(kv_counted_text&& other) noexcept {
    if (this != &other) {
        // The old buffer goes back before the new one is taken over; the self-check above keeps a
        // text from releasing its own bytes.
        clear();
        length = std::exchange(other.length, std::int16_t{0});
        bytes = std::exchange(other.bytes, nullptr);
    }
    return *this;
}

void kv_counted_text::clear() noexcept {
    // The pool is told the size that was allocated, worked out from length. So length must not be
    // changed apart from the buffer, and is reset only after the release.
    if (bytes != nullptr)
        pool_free(bytes, static_cast<std::size_t>(length) + 1);
    bytes = nullptr;
    length = 0;
}

bool counted_text_assign(kv_counted_text& text, const char* source, std::int32_t length) {
    // The copy is complete before the old buffer is released, so source may even point into text
    // itself.
    kv_counted_text made = make_text(source, length);
    if (made.bytes == nullptr)
        return false;
    text = std::move(made);
    return true;
}

std::string_view counted_text_view(const kv_counted_text& text) {
    if (text.bytes == nullptr || text.length <= 0)
        return {};
    return {text.bytes, static_cast<std::size_t>(text.length)};
}

bool counted_text_read_bin(platform::BinaryFile& file, std::int32_t announced,
                           kv_counted_text& text) {
    // The count is held against the file before allocating, so a false length costs no memory.
    if (!counted_text_length_ok(announced) || !type_count_fits(file, announced, 1))
        return false;
    kv_counted_text made = make_text(nullptr, announced);
    if (made.bytes == nullptr)
        return false;
    if (announced > 0 && !file.read_bytes(made.bytes, static_cast<std::size_t>(announced)))
        return false;
    text = std::move(made);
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
    // For an announced length of 5 up to 6 bytes are requested; getting 4 or 6 is refused alike.
    const std::size_t got = tok_read(file, buffer.get(), size + 1, end);
    if (end || got != size)
        return false;
    kv_counted_text made = make_text(buffer.get(), announced);
    if (made.bytes == nullptr)
        return false;
    text = std::move(made);
    return true;
}

bool counted_text_write_asc(platform::TextFile& file, std::string_view bytes) {
    bool error = false;
    tok_write_quoted(file, bytes, error);
    return !error;
}

} // namespace kelvo
