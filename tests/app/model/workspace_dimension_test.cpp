// Dimensions built by the workspace: the six parts of each layout in world coordinates, their
// group and name, what the builder leaves behind, the frame turned without touching the undo
// list, and a missing boundary symbol.
#include "workspace_support.h"

#include <cmath>
#include <set>

#include "app/model/plane_geometry.h"

namespace {

using model_test::WorkspaceTest;
using velmar::CDrawingWorkspace;

// The shipped data is found relative to the fixtures folder, and the tests copy the symbols they
// need from here into their start directory.
const std::filesystem::path kShippedData =
    std::filesystem::path(VELMAR_FIXTURES) / "../../app/data";

// The definition every case draws with: extension lines from 0.5 below to 0.25 above the
// dimension line, which reaches 0.3 beyond them; the text 0.2 above it.
constexpr double kBelow = 0.5;
// The four distances all differ, so one used in place of another shifts a part visibly. For a
// dimension line at y = 3 over points at y = 0, the extension lines run from 2.5 to 3.25, the line
// sticks out 0.3 at both ends and the text sits at 3.2.
constexpr double kAbove = 0.25;
constexpr double kSide = 0.3;
constexpr double kGap = 0.2;
// The degree conversions take pi as 3.1415926: a turned part lies up to a few 1e-7 from where an
// exact turn would put it.
constexpr double kTolerance = 1e-6;

// Expected place of one part. The second point is compared for lines only; for symbols and the
// text it is filled in but not read.
struct Part {
    kelvo_point a;
    kelvo_point b; // a symbol's or text's place twice
};

struct DimensionCase {
    const char* name;
    // The builder under test. It takes a reference to an array of exactly three points and could
    // change them, which the test rules out.
    int (CDrawingWorkspace::*builder)(kelvo_point (&)[3]);
    // The first two points are measured, and the third sets where the dimension line runs.
    kelvo_point points[3];
    // With 0 an extension line starts 0.5 before the dimension line. With 1 it starts 0.5 from the
    // measured point, or at the point itself when that is closer: with the line at y = 3, a point
    // at y = 0 gives a start at 0.5, while one at 2.8 gives 2.8.
    int draw_to_point;
    // Affects the printed value, not the geometry: a length of 250 reads 250.00 in units 0 and 2,
    // but 2.50 in unit 1.
    int unit;
    // The text's upper side faces away from the measured points: 0 above and 180 below a
    // horizontal pair, 90 left and 270 right of a vertical one.
    double angle; // the frame's angle, degrees: the text's angle
    const char* value;
    // Dimension line, extension lines at the first and second point, the two symbols, the text.
    std::array<Part, 6> parts;
};

// Each top-level element of the current drawing: type, points, group, text and associations 1, 2,
// 3 and 5.
struct Element {
    // Values are copied out of the workspace because ws->element is overwritten by the next
    // inquiry.
    int type = 0;
    std::vector<kelvo_point> points;
    int group = 0;
    std::string text;
    // In radians, unlike the angle in the case table, so it is converted before the two are
    // compared.
    double direction = 0.0;
    std::array<std::string, 4> assoz; // 1, 2, 3, 5
};

// Provides a dimension definition with known distances and a way to read the whole drawing back,
// so a test can compare it before and after a build.
class DimensionTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        // Symbol names are looked up in the start directory, so the files have to be there before
        // any dimension is built.
        for (const char* name : {"KREIS.VLM", "STRICH.VLM"})
            std::filesystem::copy_file(kShippedData / name, start / name);
        velmar::CObjBemTable& d = ws->dimension_objects;
        d.SetDistBelow(kBelow);
        d.SetDistAbove(kAbove);
        d.SetDistSide(kSide);
        d.SetTextGap(kGap);
        // Starting values for both switches; the cases that need something else set it before they
        // build.
        d.SetDrawToPoint(0);
        d.SetAlignSymbols(0);
        d.SetSymbolName("KREIS.VLM");
    }
    // Walks the drawing with each element picked in turn. The tests count on newly built parts
    // coming last in this order, so a count taken before the build is also the index of the first
    // new part.
    std::vector<Element> elements() {
        std::vector<Element> all;
        model_test::for_each_element([&] {
            ws->InquirePicked(1);
            Element e;
            e.type = ws->element.kind;
            // Only the first point_count entries belong to this element, so the copy stops there.
            e.points.assign(ws->element.points.begin(),
                            ws->element.points.begin() + ws->element.point_count);
            int32_t group = 0, s = -1;
            // Group and associations are asked of the engine for the picked element, so they must
            // be read inside this callback.
            Kelvo_pick_get_group(&group, &s);
            e.group = group;
            e.text = ws->element.text;
            e.direction = ws->element.direction;
            const int kinds[4] = {1, 2, 3, 5};
            for (std::size_t k = 0; k < 4; ++k)
                e.assoz[k] = assoz(kinds[k]);
            all.push_back(std::move(e));
        });
        return all;
    }
    // Finds out by pasting: a nonzero status means there was nothing to paste. A buffer that was
    // not empty puts its content into the drawing, so calling this before the elements are counted
    // also makes leftovers show in the count.
    static bool buffer_empty() {
        int32_t s = -1;
        Kelvo_buffer_paste(&s);
        const bool empty = s != 0;
        Kelvo_pick_clear(&s);
        return empty;
    }
};

