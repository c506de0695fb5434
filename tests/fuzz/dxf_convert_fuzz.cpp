// The whole conversion of arbitrary bytes taken as a DXF file: the driver, the converters,
// blocks, polylines and the writer, through the library's interface, in both block conversion
// modes, with every file in a scratch folder and the element limit lowered.
#include "converter/state.h"
#include "fuzz_scratch_folder.h"
#include "include/mtl10.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

// Small translation files written once into the scratch folder.
void writeTables(const velmar_fuzz::ScratchFolder& scratch) {
    scratch.write("dxfcol.txt", "1 1\n2 2\n3 3\n5 5\n7 7\n");
    scratch.write("dxfline.txt", "CONTINUOUS SOLID\nDASHED DASHED\nBYLAYER 1\n");
    scratch.write("dxffonts.txt", "txt Standard\nromans Times\n");
    scratch.write("config", "KV_FNT_001 Standard\nKV_FNT_002 \"Times\"\n");
    std::string ascii;
    for (int i = 1; i < 256; ++i)
        ascii += std::to_string(i) + " " + std::to_string(i) + "\n";
    ascii += "%\n\xB0 100\n";
    scratch.write("dxfascii.txt", ascii);
}

// Picture files of a run are removed so that names do not pile up across inputs.
void removePictures(const velmar_fuzz::ScratchFolder& scratch) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path(), ec))
        if (entry.path().filename().string().rfind("p_", 0) == 0)
            std::filesystem::remove(entry.path(), ec);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velmar_fuzz::ScratchFolder scratch("dxf_convert");
    static const bool tables = (writeTables(scratch), true);
    (void)tables;
    scratch.write("input.dxf", std::string(reinterpret_cast<const char*>(data), size));
    for (int mode : {3, 2}) {
        mtlDxfInit();
        mtlDxfSetBlockConversion(mode);
        mtlDxfSetMaxErrors(100, 1000);
        mtlDxfSetProtocolFileName(scratch.file("dxfprot.txt").c_str());
        mtlDxfSetScratchFileName(scratch.file("dxfscr.dat").c_str());
        mtlDxfSetColorFileName(scratch.file("dxfcol.txt").c_str());
        mtlDxfSetLineFileName(scratch.file("dxfline.txt").c_str());
        mtlDxfSetConfigFileName(scratch.file("config").c_str());
        mtlDxfSetFontFileName(scratch.file("dxffonts.txt").c_str());
        mtlDxfSetAsciiFileName(scratch.file("dxfascii.txt").c_str());
        mtlDxfSetLayerFileName(scratch.file("dxflayer.txt").c_str());
        mtlDxfSetPictureDir(scratch.dir().c_str());
        // Arrays and nested blocks may ask for any number of elements.
        mtl::g_mtl.run.element_limit = 2000;
        std::string name = scratch.file("input.dxf");
        mtlDxfToKlv(name.data(), scratch.file("output.klv").c_str());
        removePictures(scratch);
    }
    return 0;
}
