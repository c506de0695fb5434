/*
 * Checks how the converter reports: the wording of its messages, their effect on the running
 * state, and the report and layer files. Messages take their context from the global state, such
 * as the current type and input line, count errors and warnings there and can stop the conversion.
 * The report collects these messages along with title, parameters and statistics in the order of
 * the calls. A Session at the start of a test gives it a state and a report of its own.
 */
#include "converter/messages.h"

#include "converter/attributes.h"
#include "converter/report.h"
#include "converter_session.h"

#include <gtest/gtest.h>

namespace {

using namespace mtl;
using converter_test::Session;

TEST(ConverterMessages, RenderingWithAndWithoutReference) {
    Session s;
    // A message reads its position from these three fields, so they are set by hand here instead
    // of by reading a file.
    g_mtl.type_name = "LINE";
    g_mtl.reference = "1A";
    g_mtl.input.line = 42;
    msgReport(308, "10");
    // The reference "---" stands for none: the words "with reference" then drop out of the text.
    g_mtl.reference = "---";
    msgReport(1010, "dxfcol.txt");
    // The plain form leaves out the two lines about type and position and begins with one line
    // break instead of two.
    msgReportPlain(1020);
    msgReport(636);
    EXPECT_EQ(s.report(),
              "\r\n\r\nError Nr. 308 DXF : Group 10 expected!\r\n"
              "in or before DXF-Type LINE with reference 1A\r\n"
              "at or before line 42"
              "\r\n\r\nFatal Error Nr. 1010 Error opening file dxfcol.txt! Hit any key to "
              "continue :\r\nin or before DXF-Type LINE \r\nat or before line 42"
              "\r\nFatal Error Nr. 1020 Error writing to harddisk!"
              "\r\n\r\nWarning Nr. 636 Special character %% is not defined in the ASCII table!"
              "\r\nin or before DXF-Type LINE \r\nat or before line 42");
    // The two fatal messages enter neither count; they set fatal_reported instead.
    EXPECT_EQ(g_mtl.error_count, 1);
    EXPECT_EQ(g_mtl.warning_count, 1);
    EXPECT_TRUE(g_mtl.fatal_reported);
    EXPECT_TRUE(msgText(999).empty());
}

TEST(ConverterMessages, LimitsStopTheConversion) {
    Session s;
    // The limit is the number still allowed, so with 0 the first error already stops the
    // conversion.
    msgSetLimits(0, 1);
    msgReport(331);
    EXPECT_EQ(g_mtl.dxfState, DXF_STOP);
    EXPECT_NE(s.report().find("Fatal Error: Max. Number of Errors exceeded!"), std::string::npos);
    Session w;
    msgSetLimits(20, 1);
    msgReport(610);
    EXPECT_EQ(g_mtl.dxfState, DXF_RUNNING);
    // One warning is allowed and the second exceeds the limit.
    msgReport(610);
    EXPECT_EQ(g_mtl.dxfState, DXF_STOP);
    EXPECT_NE(w.report().find("Fatal Error: Max. Number of Warnings exceeded!"), std::string::npos);
    // Stopping at a limit writes its own line in the report but does not count as a fatal message.
    EXPECT_FALSE(g_mtl.fatal_reported);
}

TEST(ConverterMessages, StateSequences) {
    struct Case {
        const char* steps; // E error, W warning, F fatal, R set back
        int state;
    };
    // State 2 follows an error and 1 is the normal running state. One set back returns to 1
    // however many errors came before: "EERW" goes 2, 2, 1, 1. State 3 is final, so neither a
    // later message nor a set back leaves it.
    const Case cases[] = {{"W", 1},  {"E", 2},  {"EW", 2}, {"ER", 1}, {"ERW", 1}, {"F", 3},
                          {"FE", 3}, {"FW", 3}, {"FR", 3}, {"EF", 3}, {"WF", 3},  {"EERW", 1}};
    for (const Case& c : cases) {
        Session s;
        for (const char* p = c.steps; *p != '\0'; ++p) {
            switch (*p) {
            case 'E':
                msgReport(308, "8");
                break;
            case 'W':
                msgReport(610);
                break;
            case 'F':
                msgReport(1051);
                break;
            default:
                dxfStateSetBack();
                break;
            }
        }
        EXPECT_EQ(g_mtl.dxfState, c.state) << c.steps;
    }
}

TEST(ConverterMessages, ReportOnceByLevel) {
    for (int level : {1, 2, 3}) {
        Session s;
        g_mtl.settings.proto_level = level;
        EXPECT_TRUE(msgReportOnce("DXF_LTYPE    ", "CENTER"));
        // Levels 1 and 2 report a repeated value again, while level 3 reports it once.
        EXPECT_EQ(msgReportOnce("DXF_LTYPE    ", "CENTER"), level < 3);
        // The heading is part of what is remembered, so the same value under another heading is
        // new.
        EXPECT_TRUE(msgReportOnce("KLV_LTYPE    ", "CENTER"));
        EXPECT_TRUE(msgReportOnce("DXF_COLOR    ", 4));
        EXPECT_EQ(msgReportOnce("DXF_COLOR    ", 4), level < 3);
    }
}

TEST(ConverterReport, DateAndStatistics) {
    Session s;
    EXPECT_EQ(protDateString(), "3.1.2004");
    statCountDxfEntity("3DLINE");
    statCountDxfEntity("LINE");
    statCountDxfEntity("POLYCURV");
    statCountDxfEntity("MTEXT");
    statCountOutputType(16);
    statCountOutputType(9);
    EXPECT_EQ(g_mtl.stats.total, 4);
    // 3DLINE and LINE are counted together in one slot, while POLYCURV has the next.
    EXPECT_EQ(g_mtl.stats.dxf[3], 2);
    EXPECT_EQ(g_mtl.stats.dxf[4], 1);
    EXPECT_EQ(g_mtl.stats.output[10], 1);
    int progress = 0;
    // Counting an entity is also what drives the progress display: the hook runs once for the ARC
    // below.
    g_mtl.hooks.progress_update = [&progress]() { ++progress; };
    statCountDxfEntity("ARC");
    EXPECT_EQ(progress, 1);
}

// The whole report of a small conversion against the golden file, byte for byte.
TEST(ConverterReport, GoldenReportAndLayerFile) {
    Session s;
    // The values up to the first write feed the title and the parameter part, so they have to be
    // in place before it.
    g_mtl.dxf_name = "plan.dxf";
    g_mtl.output_name = "@@VELMAR.VLM";
    g_mtl.settings.layer_file = s.path("dxflayer.txt").string();
    g_mtl.font_table = {{"txt", "Times New Roman"}, {"romans", "Courier"}};
    g_mtl.line_table = {{"DASHED", "3"}};
    protWriteTitle(g_mtl.dxf_name);
    protWriteParameters();
    protWriteStructureHeading();
    g_mtl.type_name = "LAYER";
    msgReport(332, "NOPE");
    protWriteConversionHeading();
    protWriteElementLine("LINE", 2);
    protWriteElementLine("POLYCURV", 3);
    statCountDxfEntity("LINE");
    statCountOutputType(2);
    protNotePassedOver("SECTION CLASSES");
    // The same type is passed over twice, to cover how the report handles a repetition.
    protNotePassedOver("LWPOLYLINE");
    protNotePassedOver("LWPOLYLINE");
    // The number is left at its default, which is the 0 at the start of "0 0" in the layer file:
    // number first, then name.
    dxfLayerEntry a;
    a.name = "0";
    attrAddLayer(a);
    dxfLayerEntry b;
    b.name = "Walls";
    b.number = 1;
    attrAddLayer(b);
    protWriteStatistics();
    protWriteLayerTable();
    // The report is closed before it is read, so that nothing is still waiting in a buffer.
    protClose();
    const std::string report = converter_test::readFile(s.path("dxfprot.txt"));
    const std::string golden =
        converter_test::readFile(velmar_test::fixture("dxf/report_golden.txt"));
    EXPECT_EQ(report, golden);
    EXPECT_EQ(converter_test::readFile(s.path("dxflayer.txt")), "0 0\r\n1 Walls\r\n");
    // Every box line of the title and the parameters is 69 characters wide.
    std::size_t start = 0;
    while (start < report.size()) {
        std::size_t end = report.find("\r\n", start);
        // The last line may lack a line end; it then reaches to the end of the report.
        if (end == std::string::npos)
            end = report.size();
        const std::string line = report.substr(start, end - start);
        // Box lines with one of these four words are left out of the width check.
        if (!line.empty() && line[0] == '|' && line.find("Filename") == std::string::npos &&
            line.find("Fonts") == std::string::npos && line.find("Styles") == std::string::npos &&
            line.find("Statistics") == std::string::npos) {
            EXPECT_EQ(line.size(), 69u) << line;
        }
        start = end + 2;
    }
}

TEST(ConverterReport, FailingWritesStopTheConversion) {
    Session s;
    // On Linux /dev/full can be opened, but writing to it fails as on a full disk.
    ASSERT_TRUE(protOpen("/dev/full"));
    // One megabyte is more than an ordinary stream buffer holds, so the failure cannot stay hidden
    // until later.
    const std::string big(1 << 20, 'x');
    protWrite(big);
    protClose();
    EXPECT_EQ(g_mtl.dxfState, DXF_STOP);
    // Without a report every write fails.
    mtlStateReset();
    // The reset took the report away, so the write is refused and stops the conversion as well.
    EXPECT_FALSE(protWrite("x"));
    EXPECT_EQ(g_mtl.dxfState, DXF_STOP);
    // A layer file that cannot be made is 1010.
    Session t;
    // The folders of this path do not exist, so the layer file cannot be created.
    g_mtl.settings.layer_file = t.path("no/such/folder/dxflayer.txt").string();
    protWriteLayerTable();
    EXPECT_EQ(t.messages(), std::vector<int>{1010});
}

} // namespace
