// The converter's run state: one module-level record with a reset. Every routine of the
// converter reads and changes it; a conversion starts from a reset record.
#pragma once

#include "converter/conversion_run.h"
#include "converter/geometry.h"
#include "converter/records.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform {
class BinaryFile;
class FileReplacement;
class FolderListing;
class TextFile;
} // namespace platform

namespace mtl {

// dxfState values.
enum : int { DXF_RUNNING = 1, DXF_ITEM_ERROR = 2, DXF_STOP = 3 };

// Entity switches, numbered as the interface numbers them.
enum : int {
    ENT_INSERT = 1,
    ENT_POINT,
    ENT_LINE,
    ENT_TEXT,
    ENT_DIMENSION,
    ENT_CIRCLE,
    ENT_ARC,
    ENT_TRACE,
    ENT_SOLID,
    ENT_POLYLINE,
    ENT_3DFACE,
    ENT_COUNT = 11
};

struct ConverterSettings {
    std::array<bool, ENT_COUNT + 1> entity_on{};
    int marker_type = 0;
    int proto_level = 1;
    double precision = 0.01;
    long max_errors = 20;
    long max_warnings = 9999;
    int block_mode = 3;
    std::string protocol_file = "dxfprot.txt";
    std::string scratch_file = "dxfscr.dat";
    std::string color_file = "dxfcol.txt";
    std::string line_file = "dxfline.txt";
    std::string config_file = "config";
    std::string font_file = "dxffonts.txt";
    std::string ascii_file = "dxfascii.txt";
    std::string layer_file = "dxflayer.txt";
    std::string picture_dir = ".";
    ConverterSettings() { entity_on.fill(true); }
};

// The seams the conversion driver fills. Without a hook nothing is converted and no progress
// function runs.
struct ConverterHooks {
    // Pass 3: reads and converts one entity whose group 0 is in the group record, leaving the
    // next group 0 there.
    std::function<void(dxfGroup&)> dispatch_entity;
    // Pass 2, block conversion mode 2: converts the entities of one named block (its header just
    // read, the group record holding its first entity's group 0) up to its ENDBLK.
    std::function<void(dxfBlockHeader&, dxfEntityHeader&, dxfGroup&)> block_to_picture;
    // Called for every entity read, converted or skipped.
    std::function<void()> progress_update;
};

// The DXF input: large buffered reads, exact byte offsets.
struct DxfInput {
    std::FILE* file = nullptr;
    // A window on part of a file read elsewhere: its bytes from file offset window_start on,
    // read with pread from window_fd, which the other reading owns and whose position stays.
    int window_fd = -1;
    std::int64_t window_start = 0;
    std::unique_ptr<char[]> buffer; // capacity bytes, read into without clearing
    std::size_t capacity = 0;
    std::size_t pos = 0;            // next byte in the buffer
    std::size_t end = 0;            // bytes held in the buffer
    std::int64_t buffer_offset = 0; // offset of buffer[0] in the data (the file or the window)
    bool file_end = false;          // nothing more to read from the file
    std::int64_t size = 0;          // measured at opening
    long line = 1;                  // number of the line being read
    bool end_reported = false;      // 1006 was reported
    // Memory input (the fuzz entry points): the bytes stay with the caller.
    const char* memory = nullptr;
    // A block expansion's groups being kept or given again, and the next one to give.
    KeptBlock* kept = nullptr;
    std::size_t kept_next = 0;
    // Where the last group 0 value line started, as an offset in the data.
    std::size_t value_pos = 0;
    long value_line = 0;
};

struct PositionTracker {
    bool on = true;
    std::int64_t position = 0;
    long line = 0;
    std::int64_t previous_position = 0;
    long previous_line = 0;
};

struct KlvHeaderRecord {
    std::string encoding = "a";
    int version = 1;
    int sub_version = 5;
    std::string name;
    int created[3] = {1, 1, 1900}; // day, month, year
    int modified[3] = {1, 1, 1900};
    int sd[3] = {1, 0, 0};
    int ad = 0;
    double gd[8] = {1.0, 1.0, 0.0, 0.0, -1000.0, -1000.0, 1000.0, 1000.0};
    long point_count = 0;
};

struct KlvOutput {
    std::unique_ptr<platform::BinaryFile> file;
    // The bytes as they go to the file, CR LF line ends included, written in large pieces.
    std::unique_ptr<char[]> buffer;
    std::size_t used = 0;
    bool failed = false; // a write failed (reported once)
    // The file is written as a new file beside the output (replacement) and put in place of the
    // output (final) when it is closed; the output it replaces becomes the backup. Null when
    // the output is written directly (a device); dropping it removes the new file.
    std::unique_ptr<platform::FileReplacement> replacement;
    std::filesystem::path final;
    std::filesystem::path backup; // empty: no backup (none to keep, or the output is a backup)
    std::string name;             // as the caller gave it, for messages
    platform::FolderListing* listing = nullptr; // the lookups of the picture files, if any
    bool header_written = false;
    KlvOutput();
    KlvOutput(KlvOutput&&) noexcept;
    KlvOutput& operator=(KlvOutput&&) noexcept;
    ~KlvOutput();
};

// The scratch file's first bytes are held in memory (up to a fixed size, see scratch.h); only
// what lies beyond reaches the file.
struct ScratchFile {
    std::FILE* file = nullptr;
    std::string name;
    std::vector<std::uint8_t> buffer; // 500 records of 64 bytes
    int count = 0;                    // records pending (write) or held (read)
    int next = 0;                     // next record to hand out (read)
    std::vector<std::uint8_t> memory; // the file's first bytes
    std::int64_t position = 0;        // of the next read or write
    std::int64_t size = 0;            // the bytes written so far, memory and file
    bool spilled = false;             // bytes went to the file since its last flush
};

struct Statistics {
    std::array<long, 12> dxf{};
    long total = 0;
    std::array<long, 12> output{};
};

// One row of the line or font translation: the DXF name and the output name.
struct TranslationRow {
    std::string dxf;
    std::string klv;
};

struct TextFontEntry {
    std::int16_t number = 0;
    std::string name;
};

struct SpecialCharacter {
    unsigned char character = 0;
    std::uint16_t code = 0;
};

inline constexpr std::size_t kNoLayer = static_cast<std::size_t>(-1);

struct ConverterState {
    ConverterSettings settings;
    ConverterHooks hooks;

