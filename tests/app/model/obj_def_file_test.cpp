// The object-definition files: defaults, golden files, damaged and hostile input.
#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <memory>

#include <sys/stat.h>

#include "app/model/layer_table.h"
#include "app/model/obj_area_table.h"
#include "app/model/obj_bem_table.h"
#include "app/model/obj_mult_table.h"
#include "app/model/obj_pnt_table.h"
#include "app/model/obj_text_table.h"
#include "model_support.h"
#include "table_roundtrip.h"

using namespace velmar;
using model_test::fixture_bytes;
using model_test::read_bytes;
using model_test::write_bytes;

namespace {

const char* const kFiles[] = {"OBJ_PNT.DEF",  "OBJ_LINE.DEF", "OBJ_AREA.DEF",
                              "OBJ_MULT.DEF", "OBJ_TEXT.DEF", "OBJ_BEM.DEF"};

// The workspace's tables in its order of making; destroyed in reverse, points first.
struct Workspace {
    CLayerTable layers;
    CObjLineTable lines;
    CObjAreaTable areas;
    CObjMultTable mults;
    CObjTextTable texts;
    CObjBemTable dims;
    CObjPntTable points;
};

const std::string kLineRead = "Fehler beim Lesen der Linienobjektdefinition !!";
const std::string kBadHeader = "Fehlerhafte Objektdefinition !";

// Runs one start without files: the defaults, written at the end, equal the golden files; then
// a start from those files with edits writes them back edited.
void check_defaults_and_edits() {
    model_test::StartDir start;
    model_test::Messages messages;
    std::make_unique<Workspace>().reset();
    EXPECT_TRUE(messages.texts.empty());
    for (const char* name : kFiles)
        EXPECT_EQ(read_bytes(start / name), fixture_bytes(name)) << name;
    EXPECT_EQ(read_bytes(start / "LAYER.REM"), "");

    {
        auto w = std::make_unique<Workspace>();
        EXPECT_EQ(w->dims.GetCurrentIndex(), 4);
        w->dims.SelectIndex(3);
        EXPECT_EQ(w->dims.GetCurrentName(), "Architektur");
        EXPECT_EQ(w->dims.GetDistBelow(), 50.0);
        w->lines.SelectIndex(1);
        w->lines.SetBaseHeight(2.5);
        w->layers.SetName(5, "W\xE4nde innen");
        w->areas.RenameCurrent("Fl\xE4"
                               "che");
    }
    EXPECT_EQ(read_bytes(start / "LAYER.REM"), "5 W\xE4nde@innen \r\n");
    const std::string lines = read_bytes(start / "OBJ_LINE.DEF");
    EXPECT_EQ(lines.substr(0, 8), "LINE 1\r\n");
    EXPECT_NE(lines.find("Linendef 1\r\n2 2 0 0 2.500000 0.000000\r\n"), std::string::npos);
    EXPECT_NE(read_bytes(start / "OBJ_AREA.DEF")
                  .find("\r\nFl\xE4"
                        "che\r\n"),
              std::string::npos);
    // What was written reads back to the same files.
    std::map<std::string, std::string> before;
    for (const char* name : kFiles)
        before[name] = read_bytes(start / name);
    std::make_unique<Workspace>().reset();
    for (const char* name : kFiles)
        EXPECT_EQ(read_bytes(start / name), before[name]) << name;
    EXPECT_TRUE(messages.texts.empty());
}

// The file bytes of a table's text.
std::string crlf(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '\n')
            out += '\r';
        out += ch;
    }
    return out;
}

std::vector<std::string> read_line_file(const std::string& bytes, CObjLineTable& t) {
    model_test::Messages messages;
    t.ReadText(bytes);
    return messages.texts;
}

} // namespace

TEST(ObjDefFile, EmptyStartDirectoryWritesTheGoldenFiles) {
    check_defaults_and_edits();
}

TEST(ObjDefFile, GoldenFilesAlsoUnderAGermanLocale) {
    const std::string old = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    const QLocale old_q;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    check_defaults_and_edits();
    QLocale::setDefault(old_q);
    std::setlocale(LC_ALL, old.c_str());
}

