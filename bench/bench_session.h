// What the benchmarks of the program's model and shell share: an offscreen Qt application for
// the process and a temporary folder of their own.
#pragma once

#include <QApplication>
#include <QByteArray>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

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

} // namespace velmar_bench
