// Drawing files through the workspace: the view record saved and read back, drawings without a
// record, failed loads and saves, the drawing slots and the grid.
#include "workspace_support.h"

#include "include/mtl10.h"

#include "app/model/save_failure.h"

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

namespace model_test {
namespace {

using velmar::CDrawingWorkspace;

// Sends drawings through save and load in the start directory and compares the workspace's fields,
// the engine's state and the messages. A typical test sets the fields, saves, overwrites them with
// other values and loads, so a field that the load leaves alone is noticed. save_with_info goes
// round the workspace to give a file an info text that the workspace would not write. The last
// tests cover the drawing slots and the snapping to the grid, which need no file contents.
class WorkspaceFilesTest : public WorkspaceTest {
protected:
    // The start directory as the engine is given folders: with a trailing separator.
    std::string folder() const { return start.dir.path().string() + "/"; }

    static void add_line(double x1, double y1, double x2, double y2) {
        const kelvo_point points[2] = {{x1, y1}, {x2, y2}};
        int32_t status = 0;
        ASSERT_EQ(Kelvo_element_new(KELVO_LINE, 2, points, 0, nullptr, nullptr, &status), 0);
        // Drops any selection left by the new element, so the tests go on with nothing picked.
        ASSERT_EQ(Kelvo_pick_clear(&status), 0);
    }

    // Saves drawing 1 as it is, with the given info text, past the workspace.
    void save_with_info(const std::string& file, const std::string& info) {
        int32_t status = 0;
        // The length is passed along with the text, so an empty info text is a valid case too.
        ASSERT_EQ(Kelvo_drawing_set_info(info.data(), static_cast<int32_t>(info.size()), &status),
                  0);
        ASSERT_EQ(Kelvo_drawing_save(folder().c_str(), file.c_str(), 1, &status), 0);
    }

    // The string is built from the returned length, not from a terminator. An engine error also
    // gives an empty string, so a comparison with a full record fails in that case.
    std::string info_text() const {
        char buffer[400] = {};
        int32_t length = 0;
        int32_t status = 0;
        Kelvo_drawing_get_info(buffer, sizeof buffer, &length, &status);
        return status == 0 ? std::string(buffer, static_cast<std::size_t>(length)) : "";
    }