TEST(ObjDefFile, BadHeadersAndEmptyFilesGiveTheDefaults) {
    struct Case {
        std::string bytes;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"LINES 0\r\nA\r\n1 1 1 1 1 1\r\n", {kBadHeader, kLineRead}},
        {"", {kLineRead}},
        {"LINE\r\nA\r\n", {kBadHeader, kLineRead}},
        {"LINE 99999999999\r\nA\r\n", {kBadHeader, kLineRead}},
        {"LINE 0\r\n", {kLineRead}}, // no definition
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        CObjLineTable t(kDetached);
        EXPECT_EQ(read_line_file(c.bytes, t), c.messages);
        EXPECT_EQ(crlf(t.WriteText()), fixture_bytes("OBJ_LINE.DEF"));
    }
    // The point file's messages are fixed texts.
    model_test::Messages messages;
    CObjPntTable p(kDetached);
    p.ReadText("PUNKTE 0\n");
    EXPECT_EQ(messages.texts,
              (std::vector<std::string>{"Fehlerhafte Objectdefinition !",
                                        "Fehler beim Lesen der Punktobjectdefinition !!"}));
}

TEST(ObjDefFile, ReadsNamesValuesAndTheCurrentIndex) {
    struct Case {
        std::string bytes;
        std::string written; // "" when equal to bytes
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        // The header's index names the current definition and is written back.
        {"LINE 2\r\nA\r\n1 2 3 4 0.500000 1.000000\r\nB\r\n1 1 1 1 0.000000 0.000000\r\n"
         "Mauer 24 cm\r\n3 3 3 3 3.000000 3.000000\r\n",
         "",
         {}},
        // An index naming no definition: the last stays current.
        {"LINE 5\nA\n1 1 1 1 0 0\nB\n2 2 2 2 0 0\n",
         "LINE 1\r\nA\r\n1 1 1 1 0.000000 0.000000\r\nB\r\n2 2 2 2 0.000000 0.000000\r\n",
         {"Objektindex nicht zulässig !"}},
        // Short lines set the fields present; a bad number stops the line.
        {"LINE 0\nA\n7 8\nB\n1 99999999999 3 4 5 6\nC\n1 2 3 4 nan 6\nD\n1 2 3 4 5 inf\n"
         "E\n1 2 3 4 1e999 6\n",
         "LINE 0\r\nA\r\n7 8 0 0 0.000000 0.000000\r\nB\r\n1 0 0 0 0.000000 0.000000\r\n"
         "C\r\n1 2 3 4 0.000000 0.000000\r\nD\r\n1 2 3 4 5.000000 0.000000\r\n"
         "E\r\n1 2 3 4 0.000000 0.000000\r\n",
         {}},
        // A duplicate name leaves a nameless definition; a name line at the end keeps its name.
        {"LINE 0\nA\n1 1 1 1 0 0\nA\n2 2 2 2 0 0\nZ\n",
         "LINE 0\r\nA\r\n1 1 1 1 0.000000 0.000000\r\n\r\n2 2 2 2 0.000000 0.000000\r\n"
         "Z\r\n0 0 0 0 0.000000 0.000000\r\n",
         {"Objektname bereits vorhanden !"}},
        // Names end at a NUL; long lines are whole lines.
        {std::string("LINE 0\nN\0rest\n1 1 1 1 0 0\n", 26) + std::string(500, 'L') +
             "\n1 1 1 1 1e22 0\n",
         "LINE 0\r\nN\r\n1 1 1 1 0.000000 0.000000\r\n" + std::string(500, 'L') + "\r\n1 1 1 1 1" +
             std::string(22, '0') + ".000000 0.000000\r\n",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        CObjLineTable t(kDetached);
        EXPECT_EQ(read_line_file(c.bytes, t), c.messages);
        EXPECT_EQ(crlf(t.WriteText()), c.written.empty() ? c.bytes : c.written);
    }
}

TEST(ObjDefFile, TooManyDefinitionsShowOneMessage) {
    std::string bytes = "LINE 0\n";
    for (int i = 0; i < 150; ++i)
        bytes += "N" + std::to_string(i) + "\n1 1 1 1 0 0\n";
    CObjLineTable t(kDetached);
    EXPECT_EQ(read_line_file(bytes, t), std::vector<std::string>{"Zu viele Objektdefinitonen !"});
    EXPECT_EQ(t.GetCount(), 99);
    t.SelectIndex(98);
    EXPECT_EQ(t.GetCurrentName(), "N98");
}

TEST(ObjDefFile, SymbolWordsAndAxisLines) {
    model_test::Messages messages;
    const std::string values = " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ";
    CObjPntTable p(kDetached);
    p.ReadText("POINTS 0\nA\n0" + values + "KREIS MIT BLANK.VLM\nB\n0" + values +
               std::string(120, 's') + "\nC\n0" + values + std::string(119, 's') + "\n");
    EXPECT_EQ(p.GetCount(), 2); // B with 120 characters is refused
    p.SelectIndex(0);
    EXPECT_EQ(p.GetSymbolName(), "KREIS");
    p.SelectIndex(1);
    EXPECT_EQ(p.GetCurrentName(), "C");
    EXPECT_EQ(p.GetSymbolName().size(), 119u);
    EXPECT_EQ(messages.texts,
              std::vector<std::string>{"Fehler beim Lesen der Punktobjectdefinition !!"});
    p.SetSymbolName(std::string(130, 'x'));
    EXPECT_EQ(p.GetSymbolName().size(), 119u);

    for (const auto& [axis, kept] : {std::pair{"9", 5}, std::pair{"-3", 0}, std::pair{"4", 4}}) {
        CObjMultTable m(kDetached);
        m.ReadText(std::string("MULTILINE 0\nA\n0 ") + axis + " 0 0\n");
        EXPECT_EQ(m.GetAxisLine(), kept) << axis;
    }
}

TEST(ObjDefFile, WritingGoesPastAPlantedLinkAndKeepsAReadOnlyFile) {
    model_test::StartDir start;
    model_test::Messages messages;
    const std::string old = "LINE 0\r\nAlt\r\n1 1 1 1 0.000000 0.000000\r\n";
    write_bytes(start / "obj_line.def", old);
    write_bytes(start / "victim", "kept");
    // A link under the name the table's new file once had leads nowhere the table writes.
    std::filesystem::create_symlink(start / "victim", start / "obj_line.def.new");
    ::chmod((start / "obj_line.def").c_str(), 0444);
    {
        CObjLineTable t;
        EXPECT_EQ(t.GetCurrentName(), "Alt");
        t.RenameCurrent("Neu");
    }
    // Read-only: kept as it was.
    EXPECT_EQ(read_bytes(start / "obj_line.def"), old);
    EXPECT_FALSE(std::filesystem::exists(start / "OBJ_LINE.DEF"));

    ::chmod((start / "obj_line.def").c_str(), 0644);
    {
        CObjLineTable t;
        t.RenameCurrent("Neu");
    }
    EXPECT_EQ(read_bytes(start / "victim"), "kept");
    EXPECT_FALSE(std::filesystem::is_symlink(start / "obj_line.def"));
    EXPECT_NE(read_bytes(start / "obj_line.def").find("Neu"), std::string::npos);
}

TEST(ObjDefFile, DamagedFixturesNeverBreakTheRoundTrip) {
    model_test::Messages messages;
    const char patches[] = {'\0', '\xFF', '\r', '\n', '\x1A', '-'};
    using RoundTrip = std::string (*)(std::string_view);
    const std::pair<const char*, RoundTrip> kinds[] = {
        {"OBJ_PNT.DEF", model_test::definition_round_trip<CObjPntTable>},
        {"OBJ_LINE.DEF", model_test::definition_round_trip<CObjLineTable>},
        {"OBJ_AREA.DEF", model_test::definition_round_trip<CObjAreaTable>},
        {"OBJ_MULT.DEF", model_test::definition_round_trip<CObjMultTable>},
        {"OBJ_TEXT.DEF", model_test::definition_round_trip<CObjTextTable>},
        {"OBJ_BEM.DEF", model_test::definition_round_trip<CObjBemTable>},
    };
    for (const auto& [name, round_trip] : kinds) {
        const std::string golden = fixture_bytes(name);
        for (std::size_t cut = 0; cut <= golden.size(); ++cut) {
            const std::string why = round_trip(golden.substr(0, cut));
            ASSERT_EQ(why, "") << name << " cut at " << cut;
        }
        for (std::size_t at = 0; at < golden.size(); ++at)
            for (const char patch : patches) {
                std::string bytes = golden;
                bytes[at] = patch;
                const std::string why = round_trip(bytes);
                ASSERT_EQ(why, "") << name << " byte " << at << " = " << int(patch);
            }
        messages.texts.clear();
    }
    const std::string layers = fixture_bytes("LAYER.REM");
    for (std::size_t at = 0; at < layers.size(); ++at)
        for (const char patch : patches) {
            std::string bytes = layers;
            bytes[at] = patch;
            ASSERT_EQ(model_test::layer_round_trip(bytes), "") << at;
            ASSERT_EQ(model_test::layer_round_trip(layers.substr(0, at)), "") << at;
        }
}