void expect_near(const kelvo_point& got, const kelvo_point& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, kTolerance) << what;
    EXPECT_NEAR(got.y, want.y, kTolerance) << what;
}

class DimensionLayoutTest : public DimensionTest,
                            public ::testing::WithParamInterface<DimensionCase> {};

// Runs once for each row of kLayouts and checks both the six parts and the state in which the
// builder leaves the workspace.
TEST_P(DimensionLayoutTest, BuildsSixPartsInOneNamedGroup) {
    const DimensionCase& c = GetParam();
    ws->dimension_objects.SetDrawToPoint(c.draw_to_point);
    ws->drawing_unit = c.unit;
    const std::size_t before = elements().size();
    // Read before the build, because the builder moves on to another number once the dimension is
    // finished.
    const int group = ws->group_number;
    kelvo_point points[3] = {c.points[0], c.points[1], c.points[2]};

    // The raw pointer is needed because the smart pointer does not offer the member pointer
    // operator. The outer parentheses are needed because a call binds more tightly than that
    // operator.
    EXPECT_EQ((ws.get()->*c.builder)(points), 1);

    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(points[i].x, c.points[i].x) << i;
        EXPECT_EQ(points[i].y, c.points[i].y) << i;
    }
    EXPECT_EQ(selected_count(), 0);
    EXPECT_TRUE(buffer_empty());
    // The builder changes these settings while it works. Were one left behind, later elements
    // would be treated as dimension parts, not be drawn, or have their text turned.
    EXPECT_EQ(ws->dimension_in_progress, 0);
    EXPECT_EQ(ws->draw_after_create, 1);
    EXPECT_EQ(ws->text_angle, 0.0);
    EXPECT_TRUE(messages.texts.empty());

    const std::vector<Element> all = elements();
    ASSERT_EQ(all.size(), before + 6);
    // The parts are created in this order, which is also the order of the expected places in each
    // case.
    const int types[6] = {KELVO_LINE,   KELVO_LINE,   KELVO_LINE,
                          KELVO_SYMBOL, KELVO_SYMBOL, KELVO_TEXT};
    // The association is expected to hold at most the first 20 characters of the definition's
    // name.
    const std::string name = ws->dimension_objects.GetCurrentName().substr(0, 20);
    for (std::size_t i = 0; i < 6; ++i) {
        const Element& e = all[before + i];
        const std::string part = "part " + std::to_string(i);
        ASSERT_EQ(e.type, types[i]) << part;
        expect_near(e.points.at(0), c.parts[i].a, part);
        if (e.type == KELVO_LINE)
            expect_near(e.points.at(1), c.parts[i].b, part);
        EXPECT_EQ(e.group, group) << part;
        EXPECT_EQ(e.assoz[0], "<none>") << part;
        EXPECT_EQ(e.assoz[1], "<none>") << part;
        EXPECT_EQ(e.assoz[2], "<none>") << part;
        // Only the text carries the dimension's name; the lines and symbols are tied to it by the
        // group alone.
        EXPECT_EQ(e.assoz[3], e.type == KELVO_TEXT ? name : "<none>") << part;
    }
    const Element& text = all.back();
    EXPECT_EQ(text.text, c.value);
    // The remainder folds the difference into -180 to 180, so equal directions a full turn apart
    // match: -0.0573 against 359.9427 differs by -360, which becomes 0.
    EXPECT_NEAR(std::remainder(velmar::geometry::RadToDeg(text.direction) - c.angle, 360.0), 0.0,
                1e-4);
    // The next dimension must not join this group.
    EXPECT_NE(ws->group_number, group);
}

