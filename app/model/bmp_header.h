// The pixel size of a BMP or GIF file from the start of its header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmar {

// How many bytes of a BMP file the size is read from: the file header (14 bytes) and the
// information header up to its height.
constexpr std::size_t kBmpHeaderBytes = 28;

// Width and height in pixels from the first bytes of a BMP file: 1, or 0 with width and height
// untouched when the bytes are fewer than 28, do not start with "BM", or give a width outside
// 1..32767 or a height outside 1..32767 by magnitude (a negative height marks a top-down
// bitmap of that many rows). A GIF file ("GIF87a" or "GIF89a") gives the 16-bit width and
// height of its logical screen, each in 1..32767, from its first 10 bytes.
int ReadBmpSize(std::string_view bytes, int& width, int& height);

// The same for a file named by a CP1252 path (relative to the start directory); 0 when it cannot
// be read.
int ReadBmpFileSize(const std::string& path, int& width, int& height);

} // namespace velmar
