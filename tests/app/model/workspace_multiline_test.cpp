// Multilines: the member lines and areas along an axis, the axis that carries the group, finding
// it again and rebuilding a multiline with the current definition.
#include "workspace_support.h"

#include "platform/appkit/sound.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace model_test {
namespace {

// SetUp gives this name to the current definition. CreateMultiline writes it on the axis and the
// pieces as association 6, and the tests compare it to tell a multiline's own elements from
// others.
constexpr const char* kName = "Mauer 24";

// One top-level element of the drawing as the tests look at it.
struct Piece {
    int kind = 0;
    std::vector<kelvo_point> points;
    int group = 0;
    int line_color = 0;
    int fill_color = 0;
    int fill_pattern = 0;
    std::string name;   // association 6
    // What it holds depends on the element: the axis has its group number as text padded to eight
    // characters, a member line the 16 bytes of heights(), an area nothing.
    std::string assoz7; // association 7 ("<none>" without)
};

// The tests share one pattern: define() sets the members, CreateMultiline or make_multiline()
// draws them, and pieces() takes a copy of the drawing that is then compared. The copy is needed
// because ws->element holds just the element inquired last.
class MultilineTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        ws->multiline_objects.RenameCurrent(kName);
        // The default gives four pieces per axis segment: the area between members 0 and 1, then
        // lines at distance 0, 1 and 2. The counts in the later tests rest on this; an axis of
        // three points gives 2 * 4 = 8.
        define({0, 1, 2, 2, 2, 2}, {1, 1, 1, 0, 0, 0}, {1, 0, 0, 0, 0, 0});
    }

    // The current definition's members: their distances from the axis (one of them 0), which
    // are on, and the fill pattern between each and the next. Member i has line colour 2 + i,
    // its fill colour 10 + i.
    void define(const std::array<double, 6>& distance, const std::array<int, 6>& on,
                const std::array<int, 6>& fill) {
        velmar::CObjMultTable& t = ws->multiline_objects;
        // The axis member is the first one whose distance is exactly 0. For {-1.5, 0, 0, 0, 0, 0}
        // that is member 1, so member 0 lies at a negative distance, to the right of the
        // direction.
        int axis = 0;
        while (axis < 6 && distance[static_cast<std::size_t>(axis)] != 0.0)
            ++axis;
        ASSERT_LT(axis, 6) << "a member on the axis";
        t.SetAxisLine(axis);
        for (int i = 0; i < 6; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // The table stores the gap from each member to the next, not the distance from the
            // axis. {0, 1, 2, 2, 2, 2} becomes the gaps 1, 1, 0, 0, 0, and the last member, which
            // has no successor, gets 0.
            t.SetOffset(i < 5 ? distance[k + 1] - distance[k] : 0.0, i);
            t.SetLineOn(on[k], i);
            t.SetFillType(fill[k], i);
            t.SetLineColor(2 + i, i);
            t.SetFillColor(10 + i, i);
            t.SetLineType(1, i);
            t.SetLineWidth(0, i);
        }
        // Reads the distances back as the table derives them from the gaps and the axis member, so
        // a wrong conversion fails here and not later as a puzzling coordinate.
        for (int i = 0; i < 6; ++i)
            ASSERT_DOUBLE_EQ(t.GetAxisDistance(i), distance[static_cast<std::size_t>(i)]);
    }

    // Every top-level element, in the drawing's order.
    std::vector<Piece> pieces() {
        std::vector<Piece> found;
        for_each_element([&] {
            ws->InquirePicked(1);
            Piece p;
            p.kind = ws->element.kind;
            // Takes the first point_count points, not the whole container, so that points past the
            // current element's end don't slip into the copy.
            p.points.assign(ws->element.points.begin(),
                            ws->element.points.begin() + ws->element.point_count);
            int32_t group = 0, s = -1;
            Kelvo_pick_get_group(&group, &s);
            p.group = group;
            p.line_color = ws->element.line_color;
            p.fill_color = ws->element.fill_color;
            p.fill_pattern = ws->element.fill_pattern;
            p.name = assoz(6);
            p.assoz7 = assoz(7);
            found.push_back(p);
        });
        return found;
    }

    // A multiline as the view finishes one: the axis, then the pieces, all in the group.
    void make_multiline(const std::vector<kelvo_point>& axis, int group) {
        int32_t s = -1;
        // The axis gets its group directly through this call. The pieces are made without one and
        // receive it below, by way of the buffer.
        ASSERT_EQ(ws->CreateMultilineAxis(axis.data(), static_cast<int>(axis.size()), group), 1);
        Kelvo_buffer_clear(&s);
        // With 0 as the last argument the pieces stay in the buffer. That is the handle by which
        // they are picked again as a set; with 1 the paste would select nothing and the group
        // would reach no piece.
        ASSERT_EQ(ws->CreateMultiline(axis.data(), static_cast<int>(axis.size()), 0), 1);
        Kelvo_pick_clear(&s);
        Kelvo_buffer_paste(&s);
        Kelvo_pick_set_group(group, &s);
        // Leaves neither a selection nor buffered elements behind, so that a second multiline made
        // right after doesn't hand its group to the pieces of the first.
        Kelvo_pick_clear(&s);
        Kelvo_buffer_clear(&s);
    }

    // One element of the group selected alone.
    void select_one_of(int group) {
        int32_t s = -1;
        Kelvo_pick_clear(&s);
        // Picks by group, moves the result through the buffer and pops once, which brings back a
        // single element. Which element of the group it is stays open, so a test that uses this
        // must work from the axis, a line or an area alike.
        ASSERT_EQ(Kelvo_pick_group(group, &s), 0);
        Kelvo_buffer_clear(&s);
        Kelvo_buffer_push(&s);
        Kelvo_pick_clear(&s);
        Kelvo_buffer_pop(&s);
        Kelvo_buffer_clear(&s);
        ASSERT_EQ(selected_count(), 1);
    }

    static std::string heights(double base, double object) {
        // The layout is two raw doubles of 8 bytes, base height first and object height second. It
        // is binary and may contain zero bytes, so the string is built with its full length of 16.
        std::string bytes(16, '\0');
        std::memcpy(bytes.data(), &base, 8);
        std::memcpy(bytes.data() + 8, &object, 8);
        return bytes;
    }
};

