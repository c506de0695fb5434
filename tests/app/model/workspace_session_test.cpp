// The workspace's engine session: start, stop, the fields after the start.
#include "workspace_support.h"

namespace model_test {
namespace {

TEST_F(WorkspaceTest, StartShowsTheStartDrawingsSheet) {
    EXPECT_EQ(ws->engine_started, 1);
    EXPECT_DOUBLE_EQ(ws->sheet_x_min, 100.0);
    EXPECT_DOUBLE_EQ(ws->sheet_y_max, 250.0);
    EXPECT_DOUBLE_EQ(ws->zoom_center_x, 200.0);
    EXPECT_DOUBLE_EQ(ws->zoom_center_y, 150.0);
    EXPECT_DOUBLE_EQ(ws->zoom_scale, 1.0);
    EXPECT_TRUE(messages.texts.empty());
}

} // namespace
} // namespace model_test
