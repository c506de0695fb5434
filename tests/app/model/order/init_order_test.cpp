// The engine calls of the workspace's engine start, in their order.
#include "kelvo_shim.h"
#include "workspace_support.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/model/file_path.h"

namespace model_test {
namespace {

using Calls = std::vector<std::string>;

// Records how a workspace starts the engine. The fixture has already started one, so a test of a
// fresh start must first end that and replace ws. The tests differ in what was running before:
// nothing, this same workspace, or an engine started without it.
class InitOrderTest : public WorkspaceTest {
protected:
    // The start of a fresh workspace after the fixture's own has been stopped.
    Calls record_start(int expected) {
        // The old workspace is shut down and replaced before recording begins, so none of its
        // closing calls reach the log. The checks are EXPECT because ASSERT needs a function
        // returning void.
        EXPECT_EQ(ws->ExitEngine(), 1);
        ws = std::make_unique<velmar::CDrawingWorkspace>();
        kelvo_shim::start();
        EXPECT_EQ(ws->InitEngine(handle(), nullptr), expected);
        kelvo_shim::stop();
        return kelvo_shim::calls();
    }
    static std::string start_folder() {
        std::string folder;
        velmar::CurrentDirWithSlash(&folder);
        return folder;
    }
};

TEST_F(InitOrderTest, StartCallsTheEngineInItsOrder) {
    // A copy of the log, so the progress call can be erased from it below.
    Calls calls = record_start(1);
    // The progress slot is the workspace's own addition: once, after the engine started.
    const auto progress = std::find_if(calls.begin(), calls.end(), [](const std::string& c) {
        // Compared by prefix, as only the slot number 0 matters here.
        return c.starts_with("Kelvo_cb_set(0,");
    });
    // Fatal because erasing end() is undefined. The index must be above 0, since Kelvo_init has to
    // come first, and after the erase no other callback call may be left.
    ASSERT_NE(progress, calls.end());
    EXPECT_GT(progress - calls.begin(), 0);
    calls.erase(progress);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.starts_with("Kelvo_cb_set"); }),
              0);

    const std::string start = start_folder();
    const std::string folder = kelvo_shim::arg(start.c_str());
    // Both drawings are loaded and given a view before the grid is set up, and the final select
    // makes drawing 1 the current one.
    EXPECT_EQ(calls,
              (Calls{
                  "Kelvo_init(" + kelvo_shim::arg((start + "INIT\\CONFIG").c_str()) + ",1,*)",
                  "Kelvo_drawing_load(" + folder + ",\"dummy\",1,*)",
                  "Kelvo_view_form(*,*)",
                  "Kelvo_view_assign(*,*)",
                  "Kelvo_drawing_load(" + folder + ",\"dummy\",2,*)",
                  "Kelvo_view_form(*,*)",
                  "Kelvo_view_assign(*,*)",
                  "Kelvo_pick_set_highlight(1,*)",
                  "Kelvo_hl_color_set(7,*)",
                  "Kelvo_hl_type_set(1,*)",
                  "Kelvo_drawing_get_bounds(*,*,*)",
                  "Kelvo_drawing_set_grid_limit(1000,*)",
                  "Kelvo_drawing_set_grid(0,0,20,20,*)",
                  "Kelvo_drawing_set_grid_color(1,*)",
                  "Kelvo_drawing_set_grid_type(1,*)",
                  "Kelvo_drawing_select(1,*)",
              }));
}

// The fixture's SetUp made the first start, so this InitEngine only answers 1.
TEST_F(InitOrderTest, SecondStartCallsNothing) {
    kelvo_shim::start();
    EXPECT_EQ(ws->InitEngine(handle(), nullptr), 1);
    kelvo_shim::stop();
    EXPECT_TRUE(kelvo_shim::calls().empty());
}

TEST_F(InitOrderTest, EngineStartedBeforeCallsOnlyInit) {
    ASSERT_EQ(ws->ExitEngine(), 1);
    const std::string config = start_folder() + "INIT\\CONFIG";
    ASSERT_EQ(Kelvo_init(config.c_str(), KELVO_INIT_WINDOW, nullptr), 0);
    // A new workspace has no record of the start made above, so it still calls Kelvo_init, but
    // then leaves out drawings, highlighting and grid.
    ws = std::make_unique<velmar::CDrawingWorkspace>();
    kelvo_shim::start();
    EXPECT_EQ(ws->InitEngine(handle(), nullptr), 1);
    kelvo_shim::stop();
    EXPECT_EQ(kelvo_shim::calls(),
              (Calls{"Kelvo_init(" + kelvo_shim::arg(config.c_str()) + ",1,*)"}));
    EXPECT_EQ(ws->engine_started, 1);
}

} // namespace
} // namespace model_test