void expect_points(const Piece& piece, const std::vector<kelvo_point>& expected) {
    // Stops this helper when the counts differ, since the loop indexes both lists by the expected
    // size.
    ASSERT_EQ(piece.points.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(piece.points[i].x, expected[i].x, 1e-6) << "point " << i;
        EXPECT_NEAR(piece.points[i].y, expected[i].y, 1e-6) << "point " << i;
    }
}

struct MultilineCase {
    const char* what;
    std::vector<kelvo_point> axis;
    std::array<double, 6> distance;
    std::array<int, 6> on;
    std::array<int, 6> fill;
    // In the order made: per segment the areas, then the lines.
    std::vector<std::pair<int, std::vector<kelvo_point>>> made;
};

TEST_F(MultilineTest, MembersAndAreasAlongTheAxis) {
    // The coordinates follow from moving each segment to its left. In the L-shape, distance 1
    // turns the segment along y = 100 into y = 101 and the one along x = 110 into x = 109, so both
    // pieces meet at (109, 101). In the closed case the end lies 0.5 from the start, below 1.2 *
    // 1, and in the open case 1.3, above it.
    const std::vector<MultilineCase> cases = {
        {"one point", {{150, 150}}, {0, 1, 2, 2, 2, 2}, {1, 1, 1, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {}},
        {"two points: the axis moved by each offset, 0 on the axis",
         {{100, 100}, {200, 100}},
         {0, 1, 2, 2, 2, 2},
         {1, 1, 1, 0, 0, 0},
         {1, 0, 0, 0, 0, 0},
         {{KELVO_POLYGON, {{100, 100}, {200, 100}, {200, 101}, {100, 101}}},
          {KELVO_LINE, {{100, 100}, {200, 100}}},
          {KELVO_LINE, {{100, 101}, {200, 101}}},
          {KELVO_LINE, {{100, 102}, {200, 102}}}}},
        {"negative offsets lie right of the direction",
         {{100, 100}, {200, 100}},
         {-1.5, 0, 0, 0, 0, 0},
         {1, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0},
         {{KELVO_LINE, {{100, 98.5}, {200, 98.5}}}}},
        {"L-shape: the pieces meet where the offset lines cross",
         {{100, 100}, {110, 100}, {110, 110}},
         {0, 1, 1, 1, 1, 1},
         {0, 1, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0},
         {{KELVO_LINE, {{100, 101}, {109, 101}}}, {KELVO_LINE, {{109, 101}, {109, 110}}}}},
        {"a member that is off still bounds its neighbours' areas",
         {{100, 100}, {200, 100}},
         {0, 1, 2, 2, 2, 2},
         {1, 0, 1, 0, 0, 0},
         {1, 1, 0, 0, 0, 0},
         {{KELVO_POLYGON, {{100, 100}, {200, 100}, {200, 101}, {100, 101}}},
          {KELVO_POLYGON, {{100, 101}, {200, 101}, {200, 102}, {100, 102}}},
          {KELVO_LINE, {{100, 100}, {200, 100}}},
          {KELVO_LINE, {{100, 102}, {200, 102}}}}},
        {"closed: the last point within 1.2 offsets of the first",
         {{100, 100}, {110, 100}, {110, 110}, {100, 110}, {100, 100.5}},
         {0, 1, 1, 1, 1, 1},
         {0, 1, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0},
         {{KELVO_LINE, {{101, 101}, {109, 101}}},
          {KELVO_LINE, {{109, 101}, {109, 109}}},
          {KELVO_LINE, {{109, 109}, {101, 109}}},
          {KELVO_LINE, {{101, 109}, {101, 101}}}}},
        {"open: the last point beyond 1.2 offsets",
         {{100, 100}, {110, 100}, {110, 110}, {100, 110}, {100, 101.3}},
         {0, 1, 1, 1, 1, 1},
         {0, 1, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0},
         {{KELVO_LINE, {{100, 101}, {109, 101}}},
          {KELVO_LINE, {{109, 101}, {109, 109}}},
          {KELVO_LINE, {{109, 109}, {101, 109}}},
          {KELVO_LINE, {{101, 109}, {101, 101.3}}}}},
        {"areas between corners: quadrilaterals that meet along the corner",
         {{100, 100}, {110, 100}, {110, 110}},
         {0, 1, 1, 1, 1, 1},
         {0, 0, 0, 0, 0, 0},
         {1, 0, 0, 0, 0, 0},
         {{KELVO_POLYGON, {{100, 100}, {110, 100}, {109, 101}, {100, 101}}},
          {KELVO_POLYGON, {{110, 100}, {110, 110}, {109, 110}, {109, 101}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t s = -1;
        Kelvo_drawing_clear(&s);
        define(c.distance, c.on, c.fill);
        // A single point also returns 1 although it makes no piece, so success here doesn't mean
        // that something was drawn.
        EXPECT_EQ(ws->CreateMultiline(c.axis.data(), static_cast<int>(c.axis.size()), 1), 1);
        EXPECT_EQ(selected_count(), 0);
        EXPECT_EQ(ws->multiline_in_progress, 0);
        const std::vector<Piece> made = pieces();
        // Must be an ASSERT: the loop below uses the index of the drawn pieces on the expected
        // ones. The comparison also fixes the order, areas before lines within a segment.
        ASSERT_EQ(made.size(), c.made.size());
        for (std::size_t i = 0; i < made.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(made[i].kind, c.made[i].first);
            expect_points(made[i], c.made[i].second);
            EXPECT_EQ(made[i].name, kName);
        }
    }
}

TEST_F(MultilineTest, ClosedFromThreePointsEndsWhereItBegins) {
    define({0, 1, 1, 1, 1, 1}, {0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0});
    // The end lies 0.5 from the start, within 1.2 * 1, so the axis counts as closed although it
    // has just two segments. One member is on, which makes two lines.
    const std::vector<kelvo_point> axis = {{100, 100}, {110, 100}, {100, 100.5}};
    // The default beep sounds once for each member that closes, whether it is on or not.
    int beeps = 0;
    // The hook captures a local counter, so it has to be removed however the test ends. The
    // destructor does that even when an ASSERT returns early; otherwise a later beep would write
    // to a dead variable.
    struct Hook {
        explicit Hook(int& beeps) {
            platform::appkit::set_beep_hook([&beeps] { ++beeps; });
        }
        ~Hook() { platform::appkit::set_beep_hook({}); }
    } hook(beeps);
    ASSERT_EQ(ws->CreateMultiline(axis.data(), 3, 1), 1);
    EXPECT_EQ(beeps, ws->multiline_members.count);
    const std::vector<Piece> made = pieces();
    ASSERT_EQ(made.size(), 2u);
    // The first line's start and the second line's end must be the same point, the crossing of the
    // two offset lines.
    EXPECT_NEAR(made[0].points[0].x, made[1].points[1].x, 1e-6);
    EXPECT_NEAR(made[0].points[0].y, made[1].points[1].y, 1e-6);
    // Not the plain offset start of an open axis.
    EXPECT_GT(std::abs(made[0].points[0].x - 100.0), 1e-3);
    // An open axis does not beep.
    beeps = 0;
    // Here the end is 10 away from the start, far beyond 1.2 * 1, so the axis stays open.
    const std::vector<kelvo_point> open = {{200, 100}, {210, 100}, {200, 110}};
    ASSERT_EQ(ws->CreateMultiline(open.data(), 3, 1), 1);
    EXPECT_EQ(beeps, 0);
}

TEST_F(MultilineTest, PiecesTakeTheMembersAttributesAndHeights) {
    ws->multiline_objects.SetBaseHeight(2.5);
    ws->multiline_objects.SetObjectHeight(4.0);
    const std::vector<kelvo_point> axis = {{100, 100}, {200, 100}, {200, 200}};
    for (const int clear : {1, 0}) {
        SCOPED_TRACE(clear);
        int32_t s = -1;
        Kelvo_drawing_clear(&s);
        Kelvo_buffer_clear(&s);
        ASSERT_EQ(ws->CreateMultiline(axis.data(), 3, clear), 1);
        // clear 1 leaves nothing selected and nothing buffered; clear 0 the last piece selected
        // and every piece in the buffer.
        EXPECT_EQ(selected_count(), clear != 0 ? 0 : 1);
        // Dropping the selection before the paste makes the next count show the buffer's content
        // alone: none after clear 1, all eight pieces after clear 0.
        Kelvo_pick_clear(&s);
        Kelvo_buffer_paste(&s);
        EXPECT_EQ(selected_count(), clear != 0 ? 0 : 8);
        Kelvo_pick_clear(&s);
        Kelvo_buffer_clear(&s);

        const std::vector<Piece> made = pieces();
        ASSERT_EQ(made.size(), 8u); // per segment one area and three lines
        // Position of the next line within its segment. An area comes first in each segment and
        // resets it, so the three lines that follow are expected in the colours 2, 3 and 4.
        int line = 0;
        for (const Piece& p : made) {
            EXPECT_EQ(p.name, kName);
            if (p.kind == KELVO_POLYGON) {
                EXPECT_EQ(p.fill_color, 10);
                // An area's outline takes its fill colour, 10 for member 0, and not that member's
                // line colour, which is 2.
                EXPECT_EQ(p.line_color, 10);
                EXPECT_EQ(p.fill_pattern, 1);
                EXPECT_EQ(p.assoz7, "<none>");
                line = 0;
            } else {
                EXPECT_EQ(p.kind, KELVO_LINE);
                EXPECT_EQ(p.line_color, 2 + line++);
                EXPECT_EQ(p.assoz7, heights(2.5, 4.0));
            }
        }
    }
}

TEST_F(MultilineTest, AxisCarriesTheGroupAndLiesFirst) {
    int32_t s = -1;
    // This line is drawn before the multiline so that the axis can't be first in the drawing
    // merely because it was created first.
    const kelvo_point other[2] = {{100, 60}, {200, 60}};
    Kelvo_element_new(KELVO_LINE, 2, other, 0, nullptr, nullptr, &s);
    Kelvo_pick_clear(&s);
    const std::vector<kelvo_point> axis = {{100, 100}, {200, 100}, {200, 200}};
    make_multiline(axis, 321);
    const std::vector<Piece> all = pieces();
    ASSERT_EQ(all.size(), 10u);
    const Piece& first = all.front();
    EXPECT_EQ(first.kind, KELVO_POLYLINE);
    expect_points(first, axis);
    EXPECT_EQ(first.group, 321);
    EXPECT_EQ(first.assoz7, "     321");
    EXPECT_EQ(first.name, kName);
    EXPECT_EQ(first.line_color, 0);
    // Index 0 is the axis and index 1 the unrelated line, which has no part in the group. The
    // eight pieces follow from index 2.
    for (std::size_t i = 2; i < all.size(); ++i)
        EXPECT_EQ(all[i].group, 321) << i;
    EXPECT_EQ(ws->no_definition, 0);
}

TEST_F(MultilineTest, FindMultilineAxisFindsTheAxisNotAnElementWithHeights) {
    // With heights set, the member lines carry an association 7 too, so the search must tell their
    // 16 bytes from the axis's group text. The groups 12 and 120 further down check that a number
    // which begins another isn't taken for it.
    ws->multiline_objects.SetBaseHeight(2.5);
    ws->multiline_objects.SetObjectHeight(4.0);
    const std::vector<kelvo_point> axis = {{100, 100}, {200, 100}, {200, 200}};
    make_multiline(axis, 12);
    make_multiline({{100, 150}, {150, 150}}, 120);
    EXPECT_EQ(ws->FindMultilineAxis(12), 1);
    EXPECT_EQ(ws->element.kind, KELVO_POLYLINE);
    // The search also reads the axis into ws->element. Three points identify the axis of group 12,
    // since that of group 120 has two.
    ASSERT_EQ(ws->element.point_count, 3);
    EXPECT_EQ(ws->element.points[2].y, 200.0);
    EXPECT_EQ(ws->FindMultilineAxis(13), 0);
}

TEST_F(MultilineTest, RebuildMakesTheMembersAnewAndKeepsWhatElseHasTheGroup) {
    const std::vector<kelvo_point> axis = {{100, 100}, {200, 100}, {200, 200}};
    make_multiline(axis, 77);
    make_multiline({{100, 220}, {200, 220}}, 78);
    // Other constructions that drew group 77: the four sides of a square (id 5) and a line of
    // another multiline.
    ws->new_element_id = 5;
    ASSERT_EQ(ws->CreateRegularPolygon(150, 150, 4, 10, 0, 1), 1);
    int32_t s = -1;
    int sides = 0;
    for_each_element([&] {
        uint32_t id = 0;
        Kelvo_pick_get_id(&id, &s);
        if (id == 5) {
            Kelvo_pick_set_group(77, &s);
            ++sides;
        }
    });
    ASSERT_EQ(sides, 4);
    const kelvo_point foreign[2] = {{100, 240}, {200, 240}};
    Kelvo_element_new(KELVO_LINE, 2, foreign, 0, nullptr, nullptr, &s);
    Kelvo_pick_set_group(77, &s);
    // The foreign line shares the group and has an association 6, but with another name. A rebuild
    // that deleted by group alone, or by the mere presence of that association, would lose it.
    Kelvo_pick_set_assoz(6, 0, "Zaun", 4, &s);
    Kelvo_pick_clear(&s);
    const std::size_t before = pieces().size();

    // New offsets: one member on the axis and one 3 to the left, with the area between.
    define({0, 3, 3, 3, 3, 3}, {1, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0});
    // The rebuild gets its group from the selected element, so one member is enough to reach the
    // whole multiline.
    select_one_of(77);
    messages.texts.clear();
    ASSERT_EQ(ws->RebuildMultiline(), 1);
    EXPECT_TRUE(messages.texts.empty());

    const std::vector<Piece> all = pieces();
    // 8 old pieces replaced by 6: two segments of one area and two lines.
    EXPECT_EQ(all.size(), before - 8 + 6);
    EXPECT_EQ(all.front().kind, KELVO_POLYLINE);
    EXPECT_EQ(all.front().group, 77);
    EXPECT_EQ(all.front().assoz7, "      77");
    expect_points(all.front(), axis);
    const auto near = [](double a, double b) { return std::abs(a - b) < 1e-6; };
    int in_group = 0, members = 0, foreign_lines = 0;
    sides = 0;
    for (const Piece& p : all) {
        if (p.group != 77)
            continue;
        ++in_group;
        // The axis has the same name as the members and is kept out by its kind. It matches none
        // of the branches and is counted in in_group alone, which is the last 1 in the sum 6 + 4 +
        // 1 + 1.
        if (p.name == kName && p.kind != KELVO_POLYLINE) {
            ++members;
            for (const kelvo_point& q : p.points)
                EXPECT_TRUE(near(q.y, 100) || near(q.y, 103) || near(q.x, 200) || near(q.x, 197))
                    << q.x << ", " << q.y;
        } else if (p.name == "Zaun") {
            ++foreign_lines;
        } else if (p.kind == KELVO_LINE) {
            ++sides;
        }
    }
    EXPECT_EQ(members, 6);
    EXPECT_EQ(sides, 4);
    EXPECT_EQ(foreign_lines, 1);
    EXPECT_EQ(in_group, 6 + 4 + 1 + 1);
    EXPECT_EQ(ws->FindMultilineAxis(78), 1) << "the other multiline stays";
}

TEST_F(MultilineTest, RebuildTakesALongAxisWhole) {
    std::vector<kelvo_point> axis;
    // A zigzag of 300 points makes 299 segments. The rebuild has to read every point of the stored
    // axis, or the points and the number of pieces below would fall short.
    for (int i = 0; i < 300; ++i)
        axis.push_back({100.0 + i * 0.5, 100.0 + (i % 2) * 20.0});
    define({0, 1, 1, 1, 1, 1}, {1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0});
    make_multiline(axis, 9);
    define({0, 1, 1, 1, 1, 1}, {1, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0});
    select_one_of(9);
    ASSERT_EQ(ws->RebuildMultiline(), 1);
    const std::vector<Piece> all = pieces();
    // One axis plus two lines for each of the 299 segments, 599 elements. Before the rebuild it
    // was one line per segment.
    ASSERT_EQ(all.size(), 1u + 2u * 299u);
    expect_points(all.front(), axis);
}

TEST_F(MultilineTest, SavedAndReadAgainTheMultilineIsFoundAndRebuilt) {
    ws->multiline_objects.SetBaseHeight(2.5);
    ws->multiline_objects.SetObjectHeight(4.0);
    const std::vector<kelvo_point> axis = {{100, 100}, {200, 100}, {200, 200}};
    make_multiline(axis, 4711);
    const std::vector<Piece> saved = pieces();
    const std::string folder = start.dir.path().string() + "/";
    ASSERT_EQ(ws->SaveDrawingTo(folder, "mauer.vlm"), 1);
    int32_t s = -1;
    // Empties the drawing so that what is read afterwards can come from the file alone.
    Kelvo_drawing_clear(&s);
    ASSERT_EQ(ws->LoadDrawing(folder, "mauer.vlm"), 1);

    const std::vector<Piece> read = pieces();
    ASSERT_EQ(read.size(), saved.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].kind, saved[i].kind);
        EXPECT_EQ(read[i].group, 4711);
        EXPECT_EQ(read[i].name, kName);
        // For the lines this compares the binary heights, which include zero bytes, so the file
        // must keep their full length.
        EXPECT_EQ(read[i].assoz7, saved[i].assoz7);
        expect_points(read[i], saved[i].points);
    }
    // No element is selected by hand here: the rebuild follows directly on the search. The
    // definition hasn't changed, so the number of elements must stay the same.
    ASSERT_EQ(ws->FindMultilineAxis(4711), 1);
    ASSERT_EQ(ws->RebuildMultiline(), 1);
    EXPECT_EQ(pieces().size(), saved.size());
}

TEST_F(MultilineTest, RebuildWithoutAGroupIsRefused) {
    int32_t s = -1;
    const kelvo_point line[2] = {{100, 100}, {200, 100}};
    Kelvo_element_new(KELVO_LINE, 2, line, 0, nullptr, nullptr, &s);
    // The first pass uses the new line, which is still selected but belongs to no group; the
    // second has nothing selected. Both are refused with the same message, and the line stays in
    // the drawing.
    for (const bool selected : {true, false}) {
        SCOPED_TRACE(selected);
        if (!selected)
            Kelvo_pick_clear(&s);
        messages.texts.clear();
        EXPECT_EQ(ws->RebuildMultiline(), 0);
        EXPECT_EQ(messages.texts, std::vector<std::string>{"Keine gültige Multiline !"});
        EXPECT_EQ(pieces().size(), 1u);
    }
}

} // namespace
} // namespace model_test
