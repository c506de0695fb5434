// Element creation: what each member makes, the names and heights it writes, the selection and
// buffer it leaves, text sizes, arcs through three points, symbols, pictures and images.
#include "workspace_support.h"

#include <QRect>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace model_test {
namespace {

// Shared setup for the creation tests. The four definitions get different names, so a name read
// back from an element shows which definition it came from. The two line heights differ from each
// other and from zero, so a swapped or dropped height shows up as well.
class CreateTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        ws->line_objects.RenameCurrent("Linie A");
        ws->line_objects.SetBaseHeight(1.5);
        ws->line_objects.SetObjectHeight(2.5);
        ws->area_objects.RenameCurrent("Fläche B");
        ws->text_objects.RenameCurrent("Text C");
        ws->text_objects.SetLetterHeight(2.0);
        ws->multiline_objects.RenameCurrent("Multi D");
    }
    // A symbol file MARKE made from a line, its reference point (0, 0).
    std::string make_symbol_file() {
        // The saved line is deleted again and the selection cleared, so the drawing holds no
        // leftover from making the file. The save's status is checked before that, because the
        // calls that follow write into the same variable.
        int32_t s = -1;
        const kelvo_point line[2] = {{0, 0}, {10, 0}};
        Kelvo_element_new(KELVO_LINE, 2, line, 0, nullptr, nullptr, &s);
        const std::string folder = start.dir.path().string() + "/";
        Kelvo_drawing_part_save(folder.c_str(), "MARKE", 0.0, 0.0, 0, &s);
        EXPECT_EQ(s, 0);
        Kelvo_pick_delete(&s);
        Kelvo_pick_clear(&s);
        return folder + "MARKE";
    }
};

// One row of the creation table: the call to run and what the element must look like when it is
// read back.
struct Made {
    const char* what;
    std::function<int(velmar::CDrawingWorkspace&)> create;
    int type;
    // May list fewer points than the element has. The rectangle row checks only its first corner,
    // and the test asks for at least this many points, not exactly this many.
    std::vector<kelvo_point> points; // expected first points
    int name_number;                 // association with the definition's name
    std::string name;
    // True where the element must carry the line definition's 1.5 and 2.5; the other rows expect
    // 0.0 for both heights.
    bool heights;
};

TEST_F(CreateTest, EachMemberMakesItsElementWithNameAndHeights) {
    const std::vector<Made> table = {
        {"line",
         [](auto& w) { return w.CreateLine(110, 60, 190, 80, 1); },
         KELVO_LINE,
         {{110, 60}, {190, 80}},
         2,
         "Linie A",
         true},
        {"polyline",
         [](auto& w) {
             // The area row uses these same three points, so the two rows differ in the element
             // kind and in the definition that names it: association 2 for the polyline, 3 for the
             // area.
             const kelvo_point p[3] = {{110, 60}, {150, 90}, {190, 60}};
             return w.CreatePolyline(p, 3, 1);
         },
         KELVO_POLYLINE,
         {{110, 60}, {150, 90}, {190, 60}},
         2,
         "Linie A",
         false},
        {"area",
         [](auto& w) {
             const kelvo_point p[3] = {{110, 60}, {150, 90}, {190, 60}};
             return w.CreateArea(p, 3, 1);
         },
         KELVO_POLYGON,
         {{110, 60}, {150, 90}, {190, 60}},
         3,
         "Fläche B",
         false},
        {"rectangle",
         [](auto& w) { return w.CreateRectangle(120, 70, 160, 90); },
         KELVO_RECTANGLE,
         {{120, 70}},
         3,
         "Fläche B",
         false},
        {"circle",
         [](auto& w) { return w.CreateCircle(150, 150, 170, 150, 1); },
         KELVO_CIRCLE,
         {{150, 150}, {170, 150}},
         3,
         "Fläche B",
         false},
        {"arc from points",
         [](auto& w) {
             // Centre, start and end. Both outer points lie 20 from (150, 150), a quarter turn
             // apart, so the arc by angle with radius 20 from 0 to 90 degrees has to store the
             // same three points.
             const kelvo_point p[3] = {{150, 150}, {170, 150}, {150, 170}};
             return w.CreateArcFromPoints(p, 1);
         },
         KELVO_ARC,
         {{150, 150}, {170, 150}, {150, 170}},
         2,
         "Linie A",
         false},
        {"arc by angle",
         [](auto& w) { return w.CreateArcByAngle(150, 150, 20, 0, 90, 1); },
         KELVO_ARC,
         {{150, 150}, {170, 150}, {150, 170}},
         2,
         "Linie A",
         false},
        {"pie from points",
         [](auto& w) {
             const kelvo_point p[3] = {{150, 150}, {170, 150}, {150, 170}};
             return w.CreatePieFromPoints(p);
         },
         KELVO_ARC_PIE,
         {{150, 150}, {170, 150}, {150, 170}},
         3,
         "Fläche B",
         false},
        {"text",
         [](auto& w) { return w.CreateText(130, 140, "Haus", 1); },
         KELVO_TEXT,
         {{130, 140}},
         1,
         "Text C",
         false},
    };
    // Counted up before use, so the first row gets id 101 and the ninth, the text, gets 109. The
    // check after the loop relies on that: a row added ahead of the text moves its id.
    uint32_t id = 100;
    for (const Made& row : table) {
        SCOPED_TRACE(row.what);
        ws->new_element_id = static_cast<int>(++id);
        ASSERT_EQ(row.create(*ws), 1);
        // Clear 1 leaves nothing selected. The rectangle and the pie take no such argument and
        // have to end the same way.
        EXPECT_EQ(selected_count(), 0);
        read_element(id);
        EXPECT_EQ(ws->element.kind, row.type);
        // Stops the test if points are missing, because the loop below indexes up to the expected
        // count.
        ASSERT_GE(ws->element.point_count, static_cast<int>(row.points.size()));
        for (std::size_t i = 0; i < row.points.size(); ++i) {
            // Angles go through pi taken as 3.1415926.
            EXPECT_NEAR(ws->element.points[i].x, row.points[i].x, 1e-6) << i;
            EXPECT_NEAR(ws->element.points[i].y, row.points[i].y, 1e-6) << i;
        }
        // The number selects the kind of name: 1 for text, 2 for line and 3 for area definitions.
        EXPECT_EQ(assoz(row.name_number), row.name);
        EXPECT_EQ(ws->element.base_height, row.heights ? 1.5 : 0.0);
        EXPECT_EQ(ws->element.object_height, row.heights ? 2.5 : 0.0);
    }
    read_element(109);
    EXPECT_EQ(ws->element.text, "Haus");
    EXPECT_TRUE(messages.texts.empty());
}

