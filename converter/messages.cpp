/*
 * Turns a message number into its text, fills in an argument and hands the line to an output
 * function, keeping the conversion state in g_mtl in step with what was reported. The reporting
 * functions meet in report(), which counts errors and warnings against the limits and sets
 * DXF_STOP when a limit is passed or the message is fatal. The class comes from the digits that
 * open the text, except in msgReportStop, which fixes it. The msgReportOnce pair writes nothing
 * and only tells the caller whether a repeated message is due.
 */
#include "converter/messages.h"

#include "converter/report.h"
#include "converter/state.h"
#include "platform/base/c_format.h"

#include <algorithm>
#include <iterator>

namespace mtl {

namespace {

// The number stands twice: number is the search key of msgText, while the digits that open text
// decide the class in msgReport. The two must agree, or a message is found under one number and
// classed under another.
struct MessageText {
    int number;
    std::string_view text;
};

// Every message of the converter, in number order.
constexpr MessageText kMessages[] = {
    {300, "300 DXF : Wrong group code!"},
    {304, "304 DXF : New element expected (Groupcode 0)!"},
    {305, "305 DXF : New block expected!"},
    {308, "308 DXF : Group @ expected!"},
    {309, "309 DXF : Less than 2 VERTEX in Polyline!\nCurve/Surface can not be converted!"},
    {311, "311 DXF : Wrong VERTEX flag!"},
    {312, "312 DXF : Wrong number of VERTEX!"},
    {315, "315 DXF : Error reading HEADER variable @!"},
    {320, "320 DXF : Error reading Integer!"},
    {321, "321 DXF : Error reading real!"},
    {322, "322 DXF : Error reading word!"},
    {323, "323 DXF : Line too long. End of line expected!"},
    {329, "329 DXF : Wrong groupcode found!"},
    {330, "330 Max. number of vertex exceeded (> 256)!"},
    {331, "331 DXF : Scale 0 in INSERT is not allowed!"},
    {332, "332 DXF : Line Style @ is not defined!"},
    {336, "336 DXF: New element expected!"},
    {339, "339 DXF : Block is not defined in BLOCK section!"},
    {340, "340 DXF : Block @ inserts itself or is nested too deep!\nBlock is not converted!"},
    {357, "357 Internal Error! Please call support!"},
    {600, "600 External reference. This block must be included before the conversion!"},
    {601, "601 File @ exists. \nThe file is renamed to <Name>.bak !"},
    {604, "604 Max. Number of Bspline-Knots exceeeded!\nThe curve is divided."},
    {607, "607 Max. number of KELVO-Layer exceeded!\nAll succeeding elements will be written on "
          "the highest layer!"},
    {608, "608 Layer not defined in TABLE SECTION.\nLayer is added!"},
    {610, "610 DXF Color not defined in color configuration file!"},
    {611, "611 DXF Line Style @ not defined in user menu!\nKELVO Line Style SOLID is used!"},
    {612, "612 KELVO Line Style @ does not exist!\nKELVO Line Style SOLID is used!"},
    {613, "613 Flag 73 in DXF TEXT is wrong!\nSet to 0!"},
    {614, "614 Flag 72 in DXF TEXT is wrong!\nSet to 0!"},
    {615, "615 KELVO : Text Font @ can not be created!\nKELVO Font 1 is used!"},
    {616, "616 DXF Textfont @ not defined in TABLE Section!\nTextfont TEXT8 is used!"},
    {617, "617 DXF Textfont @ not defined in user menu!\nKELVO Textfont 1 is used!"},
    {627, "627 Ascii @ (decimal) is not definied in the ASCII Configuration file!"},
    {628, "628 Error opening ASCII configuration file!"},
    {629, "629 Error reading ASCII configuration file @!"},
    {631, "631 DXF : Unknown groupcode! DXF group will be skipped!"},
    {635, "635 Subscribe and superscribe of text in KELVO not possible!"},
    {636, "636 Special character %% is not defined in the ASCII table!"},
    {637, "637 Text can not be mirrowed in KELVO!"},
    {1000, "1000 DXF : Wrong Structure of DXF file!\nConversion is not possible!"},
    {1001, "1001 DXF : No Entity Section!\nConversion is not possible!"},
    {1002, "1002 Error writing scratch file!"},
    {1005, "1005 Error opening DXF file!"},
    {1006, "1006 DXF : unexpected end of file found!"},
    {1007, "1007 DXF : Group code 38 found.\nThis DXF file can not be converted. Please use "
           "AutoCAD to write out a \nDXF file of AutoCAD 10/11/12!"},
    {1008, "1008 Internal error in FTELL! Please call support!"},
    {1009, "1009 Error opening scratch file!"},
    {1010, "1010 Error opening file @! Hit any key to continue :"},
    {1020, "1020 Error writing to harddisk!"},
    {1022, "1022 Error positioning DXf file!"},
    {1023, "1023 Error reading color configuration file. Please check syntax!"},
    {1024, "1024 Max. number of KELVO elements exceeded!\nConversion is stopped!"},
    {1051, "1051 No memory!"},
    {1056, "1056 Error reading lines translation file. Please check syntax!"},
    {1057, "1057 Error reading fonts translation file. Please check syntax!"},
};

// msgText does a binary search, so an entry out of order could be missed; this stops the build
// instead. Equal neighbours pass the test, and msgText would then find only the first.
static_assert(std::is_sorted(std::begin(kMessages), std::end(kMessages),
                             [](const MessageText& a, const MessageText& b) {
                                 return a.number < b.number;
                             }));

// Gives 0 for an empty text or one that does not start with a digit.
int leadingNumber(std::string_view text) {
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        n = n * 10 + (c - '0');
        // Ends the loop long before n can overflow: n is at most 100000 when it is multiplied.
        if (n > 100000)
            break;
    }
    return n;
}

} // namespace

