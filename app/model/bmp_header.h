// The pixel size of a BMP or GIF file from the start of its header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmar {

// How many bytes of a BMP file the size is read from: the file header (14 bytes) and the
// information header up to its height.
constexpr std::size_t kBmpHeaderBytes = 28;

// How many bytes of a GIF file the size is read from: the signature and the logical screen's
// width and height.
constexpr std::size_t kGifHeaderBytes = 10;

// Width and height in pixels from the first bytes of a BMP or GIF file: 1, or 0 with width and
// height untouched otherwise.
// - BMP: at least 28 bytes starting with "BM"; a width in 1..32767 and a height in 1..32767 by
//   magnitude (a negative height marks a top-down bitmap of that many rows).
// - GIF: at least 10 bytes starting with "GIF87a" or "GIF89a"; the logical screen's 16-bit
//   little-endian width and height, each in 1..32767.
int ReadBmpSize(std::string_view bytes, int& width, int& height);

// The same for a file named by a CP1252 path (relative to the start directory); 0 when it cannot
// be read.
int ReadBmpFileSize(const std::string& path, int& width, int& height);

} // namespace velmar
