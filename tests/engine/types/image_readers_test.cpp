// BMP and GIF readers: images written by the test helpers decode to the same pixels, refusals,
// and corrupt files (every truncation, patched header fields) that never read outside the input.
#include "engine/types/image_readers.h"
#include "image_files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace kelvo;
using namespace velmar_test;

namespace {

// Red spreads over 0 to 255, green is the index and blue falls from 255, so no two entries are
// alike and swapped channels are noticed. The inner condition keeps n = 1 from dividing by zero.
std::vector<Rgb> grey_palette(int n) {
    std::vector<Rgb> p;
    for (int k = 0; k < n; ++k)
        p.push_back({static_cast<std::uint8_t>(k * 255 / (n > 1 ? n - 1 : 1)),
                     static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(255 - k)});
    return p;
}

// The index at (x, y), top row first, of a decoded block of 1 or 8 bits.
int pixel(const kv_image& im, std::int32_t header_size, int x, int y) {
    kv_bitmap_info info;
    EXPECT_TRUE(image_info_get(im.span(), info));
    // The stored row length includes padding, so it can be larger than the width in bytes and has
    // to come from image_row_size.
    const std::int64_t row = image_row_size(info.width, info.bit_count);
    // Rows are stored bottom-up: y 0 is the last row in memory, at (height - 1) * row after the
    // header and colour table.
    const std::uint8_t* r = im.bytes.get() + header_size + (info.height - 1 - y) * row;
    if (info.bit_count == 8)
        return r[x];
    // The leftmost pixel sits in the highest bit. For x = 10 this is byte 1, shifted right by 5.
    return (r[x / 8] >> (7 - x % 8)) & 1;
}

// Every pixel of the block against the image (indices masked to the depth).
void expect_pixels(const kv_image& im, std::int32_t header_size, const IndexImage& want) {
    kv_bitmap_info info;
    ASSERT_TRUE(image_info_get(im.span(), info));
    // The sizes are asserted before the loops, since pixel() does not check its coordinates and a
    // smaller block would be read past its end.
    ASSERT_EQ(info.width, want.width);
    ASSERT_EQ(info.height, want.height);
    const int mask = info.bit_count == 1 ? 1 : 0xff;
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x)
            ASSERT_EQ(pixel(im, header_size, x, y), want.at(x, y) & mask) << x << "," << y;
}

// A block is consistent when its size field is its size and its rows lie inside it.
void expect_consistent(const kv_image& im, std::int32_t header_size) {
    // No image is a valid answer to corrupt input, so an empty block passes; a test that needs an
    // image has to assert that itself.
    if (!im)
        return;
    kv_bitmap_info info;
    ASSERT_TRUE(image_info_get(im.span(), info));
    EXPECT_EQ(info.image_size, im.size);
    EXPECT_GE(info.width, 1);
    EXPECT_GE(info.height, 1);
    // 40 bytes is the plain bitmap info header, so pixels can never start earlier than that.
    EXPECT_GE(header_size, 40);
    // Row length times height is worked out in 64 bits, so large dimensions cannot wrap round and
    // pass the comparison by accident.
    const std::int64_t row = image_row_size(info.width, info.bit_count);
    EXPECT_GT(row, 0);
    EXPECT_LE(header_size + row * info.height, static_cast<std::int64_t>(im.size));
}

// Gives both decoders the same signature, which the function pointer in the truncation test's
// fixtures needs.
kv_image decode_bmp(const Bytes& b, std::int32_t* hs) {
    return bmp_decode(b, hs);
}
kv_image decode_gif(const Bytes& b, std::int32_t* hs) {
    return gif_decode(b, hs);
}

} // namespace

// ---- BMP ----------------------------------------------------------------------------------------

