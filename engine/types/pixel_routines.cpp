// Pixel routines of the raster-image element.
#include "engine/types/pixel_routines.h"

#include "platform/base/numeric.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kelvo {

// Both bounds must hold a value beforehand, since each is read first. The two tests are
// independent, so a range started with min above max can take both ends from one value.
void pix_range_extend(std::int32_t value, std::int32_t* min, std::int32_t* max) {
    if (value < *min)
        *min = value;
    if (value > *max)
        *max = value;
}

// The arrays must not overlap: out[0] is written before m[0] is read for out[3].
int pix_matrix_invert(const double m[4], double out[4]) {
    const double det = m[0] * m[3] - m[1] * m[2];
    // The negated comparison also turns away a NaN determinant, which a plain "less than" test
    // would let through.
    if (!(std::fabs(det) >= 1e-6))
        return 0;
    out[0] = m[3] / det;
    out[1] = -m[1] / det;
    out[2] = -m[2] / det;
    out[3] = m[0] / det;
    return 1;
}

std::int64_t pix_packed_row_size(std::int64_t width) {
    return width / 8 + (width % 8 != 0 ? 1 : 0);
}

namespace {

// Products are formed in 64 bits so that large images cannot wrap. A 10 x 3 image needs 2 * 3 = 6
// packed bytes and 30 unpacked ones; a zero size passes and the loops then do nothing.
bool sizes_fit(std::size_t packed, std::size_t bytes, std::int32_t width, std::int32_t height) {
    if (width < 0 || height < 0)
        return false;
    const std::int64_t row = pix_packed_row_size(width);
    return static_cast<std::int64_t>(packed) >= row * height &&
           static_cast<std::int64_t>(bytes) >= std::int64_t{width} * height;
}

} // namespace

int pix_unpack_1bit(std::span<const std::uint8_t> packed, std::span<std::uint8_t> bytes,
                    std::int32_t width, std::int32_t height) {
    if (!sizes_fit(packed.size(), bytes.size(), width, height))
        return 0;
    const auto row = static_cast<std::size_t>(pix_packed_row_size(width));
    std::uint8_t* out = bytes.data();
    for (std::int32_t r = 0; r < height; ++r) {
        // Every row starts on a new byte, so the unused low bits at the end of the previous row
        // are skipped.
        const std::uint8_t* in = packed.data() + static_cast<std::size_t>(r) * row;
        // Column 10 reads byte 10 >> 3 = 1 and shifts by 7 - 2 = 5, the third bit from the top.
        for (std::int32_t c = 0; c < width; ++c)
            *out++ = static_cast<std::uint8_t>((in[c >> 3] >> (7 - (c & 7))) & 1);
    }
    return 1;
}

int pix_pack_1bit(std::span<const std::uint8_t> bytes, std::span<std::uint8_t> packed,
                  std::int32_t width, std::int32_t height) {
    if (!sizes_fit(packed.size(), bytes.size(), width, height))
        return 0;
    const auto row = static_cast<std::size_t>(pix_packed_row_size(width));
    const std::uint8_t* in = bytes.data();
    for (std::int32_t r = 0; r < height; ++r) {
        std::uint8_t* out = packed.data() + static_cast<std::size_t>(r) * row;
        unsigned acc = 0;
        int n = 0;
        for (std::int32_t c = 0; c < width; ++c) {
            acc = (acc << 1) | (*in++ & 1u);
            if (++n == 8) {
                *out++ = static_cast<std::uint8_t>(acc);
                acc = 0;
                n = 0;
            }
        }
        // With width 10 the last two pixels 1, 0 leave acc = 2 and n = 2, stored as 2 << 6 = 0x80.
        if (n > 0)
            *out = static_cast<std::uint8_t>(acc << (8 - n));
    }
    return 1;
}

// 2.5 gives 3 and -2.5 gives -3; NaN fails both tests and gives 0.
std::int32_t pix_round(double value) {
    if (value > 0.0)
        return platform::trunc_sat<std::int32_t>(value + 0.5);
    if (value < 0.0)
        return platform::trunc_sat<std::int32_t>(value - 0.5);
    return 0;
}

