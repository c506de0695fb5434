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

std::string line_lines_not_taken(int lines) {
    return model_test::not_taken_message("OBJ_LINE.DEF", lines);
}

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

// A bad header takes none of the file's lines; a file without definitions has none to take.
TEST(ObjDefFile, BadHeadersAndEmptyFilesGiveTheDefaults) {
    struct Case {
        std::string bytes;
        std::vector<std::string> messages;
        int not_taken;
    };
    const Case cases[] = {
        {"LINES 0\r\nA\r\n1 1 1 1 1 1\r\n", {kBadHeader, line_lines_not_taken(3)}, 3},
        {"", {kLineRead}, 0},
        {"LINE\r\nA\r\n", {kBadHeader, line_lines_not_taken(2)}, 2},
        {"LINE 99999999999\r\nA\r\n", {kBadHeader, line_lines_not_taken(2)}, 2},
        {"LINE 0\r\n", {kLineRead}, 0}, // no definition
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        CObjLineTable t(kDetached);
        EXPECT_EQ(read_line_file(c.bytes, t), c.messages);
        EXPECT_EQ(t.LinesNotTaken(), c.not_taken);
        EXPECT_EQ(crlf(t.WriteText()), fixture_bytes("OBJ_LINE.DEF"));
    }
    // The point file's message is a fixed text.
    model_test::Messages messages;
    CObjPntTable p(kDetached);
    p.ReadText("PUNKTE 0\n");
    EXPECT_EQ(messages.texts,
              (std::vector<std::string>{"Fehlerhafte Objectdefinition !",
                                        model_test::not_taken_message("OBJ_PNT.DEF", 1)}));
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
        // Short lines set the fields present; a bad number stops the line and is not taken.
        {"LINE 0\nA\n7 8\nB\n1 99999999999 3 4 5 6\nC\n1 2 3 4 nan 6\nD\n1 2 3 4 5 inf\n"
         "E\n1 2 3 4 1e999 6\n",
         "LINE 0\r\nA\r\n7 8 0 0 0.000000 0.000000\r\nB\r\n1 0 0 0 0.000000 0.000000\r\n"
         "C\r\n1 2 3 4 0.000000 0.000000\r\nD\r\n1 2 3 4 5.000000 0.000000\r\n"
         "E\r\n1 2 3 4 0.000000 0.000000\r\n",
         {line_lines_not_taken(4)}},
        // A duplicate name leaves a nameless definition and is not taken; a name line at the end
        // keeps its name.
        {"LINE 0\nA\n1 1 1 1 0 0\nA\n2 2 2 2 0 0\nZ\n",
         "LINE 0\r\nA\r\n1 1 1 1 0.000000 0.000000\r\n\r\n2 2 2 2 0.000000 0.000000\r\n"
         "Z\r\n0 0 0 0 0.000000 0.000000\r\n",
         {line_lines_not_taken(1)}},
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
    EXPECT_EQ(read_line_file(bytes, t), std::vector<std::string>{line_lines_not_taken(102)});
    EXPECT_EQ(t.GetCount(), 99);
    t.SelectIndex(98);
    EXPECT_EQ(t.GetCurrentName(), "N98");
}

// Each file with one bad value line among good ones, within the 99 definitions a table holds
// and with about 1,000 good lines beyond them: one message per file, every file as it was after
// a start and an exit, and the tables beside them.
TEST(ObjDefFile, FilesWithLinesNotTakenAreKept) {
    for (const int good_lines : {150, 1000}) {
        SCOPED_TRACE(good_lines);
        model_test::StartDir start;
        model_test::Messages messages;
        std::map<std::string, std::pair<std::string, int>> written; // bytes, definitions
        std::vector<std::string> expected;
        for (const char* name : {"OBJ_LINE.DEF", "OBJ_AREA.DEF", "OBJ_MULT.DEF", "OBJ_TEXT.DEF",
                                 "OBJ_BEM.DEF", "OBJ_PNT.DEF"}) {
            // The golden file's header and its first definition's value lines.
            std::vector<std::string> golden;
            const std::string bytes = fixture_bytes(name);
            for (std::size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos;
                 at = end + 2)
                golden.push_back(bytes.substr(at, end - at));
            const std::size_t record = (golden.size() - 1) / 5;
            std::string file = golden[0] + "\r\n";
            int definitions = 0;
            for (int lines = 1; lines + static_cast<int>(record) <= good_lines; ++definitions) {
                file += "Def " + std::to_string(definitions) + "\r\n";
                for (std::size_t v = 2; v <= record; ++v) {
                    std::string value = golden[v];
                    if (definitions == 10 && v == 2)
                        value = "x" + value.substr(value.find(' ')); // a bad first field
                    file += value + "\r\n";
                }
                lines += static_cast<int>(record);
            }
            write_bytes(start / name, file);
            written[name] = {file, definitions};
            expected.push_back(model_test::not_taken_message(
                name, 1 + std::max(0, definitions - 99) * static_cast<int>(record)));
        }
        {
            auto w = std::make_unique<Workspace>();
            EXPECT_EQ(messages.texts, expected);
            EXPECT_EQ(w->lines.GetCount(), std::min(99, (good_lines - 1) / 2));
            w->lines.SelectIndex(11);
            EXPECT_EQ(w->lines.GetCurrentName(), "Def 11");
            EXPECT_EQ(w->lines.GetLineColor(), 1);
            w->lines.SelectIndex(10);
            EXPECT_EQ(w->lines.GetLineColor(), 0);
            EXPECT_EQ(w->lines.GetLineType(), 0);
        }
        EXPECT_EQ(messages.texts.size(), expected.size());
        for (const auto& [name, file] : written) {
            EXPECT_EQ(read_bytes(start / name), file.first) << name;
            // Beside it the table as the program held it.
            const std::string last = "\r\nDef " + std::to_string(std::min(99, file.second) - 1);
            EXPECT_NE(read_bytes(start / (name + ".neu")).find(last + "\r\n"), std::string::npos)
                << name;
        }
        CObjLineTable beside(kDetached);
        beside.ReadText(read_bytes(start / "OBJ_LINE.DEF.neu"));
        EXPECT_EQ(beside.LinesNotTaken(), 0);
    }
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
    // B's name and value line are not taken.
    EXPECT_EQ(messages.texts,
              std::vector<std::string>{model_test::not_taken_message("OBJ_PNT.DEF", 2)});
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