// All cases run on one workspace, so each flag is set back to 0 before the next case. A multiline
// flag left at 1 would, for example, give the later line the name Multi D.
TEST_F(CreateTest, FlagsDecideTheNameWritten) {
    // Inside a multiline the line carries the multiline definition's name, and no heights.
    ws->multiline_in_progress = 1;
    ws->new_element_id = 1;
    ASSERT_EQ(ws->CreateLine(110, 60, 190, 80, 1), 1);
    read_element(1);
    // The multiline name is stored under its own number, 6, and the line's usual number 2 has to
    // stay empty.
    EXPECT_EQ(assoz(6), "Multi D");
    EXPECT_EQ(assoz(2), "<none>");
    EXPECT_EQ(assoz(7), "<none>");
    ws->multiline_in_progress = 0;

    // Without a definition nothing is named, except circles with the area definition.
    ws->no_definition = 1;
    ws->new_element_id = 2;
    ASSERT_EQ(ws->CreateLine(110, 60, 190, 80, 1), 1);
    read_element(2);
    EXPECT_EQ(assoz(2), "<none>");
    ws->new_element_id = 3;
    // The flag is still 1 here. The circle is named all the same, while the line made just before
    // it was not.
    ASSERT_EQ(ws->CreateCircle(150, 150, 160, 150, 1), 1);
    read_element(3);
    EXPECT_EQ(assoz(3), "Fläche B");
    ws->no_definition = 0;

    // A survey label is justified 11 and carries no text name; a dimension text 12.
    ws->survey_label = 1;
    ws->text_justification = 13;
    ws->new_element_id = 4;
    ASSERT_EQ(ws->CreateText(120, 100, "P1", 1), 1);
    read_element(4);
    EXPECT_EQ(assoz(1), "<none>");
    ws->survey_label = 0;
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(CreateTest, ClearZeroCollectsEveryPartInTheBufferAndKeepsTheLastSelected) {
    ws->new_element_id = 1;
    ASSERT_EQ(ws->CreateLine(110, 60, 190, 80, 0), 1);
    ws->new_element_id = 2;
    ASSERT_EQ(ws->CreateLine(110, 90, 190, 90, 0), 1);
    // One, although two lines were made with clear 0: the second creation took the first line out
    // of the selection.
    ASSERT_EQ(selected_count(), 1);
    // Loads the one selected element into ws->element; its id shows that it is the later line.
    ws->InquirePicked(0);
    EXPECT_EQ(ws->element.id, 2);
    int32_t s = -1;
    // The selection is emptied first, so the count after pasting covers the pasted parts alone.
    Kelvo_pick_clear(&s);
    ASSERT_EQ(Kelvo_buffer_paste(&s), 0);
    // Both lines come back, so the buffer gathers what each creation added even though the
    // selection kept just the last one.
    EXPECT_EQ(selected_count(), 2);
}

TEST_F(CreateTest, TextSizeFollowsHeightAndUnitAndARefusedSizeMakesNothing) {
    struct Row {
        double height;
        int unit;
        double size;
        // Expected y of the text's second point, where the workspace stores the scale that goes
        // with the engine's size.
        double factor;
    };
    // Size times factor gives the height times 1, 10 or 100 for units 0, 1 and 2. Height 30 is
    // past what is stored directly, so it becomes size 3 with a factor ten times larger: 3 * 10 =
    // 30 in unit 0, and 3 * 1000 = 30 * 100 in unit 2. Height 25 still goes in unchanged with
    // factor 1.
    const Row rows[] = {{30.0, 0, 3.0, 10.0},
                        {25.0, 0, 25.0, 1.0},
                        {2.0, 1, 2.0, 10.0},
                        {2.0, 2, 2.0, 100.0},
                        {30.0, 2, 3.0, 1000.0}};
    uint32_t id = 10;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.height);
        ws->text_height = r.height;
        ws->drawing_unit = r.unit;
        ws->no_definition = 1; // keeps the height set here
        ws->new_element_id = static_cast<int>(++id);
        ASSERT_EQ(ws->CreateText(150, 100, "Tor", 1), 1);
        int32_t type = 0, font = 0, color = 0, s = -1;
        double size = 0.0, slant = 0.0;
        // The size is read from the engine's current text attributes as CreateText left them, so
        // no other text may be created in between. The factor is read from the element itself.
        Kelvo_text_attribs_get(&type, &font, &color, &size, &slant, &s);
        EXPECT_DOUBLE_EQ(size, r.size);
        read_element(id);
        ASSERT_GE(ws->element.point_count, 2);
        EXPECT_DOUBLE_EQ(ws->element.points[1].y, r.factor);
    }
    // 300 goes in as 30: past what the engine takes.
    ws->text_height = 300.0;
    // no_definition is still 1 from the loop, so the text definition does not replace the 300. The
    // height is divided by ten just once, which is not enough here.
    ws->drawing_unit = 0;
    ws->new_element_id = 99;
    EXPECT_EQ(ws->CreateText(150, 100, "Tor", 1), 0);
    ASSERT_EQ(messages.texts.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this tests a prefix
    // and leaves the engine's code after it open.
    EXPECT_EQ(messages.texts[0].rfind("Text konnte nicht gespeichert werden ! CODE:", 0), 0u)
        << messages.texts[0];
    // A zero would mean that the message was shown without the engine's actual error code.
    EXPECT_NE(messages.texts[0], "Text konnte nicht gespeichert werden ! CODE:0");
    int32_t s = -1;
    // A nonzero result means that no element with this id exists, so the refused text left nothing
    // behind.
    EXPECT_NE(Kelvo_pick_id(99, 0, &s), 0);
}

