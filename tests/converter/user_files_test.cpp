// The user's files through the library's interface: only a regular DXF file is read, no call
// writes over the DXF file or a file it writes as well, and an existing drawing is replaced only
// by a complete one.
#include "conversion_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using converter_test::Conversion;
using converter_test::entitiesOnly;
using converter_test::lines;
using converter_test::readBytes;
using converter_test::writeBytes;

const std::string kDxf =
    entitiesOnly(lines({"0", "LINE", "8", "0", "10", "0", "20", "0", "11", "1", "21", "1"}));
const std::string kPrevious = "the previous drawing\r\n";

// Every file of the folder with its bytes, the report and the layer list left out.
std::map<std::string, std::string> snapshot(const Conversion& c) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(c.dir().path())) {
        const std::string name = entry.path().filename().string();
        if (name == "dxfprot.txt" || name == "dxflayer.txt")
            continue;
        std::error_code ec;
        // Size and hash: a failure message stays short.
        const std::string bytes = entry.is_regular_file(ec) ? readBytes(entry.path()) : "";
        files[name] = entry.is_regular_file(ec)
                          ? std::to_string(bytes.size()) + " bytes, hash " +
                                std::to_string(std::hash<std::string>{}(bytes))
                          : "not a file";
    }
    return files;
}

// The first line of the report that holds an error or a fatal error.
std::string firstMessage(const Conversion& c) {
    if (!fs::exists(c.path("dxfprot.txt")))
        return "<no report>";
    const std::string report = c.report();
    const std::size_t at = report.find("Error Nr. ");
    if (at == std::string::npos)
        return "<no message>";
    const std::size_t start = report.rfind('\n', at) + 1;
    return report.substr(start, report.find('\n', at) - start);
}

