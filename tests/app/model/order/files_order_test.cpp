// The engine calls of saving and loading a drawing, in order.
#include "kelvo_shim.h"
#include "workspace_support.h"

#include <string>
#include <vector>

namespace model_test {
namespace {

// Checks how a drawing is written to and read from files: the calls of saving, the splitting of
// paths, and the exchange of drawing slots on loading. The files lie in the fixture's own
// directory, and some tests save a drawing first so that there is one to load. Recording starts
// after such preparation, so the lists hold only the call under test. A load reads into a slot
// other than the edited one, which is given up only once the read has succeeded.
class FilesOrderTest : public WorkspaceTest {
protected:
    std::string folder() const { return start.dir.path().string() + "/"; }
    // Puts a text in quotes as the shim's arg() does, without escaping, so a backslash in a path
    // stays single in the log.
    std::string quoted(const std::string& text) const { return '"' + text + '"'; }
    // The recording flag is global. Stopping it here covers a test that an ASSERT left between
    // start() and stop(), which would otherwise go on recording through the base teardown.
    void TearDown() override {
        kelvo_shim::stop();
        WorkspaceTest::TearDown();
    }
};

TEST_F(FilesOrderTest, SaveWritesOneSnapPointAndTheRecordBeforeTheDrawing) {
    ws->grid_step_x = 0.126;
    ws->grid_shown = 1;
    kelvo_shim::start();
    ASSERT_EQ(ws->SaveDrawingTo(folder(), "plan.vlm"), 1);
    kelvo_shim::stop();
    // Numbers with decimals are written with two places, so the step 0.126 becomes 0.13, beside
    // the y step 20.00. The four values before them are the drawing's bounds. The record has to be
    // set before Kelvo_drawing_save so that the file contains it.
    const std::string record = "100 100.00 50.00 300.00 250.00 0.13 20.00 0 1 0";
    EXPECT_EQ(kelvo_shim::calls(),
              (std::vector<std::string>{
                  "Kelvo_snappoints_remove(*)",
                  "Kelvo_snappoints_set(1,*,*)",
                  "Kelvo_drawing_set_info(" + quoted(record) + "," + std::to_string(record.size()) +
                      ",*)",
                  "Kelvo_drawing_save(" + quoted(folder()) + ",\"plan.vlm\",1,*)",
              }));
}

TEST_F(FilesOrderTest, SavePathsSplitAtTheLastSeparator) {
    kelvo_shim::start();
    for (const char* path : {"/a/b/plan.vlm", "plan.vlm", "C:\\PLAENE\\HAUS.VLM", "/a/b/"})
        ws->SaveDrawing(path);
    kelvo_shim::stop();
    EXPECT_EQ(kelvo_shim::calls_of({"Kelvo_drawing_save"}),
              (std::vector<std::string>{
                  "Kelvo_drawing_save(\"/a/b/\",\"plan.vlm\",1,*)",
                  "Kelvo_drawing_save(" + quoted(folder()) + ",\"plan.vlm\",1,*)",
                  "Kelvo_drawing_save(\"C:\\PLAENE\\\",\"HAUS.VLM\",1,*)",
                  "Kelvo_drawing_save(\"/a/b/\",\"\",1,*)",
              }));
}

TEST_F(FilesOrderTest, LoadWithoutRecordFitsTheExtents) {
    // Saved through the engine directly, since SaveDrawingTo would put its own record into the
    // file. "Zeichnung", 9 characters long, is an info text that cannot be read as a record.
    ASSERT_EQ(Kelvo_drawing_set_info("Zeichnung", 9, &ws->last_status), 0);
    ASSERT_EQ(Kelvo_drawing_save(folder().c_str(), "plain.vlm", 1, &ws->last_status), 0);
    kelvo_shim::start();
    ASSERT_EQ(ws->LoadDrawing(folder(), "plain.vlm"), 1);
    kelvo_shim::stop();
    // The old drawing in slot 1 is unloaded only after slot 3 has been read and assigned to the
    // view. With no usable record the bounds are worked out from the elements and set anew, and
    // the grid is switched off with -1.
    EXPECT_EQ(kelvo_shim::calls(),
              (std::vector<std::string>{
                  "Kelvo_drawing_load(" + quoted(folder()) + ",\"plain.vlm\",3,*)",
                  "Kelvo_view_assign(*,*)",
                  "Kelvo_drawing_select(1,*)",
                  "Kelvo_drawing_unload(*)",
                  "Kelvo_drawing_select(3,*)",
                  "Kelvo_drawing_get_info(*,300,*,*)",
                  "Kelvo_drawing_status_get(*)",
                  "Kelvo_inquire_elemente_bounds(*,*,*)",
                  "Kelvo_pick_clear(*)",
                  "Kelvo_drawing_set_bounds(100,50,300,250,*)",
                  "Kelvo_drawing_status_set(1,*)",
                  "Kelvo_view_grid(-1,*)",
                  "Kelvo_drawing_get_element_count(*,*)",
                  "Kelvo_view_adapt(*)",
              }));
}

TEST_F(FilesOrderTest, LoadWithRecordShowsItsGrid) {
    ws->grid_shown = 1;
    ws->grid_step_x = 5.0;
    ASSERT_EQ(ws->SaveDrawingTo(folder(), "plan.vlm"), 1);
    kelvo_shim::start();
    ASSERT_EQ(ws->LoadDrawing(folder(), "plan.vlm"), 1);
    kelvo_shim::stop();
    // These four calls are expected twice, once before and once after the selection is cleared.
    // The 5 is the x step saved above and the 20 the unchanged y step.
    const std::vector<std::string> grid = {
        "Kelvo_drawing_set_grid(0,0,5,20,*)",
        "Kelvo_drawing_set_grid_color(1,*)",
        "Kelvo_drawing_set_grid_type(1,*)",
        "Kelvo_view_grid(1,*)",
    };
    std::vector<std::string> expected = {
        "Kelvo_drawing_load(" + quoted(folder()) + ",\"plan.vlm\",3,*)",
        "Kelvo_view_assign(*,*)",
        "Kelvo_drawing_select(1,*)",
        "Kelvo_drawing_unload(*)",
        "Kelvo_drawing_select(3,*)",
        "Kelvo_drawing_get_info(*,300,*,*)",
    };
    expected.insert(expected.end(), grid.begin(), grid.end());
    expected.push_back("Kelvo_pick_clear(*)");
    expected.insert(expected.end(), grid.begin(), grid.end());
    expected.insert(expected.end(),
                    {"Kelvo_drawing_get_element_count(*,*)", "Kelvo_view_adapt(*)"});
    EXPECT_EQ(kelvo_shim::calls(), expected);
}

// A file is read beside the edited drawing: a failed read drops what was read and selects the
// edited drawing again; a good one takes its place, and the next read goes to the freed slot.
TEST_F(FilesOrderTest, LoadReadsIntoTheSpareSlotAndTakesItOverOnlyWhenRead) {
    // Only plan.vlm is written; fehlt.vlm does not exist, so each attempt to load it fails.
    ASSERT_EQ(ws->SaveDrawingTo(folder(), "plan.vlm"), 1);
    kelvo_shim::start();
    EXPECT_EQ(ws->LoadDrawing(folder(), "fehlt.vlm"), 0);
    ASSERT_EQ(ws->LoadDrawing(folder(), "plan.vlm"), 1);
    EXPECT_EQ(ws->LoadDrawing(folder(), "fehlt.vlm"), 0);
    ASSERT_EQ(ws->LoadDrawing(folder(), "plan.vlm"), 1);
    kelvo_shim::stop();
    // A failed and a good read from the edited slot into the spare one.
    const auto cycle = [this](int edited, int spare) {
        const std::string e = std::to_string(edited);
        const std::string p = std::to_string(spare);
        return std::vector<std::string>{
            "Kelvo_drawing_load(" + quoted(folder()) + ",\"fehlt.vlm\"," + p + ",*)",
            "Kelvo_drawing_unload(*)",
            "Kelvo_drawing_select(" + e + ",*)",
            "Kelvo_drawing_load(" + quoted(folder()) + ",\"plan.vlm\"," + p + ",*)",
            "Kelvo_view_assign(*,*)",
            "Kelvo_drawing_select(" + e + ",*)",
            "Kelvo_drawing_unload(*)",
            "Kelvo_drawing_select(" + p + ",*)",
        };
    };
    // The first pass starts with the drawing in slot 1 and reads into 3. Its good load moves the
    // drawing to 3, so the second pass reads into 1, where the failed read must again select 3 and
    // leave the drawing as it was.
    std::vector<std::string> expected = cycle(1, 3);
    const std::vector<std::string> back = cycle(3, 1);
    expected.insert(expected.end(), back.begin(), back.end());
    EXPECT_EQ(kelvo_shim::calls_of({"Kelvo_drawing_load", "Kelvo_drawing_select",
                                    "Kelvo_drawing_unload", "Kelvo_view_assign"}),
              expected);
    // One message for each of the two failed loads; the good ones add none.
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"Fehler beim Lesen des Bildes !",
                                                        "Fehler beim Lesen des Bildes !"}));
    // Slot 1 is the edited drawing wherever the engine keeps it.
    EXPECT_EQ(ws->SelectDrawing(1), 1);
    EXPECT_EQ(ws->GetDrawingId(), 1);
}

} // namespace
} // namespace model_test
