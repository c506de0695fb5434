// Pixel routines: nearest palette entry, target box, matrix inverse, resampling under a mapping
// and the 1-bit packing.
#include "engine/types/pixel_routines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace kelvo;

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r | g << 8 | b << 16);
}

Bytes table(std::initializer_list<std::uint32_t> colors) {
    Bytes t;
    for (std::uint32_t c : colors) {
        t.push_back(static_cast<std::uint8_t>(c >> 16));
        t.push_back(static_cast<std::uint8_t>(c >> 8));
        t.push_back(static_cast<std::uint8_t>(c));
        t.push_back(0);
    }
    return t;
}

} // namespace

TEST(PixelRoutines, NearestPaletteEntry) {
    const Bytes bw = table({rgb(0, 0, 0), rgb(255, 255, 255)});
    struct Case {
        std::uint32_t color;
        int count;
        int want;
    } cases[] = {
        {rgb(130, 130, 130), 2, 1},
        {rgb(120, 120, 120), 2, 0},
        {rgb(250, 250, 250), 2, 1},
        {rgb(255, 255, 255), 0, 0}, // empty table
    };
    for (const Case& c : cases)
        EXPECT_EQ(pix_palette_nearest(c.count, bw, c.color), c.want) << std::hex << c.color;
    // Channels closer than 4 count as equal: the first such entry wins.
    const Bytes close = table({rgb(10, 10, 10), rgb(12, 12, 12), rgb(11, 11, 11)});
    EXPECT_EQ(pix_palette_nearest(3, close, rgb(11, 11, 11)), 0);
    // A count beyond the table's bytes stops at the table.
    EXPECT_EQ(pix_palette_nearest(200, bw, rgb(255, 255, 255)), 1);
}

TEST(PixelRoutines, TargetBoxOfTheMappedCorners) {
    struct Case {
        double m[4];
        int w, h;
        std::int32_t want_w, want_h, want_x, want_y;
    } cases[] = {
        {{1, 0, 0, 1}, 100, 50, 100, 50, 0, 0},    {{-1, 0, 0, 1}, 100, 50, 100, 50, -99, 0},
        {{0, -1, 1, 0}, 100, 50, 50, 100, -49, 0}, // a quarter turn
        {{0.5, 0, 0, 0.5}, 10, 5, 6, 3, 0, 0},     // 4.5 and 2 round away from zero
        {{-0.5, 0, 0, -0.5}, 10, 5, 6, 3, -5, -2}, // -4.5 becomes -5
        {{1, 0, 0, 1}, 1, 1, 1, 1, 0, 0},          // one pixel
    };
    for (const Case& c : cases) {
        std::int32_t w = 0, h = 0, x = 0, y = 0;
        pix_target_box(c.m, c.w, c.h, &w, &h, &x, &y);
        EXPECT_EQ(w, c.want_w);
        EXPECT_EQ(h, c.want_h);
        EXPECT_EQ(x, c.want_x);
        EXPECT_EQ(y, c.want_y);
    }
}

TEST(PixelRoutines, MatrixInverseRefusesSingularMatrices) {
    const double m[4] = {2, 1, 1, 1};
    double inv[4] = {};
    ASSERT_EQ(pix_matrix_invert(m, inv), 1);
    EXPECT_DOUBLE_EQ(inv[0], 1);
    EXPECT_DOUBLE_EQ(inv[1], -1);
    EXPECT_DOUBLE_EQ(inv[2], -1);
    EXPECT_DOUBLE_EQ(inv[3], 2);
    const double tiny[4] = {1e-4, 0, 0, 1e-3}; // determinant 1e-7
    double untouched[4] = {7, 7, 7, 7};
    EXPECT_EQ(pix_matrix_invert(tiny, untouched), 0);
    EXPECT_EQ(untouched[0], 7);
    const double nan_matrix[4] = {std::nan(""), 0, 0, 1};
    EXPECT_EQ(pix_matrix_invert(nan_matrix, inv), 0);
}

