/*
 * Builds the report page by page in strings and sends the text to g_mtl.report through protWrite,
 * which turns any failure into DXF_STOP, so most callers here ignore its result. protOpen has to
 * come first, since writing without a report also stops the conversion. The two constant tables
 * tie the counting functions to the statistics page: a row's index is also its slot in
 * g_mtl.stats, so counting and printing stay in step. The layer table goes to the report and, in
 * another column order, to a file of its own.
 */
#include "converter/report.h"

#include "converter/messages.h"
#include "converter/state.h"
#include "platform/base/c_format.h"
#include "platform/base/clock.h"
#include "platform/base/file_replacement.h"
#include "platform/base/path_resolver.h"
#include "platform/base/text_file.h"

#include <array>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

namespace mtl {

namespace {

// As wide as a box line: 69 characters.
const std::string kRule(69, '=');

// One line of a box 69 characters wide: "|", the content padded to 67, "|", line end.
std::string boxLine(std::string_view content) {
    std::string line = "|";
    line += content;
    // 68 counts the opening bar plus 67 of content. Empty content leaves a length of 1, so 67
    // blanks are added and the closing bar is character 69. Longer content is not cut and pushes
    // the bar to the right.
    if (line.size() < 68)
        line.append(68 - line.size(), ' ');
    line += "|\n";
    return line;
}

// The label is printed, the match is compared with the name given to statCountDxfEntity; they
// differ only for POLYCURV. The number of rows must agree with the size of Statistics::dxf.
struct Counted {
    std::string_view label;
    std::string_view match;
};

// DXF counters in report order; 3DLINE counts as LINE.
constexpr std::array<Counted, 12> kDxfCounters = {{{"INSERT", "INSERT"},
                                                   {"BLOCK", "BLOCK"},
                                                   {"POINT", "POINT"},
                                                   {"LINE", "LINE"},
                                                   {"POLYLINE (Curve)", "POLYCURV"},
                                                   {"3DFACE", "3DFACE"},
                                                   {"TEXT", "TEXT"},
                                                   {"DIMENSION", "DIMENSION"},
                                                   {"CIRCLE", "CIRCLE"},
                                                   {"ARC", "ARC"},
                                                   {"TRACE", "TRACE"},
                                                   {"SOLID", "SOLID"}}};

// The type numbers have gaps and 16 stands before 15, so the row index, not the number, selects
// the slot in Statistics::output. The two texts differ only for type 16.
struct OutputType {
    int type;
    std::string_view name;  // element lines
    std::string_view label; // statistics
};

constexpr std::array<OutputType, 12> kOutputTypes = {{{0, "RASTER", "RASTER"},
                                                      {1, "PUNKT", "PUNKT"},
                                                      {2, "LINE", "LINE"},
                                                      {3, "POLYLINE", "POLYLINE"},
                                                      {4, "ARC", "ARC"},
                                                      {5, "CIRCLE", "CIRCLE"},
                                                      {6, "RECTANGLE", "RECTANGLE"},
                                                      {7, "POLYGON", "POLYGON"},
                                                      {8, "TEXT", "TEXT"},
                                                      {11, "PICTURE", "PICTURE"},
                                                      {16, "PICTURE-FILE", "PICTURE-Files"},
                                                      {15, "SYMBOL", "SYMBOL"}}};

// Turns a type number into its row: 11 gives 9 and 15 gives 11. A number without a row, such as 9,
// gives -1, which callers must test before indexing.
int outputIndex(int type) {
    for (std::size_t i = 0; i < kOutputTypes.size(); ++i)
        if (kOutputTypes[i].type == type)
            return static_cast<int>(i);
    return -1;
}

void countLine(std::string& out, std::string_view label, long count) {
    // The length is passed along because a string_view need not end in a zero byte. Labels are
    // padded to 27 characters but never cut.
    platform::format_append(out, "%-27.*s:  %6ld\n", static_cast<int>(label.size()), label.data(),
                            count);
}

} // namespace

// On failure the report pointer is null, so a later protWrite would set DXF_STOP.
bool protOpen(const std::string& name) {
    g_mtl.report = platform::TextFile::open(platform::resolve_for_create(name),
                                            platform::TextFile::TextMode::write);
    return g_mtl.report != nullptr;
}

void protClose() {
    if (g_mtl.report == nullptr)
        return;
    // Closing can still fail on text not yet written out, so its result is kept before the object
    // is dropped and then stops the conversion. Without an open report the call does nothing, so
    // it may be repeated.
    const bool ok = g_mtl.report->close();
    g_mtl.report.reset();
    if (!ok)
        g_mtl.dxfState = DXF_STOP;
}

// Only the state changes here; no message is reported. Callers that build a page in a string need
// just this one check for the whole page.
bool protWrite(std::string_view text) {
    if (g_mtl.report == nullptr || !g_mtl.report->write(text)) {
        g_mtl.dxfState = DXF_STOP;
        return false;
    }
    return true;
}

void protToday(int& day, int& month, int& year) {
    // A fixed date bypasses the clock entirely, which keeps report texts repeatable.
    if (g_mtl.date_fixed) {
        day = g_mtl.fixed_day;
        month = g_mtl.fixed_month;
        year = g_mtl.fixed_year;
        return;
    }
    platform::CalendarTime t{};
    // When the local time cannot be had, the date falls back to 1.1.1970 rather than staying
    // unset.
    if (!platform::local_time(platform::clock_now_seconds(), t))
        t = platform::CalendarTime{1970, 1, 1, 0, 0, 0, 4, 0, false};
    day = t.day;
    month = t.month;
    year = t.year;
}

std::string protDateString() {
    int d = 0, m = 0, y = 0;
    protToday(d, m, y);
    // Day and month get no leading zeros, so the length of the text varies.
    return platform::format("%d.%d.%d", d, m, y);
}

void protWriteTitle(const std::string& dxf_name) {
    std::string out(5, '\n');
    const std::string empty = boxLine("");
    out += kRule + "\n";
    out += boxLine("                     Conversion report of the DXF interface");
    out += kRule + "\n";
    out += empty;
    out += "|                      Montrel    Version 1.0                       |\n";
    out += empty;
    out += empty;
    out += "|       Conversion    DXF-Format ====>  KELVO-ASCII-Format          |\n";
    out += empty;
    out += kRule + "\n";
    out.append(8, '\n');
    out += "\n\n          ===============================================\n"
           "          |               REPORT                        |\n"
           "          ===============================================\n\n";
    platform::format_append(out, "\n\n\n          Name of DXF file : %s\n", dxf_name.c_str());
    platform::format_append(out, "\n\n\n          Date of conversion : %s\n",
                            protDateString().c_str());
    // The form feed ends the title page, so what is written next starts on a new one.
    out += '\f';
    protWrite(out);
}

void protWriteParameters() {
    const ConverterSettings& s = g_mtl.settings;
    std::string out(4, '\n');
    out += kRule + "\n";
    out += boxLine("                     Settings of this conversion");
    out += kRule + "\n";
    out += "|   Parameter of Conversion         DXF ---> KELVO                  |\n";
    out += kRule + "\n";
    // The text before the name takes 23 characters, the name is padded to 45 and the bar makes 69,
    // the width of the rules. A longer name is printed whole and moves the bar.
    platform::format_append(out, "|   DXF-Filename     : %-45s|\n", g_mtl.dxf_name.c_str());
    platform::format_append(out, "|   KELVO-Filename   : %-45s|\n", g_mtl.output_name.c_str());
    platform::format_append(out, "|   Picture-Directory: %-45s|\n", s.picture_dir.c_str());
    platform::format_append(
        out, "|   Protocol Level   : %2d                                           |\n",
        s.proto_level);
    platform::format_append(
        out, "|   Precision        : %8.5f                                     |\n", s.precision);
    platform::format_append(
        out, "|   Marker Type      : %2d                                           |\n",
        s.marker_type);
    platform::format_append(
        out, "|   Max # of Warnings: %5ld                                        |\n",
        s.max_warnings);
    platform::format_append(
        out, "|   Max # of Errors  : %5ld                                        |\n",
        s.max_errors);
    out += "=====================================================================\n"
           "|   Text Fonts   DXF              |      Text Fonts   KELVO         |\n"
           "=====================================================================\n";
    // The first row with an empty DXF name ends the list, even if filled rows follow. Two columns
    // of 33 and three bars again make 69 characters. The line table below works the same way.
    for (const TranslationRow& row : g_mtl.font_table) {
        if (row.dxf.empty())
            break;
        platform::format_append(out, "|%-33s|%-33s|\n", row.dxf.c_str(), row.klv.c_str());
    }
    out += "=====================================================================\n"
           "|   Line Styles    DXF            |     Line Styles    KELVO        |\n"
           "=====================================================================\n";
    for (const TranslationRow& row : g_mtl.line_table) {
        if (row.dxf.empty())
            break;
        platform::format_append(out, "|%-33s|%-33s|\n", row.dxf.c_str(), row.klv.c_str());
    }
    out += kRule + "\n";
    out += '\f';
    protWrite(out);
}

void protWriteStructureHeading() {
    protWrite("\n\n    ==================================================\n"
              "    |      Reading structure of blocks and layers    |\n"
              "    ==================================================\n");
}

void protWriteConversionHeading() {
    protWrite("\n\n    ==================================================\n"
              "    |      CONVERSION        DXF ----> KELVO         |\n"
              "    ==================================================\n");
}

// The view points into the constant table, so it stays valid for the whole run.
std::string_view klvTypeName(int type) {
    const int i = outputIndex(type);
    return i < 0 ? std::string_view{} : kOutputTypes[static_cast<std::size_t>(i)].name;
}

void protWriteElementLine(std::string_view dxf_type, int output_type) {
    // One line per element written: the text is kept and only made anew for another pair.
    static std::string line;
    // These statics outlive mtlStateReset, which does not matter because the text depends only on
    // the pair and a constant table. The name is kept as a string, since the caller's view may not
    // last until the next call.
    static std::string line_dxf_type;
    static int line_output_type = -1;
    if (output_type != line_output_type || dxf_type != line_dxf_type) {
        line_dxf_type = dxf_type;
        line_output_type = output_type;
        // The line break comes first, so the report is left at the end of this line and the next
        // text has to begin with its own break. LINE with type 2 gives "DXF-LINE converted
        // correctly in KELVO-LINE".
        line = "\nDXF-";
        line += dxf_type;
        line += " converted correctly in KELVO-";
        line += klvTypeName(output_type);
    }
    protWrite(line);
}

void protWriteStatistics() {
    const Statistics& st = g_mtl.stats;
    std::string out = "\f";
    out += "\n\n==============================================\n"
           "| Statistics of Conversion     DXF---->KELVO |\n"
           "==============================================\n\n\n";
    platform::format_append(
        out, "Number of Warnings         :  %6ld\nNumber of Errors           :  %6ld\n\n\n",
        g_mtl.warning_count, g_mtl.error_count);
    out += "\n\nNumber of DXF Elements:\n\n";
    // The same index reads the label and the counter, so the table's order is the order of the
    // report, and rows with a count of zero are printed too.
    for (std::size_t i = 0; i < kDxfCounters.size(); ++i)
        countLine(out, kDxfCounters[i].label, st.dxf[i]);
    out += "\n\nNumber of created KELVO elements:\n\n";
    for (std::size_t i = 0; i < kOutputTypes.size(); ++i)
        countLine(out, kOutputTypes[i].label, st.output[i]);
    // Unlike the fixed counters, this heading appears only if something was passed over; names
    // come in the order first met.
    if (!g_mtl.passed_over.empty()) {
        out += "\n\nDXF data passed over:\n\n";
        for (const auto& [name, count] : g_mtl.passed_over)
            countLine(out, name, count);
    }
    protWrite(out);
}

void protWriteLayerTable() {
    // A new file replaces the layer file when it is complete; a device given as the layer file is
    // written to as it is.
    const std::filesystem::path path = platform::resolve_for_create(g_mtl.settings.layer_file);
    // With an error code the query does not throw. A layer file that does not exist yet simply
    // fails the exists test and takes the replacement path.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    platform::FileReplacement replacement;
    std::unique_ptr<platform::TextFile> file;
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
        !std::filesystem::is_directory(status))
        file = platform::TextFile::open(path, platform::TextFile::TextMode::write);
    else if (replacement.begin(path))
        file = platform::TextFile::write_to(replacement.writer());
    if (file == nullptr) {
        msgReport(1010, g_mtl.settings.layer_file);
        return;
    }
    std::string out = "\n\n\nFitting of DXF Layer to KELVO Layer :\n\n"
                      "DXF                              KELVO\n\n";
    std::string list;
    for (const dxfLayerEntry& layer : g_mtl.layers) {
        // The report gets the name first, padded to 31, and the file gets the number first: layer
        // WALL with number 5 becomes "5 WALL" there.
        platform::format_append(out, "%-31s  %d\n", layer.name.c_str(), layer.number);
        platform::format_append(list, "%d %s\n", layer.number, layer.name.c_str());
    }
    protWrite(out);
    const bool written = file->write(list);
    // The file is closed even after a failed write, and both results are kept for the test below.
    const bool closed = file->close();
    // The order of the tests matters: commit is reached only after a good write and a good close,
    // so an incomplete list does not take the place of an existing layer file. An empty temporary
    // name means the list went straight to a device and there is nothing to commit.
    if (!closed || !written || (!replacement.temporary().empty() && !replacement.commit()))
        msgReportPlain(1020);
}