// The aligned rows follow from a 3-4-5 triangle. For (0, 0) to (3, 4) the direction is (0.6, 0.8)
// and the left normal (-0.8, 0.6). Through (-4, 3) the line ends at (-1, 7), and 0.3 more at the
// start gives (-4.18, 2.76). The text lies 0.2 along the normal from the middle (-2.5, 5), at
// (-2.66, 5.12). The rows near 360 have a slope just below zero, where the angle wraps.
const DimensionCase kLayouts[] = {
    {"horizontal above",
     &CDrawingWorkspace::DimensionHorizontal,
     {{0, 0}, {5, 0}, {2, 3}},
     0,
     0,
     0,
     "5.00",
     {{{{-0.3, 3}, {5.3, 3}},
       {{0, 2.5}, {0, 3.25}},
       {{5, 2.5}, {5, 3.25}},
       {{0, 3}, {0, 3}},
       {{5, 3}, {5, 3}},
       {{2.5, 3.2}, {2.5, 3.2}}}}},
    {"horizontal below",
     &CDrawingWorkspace::DimensionHorizontal,
     {{0, 0}, {5, 0}, {2, -3}},
     0,
     0,
     180,
     "5.00",
     {{{{-0.3, -3}, {5.3, -3}},
       {{0, -2.5}, {0, -3.25}},
       {{5, -2.5}, {5, -3.25}},
       {{0, -3}, {0, -3}},
       {{5, -3}, {5, -3}},
       {{2.5, -3.2}, {2.5, -3.2}}}}},
    {"vertical left",
     &CDrawingWorkspace::DimensionVertical,
     {{0, 0}, {0, 4}, {-2, 1}},
     0,
     0,
     90,
     "4.00",
     {{{{-2, -0.3}, {-2, 4.3}},
       {{-1.5, 0}, {-2.25, 0}},
       {{-1.5, 4}, {-2.25, 4}},
       {{-2, 0}, {-2, 0}},
       {{-2, 4}, {-2, 4}},
       {{-2.2, 2}, {-2.2, 2}}}}},
    {"vertical right",
     &CDrawingWorkspace::DimensionVertical,
     {{0, 0}, {0, 4}, {3, 1}},
     0,
     0,
     270,
     "4.00",
     {{{{3, -0.3}, {3, 4.3}},
       {{2.5, 0}, {3.25, 0}},
       {{2.5, 4}, {3.25, 4}},
       {{3, 0}, {3, 0}},
       {{3, 4}, {3, 4}},
       {{3.2, 2}, {3.2, 2}}}}},
    {"aligned left",
     &CDrawingWorkspace::DimensionAligned,
     {{0, 0}, {3, 4}, {-4, 3}},
     0,
     0,
     53.13010235,
     "5.00",
     {{{{-4.18, 2.76}, {-0.82, 7.24}},
       {{-3.6, 2.7}, {-4.2, 3.15}},
       {{-0.6, 6.7}, {-1.2, 7.15}},
       {{-4, 3}, {-4, 3}},
       {{-1, 7}, {-1, 7}},
       {{-2.66, 5.12}, {-2.66, 5.12}}}}},
    {"aligned right",
     &CDrawingWorkspace::DimensionAligned,
     {{0, 0}, {3, 4}, {4, -3}},
     0,
     0,
     233.1301024,
     "5.00",
     {{{{3.82, -3.24}, {7.18, 1.24}},
       {{3.6, -2.7}, {4.2, -3.15}},
       {{6.6, 1.3}, {7.2, 0.85}},
       {{4, -3}, {4, -3}},
       {{7, 1}, {7, 1}},
       {{5.66, -1.12}, {5.66, -1.12}}}}},
    {"aligned near 360",
     &CDrawingWorkspace::DimensionAligned,
     {{0, 0}, {10, -0.01}, {5, 2}},
     0,
     0,
     359.9427042,
     "10.00",
     {{{{-0.297994852, 2.005297995}, {10.30200485, 1.994697995}},
       {{0.001504998, 1.504998245}, {0.002254998, 2.25499787}},
       {{10.001505, 1.494998245}, {10.002255, 2.24499787}},
       {{0.002004998, 2.004997995}, {0.002004998, 2.004997995}},
       {{10.002005, 1.994997995}, {10.002005, 1.994997995}},
       {{5.002204998, 2.199997895}, {5.002204998, 2.199997895}}}}},
    {"aligned near 360 right",
     &CDrawingWorkspace::DimensionAligned,
     {{0, 0}, {10, -0.01}, {5, -2}},
     0,
     0,
     179.9427042,
     "10.00",
     {{{{-0.301994848, -1.994698005}, {10.29800485, -2.005298005}},
       {{-0.001494998, -1.494998255}, {-0.002244998, -2.24499788}},
       {{9.998505002, -1.504998255}, {9.997755002, -2.25499788}},
       {{-0.001994998, -1.994998005}, {-0.001994998, -1.994998005}},
       {{9.998005002, -2.004998005}, {9.998005002, -2.004998005}},
       {{4.997805002, -2.199997905}, {4.997805002, -2.199997905}}}}},
    {"first point right of second",
     &CDrawingWorkspace::DimensionHorizontal,
     {{5, 0}, {0, 0}, {2, 3}},
     0,
     0,
     0,
     "5.00",
     {{{{5.3, 3}, {-0.3, 3}},
       {{5, 2.5}, {5, 3.25}},
       {{0, 2.5}, {0, 3.25}},
       {{5, 3}, {5, 3}},
       {{0, 3}, {0, 3}},
       {{2.5, 3.2}, {2.5, 3.2}}}}},
    {"to the point above and below d_below",
     &CDrawingWorkspace::DimensionHorizontal,
     {{0, 0}, {5, 2.8}, {2, 3}},
     1,
     0,
     0,
     "5.00",
     {{{{-0.3, 3}, {5.3, 3}},
       {{0, 0.5}, {0, 3.25}},
       {{5, 2.8}, {5, 3.25}},
       {{0, 3}, {0, 3}},
       {{5, 3}, {5, 3}},
       {{2.5, 3.2}, {2.5, 3.2}}}}},
    {"to the point turned",
     &CDrawingWorkspace::DimensionHorizontal,
     {{0, 0}, {5, -2.8}, {2, -3}},
     1,
     0,
     180,
     "5.00",
     {{{{-0.3, -3}, {5.3, -3}},
       {{0, -0.5}, {0, -3.25}},
       {{5, -2.8}, {5, -3.25}},
       {{0, -3}, {0, -3}},
       {{5, -3}, {5, -3}},
       {{2.5, -3.2}, {2.5, -3.2}}}}},
    {"unit metre",
     &CDrawingWorkspace::DimensionHorizontal,
     {{0, 0}, {250, 0}, {2, 3}},
     0,
     0,
     0,
     "250.00",
     {{{{-0.3, 3}, {250.3, 3}},
       {{0, 2.5}, {0, 3.25}},
       {{250, 2.5}, {250, 3.25}},
       {{0, 3}, {0, 3}},
       {{250, 3}, {250, 3}},
       {{125, 3.2}, {125, 3.2}}}}},
    {"unit centimetre",
     &CDrawingWorkspace::DimensionHorizontal,
     {{0, 0}, {250, 0}, {2, 3}},
     0,
     1,
     0,
     "2.50",
     {{{{-0.3, 3}, {250.3, 3}},
       {{0, 2.5}, {0, 3.25}},
       {{250, 2.5}, {250, 3.25}},
       {{0, 3}, {0, 3}},
       {{250, 3}, {250, 3}},
       {{125, 3.2}, {125, 3.2}}}}},
    {"unit millimetre",
     &CDrawingWorkspace::DimensionHorizontal,
     {{0, 0}, {250, 0}, {2, 3}},
     0,
     2,
     0,
     "250.00",
     {{{{-0.3, 3}, {250.3, 3}},
       {{0, 2.5}, {0, 3.25}},
       {{250, 2.5}, {250, 3.25}},
       {{0, 3}, {0, 3}},
       {{250, 3}, {250, 3}},
       {{125, 3.2}, {125, 3.2}}}}},
};

