// The three passes over arbitrary bytes taken as a DXF file, with recording hooks reading every
// entity through its reader, in both block conversion modes.
#include "../converter/recording_hooks.h"

#include "converter/report.h"
#include "fuzz_scratch_folder.h"

#include "platform/base/text_file.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velmar_fuzz::ScratchFolder scratch("dxf");
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (int mode : {3, 2}) {
        converter_test::resetKeepingReport();
        mtl::g_mtl.settings.block_mode = mode;
        mtl::g_mtl.settings.layer_file = scratch.file("dxflayer.txt");
        converter_test::Recorder recorder;
        recorder.install();
        mtl::dxfOpenInputMemory(text);
        converter_test::runPasses(scratch.path());
        mtl::protWriteStatistics();
        mtl::protWriteLayerTable();
        mtl::dxfCloseInput();
    }
    return 0;
}
