// A small symbol drawing for the tests of the symbol chooser and the symbol command: an ASCII KLV
// file with the two diagonals of a 100 x 100 square, its extents that square, and its insertion
// point (a fixed snap point) in the middle of its bottom side.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace velmar_test {

inline void write_klv_symbol(const std::filesystem::path& file) {
    const std::string zero = "0.0000000000000000e+00";
    const std::string hundred = "1.0000000000000000e+02";
    const std::string one = "1.0000000000000000e+00";
    auto line = [](const std::string& x1, const std::string& y1, const std::string& x2,
                   const std::string& y2) {
        return "ep 2 1 0 0 1 0\r\n   0\r\n   0\r\nap 1 0 1\r\ngp " + x1 + " " + y1 + "\r\n   " +
               x2 + " " + y2 + "\r\n";
    };
    std::ofstream out(file, std::ios::binary);
    out << "parvolinder velstrandomarkeiten (c)\r\n"
        << "kelvo a 4 0 \r\n"
        << "nd 6 symbol\r\n"
        << "dd 1.1.2026 1.1.2026\r\n"
        << "sd 1 0 0\r\n"
        << "ad 0 0\r\n"
        << "   0 \r\n"
        << "gd " << one << " " << one << "\r\n"
        << "   " << zero << " " << zero << "\r\n"
        << "   " << zero << " " << zero << "\r\n"
        << "   " << hundred << " " << hundred << "\r\n"
        << "   1\r\n"
        << "   5.0000000000000000e+01 " << zero << "\r\n"
        << line(zero, zero, hundred, hundred) << line(zero, hundred, hundred, zero) << "ee\r\n";
}

} // namespace velmar_test
