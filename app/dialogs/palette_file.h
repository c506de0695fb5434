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
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The file as the program writes it: 256 lines "%3d xxx %3d %3d %3d" with CR LF, the entry
// number, the name "xxx", red, green and blue of entries 0..255.
std::string WritePaletteText(const PaletteTable& table);

// Writes that text beside path and renames it over path; false when any step fails, and then
// the old file stays as it was.
bool WritePaletteFile(const std::filesystem::path& path, const PaletteTable& table);

// The colours of a CADdy RGB palette, little-endian: the version (int16, at least 700), a count
// n of 12-byte records (int16, 0..16) and the records, five int16 values, a colour count c
// (int16, 0..256), c colours of three bytes red, green, blue, and an int16 that must be present.
// Nothing when a count is out of range or the bytes end early, a cut record included.
std::optional<std::vector<std::uint32_t>> ReadCaddyRgb(std::string_view bytes);

// Puts file colour i into entry i of table, all or nothing, and answers the number of colours;
// -1, and table unchanged, when the bytes are refused.
int ReadCaddyRgbInto(std::string_view bytes, PaletteTable& table);

} // namespace velmar
