// The dimensioning commands: their prompts and states, the dimensions they hand to the builders,
// the markers while they run and after every way out, chains on one position, the sound row, and
// when they are enabled.
#include "point_script.h"

#include "app/model/feedback_overlay.h"

#include <QtTest/QTest>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace shell_test {
namespace {

namespace res = velmar::res;

const std::filesystem::path kShippedData =
    std::filesystem::path(VELMAR_FIXTURES) / "../../app/data";

// One dimension of the drawing: its text and the two ends of its dimension line (the first line
// of its group).
struct Dimension {
    std::string value;
    kelvo_point from{};
    kelvo_point to{};
    int parts = 0;
};

class ViewDimensionTest : public PointScriptTest {
protected:
    void SetUp() override {
        PointScriptTest::SetUp();
        std::filesystem::copy_file(kShippedData / "KREIS.VLM", start / "KREIS.VLM");
        start_view();
        add_plan(3, 400.0, 300.0);
        settle();
        velmar::CObjBemTable& d = ws().dimension_objects;
        d.SetSymbolName("KREIS.VLM");
        d.SetDrawToPoint(0);
        plain = redrawn();
    }
    // The dimensions in the drawing by group, in the order of their groups' first elements.
    std::vector<Dimension> dimensions() {
        std::map<int, Dimension> by_group;
        std::vector<int> order;
        for (const Made& m : elements(ws())) {
            if (m.group == 0)
                continue;
            Dimension& d = by_group[m.group];
            if (d.parts++ == 0)
                order.push_back(m.group);
            if (m.info.kind == KELVO_TEXT)
                d.value = m.info.text;
        }
        std::vector<Dimension> all;
        for (const int g : order)
            all.push_back(by_group[g]);
        return all;
    }
    // No marker on the window or held for the next redraw: the surface is what a full redraw
    // gives.
    void expect_no_marker() {
        EXPECT_FALSE(velmar::FeedbackOverlay::Of(view)->IsShown(velmar::kSlotWorldMarkers));
        const QImage now = surface();
        EXPECT_EQ(now, redrawn());
    }
    static std::string distance_text(double a, double b) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.2f", std::fabs(a - b));
        return buffer;
    }

    QImage plain;
};

TEST_F(ViewDimensionTest, ThreePointCommandsMakeOneDimensionPerThreePoints) {
    const int ids[] = {res::ID_STRECKE_BEMASSEN, res::ID_BEMASSUNG_VERTIKAL,
                       res::ID_BELIEBIGES_BEMASSEN};
    const QPoint a(200, 300), b(360, 300), position(280, 200);
    for (const int id : ids) {
        SCOPED_TRACE(id);
        clear_drawing();
        redrawn();
        prompts.clear();
        states.clear();
        run(id, {click(a), click(b), click(position), cancel()});
        EXPECT_EQ(prompts, (std::vector<std::string>{text(res::IDS_DIM_FIRST_POINT_PROMPT),
                                                     text(res::IDS_DIM_SECOND_POINT_PROMPT),
                                                     text(res::IDS_DIM_POSITION_PROMPT),
                                                     text(res::IDS_DIM_FIRST_POINT_PROMPT)}));
        EXPECT_EQ(states, (std::vector<int>{2, 2, 2}));
        EXPECT_EQ(view->interaction_state, 0);
        const std::vector<Dimension> made = dimensions();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].parts, 6);
        // The vertical dimension of two points on one height measures 0.
        const kelvo_point wa = world(a.x(), a.y());
        const kelvo_point wb = world(b.x(), b.y());
        EXPECT_EQ(made[0].value, id == res::ID_BEMASSUNG_VERTIKAL ? distance_text(wa.y, wb.y)
                                                                  : distance_text(wa.x, wb.x));
        expect_no_marker();
    }
}

// Cancelling the second point takes the first marker away and asks for the first point again;
// cancelling the position takes both away.
TEST_F(ViewDimensionTest, CancelsStartAgainWithoutMarkers) {
    const QPoint a(200, 200), b(260, 180);
    std::vector<std::pair<bool, bool>> marked; // at a, at b
    const auto look = [&] {
        marked.emplace_back(differs(surface(), plain, a), differs(surface(), plain, b));
    };
    run(res::ID_STRECKE_BEMASSEN, {click(a), check(look), cancel(), check(look), click(a), click(b),
                                   check(look), cancel(), check(look), cancel()});
    EXPECT_EQ(prompts,
              (std::vector<std::string>{
                  text(res::IDS_DIM_FIRST_POINT_PROMPT), text(res::IDS_DIM_SECOND_POINT_PROMPT),
                  text(res::IDS_DIM_FIRST_POINT_PROMPT), text(res::IDS_DIM_SECOND_POINT_PROMPT),
                  text(res::IDS_DIM_POSITION_PROMPT), text(res::IDS_DIM_FIRST_POINT_PROMPT)}));
    using P = std::pair<bool, bool>;
    EXPECT_EQ(marked,
              (std::vector<P>{{true, false}, {false, false}, {true, true}, {false, false}}));
    EXPECT_EQ(view->interaction_state, 0);
    EXPECT_TRUE(dimensions().empty());
    EXPECT_EQ(surface(), plain);
}