    // The fields a load may change.
    struct Fields {
        // In the order x min, y min, x max, y max, the same as in the saved record.
        double sheet[4];
        double step_x, step_y;
        int snap, shown, unit;
        // Compares the doubles exactly. This works because the expected values are literals with
        // at most two decimals, which is what the record stores.
        bool operator==(const Fields&) const = default;
    };
    Fields fields() const {
        return {{ws->sheet_x_min, ws->sheet_y_min, ws->sheet_x_max, ws->sheet_y_max},
                ws->grid_step_x,
                ws->grid_step_y,
                ws->grid_snap,
                ws->grid_shown,
                ws->drawing_unit};
    }
    // Assigns the members only; the engine hears nothing of it until a save or another workspace
    // call.
    void set_fields(const Fields& f) {
        ws->sheet_x_min = f.sheet[0];
        ws->sheet_y_min = f.sheet[1];
        ws->sheet_x_max = f.sheet[2];
        ws->sheet_y_max = f.sheet[3];
        ws->grid_step_x = f.step_x;
        ws->grid_step_y = f.step_y;
        ws->grid_snap = f.snap;
        ws->grid_shown = f.shown;
        ws->drawing_unit = f.unit;
    }
};

TEST_F(WorkspaceFilesTest, SaveAndLoadKeepTheRecordAndOneSnapPoint) {
    add_line(0, 0, 50, 20);
    // The step 0.126 has one decimal more than the record keeps: it is written as 0.13 and must
    // come back as 0.13.
    set_fields({{-10.0, -20.0, 500.0, 400.0}, 0.126, 5.0, 1, 1, 2});
    const kelvo_point snaps[3] = {{1, 1}, {2, 2}, {3, 3}};
    ASSERT_EQ(Kelvo_snappoints_set(3, snaps, &ws->last_status), 0);

    ASSERT_EQ(ws->SaveDrawingTo(folder(), "plan.vlm"), 1);
    // After the leading 100 come the four sheet limits and the two grid steps with two decimals,
    // then the two grid flags and, last, the unit.
    EXPECT_EQ(info_text(), "100 -10.00 -20.00 500.00 400.00 0.13 5.00 1 1 2");

    // Every field gets a value different from the saved one, so a match after the load can only
    // come from the record.
    set_fields({{0, 0, 1, 1}, 20.0, 20.0, 0, 0, 0});
    ASSERT_EQ(ws->LoadDrawing(folder(), "plan.vlm"), 1);
    EXPECT_EQ(fields(), (Fields{{-10.0, -20.0, 500.0, 400.0}, 0.13, 5.0, 1, 1, 2}));
    // The zoom centre is the middle of the loaded sheet: (-10 + 500) / 2 = 245 and (-20 + 400) / 2
    // = 190.
    EXPECT_DOUBLE_EQ(ws->zoom_center_x, 245.0);
    EXPECT_DOUBLE_EQ(ws->zoom_center_y, 190.0);
    EXPECT_EQ(ws->zoom_scale, 1.0);

    kelvo_point points[8] = {};
    // Goes in as the room in the array and comes back as the number of points. The three points
    // set before the save are replaced by a single one at the origin.
    int32_t count = 8;
    ASSERT_EQ(Kelvo_snappoints_get(&count, points, &ws->last_status), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(points[0].x, 0.0);
    EXPECT_EQ(points[0].y, 0.0);

    // Saved again without a change: the same record.
    ASSERT_EQ(ws->SaveDrawing(folder() + "again.vlm"), 1);
    EXPECT_EQ(model_test::read_bytes(start / "again.vlm").empty(), false);
    EXPECT_EQ(info_text(), "100 -10.00 -20.00 500.00 400.00 0.13 5.00 1 1 2");
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(WorkspaceFilesTest, ConvertedDxfLoadsWithDefaultGridAndFittedExtents) {
    const std::filesystem::path dir = start.dir.path();
    // The converter's tables are copied next to the drawing, because the names set below all point
    // into the start directory.
    for (const char* name : {"dxfcol.txt", "dxfline.txt", "dxffonts.txt", "dxfascii.txt"})
        std::filesystem::copy_file(std::filesystem::path(VELMAR_FIXTURES) / "converter" / name,
                                   dir / name);
    // The line runs from (-20, 5) to (80, 45). The circle spans 40 to 60 in x and 10 to 30 in y,
    // inside the line's extents, so the line alone decides the fitted sheet.
    write_bytes(dir / "small.dxf", "0\nSECTION\n2\nENTITIES\n"
                                   "0\nLINE\n8\n0\n10\n-20.0\n20\n5.0\n11\n80.0\n21\n45.0\n"
                                   "0\nCIRCLE\n8\n0\n10\n50.0\n20\n20.0\n40\n10.0\n"
                                   "0\nENDSEC\n0\nEOF\n");
    ASSERT_EQ(mtlDxfInit(), MTL_DXF_OK);
    // Only the first pair spells out its type; the other entries are converted to it.
    for (auto [set, name] : {std::pair{&mtlDxfSetProtocolFileName, "dxfprot.txt"},
                             {&mtlDxfSetScratchFileName, "dxfscr.dat"},
                             {&mtlDxfSetColorFileName, "dxfcol.txt"},
                             {&mtlDxfSetLineFileName, "dxfline.txt"},
                             {&mtlDxfSetConfigFileName, "INIT/CONFIG"},
                             {&mtlDxfSetFontFileName, "dxffonts.txt"},
                             {&mtlDxfSetAsciiFileName, "dxfascii.txt"}})
        ASSERT_EQ(set((dir / name).c_str()), MTL_DXF_OK);
    ASSERT_EQ(mtlDxfSetLayerFileName((dir / "dxflayer.txt").c_str()), MTL_DXF_OK);
    // The name goes in without its .dxf ending, and as a named string because the converter takes
    // a pointer to writable characters.
    std::string dxf = (dir / "small").string();
    // Warnings are accepted; only a result above them stops the test.
    ASSERT_LE(mtlDxfToKlv(dxf.data(), (dir / "@@VELMAR.VLM").c_str()), MTL_DXF_WARNINGS);

    // Steps, sheet and grid display differ from what the load must produce, while snap and unit
    // are set to values that must survive it.
    set_fields({{1, 2, 3, 4}, 25.0, 30.0, 1, 1, 1});
    ASSERT_EQ(ws->LoadDrawing(folder(), "@@VELMAR.VLM"), 1);
    EXPECT_EQ(ws->grid_step_x, 10.0);
    EXPECT_EQ(ws->grid_step_y, 10.0);
    EXPECT_EQ(ws->grid_shown, 0);
    EXPECT_EQ(ws->grid_snap, 1); // kept
    EXPECT_EQ(ws->drawing_unit, 1);
    EXPECT_NEAR(ws->sheet_x_min, -20.0, 1e-9);
    EXPECT_NEAR(ws->sheet_y_min, 5.0, 1e-9);
    EXPECT_NEAR(ws->sheet_x_max, 80.0, 1e-9);
    EXPECT_NEAR(ws->sheet_y_max, 45.0, 1e-9);
    // The middle of the fitted sheet: (-20 + 80) / 2 = 30 and (5 + 45) / 2 = 25.
    EXPECT_NEAR(ws->zoom_center_x, 30.0, 1e-9);
    EXPECT_NEAR(ws->zoom_center_y, 25.0, 1e-9);
    kelvo_point low{}, high{};
    ASSERT_EQ(Kelvo_drawing_get_bounds(&low, &high, &ws->last_status), 0);
    EXPECT_NEAR(low.x, -20.0, 1e-9);
    EXPECT_NEAR(high.y, 45.0, 1e-9);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(WorkspaceFilesTest, DrawingsWithoutAValidRecordGetTheDefaults) {
    // Without elements the previous extents stay; the same for every text that is no record.
    const std::string cases[] = {"", "kein Datensatz", "100 0 0 1 1 0 10 0 1 0",
                                 "99 0.00 0.00 1.00 1.00 10.00 10.00 0 1 0", std::string(300, '1')};
    int n = 0;
    for (const std::string& info : cases) {
        SCOPED_TRACE(info);
        // An empty drawing has no extents to fit the sheet to, so the limits set below must stay.
        ASSERT_EQ(Kelvo_drawing_clear(&ws->last_status), 0);
        const std::string file = "empty" + std::to_string(n++) + ".vlm";
        save_with_info(file, info);
        set_fields({{1, 2, 3, 4}, 25.0, 30.0, 1, 1, 2});
        ASSERT_EQ(ws->LoadDrawing(folder(), file), 1);
        // Only the steps (10) and the grid display (off) fall back to defaults; sheet, snap and
        // unit keep their values. The zoom centre still follows the sheet: (1 + 3) / 2 = 2 and (2
        // + 4) / 2 = 3.
        EXPECT_EQ(fields(), (Fields{{1, 2, 3, 4}, 10.0, 10.0, 1, 0, 2}));
        EXPECT_EQ(ws->zoom_center_x, 2.0);
        EXPECT_EQ(ws->zoom_center_y, 3.0);
        // Fitting the sheet is no change of the drawing: closing it asks nothing.
        int32_t change = -1;
        Kelvo_drawing_status_get(&change);
        EXPECT_EQ(change, 0);
    }
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(WorkspaceFilesTest, MissingSymbolIsReportedAndTheDrawingLoads) {
    add_line(0, 0, 10, 10);
    ASSERT_EQ(ws->SaveDrawingTo(folder(), "part.vlm"), 1);
    const std::string part = folder() + "gone.vlm";
    // The symbol refers to a copy, which can be deleted later without touching part.vlm.
    std::filesystem::copy_file(start / "part.vlm", start / "gone.vlm");
    const kelvo_point at{40, 40};
    ASSERT_EQ(Kelvo_element_new(KELVO_PICTURE, 1, &at, static_cast<int16_t>(part.size()),
                                part.c_str(), nullptr, &ws->last_status),
              0);
    ASSERT_EQ(ws->SaveDrawingTo(folder(), "with_symbol.vlm"), 1);
    // Removed only after the save, so the saved drawing refers to a file that no longer exists.
    std::filesystem::remove(start / "gone.vlm");

    ASSERT_EQ(ws->LoadDrawing(folder(), "with_symbol.vlm"), 1);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Symbole nicht gefunden !"});
    // The step of 20 comes from the saved record; a drawing without a valid record would have set
    // 10.
    EXPECT_EQ(ws->grid_step_x, 20.0); // the record was read
}

TEST_F(WorkspaceFilesTest, MissingFileIsReportedAndChangesNothing) {
    // Values that neither a record nor the defaults would produce together, so any field touched
    // by the failed load shows.
    set_fields({{1, 2, 3, 4}, 25.0, 30.0, 1, 1, 2});
    ws->zoom_center_x = 7.0;
    EXPECT_EQ(ws->LoadDrawing(folder(), "nicht_da.vlm"), 0);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Fehler beim Lesen des Bildes !"});
    EXPECT_EQ(fields(), (Fields{{1, 2, 3, 4}, 25.0, 30.0, 1, 1, 2}));
    EXPECT_EQ(ws->zoom_center_x, 7.0);
}

// A failed save names the file and the reason with the engine's code.
TEST_F(WorkspaceFilesTest, FailedSaveNamesTheFileAndTheReason) {
    EXPECT_EQ(ws->SaveDrawingTo(folder() + "kein/ordner/", "plan.vlm"), 0);
    EXPECT_EQ(messages.texts,
              std::vector<std::string>{"Fehler beim Speichern des Bildes !\n" + folder() +
                                       "kein/ordner/plan.vlm\nDer Ordner existiert nicht. CODE:3"});
    // The same target as one whole path must fail in the same way and add a second message.
    EXPECT_EQ(ws->SaveDrawing(folder() + "kein/ordner/plan.vlm"), 0);
    EXPECT_EQ(messages.texts.size(), 2u);
    // A failed save must not create the missing folders.
    EXPECT_FALSE(std::filesystem::exists(start / "kein"));

    ASSERT_EQ(ws->SaveDrawingTo(folder(), "fest.vlm"), 1);
    // Takes away the write permission for everybody. The refusal needs a user bound by file
    // permissions, which root is not. The engine's code is 3 as for the missing folder, so only
    // the sentence tells the two apart.
    std::filesystem::permissions(start / "fest.vlm", std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::group_read |
                                                         std::filesystem::perms::others_read);
    EXPECT_EQ(ws->SaveDrawingTo(folder(), "fest.vlm"), 0);
    EXPECT_EQ(messages.texts.back(),
              "Fehler beim Speichern des Bildes !\n" + folder() +
                  "fest.vlm\nKeine Berechtigung zum Schreiben: die Datei oder der Ordner ist "
                  "schreibgeschützt. CODE:3");
}

TEST(SaveFailureReason, NamesWhatTheUserCanDo) {
    // A full disk and an exhausted quota share one sentence. EMFILE has none of its own and gets
    // the general one with the error number, which is 24 on Linux.
    const std::vector<std::pair<int, std::string>> cases = {
        {ENOSPC, "Der Datenträger ist voll."},
        {EDQUOT, "Der Datenträger ist voll."},
        {EROFS, "Der Datenträger ist schreibgeschützt."},
        {ENOTDIR, "Der Ordner existiert nicht."},
        {EISDIR, "Unter diesem Namen steht ein Ordner."},
        {ELOOP, "Die Verknüpfung führt zu keiner Datei."},
        {EMFILE, "Die Datei konnte nicht geschrieben werden (Fehler 24)."},
    };
    for (const auto& [error, text] : cases)
        EXPECT_EQ(velmar::SaveFailureReason(error).toStdString(), text) << error;
}

TEST_F(WorkspaceFilesTest, RefusedRecordIsReportedAndTheSaveStillRuns) {
    // Without a current drawing the engine refuses both, each with its own message.
    ASSERT_EQ(Kelvo_drawing_unload(&ws->last_status), 0);
    // The record is written first and fails, yet the save is still tried, hence two messages in
    // this order. With code 1 the message carries neither the file name nor a reason, unlike the
    // code 3 messages above.
    EXPECT_EQ(ws->SaveDrawingTo(folder(), "plan.vlm"), 0);
    EXPECT_EQ(messages.texts, (std::vector<std::string>{
                                  "Speichern der Bild-Info mißlungen ! CODE:1",
                                  "Fehler beim Speichern des Bildes ! CODE:1",
                              }));
}

TEST_F(WorkspaceFilesTest, SaveDrawingTakesRelativePathsFromTheStartDirectory) {
    // The path splits at the last separator of either kind; a relative one lands in the start
    // directory whatever the working directory.
    std::filesystem::create_directory(start / "PLAENE");
    // No separator at all: the whole text is the file name and the folder is empty.
    ASSERT_EQ(ws->SaveDrawing("plan.vlm"), 1);
    ASSERT_EQ(ws->SaveDrawing("PLAENE\\HAUS.VLM"), 1);
    ASSERT_EQ(ws->SaveDrawing("PLAENE/dach.vlm"), 1);
    EXPECT_TRUE(std::filesystem::exists(start / "plan.vlm"));
    EXPECT_TRUE(std::filesystem::exists(start / "PLAENE" / "HAUS.VLM"));
    EXPECT_TRUE(std::filesystem::exists(start / "PLAENE" / "dach.vlm"));
    // Loading follows the same rule: an empty folder means the start directory, and a backslash
    // works as a separator.
    EXPECT_EQ(ws->LoadDrawing("", "plan.vlm"), 1);
    EXPECT_EQ(ws->LoadDrawing("PLAENE\\", "HAUS.VLM"), 1);
    EXPECT_TRUE(messages.texts.empty());
    // A trailing separator leaves no file name: the engine refuses it.
    EXPECT_EQ(ws->SaveDrawing(folder() + "PLAENE/"), 0);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Fehler beim Speichern des Bildes !\n" + folder() +
                                     "PLAENE/\nUnter diesem Namen steht ein Ordner. CODE:3");
}

TEST_F(WorkspaceFilesTest, DrawingSlots) {
    EXPECT_EQ(ws->SelectDrawing(2), 1);
    EXPECT_EQ(ws->current_drawing_id, 2);
    // A wrong number is planted in the member; GetDrawingId must return the engine's 2 and put the
    // member right.
    ws->current_drawing_id = 5;
    EXPECT_EQ(ws->GetDrawingId(), 2);
    EXPECT_EQ(ws->current_drawing_id, 2);
    // A refused slot leaves the current drawing as it was.
    EXPECT_EQ(ws->SelectDrawing(7), 0);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"(interner Fehler) Select Drawing CODE:1"});
    EXPECT_EQ(ws->current_drawing_id, 2);
    // A load goes into drawing 1 and makes it current, read or not.
    messages.texts.clear();
    EXPECT_EQ(ws->LoadDrawing(folder(), "nicht_da.vlm"), 0);
    EXPECT_EQ(ws->current_drawing_id, 1);
    EXPECT_EQ(ws->GetDrawingId(), 1);

    messages.texts.clear();
    // A workspace that was never started refuses the call with 0 and, unlike the refusal above,
    // without a message.
    CDrawingWorkspace idle;
    EXPECT_EQ(idle.SelectDrawing(1), 0);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(WorkspaceFilesTest, GridPointsAndTheSnappedCursor) {
    ws->SetDrawingBounds(-100, -100, 100, 100);
    kelvo_device_point device{};
    ASSERT_EQ(Kelvo_world_to_view(14.9, -5.1, &device, &ws->last_status), 0);
    kelvo_point exact{};
    // A pixel covers a small area, so the world point is read back from it. This exact point, not
    // (14.9, -5.1), is what an unsnapped result must equal.
    ASSERT_EQ(Kelvo_view_to_world(device.x, device.y, &exact, &ws->last_status), 0);
    ASSERT_NEAR(exact.x, 14.9, 1.0);

    ws->grid_step_x = ws->grid_step_y = 10.0;
    kelvo_point world{};
    // Divided by the step of 10, the point is at about 1.49 and -0.51, which become 1 and -1.
    // Cutting towards zero would put y on 0 instead of -10.
    ws->GridPointAt(device.x, device.y, world);
    EXPECT_EQ(world.x, 10.0);
    EXPECT_EQ(world.y, -10.0);
    // A step that snaps nothing: 0, negative, or so small that the quotient overflows.
    for (const double step : {0.0, -10.0, 1e-320}) {
        SCOPED_TRACE(step);
        ws->grid_step_x = step;
        ws->GridPointAt(device.x, device.y, world);
        EXPECT_EQ(world.x, exact.x);
        EXPECT_EQ(world.y, exact.y);
    }

    // Restores a usable step, so that from here grid_snap alone decides whether the cursor moves.
    ws->grid_step_x = 10.0;
    kelvo_device_point cursor = device;
    ws->grid_snap = 0;
    ws->SnapCursorToGrid(cursor);
    EXPECT_EQ(cursor.x, device.x);
    EXPECT_EQ(cursor.y, device.y);
    ws->grid_snap = 1;
    ws->SnapCursorToGrid(cursor);
    kelvo_device_point grid_point{};
    // The snapped cursor must sit on the pixel of the grid point (10, -10) found above.
    ASSERT_EQ(Kelvo_world_to_view(10.0, -10.0, &grid_point, &ws->last_status), 0);
    EXPECT_EQ(cursor.x, grid_point.x);
    EXPECT_EQ(cursor.y, grid_point.y);

    // Here 0 means success, whereas the load and save members return 1.
    EXPECT_EQ(ws->SetDrawingSnap(2.5), 0);
    double snap = 0;
    ASSERT_EQ(Kelvo_drawing_get_snap(&snap, &ws->last_status), 0);
    EXPECT_EQ(snap, 2.5);
    EXPECT_NE(ws->SetDrawingSnap(1e9), 0); // not below half the drawing size
}

} // namespace
} // namespace model_test