TEST(BmpReader, OneAndEightBitFilesKeepTheirPixelsAndHeaderSize) {
    struct Case {
        int bits;
        int colors;
        int width;
    } cases[] = {{1, 2, 13}, {8, 256, 7}, {8, 5, 33}, {4, 16, 9}};
    for (const Case& c : cases) {
        const IndexImage im = index_pattern(c.width, 6, c.colors);
        const Bytes file = bmp_file(im, c.bits, grey_palette(c.colors));
        std::int32_t hs = -1;
        const kv_image block = bmp_decode(file, &hs);
        ASSERT_TRUE(block) << c.bits << " bits";
        // 5 colours give 40 + 20 = 60, so the table has the length used in the file and is not
        // widened to 256 entries.
        EXPECT_EQ(hs, 40 + 4 * c.colors);
        // The block is the file without its 14-byte file header, so the colour table at byte 54 of
        // the file is found at byte 40 of the block.
        EXPECT_EQ(block.size, file.size() - 14);
        EXPECT_EQ(0, std::memcmp(block.bytes.get() + 40, file.data() + 54, 4 * c.colors));
        expect_consistent(block, hs);
        // pixel() reads blocks of 1 or 8 bits, so the 4-bit case is checked for its sizes and
        // colour table alone.
        if (c.bits != 4)
            expect_pixels(block, hs, im);
    }
}

TEST(BmpReader, TopDownFileEqualsItsBottomUpTwin) {
    // 24 bits is included because its rows hold colours instead of indices, and they have to be
    // turned over just the same.
    for (int bits : {1, 8, 24}) {
        const IndexImage im = index_pattern(11, 7, bits == 1 ? 2 : 200);
        const auto palette = grey_palette(bits == 1 ? 2 : 200);
        std::int32_t hs1 = 0, hs2 = 0;
        const kv_image up = bmp_decode(bmp_file(im, bits, palette), &hs1);
        const kv_image down = bmp_decode(bmp_file(im, bits, palette, true), &hs2);
        ASSERT_TRUE(up && down);
        EXPECT_EQ(hs1, hs2);
        ASSERT_EQ(up.size, down.size);
        // The comparison covers the header too, so after decoding nothing tells that a file was
        // stored top-down: its height must have the same sign as its twin's.
        EXPECT_EQ(0, std::memcmp(up.bytes.get(), down.bytes.get(), up.size)) << bits;
    }
}

TEST(BmpReader, ReadsFilesThroughThePathResolver) {
    TempDir dir;
    const IndexImage im = index_pattern(5, 4, 256);
    // The file is stored as Door.BMP and asked for as door.bmp, so the read succeeds only if
    // letter case is resolved.
    write_bytes(dir / "Door.BMP", bmp_file(im, 8, grey_palette(256)));
    std::int32_t hs = 0;
    const kv_image block = bmp_read((dir.path() / "door.bmp").string(), &hs);
    ASSERT_TRUE(block);
    expect_pixels(block, hs, im);
    EXPECT_FALSE(bmp_read((dir.path() / "missing.bmp").string(), &hs));
    // The file is found this time, so the empty answer comes from the GIF reader refusing BMP
    // content.
    EXPECT_FALSE(gif_read((dir.path() / "door.bmp").string(), &hs));
}

