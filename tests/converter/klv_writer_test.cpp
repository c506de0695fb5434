/*
 * Checks the writer of drawing files by the bytes it leaves on disk. An output is opened, takes a
 * header and element records, and is closed; a picture file pushed in between receives the records
 * until it is popped. The tests read the files back and compare them as text or pass them through
 * the engine's own tokenizer. The open outputs, settings and messages are global state, so a
 * Session stands at the start of each test and lends it a folder for its files.
 */
#include "converter/klv_writer.h"

#include "converter_session.h"
#include "engine/core/tokens.h"
#include "platform/base/c_format.h"
#include "platform/base/path_resolver.h"
#include "platform/base/text_file.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <functional>

namespace {

using namespace mtl;
using converter_test::Session;

// Runs one piece of writing against a new file and returns its bytes. An old out.klv is removed
// first, since opening over an existing file would rename it and raise warning 601.
std::string written(Session& s, const std::function<void()>& write) {
    const auto path = s.path("out.klv");
    std::filesystem::remove(path);
    EXPECT_TRUE(klvOpenOutput(path.string()));
    write();
    // With false no closing "ee" line is added, so the result holds just what write() produced;
    // true would append one.
    klvCloseOutput(false);
    return converter_test::readFile(path);
}

// The number 7 and the layer 3 are the same for every element built here and reappear in the first
// line of each record, "ep <type> 1 7 0 3 0".
klvElement element(int type, std::vector<int> attr, std::vector<std::array<double, 2>> points) {
    klvElement e;
    e.type = type;
    e.number = 7;
    e.layer = 3;
    e.attr = std::move(attr);
    e.points = std::move(points);
    return e;
}

TEST(KlvWriter, ElementRecordsByteForByte) {
    Session s;
    // The first %d takes the element type. The 1 after it is the default visibility, and the two
    // lines with 0 stand for empty names.
    const std::string head = "ep %d 1 7 0 3 0\r\n   0\r\n   0\r\n";
    auto expect = [&s, &head](const klvElement& e, const std::string& body) {
        const std::string out = written(s, [&e]() { klvWriteElement(e); });
        EXPECT_EQ(out, platform::format(head.c_str(), e.type) + body) << e.type;
    };
    // Sixteen digits after the point make 17 significant ones, enough to read the same double
    // back.
    expect(element(1, {0, 0, 4}, {{1, 2}}),
           "ap 0 0 4\r\ngp 1\r\n   1.0000000000000000e+00 2.0000000000000000e+00\r\n");
    expect(element(2, {3, 0, 1}, {{0, 0}, {1.5, -2}}),
           "ap 3 0 1\r\ngp 0.0000000000000000e+00 0.0000000000000000e+00\r\n"
           "   1.5000000000000000e+00 -2.0000000000000000e+00\r\n");
    // Type 3 writes a point count before its points, while type 2 above has two points and no
    // count. Types 6 and 7 below differ in the same way.
    expect(element(3, {1, 0, 2}, {{0, 0}, {1, 1}}),
           "ap 1 0 2\r\ngp 0 2\r\n   0.0000000000000000e+00 0.0000000000000000e+00\r\n"
           "   1.0000000000000000e+00 1.0000000000000000e+00\r\n");
    // After its three points an arc carries the radius and the start angle on one line and the end
    // angle on the next.
    klvElement arc = element(4, {1, 0, 2}, {{0, 0}, {1, 0}, {0, 1}});
    arc.radius = 1;
    arc.start_angle = 0;
    arc.end_angle = 1.5;
    expect(arc, "ap 1 0 2\r\ngp 0.0000000000000000e+00 0.0000000000000000e+00\r\n"
                "   1.0000000000000000e+00 0.0000000000000000e+00\r\n"
                "   0.0000000000000000e+00 1.0000000000000000e+00\r\n"
                "   1.0000000000000000e+00 0.0000000000000000e+00\r\n"
                "   1.5000000000000000e+00\r\n");
    klvElement circle = element(5, {1, 0, 2, 0, 0, 2, 0, 10}, {{5, 5}});
    circle.radius = 2.5;
    expect(circle, "ap 1 0 2 0 0 2 0 10\r\ngp 5.0000000000000000e+00 5.0000000000000000e+00\r\n"
                   "   2.5000000000000000e+00\r\n");
    expect(element(6, {1, 0, 2, 1, 0, 2, 0, 10}, {{0, 0}, {2, 0}, {2, 1}, {0, 1}}),
           "ap 1 0 2 1 0 2 0 10\r\ngp 0.0000000000000000e+00 0.0000000000000000e+00\r\n"
           "   2.0000000000000000e+00 0.0000000000000000e+00\r\n"
           "   2.0000000000000000e+00 1.0000000000000000e+00\r\n"
           "   0.0000000000000000e+00 1.0000000000000000e+00\r\n");
    expect(element(7, {1, 0, 2, 0, 0, 2, 0, 10}, {{0, 0}, {3, 0}, {2, 1}, {0, 1}}),
           "ap 1 0 2 0 0 2 0 10\r\ngp 4\r\n   0.0000000000000000e+00 0.0000000000000000e+00\r\n"
           "   3.0000000000000000e+00 0.0000000000000000e+00\r\n"
           "   2.0000000000000000e+00 1.0000000000000000e+00\r\n"
           "   0.0000000000000000e+00 1.0000000000000000e+00\r\n");
    klvElement text = element(8, {5, 0, 0, 2, 1}, {{1, 2}});
    text.scale = 1;
    // Widths are written with six decimals and not with the sixteen of coordinates, so 2/3 comes
    // out as 0.666667.
    text.width = 2.0 / 3.0;
    text.size_code = 12;
    text.rotation = 0.5;
    text.height = 2.5;
    text.alignment = 22;
    expect(text, "ap 5 0 0 2 1\r\n   1.000000 0.000000 0.666667\r\n   12 0 0\r\n"
                 "gp 1.0000000000000000e+00 2.0000000000000000e+00\r\n"
                 "   0.500000 2.500000\r\n   22\r\n   0 \"\"\r\n");
    klvElement picture = element(11, {}, {});
    // The six coefficients go out in pairs, two to a line, in the order given here.
    picture.coef = {1, 0, 10, 0, 1, 20};
    // The folder gains a slash when it is written, which is why its length is 5 and not 4.
    picture.picture_dir = "pics";
    picture.picture_name = "p_DOOR0.klv";
    expect(picture, "ap 0\r\n   0\r\n"
                    "gp 1.0000000000000000e+00 0.0000000000000000e+00\r\n"
                    "   1.0000000000000000e+01 0.0000000000000000e+00\r\n"
                    "   1.0000000000000000e+00 2.0000000000000000e+01\r\n"
                    "   5 pics/\r\n   11 p_DOOR0.klv\r\n");
    expect(element(15, {}, {}), "ap 0\r\n   0\r\ngp 0\r\n");

    // A name is the handle without leading blanks, at most 81 bytes; a frozen layer is -1.
    klvElement named = element(2, {1, 0, 1}, {{0, 0}, {0, 0}});
    // The order of the two steps matters: the blanks go first and the cut to 81 comes after, so 81
    // letters remain. Cutting first would leave 79.
    named.name = "  " + std::string(90, 'F');
    named.visibility = -1;
    const std::string out = written(s, [&named]() { klvWriteElement(named); });
    EXPECT_EQ(out.substr(0, out.find("ap")),
              "ep 2 -1 7 0 3 0\r\n   81 " + std::string(81, 'F') + "\r\n   0\r\n");
}

TEST(KlvWriter, HeaderAndEnd) {
    Session s;
    KlvHeaderRecord h;
    klvInitHeader(h, "@@VELMAR.VLM");
    // Just the last four values are set; the first four keep the 1, 1, 0, 0 of klvInitHeader, as
    // the expected "gd" lines show.
    h.gd[4] = -5;
    h.gd[5] = -2.5;
    h.gd[6] = 100;
    h.gd[7] = 50;
    const std::string out = written(s, [&h]() {
        klvWriteHeader(h);
        klvWriteEnd();
    });
    // The 12 is the length of the drawing name. The date can be compared as text because it does
    // not follow the real clock here.
    const std::string expected =
        "parvolinder velstrandomarkeiten (c)\r\nkelvo a 1 5\r\nnd 12 @@VELMAR.VLM\r\n"
        "dd  3.1.2004 3.1.2004\r\nsd 1 0 0\r\nad 0 0\r\n"
        "   111 Created by Montrel Release 1.0\r\nDXF-Interface for KELVO\r\n"
        "Conversion DXF-Format ====> KELVO-ASCII\r\nMontrel 1.0 (c).\r\n"
        "gd 1.0000000000000000e+00 1.0000000000000000e+00\r\n"
        "   0.0000000000000000e+00 0.0000000000000000e+00\r\n"
        "   -5.0000000000000000e+00 -2.5000000000000000e+00\r\n"
        "   1.0000000000000000e+02 5.0000000000000000e+01\r\n   0\r\nee\r\n";
    EXPECT_EQ(out, expected);
    EXPECT_TRUE(s.messages().empty());
}

TEST(KlvWriter, TextsReadBackThroughTheEngineTokenizer) {
    // Each text holds something that could break a quoted string or its reader: the quote itself,
    // the escape character, line ends, a tab and control characters. The byte FF equals -1 as a
    // signed char and could pass for the end of the file, and "%d" would be taken up if the text
    // were used as a format.
    const std::string texts[] = {"a\"b",      "back\\slash", "cr\rlf\nend",
                                 "tab\there", "\xFF",        "\xE4\xF6\xFC",
                                 "",          "%d \x01\x1F"};
    Session s;
    const auto path = s.path("texts.klv");
    ASSERT_TRUE(klvOpenOutput(path.string()));
    for (const std::string& t : texts) {
        klvElement e = element(8, {1, 0, 0, 1, 1}, {{0, 0}});
        e.text = t;
        klvWriteElement(e);
    }
    klvCloseOutput(false);
    auto in = platform::TextFile::open(path, platform::TextMode::read);
    ASSERT_NE(in, nullptr);
    char buf[1024];
    bool end = false;
    // A text element is 29 tokens; the text is the last, after its length.
    for (const std::string& t : texts) {
        // The 29 tokens are 9 for the head with its two empty names, 12 for the "ap" part and 8
        // for the "gp" part, the last two being the length and the text.
        std::vector<std::string> tokens;
        for (int i = 0; i < 29; ++i) {
            // The token is built from the returned length.
            const std::size_t n = kelvo::tok_read(*in, buf, sizeof buf - 1, end);
            tokens.emplace_back(buf, n);
        }
        EXPECT_EQ(tokens[0], "ep");
        // The length counts the bytes of the text itself and not those of its quoted form in the
        // file.
        EXPECT_EQ(tokens[27], std::to_string(t.size()));
        EXPECT_EQ(tokens[28], t);
    }
    // Still false after the last token, so no read ran past the end of the file.
    EXPECT_FALSE(end);
}

TEST(KlvWriter, ExistingFilesAndPictureNames) {
    struct Case {
        const char* name;
        const char* bak;
        const char* warned;
    };
    // The backup takes the name without its extension plus ".bak". The warning names "plan.klv" in
    // all three cases, even where the file on disk is plan.VLM or plan.
    const Case cases[] = {{"plan.klv", "plan.bak", "plan.klv"},
                          {"plan.VLM", "plan.bak", "plan.klv"},
                          {"plan", "plan.bak", "plan.klv"}};
    for (const Case& c : cases) {
        Session t;
        converter_test::writeFile(t.path(c.name), "old");
        // A backup from an earlier run has to give way: afterwards plan.bak holds "old" and
        // "older" is gone.
        converter_test::writeFile(t.path("plan.bak"), "older");
        ASSERT_TRUE(klvOpenOutput(t.path(c.name).string()));
        // Closing with true writes the end line, so a drawing without records still consists of
        // "ee".
        klvCloseOutput(true);
        EXPECT_EQ(converter_test::readFile(t.path(c.bak)), "old") << c.name;
        EXPECT_EQ(converter_test::readFile(t.path(c.name)), "ee\r\n") << c.name;
        EXPECT_EQ(t.messages(), std::vector<int>{601});
        EXPECT_NE(t.report().find("File " + t.path(c.warned).string() + " exists."),
                  std::string::npos)
            << c.name;
    }
    // A backup that cannot be made keeps the file and stops.
    Session s;
    // A folder with something in it stands where the backup should go, and renaming a file onto it
    // fails.
    std::filesystem::create_directories(s.path("keep.bak") / "inside");
    converter_test::writeFile(s.path("keep.klv"), "old");
    EXPECT_FALSE(klvOpenOutput(s.path("keep.klv").string()));
    EXPECT_EQ(converter_test::readFile(s.path("keep.klv")), "old");
    // The warning about the existing file comes first, the failed opening after it.
    EXPECT_EQ(s.messages(), (std::vector<int>{601, 1010}));
    EXPECT_EQ(g_mtl.dxfState, DXF_STOP);

    // Picture file names.
    Session p;
    g_mtl.settings.picture_dir = p.dir().path().string();
    const std::string dir = g_mtl.settings.picture_dir + "/";
    // A name is "p_", at most five characters of the block name, and the first free number.
    // DOORFRAME and DOORFRAME2 share DOORF, so the second gets 1, although no file was created in
    // between: names handed out count as taken.
    EXPECT_EQ(klvMakePictureFileName("DOORFRAME"), dir + "p_DOORF0.klv");
    EXPECT_EQ(klvMakePictureFileName("DOORS"), dir + "p_DOORS0.klv");
    EXPECT_EQ(klvMakePictureFileName("DOORFRAME2"), dir + "p_DOORF1.klv");
    EXPECT_EQ(klvMakePictureFileName("AB"), dir + "p_AB0.klv");
    EXPECT_EQ(klvMakePictureFileName("a/b\\\x01x"), dir + "p_a_b__0.klv");
    // A file that is already there takes its name too, so WIN starts at 1 below. The WINDOW names
    // have the prefix WINDO and still start at 0.
    converter_test::writeFile(p.path("p_WIN0.klv"), "exists");
    // Nine calls use up the numbers 0 to 8, so that 9 and 10 remain for the two calls after WIN.
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(klvMakePictureFileName("WINDOW"),
                  dir + "p_WINDO" + std::to_string(i - 1) + ".klv");
    EXPECT_EQ(klvMakePictureFileName("WIN"), dir + "p_WIN1.klv");
    // The eleventh name of a prefix goes on past 9.
    EXPECT_EQ(klvMakePictureFileName("WINDOWS"), dir + "p_WINDO9.klv");
    EXPECT_EQ(klvMakePictureFileName("WINDOWS"), dir + "p_WINDO10.klv");
    // The picture folder was read once for all of them.
    ASSERT_NE(g_mtl.picture_listing, nullptr);
    EXPECT_EQ(g_mtl.picture_listing->folders_read(), 1u);
    EXPECT_EQ(klvPictureBaseName(dir + "p_WIN1.klv"), "p_WIN1.klv");
    // A drive letter's colon ends the folder part just as a slash does.
    EXPECT_EQ(klvPictureBaseName("C:p_X0.klv"), "p_X0.klv");
    EXPECT_EQ(klvPictureBaseName("p_X0.klv"), "p_X0.klv");
}

TEST(KlvWriter, PictureFilesNestOneLevel) {
    Session s;
    ASSERT_TRUE(klvOpenOutput(s.path("main.klv").string()));
    klvWriteElement(element(15, {}, {}));
    // From here on records go to the picture file, while the main drawing stays open behind it.
    klvPushOutput(s.path("p_B0.klv").string());
    klvWriteElement(element(1, {0, 0, 1}, {{0, 0}}));
    // The pop ends the picture with its own "ee" line and turns the output back to the main
    // drawing.
    klvPopOutput();
    klvWriteEnd();
    klvCloseOutput(true);
    const std::string picture = converter_test::readFile(s.path("p_B0.klv"));
    EXPECT_EQ(picture.substr(0, 8), "ep 1 1 7");
    EXPECT_EQ(picture.substr(picture.size() - 4), "ee\r\n");
    const std::string main = converter_test::readFile(s.path("main.klv"));
    // The record of the picture file must not show up here. The two "ee" lines come from
    // klvWriteEnd and from closing with true.
    EXPECT_EQ(main, "ep 15 1 7 0 3 0\r\n   0\r\n   0\r\nap 0\r\n   0\r\ngp 0\r\nee\r\nee\r\n");
}

TEST(KlvWriter, GermanNumericLocaleChangesNothing) {
    // This locale uses a comma as decimal sign, and the C library's printf and strtod follow it. A
    // writer relying on them would produce "5,0" and a reader would stop "2.75" at 2.
    const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    ASSERT_NE(german, nullptr) << "the de_DE.UTF-8 locale is missing: scripts/velmar.sh "
                                  "installs and generates it";
    Session s;
    klvElement e = element(5, {1, 0, 2, 0, 0, 2, 0, 10}, {{0.5, 1.25}});
    e.radius = 2.5;
    const std::string out = written(s, [&e]() { klvWriteElement(e); });
    s.input(converter_test::dxf({"40", "2.75"}));
    dxfGroup g;
    dxfReadGroup(g);
    // The locale belongs to the whole process, so it is set back before the results are checked
    // and before other tests run.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_NE(out.find("gp 5.0000000000000000e-01 1.2500000000000000e+00"), std::string::npos);
    EXPECT_DOUBLE_EQ(g.rvalue, 2.75);
}

} // namespace