    int dxfState = DXF_RUNNING;
    long error_count = 0;
    long warning_count = 0;
    bool fatal_reported = false;

    // Context of messages.
    std::string type_name;
    std::string reference = "---";

    // Reading state.
    DxfInput input;
    PositionTracker tracker;
    bool structure_mode = false;
    bool blocks_exist = false;
    std::int64_t blocks_position = 0;
    long blocks_line = 1;
    bool entities_found = false;
    std::int64_t entities_position = 0;
    long entities_line = 1;
    int release = 0;            // the number of $ACADVER ("AC1015" gives 1015), 0 when unknown
    bool later_release = false; // AC1012 and later
    bool utf8_texts = false;    // AC1021 and later

    // Tables.
    std::vector<dxfLayerEntry> layers;
    std::unordered_map<std::string, std::size_t> layer_index; // upper-case name
    // The layer name found last and its index (kNoLayer: none); emptied with the list.
    std::string last_layer_name;
    std::size_t last_layer = kNoLayer;
    std::vector<dxfStyleEntry> styles;
    std::unordered_map<std::string, std::size_t> style_index; // upper-case name, first entry
    std::vector<dxfLtypeEntry> ltypes;
    std::unordered_set<std::string> ltype_names; // upper-case
    std::vector<blockDirEntry> block_dir;
    std::unordered_map<std::string, std::size_t> block_index; // upper-case name, first entry
    std::unordered_set<std::string> report_once;
    dxfHeaderRecord header;

    // Data passed over without a message: name and count, in the order first met.
    std::vector<std::pair<std::string, long>> passed_over;
    std::unordered_map<std::string, std::size_t> passed_over_index;

    // Translation tables.
    std::vector<std::pair<int, int>> colors;
    std::unordered_map<int, int> color_index;
    std::vector<TranslationRow> line_table;
    std::vector<TranslationRow> font_table;
    std::vector<TextFontEntry> font_list;
    std::array<long, 256> ascii_from{};
    std::array<long, 256> ascii_to{};
    std::vector<SpecialCharacter> specials;
    std::array<int, 256> char_map{}; // mapped byte, or -1 when undefined (627)

    std::int16_t byblock_color = 32000;
    std::string byblock_ltype = "BYLAYER";
    std::uint16_t added_layer_counter = 65535;

    Statistics stats;

    // Output.
    KlvHeaderRecord klv_header;
    KlvOutput klv;
    KlvOutput klv_pushed;
    bool klv_is_pushed = false;
    std::unordered_set<std::string> picture_names; // given in this conversion
    // The next number to try for each picture name prefix, and the listing of the picture
    // folder, read once for the conversion.
    std::unordered_map<std::string, unsigned> picture_next;
    std::unique_ptr<platform::FolderListing> picture_listing;

    // Driver, dispatch and blocks.
    ConversionRun run;

    std::unique_ptr<platform::TextFile> report;
    std::string dxf_name; // full DXF name, for the report
    std::string output_name;

    ScratchFile scratch;

    // Today's date for the report and the KLV header; a test sets it, otherwise the clock.
    bool date_fixed = false;
    int fixed_day = 1, fixed_month = 1, fixed_year = 1970;

    ConverterState();
    ~ConverterState();
    ConverterState(const ConverterState&) = delete;
    ConverterState& operator=(const ConverterState&) = delete;
};

extern ConverterState g_mtl;

// Closes every open file and returns the record to its defaults.
void mtlStateReset();

// An explicit "back to 1": lowers an item error, never a stop.
inline void dxfStateSetBack() {
    if (g_mtl.dxfState == DXF_ITEM_ERROR)
        g_mtl.dxfState = DXF_RUNNING;
}

// ASCII upper case, used wherever DXF names compare without regard to case.
std::string upperAscii(std::string_view s);
bool equalNoCase(std::string_view a, std::string_view b);

} // namespace mtl