INSTANTIATE_TEST_SUITE_P(Layouts, DimensionLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<DimensionCase>& info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "unit metre" becomes unit_metre. Names must still differ after this
                             // replacement. The cast keeps isalnum defined for negative char
                             // values.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// The frame is turned by computation: the user's last deletion stays the one that comes back,
// and nothing but the six parts is added.
TEST_F(DimensionTest, ATurnedFrameLeavesTheUndeleteListAlone) {
    // Made with clear 0, the line stays selected.
    ASSERT_EQ(ws->CreateLine(20.0, 20.0, 30.0, 20.0, 0), 1);
    int32_t s = -1;
    // Clear 0 also put the line into the buffer, so it is emptied before the dimension is built.
    Kelvo_buffer_clear(&s);
    ASSERT_EQ(ws->DeletePicked(), 1);
    // The line is already deleted at this point, so one is added to get the count with it
    // restored.
    const std::size_t with_line = elements().size() + 1;

    // These points need a frame turned by about 233 degrees, so the build goes through the
    // rotation in question.
    kelvo_point points[3] = {{0.0, 0.0}, {3.0, 4.0}, {4.0, -3.0}};
    ASSERT_EQ(ws->DimensionAligned(points), 1);
    EXPECT_EQ(elements().size(), with_line - 1 + 6);

    // Brings back the latest deletion. Had the builder deleted helper elements of its own, those
    // would return here in place of the line.
    Kelvo_pick_undelete(&s);
    EXPECT_EQ(s, 0);
    const std::vector<Element> all = elements();
    ASSERT_EQ(all.size(), with_line + 6);
    // The line is recognised by its ends at x = 20 and 30, which none of the dimension's parts
    // come near.
    const auto line = std::find_if(all.begin(), all.end(), [](const Element& e) {
        return e.type == KELVO_LINE && e.points.size() == 2 && e.points[0].x == 20.0 &&
               e.points[1].x == 30.0;
    });
    EXPECT_NE(line, all.end());
}

// The workspace turns the points as the engine turns a selection.
TEST_F(DimensionTest, PointsTurnAsTheEngineTurnsThem) {
    // A quarter and a half turn, the angle of an aligned dimension, and one just short of a full
    // turn.
    for (const double angle : {90.0, 180.0, 233.13010235415598, 359.9}) {
        ASSERT_EQ(ws->CreateLine(1.5, -2.0, 7.25, 3.0, 0), 1);
        int32_t s = -1;
        Kelvo_buffer_clear(&s);
        const kelvo_point centre{2.0, 1.0};
        const double radians = velmar::geometry::DegToRad(angle);
        // The engine turns the selected line, which is why it was created with clear 0. Both ways
        // get the same radians, so the shortened pi cancels out and the tolerance can be as tight
        // as 1e-9.
        ASSERT_EQ(Kelvo_pick_rotate(centre.x, centre.y, radians, &s), 0);
        // The turned points have to be read while the line is still selected.
        ws->InquirePicked(1);
        Kelvo_pick_clear(&s);
        const kelvo_point ends[2] = {{1.5, -2.0}, {7.25, 3.0}};
        for (int i = 0; i < 2; ++i) {
            const kelvo_point turned = velmar::geometry::RotatePoint(ends[i], centre, radians);
            EXPECT_NEAR(turned.x, ws->element.points[i].x, 1e-9) << angle;
            EXPECT_NEAR(turned.y, ws->element.points[i].y, 1e-9) << angle;
        }
    }
}

// "Symbole ausrichten" turns the second symbol by 180 degrees about its place.
TEST_F(DimensionTest, AlignedSymbolsTurnTheSecond) {
    // The door extends to one side of its reference point, so a half turn moves its bounding box.
    std::filesystem::copy_file(kShippedData / "SYMBOLE/ARCHI1/TUER.VLM", start / "TUER.VLM");
    ws->dimension_objects.SetSymbolName("TUER.VLM");
    // Builds a whole new dimension on each call and returns the bounds of its second symbol, lower
    // left corner first. Earlier dimensions stay in the drawing.
    const auto second_symbol_box = [&](int align) {
        ws->dimension_objects.SetAlignSymbols(align);
        kelvo_point points[3] = {{0.0, 0.0}, {5.0, 0.0}, {2.0, 3.0}};
        EXPECT_EQ(ws->DimensionHorizontal(points), 1);
        int32_t s = -1;
        Kelvo_pick_clear(&s);
        // The second symbol is the one at (5, 3) of the last group.
        std::array<kelvo_point, 2> box{};
        model_test::for_each_element([&] {
            ws->InquirePicked(1);
            // Leaves out the first symbol, which sits at x = 0. After the second call two symbols
            // match at (5, 3); each match overwrites the box, so the one visited last, the newest,
            // counts.
            if (ws->element.kind == KELVO_SYMBOL && ws->element.points[0].x > 4.0 &&
                ws->element.points[0].y > 2.0) {
                int32_t st = -1;
                Kelvo_pick_inquire_bounds(&box[0], &box[1], &st);
            }
        });
        return box;
    };
    // The door reaches 1 to the right and 1 up from its reference point; turned, to the left
    // and down.
    const auto plain = second_symbol_box(0);
    // Upper right corner of the unturned door: (5 + 1, 3 + 1).
    EXPECT_NEAR(plain[1].x, 6.0, kTolerance);
    EXPECT_NEAR(plain[1].y, 4.0, kTolerance);
    const auto turned = second_symbol_box(1);
    // Lower left corner after the half turn: (5 - 1, 3 - 1).
    EXPECT_NEAR(turned[0].x, 4.0, kTolerance);
    EXPECT_NEAR(turned[0].y, 2.0, kTolerance);
}

// A missing boundary symbol: the message names the file under the start directory, and the other
// four parts are built.
TEST_F(DimensionTest, AMissingSymbolIsReportedAndTheRestBuilt) {
    ws->dimension_objects.SetSymbolName("FEHLT.VLM");
    const std::size_t before = elements().size();
    // The third point lies below the measured ones, so this case also runs with the frame turned
    // by 180 degrees.
    kelvo_point points[3] = {{0.0, 0.0}, {5.0, 0.0}, {2.0, -3.0}};
    EXPECT_EQ(ws->DimensionHorizontal(points), 1);
    // One message for each of the two boundary symbols. The build still returns 1.
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_EQ(messages.texts[0].rfind("Symbol nicht vorhanden !", 0), 0u);
    EXPECT_NE(messages.texts[0].find((start / "FEHLT.VLM").string()), std::string::npos)
        << messages.texts[0];
    const std::vector<Element> all = elements();
    // The six parts less the two symbols: three lines and the text, which stays last.
    ASSERT_EQ(all.size(), before + 4);
    EXPECT_EQ(all.back().text, "5.00");
    std::set<int> groups;
    for (std::size_t i = before; i < all.size(); ++i)
        groups.insert(all[i].group);
    // A set with one entry proves that the remaining parts still share a group despite the
    // failures in between.
    EXPECT_EQ(groups.size(), 1u);
    // The temporary settings have to be put back on this path too.
    EXPECT_EQ(ws->dimension_in_progress, 0);
    EXPECT_EQ(ws->draw_after_create, 1);
    EXPECT_EQ(selected_count(), 0);
}

} // namespace