TEST(PixelRoutines, ResamplingAtZeroAndNinetyDegrees) {
    // A 3 x 2 source, rows of 4 bytes (alignment 4): values 1..6, row 0 first.
    const Bytes source = {1, 2, 3, 0, 4, 5, 6, 0};
    const double identity[4] = {1, 0, 0, 1};
    Bytes target(8, 0xEE);
    ASSERT_EQ(pix_resample(identity, source, 3, 2, target, 3, 2, 0, 0, 9, 4), 1);
    EXPECT_EQ(target, source); // padding written as 0
    // A quarter turn: source (i, j) goes to (-j, i); the box is 2 wide, 3 high, from x = -1.
    const double turn[4] = {0, -1, 1, 0};
    std::int32_t w = 0, h = 0, x0 = 0, y0 = 0;
    pix_target_box(turn, 3, 2, &w, &h, &x0, &y0);
    ASSERT_EQ(w, 2);
    ASSERT_EQ(h, 3);
    ASSERT_EQ(x0, -1);
    ASSERT_EQ(y0, 0);
    Bytes turned(4 * 3, 0xEE);
    ASSERT_EQ(pix_resample(turn, source, 3, 2, turned, w, h, x0, y0, 9, 4), 1);
    // Target (c, r) is (x0 + c, r) = (-j, i): column 0 holds source row 1, column 1 row 0.
    const Bytes want = {4, 1, 0, 0, 5, 2, 0, 0, 6, 3, 0, 0};
    EXPECT_EQ(turned, want);
    // Pixels that map outside the source take the fill index.
    Bytes wide(8 * 2, 0xEE);
    ASSERT_EQ(pix_resample(identity, source, 3, 2, wide, 5, 2, -1, 0, 9, 4), 1);
    EXPECT_EQ(wide[0], 9);
    EXPECT_EQ(wide[1], 1);
    EXPECT_EQ(wide[4], 9);
    EXPECT_EQ(wide[5], 0); // padding
    // A singular mapping or a short buffer writes nothing.
    const double flat[4] = {1, 1, 1, 1};
    Bytes kept(8, 0xEE);
    EXPECT_EQ(pix_resample(flat, source, 3, 2, kept, 3, 2, 0, 0, 9, 4), 0);
    EXPECT_EQ(kept, Bytes(8, 0xEE));
    Bytes small(7, 0xEE);
    EXPECT_EQ(pix_resample(identity, source, 3, 2, small, 3, 2, 0, 0, 9, 4), 0);
    EXPECT_EQ(small, Bytes(7, 0xEE));
}

TEST(PixelRoutines, PackAndUnpackOneBitRows) {
    for (int width : {1, 7, 9, 33}) {
        const int height = 3;
        Bytes bytes;
        for (int k = 0; k < width * height; ++k)
            bytes.push_back(static_cast<std::uint8_t>((k * 5 + k / 3) % 3 == 0 ? 1 : 0));
        const auto row = static_cast<std::size_t>(pix_packed_row_size(width));
        EXPECT_EQ(row, static_cast<std::size_t>((width + 7) / 8));
        Bytes packed(row * height, 0xEE);
        ASSERT_EQ(pix_pack_1bit(bytes, packed, width, height), 1);
        // The first pixel is the most significant bit; a partial byte is filled from the top.
        EXPECT_EQ(packed[0] >> 7, bytes[0]);
        if (width % 8 != 0) {
            const int unused = 8 - width % 8;
            EXPECT_EQ(packed[row - 1] & ((1 << unused) - 1), 0) << width;
        }
        Bytes back(bytes.size(), 0xEE);
        ASSERT_EQ(pix_unpack_1bit(packed, back, width, height), 1);
        EXPECT_EQ(back, bytes) << width;
    }
    // Only bit 0 of each byte is packed; buffers too small are refused.
    const Bytes odd = {3, 2, 255, 0, 1, 0, 0, 0, 1};
    Bytes packed(2, 0);
    ASSERT_EQ(pix_pack_1bit(odd, packed, 9, 1), 1);
    EXPECT_EQ(packed[0], 0xA8);
    EXPECT_EQ(packed[1], 0x80);
    Bytes one(1, 0);
    EXPECT_EQ(pix_pack_1bit(odd, one, 9, 1), 0);
    Bytes eight(8, 0);
    EXPECT_EQ(pix_unpack_1bit(packed, eight, 9, 1), 0);
}
