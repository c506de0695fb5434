// The pixel size of a BMP file from its first 28 bytes, of a GIF file from its first 10.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/model/bmp_header.h"
#include "model_support.h"

namespace model_test {
namespace {

// The first 28 bytes of a BMP header with the width and height.
std::string header(std::int32_t width, std::int32_t height) {
    std::string b = "BM";
    b.append(16, '\0');
    for (std::int32_t v : {width, height})
        for (int i = 0; i < 4; ++i)
            b += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xffu);
    b.append(2, '\0');
    return b;
}

// The first 10 bytes of a GIF file with the signature and the logical screen's size.
std::string gif(const char* signature, int width, int height) {
    std::string b = signature;
    for (int v : {width, height}) {
        b += static_cast<char>(v & 0xff);
        b += static_cast<char>((v >> 8) & 0xff);
    }
    return b;
}

TEST(BmpHeader, SizeOnlyWithinItsRanges) {
    struct Row {
        std::string bytes;
        int result;
        int width;
        int height;
    };
    std::string no_magic = header(40, 30);
    no_magic[0] = 'X';
    const Row rows[] = {
        {header(40, 30), 1, 40, 30},
        {header(40, -20), 1, 40, 20}, // top-down
        {header(32767, 32767), 1, 32767, 32767},
        {header(1, -1), 1, 1, 1},
        {header(40, 30).substr(0, 27), 0, 7, 7},
        {no_magic, 0, 7, 7},
        {header(0, 30), 0, 7, 7},
        {header(40, 0), 0, 7, 7},
        {header(-40, 30), 0, 7, 7},
        {header(40000, 30), 0, 7, 7},
        {header(40, 40000), 0, 7, 7},
        {header(40, -40000), 0, 7, 7},
        {header(40, INT32_MIN), 0, 7, 7},
        {"", 0, 7, 7},
        {gif("GIF87a", 40, 30), 1, 40, 30},
        {gif("GIF89a", 32767, 1), 1, 32767, 1},
        {gif("GIF89a", 300, 200) + std::string(30, 'x'), 1, 300, 200},
        {gif("GIF89a", 40, 30).substr(0, 9), 0, 7, 7},
        {gif("GIF88a", 40, 30), 0, 7, 7},
        {gif("GIF89a", 0, 30), 0, 7, 7},
        {gif("GIF89a", 40, 0), 0, 7, 7},
        {gif("GIF89a", 32768, 30), 0, 7, 7},
        {gif("GIF89a", 40, 65535), 0, 7, 7},
    };
    for (const Row& r : rows) {
        int width = 7;
        int height = 7;
        EXPECT_EQ(velmar::ReadBmpSize(r.bytes, width, height), r.result) << r.bytes.size();
        EXPECT_EQ(width, r.width);
        EXPECT_EQ(height, r.height);
    }
}

TEST(BmpHeader, FileIsReadFromItsStart) {
    StartDir start;
    write_bytes(start / "bild.bmp", header(12, 9) + std::string(100, 'x'));
    write_bytes(start / "kurz.bmp", header(12, 9).substr(0, 20));
    int width = 0;
    int height = 0;
    // Found whatever the letter case of the name.
    EXPECT_EQ(velmar::ReadBmpFileSize("BILD.BMP", width, height), 1);
    EXPECT_EQ(width, 12);
    EXPECT_EQ(height, 9);
    EXPECT_EQ(velmar::ReadBmpFileSize("kurz.bmp", width, height), 0);
    EXPECT_EQ(velmar::ReadBmpFileSize("fehlt.bmp", width, height), 0);
    EXPECT_EQ(width, 12);
    // A GIF file shorter than a BMP header.
    write_bytes(start / "Bild.gif", gif("GIF89a", 20, 15) + std::string(8, '\0'));
    EXPECT_EQ(velmar::ReadBmpFileSize("BILD.GIF", width, height), 1);
    EXPECT_EQ(width, 20);
    EXPECT_EQ(height, 15);
}

} // namespace
} // namespace model_test
