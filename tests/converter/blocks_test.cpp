// Blocks: expansion of inserts and arrays, attributes, dimensions, picture files of block
// conversion mode 2, BYBLOCK values, and the bounds on nesting and on the output's size.
#include "conversion_fixture.h"

#include "converter/blocks.h"
#include "converter/state.h"
#include "platform/base/path_resolver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

namespace {

using converter_test::Conversion;
using converter_test::Drawing;
using converter_test::Element;

// One group: the code line and the value line.
std::string g(int code, const std::string& value) {
    return std::to_string(code) + "\n" + value + "\n";
}

std::string num(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

std::string line(double x1, double y1, double x2, double y2, const std::string& extra = "") {
    return g(0, "LINE") + g(8, "0") + extra + g(10, num(x1)) + g(20, num(y1)) + g(11, num(x2)) +
           g(21, num(y2));
}

std::string point(double x, double y) {
    return g(0, "POINT") + g(8, "0") + g(10, num(x)) + g(20, num(y));
}

std::string insert(const std::string& name, double x, double y, const std::string& extra = "") {
    return g(0, "INSERT") + g(8, "0") + g(2, name) + g(10, num(x)) + g(20, num(y)) + extra;
}

std::string block(const std::string& name, double bx, double by, const std::string& body,
                  const std::string& header_extra = "") {
    return g(0, "BLOCK") + g(8, "0") + g(2, name) + g(70, "0") + header_extra + g(10, num(bx)) +
           g(20, num(by)) + body + g(0, "ENDBLK") + g(8, "0");
}

std::string drawing(const std::string& blocks, const std::string& entities) {
    return g(0, "SECTION") + g(2, "BLOCKS") + blocks + g(0, "ENDSEC") + g(0, "SECTION") +
           g(2, "ENTITIES") + entities + g(0, "ENDSEC") + g(0, "EOF");
}

std::vector<Element> ofType(const Drawing& d, int type) {
    std::vector<Element> out;
    for (const Element& e : d.elements)
        if (e.type == type)
            out.push_back(e);
    return out;
}

int count(const std::vector<int>& messages, int number) {
    return static_cast<int>(std::count(messages.begin(), messages.end(), number));
}

void expectPoint(const Element& e, std::size_t i, double x, double y) {
    ASSERT_GE(e.geometry.size(), 2 * i + 2);
    EXPECT_NEAR(e.geometry[2 * i], x, 1e-9) << "point " << i;
    EXPECT_NEAR(e.geometry[2 * i + 1], y, 1e-9) << "point " << i;
}

TEST(Blocks, InsertExpandsTheBlockTransformedInsideAContainer) {
    Conversion c;
    const std::string blocks =
        block("THREE", 1, 1, line(1, 1, 2, 1) + line(2, 1, 2, 2) + line(2, 2, 1, 1));
    const std::string scale = g(41, "2") + g(42, "2") + g(43, "2") + g(50, "90");
    ASSERT_EQ(c.run(drawing(blocks, insert("THREE", 10, 0, scale))), MTL_DXF_WARNINGS);
    const Drawing d = c.drawing();
    ASSERT_TRUE(d.well_formed);
    ASSERT_EQ(d.elements.size(), 4u);
    EXPECT_EQ(d.elements[0].type, 15);
    const std::vector<Element> lines = ofType(d, 2);
    ASSERT_EQ(lines.size(), 3u);
    for (const Element& e : lines)
        EXPECT_EQ(e.depth, 1);
    // The base point (1, 1) lands on the insertion point; (2, 1) maps to (10, 2).
    expectPoint(lines[0], 0, 10, 0);
    expectPoint(lines[0], 1, 10, 2);
    expectPoint(lines[1], 1, 8, 2);
    expectPoint(lines[2], 1, 10, 0);
}

TEST(Blocks, ArraysRepeatEveryEntityPerRowAndColumn) {
    struct Case {
        const char* name;
        std::string groups;
        double column_dx, column_dy, row_dx, row_dy, end_dx, end_dy;
    };
    const std::string grid = g(70, "3") + g(71, "2") + g(44, "20") + g(45, "10");
    const Case cases[] = {
        {"plain", grid, 20, 0, 0, 10, 1, 0},
        // Turned by 90 degrees the columns run along y; the spacings ignore the scales.
        {"turned and scaled", grid + g(41, "2") + g(42, "2") + g(50, "90"), 0, 20, -10, 0, 0, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Conversion c;
        c.run(drawing(block("ONE", 0, 0, line(0, 0, 1, 0)), insert("ONE", 0, 0, k.groups)));
        const Drawing d = c.drawing();
        ASSERT_TRUE(d.well_formed);
        const std::vector<Element> lines = ofType(d, 2);
        ASSERT_EQ(lines.size(), 6u);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column) {
                const Element& e = lines[static_cast<std::size_t>(row * 3 + column)];
                const double x = column * k.column_dx + row * k.row_dx;
                const double y = column * k.column_dy + row * k.row_dy;
                expectPoint(e, 0, x, y);
                expectPoint(e, 1, x + k.end_dx, y + k.end_dy);
            }
    }
}

TEST(Blocks, ASwitchedOffKindIsConvertedNowhere) {
    Conversion c;
    ASSERT_EQ(mtlDxfEnableEntity(MTL_DXF_LINE, 0), MTL_DXF_OK);
    const std::string grid = g(70, "3") + g(71, "2") + g(44, "20") + g(45, "10");
    c.run(drawing(block("ONE", 0, 0, line(0, 0, 1, 0) + point(5, 5)),
                  line(0, 0, 1, 1) + insert("ONE", 0, 0, grid)));
    const Drawing d = c.drawing();
    EXPECT_TRUE(d.well_formed);
    EXPECT_TRUE(ofType(d, 2).empty());
    EXPECT_EQ(ofType(d, 1).size(), 6u);
    // Read, counted, and not listed as passed over.
    EXPECT_NE(c.report().find("LINE                       :       2"), std::string::npos);
    EXPECT_EQ(c.report().find("DXF data passed over"), std::string::npos);
}

TEST(Blocks, AMissingBlockIsAnErrorAndTheNextEntityConverts) {
    for (const char* kind : {"INSERT", "DIMENSION"}) {
        SCOPED_TRACE(kind);
        Conversion c;
        const std::string entity = std::string(kind) == "INSERT"
                                       ? insert("NOPE", 0, 0)
                                       : g(0, "DIMENSION") + g(8, "0") + g(2, "*D9");
        ASSERT_EQ(c.run(drawing(block("ONE", 0, 0, line(0, 0, 1, 0)), entity + line(3, 3, 4, 4))),
                  MTL_DXF_ERRORS);
        EXPECT_EQ(count(c.messages(), 339), 1);
        const Drawing d = c.drawing();
        ASSERT_TRUE(d.well_formed);
        ASSERT_EQ(d.elements.size(), 2u);
        EXPECT_EQ(d.elements[0].type, 15);
        EXPECT_EQ(d.elements[1].type, 2);
        EXPECT_EQ(d.elements[1].depth, 0);
        expectPoint(d.elements[1], 0, 3, 3);
    }
}

TEST(Blocks, MessagesAfterAnExpandedInsertGiveTheLinesOfTheFile) {
    // A LINE without its end point after the INSERT: the error names the same line whether the
    // block was read again in between or not.
    const std::string dxf =
        drawing(block("ONE", 0, 0, line(0, 0, 1, 0) + line(1, 0, 2, 0)),
                insert("ONE", 0, 0) + g(0, "LINE") + g(8, "0") + g(10, "1") + g(20, "1"));
    std::string expanded, read_only;
    {
        Conversion c;
        c.run(dxf);
        expanded = c.report();
    }
    {
        Conversion c;
        mtlDxfEnableEntity(MTL_DXF_INSERT, 0);
        c.run(dxf);
        read_only = c.report();
    }
    const auto lineOf308 = [](const std::string& report) {
        const std::size_t at = report.find("Error Nr. 308");
        const std::size_t line = report.find("at or before line ", at);
        return report.substr(line, report.find('\n', line) - line);
    };
    EXPECT_NE(expanded.find("Error Nr. 308"), std::string::npos);
    EXPECT_EQ(lineOf308(expanded), lineOf308(read_only));
}

// A block inserted again gives the same elements, messages and message lines as its first
// insert: a block read without a message, one whose reading reports one (a real that is no
// number), and one whose entity is faulty after reading (a LINE without its end point).
TEST(Blocks, EveryInsertOfABlockConvertsAndReportsAlike) {
    const std::string blocks =
        block("ONE", 0, 0, line(0, 0, 1, 0) + point(2, 2) + insert("TWO", 5, 5)) +
        block("TWO", 0, 0, line(0, 0, 0, 1)) +
        block("BAD", 0, 0,
              g(0, "LINE") + g(8, "0") + g(10, "x") + g(20, "0") + g(11, "1") + g(21, "0") +
                  line(0, 0, 2, 0)) +
        block("SHORT", 0, 0, g(0, "LINE") + g(8, "0") + g(10, "1") + g(20, "1"));
    const auto entities = [](int rounds) {
        std::string e;
        for (int i = 0; i < rounds; ++i)
            e += insert("ONE", 10.0 * i, 0) + insert("BAD", 0, 10.0 * i) + insert("SHORT", 0, 0);
        return e;
    };
    Conversion once;
    once.run(drawing(blocks, entities(1)));
    Conversion c;
    c.run(drawing(blocks, entities(3)));
    const Drawing d = c.drawing();
    ASSERT_TRUE(d.well_formed);
    const std::vector<Element> lines = ofType(d, 2);
    // Per round: ONE's line and TWO's line, then BAD's line after the one that is dropped.
    ASSERT_EQ(lines.size(), 9u);
    for (int i = 0; i < 3; ++i) {
        const auto at = static_cast<std::size_t>(3 * i);
        expectPoint(lines[at], 1, 10.0 * i + 1, 0);
        expectPoint(lines[at + 1], 1, 10.0 * i + 5, 6);
        expectPoint(lines[at + 2], 0, 0, 10.0 * i);
        expectPoint(lines[at + 2], 1, 2, 10.0 * i);
    }
    // Each further insert reports what the first one reported.
    for (int number : {321, 308})
        EXPECT_EQ(count(c.messages(), number), count(once.messages(), number) + 2) << number;
    // Every report of the short LINE names the same line of the file.
    const std::string report = c.report();
    std::vector<std::string> named;
    for (std::size_t at = report.find("Error Nr. 308"); at != std::string::npos;
         at = report.find("Error Nr. 308", at + 1)) {
        const std::size_t line_at = report.find("at or before line ", at);
        named.push_back(report.substr(line_at, report.find('\n', line_at) - line_at));
    }
    ASSERT_EQ(named.size(), static_cast<std::size_t>(count(c.messages(), 308)));
    for (const std::string& n : named)
        EXPECT_EQ(n, named.front());
}

TEST(Blocks, DimensionBlockStandsAtItsGroup12Point) {
    Conversion c;
    const std::string dimension = g(0, "DIMENSION") + g(8, "0") + g(2, "*D0") + g(10, "0") +
                                  g(20, "0") + g(12, "5") + g(22, "7") + g(70, "0");
    c.run(drawing(block("*D0", 0, 0, line(0, 0, 1, 0)), dimension));
    const Drawing d = c.drawing();
    ASSERT_TRUE(d.well_formed);
    ASSERT_EQ(d.elements.size(), 2u);
    EXPECT_EQ(d.elements[0].type, 15);
    expectPoint(d.elements[1], 0, 5, 7);
    expectPoint(d.elements[1], 1, 6, 7);
}

TEST(Blocks, RowsOrColumnsBelowOneKeepOnlyTheContainer) {
    for (const char* groups : {"71\n0\n", "70\n0\n", "70\n-4\n"}) {
        SCOPED_TRACE(groups);
        Conversion c;
        const std::string attrib = g(0, "ATTRIB") + g(8, "0") + g(10, "0") + g(20, "0") +
                                   g(40, "1") + g(1, "value") + g(2, "TAG") + g(70, "0") +
                                   g(0, "SEQEND") + g(8, "0");
        c.run(
            drawing(block("ONE", 0, 0, line(0, 0, 1, 0)),
                    insert("ONE", 0, 0, std::string(groups) + g(66, "1")) + attrib + point(7, 7)));
        const Drawing d = c.drawing();
        ASSERT_TRUE(d.well_formed);
        ASSERT_EQ(d.elements.size(), 2u);
        EXPECT_EQ(d.elements[0].type, 15);
        EXPECT_EQ(d.elements[1].type, 1);
        EXPECT_EQ(d.elements[1].depth, 0);
    }
}

TEST(Blocks, ByblockValuesComeBackAfterANestedInsert) {
    Conversion c;
    const std::string byblock = g(62, "0") + g(6, "BYBLOCK");
    const std::string blocks =
        block("X", 0, 0, line(0, 0, 1, 0, byblock), g(62, "2") + g(6, "DOTTED")) +
        block("P", 0, 0, insert("X", 0, 0, g(62, "3")) + line(0, 1, 1, 1, byblock),
              g(62, "5") + g(6, "DASHED"));
    c.run(drawing(blocks, insert("P", 0, 0)));
    const Drawing d = c.drawing();
    ASSERT_TRUE(d.well_formed);
    const std::vector<Element> lines = ofType(d, 2);
    ASSERT_EQ(lines.size(), 2u);
    // Line style and colour: X's line takes X's values, P's line after the nested insert P's.
    EXPECT_EQ(lines[0].attr, (std::vector<int>{2, 0, 2}));
    EXPECT_EQ(lines[1].attr, (std::vector<int>{3, 0, 5}));
}

TEST(Blocks, TextInATurnedBlockTurnsWithIt) {
    Conversion c;
    const std::string text =
        g(0, "TEXT") + g(8, "0") + g(10, "1") + g(20, "0") + g(40, "1") + g(1, "up") + g(50, "0");
    c.run(drawing(block("T", 0, 0, text),
                  insert("T", 0, 0, g(50, "90") + g(41, "2") + g(42, "2") + g(43, "2"))));
    const std::vector<Element> texts = ofType(c.drawing(), 8);
    ASSERT_EQ(texts.size(), 1u);
    // geometry: x, y, rotation, height, alignment, length; the scale follows the insert, the
    // height stays.
    expectPoint(texts[0], 0, 0, 2);
    EXPECT_NEAR(texts[0].geometry[2], std::acos(-1.0) / 2, 1e-6);
    EXPECT_NEAR(texts[0].geometry[3], 1.0, 1e-9);
    EXPECT_NE(c.klv().find("   2.000000 0.000000 1.333333\n"), std::string::npos);
}

TEST(Blocks, PictureFilesOfBlockMode2) {
    Conversion c;
    ASSERT_EQ(mtlDxfSetBlockConversion(2), MTL_DXF_OK);
    std::filesystem::create_directory(c.path("pics"));
    ASSERT_EQ(mtlDxfSetPictureDir("pics"), MTL_DXF_OK);
    const std::string blocks = block("DOORFRAME", 1, 1, line(1, 1, 2, 1)) +
                               block("DOORS", 0, 0, insert("LATER", 3, 4)) +
                               block("DOORFRAME2", 0, 0, line(0, 0, 0, 1)) +
                               block("LATER", 0, 0, point(1, 1)) + block("*U1", 0, 0, point(9, 9));
    const std::string entities = insert("DOORFRAME", 1, 2) + insert("DOORS", 0, 0) +
                                 insert("DOORFRAME2", 0, 0, g(41, "2")) + insert("*U1", 0, 0);
    ASSERT_EQ(c.run(drawing(blocks, entities)), MTL_DXF_WARNINGS);
    for (const char* file : {"p_DOORF0.klv", "p_DOORS0.klv", "p_DOORF1.klv", "p_LATER0.klv"})
        EXPECT_TRUE(std::filesystem::exists(c.path("pics") / file)) << file;

    // The block's entities, moved by its base point, in a drawing of the picture file's name.
    const std::string frame = c.klv("pics/p_DOORF0.klv");
    EXPECT_NE(frame.find("nd 17 pics/p_DOORF0.klv\n"), std::string::npos);
    const Drawing frame_drawing = c.drawing("pics/p_DOORF0.klv");
    ASSERT_TRUE(frame_drawing.well_formed);
    ASSERT_EQ(frame_drawing.elements.size(), 1u);
    expectPoint(frame_drawing.elements[0], 0, 0, 0);

    // DOORS refers to LATER, whose block comes after it.
    EXPECT_NE(c.klv("pics/p_DOORS0.klv").find("   12 p_LATER0.klv\n"), std::string::npos);

    const Drawing d = c.drawing();
    ASSERT_TRUE(d.well_formed);
    const std::vector<Element> refs = ofType(d, 11);
    ASSERT_EQ(refs.size(), 2u);
    ASSERT_GE(refs[0].geometry.size(), 6u);
    EXPECT_EQ(std::vector<double>(refs[0].geometry.begin(), refs[0].geometry.begin() + 6),
              (std::vector<double>{1, 0, 1, 0, 1, 2}));
    EXPECT_NE(c.klv().find("   5 pics/\n   12 p_DOORF0.klv\n"), std::string::npos);
    EXPECT_NE(c.klv().find("   12 p_DOORS0.klv\n"), std::string::npos);
    // The scaled insert and the anonymous block are expanded.
    ASSERT_EQ(ofType(d, 15).size(), 2u);
    EXPECT_EQ(ofType(d, 2).size(), 1u);
    EXPECT_EQ(ofType(d, 1).size(), 1u);
}

// A new drawing named like the first picture file of block mode 2 would replace that picture
// and refer to itself: the conversion is refused before any file is written.
TEST(Blocks, AnOutputNamedLikeAPictureFileIsRefused) {
    Conversion c;
    ASSERT_EQ(mtlDxfSetBlockConversion(2), MTL_DXF_OK);
    std::filesystem::create_directory(c.path("pics"));
    ASSERT_EQ(mtlDxfSetPictureDir("pics"), MTL_DXF_OK);
    const std::string blocks = block("DOORFRAME", 1, 1, line(1, 1, 2, 1));
    EXPECT_EQ(c.run(drawing(blocks, insert("DOORFRAME", 1, 2)), "pics/p_DOORF0"), MTL_DXF_FATAL);
    EXPECT_NE(c.report().find("Fatal Error Nr. 1010 Error opening file pics/p_DOORF0.klv!"),
              std::string::npos);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(c.path("pics")))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"p_DOORF0.dxf"});
}