TEST(BmpReader, PatchedHeaderFieldsAreRefused) {
    const IndexImage im = index_pattern(9, 5, 16);
    // 9 pixels take 12 bytes a row, so the 5 rows need 60 bytes after 54 bytes of headers and 64
    // of colour table. The patched values below are judged against these sizes.
    const Bytes good = bmp_file(im, 8, grey_palette(16));
    struct Patch {
        const char* what;
        std::size_t at;
        int width; // 2 or 4 bytes
        // Several values sit right beside a limit: 53 is one below the 54 bytes of headers, 257
        // one above what 8 bits can index, 6 rows need 72 bytes where 60 exist, and 54 + 4 * 15
        // cuts off the last of 16 colours.
        std::uint32_t value;
    } patches[] = {
        {"type", 0, 2, 'B' | 'A' << 8},
        {"file size below the headers", BMP_FILE_SIZE, 4, 53},
        {"file size past the end", BMP_FILE_SIZE, 4, static_cast<std::uint32_t>(good.size() + 1)},
        {"core header", BMP_INFO_SIZE, 4, 12},
        {"later header", BMP_INFO_SIZE, 4, 124},
        {"width 0", BMP_WIDTH, 4, 0},
        {"negative width", BMP_WIDTH, 4, 0xFFFFFFF7u},
        {"height 0", BMP_HEIGHT, 4, 0},
        {"too many pixels", BMP_HEIGHT, 4, 0x7FFFFFFFu},
        {"most negative height", BMP_HEIGHT, 4, 0x80000000u},
        {"rows past the block", BMP_HEIGHT, 4, 6},
        {"bit count 2", BMP_BIT_COUNT, 2, 2},
        {"bit count 0", BMP_BIT_COUNT, 2, 0},
        {"bit count 24 with more rows than bytes", BMP_BIT_COUNT, 2, 24},
        {"compression", BMP_COMPRESSION, 4, 1},
        {"colours used beyond the depth", BMP_COLORS_USED, 4, 257},
        {"pixel offset inside the table", BMP_PIXEL_OFFSET, 4, 54 + 4 * 15},
        {"pixel offset past the end", BMP_PIXEL_OFFSET, 4, 0xFFFFFFF0u},
    };
    for (const Patch& p : patches) {
        // A fresh copy for each patch, so a refusal comes from that one field.
        Bytes b = good;
        if (p.width == 2)
            set_u16(b, p.at, p.value);
        else
            set_u32(b, p.at, p.value);
        std::int32_t hs = 0;
        EXPECT_FALSE(bmp_decode(b, &hs)) << p.what;
    }
    // A file-size field below the file's length takes only that much: the rows must still fit.
    Bytes shorter = good;
    // One byte less than the rows need, although the byte is there in memory: the declared size
    // counts and the last row no longer fits.
    set_u32(shorter, BMP_FILE_SIZE, static_cast<std::uint32_t>(good.size() - 1));
    std::int32_t hs = 0;
    EXPECT_FALSE(bmp_decode(shorter, &hs));
    Bytes longer = good;
    // The extra bytes lie beyond the declared size and must not enter the block, so its size stays
    // that of the good file less 14.
    longer.resize(good.size() + 20, 0xAB);
    const kv_image block = bmp_decode(longer, &hs);
    ASSERT_TRUE(block);
    EXPECT_EQ(block.size, good.size() - 14);
}

// ---- GIF ----------------------------------------------------------------------------------------

TEST(GifReader, PlainFilesDecodeToTheirPixels) {
    struct Case {
        const char* what;
        // The code size is given apart from the table bits because the two may differ: the first
        // case has a 1-bit table and codes that start from size 2.
        int width, height, colors, global_bits, min_code_size, clear_after;
        bool extension;
    } cases[] = {
        {"two colours, 1 bit", 13, 5, 2, 1, 2, 0, false},
        {"minimum code size 1", 9, 4, 2, 1, 1, 0, false},
        {"256 colours", 17, 9, 256, 8, 8, 0, true},
        {"mid-stream clear codes", 20, 8, 16, 4, 4, 5, false},
        {"one pixel", 1, 1, 2, 1, 2, 0, false},
    };
    for (const Case& c : cases) {
        const IndexImage im = index_pattern(c.width, c.height, c.colors);
        GifLayout layout;
        layout.global_bits = c.global_bits;
        layout.min_code_size = c.min_code_size;
        layout.clear_after = c.clear_after;
        layout.extension = c.extension;
        std::int32_t hs = 0;
        const kv_image block = gif_decode(gif_file(im, layout), &hs);
        ASSERT_TRUE(block) << c.what;
        kv_bitmap_info info;
        image_info_get(block.span(), info);
        // Only two depths come out: a 1-bit table gives a 1-bit block, larger tables give 8 bits
        // with a full table of 256 entries. So 4 table bits still mean a header size of 40 + 1024.
        EXPECT_EQ(info.bit_count, c.global_bits == 1 ? 1 : 8) << c.what;
        EXPECT_EQ(hs, 40 + 4 * (c.global_bits == 1 ? 2 : 256)) << c.what;
        expect_consistent(block, hs);
        expect_pixels(block, hs, im);
    }
}

TEST(GifReader, CodeTableGrowsToTwelveBitsAndStartsOverAtTheClearCode) {
    // Noise has few repeated runs, so the table fills quickly; a regular pattern of this size
    // would need far fewer codes.
    const IndexImage im = index_noise(160, 120, 256, 7);
    GifLayout layout;
    layout.global_bits = 8;
    layout.min_code_size = 8;
    const Bytes file = gif_file(im, layout);
    // With about 800 bytes of headers and colours taken off, the remaining 7,200 hold more than
    // 4,700 codes even at 12 bits each, while 12 bits can number only 4,096.
    ASSERT_GT(file.size(), 8000u); // enough codes to fill the table more than once
    std::int32_t hs = 0;
    const kv_image block = gif_decode(file, &hs);
    ASSERT_TRUE(block);
    expect_pixels(block, hs, im);
}

