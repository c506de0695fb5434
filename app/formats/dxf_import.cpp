// The DXF import's conversion: names, settings and the converter's answer.
#include "app/formats/dxf_import.h"

#include "app/model/table_file.h"
#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"
#include "include/mtl10.h"
#include "platform/appkit/resources.h"
#include "platform/base/cp1252.h"
#include "platform/base/path_resolver.h"

#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

namespace velmar {

namespace {

// The files of a conversion beside the chosen DXF file.
constexpr const char* kReportName = "dxfprot.txt";
constexpr const char* kLayerListName = "dxflayer.txt";
constexpr const char* kScratchName = "dxfscr.dat";
constexpr const char* kConfigName = "INIT/CONFIG";
constexpr const char* kColorTable = "dxfcol.txt";
constexpr const char* kLineTable = "dxfline.txt";
constexpr const char* kFontTable = "dxffonts.txt";
constexpr const char* kAsciiTable = "dxfascii.txt";
// The backup the converter makes of a drawing it writes over.
constexpr const char* kDrawingBackup = "@@DXF.bak";

// The CP1252 form of a path; nullopt when the code page cannot hold it.
std::optional<std::string> cp1252_path(const QString& path) {
    const std::u16string utf16 = path.toStdU16String();
    std::string bytes = platform::utf16_to_cp1252(utf16);
    if (platform::cp1252_to_utf16(bytes) != utf16)
        return std::nullopt;
    return bytes;
}

std::optional<std::string> cp1252_path(const std::filesystem::path& path) {
    return cp1252_path(QString::fromStdString(path.string()));
}

// The first line of the report that tells of a fatal error, without its line end; empty when
// there is none or the report cannot be read.
std::string first_fatal_line(const std::string& report) {
    const std::optional<std::filesystem::path> found = platform::resolve_existing(report);
    if (!found)
        return {};
    std::ifstream in(*found, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find("Fatal Error") != std::string::npos)
            return line;
    }
    return {};
}

// The caller's progress while a conversion runs: the converter's progress function carries a
// 32-bit client word only, and there is one conversion at a time.
const DxfProgress* g_progress = nullptr;

int progress_function(int percent, int) {
    return g_progress != nullptr && *g_progress && (*g_progress)(percent) ? 1 : 0;
}

class ProgressRegistration {
public:
    explicit ProgressRegistration(const DxfProgress& progress) {
        g_progress = &progress;
        mtlDxfRegisterProgressCB(&progress_function, 0);
    }
    ~ProgressRegistration() {
        mtlDxfRegisterProgressCB(nullptr, 0);
        g_progress = nullptr;
    }
    ProgressRegistration(const ProgressRegistration&) = delete;
    ProgressRegistration& operator=(const ProgressRegistration&) = delete;
};

// The full names of a conversion in the converter's CP1252 form.
struct DxfNames {
    std::string dxf, drawing, scratch, report, layers, config, colors, lines, fonts, ascii;
};

std::optional<DxfNames> names_of(const QString& dxf_path, const DxfImportFolders& folders) {
    if (folders.start.empty() || folders.scratch.empty())
        return std::nullopt;
    DxfNames n;
    struct Entry {
        std::string* name;
        const std::filesystem::path* folder;
        const char* file;
    };
    const Entry entries[] = {
        {&n.drawing, &folders.scratch, kDxfDrawingName},
        {&n.scratch, &folders.scratch, kScratchName},
        {&n.report, &folders.start, kReportName},
        {&n.layers, &folders.start, kLayerListName},
        {&n.config, &folders.start, kConfigName},
        {&n.colors, &folders.start, kColorTable},
        {&n.lines, &folders.start, kLineTable},
        {&n.fonts, &folders.start, kFontTable},
        {&n.ascii, &folders.start, kAsciiTable},
    };
    for (const Entry& e : entries) {
        std::optional<std::string> name = cp1252_path(*e.folder / e.file);
        if (!name)
            return std::nullopt;
        *e.name = std::move(*name);
    }
    std::optional<std::string> dxf = cp1252_path(dxf_path);
    if (!dxf)
        return std::nullopt;
    n.dxf = std::move(*dxf);
    return n;
}

} // namespace

DxfImportResult ConvertDxf(const QString& dxf_path, const DxfImportFolders& folders,
                           const DxfProgress& progress) {
    DxfImportResult result;
    const std::optional<DxfNames> names = names_of(dxf_path, folders);
    if (!names) {
        result.message = platform::appkit::load_string(res::IDS_FILE_NOT_OPENED);
        return result;
    }
    // A drawing left from an earlier conversion is never taken for this one's.
    const std::filesystem::path drawing = folders.scratch / kDxfDrawingName;
    std::error_code ec;
    std::filesystem::remove(drawing, ec);
    std::filesystem::remove(folders.scratch / kDrawingBackup, ec);

    if (mtlDxfInit() != MTL_DXF_OK) {
        result.message = QString::fromUtf8(res::kDxfInitFailed);
        return result;
    }
    mtlDxfSetBlockConversion(3);
    mtlDxfSetMaxErrors(9999, 9999);
    // Each missing font, line type or style is reported once, not once per element: at the
    // converter's first level a plan of ten thousand texts in a font the configuration does not
    // list passed the warning limit on that one warning and loaded nothing. That level also wrote
    // a report line per element, which nobody reads for a drawing of a million.
    mtlDxfSetProtoLevel(3);
    mtlDxfSetPictureDir(folders.picture_folder.c_str());
    mtlDxfSetConfigFileName(names->config.c_str());
    mtlDxfSetColorFileName(names->colors.c_str());
    mtlDxfSetLineFileName(names->lines.c_str());
    mtlDxfSetFontFileName(names->fonts.c_str());
    mtlDxfSetAsciiFileName(names->ascii.c_str());
    mtlDxfSetProtocolFileName(names->report.c_str());
    mtlDxfSetLayerFileName(names->layers.c_str());
    mtlDxfSetScratchFileName(names->scratch.c_str());
    {
        const ProgressRegistration registration(progress);
        // The converter cuts the extension off its copy of the name in place.
        std::vector<char> dxf(names->dxf.begin(), names->dxf.end());
        dxf.push_back('\0');
        result.converter = mtlDxfToKlv(dxf.data(), names->drawing.c_str());
    }

    const bool written = std::filesystem::is_regular_file(drawing, ec);
    switch (result.converter) {
    case MTL_DXF_OK:
    case MTL_DXF_WARNINGS:
    case MTL_DXF_ERRORS:
        // The details are in the report.
        break;
    case MTL_DXF_FATAL: {
        result.message = QString::fromUtf8(res::kDxfFatal);
        const std::string line = first_fatal_line(names->report);
        if (!line.empty())
            result.message += '\n' + from_cp1252(line);
        result.message += '\n' + from_cp1252(names->report);
        break;
    }
    case MTL_DXF_CANCELLED:
        result.message = QString::fromUtf8(res::kDxfCancelled);
        return result;
    case MTL_DXF_NO_REPORT:
        result.message = QString::fromUtf8(res::kDxfNoReport) + '\n' + from_cp1252(names->report);
        return result;
    default:
        result.message = QString::fromUtf8(res::kDxfInitFailed);
        return result;
    }
    if (written)
        result.drawing = drawing;
    return result;
}

} // namespace velmar