TEST(Blocks, BlocksInsertingThemselvesAreNotExpandedAgain) {
    struct Case {
        const char* name;
        std::string blocks;
        std::string refused;
    };
    std::string chain;
    for (int i = 0; i < 40; ++i)
        chain += block("B" + std::to_string(i), 0, 0,
                       i < 39 ? insert("B" + std::to_string(i + 1), 0, 0) : line(0, 0, 1, 0));
    const Case cases[] = {
        {"itself", block("S", 0, 0, line(0, 0, 1, 0) + insert("S", 1, 0)), "S"},
        {"each other", block("A", 0, 0, insert("B", 0, 0)) + block("B", 0, 0, insert("A", 0, 0)),
         "A"},
        {"40 deep", chain, "B32"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Conversion c;
        const std::string first = k.blocks.substr(k.blocks.find("\n2\n") + 3);
        ASSERT_EQ(
            c.run(drawing(k.blocks, insert(first.substr(0, first.find('\n')), 0, 0) + point(1, 1))),
            MTL_DXF_ERRORS);
        EXPECT_EQ(c.messages(), (std::vector<int>{608, 340}));
        EXPECT_NE(c.report().find("Block " + k.refused + " inserts itself or is nested too deep!"),
                  std::string::npos);
        const Drawing d = c.drawing();
        EXPECT_TRUE(d.well_formed);
        ASSERT_FALSE(d.elements.empty());
        EXPECT_EQ(d.elements.back().type, 1);
        EXPECT_EQ(d.elements.back().depth, 0);
    }
}

TEST(Blocks, TheElementLimitStopsExpansionsThatGrowWithoutBound) {
    std::string fan = block("L0", 0, 0, line(0, 0, 1, 0));
    for (int level = 1; level <= 6; ++level) {
        std::string body;
        for (int i = 0; i < 10; ++i)
            body += insert("L" + std::to_string(level - 1), i, 0);
        fan += block("L" + std::to_string(level), 0, 0, body);
    }
    struct Case {
        const char* name;
        std::string dxf;
    };
    const Case cases[] = {
        {"fan-out", drawing(fan, insert("L6", 0, 0))},
        {"30000 x 30000",
         drawing(block("ONE", 0, 0, line(0, 0, 1, 0)),
                 insert("ONE", 0, 0, g(70, "30000") + g(71, "30000") + g(44, "1") + g(45, "1")))},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Conversion c;
        mtl::g_mtl.run.element_limit = 1000;
        ASSERT_EQ(c.run(k.dxf), MTL_DXF_FATAL);
        EXPECT_EQ(c.messages().back(), 1024);
        // The budget is spent exactly; the stopped conversion leaves no drawing.
        EXPECT_EQ(mtl::g_mtl.run.elements_written, 1000);
        EXPECT_FALSE(std::filesystem::exists(c.path("plan.klv")));
        EXPECT_NE(c.report().find("Statistics of Conversion"), std::string::npos);
    }
}

// Block conversion 2 of many blocks sharing their first five characters: the picture files
// are named in one folder read, the preparation reports progress, and a cancel there ends the
// conversion at once with no picture file written.
int g_calls = 0;
std::chrono::steady_clock::time_point g_cancelled_at;

int cancelInBlockPreparation(int percent, int) {
    ++g_calls;
    // Pass 1 stays below 5 percent; the block preparation is the first to reach it.
    if (percent < 5)
        return 0;
    g_cancelled_at = std::chrono::steady_clock::now();
    return 1;
}

TEST(Blocks, ManyBlocksOfOnePrefixAreNamedInLinearTimeAndCanBeCancelled) {
    constexpr int kBlocks = 1000;
    std::string blocks;
    for (int i = 0; i < kBlocks; ++i)
        blocks += block("SHARED" + std::to_string(i), 0, 0, line(0, 0, 1, 1));
    const std::string dxf = drawing(blocks, insert("SHARED7", 0, 0));
    {
        Conversion c;
        mtlDxfSetBlockConversion(2);
        g_calls = 0;
        mtlDxfRegisterProgressCB(cancelInBlockPreparation, 0);
        EXPECT_EQ(c.run(dxf), MTL_DXF_CANCELLED);
        EXPECT_LT(std::chrono::steady_clock::now() - g_cancelled_at, std::chrono::seconds(1));
        EXPECT_FALSE(std::filesystem::exists(c.path("p_SHARE0.klv")));
    }
    Conversion c;
    mtlDxfSetBlockConversion(2);
    EXPECT_EQ(c.run(dxf), MTL_DXF_WARNINGS);
    EXPECT_EQ(c.file("p_SHARE999.klv").substr(0, 10), "parvolinde");
    const std::vector<Element> pictures = ofType(c.drawing(), 11);
    EXPECT_EQ(pictures.size(), 1u);
    EXPECT_NE(c.klv().find("p_SHARE7.klv"), std::string::npos);
    ASSERT_NE(mtl::g_mtl.picture_listing, nullptr);
    EXPECT_EQ(mtl::g_mtl.picture_listing->folders_read(), 1u);
}

// What blocks are kept for replay, and whether the BLOCKS section is copied into memory or read
// through windows on the file, must never show in the output: a drawing of many blocks each
// expanded once (dimension blocks and single inserts), one of a few blocks inserted many times
// and one of long blocks convert to the bytes and the report they always converted to (their
// FNV-1a digests).
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t h = 14695981039346656037ull) {
    for (const char ch : bytes)
        h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    return h;
}

