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
    // The number of elements of an engine drawing, -1 when there is none; the current drawing
    // stays.
    static int count_in(int id) {
        int32_t current = 0;
        int32_t s = 0;
        Kelvo_drawing_id_get(&current, &s);
        if (Kelvo_drawing_select(id, &s) != 0)
            return -1;
        int32_t count = -1;
        Kelvo_drawing_get_element_count(&count, &s);
        Kelvo_drawing_select(current, &s);
        return count;
    }
};

} // namespace model_test
