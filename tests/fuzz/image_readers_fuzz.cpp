// Feeds arbitrary bytes to the BMP and the GIF decoder. A block either decoder answers must be
// consistent (its size field its size, its rows inside it); every pixel byte is then read, so a
// block shorter than it claims is caught by the sanitizers.
#include "engine/types/image_readers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Where the pixel sum goes, so the reads are not optimised away.
volatile unsigned pixel_sum;

void check(const kelvo::kv_image& block, std::int32_t header_size) {
    if (!block)
        return;
    kelvo::kv_bitmap_info info;
    if (!kelvo::image_info_get(block.span(), info) || info.image_size != block.size ||
        info.width < 1 || info.height < 1 || header_size < 40)
        std::abort();
    const std::int64_t row = kelvo::image_row_size(info.width, info.bit_count);
    if (row <= 0 || header_size + row * info.height > static_cast<std::int64_t>(block.size))
        std::abort();
    unsigned sum = 0;
    for (std::size_t k = 0; k < block.size; ++k)
        sum += block.bytes[k];
    pixel_sum = sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::int32_t header_size = 0;
    const kelvo::kv_image bmp = kelvo::bmp_decode(bytes, &header_size);
    check(bmp, header_size);
    header_size = 0;
    const kelvo::kv_image gif = kelvo::gif_decode(bytes, &header_size);
    check(gif, header_size);
    return 0;
}
