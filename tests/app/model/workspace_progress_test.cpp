// Progress of a drawing load and the user's break of the redraw.
#include "workspace_support.h"

#include <string>
#include <vector>

namespace model_test {
namespace {

using velmar::ProgressPhase;

// Writes down every call as a word: "reading", "drawing 1000", "50", ..., "end".
class CountingSink : public velmar::ProgressSink {
public:
    void Begin(ProgressPhase phase, int total) override {
        events.push_back(phase == ProgressPhase::reading ? "reading"
                                                         : "drawing " + std::to_string(total));
    }
    void Advance(int done) override { events.push_back(std::to_string(done)); }
    void End() override { events.push_back("end"); }

    std::vector<std::string> events;
};

class WorkspaceProgressTest : public WorkspaceTest {
protected:
    static constexpr int kElements = 1000;

    // kElements horizontal lines, one below the other from y = 0 down, saved as "lines.vlm".
    void SetUp() override {
        WorkspaceTest::SetUp();
        for (int i = 0; i < kElements; ++i) {
            const kelvo_point points[2] = {{0.0, -i * 1.0}, {100.0, -i * 1.0}};
            ASSERT_EQ(
                Kelvo_element_new(KELVO_LINE, 2, points, 0, nullptr, nullptr, &ws->last_status), 0);
        }
        ASSERT_EQ(Kelvo_pick_clear(&ws->last_status), 0);
        ws->FitDrawingBounds();
        ASSERT_EQ(ws->SaveDrawingTo(folder(), "lines.vlm"), 1);
        ws->progress.SetSink(&sink);
    }
    void TearDown() override {
        if (ws != nullptr)
            ws->progress.SetSink(nullptr);
        WorkspaceTest::TearDown();
    }
    std::string folder() const { return start.dir.path().string() + "/"; }

    // The pixel under the middle of line i.
    std::uint32_t line_pixel(int i) {
        kelvo_device_point p{};
        EXPECT_EQ(Kelvo_world_to_view(50.0, -i * 1.0, &p, &ws->last_status), 0);
        return pixel(p.x, p.y);
    }

    CountingSink sink;
};

TEST_F(WorkspaceProgressTest, LoadReportsReadingThenTheDrawingInSteps) {
    ASSERT_EQ(ws->LoadDrawing(folder(), "lines.vlm"), 1);
    std::vector<std::string> expected = {"reading", "drawing 1000"};
    for (int done = 50; done <= kElements; done += 50)
        expected.push_back(std::to_string(done));
    expected.push_back("end");
    EXPECT_EQ(sink.events, expected);

    // A redraw outside a load is not reported; a failed load ends after reading.
    sink.events.clear();
    ASSERT_EQ(Kelvo_view_draw(&ws->last_status), 0);
    EXPECT_TRUE(sink.events.empty());
    EXPECT_EQ(ws->LoadDrawing(folder(), "fehlt.vlm"), 0);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"reading", "end"}));
}

TEST_F(WorkspaceProgressTest, BreakLeavesTheLaterElementsUndrawn) {
    int asked = 0;
    ws->progress.SetBreakTest([&] {
        ++asked;
        return true;
    });
    ASSERT_EQ(ws->LoadDrawing(folder(), "lines.vlm"), 1);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(messages.texts.empty());
    // The background beside the lines, the first line drawn, the last one not.
    kelvo_device_point corner{};
    ASSERT_EQ(Kelvo_world_to_view(300.0, -500.0, &corner, &ws->last_status), 0);
    const std::uint32_t background = pixel(corner.x, corner.y);
    EXPECT_NE(line_pixel(0), background);
    EXPECT_EQ(line_pixel(kElements - 10), background);

    // Without a break the whole drawing appears.
    ws->progress.SetBreakTest({});
    ws->AdaptView();
    EXPECT_NE(line_pixel(kElements - 10), background);
}

TEST_F(WorkspaceProgressTest, DestroyedWorkspaceLeavesTheEnginesSlot) {
    // The engine runs on; its next redraw must not call into the destroyed object.
    ws->progress.SetSink(nullptr);
    ws.reset();
    int32_t status = 0;
    EXPECT_EQ(Kelvo_view_draw(&status), 0);
    EXPECT_EQ(Kelvo_exit(&status), 0);
}

} // namespace
} // namespace model_test