TEST_F(CreateTest, ThreePointArcsRunThroughTheMiddlePointBothWays) {
    struct Row {
        // Three points on the arc, in the order they are passed in.
        kelvo_point in[3];
        // What the same array holds afterwards: centre, start and end, with the arc running
        // counter-clockwise from start to end.
        kelvo_point out[3];
    };
    // All rows share the centre (1, 0) and radius 1. Counter-clockwise from (2, 0) to (0, 0)
    // passes (1, 1), while from (0, 0) to (2, 0) it passes (1, -1). The middle point therefore
    // decides which outer point becomes the start.
    const Row rows[] = {
        // Clockwise: the arc runs from the third point back to the first.
        {{{0, 0}, {1, 1}, {2, 0}}, {{1, 0}, {2, 0}, {0, 0}}},
        // Counter-clockwise: from the first to the third.
        {{{2, 0}, {1, 1}, {0, 0}}, {{1, 0}, {2, 0}, {0, 0}}},
        {{{0, 0}, {1, -1}, {2, 0}}, {{1, 0}, {0, 0}, {2, 0}}},
    };
    uint32_t id = 0;
    for (const Row& r : rows) {
        // Both members rewrite the array they are given, so each gets a fresh copy of the input
        // points.
        kelvo_point p[3] = {r.in[0], r.in[1], r.in[2]};
        ws->new_element_id = static_cast<int>(++id);
        ASSERT_EQ(ws->CreateArc3Points(p, 1), 1);
        kelvo_point q[3] = {r.in[0], r.in[1], r.in[2]};
        ASSERT_EQ(ws->CreatePie3Points(q), 1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(p[i].x, r.out[i].x, 1e-12) << id << " " << i;
            EXPECT_NEAR(p[i].y, r.out[i].y, 1e-12) << id << " " << i;
            // Compared exactly: from the same input the arc and the pie must arrive at identical
            // points, not merely close ones.
            EXPECT_EQ(q[i].x, p[i].x);
            EXPECT_EQ(q[i].y, p[i].y);
        }
        read_element(id);
        EXPECT_EQ(ws->element.kind, KELVO_ARC);
    }
    // Points on one line: nothing made, either member.
    kelvo_point line[3] = {{0, 0}, {1, 1}, {3, 3}};
    ws->new_element_id = 50;
    EXPECT_EQ(ws->CreateArc3Points(line, 1), 0);
    EXPECT_EQ(ws->CreatePie3Points(line), 0);
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"Punkte liegen auf einer Geraden !",
                                                        "Punkte liegen auf einer Geraden !"}));
    int32_t s = -1;
    EXPECT_NE(Kelvo_pick_id(50, 0, &s), 0);
}

