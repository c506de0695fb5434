// What the benchmarks of the program's model and shell share: an offscreen Qt application for
// the process and a temporary folder of their own.
#pragma once

#include <QApplication>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "include/kelvo.h"

namespace velmar_bench {

inline std::unique_ptr<QApplication> make_offscreen_app() {
    static int argc = 1;
    static char name[] = "velmar_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
}

// A new folder "<prefix>-XXXXXX" in the system's temporary folder; the process ends without one.
inline std::filesystem::path make_temp_folder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    return pattern;
}

// Replaces the current drawing by n lines in rows of 1,000.
inline void fill_with_lines(std::int64_t n) {
    int32_t status = 0;
    Kelvo_drawing_clear(&status);
    for (std::int64_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i % 1000) * 10.0;
        const double y = static_cast<double>(i / 1000) * 10.0;
        const kelvo_point points[2] = {{x, y}, {x + 7.0, y + 5.0}};
        if (Kelvo_element_new(KELVO_LINE, 2, points, 0, nullptr, nullptr, &status) != 0)
            std::abort();
        Kelvo_pick_clear(&status);
    }
}

} // namespace velmar_bench