// A chain: the position, then 0, 10, 25, 40 along one line give 0-10, 10-25 and 25-40 on one
// dimension line; while it runs the position and each later chain point are marked.
TEST_F(ViewDimensionTest, AChainSharesItsPositionAndGoesOnFromEachSecondPoint) {
    const QPoint position(150, 150);
    const int xs[] = {100, 200, 325, 450};
    const int y = 300;
    QImage during;
    run(res::ID_KETTENBEMASSUNG_HORIZONTAL,
        {click(position), click({xs[0], y}), click({xs[1], y}), click({xs[2], y}),
         click({xs[3], y}), check([&] { during = surface(); }), cancel()});
    EXPECT_EQ(prompts,
              (std::vector<std::string>{
                  text(res::IDS_DIM_POSITION_PROMPT), text(res::IDS_DIM_FIRST_POINT_PROMPT),
                  text(res::IDS_DIM_SECOND_POINT_PROMPT), text(res::IDS_DIM_SECOND_POINT_PROMPT),
                  text(res::IDS_DIM_SECOND_POINT_PROMPT), text(res::IDS_DIM_SECOND_POINT_PROMPT)}));
    EXPECT_EQ(view->interaction_state, 0);
    const std::vector<Dimension> made = dimensions();
    ASSERT_EQ(made.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const double from = world(xs[i], y).x;
        const double to = world(xs[i + 1], y).x;
        EXPECT_EQ(made[i].value, distance_text(from, to)) << i;
        EXPECT_EQ(made[i].parts, 6) << i;
    }
    expect_no_marker();
    // What the running chain showed beyond its dimensions: markers at the position and at the
    // chain points 10 and 25.
    const QImage after = surface();
    EXPECT_TRUE(differs(during, after, position));
    EXPECT_FALSE(differs(during, after, {xs[0], y}));
    EXPECT_TRUE(differs(during, after, {xs[1], y}));
    EXPECT_TRUE(differs(during, after, {xs[2], y}));
    EXPECT_FALSE(differs(during, after, {xs[3], y}));
}

// A chain cancelled at any of its first three points creates nothing and leaves no marker.
TEST_F(ViewDimensionTest, AChainCancelledBeforeItsFirstDimensionCreatesNothing) {
    for (int given = 0; given < 3; ++given) {
        SCOPED_TRACE(given);
        std::vector<std::function<void()>> steps;
        for (int i = 0; i < given; ++i)
            steps.push_back(click({150 + 80 * i, 250}));
        steps.push_back(cancel());
        run(res::ID_KETTENBEMASSUNG_VERTIKAL, steps);
        EXPECT_EQ(view->interaction_state, 0);
        EXPECT_TRUE(dimensions().empty());
        EXPECT_EQ(surface(), plain);
        expect_no_marker();
    }
}

TEST_F(ViewDimensionTest, TheSoundRowChangesNothing) {
    const int before = element_count();
    EXPECT_TRUE(view->OnCmdMsg(res::ID_KREIS_BEMASSEN, nullptr));
    settle();
    EXPECT_EQ(view->interaction_state, 0);
    EXPECT_EQ(element_count(), before);
    EXPECT_EQ(surface(), plain);
}

// Enabled while the engine runs and no loop does.
TEST_F(ViewDimensionTest, EnabledWhileTheEngineRunsAndNoLoopDoes) {
    const int ids[] = {32910, 32917, 32918, 32919, 32920, 32911};
    for (const int id : ids)
        EXPECT_TRUE(enabled(id)) << id;
    std::vector<int> on_inside;
    run(res::ID_KETTENBEMASSUNG_HORIZONTAL, {check([&] {
                                                 for (const int id : ids)
                                                     if (enabled(id))
                                                         on_inside.push_back(id);
                                             }),
                                             cancel()});
    EXPECT_TRUE(on_inside.empty());
    ws().engine_started = 0;
    for (const int id : ids)
        EXPECT_FALSE(enabled(id)) << id;
    ws().engine_started = 1;
}

} // namespace
} // namespace shell_test
