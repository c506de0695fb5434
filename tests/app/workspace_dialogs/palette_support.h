// A palette for the editors' colour lists: the fixture's has only four colours.
#pragma once

#include "model_support.h"

#include <filesystem>
#include <string>

namespace model_test {

// Writes INIT/colors.txt under the start directory with count colours.
inline void write_palette(const std::filesystem::path& start, int count = 20) {
    std::string palette;
    for (int i = 0; i < count; ++i)
        palette += std::to_string(i) + " Farbe " + std::to_string(i * 10) + " 0 0\r\n";
    write_bytes(start / "INIT/colors.txt", palette);
}

} // namespace model_test
