// Arbitrary bytes as each of the translation files: colour table, line translation, font
// translation, the engine configuration file's font keys and the character table, and a text
// through the character table built from it.
#include "../converter/recording_hooks.h"
#include "converter/report.h"
#include "converter/state.h"
#include "converter/text_convert.h"
#include "converter/translation.h"

#include "platform/base/text_file.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file = [] {
        auto d = std::filesystem::temp_directory_path() /
                 ("velmar-translation-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d / "table.txt";
    }();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    using Reader = void (*)(const std::string&);
    const Reader readers[] = {mtl::cfgReadColorTable, mtl::cfgReadLineTranslation,
                              mtl::cfgReadFontTranslation, mtl::cfgReadFontList,
                              mtl::cfgReadAsciiTable};
    for (Reader read : readers) {
        converter_test::resetKeepingReport();
        read(file.string());
        std::string text(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
        mtl::textConvertControlCodes(text);
        mtl::protWriteParameters();
    }
    return 0;
}
