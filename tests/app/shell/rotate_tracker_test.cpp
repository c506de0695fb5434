// Turning the selection with the cursor: the turn follows the cursor's direction across the
// zero direction, and the end turns the selection back to where it started.
#include "view_support.h"

#include "app/model/plane_geometry.h"

#include <cmath>
#include <vector>

namespace shell_test {
namespace {

constexpr uint32_t kLine = 1;
constexpr uint32_t kText = 2;

class RotateTrackerTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        start_view();
        int32_t s = -1;
        const kelvo_point line[2] = {{120.0, 130.0}, {180.0, 160.0}};
        ASSERT_EQ(Kelvo_element_new(KELVO_LINE, 2, line, 0, nullptr, &kLine, &s), 0);
        const double place[5] = {140.0, 110.0, 0.5, 1.0, 11.0};
        ASSERT_EQ(Kelvo_element_new(KELVO_TEXT, 0, place, 4, "Haus", &kText, &s), 0);
        ASSERT_EQ(Kelvo_pick_clear(&s), 0);
        ws().SetDrawingBounds(0.0, 0.0, 300.0, 300.0);
        ASSERT_EQ(ws().ZoomAll(1), 1);
    }
    // The element's points as the engine reports them.
    std::vector<kelvo_point> points_of(uint32_t id) {
        int32_t s = -1;
        Kelvo_pick_clear(&s);
        EXPECT_EQ(Kelvo_pick_id(id, 0, &s), 0);
        ws().InquirePicked(0);
        return {ws().element.points.begin(),
                ws().element.points.begin() + ws().element.point_count};
    }
    static void select(std::initializer_list<uint32_t> ids) {
        int32_t s = -1;
        Kelvo_pick_clear(&s);
        for (const uint32_t id : ids)
            ASSERT_EQ(Kelvo_pick_id(id, 0, &s), 0);
    }
    // The window point in the direction (degrees) at 60 units from the centre.
    static QPoint towards(double cx, double cy, double angle) {
        const double r = velmar::geometry::DegToRad(angle);
        const kelvo_device_point p = device(cx + 60.0 * std::cos(r), cy + 60.0 * std::sin(r));
        return {p.x, p.y};
    }
};

TEST_F(RotateTrackerTest, EndTurnsTheSelectionBackAfterManyTurnsAcrossZero) {
    struct Case {
        const char* name;
        std::initializer_list<uint32_t> selection;
        double start_angle; // of the first selected element
    };
    const Case cases[] = {
        {"line", {kLine}, velmar::geometry::DirectionAngle(120.0, 130.0, 180.0, 160.0)},
        {"text", {kText}, velmar::geometry::RadToDeg(0.5)},
        // The element picked last comes first in the selection.
        {"text and line",
         {kText, kLine},
         velmar::geometry::DirectionAngle(120.0, 130.0, 180.0, 160.0)},
    };
    const double cx = 150.0;
    const double cy = 140.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<kelvo_point> line_before = points_of(kLine);
        const std::vector<kelvo_point> text_before = points_of(kText);
        select(c.selection);
        velmar::CRotateTracker& tracker = view->rotate_tracker;
        tracker.Begin(cx, cy);
        EXPECT_NEAR(tracker.StartAngle(), c.start_angle, 1e-9);
        EXPECT_EQ(tracker.Angle(), tracker.StartAngle());
        // Back and forth across the zero direction, with whole turns in between.
        for (int i = 0; i < 1000; ++i) {
            const double angle = 400.0 * std::sin(i * 0.037) - 20.0;
            const QPoint p = towards(cx, cy, angle);
            tracker.Track(p.x(), p.y());
            ASSERT_EQ(ws().last_status, 0) << "track " << i;
            const kelvo_point w = world(p.x(), p.y());
            ASSERT_DOUBLE_EQ(tracker.Angle(), velmar::geometry::DirectionAngle(cx, cy, w.x, w.y));
        }
        tracker.End();
        EXPECT_EQ(ws().last_status, 0);
        const std::vector<kelvo_point> line_after = points_of(kLine);
        const std::vector<kelvo_point> text_after = points_of(kText);
        ASSERT_NO_FATAL_FAILURE(expect_points(line_after, line_before, 1e-9));
        // The text's place and its angle, which the engine keeps in single precision.
        ASSERT_GE(text_after.size(), 2u);
        EXPECT_NEAR(text_after[0].x, text_before[0].x, 1e-9);
        EXPECT_NEAR(text_after[0].y, text_before[0].y, 1e-9);
        EXPECT_NEAR(std::remainder(text_after[1].x - text_before[1].x, 2 * M_PI), 0.0, 1e-5);
    }
}

TEST_F(RotateTrackerTest, TheSelectionFollowsTheCursorAndIsHiddenInTheDrawing) {
    select({kLine});
    velmar::CRotateTracker& tracker = view->rotate_tracker;
    tracker.Begin(120.0, 130.0); // about the line's first point
    const QPoint p = towards(120.0, 130.0, 200.0);
    tracker.Track(p.x(), p.y());
    const kelvo_point w = world(p.x(), p.y());
    const double a = velmar::geometry::DirectionAngle(120.0, 130.0, w.x, w.y);
    const std::vector<kelvo_point> turned = points_of(kLine);
    // Degrees become radians with pi as 3.1415926: the turn falls short by some 1e-8 of it.
    EXPECT_NEAR(
        velmar::geometry::DirectionAngle(turned[0].x, turned[0].y, turned[1].x, turned[1].y), a,
        1e-5);
    // While the turn lasts the selection is drawn only as the moving image: a redraw of the
    // drawing leaves it out, and the end shows it again.
    ASSERT_EQ(ws().UpdateView(), 1);
    const kelvo_device_point tip =
        device((turned[0].x + turned[1].x) / 2, (turned[0].y + turned[1].y) / 2);
    const std::uint32_t background = pixel(5, 5);
    EXPECT_EQ(pixel(tip.x, tip.y), background);
    select({kLine});
    tracker.End();
    ASSERT_EQ(ws().UpdateView(), 1);
    const std::vector<kelvo_point> back = points_of(kLine);
    const kelvo_device_point mid = device((back[0].x + back[1].x) / 2, (back[0].y + back[1].y) / 2);
    EXPECT_NE(pixel(mid.x, mid.y), background);
}

} // namespace
} // namespace shell_test
