/*
 * Builds small pic files in memory, or takes fixture files, and checks what the import makes of
 * them. ReadBytes puts the bytes on disk and runs CaddyReadRecords into a Recorder, so outlines,
 * attributes and questions can be checked on plain values. The other tests call CaddyImportPic or
 * CaddyImportSyb on the test's workspace and look at the drawn elements, the message texts and the
 * workspace fields. On that route messages.texts and the drawing carry over from one import to the
 * next within a test, so the places where they are cleared matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/formats/caddy_file.h"
#include "app/formats/caddy_import.h"
#include "app/formats/caddy_inf_map.h"
#include "caddy_support.h"

namespace velmar {
namespace {

using caddy_test::Bytes;
using caddy_test::fixture;
using caddy_test::Made;
using caddy_test::Recorder;
using model_test::read_bytes;
using model_test::write_bytes;

// Reads bytes of a drawing through the recorder.
struct Read {
    // What the reader handed over: the elements in r.made and the names it asked about in
    // r.questions.
    Recorder r;
    // Totals returned by the reader. They need not equal the number of elements in r: the text
    // test below counts 7 texts but finds 6 made.
    CaddyCounts counts;
};
// The reader works on a CCaddyFile, so the bytes go through a real file, t.pic, which a later call
// in the same folder overwrites. The names in missing are symbols the recorder reports as absent,
// and answers holds the replies to the questions that follow, in order.
Read ReadBytes(const std::filesystem::path& folder, const std::string& bytes,
               const CCaddyInfMap& map = CCaddyInfMap(), std::vector<std::string> missing = {},
               std::vector<bool> answers = {}) {
    write_bytes(folder / "t.pic", bytes);
    Read out;
    // Both lists must be in the recorder before the records are read, because the questions come
    // up during reading.
    out.r.missing = std::move(missing);
    out.r.answers = std::move(answers);
    CCaddyFile file(CFilePath((folder / "t.pic").string().c_str()), CCaddyFile::modeRead);
    // EXPECT and not ASSERT, since ASSERT can only be used in a function returning void. The
    // constructor has already dealt with the header, so the reader goes on with the records behind
    // it.
    EXPECT_TRUE(file.HeaderAccepted());
    out.counts = CaddyReadRecords(file, out.r, map);
    return out;
}

// Wraps the records of a test in what a readable drawing needs: a version, a sheet of 420 by 297
// and the end record.
std::string Pic(const Bytes& body) {
    return Bytes().version().drawing(420, 297).bytes + body.bytes + Bytes().end().bytes;
}

class CaddyImportTest : public model_test::WorkspaceTest {
protected:
    // The base class sets up first. The symbol files are then copied below the start directory, so
    // the tests work on their own copy and leave the fixture folder as it is.
    void SetUp() override {
        WorkspaceTest::SetUp();
        std::filesystem::copy(std::filesystem::path(VELMAR_FIXTURES) / "app" / "SYMBOLE",
                              start / "SYMBOLE", std::filesystem::copy_options::recursive);
    }
    std::string path(const std::string& name) const { return (start / name).string(); }
    // Reads the elements back from the workspace's drawing at the time of the call, so a list
    // fetched before an import does not show what that import added.
    std::vector<CElementInfo> elements() { return caddy_test::drawing_elements(*ws); }
};

TEST_F(CaddyImportTest, AreaMarkersMakeOutlinesOnlyWhenClosed) {
    // The arguments of line are start, end, marker and colour. Marker 7 opens an outline, 8
    // continues it and 9 ends it. In the triangle the points run (0,0), (10,0), (10,10), (0,0),
    // which makes 4 points from 3 lines.
    const struct {
        const char* name;
        Bytes body;
        // The lines count whether or not an area comes of them: the open outline still gives 3.
        int lines;
        // An empty list means that no area was made. The 7 8 8 9 case has 4 lines but also 4
        // points, as its last line runs from the start point to itself and adds none.
        std::vector<int> area_points; // per area made
        // The fill is the colour of the line that opened the outline plus one: -1 gives 0, 5 gives
        // 6 and 126 gives 127. Colour 199 would give 200 and ends up as 2. When a second 7 closes
        // an outline, the fill is still 6 from colour 5, not 4 from the new line's colour 3.
        std::vector<int> fills;
    } cases[] = {
        {"triangle 7 8 9",
         Bytes().line(0, 0, 10, 0, 7, 5).line(10, 0, 10, 10, 8, 5).line(10, 10, 0, 0, 9, 5),
         3,
         {4},
         {6}},
        {"7 8 8 9 back at the start",
         Bytes()
             .line(0, 0, 10, 0, 7, 5)
             .line(10, 0, 10, 10, 8, 5)
             .line(10, 10, 0, 0, 8, 5)
             .line(0, 0, 0, 0, 9, 5),
         4,
         {4},
         {6}},
        {"open outline",
         Bytes().line(0, 0, 10, 0, 7, 5).line(10, 0, 10, 10, 9, 5).line(10, 10, 5, 20, 9, 5),
         3,
         {},
         {}},
        {"last x off",
         Bytes().line(0, 0, 10, 0, 7, 5).line(10, 0, 10, 10, 8, 5).line(10, 10, 5, 20, 9, 5),
         3,
         {},
         {}},
        {"closed by a second 7",
         Bytes()
             .line(0, 0, 10, 0, 7, 5)
             .line(10, 0, 0, 10, 8, 5)
             .line(0, 10, 0, 0, 8, 5)
             .line(20, 0, 30, 0, 7, 3),
         4,
         {4},
         {6}},
        {"colour 0 starts none",
         Bytes().line(0, 0, 10, 0, 7, 0).line(10, 0, 10, 10, 8, 0).line(10, 10, 0, 0, 9, 0),
         3,
         {},
         {}},
        {"open at the end", Bytes().line(0, 0, 10, 0, 7, 5).line(10, 0, 10, 10, 8, 5), 2, {}, {}},
        {"fill 0",
         Bytes().line(0, 0, 10, 0, 7, -1).line(10, 0, 10, 10, 8, -1).line(10, 10, 0, 0, 9, -1),
         3,
         {4},
         {0}},
        {"fill 2",
         Bytes().line(0, 0, 10, 0, 7, 1).line(10, 0, 10, 10, 8, 1).line(10, 10, 0, 0, 9, 1),
         3,
         {4},
         {2}},
        {"fill 127",
         Bytes().line(0, 0, 10, 0, 7, 126).line(10, 0, 10, 10, 8, 126).line(10, 10, 0, 0, 9, 126),
         3,
         {4},
         {127}},
        {"fill 200 becomes 2",
         Bytes().line(0, 0, 10, 0, 7, 199).line(10, 0, 10, 10, 8, 199).line(10, 10, 0, 0, 9, 199),
         3,
         {4},
         {2}},
    };
    for (const auto& c : cases) {
        const Read got = ReadBytes(start.dir.path(), Pic(c.body));
        EXPECT_EQ(got.counts.lines, c.lines) << c.name;
        // Gathered over the whole drawing and compared as lists, so an area too many fails as
        // surely as one with the wrong size or fill.
        std::vector<int> points, fills;
        for (const Made& m : got.r.made) {
            if (m.what != "area")
                continue;
            points.push_back(static_cast<int>(m.points.size()));
            fills.push_back(m.color);
            // Compares the x of both ends. The y is checked after the loop, for the triangle.
            EXPECT_EQ(m.points.back().x, m.points.front().x) << c.name;
        }
        EXPECT_EQ(points, c.area_points) << c.name;
        EXPECT_EQ(fills, c.fills) << c.name;
    }
    // The triangle's outline ends where it began.
    const Read triangle = ReadBytes(start.dir.path(), Pic(cases[0].body));
    const auto area = std::find_if(triangle.r.made.begin(), triangle.r.made.end(),
                                   [](const Made& m) { return m.what == "area"; });
    ASSERT_NE(area, triangle.r.made.end());
    EXPECT_EQ(area->points.back().y, area->points.front().y);
}

TEST_F(CaddyImportTest, AttributesClampAndMap) {
    // Entries are indexed by layer minus one, so these are the colours for layers 1 and 2. Layer 1
    // needs one for the map to be used, although no mapped case below draws on it.
    CCaddyInfMap map;
    map.entries[0] = 9;
    map.entries[1] = 5;
    // Colours from the file go up by one, so 16 becomes 17, while 20 and -3 both become 2. Line
    // types also go up by one, with 7 falling back to 1. Layers 0 and 1000 become 1, and 999
    // stays. With the map, layer 2 takes colour 5 and gives 6, whereas layer 3 has no entry and
    // keeps its own 4, giving 5.
    const struct {
        int color, layer, type;
        bool mapped;
        int line_color, got_layer, line_type;
    } cases[] = {
        {20, 3, 0, false, 2, 3, 1},   {-3, 3, 0, false, 2, 3, 1}, {16, 3, 7, false, 17, 3, 1},
        {4, 3, 3, false, 5, 3, 4},    {4, 0, 0, false, 5, 1, 1},  {4, 999, 0, false, 5, 999, 1},
        {4, 1000, 0, false, 5, 1, 1}, {4, 2, 0, true, 6, 2, 1},   {4, 3, 0, true, 5, 3, 1},
    };
    for (const auto& c : cases) {
        const Read got =
            ReadBytes(start.dir.path(), Pic(Bytes().line(0, 0, 1, 1, 0, c.color, c.layer, c.type)),
                      c.mapped ? map : CCaddyInfMap());
        ASSERT_EQ(got.r.made.size(), 1u);
        EXPECT_EQ(got.r.made[0].color, c.line_color) << c.color << " " << c.layer;
        EXPECT_EQ(got.r.made[0].layer, c.got_layer) << c.layer;
        EXPECT_EQ(got.r.made[0].type, c.line_type) << c.type;
        // The id keeps the colour as it stood in the file, even where the drawn colour was
        // replaced: 20 stays 20 here while the colour is 2.
        EXPECT_EQ(got.r.made[0].id, c.color);
    }
    // An INF file that leaves layer 1 without a colour is not used.
    CCaddyInfMap unused;
    // Layer 2 has an entry, but the result is 5, from the record's own colour 4. Had the map been
    // used, it would be 6.
    unused.entries[1] = 5;
    EXPECT_EQ(
        ReadBytes(start.dir.path(), Pic(Bytes().line(0, 0, 1, 1, 0, 4, 2)), unused).r.made[0].color,
        5);
}

TEST_F(CaddyImportTest, TextsTakeJustificationHeightAndConversion) {
    // Eight texts go in. The one starting with a backquote and the empty one make no element, yet
    // the count is 7, so one of these two is counted all the same. The literal is split after the
    // hex escape because the c that follows would otherwise be read as another hex digit.
    const Read got = ReadBytes(start.dir.path(), Pic(Bytes()
                                                         .text(1, 2, 3.3, 450, "links", 0, 2)
                                                         .text(1, 2, 3.3, 0, "rechts", 0x40)
                                                         .text(1, 2, 3.3, 0, "mitte", 0x80)
                                                         .text(1, 2, 3.3, 0, "beide", 0xC0)
                                                         .text(1, 2, 3.3, 0, "`versteckt")
                                                         .text(1, 2, 3.3, 0, "")
                                                         .text(1, 2, 0.05, 0, "klein", 0, 0, 'C')
                                                         .text(1, 2, 300, 0,
                                                               "Fl\x84"
                                                               "che",
                                                               0, 0, 'd')));
    EXPECT_EQ(got.counts.texts, 7);
    // The codes 0, 0x40, 0x80 and 0xC0 give the justifications 11, 13, 12 and 12. Heights are
    // divided by 1.1, so 3.3 becomes 3.0, then held between 0.1 and 255: 0.05 would give about
    // 0.045 and 300 about 272.7. The umlaut moves from the DOS code 0x84 to 0xE4.
    const struct {
        std::string text;
        int justification;
        double height;
    } want[] = {{"links", 11, 3.0},
                {"rechts", 13, 3.0},
                {"mitte", 12, 3.0},
                {"beide", 12, 3.0},
                {"klein", 11, 0.1},
                {"Fl\xE4"
                 "che",
                 11, 255.0}};
    ASSERT_EQ(got.r.made.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(got.r.made[i].text, want[i].text);
        EXPECT_EQ(got.r.made[i].justification, want[i].justification) << want[i].text;
        EXPECT_NEAR(got.r.made[i].height, want[i].height, 1e-12) << want[i].text;
    }
    // Angles are stored in tenths of a degree, so 450 is 45.0.
    EXPECT_EQ(got.r.made[0].angle, 45.0);
    EXPECT_EQ(got.r.made[0].color, 3);
    // The name ends at the first blank or zero byte, so what follows is dropped too and not just
    // trailing padding. The length 6 is given so that the string really contains the zero byte and
    // the X.
    EXPECT_EQ(caddy::TrimName(std::string("TUER  12")), "TUER");
    EXPECT_EQ(caddy::TrimName(std::string("TUER\0X", 6)), "TUER");
}

TEST_F(CaddyImportTest, MissingSymbolsAskOncePerName) {
    // Answering no at the first missing name ends the reading: the second name is not asked about,
    // and the count stays at the 1 symbol made before.
    const struct {
        std::vector<bool> answers;
        std::vector<std::string> questions;
        int symbols;
    } cases[] = {
        {{true, true}, {"FEHLT1", "FEHLT2"}, 2},
        {{false}, {"FEHLT1"}, 1},
    };
    for (const auto& c : cases) {
        const Read got = ReadBytes(start.dir.path(), read_bytes(fixture("symbols.pic")),
                                   CCaddyInfMap(), {"FEHLT1", "FEHLT2"}, c.answers);
        EXPECT_EQ(got.r.questions, c.questions);
        EXPECT_EQ(got.counts.symbols, c.symbols);
    }
    // In the workspace: BAUM turned and scaled, the boxes of each missing name once.
    messages.answers = {platform::appkit::IDYES, platform::appkit::IDYES};
    ASSERT_EQ(CaddyImportPic(CFilePath(fixture("symbols.pic").c_str()), *ws, CCaddyInfMap()), 0);
    // Copied because messages.texts is cleared further down.
    const std::vector<std::string> boxes = messages.texts;
    ASSERT_FALSE(boxes.empty());
    // The two symbols that were found are counted; the missing ones are not.
    EXPECT_EQ(boxes.back(), "Anzahl Linien:0 Texte:0 Kreise:0 Symbole:2");
    EXPECT_EQ(std::count_if(
                  boxes.begin(), boxes.end(),
                  [](const std::string& t) { return t.find("FEHLT1.VLM") != std::string::npos; }),
              1);
    EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(),
                            [](const std::string& t) {
                                return t.find("Konvertierung fortfahren ?") != std::string::npos;
                            }),
              2);
    const std::vector<CElementInfo> made = elements();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].kind, KELVO_SYMBOL);
    EXPECT_EQ(made[0].points[0].x, 10.0);
    EXPECT_EQ(made[0].points[0].y, 20.0);

    // A name that is a path opens nothing: the question, the summary.
    messages.texts.clear();
    // Answering no ends the reading but is not a failure: the import still returns 0 and shows its
    // summary.
    messages.answers = {platform::appkit::IDNO};
    ASSERT_EQ(CaddyImportPic(CFilePath(fixture("path.pic").c_str()), *ws, CCaddyInfMap()), 0);
    EXPECT_EQ(messages.texts.back(), "Anzahl Linien:0 Texte:0 Kreise:0 Symbole:0");
    // Still the two elements of the first import, since this one added nothing and the drawing was
    // not cleared between them.
    EXPECT_EQ(elements().size(), 2u);
}

TEST_F(CaddyImportTest, WrongKindAndUnreadableFilesChangeNothing) {
    // Puts a sheet size, one line and a drawing status in place, so that a refused import which
    // touched any of them would show.
    ws->SetDrawingBounds(0.0, 0.0, 210.0, 297.0);
    ASSERT_EQ(ws->CreateLine(0, 0, 5, 5, 1), 1);
    int32_t s = 0;
    Kelvo_drawing_status_set(1, &s);
    // Read back after setting, so that the comparison below uses what the drawing reports.
    const int32_t status_before = Kelvo_drawing_status_get(&s);
    write_bytes(start / "nan.pic", Bytes().version().drawing(std::nan(""), 10).end().bytes);
    // A file of the other kind is refused silently. The rest give one message, including the sheet
    // width that is not a number and a path at which no file was written.
    const struct {
        std::string file;
        bool message;
        bool symbol;
    } cases[] = {
        {fixture("tuer2.syb").string(), false, false},
        {fixture("line.pic").string(), false, true},
        {fixture("not_caddy.pic").string(), true, false},
        {fixture("no_number.pic").string(), true, false},
        {fixture("no_kind.pic").string(), true, false},
        {fixture("end_only.pic").string(), true, false},
        {path("missing.pic"), true, false},
        {path("nan.pic"), true, false},
    };
    for (const auto& c : cases) {
        messages.texts.clear();
        bool ran = false;
        const int answer =
            c.symbol ? CaddyImportSyb(CFilePath(c.file.c_str()), *ws, [&] { return ran = true; })
                     : CaddyImportPic(CFilePath(c.file.c_str()), *ws, CCaddyInfMap());
        EXPECT_EQ(answer, 1) << c.file;
        EXPECT_FALSE(ran);
        EXPECT_EQ(messages.texts,
                  c.message ? std::vector<std::string>{"Datei kann nicht geöffnet werden !"}
                            : std::vector<std::string>{})
            << c.file;
        EXPECT_EQ(elements().size(), 1u);
        EXPECT_EQ(ws->sheet_x_max, 210.0);
        EXPECT_EQ(Kelvo_drawing_status_get(&s), status_before);
    }
}

TEST_F(CaddyImportTest, DrawingsSetTheSheetAndSymbolsShiftByTheirOrigin) {
    // These four get recognisable values, because the import has to hand them back unchanged.
    ws->drawing_unit = 2;
    ws->no_definition = 0;
    ws->draw_after_create = 1;
    ws->new_element_id = 77;
    ASSERT_EQ(CaddyImportPic(CFilePath(fixture("mixed.pic").c_str()), *ws, CCaddyInfMap()), 0);
    EXPECT_EQ(messages.texts.back(), "Anzahl Linien:7 Texte:1 Kreise:1 Symbole:0");
    EXPECT_EQ(ws->sheet_x_max, 500.0);
    EXPECT_EQ(ws->sheet_y_max, 400.0);
    // Lines, the arc, the text, and one area (colour 0 starts none).
    std::vector<CElementInfo> made = elements();
    EXPECT_EQ(std::count_if(made.begin(), made.end(),
                            [](const CElementInfo& e) { return e.kind == KELVO_POLYGON; }),
              1);
    auto text = std::find_if(made.begin(), made.end(),
                             [](const CElementInfo& e) { return e.kind == KELVO_TEXT; });
    ASSERT_NE(text, made.end());
    EXPECT_EQ(text->text, "Achse A");
    // The text's height is its size times the y of its second point. It comes out in unit 0
    // although the workspace was in unit 2 when the import began, and the check of kept shows unit
    // 2 in force again.
    EXPECT_NEAR(text->text_size * text->points[1].y, 3.0, 1e-9); // 3.3 / 1.1, unit 0
    EXPECT_EQ(text->font, 4);
    const std::vector<int> kept{ws->drawing_unit, ws->no_definition, ws->draw_after_create,
                                ws->new_element_id};
    EXPECT_EQ(kept, (std::vector<int>{2, 0, 1, 77}));

    // A symbol file, read after its question, shifted by its origin (100, 50).
    Kelvo_drawing_clear(nullptr);
    messages.texts.clear();
    bool asked = false;
    ASSERT_EQ(
        CaddyImportSyb(CFilePath(fixture("tuer2.syb").c_str()), *ws, [&] { return asked = true; }),
        0);
    EXPECT_TRUE(asked);
    EXPECT_EQ(messages.texts.back(), "Anzahl Linien:2 Texte:1 Kreise:1 Symbole:0");
    made = elements();
    ASSERT_GE(made.size(), 1u);
    // Subtracting the origin turns the start (100, 50) into (0, 0), and an end at x 110 into 10.
    EXPECT_EQ(made[0].points[0].x, 0.0);
    EXPECT_EQ(made[0].points[0].y, 0.0);
    EXPECT_EQ(made[0].points[1].x, 10.0);
    EXPECT_EQ(ws->drawing_unit, 2);
    // False from the question reads nothing.
    const std::size_t before = elements().size();
    EXPECT_EQ(CaddyImportSyb(CFilePath(fixture("tuer2.syb").c_str()), *ws, [] { return false; }),
              1);
    EXPECT_EQ(elements().size(), before);
}

TEST_F(CaddyImportTest, LongOutlinesGiveOneMessage) {
    Bytes body;
    // Each outline has 1 + 204 + 1 = 206 lines and is closed, so its length is what prevents the
    // area. The two together give the 412 lines of the summary, which shows that the lines count
    // even without their areas.
    for (int outline = 0; outline < 2; ++outline) {
        body.line(0, 0, 1, 0, 7, 5);
        for (int i = 1; i < 205; ++i)
            body.line(i, 0, i + 1, 0, 8, 5);
        body.line(205, 0, 0, 0, 9, 5);
    }
    write_bytes(start / "long.pic", Pic(body));
    ASSERT_EQ(CaddyImportPic(CFilePath(path("long.pic").c_str()), *ws, CCaddyInfMap()), 0);
    // Comparing the whole list proves that the second long outline adds no further message.
    EXPECT_EQ(messages.texts,
              (std::vector<std::string>{"Zu viele Punkte in Fläche !",
                                        "Anzahl Linien:412 Texte:0 Kreise:0 Symbole:0"}));
}

// The progress display follows the share of the file read.
TEST_F(CaddyImportTest, ProgressFollowsTheFile) {
    // Stores the values passed to Advance as they come. The checks below treat them as positions
    // on the scale given to Begin, not as steps to be added up.
    struct Sink : ProgressSink {
        void Begin(ProgressPhase, int t) override { total = t; }
        void Advance(int d) override { done.push_back(d); }
        void End() override { ++ends; }
        int total = 0, ends = 0;
        std::vector<int> done;
    } sink;
    Bytes body;
    // At 74 bytes a line this makes about 1.5 million bytes, enough for several progress reports.
    for (int i = 0; i < 20000; ++i)
        body.line(i, 0, i, 1);
    write_bytes(start / "many.pic", Pic(body));
    ws->progress.SetSink(&sink);
    ASSERT_EQ(CaddyImportPic(CFilePath(path("many.pic").c_str()), *ws, CCaddyInfMap()), 0);
    // The sink is a local of this test while the workspace belongs to the fixture, so it is
    // detached before an ASSERT below can leave the function.
    ws->progress.SetSink(nullptr);
    ASSERT_GE(sink.done.size(), 4u);
    EXPECT_TRUE(std::is_sorted(sink.done.begin(), sink.done.end()));
    EXPECT_LE(sink.done.back(), sink.total);
    // The last report has to lie in the final quarter, so progress that stalls early fails even if
    // its values rise.
    EXPECT_GT(sink.done.back(), sink.total * 3 / 4);
    EXPECT_GE(sink.ends, 1);
}

} // namespace
} // namespace velmar
