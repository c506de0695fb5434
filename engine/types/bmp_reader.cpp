// BMP reader: the file header is dropped, the rest of the file becomes the image block.
#include "engine/types/image_readers.h"

#include "platform/base/binary_file.h"
#include "platform/base/path_resolver.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace kelvo {

namespace {

// Builds the value from the lowest byte up, so the result does not depend on the machine's byte
// order: bytes 36 01 00 00 (hex) give 310. The index is not checked here; the caller must know
// that at + 3 lies inside the span.
std::uint32_t u32_at(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t u16_at(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

void u32_put(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Offsets in the info header.
constexpr std::size_t INFO_WIDTH = 4;
constexpr std::size_t INFO_HEIGHT = 8;
constexpr std::size_t INFO_BIT_COUNT = 14;
constexpr std::size_t INFO_COMPRESSION = 16;
constexpr std::size_t INFO_IMAGE_SIZE = 20;
constexpr std::size_t INFO_COLORS_USED = 32;

} // namespace

bool image_info_get(std::span<const std::uint8_t> block, kv_bitmap_info& info) {
    if (block.size() < KV_BMP_INFO_SIZE)
        return false;
    // Width and height are stored unsigned and reinterpreted as signed, since a negative height is
    // how a file announces top-down rows.
    info.width = static_cast<std::int32_t>(u32_at(block, INFO_WIDTH));
    info.height = static_cast<std::int32_t>(u32_at(block, INFO_HEIGHT));
    info.bit_count = u16_at(block, INFO_BIT_COUNT);
    info.image_size = u32_at(block, INFO_IMAGE_SIZE);
    info.colors_used = u32_at(block, INFO_COLORS_USED);
    return true;
}

// Overwrites the three fields in place, without a size check: the block must hold at least 24
// bytes, the end of the image size field.
void image_info_set_size(std::span<std::uint8_t> block, std::int32_t width, std::int32_t height,
                         std::uint32_t image_size) {
    u32_put(block, INFO_WIDTH, static_cast<std::uint32_t>(width));
    u32_put(block, INFO_HEIGHT, static_cast<std::uint32_t>(height));
    u32_put(block, INFO_IMAGE_SIZE, image_size);
}

std::int64_t image_row_size(std::int64_t width, int bit_count) {
    switch (bit_count) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return 0;
    }
    if (width < 1)
        return 0;
    // Rows are padded to whole 4-byte units. Width 3 at 24 bits is 72 bits: (72 + 31) / 32 gives 3
    // units, so 12 bytes for 9 bytes of pixels.
    return (width * bit_count + 31) / 32 * 4;
}

kv_image image_file_read(std::string_view path, std::int64_t max_size) {
    kv_image out;
    const auto resolved = platform::resolve_existing(path);
    if (!resolved)
        return out;
    auto file = platform::BinaryFile::open(*resolved, platform::BinaryMode::read);
    if (file == nullptr)
        return out;
    const std::int64_t size = file->size();
    // The limit is tested before the allocation, so an oversized file costs no memory.
    if (size <= 0 || size > max_size)
        return out;
    const auto n = static_cast<std::size_t>(size);
    std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[n]);
    if (bytes == nullptr || !file->read_bytes(bytes.get(), n))
        return out;
    // The result is filled only after a complete read; each earlier return hands back an empty
    // image.
    out.bytes = std::move(bytes);
    out.size = n;
    return out;
}

kv_image bmp_decode(std::span<const std::uint8_t> file, std::int32_t* header_size) {
    kv_image out;
    constexpr std::size_t headers = KV_BMP_FILE_HEADER_SIZE + KV_BMP_INFO_SIZE;
    if (file.size() < headers || file[0] != 'B' || file[1] != 'M')
        return out;
    // The size in the header bounds all that follows: bytes of the file beyond it are left out of
    // the block, and a header that claims more than was read is refused.
    const std::uint32_t file_size = u32_at(file, 2);
    const std::uint32_t pixel_offset = u32_at(file, 10);
    if (file_size < headers || file_size > file.size())
        return out;
    const std::span<const std::uint8_t> source =
        file.subspan(KV_BMP_FILE_HEADER_SIZE, file_size - KV_BMP_FILE_HEADER_SIZE);
    // The info header starts with its own size. Other header variants are refused because the
    // field offsets above hold for this layout.
    if (u32_at(source, 0) != KV_BMP_INFO_SIZE)
        return out;
    kv_bitmap_info info;
    image_info_get(source, info);
    const std::int64_t width = info.width;
    // Widened before the negation, because -2147483648 has no positive counterpart in 32 bits. The
    // product with the width below then fits 64 bits too.
    const std::int64_t rows = info.height < 0 ? -std::int64_t{info.height} : info.height;
    if (width < 1 || rows == 0 || width * rows > KV_IMAGE_MAX_PIXELS)
        return out;
    const std::int64_t row_size = image_row_size(width, info.bit_count);
    // A zero row size also stands for an unsupported bit count, so the shift below sees at most
    // 32.
    if (row_size == 0 || u32_at(source, INFO_COMPRESSION) != 0)
        return out;
    // The colour table: the colours in use, else a full table up to 8 bits, none above.
    const std::int64_t table_max = std::int64_t{1} << info.bit_count;
    if (info.colors_used > table_max)
        return out;
    const std::int64_t entries =
        info.colors_used != 0 ? info.colors_used : (info.bit_count <= 8 ? table_max : 0);
    // The stored offset counts from the start of the file, the block starts after the file header.
    // An offset inside that header turns negative here and fails the next test.
    const std::int64_t pixels_at =
        std::int64_t{pixel_offset} - std::int64_t{KV_BMP_FILE_HEADER_SIZE};
    // Pixels may not overlap the colour table nor run past the block. An 8-bit image with no
    // colour count needs 256 entries, so 1024 bytes between header and pixels; a wider gap is
    // accepted.
    if (pixels_at < std::int64_t{KV_BMP_INFO_SIZE} + 4 * entries ||
        pixels_at + row_size * rows > static_cast<std::int64_t>(source.size()))
        return out;

    std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[source.size()]);
    if (block == nullptr)
        return out;
    std::memcpy(block.get(), source.data(), source.size());
    out.bytes = std::move(block);
    out.size = source.size();
    const std::span<std::uint8_t> b = out.span();
    if (info.height < 0) {
        // Top-down rows: reverse them so that the block is bottom-up like every other.
        const auto rs = static_cast<std::size_t>(row_size);
        const auto at = static_cast<std::size_t>(pixels_at);
        // Half the rows are enough, as each swap settles two: with 5 rows, 0 and 4 then 1 and 3
        // change places and row 2 stays. Whole rows move, padding included.
        for (std::int64_t r = 0; r < rows / 2; ++r) {
            std::uint8_t* top = b.data() + at + static_cast<std::size_t>(r) * rs;
            std::uint8_t* bottom = b.data() + at + static_cast<std::size_t>(rows - 1 - r) * rs;
            std::swap_ranges(top, top + rs, bottom);
        }
    }
    // The height is written back positive to match the row order now in the block. The image size
    // field receives the size of the whole block, header and colour table included.
    image_info_set_size(b, info.width, static_cast<std::int32_t>(rows),
                        static_cast<std::uint32_t>(out.size));
    // Set on success alone; after a refusal the caller's variable keeps its value.
    if (header_size != nullptr)
        *header_size = static_cast<std::int32_t>(pixels_at);
    return out;
}

kv_image bmp_read(std::string_view path, std::int32_t* header_size) {
    const kv_image file = image_file_read(path, KV_IMAGE_FILE_MAX);
    if (!file)
        return {};
    return bmp_decode(file.span(), header_size);
}

} // namespace kelvo