TEST(UserFiles, RefusedCallsLeaveEveryFileAsItWas) {
    struct Case {
        const char* name;
        std::function<void(Conversion&)> files; // made once
        std::function<void()> settings;         // after every mtlDxfInit
        const char* dxf;                        // the caller's DXF name
        const char* output;                     // the drawing file
        mtlDxfResult result;
        const char* message; // the report's first message line
    };
    const Case cases[] = {
        {"a folder named like the DXF file",
         [](Conversion& c) { fs::create_directory(c.path("x.dxf")); }, nullptr, "x", "out.klv",
         MTL_DXF_FATAL, "Fatal Error Nr. 1005 Error opening DXF file!"},
        {"a link to an endless device",
         [](Conversion& c) { fs::create_symlink("/dev/zero", c.path("x.dxf")); }, nullptr, "x",
         "out.klv", MTL_DXF_FATAL, "Fatal Error Nr. 1005 Error opening DXF file!"},
        {"a pipe", [](Conversion& c) { ::mkfifo(c.path("x.dxf").c_str(), 0600); }, nullptr, "x",
         "out.klv", MTL_DXF_FATAL, "Fatal Error Nr. 1005 Error opening DXF file!"},
        {"output = input", nullptr, nullptr, "plan", "plan.dxf", MTL_DXF_FATAL,
         "Fatal Error Nr. 1010 Error opening file plan.dxf! Hit any key to continue :"},
        {"output = input in another letter case", nullptr, nullptr, "plan", "PLAN.DXF",
         MTL_DXF_FATAL,
         "Fatal Error Nr. 1010 Error opening file PLAN.DXF! Hit any key to continue :"},
        {"report = input", nullptr, [] { mtlDxfSetProtocolFileName("plan.dxf"); }, "plan",
         "out.klv", MTL_DXF_NO_REPORT, "<no report>"},
        {"report = output", nullptr, [] { mtlDxfSetProtocolFileName("out.klv"); }, "plan",
         "out.klv", MTL_DXF_NO_REPORT, "<no report>"},
        {"scratch file = input", nullptr, [] { mtlDxfSetScratchFileName("Plan.dxf"); }, "plan",
         "out.klv", MTL_DXF_FATAL, "Fatal Error Nr. 1009 Error opening scratch file!"},
        {"scratch file = output", nullptr, [] { mtlDxfSetScratchFileName("out.klv"); }, "plan",
         "out.klv", MTL_DXF_FATAL, "Fatal Error Nr. 1009 Error opening scratch file!"},
        {"scratch file = new output", nullptr, [] { mtlDxfSetScratchFileName("new.klv"); }, "plan",
         "new.klv", MTL_DXF_FATAL, "Fatal Error Nr. 1009 Error opening scratch file!"},
        {"layer file = input", nullptr, [] { mtlDxfSetLayerFileName("plan.dxf"); }, "plan",
         "out.klv", MTL_DXF_FATAL,
         "Fatal Error Nr. 1010 Error opening file plan.dxf! Hit any key to continue :"},
        {"scratch file in a missing folder", nullptr,
         [] { mtlDxfSetScratchFileName("missing/dxfscr.dat"); }, "plan", "out.klv", MTL_DXF_FATAL,
         "Fatal Error Nr. 1009 Error opening scratch file!"},
        {"a bad character table",
         [](Conversion& c) { writeBytes(c.path("dxfascii.txt"), "1 1\n2 x\n"); }, nullptr, "plan",
         "out.klv", MTL_DXF_FATAL,
         "Error Nr. 629 Error reading ASCII configuration file dxfascii.txt!"},
        {"a drawing named *.bak and a bad character table",
         [](Conversion& c) { writeBytes(c.path("dxfascii.txt"), "1 1\n2 x\n"); }, nullptr, "plan",
         "out.bak", MTL_DXF_FATAL,
         "Error Nr. 629 Error reading ASCII configuration file dxfascii.txt!"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Conversion c;
        writeBytes(c.path("plan.dxf"), kDxf);
        writeBytes(c.path("out.klv"), kPrevious);
        writeBytes(c.path("out.bak"), "the backup\r\n");
        if (k.files)
            k.files(c);
        const auto before = snapshot(c);
        // Twice in a row: a second call finds what the first one left.
        for (int call = 0; call < 2; ++call) {
            c.init();
            if (k.settings)
                k.settings();
            std::string dxf_name = k.dxf;
            EXPECT_EQ(mtlDxfToKlv(dxf_name.data(), k.output), k.result);
            EXPECT_EQ(firstMessage(c), k.message);
            EXPECT_EQ(snapshot(c), before);
        }
    }
}

TEST(UserFiles, AnExistingDrawingIsReplacedByACompleteOne) {
    {
        Conversion c;
        writeBytes(c.path("out.klv"), kPrevious);
        writeBytes(c.path("plan.dxf"), kDxf);
        std::string name = "plan";
        EXPECT_EQ(mtlDxfToKlv(name.data(), "out.klv"), MTL_DXF_WARNINGS);
        EXPECT_EQ(readBytes(c.path("out.bak")), kPrevious);
        EXPECT_EQ(c.drawing("out.klv").elements.size(), 1u);
        // The new file beside the output is gone.
        EXPECT_EQ(snapshot(c).size(), 8u);
    }
    {
        // A drawing named like a backup keeps none of itself, and is still replaced whole.
        Conversion c;
        writeBytes(c.path("out.bak"), kPrevious);
        writeBytes(c.path("plan.dxf"), kDxf);
        std::string name = "plan";
        EXPECT_EQ(mtlDxfToKlv(name.data(), "out.bak"), MTL_DXF_WARNINGS);
        EXPECT_EQ(c.drawing("out.bak").elements.size(), 1u);
        EXPECT_TRUE(c.drawing("out.bak").well_formed);
        EXPECT_EQ(snapshot(c).size(), 7u);
    }
}

int cancelAtOnce(int, int) {
    return 1;
}

// Only a conversion that ran through replaces the drawing: a failed or cancelled one, however
// often, leaves the drawing and its backup byte for byte and no new file beside them.
TEST(UserFiles, AFailedOrCancelledConversionKeepsTheDrawingAndItsBackup) {
    struct Case {
        const char* name;
        std::string dxf;
        int (*progress)(int, int);
        mtlDxfResult result;
    };
    const Case cases[] = {
        {"no DXF file", "0\nLINE\n", nullptr, MTL_DXF_FATAL},
        {"cut short in a pass", kDxf.substr(0, kDxf.size() - 20), nullptr, MTL_DXF_FATAL},
        {"cancelled", kDxf, cancelAtOnce, MTL_DXF_CANCELLED},
    };
    for (const Case& k : cases) {
        for (const char* output : {"out.klv", "out.bak"}) {
            SCOPED_TRACE(std::string(k.name) + " into " + output);
            Conversion c;
            writeBytes(c.path("out.klv"), kPrevious);
            writeBytes(c.path("out.bak"), "the backup\r\n");
            writeBytes(c.path("plan.dxf"), k.dxf);
            const auto before = snapshot(c);
            for (int call = 0; call < 2; ++call) {
                c.init();
                mtlDxfRegisterProgressCB(k.progress, 0);
                std::string name = "plan";
                EXPECT_EQ(mtlDxfToKlv(name.data(), output), k.result);
                EXPECT_EQ(snapshot(c), before);
            }
        }
    }
}

// Links planted under the names the new drawing file once had beside the output lead nowhere
// the conversion writes.
TEST(UserFiles, PlantedLinksBesideTheOutputAreNotWrittenThrough) {
    Conversion c;
    writeBytes(c.path("plan.dxf"), kDxf);
    writeBytes(c.path("victim"), "not to be touched");
    for (int counter = 1; counter <= 4; ++counter)
        fs::create_symlink(c.path("victim"), c.path("out.klv.~" + std::to_string(::getpid()) + "-" +
                                                    std::to_string(counter)));
    std::string name = "plan";
    EXPECT_EQ(mtlDxfToKlv(name.data(), "out.klv"), MTL_DXF_WARNINGS);
    EXPECT_EQ(readBytes(c.path("victim")), "not to be touched");
    EXPECT_FALSE(fs::is_symlink(c.path("out.klv")));
    EXPECT_EQ(c.drawing("out.klv").elements.size(), 1u);
}

// A read-only drawing is not replaced: the conversion stops with the output's message.
TEST(UserFiles, AReadOnlyDrawingIsKept) {
    Conversion c;
    writeBytes(c.path("plan.dxf"), kDxf);
    writeBytes(c.path("out.klv"), kPrevious);
    ::chmod(c.path("out.klv").c_str(), 0444);
    const auto before = snapshot(c);
    std::string name = "plan";
    EXPECT_EQ(mtlDxfToKlv(name.data(), "out.klv"), MTL_DXF_FATAL);
    EXPECT_EQ(firstMessage(c),
              "Fatal Error Nr. 1010 Error opening file out.klv! Hit any key to continue :");
    EXPECT_EQ(snapshot(c), before);
}

// Appends a line to the DXF file on every progress call: a reader that follows the file's
// growth would never end.
std::filesystem::path g_growing;

int growTheFile(int, int) {
    std::ofstream(g_growing, std::ios::binary | std::ios::app) << converter_test::lines(
        {"0", "LINE", "8", "0", "10", "0", "20", "0", "11", "1", "21", "1"});
    return 0;
}

TEST(UserFiles, ReadingEndsAtTheSizeTheDxfFileHadWhenOpened) {
    Conversion c;
    g_growing = c.path("plan.dxf");
    // Lines without the section's end: the file ends where the growth goes on.
    std::string dxf = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 3; ++i)
        dxf += lines({"0", "LINE", "8", "0", "10", "0", "20", "0", "11", "1", "21", "1"});
    writeBytes(g_growing, dxf);
    mtlDxfRegisterProgressCB(growTheFile, 0);
    std::string name = "plan";
    EXPECT_EQ(mtlDxfToKlv(name.data(), "out.klv"), MTL_DXF_FATAL);
    EXPECT_EQ(firstMessage(c), "Fatal Error Nr. 1006 DXF : unexpected end of file found!");
}

} // namespace