void pix_target_box(const double mapping[4], std::int32_t width, std::int32_t height,
                    std::int32_t* out_width, std::int32_t* out_height, std::int32_t* min_x,
                    std::int32_t* min_y) {
    const double a = mapping[0], b = mapping[1], c = mapping[2], d = mapping[3];
    const double w1 = width - 1, h1 = height - 1;
    const double corners[3][2] = {{w1, 0.0}, {0.0, h1}, {w1, h1}};
    // The zeros stand for the mapped corner (0, 0), which is why only three corners are listed.
    // For mapping (0, -1, 1, 0) and a 4 x 3 image, x spans -2..0 and y spans 0..3: a 3 x 4 box at
    // (-2, 0).
    std::int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (const auto& p : corners) {
        pix_range_extend(pix_round(a * p[0] + b * p[1]), &x0, &x1);
        pix_range_extend(pix_round(c * p[0] + d * p[1]), &y0, &y1);
    }
    *min_x = x0;
    *min_y = y0;
    *out_width = platform::trunc_sat<std::int32_t>(static_cast<double>(x1) - x0 + 1);
    *out_height = platform::trunc_sat<std::int32_t>(static_cast<double>(y1) - y0 + 1);
}

std::int64_t pix_aligned_row(std::int64_t width, std::int32_t alignment) {
    const std::int64_t al = alignment < 1 ? 1 : alignment;
    // Width 10 with alignment 4 gives 13 / 4 * 4 = 12; the alignment need not be a power of two.
    return (width + al - 1) / al * al;
}

namespace {

// Source coordinates round with 0 counted as negative: 0.5 off at and below 0, on above.
std::int64_t source_round(double v) {
    const double r = v > 0.0 ? v + 0.5 : v - 0.5;
    // Checked before the cast, which is undefined for values outside the 64-bit range. NaN ends as
    // INT64_MIN, so the caller sees it as outside the image.
    if (!(r > -9.0e18 && r < 9.0e18))
        return r > 0.0 ? INT64_MAX : INT64_MIN;
    return static_cast<std::int64_t>(r);
}

} // namespace

int pix_resample(const double mapping[4], std::span<const std::uint8_t> source, std::int32_t width,
                 std::int32_t height, std::span<std::uint8_t> target, std::int32_t target_width,
                 std::int32_t target_height, std::int32_t min_x, std::int32_t min_y,
                 std::uint8_t fill, std::int32_t alignment) {
    double inv[4];
    if (pix_matrix_invert(mapping, inv) == 0)
        return 0;
    if (width < 0 || height < 0 || target_width < 0 || target_height < 0)
        return 0;
    const std::int64_t source_row = pix_aligned_row(width, alignment);
    const std::int64_t target_row = pix_aligned_row(target_width, alignment);
    if (static_cast<std::int64_t>(source.size()) < source_row * height ||
        static_cast<std::int64_t>(target.size()) < target_row * target_height)
        return 0;
    // Walking the target rather than the source gives each target pixel exactly one value, so
    // enlarging leaves no holes.
    for (std::int32_t r = 0; r < target_height; ++r) {
        std::uint8_t* out = target.data() + static_cast<std::size_t>(r * target_row);
        const double y = static_cast<double>(min_y) + r;
        for (std::int32_t c = 0; c < target_width; ++c) {
            const double x = static_cast<double>(min_x) + c;
            // Under mapping (2, 0, 0, 2), x = 3 maps back to 1.5 and takes source column 2.
            const std::int64_t i = source_round(inv[0] * x + inv[1] * y);
            const std::int64_t j = source_round(inv[2] * x + inv[3] * y);
            out[c] = i >= 0 && i < width && j >= 0 && j < height
                         ? source[static_cast<std::size_t>(j * source_row + i)]
                         : fill;
        }
        // Padding gets 0 and not the fill index; the aligned row is at least target_width, so the
        // length cannot be negative.
        std::memset(out + target_width, 0, static_cast<std::size_t>(target_row - target_width));
    }
    return 1;
}

int pix_palette_nearest(int count, std::span<const std::uint8_t> table, std::uint32_t color) {
    const int red = static_cast<int>(color & 0xff);
    const int green = static_cast<int>((color >> 8) & 0xff);
    const int blue = static_cast<int>((color >> 16) & 0xff);
    int best = 0;
    long best_distance = -1;
    // Stops at count or at the last complete 4-byte entry, whichever comes first.
    for (int k = 0; k < count && static_cast<std::size_t>(k) * 4 + 3 <= table.size(); ++k) {
        const std::uint8_t* e = table.data() + static_cast<std::size_t>(k) * 4;
        // Dividing before squaring makes differences under 4 vanish: 4 and 7 both count as 1, so
        // near colours can tie.
        const long db = std::abs(e[0] - blue) / 4;
        const long dg = std::abs(e[1] - green) / 4;
        const long dr = std::abs(e[2] - red) / 4;
        const long distance = dr * dr + dg * dg + db * db;
        // A negative distance means no entry has been taken yet; the strict comparison keeps the
        // earlier index on a tie.
        if (best_distance < 0 || distance < best_distance) {
            best = k;
            best_distance = distance;
        }
    }
    return best;
}

} // namespace kelvo
