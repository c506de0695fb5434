// The palette file INIT\colors.txt of the start directory, as the colour lists read it.
//
// One colour per line, "%d %s %d %d %d": an entry number and a name, both not used, then red,
// green and blue. Line k is entry k. Lines end at LF, a CR before it is dropped, and a line is
// read as a C string up to its first NUL. The first line that does not give the five fields ends
// reading; a component keeps its low 8 bits (300 is 44), as the engine reads the same file. At
// most 256 lines are taken. A colour is 0x00BBGGRR: red in the low byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace velmar {

inline constexpr std::size_t kPaletteEntries = 256;
// The engine's colour table has 128 entries and refuses higher colour numbers, so a colour list
// offers no more.
inline constexpr int kPaletteListMax = 128;
inline constexpr int kPaletteBuiltinCount = 16;

using PaletteTable = std::array<std::uint32_t, kPaletteEntries>;

constexpr std::uint32_t PaletteRgb(int red, int green, int blue) {
    return static_cast<std::uint32_t>(red & 0xff) | static_cast<std::uint32_t>(green & 0xff) << 8 |
           static_cast<std::uint32_t>(blue & 0xff) << 16;
}

// The 16 built-in colours (the engine's, so a swatch shows what is drawn); entries 16..255 black.
const PaletteTable& BuiltinPaletteTable();

// The program's colour table: the colours read last, the built-in ones before any file was read.
PaletteTable& ProgramPaletteTable();

// Stores the colour of each line into the next entry of table from entry 0 on and answers the
// number of lines taken; the entries behind them keep their values.
int ReadPaletteFile(std::string_view bytes, PaletteTable& table);

// The same for INIT\colors.txt under the start directory (any letter case); 0 when the file is
// missing or cannot be read.
int ReadPaletteFileIn(const std::filesystem::path& start_directory, PaletteTable& table);

} // namespace velmar