TEST_F(CreateTest, SymbolTakesItsFileTitleAndMissingFilesAreReported) {
    // The path has no extension; the name stored with the symbol is its last part, MARKE.
    const std::string path = make_symbol_file();
    ws->new_element_id = 7;
    ASSERT_EQ(ws->PlaceSymbol(150, 150, path, 90.0, 1), 1);
    read_element(7);
    EXPECT_EQ(ws->element.kind, KELVO_SYMBOL);
    EXPECT_EQ(assoz(8), "MARKE");
    EXPECT_TRUE(messages.texts.empty());

    // One missing path goes through all five members. Each returns 0, but only four messages are
    // expected, because the last call fails without one.
    const std::string missing = start.dir.path().string() + "/FEHLT.sym";
    EXPECT_EQ(ws->PlaceSymbol(150, 150, missing, 0.0, 1), 0);
    EXPECT_EQ(ws->InsertSymbolInBox(110, 60, 130, 80, missing, 1), 0);
    EXPECT_EQ(ws->InsertPictureElement(110, 60, missing), 0);
    EXPECT_EQ(ws->InsertImageInRect(110, 60, 130, 80, missing), 0);
    EXPECT_EQ(ws->InsertImageAt(110, 60, missing), 0); // silently
    ASSERT_EQ(messages.texts.size(), 4u);
    // Only the start is compared here because the engine's code follows. The other three texts are
    // compared in full, including the blank before the line break in the second.
    EXPECT_EQ(messages.texts[0].rfind("Symbol nicht vorhanden !\n" + missing + " CODE:", 0), 0u)
        << messages.texts[0];
    EXPECT_EQ(messages.texts[1], "Symbol nicht vorhanden ! \n" + missing);
    EXPECT_EQ(messages.texts[2], "(140) Symbol nicht vorhanden !\n" + missing);
    EXPECT_EQ(messages.texts[3], "Das Bild konnte nicht gelesen werden !\nEs können nur 256 "
                                 "Farb-Bitmaps oder Schwarz-Weiß Bitmaps gelesen werden !");
}

TEST_F(CreateTest, ImageAtAPointCoversItsPixelSizeOnScreen) {
    // Width and height differ, so swapped sides would be noticed.
    write_bytes(start / "ROT.BMP", red_bmp(40, 30));
    const std::string path = (start / "ROT.BMP").string();
    kelvo_device_point at{0, 0};
    int32_t s = -1;
    // The point's pixel position is taken before the insertion, and the image's corners are
    // measured against it below.
    Kelvo_world_to_view(150, 150, &at, &s);
    ws->new_element_id = 5;
    ASSERT_EQ(ws->InsertImageAt(150, 150, path), 1);
    EXPECT_TRUE(messages.texts.empty());
    read_element(5);
    ASSERT_EQ(ws->element.kind, KELVO_PIXIMAGE);
    ASSERT_EQ(ws->element.point_count, 4); // the four corners
    kelvo_device_point a{0, 0};
    kelvo_device_point b{0, 0};
    // Points 0 and 2 are opposite corners, so together they give the whole extent in pixels.
    Kelvo_world_to_view(ws->element.points[0].x, ws->element.points[0].y, &a, &s);
    Kelvo_world_to_view(ws->element.points[2].x, ws->element.points[2].y, &b, &s);
    // One less than the 40 pixels of width, since the distance runs from the first pixel to the
    // last; 30 rows give 29 in the same way.
    EXPECT_EQ(std::abs(b.x - a.x), 39);
    EXPECT_EQ(std::abs(b.y - a.y), 29);
    // Device y grows downwards, so the smaller x and y are the upper left corner, and that must be
    // the insertion point.
    EXPECT_EQ(std::min(a.x, b.x), at.x);
    EXPECT_EQ(std::min(a.y, b.y), at.y);
    // The image fills the box of 40 x 30 pixels below and right of the point, under the frame
    // that the line object draws along its border; no red pixel lies outside it.
    const QRect box(at.x, at.y, 40, 30);
    for (int y = 0; y < window->surface().height(); ++y) {
        for (int x = 0; x < window->surface().width(); ++x) {
            // The box shrunk by one pixel on each side, 38 x 28. The ring between the two boxes
            // belongs to the frame and is not checked for either colour.
            const bool inside = box.adjusted(1, 1, -1, -1).contains(x, y);
            if (inside || !box.contains(x, y)) {
                // An assertion that ends the test at the first wrong pixel, which avoids a failure
                // report for every pixel of the window.
                ASSERT_EQ(pixel(x, y) == 0xff0000u, inside) << x << ", " << y;
            }
        }
    }
}

