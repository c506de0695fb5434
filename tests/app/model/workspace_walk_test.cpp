// A user's round through the workspace: a drawing opened, a point snapped to its line's middle,
// the line recoloured through the element record, saved, opened again, the program ended.
#include "workspace_support.h"

namespace model_test {
namespace {

TEST_F(WorkspaceTest, OpenSnapRecolourSaveAndOpenAgain) {
    const std::string folder = start.dir.path().string() + "/";
    {
        // The drawing as another session left it: one line and a view record of its own.
        const kelvo_point line[2] = {{120.0, 100.0}, {280.0, 180.0}};
        ASSERT_EQ(Kelvo_element_new(KELVO_LINE, 2, line, 0, nullptr, nullptr, &ws->last_status), 0);
        Kelvo_pick_clear(&ws->last_status);
        ws->grid_step_x = 0.5;
        ws->grid_step_y = 2.5;
        ws->grid_shown = 1;
        ws->drawing_unit = 2;
        ASSERT_EQ(ws->SaveDrawingTo(folder, "plan.vlm"), 1);
        ASSERT_EQ(Kelvo_drawing_clear(&ws->last_status), 0);
        ws->grid_step_x = ws->grid_step_y = 20.0;
        ws->grid_shown = 0;
        ws->drawing_unit = 0;
    }
    ASSERT_EQ(ws->LoadDrawing(folder, "plan.vlm"), 1);
    EXPECT_EQ(ws->grid_step_x, 0.5);
    EXPECT_EQ(ws->drawing_unit, 2);

    // A click near the line's middle snaps onto it exactly (mode 2: middle of a line).
    kelvo_device_point click{0, 0};
    ASSERT_EQ(Kelvo_world_to_view(205.0, 139.0, &click, &ws->last_status), 0);
    kelvo_point world{0.0, 0.0};
    ASSERT_EQ(ws->PickElementAt(click, world, 2, 0), 1);
    EXPECT_DOUBLE_EQ(world.x, 200.0);
    EXPECT_DOUBLE_EQ(world.y, 140.0);
    kelvo_device_point middle{0, 0};
    Kelvo_world_to_view(200.0, 140.0, &middle, &ws->last_status);
    EXPECT_EQ(click.x, middle.x);
    EXPECT_EQ(click.y, middle.y);

    // The line picked, its colour changed in the record and written back.
    kelvo_point on_line{0.0, 0.0};
    ASSERT_EQ(ws->PickElementOfKind(3, click.x, click.y, on_line), 1);
    ws->InquirePicked(1);
    ASSERT_EQ(ws->element.kind, KELVO_LINE);
    const int colour = ws->element.line_color == 5 ? 6 : 5;
    ws->element.line_color = colour;
    ws->ChangePicked();
    Kelvo_pick_clear(&ws->last_status);

    ASSERT_EQ(ws->SaveDrawingTo(folder, "plan.vlm"), 1);
    ASSERT_EQ(Kelvo_drawing_clear(&ws->last_status), 0);
    ASSERT_EQ(ws->LoadDrawing(folder, "plan.vlm"), 1);

    ASSERT_EQ(Kelvo_pick_all(0, &ws->last_status), 0);
    ws->InquirePicked(1);
    EXPECT_EQ(ws->element.kind, KELVO_LINE);
    EXPECT_EQ(ws->element.line_color, colour);
    EXPECT_EQ(ws->grid_step_x, 0.5);
    EXPECT_EQ(ws->grid_step_y, 2.5);
    EXPECT_EQ(ws->grid_shown, 1);
    EXPECT_EQ(ws->drawing_unit, 2);
    kelvo_point snaps[4] = {};
    int32_t count = 4;
    ASSERT_EQ(Kelvo_snappoints_get(&count, snaps, &ws->last_status), 0);
    EXPECT_EQ(count, 1);

    EXPECT_EQ(ws->ExitEngine(), 1);
    ws.reset();
    EXPECT_TRUE(std::filesystem::exists(start / "LAYER.REM"));
    EXPECT_TRUE(std::filesystem::exists(start / "OBJ_PNT.DEF"));
    EXPECT_TRUE(messages.texts.empty());
}

} // namespace
} // namespace model_test