std::string_view msgText(int number) {
    auto it = std::lower_bound(std::begin(kMessages), std::end(kMessages), number,
                               [](const MessageText& m, int n) { return m.number < n; });
    // lower_bound lands on the first entry not below the number, which for 306 is 308, so the
    // number has to be compared again.
    if (it == std::end(kMessages) || it->number != number)
        return {};
    return it->text;
}

namespace {

enum class MsgClass { error, warning, fatal };

// Whatever lies outside the two ranges is fatal: 357 is an error, 604 a warning, 1002 fatal. So is
// 0, which means that msgReport with an unknown number stops the conversion, because its empty
// text reads as 0.
MsgClass classOf(int number) {
    if (number >= 300 && number < 600)
        return MsgClass::error;
    if (number >= 600 && number < 1000)
        return MsgClass::warning;
    return MsgClass::fatal;
}

// The message goes out before the limit is tested, so the one that passes the limit is still
// written, followed by the line that tells why the conversion ends. That second line goes straight
// to out and is not counted.
void report(MsgClass cls, std::string_view text, std::string_view arg, MsgOutput out) {
    std::string formatted = cls == MsgClass::error     ? "Error Nr. "
                            : cls == MsgClass::warning ? "Warning Nr. "
                                                       : "Fatal Error Nr. ";
    // Only the first "@" of the text is replaced. The argument is not searched, so an "@" in a
    // file name stays.
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos) {
        formatted += text;
    } else {
        formatted += text.substr(0, at);
        formatted += arg;
        formatted += text.substr(at + 1);
    }

    if (cls == MsgClass::error) {
        // An item error must not weaken a stop that is already set.
        if (g_mtl.dxfState != DXF_STOP)
            g_mtl.dxfState = DXF_ITEM_ERROR;
        out(formatted);
        // The limit is the number still allowed: with max_errors 3 the fourth error stops.
        if (++g_mtl.error_count > g_mtl.settings.max_errors) {
            out("Fatal Error: Max. Number of Errors exceeded!");
            g_mtl.dxfState = DXF_STOP;
        }
    } else if (cls == MsgClass::warning) {
        // A warning leaves the state alone until the limit is passed.
        out(formatted);
        if (++g_mtl.warning_count > g_mtl.settings.max_warnings) {
            out("Fatal Error: Max. Number of Warnings exceeded!");
            g_mtl.dxfState = DXF_STOP;
        }
    } else {
        out(formatted);
        g_mtl.dxfState = DXF_STOP;
        // A stop through a limit or through msgReportStop does not set this flag.
        g_mtl.fatal_reported = true;
    }
}

} // namespace

void msgReport(std::string_view text, std::string_view arg, MsgOutput out) {
    report(classOf(leadingNumber(text)), text, arg, out);
}

// With the class given, a text numbered 1006 is headed "Error Nr. ", counts against max_errors and
// leaves fatal_reported alone. The stop is set after report(), which below the limit leaves only
// DXF_ITEM_ERROR.
void msgReportStop(int number, std::string_view arg) {
    report(MsgClass::error, msgText(number), arg, protWriteMessage);
    g_mtl.dxfState = DXF_STOP;
}

void msgReport(int number, std::string_view arg) {
    msgReport(msgText(number), arg, protWriteMessage);
}

void msgReportPlain(int number, std::string_view arg) {
    msgReport(msgText(number), arg, msgWritePlain);
}

// The counts reached so far are kept, so a lower limit can be passed by the very next message.
void msgSetLimits(long max_errors, long max_warnings) {
    g_mtl.settings.max_errors = max_errors;
    g_mtl.settings.max_warnings = max_warnings;
}

namespace {

// The key is recorded at every level, because the insert comes before the level test.
bool reportOnceKey(std::string key) {
    const bool added = g_mtl.report_once.insert(std::move(key)).second;
    return added || g_mtl.settings.proto_level < 3;
}

} // namespace

bool msgReportOnce(std::string_view kind, std::string_view name) {
    std::string key(kind);
    // The tab keeps the parts apart: without it "ab" with "c" and "a" with "bc" would share a key.
    key += '\t';
    key += name;
    return reportOnceKey(std::move(key));
}

// Shares the set and the key form with the name version: number 7 and name "7" of one kind are the
// same key.
bool msgReportOnce(std::string_view kind, int number) {
    std::string key(kind);
    platform::format_append(key, "\t%d", number);
    return reportOnceKey(std::move(key));
}

// The context is read from g_mtl at the time of the call, so report while it still describes the
// item concerned.
void protWriteMessage(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 96);
    out += "\n\n";
    out += text;
    out += "\nin or before DXF-Type ";
    out += g_mtl.type_name;
    out += ' ';
    if (g_mtl.reference != "---") {
        out += "with reference ";
        out += g_mtl.reference;
    }
    platform::format_append(out, "\nat or before line %ld", g_mtl.input.line);
    protWrite(out);
}

void msgWritePlain(const std::string& text) {
    std::string out = "\n";
    out += text;
    protWrite(out);
}

} // namespace mtl