TEST(GifReader, FourBitScreenGivesAnEightBitImageWithABlackRest) {
    const IndexImage im = index_pattern(6, 3, 16);
    GifLayout layout;
    layout.global_bits = 4;
    layout.min_code_size = 4;
    std::int32_t hs = 0;
    const Bytes file = gif_file(im, layout);
    const kv_image block = gif_decode(file, &hs);
    ASSERT_TRUE(block);
    EXPECT_EQ(hs, 40 + 4 * 256);
    // The block keeps blue, green, red and a zero byte for each colour, while the file keeps red,
    // green and blue, starting after 13 bytes of signature and screen description. The loop
    // therefore compares the channels crosswise.
    const std::uint8_t* table = block.bytes.get() + 40;
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(table[4 * k + 2], file[13 + 3 * k]);     // red
        EXPECT_EQ(table[4 * k + 1], file[13 + 3 * k + 1]); // green
        EXPECT_EQ(table[4 * k + 0], file[13 + 3 * k + 2]); // blue
        EXPECT_EQ(table[4 * k + 3], 0);
    }
    // Entries 16 to 255 have no colour in the file, so they must be cleared and not left with
    // whatever the memory held.
    for (int k = 16 * 4; k < 256 * 4; ++k)
        ASSERT_EQ(table[k], 0) << k;
}

TEST(GifReader, InterlacedTenRowsEqualTheirPlainTwin) {
    const IndexImage im = index_pattern(7, 10, 16);
    GifLayout layout;
    layout.global_bits = 4;
    layout.min_code_size = 4;
    std::int32_t hs1 = 0, hs2 = 0;
    const kv_image plain = gif_decode(gif_file(im, layout), &hs1);
    // The one setting that changes between the two files, so a difference in the blocks comes from
    // the row order.
    layout.interlaced = true;
    const kv_image laced = gif_decode(gif_file(im, layout), &hs2);
    ASSERT_TRUE(plain && laced);
    ASSERT_EQ(plain.size, laced.size);
    // Padding bytes are compared as well, so they must be set the same way in both paths.
    EXPECT_EQ(0, std::memcmp(plain.bytes.get(), laced.bytes.get(), plain.size));
    expect_pixels(laced, hs2, im);
}

TEST(GifReader, InterlacedRowsComeInTheFourPasses) {
    // Filled with 0xFF, a value that is not put below, so a row that was skipped keeps it and is
    // noticed.
    Bytes area(10, 0xFF);
    kv_gif_decoder dec;
    // With a width of 1 each pixel is a row of its own, so the position of a value in the area is
    // its row number.
    dec.width = 1;
    dec.height = 10;
    for (int k = 0; k < 10; ++k)
        EXPECT_TRUE(gif_pixel_put_interlaced(dec, static_cast<std::uint8_t>(k), area));
    // Pixel k went to the k-th row of the order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    const int order[10] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(area[static_cast<std::size_t>(order[k])], k);
    EXPECT_FALSE(gif_pixel_put_interlaced(dec, 99, area)); // past the last pass: dropped
}

TEST(GifReader, OneBitGlobalTableWithAnEightBitLocalTableGivesEightBits) {
    const IndexImage im = index_pattern(10, 6, 64);
    GifLayout layout;
    layout.global_bits = 1;
    layout.global_colors = {{1, 2, 3}, {4, 5, 6}};
    layout.local = true;
    layout.local_bits = 8;
    // One local colour is enough, since the check below looks at entry 0, where the global table
    // would have given (1, 2, 3).
    layout.local_colors = {{200, 100, 50}};
    layout.min_code_size = 8;
    std::int32_t hs = 0;
    const kv_image block = gif_decode(gif_file(im, layout), &hs);
    ASSERT_TRUE(block);
    kv_bitmap_info info;
    image_info_get(block.span(), info);
    // The depth follows the table in use: the global one alone would give 1 bit, which could not
    // hold 64 indices.
    EXPECT_EQ(info.bit_count, 8);
    EXPECT_EQ(hs, 40 + 4 * 256);
    const std::uint8_t* table = block.bytes.get() + 40;
    EXPECT_EQ(table[0], 50); // the local entry replaced the global one: blue, green, red
    EXPECT_EQ(table[1], 100);
    EXPECT_EQ(table[2], 200);
    expect_pixels(block, hs, im);
}

