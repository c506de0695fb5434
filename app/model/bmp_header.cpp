/*
 * Finds the pixel size of an image from its first bytes, without decoding it. ReadBmpFileSize
 * reads at most kBmpHeaderBytes from the file and leaves all checks to ReadBmpSize, which tries
 * GIF first and then BMP.
 */
#include "app/model/bmp_header.h"

#include "platform/appkit/application.h"

#include <fstream>

namespace velmar {

namespace {

constexpr std::size_t kWidthOffset = 18;
constexpr std::size_t kHeightOffset = 22;
constexpr std::int64_t kMaxSide = 32767;

// A GIF file: its signature and the logical screen's width and height, 16 bits each.
constexpr std::size_t kGifHeaderBytes = 10;
constexpr std::size_t kGifWidthOffset = 6;
constexpr std::size_t kGifHeightOffset = 8;

int read_le16(std::string_view bytes, std::size_t offset) {
    // The bytes 0x90 0x01 give 400. Without the unsigned casts a byte from 0x80 up could be
    // sign-extended and spoil the result.
    return static_cast<unsigned char>(bytes[offset]) |
           (static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

bool is_gif(std::string_view bytes) {
    // The length test comes first and also covers the later size reads, which end at byte 9.
    return bytes.size() >= kGifHeaderBytes &&
           (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a");
}

std::int32_t read_le32(std::string_view bytes, std::size_t offset) {
    std::uint32_t value = 0;
    // The index is unsigned, so the test comes before the decrement; the loop visits 3, 2, 1, 0
    // and stops.
    for (std::size_t i = 4; i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return static_cast<std::int32_t>(value);
}

} // namespace

int ReadBmpSize(std::string_view bytes, int& width, int& height) {
    // 64 bits leave room to negate the lowest 32-bit height, -2147483648, which would overflow an
    // int.
    std::int64_t w = 0;
    std::int64_t h = 0;
    if (is_gif(bytes)) {
        w = read_le16(bytes, kGifWidthOffset);
        h = read_le16(bytes, kGifHeightOffset);
    } else {
        if (bytes.size() < kBmpHeaderBytes || bytes[0] != 'B' || bytes[1] != 'M')
            return 0;
        w = read_le32(bytes, kWidthOffset);
        h = read_le32(bytes, kHeightOffset);
        if (h < 0)
            h = -h; // top-down rows
    }
    if (w < 1 || w > kMaxSide || h < 1 || h > kMaxSide)
        return 0;
    // The outputs are written only after both sides have passed, so a refused header leaves them
    // alone.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return 1;
}

int ReadBmpFileSize(const std::string& path, int& width, int& height) {
    const std::filesystem::path found = platform::appkit::resolve_existing(path);
    if (found.empty())
        return 0;
    std::ifstream file(found, std::ios::binary);
    if (!file)
        return 0;
    char bytes[kBmpHeaderBytes];
    file.read(bytes, static_cast<std::streamsize>(kBmpHeaderBytes));
    // A file shorter than the buffer is no failure here: gcount gives the bytes that arrived, and
    // a GIF needs only 10 of them.
    const auto got = static_cast<std::size_t>(file.gcount());
    return ReadBmpSize(std::string_view(bytes, got), width, height);
}

} // namespace velmar