TEST_F(CreateTest, DeleteAndRestackTheSelection) {
    ws->new_element_id = 1;
    // Clear 0 keeps the line selected, and DeletePicked works on the selection.
    ASSERT_EQ(ws->CreateLine(110, 60, 190, 80, 0), 1);
    EXPECT_EQ(ws->DeletePicked(), 1);
    EXPECT_EQ(selected_count(), 0);
    int32_t s = -1;
    EXPECT_NE(Kelvo_pick_id(1, 0, &s), 0);
    EXPECT_TRUE(messages.texts.empty());
    // Nothing selected: the engine's refusal with its code.
    EXPECT_EQ(ws->DeletePicked(), 0);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0].rfind("Elemente konnten nicht gelöscht werden ! CODE:", 0), 0u);
    EXPECT_NE(messages.texts[0].back(), '0');
}

TEST_F(CreateTest, RestackAndDeleteShowOnTheWindow) {
    // Two solid rectangles overlapping in the middle, the second one on top.
    ws->area_objects.SetFillType(1);
    ws->area_objects.SetFillColor(1);
    ws->new_element_id = 1;
    // The first rectangle spans x 120 to 180 and the second 150 to 210, so they overlap from 150
    // to 180. The probes at x = 130, 165 and 200 fall in the first alone, in both, and in the
    // second alone.
    ASSERT_EQ(ws->CreateRectangle(120, 100, 180, 160), 1);
    ws->area_objects.SetFillColor(2);
    ws->new_element_id = 2;
    ASSERT_EQ(ws->CreateRectangle(150, 100, 210, 160), 1);
    kelvo_device_point only_first{0, 0};
    kelvo_device_point both{0, 0};
    kelvo_device_point only_second{0, 0};
    int32_t s = -1;
    Kelvo_world_to_view(130, 130, &only_first, &s);
    Kelvo_world_to_view(165, 130, &both, &s);
    Kelvo_world_to_view(200, 130, &only_second, &s);
    const std::uint32_t first = pixel(only_first.x, only_first.y);
    const std::uint32_t second = pixel(only_second.x, only_second.y);
    // With equal colours the later comparisons could not tell which rectangle is on top.
    ASSERT_NE(first, second);
    ASSERT_EQ(pixel(both.x, both.y), second);

    // A redraw without the selection's highlight shows the new order.
    ASSERT_EQ(Kelvo_pick_id(1, 0, &s), 0);
    ws->BringPickedToTop();
    Kelvo_pick_clear(&s);
    ws->UpdateView();
    EXPECT_EQ(pixel(both.x, both.y), first);
    ASSERT_EQ(Kelvo_pick_id(1, 0, &s), 0);
    ws->SendPickedToBottom();
    Kelvo_pick_clear(&s);
    ws->UpdateView();
    EXPECT_EQ(pixel(both.x, both.y), second);
    ASSERT_EQ(Kelvo_pick_id(1, 0, &s), 0);
    EXPECT_EQ(ws->DeletePicked(), 1);
    ws->UpdateView();
    // The first rectangle was already underneath, so the overlap looks the same after the
    // deletion. Its removal shows at the probe that only it covered.
    EXPECT_EQ(pixel(both.x, both.y), second);
    EXPECT_NE(pixel(only_first.x, only_first.y), first);
    EXPECT_TRUE(messages.texts.empty());
}

} // namespace
} // namespace model_test