std::string blockBody(int i) {
    const double s = 1.0 + i % 7;
    std::string body = line(0, 0, s, 0) + line(s, 0, s, s / 2) + point(s / 3, s / 4);
    body += g(0, "TEXT") + g(8, "0") + g(10, num(s)) + g(20, num(-s)) + g(40, "0.25") +
            g(1, "Bemerkung mit einem langen Text " + std::to_string(i));
    body += g(0, "ARC") + g(8, "0") + g(10, "0") + g(20, "0") + g(40, num(s)) + g(50, "15") +
            g(51, num(40 + i % 90));
    body += g(0, "SOLID") + g(8, "0") + g(10, "0") + g(20, "0") + g(11, "0.2") + g(21, "0.05") +
            g(12, "0.2") + g(22, "-0.05") + g(13, "0.2") + g(23, "-0.05");
    if (i % 11 == 0) // a value that reports a message: that expansion is read from the text
        body += g(0, "LINE") + g(8, "0") + g(10, "1.5x") + g(20, "0") + g(11, "1") + g(21, "1");
    return body;
}

TEST(Blocks, BlocksExpandedOnceOrManyTimesConvertAsEver) {
    std::string once_blocks;
    std::string once_entities;
    for (int i = 0; i < 600; ++i) {
        const std::string name = "*D" + std::to_string(i);
        once_blocks += block(name, 0, 0, blockBody(i));
        once_entities += g(0, "DIMENSION") + g(8, "0") + g(2, name) + g(10, num(i)) + g(20, "0") +
                         g(12, num(i)) + g(22, num(i % 13)) + g(70, "0");
    }
    for (int i = 0; i < 200; ++i) {
        const std::string name = "EINZEL" + std::to_string(i);
        once_blocks += block(name, 0.5, 0.5, blockBody(i));
        once_entities += insert(name, i, -i, g(41, num(1 + i % 3)) + g(50, num(i % 360)));
    }

    std::string many_blocks = block("TUER", 0, 0, blockBody(3)) +
                              block("FENSTER", 1, 0, blockBody(4) + insert("TUER", 2, 2)) +
                              block("FEHLER", 0, 0, blockBody(22)) +
                              block("ZWEIMAL", 0, 0, blockBody(5));
    std::string many_entities = insert("ZWEIMAL", 1, 1) + insert("ZWEIMAL", 2, 2);
    for (int i = 0; i < 400; ++i) {
        many_entities += insert("FENSTER", i, i % 17, g(41, num(1 + i % 4)) + g(50, num(i % 90)));
        many_entities += insert("FEHLER", -i, 0);
        if (i % 100 == 0)
            many_entities +=
                insert("TUER", 0, i, g(70, "3") + g(71, "2") + g(44, "5") + g(45, "7"));
    }

    // Blocks of many kilobytes, nested and inserted many times: one with messages deep inside
    // (a text line over the limit among them), and the last one without its ENDBLK.
    std::string long_body;
    std::string long_body_with_messages;
    for (int i = 1; i <= 45; ++i) {
        if (i % 11 != 0)
            long_body += blockBody(i);
        long_body_with_messages += blockBody(i);
        if (i == 30)
            long_body_with_messages += g(0, "TEXT") + g(8, "0") + g(10, "1") + g(20, "1") +
                                       g(40, "0.5") + g(1, std::string(900, 'x'));
    }
    const std::string long_blocks =
        block("LANG", 0.25, 0, long_body) + block("LANGFEHLER", 0, 0, long_body_with_messages) +
        block("HAUS", 0, 0, insert("LANG", 0, 0) + line(0, 0, 9, 9) + insert("LANG", 9, 0)) +
        g(0, "BLOCK") + g(8, "0") + g(2, "OHNEENDE") + g(70, "0") + g(10, "0") + g(20, "0") +
        long_body;
    std::string long_entities;
    for (int i = 0; i < 40; ++i) {
        long_entities += insert("LANG", i, 2 * i, g(41, num(1 + i % 3)) + g(50, num(i * 7 % 360)));
        if (i % 4 == 0)
            long_entities += insert("HAUS", -i, i) + insert("LANGFEHLER", i, -i);
        if (i % 10 == 0)
            long_entities += insert("OHNEENDE", i, i);
    }

    struct Case {
        const char* name;
        std::string dxf;
        std::uint64_t digest;
    };
    const Case cases[] = {
        {"once", drawing(once_blocks, once_entities), 0x5cca0b94e8275deeull},
        {"many", drawing(many_blocks, many_entities), 0xa729682e4ae0b9b4ull},
        {"long", drawing(long_blocks, long_entities), 0x6b02638515e3c134ull},
    };
    // The BLOCKS section copied into memory, and read through windows on the file.
    for (const std::size_t copy_max : {mtl::kBlockCopyMaxBytes, std::size_t{0}}) {
        const std::size_t before = mtl::convSetBlockCopyMaxBytes(copy_max);
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (copy_max == 0 ? ", windows" : ", copy"));
            Conversion c;
            mtlDxfSetMaxErrors(10000, 10000);
            EXPECT_EQ(c.run(k.dxf), MTL_DXF_ERRORS);
            EXPECT_TRUE(c.drawing().well_formed);
            const std::string klv = c.klv();
            const std::string report = c.report();
            EXPECT_EQ(fnv1a(report, fnv1a(klv)), k.digest);
        }
        mtl::convSetBlockCopyMaxBytes(before);
    }
}

} // namespace
