// The exported interface and the conversion driver: initialisation, setters, names, files that
// cannot be opened, progress and cancelling, results.
#include "conversion_fixture.h"

#include "converter/driver.h"
#include "converter/state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using converter_test::Conversion;
using converter_test::entitiesOnly;
using converter_test::lines;

// A line from (0, 0) to (1, 1) on layer 0. Wrapped by entitiesOnly it converts with
// MTL_DXF_WARNINGS, which is therefore the result of a successful run in the tests below.
const std::string kLine =
    lines({"0", "LINE", "8", "0", "10", "0", "20", "0", "11", "1", "21", "1"});

TEST(Interface, ConvertingNeedsInitEveryTime) {
    Conversion c;
    // A new Conversion is already initialised, as the other tests show by running it at once; the
    // reset takes that away.
    mtl::mtlStateReset();
    EXPECT_EQ(c.run(entitiesOnly(kLine)), MTL_DXF_NOT_INITIALISED);
    // The refusal comes before the report is opened, so no report file appears.
    EXPECT_FALSE(std::filesystem::exists(c.path("dxfprot.txt")));
    c.init();
    EXPECT_EQ(c.run(entitiesOnly(kLine)), MTL_DXF_WARNINGS);
    // The conversion before used up the initialisation, so a second one without c.init() is
    // refused.
    EXPECT_EQ(c.run(entitiesOnly(kLine)), MTL_DXF_NOT_INITIALISED);
}

TEST(Interface, SettersRefuseValuesOutOfRange) {
    Conversion c;
    struct Case {
        const char* name;
        mtlDxfResult result;
        mtlDxfResult expected;
    };
    // The setters run while this table is built, from top to bottom, so the settings checked
    // afterwards are those of the last accepted call. Block mode 1 is refused, 2 taken and 4
    // refused, which leaves 2. Precision and error limits have no such range: even -1e300 and -5
    // are accepted.
    const Case cases[] = {
        {"entity 0", mtlDxfEnableEntity(0, 1), MTL_DXF_REFUSED},
        {"entity 1", mtlDxfEnableEntity(1, 1), MTL_DXF_OK},
        {"entity 11", mtlDxfEnableEntity(11, 0), MTL_DXF_OK},
        {"entity 12", mtlDxfEnableEntity(12, 1), MTL_DXF_REFUSED},
        {"block mode 1", mtlDxfSetBlockConversion(1), MTL_DXF_REFUSED},
        {"block mode 2", mtlDxfSetBlockConversion(2), MTL_DXF_OK},
        {"block mode 4", mtlDxfSetBlockConversion(4), MTL_DXF_REFUSED},
        {"marker 0", mtlDxfSetMarkerType(0), MTL_DXF_OK},
        {"marker 8", mtlDxfSetMarkerType(8), MTL_DXF_OK},
        {"marker 9", mtlDxfSetMarkerType(9), MTL_DXF_REFUSED},
        {"marker -1", mtlDxfSetMarkerType(-1), MTL_DXF_REFUSED},
        {"level 0", mtlDxfSetProtoLevel(0), MTL_DXF_REFUSED},
        {"level 3", mtlDxfSetProtoLevel(3), MTL_DXF_OK},
        {"level 4", mtlDxfSetProtoLevel(4), MTL_DXF_REFUSED},
        {"precision", mtlDxfSetPrecision(-1e300), MTL_DXF_OK},
        {"limits", mtlDxfSetMaxErrors(0, -5), MTL_DXF_OK},
        {"progress", mtlDxfRegisterProgressCB(nullptr, 7), MTL_DXF_OK},
        {"null picture folder", mtlDxfSetPictureDir(nullptr), MTL_DXF_REFUSED},
        {"null report name", mtlDxfSetProtocolFileName(nullptr), MTL_DXF_REFUSED},
        {"null scratch name", mtlDxfSetScratchFileName(nullptr), MTL_DXF_REFUSED},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.result, k.expected) << k.name;
    // This is a reference to the global settings and not a copy, so it also shows the changes made
    // further down by mtlDxfSetLayerFileName and c.init().
    const mtl::ConverterSettings& s = mtl::g_mtl.settings;
    EXPECT_TRUE(s.entity_on[1]);
    EXPECT_FALSE(s.entity_on[11]);
    EXPECT_EQ(s.block_mode, 2);
    EXPECT_EQ(s.marker_type, 8);
    EXPECT_EQ(s.proto_level, 3);
    EXPECT_EQ(s.max_errors, 0);
    // A refused name keeps the setting; a long one is kept whole.
    EXPECT_EQ(s.picture_dir, ".");
    EXPECT_EQ(s.protocol_file, "dxfprot.txt");
    const std::string long_name(600, 'n');
    EXPECT_EQ(mtlDxfSetLayerFileName(long_name.c_str()), MTL_DXF_OK);
    EXPECT_EQ(s.layer_file, long_name);
    // mtlDxfInit restores every default.
    c.init();
    EXPECT_EQ(s.block_mode, 3);
    EXPECT_EQ(s.max_errors, 20);
    EXPECT_EQ(s.layer_file, "dxflayer.txt");
}

