// Arbitrary bytes as each of the translation files: colour table, line translation, font
// translation, the engine configuration file's font keys and the character table, and a text
// through the character table built from it.
#include "../converter/recording_hooks.h"
#include "converter/report.h"
#include "converter/state.h"
#include "converter/text_convert.h"
#include "converter/translation.h"
#include "fuzz_scratch_folder.h"

#include "platform/base/text_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velmar_fuzz::ScratchFolder scratch("translation");
    const std::string file =
        scratch.write("table.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    using Reader = void (*)(const std::string&);
    const Reader readers[] = {mtl::cfgReadColorTable, mtl::cfgReadLineTranslation,
                              mtl::cfgReadFontTranslation, mtl::cfgReadFontList,
                              mtl::cfgReadAsciiTable};
    for (Reader read : readers) {
        converter_test::resetKeepingReport();
        read(file);
        std::string text(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
        mtl::textConvertControlCodes(text);
        mtl::protWriteParameters();
    }
    return 0;
}
