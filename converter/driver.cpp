#include "converter/driver.h"

#include "converter/attributes.h"
#include "converter/blocks.h"
#include "converter/dispatch.h"
#include "converter/dxf_reader.h"
#include "converter/dxf_sections.h"
#include "converter/klv_writer.h"
#include "converter/messages.h"
#include "converter/report.h"
#include "converter/scratch.h"
#include "converter/state.h"
#include "converter/translation.h"
#include "platform/base/numeric.h"
#include "platform/base/path_resolver.h"

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <system_error>

#include <sys/stat.h>

namespace mtl {

namespace {

bool stopped() {
    return g_mtl.dxfState == DXF_STOP;
}

// Calls the progress function with the current percent; an answer of 1 cancels.
void callProgress() {
    ConversionRun& run = g_mtl.run;
    if (run.progress(run.percent, run.progress_client) == 1) {
        g_mtl.dxfState = DXF_STOP;
        run.cancelled = true;
    }
}

void progStart() {
    ConversionRun& run = g_mtl.run;
    if (run.progress == nullptr)
        return;
    run.percent = 0;
    callProgress();
    if (stopped())
        return;
    run.percent = 1;
    callProgress();
}

// Writes "ee" for every container an interrupted conversion left open, in the picture file
// being written (which is then closed) and in the main output.
void closeOpenContainers() {
    ConversionRun& run = g_mtl.run;
    if (g_mtl.klv_is_pushed) {
        for (; run.open_containers > 0; --run.open_containers)
            klvWriteEnd();
        klvPopOutput();
        run.open_containers = run.main_open_containers;
        run.main_open_containers = 0;
    }
    for (; run.open_containers > 0; --run.open_containers)
        klvWriteEnd();
}

void removeScratchFile() {
    const std::string name = g_mtl.scratch.name;
    scrClose();
    if (!name.empty()) {
        std::error_code ec;
        std::filesystem::remove(name, ec);
    }
    g_mtl.scratch.name.clear();
}

// Closes every file; the output gets its end record when asked. An output that is not kept (the
// conversion failed or was cancelled) or whose header was not written is dropped: an existing
// output and its backup stay as they were.
void closeFiles(bool write_end, bool keep_output) {
    dxfCloseInput();
    closeOpenContainers();
    if (keep_output && g_mtl.klv.header_written)
        klvCloseOutput(write_end);
    else
        klvDiscardOutput();
    removeScratchFile();
    protClose();
}

void freeLists() {
    attrClearLayers();
    g_mtl.styles.clear();
    g_mtl.style_index.clear();
    g_mtl.ltypes.clear();
    g_mtl.ltype_names.clear();
    g_mtl.block_dir.clear();
    g_mtl.block_index.clear();
    g_mtl.report_once.clear();
    ConversionRun& run = g_mtl.run;
    run.picture_files.clear();
    run.pictures_written.clear();
    run.block_bytes.clear();
    run.block_bytes.shrink_to_fit();
    run.block_view = {};
    run.block_size = 0;
    run.block_fd = -1;
    run.block_cache_ready = false;
    run.kept_blocks.clear();
    run.kept_bytes = 0;
    run.expanding.clear();
}

// The translation tables of a conversion that stopped while opening its files, so that a further
// call reads them afresh.
void clearTranslationTables() {
    g_mtl.colors.clear();
    g_mtl.color_index.clear();
    g_mtl.line_table.clear();
    g_mtl.font_table.clear();
    g_mtl.font_list.clear();
    g_mtl.specials.clear();
    for (int i = 0; i < 256; ++i) {
        g_mtl.ascii_from[static_cast<std::size_t>(i)] = i;
        g_mtl.ascii_to[static_cast<std::size_t>(i)] = i;
        g_mtl.char_map[static_cast<std::size_t>(i)] = i;
    }
}

// Where a file name leads: the device and inode of the file it names, or the path a new file
// would get. Only regular files and names of no file can be lost by writing; a device given
// twice is no clash.
struct FileIdentity {
    bool exists = false;
    bool regular = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::filesystem::path path;
};

FileIdentity identify(const std::string& name) {
    FileIdentity id;
    if (const auto found = platform::resolve_existing(name)) {
        struct stat st {};
        if (::stat(found->c_str(), &st) == 0) {
            id.exists = true;
            id.regular = S_ISREG(st.st_mode);
            id.device = st.st_dev;
            id.inode = st.st_ino;
            return id;
        }
    }
    id.path = platform::resolve_for_create(name).lexically_normal();
    return id;
}

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
    if (a.exists != b.exists)
        return false;
    if (a.exists)
        return a.regular && a.device == b.device && a.inode == b.inode;
    return a.path == b.path;
}

// The files a conversion reads and writes, each named by its caller; null for a name not given.
struct ConversionFiles {
    const std::string* input = nullptr;
    const std::string* output = nullptr;
    const std::string* report = nullptr;
    const std::string* scratch = nullptr;
    const std::string* layer = nullptr;
};

bool clashes(const std::string* name, std::initializer_list<const std::string*> others) {
    if (name == nullptr)
        return false;
    const FileIdentity id = identify(*name);
    for (const std::string* other : others)
        if (other != nullptr && sameFile(id, identify(*other)))
            return true;
    return false;
}

// The report would be written over the input or a file the conversion writes as well.
bool reportClashes(const ConversionFiles& f) {
    return clashes(f.report, {f.input, f.output, f.scratch, f.layer});
}

// A file to be written that is the input or another file to be written: the message of the file
// that would be written, and nothing is created, renamed or removed.
void checkWrittenFiles(const ConversionFiles& f) {
    if (clashes(f.output, {f.input}))
        msgReport(1010, *f.output);
    else if (clashes(f.scratch, {f.input, f.output}))
        msgReport(1009);
    else if (clashes(f.layer, {f.input, f.output, f.scratch}))
        msgReport(1010, *f.layer);
}

ConversionFiles conversionFiles(const char* dxf_name, const char* output_name) {
    const ConverterSettings& s = g_mtl.settings;
    ConversionFiles f;
    f.input = dxf_name != nullptr ? &g_mtl.dxf_name : nullptr;
    f.output = output_name != nullptr ? &g_mtl.output_name : nullptr;
    f.report = &s.protocol_file;
    f.scratch = &s.scratch_file;
    f.layer = &s.layer_file;
    return f;
}

// Opens the files and reads the translation tables, each step only while the state is not 3.
// The output comes last, so a conversion that cannot start leaves an existing output alone.
void openFiles(const char* dxf_name, const char* output_name) {
    const ConverterSettings& s = g_mtl.settings;
    if (dxf_name == nullptr)
        msgReport(1005);
    else
        dxfOpenInput(g_mtl.dxf_name);
    g_mtl.run.dxf_size = g_mtl.input.size;
    if (!stopped())
        checkWrittenFiles(conversionFiles(dxf_name, output_name));
    if (!stopped())
        scrOpen(s.scratch_file);
    if (!stopped())
        cfgReadColorTable(s.color_file);
    if (!stopped())
        cfgReadLineTranslation(s.line_file);
    if (!stopped())
        cfgReadFontList(s.config_file);
    if (!stopped())
        cfgReadFontTranslation(s.font_file);
    if (!stopped())
        cfgReadAsciiTable(s.ascii_file);
    if (!stopped()) {
        if (output_name == nullptr)
            msgReport(1010, "");
        else
            klvOpenOutput(g_mtl.output_name);
    }
}

void installHooks() {
    ConverterHooks& hooks = g_mtl.hooks;
    // One record serves every entity of the ENTITIES section: each reader resets its part.
    hooks.dispatch_entity = [record = std::make_shared<dxfEntityRecord>(),
                             header = std::make_shared<dxfEntityHeader>()](dxfGroup& g) {
        dxfDispatchEntity(g, geoIdentity(), false, *record, *header);
    };
    hooks.block_to_picture = convBlockToPictureFile;
    hooks.progress_update = progUpdate;
}

// Only a conversion that ran through (without or with warnings or errors) replaces the output.
bool outputKept(int result) {
    return result >= 0 && result <= 2;
}

int interruptedResult() {
    return g_mtl.run.cancelled ? 4 : 3;
}

// Steps 6 to 13: the passes; the answer is the conversion's result.
int runPasses() {
    ConversionRun& run = g_mtl.run;
    protWriteParameters();
    g_mtl.error_count = 0;
    g_mtl.warning_count = 0;
    dxfStateSetBack();
    statReset();
    g_mtl.fatal_reported = false;
    run.elements_written = 0;
    installHooks();

    progStart();
    progStep(0, 5);
    dxfReadStructure();
    if (stopped())
        return interruptedResult();
    protWriteConversionHeading();

    progStep(5, 15);
    convPrepareBlocks();
    dxfGroup g;
    dxfProcessBlocks(g);
    if (stopped())
        return interruptedResult();

    progStep(20, 80);
    dxfConvertEntities();
    if (stopped())
        return interruptedResult();

    progFinish();
    if (stopped())
        return interruptedResult();

    // A fatal message that let the passes go on (a structure fault between sections) still
    // makes the conversion a failed one.
    if (g_mtl.fatal_reported)
        return 3;
    if (g_mtl.error_count != 0)
        return 2;
    return g_mtl.warning_count != 0 ? 1 : 0;
}

// Out of memory (or any other exception of the standard library) stops the conversion.
void reportNoMemory() {
    try {
        msgReport(1051);
    } catch (...) {
        g_mtl.dxfState = DXF_STOP;
        g_mtl.fatal_reported = true;
    }
}

} // namespace

