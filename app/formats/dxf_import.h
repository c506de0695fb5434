// The DXF import: a DXF file converted by the converter library into a drawing file that the
// program then loads in place of its drawing.
//
// Every name reaches the converter as a full path in the engine's CP1252 form, so the process
// never changes its current directory. The translation tables and the engine's configuration
// file (of which the converter takes the font keys) are read from the start directory, the
// converter's report and layer list are written there for the user to read; its scratch file
// and the drawing it writes ("@@DXF.VLM") go to the workspace's scratch folder. The drawing and
// its backup are removed before each conversion, so only a drawing this conversion wrote is
// ever loaded.
#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <string>

namespace velmar {

// Where a conversion reads and writes.
struct DxfImportFolders {
    std::filesystem::path start;   // tables, configuration, report and layer list
    std::filesystem::path scratch; // the scratch file and the converted drawing
    std::string picture_folder;    // CP1252: the picture files of converted blocks
};

// The output drawing in the scratch folder.
inline constexpr const char* kDxfDrawingName = "@@DXF.VLM";

// What a conversion ended with.
struct DxfImportResult {
    // The converter's answer 0..6, or -1 when it did not convert (a name without a CP1252 form,
    // no scratch folder, its initialisation refused).
    int converter = -1;
    // The drawing this conversion wrote and the caller is to load; empty for none.
    std::filesystem::path drawing;
    // The message box to show; empty for none.
    QString message;
};

// Called for every entity the converter reads with the percent done (0..100); true cancels.
using DxfProgress = std::function<bool(int percent)>;

// Converts the DXF file at dxf_path (as the file dialog gave it) with block conversion mode 3
// and 9999 errors and warnings at most. The file itself is only read.
DxfImportResult ConvertDxf(const QString& dxf_path, const DxfImportFolders& folders,
                           const DxfProgress& progress);

} // namespace velmar
