// Readers of BMP and GIF87a image files for raster-image elements.
//
// Both readers answer the same image block: a 40-byte bitmap info header, the colour table
// (blue, green, red, 0 per entry) and the pixel rows bottom row first, each padded to a multiple
// of 4 bytes. The header's image-size field holds the size of the whole block. The header size
// handed out with the block is the offset of the pixels within it.
//
// Each reader opens its file through the path resolver, reads it whole and hands the bytes to
// its decoder, which works on memory only; tests and the fuzz entry point call the decoders
// directly. Every size, offset, count and length in the input is checked against the bytes
// present before it is used; a bad one refuses the file (an empty block).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace kelvo {

// An owned image block; empty (null bytes, size 0) when a reader refused its input.
struct kv_image {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;

    explicit operator bool() const { return bytes != nullptr; }
    std::span<std::uint8_t> span() { return {bytes.get(), size}; }
    std::span<const std::uint8_t> span() const { return {bytes.get(), size}; }
};

// Fields of the 40-byte info header at the start of a block (little-endian).
inline constexpr std::size_t KV_BMP_INFO_SIZE = 40;
inline constexpr std::size_t KV_BMP_FILE_HEADER_SIZE = 14;

struct kv_bitmap_info {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bit_count = 0;
    std::uint32_t image_size = 0;
    std::uint32_t colors_used = 0;
};

// Reads the fields of the info header that opens the block; false when the block is shorter.
bool image_info_get(std::span<const std::uint8_t> block, kv_bitmap_info& info);
// Rewrites width, height and image size of the info header (the block must hold one).
void image_info_set_size(std::span<std::uint8_t> block, std::int32_t width, std::int32_t height,
                         std::uint32_t image_size);

// Bytes of one pixel row of the width at the bit depth, padded to 4 bytes; 0 for a width below 1
// or an unsupported depth.
std::int64_t image_row_size(std::int64_t width, int bit_count);

// Largest number of pixels a reader accepts (width x height).
inline constexpr std::int64_t KV_IMAGE_MAX_PIXELS = std::int64_t{1} << 26;
// Largest image file read: the pixels of the largest accepted image at 32 bits and some room.
inline constexpr std::int64_t KV_IMAGE_FILE_MAX = KV_IMAGE_MAX_PIXELS * 4 + (std::int64_t{1} << 20);

// ---- BMP --------------------------------------------------------------------------------------

// Decodes a BMP file held in memory: "BM", a file size from 54 to the bytes present, a 40-byte
// info header, width at least 1, height not 0, at most KV_IMAGE_MAX_PIXELS pixels, 1, 4, 8, 16,
// 24 or 32 bits per pixel, no compression, at most 2^bits colours in use, a pixel offset behind
// the colour table and every row inside the block. A top-down file (negative height) comes back
// bottom-up with a positive height. *header_size receives the pixel offset within the block.
kv_image bmp_decode(std::span<const std::uint8_t> file, std::int32_t* header_size);

// Reads and decodes the BMP file the engine path names; an empty block when it cannot be read.
kv_image bmp_read(std::string_view path, std::int32_t* header_size);

// ---- GIF --------------------------------------------------------------------------------------

// The state of one GIF decode, owned by the caller of the two routines below.
struct kv_gif_decoder {
    // LZW input: the concatenated data sub-blocks.
    std::span<const std::uint8_t> data;
    std::size_t bit_position = 0;
    int code_width = 0; // bits of the next code, up to 12
    // Interlaced output: the current column, row and pass.
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t column = 0;
    std::int32_t row = 0;
    int pass = 0;
};

// The next LZW code of the decode (least-significant bit first, code_width bits); -1 when the
// data ends first.
int gif_code_next(kv_gif_decoder& decoder);

// Stores one pixel at the current column of the current interlaced row of the index area (one
// byte per pixel, top row first, width bytes per row) and advances column, row and pass through
// the four passes (rows 0, 8, 16, ...; 4, 12, ...; 2, 6, ...; 1, 3, 5, ...). Pixels that fall
// after the last pass are dropped; false then.
bool gif_pixel_put_interlaced(kv_gif_decoder& decoder, std::uint8_t index,
                              std::span<std::uint8_t> pixels);

// Decodes a GIF87a file held in memory into an image block of 1 bit per pixel (both colour
// tables of at most 2 entries; colour table of 2) or 8 bits per pixel (colour table of 256, the
// entries the file lacks black). Refused: another signature, a nonzero pixel aspect byte, a
// colour table or extension that runs past the end, a block other than an image descriptor after
// the extensions, a width or height of 0, more than KV_IMAGE_MAX_PIXELS pixels, a minimum code
// size outside 1..8, and a file without a global colour table whose table size field is not 1
// bit. Bad or missing LZW data ends decoding; the pixels not produced are 0.
kv_image gif_decode(std::span<const std::uint8_t> file, std::int32_t* header_size);

// Reads and decodes the GIF file the engine path names; an empty block when it cannot be read.
kv_image gif_read(std::string_view path, std::int32_t* header_size);

// The whole file the engine path names (resolved through the path resolver) in an owned buffer;
// an empty block when it cannot be opened or read or is larger than max_size.
kv_image image_file_read(std::string_view path, std::int64_t max_size);

} // namespace kelvo
