// The font slots of the engine configuration INIT\CONFIG: the lines KV_FNT_001 to KV_FNT_010
// that name the fonts of slots 1..10, as the font assignment shows and rewrites them.
//
// A line's words are split as the engine splits them: blanks separate words, a double quote
// opens a part that may hold blanks and the quotes are dropped. The first word is the key, the
// second the value; a later line of a key replaces an earlier one. A line ends at LF; CRs before
// it are dropped as the engine drops them. The file is outside input: any bytes are read.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {

inline constexpr int kFontConfigSlots = 10;
// The engine's vector fonts, the first entries of every font list: "Vektor1".."Vektor5".
inline constexpr int kVectorFontCount = 5;

// The list index of each slot 1..10 (entry 0 is slot 1).
using FontSlotTable = std::array<int, kFontConfigSlots>;
// The value each slot's line names.
using FontSlotValues = std::array<std::string, kFontConfigSlots>;

// The names "Vektor1".."Vektor5".
std::vector<std::string> VectorFontNames();

// The slot table a configuration gives over the font list names. A value matches an entry whole;
// the vector fonts also as "VektorN.TXT", both in any case. A value no entry names is appended
// to names under its own text. A slot without a line takes the engine's own default of that font
// (slots 9 and 10 have none and take entry 0).
FontSlotTable ReadFontSlots(std::string_view config, std::vector<std::string>& names);

// What a slot line writes for entry index of names: "VektorN.TXT" for the vector fonts, the
// name itself for the others.
std::string FontSlotValue(const std::vector<std::string>& names, int index);

// The configuration with its slot lines replaced: the first line with one of the ten keys gives
// way to the ten lines `KV_FNT_001 "value"` .. `KV_FNT_010 "value"` (CR LF), later lines with
// these keys are left out, every other line stays byte for byte in its place. Without a slot line
// the ten lines are appended.
std::string RewriteFontSlots(std::string_view config, const FontSlotValues& values);

// The bytes of INIT\CONFIG under the start directory (any letter case); nullopt when it is
// missing or cannot be read.
std::optional<std::string> ReadFontConfigIn(const std::filesystem::path& start_directory);

enum class FontConfigWrite { written, not_read, not_written };

// Rewrites the slot lines of INIT\CONFIG under the start directory: the new file is made beside
// it and renamed over it, so a failure leaves the old file whole and no other file behind.
FontConfigWrite WriteFontSlotsIn(const std::filesystem::path& start_directory,
                                 const FontSlotValues& values);

} // namespace velmar