void mtlInit() {
    mtlStateReset();
    msgSetLimits(g_mtl.settings.max_errors, g_mtl.settings.max_warnings);
    g_mtl.run.initialised = true;
}

std::string dxfBaseName(std::string_view name) {
    const std::size_t separator = name.find_last_of("/\\:");
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && (separator == std::string_view::npos || dot > separator))
        return std::string(name.substr(0, dot));
    return std::string(name);
}

int dxfConvert(char* dxf_name, const char* output_name) {
    ConversionRun& run = g_mtl.run;
    if (!run.initialised)
        return 5;
    if (dxf_name != nullptr) {
        const std::string base = dxfBaseName(dxf_name);
        dxf_name[base.size()] = '\0';
        g_mtl.dxf_name = base + ".dxf";
    } else {
        g_mtl.dxf_name.clear();
    }
    g_mtl.output_name = output_name != nullptr ? output_name : "";

    // A new conversion starts running, also after one that stopped while opening its files. The
    // picture folder is listed afresh (the listing stays after the run for a look at it).
    g_mtl.dxfState = DXF_RUNNING;
    g_mtl.picture_listing.reset();
    run.cancelled = false;
    // A report that would be written over the input or another file of the conversion is one
    // that cannot be opened.
    if (reportClashes(conversionFiles(dxf_name, output_name)) ||
        !protOpen(g_mtl.settings.protocol_file))
        return 6;

    int result = 3;
    bool passes = false;
    try {
        protWriteTitle(g_mtl.dxf_name);
        openFiles(dxf_name, output_name);
        if (!stopped()) {
            passes = true;
            result = runPasses();
        }
    } catch (...) {
        reportNoMemory();
        result = 3;
    }
    if (!passes) {
        // Nothing converted: the files opened so far are closed and the report keeps the
        // messages of the opening.
        try {
            closeFiles(false, false);
        } catch (...) {
        }
        freeLists();
        clearTranslationTables();
        return result;
    }
    try {
        dxfFinishConversion(result);
    } catch (...) {
        try {
            closeFiles(true, outputKept(result));
        } catch (...) {
        }
        freeLists();
    }
    run.initialised = false;
    return result;
}

void dxfFinishConversion(int result) {
    protWriteStatistics();
    protWriteLayerTable();
    closeFiles(true, outputKept(result));
    freeLists();
}

void progStep(int base, int span) {
    g_mtl.run.base = base;
    g_mtl.run.span = span;
}

void progUpdate() {
    ConversionRun& run = g_mtl.run;
    if (run.progress == nullptr || stopped())
        return;
    // While a block is read from memory, the file stands where the expansion began.
    const std::int64_t position = run.expansion_reads > 0 ? run.outer_position : dxfTellInput();
    int target = run.base;
    if (run.dxf_size > 0)
        target += platform::trunc_sat<int>(static_cast<double>(position) /
                                           static_cast<double>(run.dxf_size) * run.span);
    if (run.percent < target)
        ++run.percent;
    callProgress();
}

void progFinish() {
    ConversionRun& run = g_mtl.run;
    if (run.progress == nullptr)
        return;
    while (run.percent < 100 && !stopped()) {
        ++run.percent;
        callProgress();
    }
}

} // namespace mtl