TEST(Interface, DxfNameLosesTheExtensionOfItsFileName) {
    struct Case {
        const char* given;
        const char* base;
    };
    // A dot counts as the start of an extension when it comes after the last separator, and just
    // the last such dot is used: "data.old\plan" stays whole and "plan.x.DXF" becomes "plan.x".
    // Both kinds of slash separate folders. A name that is nothing but an extension leaves an
    // empty base.
    const Case cases[] = {
        {"C:\\data.old\\plan", "C:\\data.old\\plan"},
        {"C:\\data.old\\plan.x.DXF", "C:\\data.old\\plan.x"},
        {"plan.DXF", "plan"},
        {"plan", "plan"},
        {"data.old/plan", "data.old/plan"},
        {".dxf", ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(mtl::dxfBaseName(k.given), k.base) << k.given;

    // The file opened is the base name with ".dxf", found through the path resolver; the
    // caller's buffer holds the base name afterwards.
    Conversion c;
    std::filesystem::create_directory(c.path("data.old"));
    converter_test::writeBytes(c.path("data.old/plan.x.dxf"), entitiesOnly(kLine));
    // The name has to be a writable array, because the call shortens it in place. It also differs
    // from the file on disk in its backslash and in the case of its extension, both of which the
    // path resolver has to bridge.
    char name[] = "data.old\\plan.x.DXF";
    EXPECT_EQ(mtlDxfToKlv(name, "out.klv"), MTL_DXF_WARNINGS);
    EXPECT_STREQ(name, "data.old\\plan.x");
    EXPECT_NE(c.report().find("Name of DXF file : data.old\\plan.x.dxf\n"), std::string::npos);

    // The conversion above used up the initialisation, so the next one needs a new call.
    c.init();
    // Here the file on disk has the capital extension, while the name that is opened ends in
    // ".dxf".
    converter_test::writeBytes(c.path("HAUS.DXF"), entitiesOnly(kLine));
    char haus[] = "HAUS.DXF";
    EXPECT_EQ(mtlDxfToKlv(haus, "haus.klv"), MTL_DXF_WARNINGS);
    EXPECT_STREQ(haus, "HAUS");
}

TEST(Interface, FilesThatCannotBeOpened) {
    {
        Conversion c;
        // The report's folder does not exist. Without a report the conversion ends with a result
        // of its own and makes no drawing.
        mtlDxfSetProtocolFileName("missing/folder/dxfprot.txt");
        EXPECT_EQ(c.run(entitiesOnly(kLine)), MTL_DXF_NO_REPORT);
        EXPECT_FALSE(std::filesystem::exists(c.path("plan.klv")));
    }
    struct Case {
        const char* name;
        const char* remove; // a translation file taken away
        int message;
    };
    const Case cases[] = {
        {"colour table", "dxfcol.txt", 1010},
        {"line translation", "dxfline.txt", 1010},
        {"configuration", "config", 1010},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A fresh Conversion per case brings back the translation files, so one removed file
        // cannot affect the next case.
        Conversion c;
        std::filesystem::remove(c.path(k.remove));
        EXPECT_EQ(c.run(entitiesOnly(kLine)), MTL_DXF_FATAL);
        // The files opened before are closed: the scratch file is gone, the report complete;
        // the drawing, opened last, was never made.
        EXPECT_FALSE(std::filesystem::exists(c.path("dxfscr.dat")));
        EXPECT_FALSE(std::filesystem::exists(c.path("plan.klv")));
        EXPECT_NE(c.report().find(std::string("Error opening file ") + k.remove),
                  std::string::npos);
        // A file pointer left behind here would show that the input was not closed on the way out.
        EXPECT_EQ(mtl::g_mtl.input.file, nullptr);
        // Still initialised: with the file back the next call converts.
        std::filesystem::copy_file(velmar_test::fixture(std::string("converter/") + k.remove),
                                   c.path(k.remove));
        // Unlike a conversion that ran, one that stopped while opening its files does not use up
        // the initialisation.
        EXPECT_EQ(c.run(entitiesOnly(kLine)), MTL_DXF_WARNINGS);
    }
    Conversion c;
    // A null DXF name is treated as a file that cannot be opened, with message 1005, and a null
    // output name below likewise ends in 1010.
    EXPECT_EQ(mtlDxfToKlv(nullptr, "plan.klv"), MTL_DXF_FATAL);
    EXPECT_NE(c.report().find("1005 Error opening DXF file!"), std::string::npos);
    c.init();
    char name[] = "plan";
    converter_test::writeBytes(c.path("plan.dxf"), entitiesOnly(kLine));
    EXPECT_EQ(mtlDxfToKlv(name, nullptr), MTL_DXF_FATAL);
    EXPECT_NE(c.report().find("Fatal Error Nr. 1010"), std::string::npos);
}

// The calls are collected in globals because the callback is a plain function and its client value
// is an int, which leaves no way to hand it a test's own vector. Each test that registers it has
// to clear the list first.
std::vector<int> g_percents;
// Calls are counted from 0, so -1 matches none and lets the conversion run to its end.
int g_cancel_at = -1; // call number that answers 1

// The percent is stored before the answer is worked out, so size() - 1 is the number of the
// current call. Returning 1 asks the converter to cancel. The 42 shows that the client value given
// at registration comes back unchanged.
int recordProgress(int percent, int client) {
    EXPECT_EQ(client, 42);
    g_percents.push_back(percent);
    return static_cast<int>(g_percents.size()) - 1 == g_cancel_at ? 1 : 0;
}

std::string manyLines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += kLine;
    return entitiesOnly(s);
}

TEST(Interface, ProgressRisesByAtMostOnePerEntityToOneHundred) {
    Conversion c;
    g_percents.clear();
    g_cancel_at = -1;
    mtlDxfRegisterProgressCB(recordProgress, 42);
    // With more entities than percent steps, values have to repeat, which a counter that rises
    // with each entity would get wrong.
    const int entities = 300;
    EXPECT_EQ(c.run(manyLines(entities)), MTL_DXF_WARNINGS);
    // The checks below index the list, so a short one has to end the test here.
    ASSERT_GE(g_percents.size(), 3u);
    EXPECT_EQ(g_percents[0], 0);
    EXPECT_EQ(g_percents[1], 1);
    // One call per entity, never falling, rising by at most one; then each value to 100 once.
    const std::size_t per_entity_end = 2 + entities;
    ASSERT_GT(g_percents.size(), per_entity_end);
    for (std::size_t i = 2; i < g_percents.size(); ++i) {
        EXPECT_GE(g_percents[i], g_percents[i - 1]);
        EXPECT_LE(g_percents[i], g_percents[i - 1] + 1);
    }
    // In the closing run a repeated value is an error too, unlike in the part before it.
    for (std::size_t i = per_entity_end; i < g_percents.size(); ++i)
        EXPECT_EQ(g_percents[i], g_percents[i - 1] + 1);
    EXPECT_EQ(g_percents.back(), 100);
}

TEST(Interface, CancelAtTheFirstCall) {
    Conversion c;
    g_percents.clear();
    g_cancel_at = 0;
    mtlDxfRegisterProgressCB(recordProgress, 42);
    EXPECT_EQ(c.run(manyLines(5)), MTL_DXF_CANCELLED);
    EXPECT_EQ(g_percents, (std::vector<int>{0}));
    // Cancelling still goes through the end of the report, so the statistics are there.
    EXPECT_NE(c.report().find("Statistics of Conversion"), std::string::npos);
    // A cancelled conversion leaves no drawing.
    EXPECT_FALSE(std::filesystem::exists(c.path("plan.klv")));
    // Put back so that a later test using the callback is not cancelled by this one.
    g_cancel_at = -1;
}

TEST(Interface, ResultsFromTheMessages) {
    std::string broken; // LINE without its end point: error 308
    // Every LINE lacks its groups 11 and 21 and so raises one error; 21 of them are one more than
    // the default maximum.
    for (int i = 0; i < 21; ++i)
        broken += lines({"0", "LINE", "8", "0", "10", "0", "20", "0"});
    {
        // The 21st error with the default maximum of 20.
        Conversion c;
        EXPECT_EQ(c.run(entitiesOnly(broken)), MTL_DXF_FATAL);
        EXPECT_NE(c.report().find("Fatal Error: Max. Number of Errors exceeded!"),
                  std::string::npos);
        // Both start at -1 so that a zero afterwards can be told from a value that was not
        // written.
        int errors = -1, warnings = -1;
        EXPECT_EQ(mtlDxfGetErrors(&errors, &warnings), MTL_DXF_OK);
        // The error that broke the limit is counted as well.
        EXPECT_EQ(errors, 21);
        EXPECT_EQ(warnings, 0);
        EXPECT_EQ(mtlDxfGetErrors(nullptr, nullptr), MTL_DXF_OK);
    }
    {
        // Only warning 601 of the opening: result 0.
        Conversion c;
        const std::string dxf =
            converter_test::readBytes(velmar_test::fixture("converter/entities/faces.dxf"));
        // The first run makes plan.klv. The second finds it, moves it to plan.bak and warns with
        // 601, yet the result stays MTL_DXF_OK: this warning alone does not raise it.
        EXPECT_EQ(c.run(dxf), MTL_DXF_OK);
        c.init();
        EXPECT_EQ(c.run(dxf), MTL_DXF_OK);
        EXPECT_EQ(c.messages(), (std::vector<int>{601}));
        EXPECT_TRUE(std::filesystem::exists(c.path("plan.bak")));
    }
    {
        // Data between two sections: 1000, the entities still convert, the result is 3.
        Conversion c;
        // The groups 9 and 10 follow ENDSEC and so belong to no section. The written element shows
        // that reading went on to the entities, although the fatal result leaves no drawing
        // behind.
        const std::string dxf =
            lines({"0", "SECTION", "2", "HEADER", "0", "ENDSEC", "9", "$EXTMIN", "10", "0"}) +
            entitiesOnly(kLine);
        EXPECT_EQ(c.run(dxf), MTL_DXF_FATAL);
        EXPECT_EQ(mtl::g_mtl.run.elements_written, 1);
        EXPECT_FALSE(std::filesystem::exists(c.path("plan.klv")));
    }
}

TEST(Interface, LibraryExportsExactlyTheHeaderFunctions) {
    std::ifstream in(MTL10_HEADER_FILE);
    const std::string header((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    std::set<std::string> declared;
    // The pattern expects a return type of one word, so a function returning a pointer would be
    // missed. The count of 19 catches such a gap and has to be raised with each new function.
    const std::regex declaration(R"(MTL10_API\s+\w+\s+(mtlDxf\w+)\s*\()");
    for (auto it = std::sregex_iterator(header.begin(), header.end(), declaration);
         it != std::sregex_iterator(); ++it)
        declared.insert((*it)[1].str());
    EXPECT_EQ(declared.size(), 19u);

    // nm lists the dynamic symbols that the library itself defines, leaving out what it imports.
    // The single quotes keep paths with blanks in one piece.
    const std::string command =
        std::string("'") + VELMAR_NM + "' -D --defined-only '" + MTL10_LIBRARY_FILE + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> exported;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::istringstream fields(line);
        std::string address, kind, name;
        // T, W and i are global, weak and indirect functions. Other kinds, such as data symbols,
        // do not enter the comparison.
        if ((fields >> address >> kind >> name) && (kind == "T" || kind == "W" || kind == "i"))
            exported.insert(name);
    }
    // If nm failed, the list would be incomplete; its exit status tells that apart from a real
    // difference.
    EXPECT_EQ(::pclose(pipe), 0);
    // The toolchain's startup code adds these two names to a shared library, so they have no
    // declaration in the header.
    for (const std::string& name : {std::string("_init"), std::string("_fini")})
        exported.erase(name);
    // Comparing whole sets works both ways: a declared function that is not exported fails, and so
    // does an internal one that leaks out.
    EXPECT_EQ(exported, declared);
}

} // namespace
