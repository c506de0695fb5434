// What the benchmarks share: an offscreen Qt application for the process, a temporary folder of
// their own, a drawing of many lines and its element count.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "include/kelvo.h"

namespace velmar_bench {

// A Qt application of the class on the offscreen platform, or on the one QT_QPA_PLATFORM names
// (xcb with an X server: what painting costs on a display), unless one exists (then null).
template <class Application = QGuiApplication>
inline std::unique_ptr<Application> offscreen_app() {
    static int argc = 1;
    static char name[] = "velmar_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (QCoreApplication::instance() != nullptr)
        return nullptr;
    return std::make_unique<Application>(argc, argv);
}

// A new folder "<prefix>-XXXXXX" in the system's temporary folder; the process ends without one.
inline std::filesystem::path make_temp_folder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    return pattern;
}

// The elements of the current drawing; nothing stays picked.
inline std::int64_t element_count() {
    int32_t status = 0;
    int32_t count = 0;
    if (Kelvo_pick_all(1, &status) != 0)
        return 0;
    Kelvo_pick_get_count(&count, &status);
    Kelvo_pick_clear(&status);
    return count;
}

// Replaces the current drawing by n lines in rows of 1,000; with layers > 0, line i lies on
// layer i % layers + 1, else on the current layer.
inline void fill_with_lines(std::int64_t n, int layers = 0) {
    int32_t status = 0;
    Kelvo_drawing_clear(&status);
    for (std::int64_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i % 1000) * 10.0;
        const double y = static_cast<double>(i / 1000) * 10.0;
        const kelvo_point points[2] = {{x, y}, {x + 7.0, y + 5.0}};
        if (layers > 0)
            Kelvo_layer_set(static_cast<int32_t>(i % layers) + 1, &status);
        if (Kelvo_element_new(KELVO_LINE, 2, points, 0, nullptr, nullptr, &status) != 0)
            std::abort();
        Kelvo_pick_clear(&status);
    }
}

} // namespace velmar_bench
