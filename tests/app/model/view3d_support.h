// A started workspace on the drawing of walls: a wall without heights (id 1), one 2.5 high
// (id 2), an area at base 0.5 (id 3), a circle, a text and a rectangle, extents (0, 0) - (10, 10).
#pragma once

#include "workspace_support.h"

#include <filesystem>
#include <string>

namespace model_test {

class WallsTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        std::filesystem::copy_file(std::filesystem::path(VELMAR_FIXTURES) / "app" / "view3d" /
                                       "Waende3D.VLM",
                                   start / "Waende3D.VLM");
        ASSERT_EQ(ws->LoadDrawing(folder(), "Waende3D.VLM"), 1);
        ASSERT_EQ(ws->SelectDrawing(1), 1);
    }
    std::string folder() const { return start.dir.path().string() + "/"; }
};

} // namespace model_test