TEST(GifReader, RefusesOtherSignaturesAspectAndBlocks) {
    const IndexImage im = index_pattern(5, 5, 4);
    GifLayout good;
    good.global_bits = 2;
    std::int32_t hs = 0;
    // The unchanged layout must decode first, otherwise the refusals below would prove nothing.
    ASSERT_TRUE(gif_decode(gif_file(im, good), &hs));
    struct Case {
        const char* what;
        GifLayout layout;
    } cases[] = {
        {"GIF89a",
         [&] {
             GifLayout s = good;
             s.signature = "GIF89a";
             return s;
         }()},
        {"aspect byte",
         [&] {
             GifLayout s = good;
             s.aspect = 49;
             return s;
         }()},
        {"not an image descriptor",
         [&] {
             GifLayout s = good;
             s.separator = 0x3B;
             return s;
         }()},
        {"no global table with 2 bits",
         [&] {
             GifLayout s = good;
             s.global = false;
             return s;
         }()},
        {"code size 0",
         [&] {
             GifLayout s = good;
             s.min_code_size = 0;
             return s;
         }()},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(gif_decode(gif_file(im, c.layout), &hs)) << c.what;
    // Code size 9 and 12: the byte is patched, since the encoder cannot write them.
    Bytes b = gif_file(im, good);
    // 13 bytes of header, 4 colours of 3 bytes and a 10-byte image descriptor put the code size at
    // offset 35. The check below catches a change in the helper's layout before a wrong byte is
    // patched.
    const std::size_t code_size_at = 13 + 3 * 4 + 10;
    ASSERT_EQ(b[code_size_at], 2);
    for (std::uint8_t size : {9, 12}) {
        b[code_size_at] = size;
        // A GIF code size above 8 is refused outright, and no partly decoded image is returned.
        EXPECT_FALSE(gif_decode(b, &hs)) << int{size};
    }
}

TEST(GifReader, BadOrMissingDataEndsDecodingWithTheRestZero) {
    const IndexImage im = index_pattern(40, 10, 16);
    GifLayout layout;
    layout.global_bits = 4;
    layout.min_code_size = 4;
    Bytes file = gif_file(im, layout);
    // Cut inside the data: what was decoded stays, the rest is 0.
    Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() / 2));
    std::int32_t hs = 0;
    const kv_image block = gif_decode(cut, &hs);
    ASSERT_TRUE(block);
    // The second pixel is decoded long before the cut and must be right, while the last pixel of
    // the last row is never reached.
    EXPECT_EQ(pixel(block, hs, 1, 0), im.at(1, 0));
    EXPECT_EQ(pixel(block, hs, 39, 9), 0);
    // Without an end code the decode stops at the last pixel.
    layout.end_code = false;
    const kv_image no_end = gif_decode(gif_file(im, layout), &hs);
    ASSERT_TRUE(no_end);
    expect_pixels(no_end, hs, im);
    // A first code above the next free one ends decoding at once.
    const IndexImage tiny = index_pattern(3, 1, 4);
    GifLayout s2;
    s2.global_bits = 2;
    Bytes bad = gif_file(tiny, s2);
    // Offset 37: the code size byte is at 35 and the length of the first data block at 36.
    const std::size_t data_at = 13 + 3 * 4 + 10 + 2; // code size, block length, then codes
    // Codes are packed from the low bits up: 0x7C is 01111100, so the lowest three bits are 100,
    // or 4, and the next three are 111, or 7. After a clear the next free code is 6, because 4 and
    // 5 are taken by clear and end.
    bad[data_at] = 0x7C;                             // clear (4), then code 7 of 3 bits
    const kv_image zero = gif_decode(bad, &hs);
    // Broken codes do not refuse the file: the header and table were sound, so an image comes back
    // with its pixels at 0.
    ASSERT_TRUE(zero);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(pixel(zero, hs, x, 0), 0);
}

// ---- Corrupt files ------------------------------------------------------------------------------

