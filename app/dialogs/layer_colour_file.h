// The layer colour file (*.COL): the colour position of each layer index 0..999, as 1000 signed
// 32-bit little-endian integers, 4000 bytes without a header.
//
// The file shares its extension with the palette files, so a reader takes only a file of exactly
// 4000 bytes whose every entry is a colour the lists offer (0..127); anything else is refused
// whole and the table keeps what it held. Writing goes to a new file beside the target, which is
// then renamed over it: a failed write keeps the old file.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace velmar {

inline constexpr std::size_t kLayerColourEntries = 1000;
inline constexpr std::size_t kLayerColourFileSize = 4 * kLayerColourEntries;

// Entry L holds the colour position of layer L.
using LayerColourTable = std::array<int, kLayerColourEntries>;

// Takes bytes into table; false, table untouched, unless they are one whole file with every
// entry in 0..127.
bool ReadLayerColourFile(std::string_view bytes, LayerColourTable& table);

// The 4000 bytes of a table.
std::string LayerColourFileBytes(const LayerColourTable& table);

enum class LayerColourFileStatus {
    ok,
    open_failed,   // "open error !"
    read_refused,  // "read error !"
    create_failed, // "write error !"
    write_failed,  // "write error (2) !"
};

// Reads the file at path into table (untouched unless ok).
LayerColourFileStatus ReadLayerColourFileAt(const std::filesystem::path& path,
                                            LayerColourTable& table);
// Writes table to path, beside it first and renamed over it.
LayerColourFileStatus WriteLayerColourFileAt(const std::filesystem::path& path,
                                             const LayerColourTable& table);

} // namespace velmar
