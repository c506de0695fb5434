/*
 * Draws elements through the workspace, exports them as a CADdy picture and checks the result in
 * three ways: byte for byte against a fixture, record by record through the file reader, or by
 * importing the file and looking at the elements that come back. The engine's drawing and
 * selection are shared by the workspace, the export, the import and the direct engine calls, so a
 * drawing is cleared before its file is imported; otherwise old and new elements would mix.
 * Colours, layers and line types set on the workspace apply to the elements created after them and
 * stay until they are set again. Messages gather in the fixture over a whole test, which lets a
 * test count them at its end.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <functional>

#include "app/formats/caddy_export.h"
#include "app/formats/caddy_file.h"
#include "app/formats/caddy_import.h"
#include "app/formats/caddy_inf_map.h"
#include "app/model/plane_geometry.h"
#include "caddy_support.h"

namespace velmar {
namespace {

using caddy_test::fixture;
using model_test::read_bytes;
using model_test::write_bytes;

class CaddyExportTest : public model_test::WorkspaceTest {
protected:
    void SetUp() override {
        // The base class must run first: ws is used right after it.
        WorkspaceTest::SetUp();
        ws->no_definition = 1;
        ws->SetDrawingBounds(0.0, 0.0, 420.0, 297.0);
    }
    std::string path(const std::string& name) const { return (start / name).string(); }
    // Gives 0 when the file was written and 1 when it was not.
    int Export(const std::string& name) {
        return CaddyExportPic(CFilePath(path(name).c_str()), *ws);
    }
    // The element records of the file after the header.
    std::vector<caddy::Record> Records(const std::string& name) {
        CCaddyFile file(CFilePath(path(name).c_str()), CCaddyFile::modeRead);
        // EXPECT and not ASSERT, because ASSERT can only return from a void function.
        EXPECT_TRUE(file.HeaderAccepted());
        std::vector<caddy::Record> out;
        // Reading stops at the E record or at the first record that cannot be read. The two are
        // not told apart, so a file cut short shows up as a shorter list.
        while (file.ReadRecord() == 0 && file.record.data.letter != 'E')
            out.push_back(file.record.data);
        return out;
    }
    std::vector<CElementInfo> elements() { return caddy_test::drawing_elements(*ws); }
    static int picked() { return selected_count(); }
    // The symbol folders of the fixtures, "BAUM" among them; the path of a symbol file of the
    // current category.
    void CopySymbols() {
        std::filesystem::copy(std::filesystem::path(VELMAR_FIXTURES) / "app" / "SYMBOLE",
                              start / "SYMBOLE", std::filesystem::copy_options::recursive);
    }
    std::string SymbolFile(const std::string& name) {
        return ws->GetSymbolDirectory() + name + ".VLM";
    }
    // The corners of the selection's bounds.
    static std::array<kelvo_point, 2> PickedBounds() {
        // Needs a selection, made either by creating an element with 0 as the last argument or by
        // Kelvo_pick_all.
        std::array<kelvo_point, 2> box{};
        int32_t s = 0;
        Kelvo_pick_inquire_bounds(&box[0], &box[1], &s);
        return box;
    }
};

TEST_F(CaddyExportTest, OneLineIsTheGeneratorsFileAndLeavesNothingSelected) {
    ws->SetLineColor(2);
    ws->SetLineType(1);
    ws->SetLayer(3);
    ASSERT_EQ(ws->CreateLine(0.0, 0.0, 100.0, 50.0, 0), 1); // stays selected and buffered
    ASSERT_EQ(Export("one.pic"), 0);
    EXPECT_EQ(read_bytes(start / "one.pic"), read_bytes(fixture("export_line.pic")));
    EXPECT_EQ(picked(), 0);
    int32_t s = 0;
    // The buffer has no call here that asks for its size, so it is probed: a pop that reports an
    // error means there was nothing to take.
    Kelvo_buffer_pop(&s);
    EXPECT_NE(s, 0); // the buffer is empty
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(CaddyExportTest, KindsBecomeTheirRecords) {
    // Centre and a point on the circle: the radius is 230 - 200 = 30.
    ASSERT_EQ(ws->CreateCircle(200.0, 100.0, 230.0, 100.0, 1), 1);
    ws->SetFillColor(5);
    const kelvo_point square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    ASSERT_EQ(ws->CreateArea(square, 4, 1), 1);
    ws->SetTextHeight(30.0); // size 3.0 with the factor 10
    ws->SetTextAngle(45.0);
    ASSERT_EQ(ws->CreateText(5.0, 6.0, "Achse A", 1), 1);
    const kelvo_point zigzag[3] = {{0, 0}, {5, 5}, {10, 0}};
    // Neither this polyline nor the rectangle below leaves a record in the file: the four L
    // records found later are the edges of the square.
    ASSERT_EQ(ws->CreatePolyline(zigzag, 3, 1), 1);
    ASSERT_EQ(ws->CreateRectangle(50, 50, 60, 60), 1);
    ASSERT_EQ(Export("kinds.pic"), 0);
    const std::vector<caddy::Record> records = Records("kinds.pic");
    std::string letters;
    for (const auto& r : records)
        letters += r.letter;
    // Sorted so that the check does not depend on the order in which the export visits the
    // elements.
    std::sort(letters.begin(), letters.end());
    EXPECT_EQ(letters, "DKLLLL");
    for (const auto& r : records) {
        if (r.letter == 'K') {
            EXPECT_EQ(r.real[3], 0.0); // start
            EXPECT_EQ(r.real[2], 360.0);
            EXPECT_NEAR(r.real[4], 30.0, 1e-9);
        }
        if (r.letter == 'D') {
            EXPECT_EQ(r.Text(), "Achse A");
            EXPECT_NEAR(r.real[2], 30.0, 1e-9);
            EXPECT_EQ(r.word[0], 100);
            EXPECT_EQ(r.word[1], 100);
            // The angle is written in tenths of a degree: 45.0 becomes 450.
            EXPECT_EQ(r.word[2], 450);
        }
    }
    // The outline: markers 7, 8, 8, 9, the last edge back to the first point, the fill colour.
    std::vector<caddy::Record> edges;
    // The file's own order is kept here, since the markers only make sense in sequence: 7 opens
    // the outline and 9 closes it.
    std::copy_if(records.begin(), records.end(), std::back_inserter(edges),
                 [](const caddy::Record& r) { return r.letter == 'L'; });
    ASSERT_EQ(edges.size(), 4u);
    std::vector<int> markers;
    for (const auto& e : edges)
        markers.push_back(e.marker);
    EXPECT_EQ(markers, (std::vector<int>{7, 8, 8, 9}));
    // Coordinates are stored y before x: 0 and 1 hold the first point, 2 and 3 the second.
    EXPECT_EQ(edges.back().real[3], 0.0); // x2 of the last edge
    EXPECT_EQ(edges.back().real[2], 0.0); // y2
    // Colours are written one lower than in the drawing: fill colour 5 is 4 in the file and 5
    // again after the import.
    EXPECT_EQ(edges.front().color, 4);

    // Imported again: the circle is an arc over the full turn, the square an area again.
    Kelvo_drawing_clear(nullptr);
    ASSERT_EQ(CaddyImportPic(CFilePath(path("kinds.pic").c_str()), *ws, CCaddyInfMap()), 0);
    // The summary counts what was read, so the square appears as four lines although it ends up as
    // one area.
    EXPECT_EQ(messages.texts.back(), "Anzahl Linien:4 Texte:1 Kreise:1 Symbole:0");
    int arcs = 0, areas = 0;
    for (const CElementInfo& e : elements()) {
        if (e.kind == KELVO_ARC) {
            ++arcs;
            // An arc keeps its centre in point 0, radius and start angle in point 3 and the end
            // angle in point 4.
            EXPECT_NEAR(e.points[0].x, 200.0, 1e-9);
            EXPECT_NEAR(e.points[3].x, 30.0, 1e-9);                        // radius
            EXPECT_NEAR(e.points[4].x - e.points[3].y, 2 * GetPi(), 1e-6); // end - start
        }
        if (e.kind == KELVO_POLYGON) {
            ++areas;
            EXPECT_EQ(e.fill_color, 5);
        }
        if (e.kind == KELVO_TEXT) {
            // The engine keeps sizes in tenths: 27.27 is kept as 2.7 times 10.
            EXPECT_NEAR(e.text_size * e.points[1].y, 30.0 / 1.1, 0.5);
            EXPECT_NEAR(geometry::RadToDeg(e.points[1].x), 45.0, 1e-5);
        }
    }
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(areas, 1);
}

TEST_F(CaddyExportTest, FailedWritesLeaveTheOldFile) {
    // Enough lines to push the file past the 4096 bytes allowed to the child below.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(ws->CreateLine(0.0, i, 100.0, i, 1), 1);
    write_bytes(start / "old.pic", "OLD");
    // A folder that does not exist.
    EXPECT_EQ(Export("nowhere/new.pic"), 1);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Fehler beim Schreiben des CADdy-Bildes !"});
    // A file-size limit stops the writing midway, in a child process.
    std::fflush(nullptr);
    // A child takes the limit because a lowered hard limit could not be raised again for the tests
    // that follow. Output is flushed before the fork, or both processes could write the same
    // buffered text.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write over the limit fails with an error instead of killing the
        // child. The child leaves through _exit, so no destructor removes the temporary folder the
        // parent still uses.
        const rlimit file{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &file);
        ::_exit(Export("old.pic") == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Exit code 0 means that the export reported its failure in the child; a child ended by a
    // signal fails here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(read_bytes(start / "old.pic"), "OLD");
    // A failed export must not leave a partly written file with ".~" in its name beside the old
    // one.
    for (const auto& entry : std::filesystem::directory_iterator(start.dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos) << entry.path();
    // Without the limit the file is replaced.
    ASSERT_EQ(Export("old.pic"), 0);
    EXPECT_EQ(Records("old.pic").size(), 200u);
}

// Symbols are written by the title of their file, cut to 8 bytes, unturned and unscaled; one
// without a title (placed by name, as the imports place theirs) is left out. Hidden layers are
// written like the others.
TEST_F(CaddyExportTest, SymbolsByTitleAndHiddenLayers) {
    CopySymbols();
    // The same symbol under a name of ten letters, which the file must cut to LANGERNA.
    std::filesystem::copy_file(start / "SYMBOLE" / "ALLGEM" / "BAUM.VLM",
                               start / "SYMBOLE" / "ALLGEM" / "LANGERNAME.VLM");
    ws->SetLayer(4);
    ws->SetLineColor(6);
    // Turned by 30 degrees, yet its record is expected with rotation 0.
    ASSERT_EQ(ws->PlaceSymbol(10.0, 20.0, SymbolFile("LANGERNAME"), 30.0, 1), 1);
    ASSERT_EQ(ws->PlaceSymbol(30.0, 40.0, SymbolFile("BAUM"), 0.0, 1), 1);
    const double unscaled[2] = {0.0, 0.0};
    // Placed by name and so without a title: four elements are drawn, but three records are
    // expected.
    ASSERT_EQ(ws->InsertSymbol(50.0, 60.0, 0.0, unscaled, "BAUM", 1), 1);
    ws->SetLayer(5);
    ASSERT_EQ(ws->CreateLine(1.0, 2.0, 3.0, 4.0, 1), 1);
    // Hiding the layer and applying the filter come before the export, so the line is already
    // hidden when it is written.
    ws->layers.SetVisible(5, 0);
    ws->ApplyLayerFilter();
    ASSERT_EQ(Export("symbols.pic"), 0);

    const struct {
        char letter;
        std::string text;
        double x, y;
        int layer;
    } expected[] = {
        {'L', "", 1.0, 2.0, 5},
        {'A', "LANGERNA", 10.0, 20.0, 4},
        {'A', "BAUM", 30.0, 40.0, 4},
    };
    std::vector<caddy::Record> records = Records("symbols.pic");
    // Brings the records into the order of the table above, whose x values rise from 1 to 10 to
    // 30.
    std::sort(records.begin(), records.end(), [](const caddy::Record& a, const caddy::Record& b) {
        return a.real[1] < b.real[1]; // x of the first point
    });
    ASSERT_EQ(records.size(), std::size(expected));
    for (std::size_t i = 0; i < records.size(); ++i) {
        const caddy::Record& r = records[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(r.letter, expected[i].letter);
        EXPECT_EQ(r.Text(), expected[i].text);
        EXPECT_NEAR(r.real[1], expected[i].x, 1e-9);
        EXPECT_NEAR(r.real[0], expected[i].y, 1e-9);
        EXPECT_EQ(r.layer, expected[i].layer);
        if (r.letter == 'A') {
            // Line colour 6, written one lower.
            EXPECT_EQ(r.color, 5);
            EXPECT_EQ(r.real[2], 0.0); // rotation
            EXPECT_EQ(r.real[3], 0.0); // the scales
            EXPECT_EQ(r.real[4], 0.0);
        }
    }
}

// The kinds a PIC has no record for leave nothing (or less) behind: what the export writes of
// each and what an import makes of that again.
TEST_F(CaddyExportTest, KindsWithoutARecordAreDroppedOnTheWayThrough) {
    CopySymbols();
    model_test::write_bytes(start / "ROT.BMP", model_test::red_bmp(8, 8));
    using Make = std::function<void(CDrawingWorkspace&)>;
    // Checks the status of a direct engine call. A failed ASSERT leaves just this lambda, not the
    // test, so the loop below counts the elements again.
    const auto made = [](int32_t s) { ASSERT_EQ(s, 0); };
    const struct {
        const char* what;
        Make make;
        std::string letters;   // of the records written, sorted
        std::vector<int> back; // the kinds the import makes of them, sorted
    } cases[] = {
        {"pie",
         [](CDrawingWorkspace& w) {
             kelvo_point p[3] = {{50, 50}, {60, 50}, {50, 60}};
             ASSERT_EQ(w.CreatePie3Points(p), 1);
         },
         "",
         {}},
        {"sector",
         [&](CDrawingWorkspace&) {
             const kelvo_point p[3] = {{50, 50}, {60, 50}, {50, 60}};
             int32_t s = 0;
             made(Kelvo_element_new(KELVO_ARC_SECTOR, 3, p, 0, nullptr, nullptr, &s));
         },
         "",
         {}},
        {"point",
         [&](CDrawingWorkspace&) {
             const kelvo_point dot{20, 20};
             int32_t s = 0;
             made(Kelvo_element_new(KELVO_POINT, 1, &dot, 0, nullptr, nullptr, &s));
         },
         "",
         {}},
        {"picture",
         [&](CDrawingWorkspace& w) {
             ASSERT_EQ(w.InsertPictureElement(40, 40, (start / "SYMBOLE/ALLGEM/BAUM.VLM").string()),
                       1);
         },
         "",
         {}},
        {"image",
         [&](CDrawingWorkspace& w) {
             ASSERT_EQ(w.InsertImageAt(40, 40, (start / "ROT.BMP").string()), 1);
         },
         "",
         {}},
        {"spline",
         [&](CDrawingWorkspace&) {
             // Three control points, the two joints' parameters and the weight.
             const kelvo_point p[6] = {{0, 0}, {10, 0}, {10, 10}, {0, 0}, {1, 0}, {0.5, 0}};
             int32_t s = 0;
             made(Kelvo_element_new(KELVO_CSPLINE, 1, p, -4, nullptr, nullptr, &s));
         },
         "",
         {}},
        {"area of fill colour 1: its edges come back as lines",
         [](CDrawingWorkspace& w) {
             // The outline is the same as in the test of the kinds, where fill colour 5 brings
             // back one area; with colour 1 the four edges stay separate lines.
             w.SetFillColor(1);
             const kelvo_point square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
             ASSERT_EQ(w.CreateArea(square, 4, 1), 1);
         },
         "LLLL",
         {KELVO_LINE, KELVO_LINE, KELVO_LINE, KELVO_LINE}},
        {"symbol turned and scaled: unturned and unscaled",
         [&](CDrawingWorkspace& w) {
             // The last argument 0 leaves the symbol selected, which the scaling below works on.
             // Scaling about the insertion point keeps the symbol at (70, 80).
             ASSERT_EQ(w.PlaceSymbol(70, 80, SymbolFile("BAUM"), 30.0, 0), 1);
             int32_t s = 0;
             made(Kelvo_pick_scale(70, 80, 2.0, 3.0, &s));
             Kelvo_pick_clear(&s);
         },
         "A",
         {KELVO_SYMBOL}},
    };
    // The bounds of "BAUM" placed unturned and unscaled at (70, 80).
    const double unscaled[2] = {0.0, 0.0};
    ASSERT_EQ(ws->InsertSymbol(70, 80, 0.0, unscaled, "BAUM", 0), 1);
    // Taken while the symbol is still selected; the first round of the loop then clears it from
    // the drawing.
    const std::array<kelvo_point, 2> plain = PickedBounds();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Kelvo_drawing_clear(nullptr);
        c.make(*ws);
        // Makes sure the case really drew its element; without this, a kind that failed to be
        // created would pass as one that was dropped.
        ASSERT_EQ(elements().size(), 1u);
        ASSERT_EQ(Export("dropped.pic"), 0);
        std::string letters;
        for (const auto& r : Records("dropped.pic"))
            letters += r.letter;
        std::sort(letters.begin(), letters.end());
        EXPECT_EQ(letters, c.letters);

        Kelvo_drawing_clear(nullptr);
        // A file without a single element record is still a valid picture and imports with 0.
        ASSERT_EQ(CaddyImportPic(CFilePath(path("dropped.pic").c_str()), *ws, CCaddyInfMap()), 0);
        std::vector<int> back;
        for (const CElementInfo& e : elements())
            back.push_back(e.kind);
        std::sort(back.begin(), back.end());
        EXPECT_EQ(back, c.back);
        if (back == std::vector<int>{KELVO_SYMBOL}) {
            int32_t s = 0;
            // The import leaves its symbol unselected as far as this check is concerned, so
            // everything is selected before the bounds are read.
            ASSERT_EQ(Kelvo_pick_all(1, &s), 0);
            const std::array<kelvo_point, 2> got = PickedBounds();
            Kelvo_pick_clear(&s);
            for (std::size_t i = 0; i < got.size(); ++i) {
                // Equal bounds show that the turn by 30 degrees and the scales 2 and 3 were lost
                // on the way, and that the insertion point was kept.
                EXPECT_NEAR(got[i].x, plain[i].x, 1e-9);
                EXPECT_NEAR(got[i].y, plain[i].y, 1e-9);
            }
        }
    }
    // One summary for each import; the exports add no message, not even when they drop an element.
    EXPECT_EQ(messages.texts.size(), std::size(cases)); // the summaries only
}

// Lines through an export and an import: layers 1..999, colours 1..17 and types 1..6 survive;
// higher colours become 2, layers above 999 layer 1, every width 0.
TEST_F(CaddyExportTest, LineAttributesRoundTrip) {
    // The first four numbers are drawn, the last three expected back. Layer 999 and colour 17 are
    // the last to survive: 1000 comes back as layer 1 and 18 as colour 2.
    const struct {
        int layer, color, type, width;
        int got_layer, got_color, got_type;
    } cases[] = {
        {1, 1, 1, 0, 1, 1, 1},     {999, 17, 6, 0, 999, 17, 6}, {5, 9, 3, 2, 5, 9, 3},
        {1000, 18, 1, 0, 1, 2, 1}, {7, 100, 2, 0, 7, 2, 2},
    };
    for (const auto& c : cases) {
        ws->SetLayer(c.layer);
        ws->SetLineColor(c.color);
        ws->SetLineType(c.type);
        ws->SetLineWidth(c.width);
        // The start point repeats layer and colour, which makes each line recognisable after the
        // import: layer 999 with colour 17 runs from (999, 17) to (1009.5, 17.25).
        ASSERT_EQ(ws->CreateLine(c.layer, c.color, c.layer + 10.5, c.color + 0.25, 1), 1);
    }
    ASSERT_EQ(Export("lines.pic"), 0);
    Kelvo_drawing_clear(nullptr);
    ASSERT_EQ(CaddyImportPic(CFilePath(path("lines.pic").c_str()), *ws, CCaddyInfMap()), 0);
    const std::vector<CElementInfo> got = elements();
    ASSERT_EQ(got.size(), std::size(cases));
    for (const auto& c : cases) {
        // Searched by the values drawn, not by the attributes that came back, since those may have
        // changed: the line of layer 1000 is still found at x = 1000.
        const auto e = std::find_if(got.begin(), got.end(), [&](const CElementInfo& g) {
            return g.points[0].x == c.layer && g.points[0].y == c.color;
        });
        // Must stop the test here, because the iterator is dereferenced below.
        ASSERT_NE(e, got.end()) << c.layer;
        EXPECT_EQ(e->points[1].x, c.layer + 10.5);
        EXPECT_EQ(e->points[1].y, c.color + 0.25);
        EXPECT_EQ(e->layer, c.got_layer) << c.layer;
        EXPECT_EQ(e->line_color, c.got_color) << c.color;
        EXPECT_EQ(e->line_type, c.got_type) << c.type;
        // The line drawn with width 2 comes back with 0 like the rest.
        EXPECT_EQ(e->line_width, 0);
    }
}

} // namespace
} // namespace velmar
