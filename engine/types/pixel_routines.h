// Pixel routines of the raster-image element: 1-bit rows to bytes and back, the box and the
// nearest-neighbour resampling of an image under a linear mapping, the nearest colour-table
// entry.
//
// A mapping (a, b, c, d) sends source pixel (i, j) to (a·i + b·j, c·i + d·j). Buffers are spans;
// a routine whose buffers are too small for the sizes it is given writes nothing and answers 0.
#pragma once

#include <cstdint>
#include <span>

namespace kelvo {

// Lowers *min to value when it is smaller, raises *max when it is larger.
void pix_range_extend(std::int32_t value, std::int32_t* min, std::int32_t* max);

// The inverse of the 2 x 2 matrix m = (a, b, c, d) row by row; 1, or 0 (out untouched) when
// |a·d - b·c| is below 1e-6.
int pix_matrix_invert(const double m[4], double out[4]);

// Bytes of one packed 1-bit row of the width: width / 8 and one more for a remainder.
std::int64_t pix_packed_row_size(std::int64_t width);

// One byte (0 or 1) per pixel from packed rows, most significant bit first; width x height
// bytes out. 1, or 0 when a buffer is too small or a size negative.
int pix_unpack_1bit(std::span<const std::uint8_t> packed, std::span<std::uint8_t> bytes,
                    std::int32_t width, std::int32_t height);

// The reverse: bit 0 of each byte becomes one bit, most significant first, a partial last byte
// shifted up to the most significant bits. 1, or 0 as above.
int pix_pack_1bit(std::span<const std::uint8_t> bytes, std::span<std::uint8_t> packed,
                  std::int32_t width, std::int32_t height);

// Rounds half away from zero (0.5 added to a positive value, subtracted from a negative one,
// then truncated, saturating).
std::int32_t pix_round(double value);

// The box of the mapped corners (0, 0), (W - 1, 0), (0, H - 1) and (W - 1, H - 1), each
// coordinate rounded half away from zero: its lower left and width and height (max - min + 1).
void pix_target_box(const double mapping[4], std::int32_t width, std::int32_t height,
                    std::int32_t* out_width, std::int32_t* out_height, std::int32_t* min_x,
                    std::int32_t* min_y);

// Nearest-neighbour resampling of a one-byte-per-pixel source of W x H (rows of W rounded up to
// the alignment) into a target of target_width x target_height (rows rounded up the same way,
// padding 0): target pixel (c, r) is (min_x + c, min_y + r) mapped back through the inverse;
// pixels that fall outside the source take the fill index. 1; 0 with nothing written when the
// mapping cannot be inverted or a buffer is too small.
int pix_resample(const double mapping[4], std::span<const std::uint8_t> source, std::int32_t width,
                 std::int32_t height, std::span<std::uint8_t> target, std::int32_t target_width,
                 std::int32_t target_height, std::int32_t min_x, std::int32_t min_y,
                 std::uint8_t fill, std::int32_t alignment);

// Bytes of a row of the width rounded up to the alignment (at least 1).
std::int64_t pix_aligned_row(std::int64_t width, std::int32_t alignment);

// The index of the entry of the colour table (blue, green, red, 0 per entry; count entries)
// nearest to the colour 0x00BBGGRR: the sum of the squares of the channel differences divided by
// 4 (truncated); the first of equal entries wins; 0 for an empty table.
int pix_palette_nearest(int count, std::span<const std::uint8_t> table, std::uint32_t color);

} // namespace kelvo