TEST(ImageReaders, EveryTruncationAnswersNothingOrAConsistentBlock) {
    struct Fixture {
        const char* what;
        Bytes file;
        // A plain pointer, so BMP and GIF fixtures can share one loop.
        kv_image (*decode)(const Bytes&, std::int32_t*);
    };
    // Interlacing, an extension block and a small table together give the cuts more kinds of
    // places to fall than a plain file would.
    GifLayout laced;
    laced.global_bits = 3;
    laced.min_code_size = 3;
    laced.interlaced = true;
    laced.extension = true;
    GifLayout local;
    local.local = true;
    local.local_bits = 8;
    local.min_code_size = 8;
    const Fixture fixtures[] = {
        {"bmp 1", bmp_file(index_pattern(19, 7, 2), 1, grey_palette(2)), decode_bmp},
        {"bmp 8", bmp_file(index_pattern(10, 6, 256), 8, grey_palette(256)), decode_bmp},
        {"bmp 24 top-down", bmp_file(index_pattern(5, 4, 3), 24, grey_palette(3), true),
         decode_bmp},
        {"gif interlaced", gif_file(index_pattern(12, 11, 8), laced), decode_gif},
        {"gif local table", gif_file(index_pattern(15, 6, 200), local), decode_gif},
    };
    for (const Fixture& f : fixtures) {
        // Runs from no bytes at all up to and including the whole file, and that last round proves
        // that the fixture itself is sound.
        for (std::size_t n = 0; n <= f.file.size(); ++n) {
            // A heap copy of exactly n bytes, so a read past the end is caught.
            const Bytes copy(f.file.begin(), f.file.begin() + static_cast<std::ptrdiff_t>(n));
            std::int32_t hs = 0;
            const kv_image block = f.decode(copy, &hs);
            // A cut in the headers should give nothing and a cut in GIF pixel data may give an
            // image, so both answers are allowed as long as a returned block is consistent.
            expect_consistent(block, hs);
            if (n == f.file.size()) {
                EXPECT_TRUE(block) << f.what;
            }
        }
    }
}

TEST(ImageReaders, PatchedGifFieldsAnswerNothingOrAConsistentBlock) {
    const IndexImage im = index_pattern(9, 7, 16);
    GifLayout layout;
    layout.global_bits = 4;
    layout.min_code_size = 4;
    layout.extension = true;
    const Bytes good = gif_file(im, layout);
    // 4 bits mean 16 colours of 3 bytes, so the table ends at 61.
    const std::size_t table_end = 13 + 48;
    // The extension has 3 bytes for introducer, label and length, then 14 bytes of text and a
    // closing zero, which puts the descriptor at 79.
    const std::size_t descriptor = table_end + 3 + 14 + 1; // after the comment extension
    // The patches below count from this byte, so a shift in the helper's layout stops the test
    // here and not in confusing results further down.
    ASSERT_EQ(good[descriptor], 0x2C);
    struct Patch {
        const char* what;
        std::size_t at;
        std::uint8_t value;
        // True demands that no image is returned. False does not demand one, it just asks for a
        // consistent block if there is one.
        bool refused;
    } patches[] = {
        {"table size field 7", 10, 0xF7, true}, // a 256-entry table runs past the data
        {"extension block length", table_end + 2, 200, true},
        {"width 0", descriptor + 5, 0, true},
        {"height 0", descriptor + 7, 0, true},
        {"local table past the end", descriptor + 9, 0x87, true},
        {"data block length past the end", descriptor + 11, 255, false},
        {"code size 1", descriptor + 10, 1, false},
        {"code size 8", descriptor + 10, 8, false},
    };
    for (const Patch& p : patches) {
        Bytes b = good;
        b[p.at] = p.value;
        std::int32_t hs = 0;
        const kv_image block = gif_decode(b, &hs);
        if (p.refused) {
            EXPECT_FALSE(block) << p.what;
        }
        // Also run for the refused cases, where an empty block passes at once.
        expect_consistent(block, hs);
    }
    // The largest dimensions refuse (65535 x 65535 is past the pixel limit).
    Bytes big = good;
    // 65535 * 65535 is 4,294,836,225, about twice the largest signed 32-bit number, so the product
    // has to be checked in a wider type before memory is requested.
    set_u16(big, descriptor + 5, 65535);
    set_u16(big, descriptor + 7, 65535);
    std::int32_t hs = 0;
    EXPECT_FALSE(gif_decode(big, &hs));
}