// Clears the element counters only. The warning and error counts and the data passed over lie
// outside Statistics and keep their values.
void statReset() {
    g_mtl.stats = Statistics{};
}

void statCountDxfEntity(std::string_view type_name) {
    Statistics& st = g_mtl.stats;
    // The total includes entities whose name has no row in the table.
    ++st.total;
    const std::string_view name = type_name == "3DLINE" ? std::string_view("LINE") : type_name;
    for (std::size_t i = 0; i < kDxfCounters.size(); ++i)
        if (kDxfCounters[i].match == name) {
            // A 3DLINE is looked up as LINE and raises slot 3.
            ++st.dxf[i];
            break;
        }
    // Calling an empty std::function would throw, so an unset hook is tested for first.
    if (g_mtl.hooks.progress_update)
        g_mtl.hooks.progress_update();
}

// Types without a row are left uncounted; type 16 raises slot 10.
void statCountOutputType(int type) {
    const int i = outputIndex(type);
    if (i >= 0)
        ++g_mtl.stats.output[static_cast<std::size_t>(i)];
}

void protNotePassedOver(std::string_view name) {
    std::string key(name);
    // The size before the append is the index the new entry will get. For a name already known
    // try_emplace changes nothing and gives back the old index, so the map and the list must only
    // grow together.
    auto [it, added] = g_mtl.passed_over_index.try_emplace(key, g_mtl.passed_over.size());
    // A new name starts at 0 because the line below counts this first occurrence as well.
    if (added)
        g_mtl.passed_over.emplace_back(std::move(key), 0);
    ++g_mtl.passed_over[it->second].second;
}

} // namespace mtl
