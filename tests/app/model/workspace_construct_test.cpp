// Construction operations: parallels of lines and curves, trimming at a cutting line, regular
// polygons, writing the record's geometry back, and unused group numbers.
#include "workspace_support.h"

#include "platform/base/random15.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace model_test {
namespace {

// Runs the workspace's construction operations on a live drawing and reads the results back from
// it. A test sets new_element_id, creates an element, selects it and calls the operation, which
// works on the selection; the elements carrying that id are then listed and compared. The tests
// share the selection, the record ws->element and the collected messages with the code they call.
// Listing elements overwrites the record and clears the selection, so an operation that needs
// either must come first or pick again.
constexpr const char* kNoParallel = "Keine Parallele möglich !";

class ConstructTest : public WorkspaceTest {
protected:
    // Every top-level element of the drawing with the id, in list order, read into records.
    std::vector<velmar::CElementInfo> elements_with_id(int id) {
        // Copies are collected because ws->element is one record that each step of the walk
        // overwrites. Afterwards it holds the last element visited, not necessarily one with the
        // id.
        std::vector<velmar::CElementInfo> found;
        int32_t depth = 0, type = 0, s = -1;
        uint32_t mask = 0;
        Kelvo_pick_first(&depth, &type, &mask, &s);
        // The walk goes down one level and from there only sideways, so parts inside a nested
        // element are not listed. It ends on a nonzero status or a type of 0.
        for (Kelvo_pick_down(&depth, &type, &mask, &s); s == 0 && type > 0;
             Kelvo_pick_next(&depth, &type, &mask, &s)) {
            ws->InquirePicked(1);
            if (ws->element.id == id)
                found.push_back(ws->element);
        }
        // Callers that go on to work on a selected element have to pick it again.
        Kelvo_pick_clear(&s);
        return found;
    }
    // The window point of a world point.
    kelvo_device_point window_point(double x, double y) {
        kelvo_device_point d{0, 0};
        int32_t s = -1;
        Kelvo_world_to_view(x, y, &d, &s);
        // EXPECT is used because a gtest ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_EQ(s, 0);
        return d;
    }
    // Makes an element of the id through the member and leaves it alone selected.
    template <typename Make>
    void make_selected(int id, Make make) {
        // Set before the element is made, since the create calls give it to the new element. The
        // ASSERT lines here leave only this helper; the calling test carries on after a failure.
        ws->new_element_id = id;
        ASSERT_EQ(make(), 1);
        int32_t s = -1;
        Kelvo_pick_clear(&s);
        ASSERT_EQ(Kelvo_pick_id(static_cast<uint32_t>(id), 0, &s), 0);
    }
};

// A negative expected value marks a refusal; the real results in the table are all positive.
struct ParallelCase {
    const char* what;
    int curve; // 0 the line (110, 100)-(190, 100); about (150, 150), radius 5: 1 a circle, 2 an arc
    double distance;
    std::optional<kelvo_point> click; // world point, none: no side clicked
    double expected;                  // the copy's y for the line, the scaled radius for a curve
};

TEST_F(ConstructTest, ParallelCopiesOnTheClickedSideOrRefuses) {
    // The line runs towards +x, so its right side is below: 100 - 2 = 98. With a click, the sign
    // of the distance turns the clicked side over, so -2 with a click below gives 102. For a
    // curve, outside gives 5 + 2 = 7 and inside 5 - 2 = 3. Anything that leaves a radius of 0 or
    // less, such as 5 - 5 or 5 - 8, is refused.
    const std::vector<ParallelCase> cases = {
        {"line, click above", 0, 2.0, kelvo_point{150, 105}, 102.0},
        {"line, click below", 0, 2.0, kelvo_point{150, 95}, 98.0},
        {"line, negative distance turns the side", 0, -2.0, kelvo_point{150, 95}, 102.0},
        {"line, no click, positive: right of its direction", 0, 2.0, std::nullopt, 98.0},
        {"line, no click, negative: left", 0, -2.0, std::nullopt, 102.0},
        {"circle, click outside", 1, 2.0, kelvo_point{150, 165}, 7.0},
        {"circle, click inside", 1, 2.0, kelvo_point{151, 150}, 3.0},
        {"circle, no click", 1, 2.0, std::nullopt, 7.0},
        {"circle, no click, negative", 1, -2.0, std::nullopt, 3.0},
        {"arc, click outside", 2, 2.0, kelvo_point{150, 165}, 7.0},
        {"arc, click inside", 2, 2.0, kelvo_point{151, 150}, 3.0},
        {"circle, distance 6 inside", 1, 6.0, kelvo_point{151, 150}, -1.0},
        {"circle, distance 5 inside: no radius left", 1, 5.0, kelvo_point{151, 150}, -1.0},
        {"circle, no click, through the centre", 1, -5.0, std::nullopt, -1.0},
        {"circle, no click, beyond the centre", 1, -8.0, std::nullopt, -1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t s = -1;
        // Every row uses id 3 again, so elements or messages left from the row before would spoil
        // the counts.
        Kelvo_drawing_clear(&s);
        messages.texts.clear();
        make_selected(3, [&] {
            if (c.curve == 1)
                return ws->CreateCircle(150, 150, 155, 150, 1);
            if (c.curve == 2)
                return ws->CreateArcByAngle(150, 150, 5, 0, 90, 1);
            return ws->CreateLine(110, 100, 190, 100, 1);
        });
        // -1, -1 tells CreateParallel that no side was clicked. A real click is passed in window
        // coordinates, so the world point of the row is converted first.
        int x = -1, y = -1;
        if (c.click) {
            const auto d = window_point(c.click->x, c.click->y);
            x = d.x;
            y = d.y;
        }
        const int answer = ws->CreateParallel(c.distance, x, y);
        const auto made = elements_with_id(3);
        // A refusal answers 0, leaves the original as the only element and shows exactly one
        // message.
        if (c.expected < 0.0) {
            EXPECT_EQ(answer, 0);
            EXPECT_EQ(made.size(), 1u);
            EXPECT_EQ(messages.texts, std::vector<std::string>{kNoParallel});
            continue;
        }
        EXPECT_EQ(answer, 1);
        EXPECT_TRUE(messages.texts.empty());
        // The copy carries the id of its original, so both are found under 3.
        ASSERT_EQ(made.size(), 2u);
        if (c.curve != 0) {
            // The copy stays in place, one of the two is scaled about the centre.
            std::vector<double> radii;
            for (const auto& e : made) {
                EXPECT_EQ(e.kind, c.curve == 1 ? KELVO_CIRCLE : KELVO_ARC);
                EXPECT_NEAR(e.points[0].x, 150.0, 1e-6);
                EXPECT_NEAR(e.points[0].y, 150.0, 1e-6);
                // A curve's first point is its centre and the second lies on the curve, so their
                // distance is the radius.
                radii.push_back(std::hypot(e.points[1].x - 150.0, e.points[1].y - 150.0));
            }
            // Either of the two elements may be the scaled one, so both lists are put in ascending
            // order: {3, 5} for a copy inside, {5, 7} for one outside.
            std::sort(radii.begin(), radii.end());
            const std::vector<double> expected = c.expected < 5.0
                                                     ? std::vector<double>{c.expected, 5.0}
                                                     : std::vector<double>{5.0, c.expected};
            EXPECT_NEAR(radii[0], expected[0], 1e-6);
            EXPECT_NEAR(radii[1], expected[1], 1e-6);
        } else {
            // The moved copy follows the original, which stays.
            EXPECT_EQ(made[0].points[0].y, 100.0);
            // For a line the list order is fixed, unlike for curves: the original comes first with
            // its y untouched, then the copy.
            const auto& copy = made[1];
            EXPECT_NEAR(copy.points[0].x, 110.0, 1e-6);
            EXPECT_NEAR(copy.points[0].y, c.expected, 1e-6);
            EXPECT_NEAR(copy.points[1].x, 190.0, 1e-6);
            EXPECT_NEAR(copy.points[1].y, c.expected, 1e-6);
        }
    }
}

TEST_F(ConstructTest, ParallelOfACurveWithoutRadiusOrOfATextIsRefused) {
    int32_t s = -1;
    // A circle whose point on the curve is its centre.
    const kelvo_point dot[2] = {{150, 150}, {150, 150}};
    // The element is made directly in the drawing with both points at (150, 150). No factor can
    // scale its radius of 0 to 2, so even an outward parallel is refused.
    const uint32_t id = 4;
    ASSERT_EQ(Kelvo_element_new(KELVO_CIRCLE, 2, dot, 0, nullptr, &id, &s), 0);
    Kelvo_pick_clear(&s);
    ASSERT_EQ(Kelvo_pick_id(id, 0, &s), 0);
    EXPECT_EQ(ws->CreateParallel(2.0, -1, -1), 0);
    EXPECT_EQ(elements_with_id(4).size(), 1u);

    make_selected(5, [&] { return ws->CreateText(150, 150, "Achse A", 1); });
    EXPECT_EQ(ws->CreateParallel(2.0, -1, -1), 0);
    EXPECT_EQ(elements_with_id(5).size(), 1u);
    // Nothing clears the messages in between, so the list holds one refusal for the circle and one
    // for the text.
    EXPECT_EQ(messages.texts, (std::vector<std::string>{kNoParallel, kNoParallel}));
}

// The expected points are in the line's own order, start then end, so a trim that reversed the
// line would fail.
struct TrimCase {
    const char* what;
    kelvo_point a, b, click; // the cutting line and the click
    kelvo_point line[2];     // the trimmed line (100, 100)-(110, 100) afterwards
    int answer;
};

TEST_F(ConstructTest, TrimKeepsTheClickedSideAndLeavesParallelLinesAlone) {
    const kelvo_point original[2] = {{100, 100}, {110, 100}};
    // A cut through the line drops the part away from the click: cutting at x = 104 with a click
    // at 108 moves the start to 104. A cut outside the line moves the nearer end out to it, 110 to
    // 115 or 100 to 95. The slanted cut meets y = 100 at x = 105. The last cut rises by only 0.005
    // over 10 units and would meet the line near x = -9900, so it counts as parallel.
    const std::vector<TrimCase> cases = {
        {"click right of the cut", {104, 90}, {104, 110}, {108, 101}, {{104, 100}, {110, 100}}, 1},
        {"click left of the cut", {104, 90}, {104, 110}, {102, 101}, {{100, 100}, {104, 100}}, 1},
        {"cut beyond the end: extended",
         {115, 90},
         {115, 110},
         {112, 101},
         {{100, 100}, {115, 100}},
         1},
        {"cut before the start, click past it: extended",
         {95, 90},
         {95, 110},
         {90, 101},
         {{95, 100}, {110, 100}},
         1},
        {"slanted cut", {100, 95}, {110, 105}, {108, 101}, {{105, 100}, {110, 100}}, 1},
        {"parallel cut", {100, 105}, {110, 105}, {105, 101}, {original[0], original[1]}, 0},
        {"both horizontal, not quite parallel",
         {100, 105},
         {110, 105.005},
         {105, 101},
         {original[0], original[1]},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t s = -1;
        Kelvo_drawing_clear(&s);
        // A trim changes the line, so each row starts from a fresh one.
        make_selected(6, [&] { return ws->CreateLine(100, 100, 110, 100, 1); });
        // Unlike CreateParallel, TrimLine takes the click as a world point.
        EXPECT_EQ(ws->TrimLine(c.a, c.b, c.click), c.answer);
        const auto lines = elements_with_id(6);
        ASSERT_EQ(lines.size(), 1u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(lines[0].points[i].x, c.line[i].x, 1e-6) << i;
            EXPECT_NEAR(lines[0].points[i].y, c.line[i].y, 1e-6) << i;
        }
    }
    // Parallel lines are turned down silently; the answer 0 is the only sign.
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(ConstructTest, TrimKeepsTheLinesLayerColourHeightsAndName) {
    make_selected(14, [&] { return ws->CreateLine(100, 100, 110, 100, 1); });
    int32_t s = -1;
    Kelvo_pick_set_layer(7, &s);
    Kelvo_pick_change_line_color(4, &s);
    // Reads the line into the record first, so that ChangePicked writes back its own values with
    // only the heights and the name changed.
    ws->InquirePicked(1);
    ws->element.base_height = 3.0;
    ws->element.object_height = 4.0;
    ws->element.object_name = "Zaun";
    ws->ChangePicked();
    // The record last held another element.
    make_selected(15, [&] { return ws->CreateLine(120, 120, 130, 130, 1); });
    ws->InquirePicked(1);

    Kelvo_pick_clear(&s);
    ASSERT_EQ(Kelvo_pick_id(14, 0, &s), 0);
    ASSERT_EQ(ws->TrimLine({104, 90}, {104, 110}, {108, 101}), 1);
    read_element(14);
    EXPECT_EQ(ws->element.points[0].x, 104.0);
    EXPECT_EQ(ws->element.layer, 7);
    EXPECT_EQ(ws->element.line_color, 4);
    EXPECT_EQ(ws->element.base_height, 3.0);
    EXPECT_EQ(ws->element.object_height, 4.0);
    EXPECT_EQ(ws->element.object_name, "Zaun");
}

TEST_F(ConstructTest, TrimLeavesVerticalParallelsAndNonLinesAlone) {
    make_selected(7, [&] { return ws->CreateLine(100, 100, 100, 110, 1); });
    // Both lines are vertical and have no finite slope, so this covers the parallel case that
    // comparing slopes would miss.
    EXPECT_EQ(ws->TrimLine({104, 90}, {104, 120}, {102, 101}), 0);
    const auto lines = elements_with_id(7);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points[0].y, 100.0);
    EXPECT_EQ(lines[0].points[1].y, 110.0);
    EXPECT_TRUE(messages.texts.empty());

    make_selected(8, [&] { return ws->CreateCircle(150, 150, 155, 150, 1); });
    EXPECT_EQ(ws->TrimLine({104, 90}, {104, 120}, {102, 101}), 0);
    // A selected element that is not a line brings a message, whereas the parallel line above was
    // refused without one.
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Bitte Strecke antippen !"});
}

// The meaning of size depends on by_radius: with 0 it is the length of a side, with 1 the
// circumradius.
struct PolygonCase {
    const char* what;
    int corners;
    double size;
    int by_radius;
    double radius;      // expected circumradius
    double first_angle; // of the first corner, degrees
};

TEST_F(ConstructTest, RegularPolygonIsOneLinePerSideOnTheWorkLayer) {
    // From a side the radius is size / (2 sin(180 / corners)): 10 / (2 sin 45) = 7.0710678. In
    // these rows an even number of corners starts half a step round, 360 / 4 / 2 = 45 and 360 / 6
    // / 2 = 30 degrees, and an odd number starts at 0.
    const std::vector<PolygonCase> cases = {
        {"square by side 10", 4, 10.0, 0, 7.0710678, 45.0},
        {"triangle by radius 7", 3, 7.0, 1, 7.0, 0.0},
        {"hexagon by radius 20", 6, 20.0, 1, 20.0, 30.0},
        {"99 corners by side 1", 99, 1.0, 0, 1.0 / (2.0 * std::sin(M_PI / 99.0)), 0.0},
    };
    ws->layers.SetWorkLayer(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t s = -1;
        Kelvo_drawing_clear(&s);
        ws->new_element_id = 9;
        ASSERT_EQ(ws->CreateRegularPolygon(150, 150, c.corners, c.size, c.by_radius, 1), 1);
        // With 1 as the last argument the call leaves nothing selected.
        EXPECT_EQ(selected_count(), 0);
        const auto sides = elements_with_id(9);
        ASSERT_EQ(sides.size(), static_cast<std::size_t>(c.corners));
        const double step = 360.0 / c.corners;
        // The sides are listed in the order of their corners, counterclockwise from first_angle,
        // so side i starts at corner i.
        for (int i = 0; i < c.corners; ++i) {
            const auto& side = sides[static_cast<std::size_t>(i)];
            EXPECT_EQ(side.kind, KELVO_LINE);
            EXPECT_EQ(side.layer, 5);
            const double angle = (c.first_angle + i * step) * M_PI / 180.0;
            EXPECT_NEAR(side.points[0].x, 150.0 + c.radius * std::cos(angle), 1e-4) << i;
            EXPECT_NEAR(side.points[0].y, 150.0 + c.radius * std::sin(angle), 1e-4) << i;
            // Each side ends where the next begins, the last at the first corner.
            const auto& next = sides[static_cast<std::size_t>((i + 1) % c.corners)];
            // Compared exactly, because neighbouring sides must share the same corner without a
            // gap. The remainder takes the last side back to side 0.
            EXPECT_EQ(side.points[1].x, next.points[0].x) << i;
            EXPECT_EQ(side.points[1].y, next.points[0].y) << i;
        }
        // Named by the line definition like any line.
        read_element(9);
        EXPECT_EQ(ws->element.name, ws->line_objects.GetCurrentName());
    }
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(ConstructTest, RegularPolygonRefusesCornersAndSizesWithoutAShape) {
    struct Refused {
        int corners;
        double size;
    };
    // Corner counts of 2 and 100 lie just outside the accepted 3 to 99. NaN fails every ordered
    // comparison, so a test for size <= 0 alone would let it through, and infinity is greater than
    // 0 as well.
    for (const Refused r :
         {Refused{2, 10.0}, Refused{0, 10.0}, Refused{-3, 10.0}, Refused{100, 10.0},
          Refused{4, 0.0}, Refused{4, -1.0}, Refused{4, std::nan("")}, Refused{4, HUGE_VAL}}) {
        SCOPED_TRACE(std::to_string(r.corners) + " corners, size " + std::to_string(r.size));
        ws->new_element_id = 10;
        EXPECT_EQ(ws->CreateRegularPolygon(150, 150, r.corners, r.size, 0, 1), 0);
        EXPECT_EQ(ws->CreateRegularPolygon(150, 150, r.corners, r.size, 1, 1), 0);
    }
    // One look after all sixteen calls is enough, since a single side left by any refused call
    // would show up under id 10.
    EXPECT_TRUE(elements_with_id(10).empty());
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(ConstructTest, RegularPolygonWithoutClearCollectsItsSidesSelected) {
    ws->new_element_id = 11;
    ASSERT_EQ(ws->CreateRegularPolygon(150, 150, 5, 10.0, 1, 0), 1);
    EXPECT_EQ(elements_with_id(11).size(), 5u);
}

TEST_F(ConstructTest, UpdatePickedElementWritesPointsAndKeepsAPolylinesFlags) {
    const kelvo_point points[3] = {{110, 60}, {150, 90}, {190, 60}};
    make_selected(12, [&] { return ws->CreatePolyline(points, 3, 1); });
    ws->InquirePicked(0);
    // A polyline's second count carries its arrow and fill flags.
    ws->element.second_count = 3;
    ws->element.points[1] = {150, 120};
    // Success is 0 here, while the create calls answer 1.
    ASSERT_EQ(ws->UpdatePickedElement(), 0);
    ws->InquirePicked(0);
    // The flags are read back from the drawing instead of being taken as 3, so the later check
    // compares what was stored before and after the second update.
    const int flags = ws->element.second_count;

    ws->element.points[2] = {200, 70};
    ASSERT_EQ(ws->UpdatePickedElement(), 0);
    const auto lines = elements_with_id(12);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kind, KELVO_POLYLINE);
    // The second update changes only a point, so the flags and the point moved by the first update
    // must both still be there.
    EXPECT_EQ(lines[0].second_count, flags);
    EXPECT_EQ(lines[0].points[1].y, 120.0);
    EXPECT_EQ(lines[0].points[2].x, 200.0);
    EXPECT_EQ(lines[0].points[2].y, 70.0);
}

TEST_F(ConstructTest, UnusedGroupNumberSkipsTakenGroupsAndZero) {
    // A seed whose first draw is 0; its next two draws are taken by elements, the fourth is free.
    std::uint32_t seed = 0;
    // Tries seeds from 0 upwards until one gives 0 as its first draw, so that the rejection of
    // group 0 is certain to be exercised.
    for (;; ++seed) {
        platform::random15_seed(seed);
        if (platform::random15_next() == 0)
            break;
    }
    std::vector<int> draws(4);
    // The same seed repeats the same sequence, so these four numbers are the ones
    // UnusedGroupNumber will draw later.
    platform::random15_seed(seed);
    for (int& d : draws)
        d = platform::random15_next();
    ASSERT_EQ(draws[0], 0);
    // If the fourth draw were also 0 it would be skipped too, and the expected answer would be
    // wrong.
    ASSERT_NE(draws[3], 0);
    int32_t s = -1;
    for (const int i : {1, 2}) {
        make_selected(12 + i, [&] { return ws->CreateLine(110, 100, 190, 100, 1); });
        Kelvo_pick_set_group(draws[static_cast<std::size_t>(i)], &s);
        ASSERT_EQ(s, 0);
    }
    Kelvo_pick_clear(&s);
    // Seeded again right before the call, so that draws made in the meantime cannot shift the
    // sequence. The call then rejects 0, meets two taken groups and settles on the fourth number.
    platform::random15_seed(seed);
    EXPECT_EQ(ws->UnusedGroupNumber(), draws[3]);
    EXPECT_EQ(ws->group_number, draws[3]);
    // The search for taken groups must not leave the elements it found selected.
    EXPECT_EQ(selected_count(), 0);
}

} // namespace
} // namespace model_test
