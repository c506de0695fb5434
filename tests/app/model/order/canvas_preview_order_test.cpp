// The preview dialogs' engine steps: the symbol chooser's each on drawing 4, drawing 1 selected
// through its engine id at the end; and a refused view form that gives everything back, in the
// symbol chooser and in the 3-D view.
#include "kelvo_shim.h"
#include "workspace_support.h"

#include "app/workspace_dialogs/ansicht_3d_dlg.h"
#include "app/workspace_dialogs/symbolauswahl_dlg.h"
#include "klv_symbol.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace model_test {
namespace {

using velmar::CSymbolauswahlDlg;

class PreviewOrderTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        std::filesystem::create_directories(start / "SYMBOLE" / "ALLGEM");
        velmar_test::write_klv_symbol(start / "SYMBOLE" / "ALLGEM" / "BAUM.VLM");
        // The edited drawing in engine drawing 3, as after an opening: walls, an area and four
        // elements that give no picture.
        std::filesystem::copy_file(std::filesystem::path(VELMAR_FIXTURES) / "app" / "view3d" /
                                       "Waende3D.VLM",
                                   start / "Waende3D.VLM");
        ASSERT_EQ(ws->LoadDrawing(start.dir.path().string() + "/", "Waende3D.VLM"), 1);
        ASSERT_EQ(ws->edited_drawing_id, 3);
    }
    void TearDown() override {
        // A new recording lifts the refusals, so that the next test's engine starts.
        kelvo_shim::start();
        kelvo_shim::stop();
        WorkspaceTest::TearDown();
    }
};

// The number after the last comma but the status pointer: "Name(...,4,*)" gives 4.
int id_argument(const std::string& call) {
    const std::size_t end = call.rfind(",*)");
    const std::size_t begin = call.rfind(',', end - 1);
    return std::stoi(call.substr(begin == std::string::npos ? call.find('(') + 1 : begin + 1));
}

TEST_F(PreviewOrderTest, EveryStepWorksOnDrawingFourAndTheEditedDrawingComesBack) {
    const double scale = ws->zoom_scale;
    kelvo_shim::start();
    {
        CSymbolauswahlDlg dlg(*ws, CSymbolauswahlDlg::kChoose);
        QTimer::singleShot(0, &dlg, [&dlg] {
            static_cast<QListWidget*>(dlg.GetDlgItem(1074))->setCurrentRow(0);
            static_cast<QPushButton*>(dlg.GetDlgItem(1))->click();
        });
        ASSERT_EQ(dlg.DoModal(), platform::appkit::IDOK);
    }
    kelvo_shim::stop();
    // Which drawing each call worked on.
    int current = 3;
    bool created = false;
    for (const std::string& call : kelvo_shim::calls()) {
        const std::string name = call.substr(0, call.find('('));
        if (name == "Kelvo_drawing_select" || name == "Kelvo_drawing_load") {
            current = id_argument(call);
            continue;
        }
        if (name == "Kelvo_drawing_unload") {
            EXPECT_EQ(current, 4);
            current = 0;
            continue;
        }
        if (name == "Kelvo_drawing_id_get" || name == "Kelvo_view_to_world" ||
            name == "Kelvo_world_to_view")
            continue;
        created = created || name == "Kelvo_element_new";
        EXPECT_EQ(current, 4) << call;
    }
    EXPECT_TRUE(created);
    EXPECT_EQ(current, 3) << "the edited drawing is current again";
    EXPECT_EQ(kelvo_shim::calls_of({"Kelvo_drawing_select"}).back(), "Kelvo_drawing_select(3,*)");
    EXPECT_EQ(ws->zoom_scale, scale);
}

// The dialog does not open (the symbol chooser) or opens without a view and without a picture
// (the 3-D view, whose slider and views then render nothing); either way the message names the
// view form, drawing 4 goes, the edited drawing is current and unchanged and the extents and zoom
// are as before.
TEST_F(PreviewOrderTest, ARefusedViewFormGivesEverythingBack) {
    ASSERT_EQ(ws->ZoomIn(), 1);
    const std::vector<double> fields{ws->sheet_x_min, ws->sheet_y_min,   ws->sheet_x_max,
                                     ws->sheet_y_max, ws->zoom_center_x, ws->zoom_center_y,
                                     ws->zoom_scale};
    struct Case {
        const char* name;
        std::function<int()> run;
        int result;
    };
    const Case cases[] = {
        {"symbol chooser",
         [this] {
             CSymbolauswahlDlg dlg(*ws, CSymbolauswahlDlg::kChoose);
             const int result = dlg.DoModal();
             EXPECT_FALSE(dlg.isVisible());
             return result;
         },
         platform::appkit::IDCANCEL},
        {"3-D view",
         [this] {
             velmar::C3DAnsichtDlg dlg(*ws);
             bool shown = false;
             QTimer::singleShot(0, &dlg, [&dlg, &shown] {
                 shown = dlg.isVisible();
                 dlg.HorizontalSlider()->setValue(10);
                 dlg.findChild<QAction*>(QString::number(32953))->trigger(); // "&Vorne"
                 static_cast<QPushButton*>(dlg.GetDlgItem(1))->click();
             });
             const int result = dlg.DoModal();
             EXPECT_TRUE(shown);
             EXPECT_EQ(dlg.renders, 0);
             return result;
         },
         platform::appkit::IDOK},
    };
    const std::string start_folder = start.dir.path().string() + "/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.texts.clear();
        kelvo_shim::start();
        kelvo_shim::refuse("Kelvo_view_form", 106);
        EXPECT_EQ(c.run(), c.result);
        kelvo_shim::stop();
        EXPECT_EQ(messages.texts, std::vector<std::string>{"View Form CODE:106"});
        EXPECT_EQ(
            kelvo_shim::calls_of({"Kelvo_drawing_load", "Kelvo_drawing_select", "Kelvo_view_form",
                                  "Kelvo_view_assign", "Kelvo_drawing_unload",
                                  "Kelvo_drawing_set_bounds", "Kelvo_element_new"}),
            (std::vector<std::string>{
                "Kelvo_drawing_load(\"" + start_folder + "\",\"dummy\",4,*)",
                "Kelvo_drawing_select(4,*)",
                "Kelvo_view_form(*,*)",
                "Kelvo_drawing_select(4,*)",
                "Kelvo_drawing_unload(*)",
                "Kelvo_drawing_select(3,*)",
            }));
        EXPECT_EQ(ws->current_drawing_id, 1);
        EXPECT_EQ(
            (std::vector<double>{ws->sheet_x_min, ws->sheet_y_min, ws->sheet_x_max, ws->sheet_y_max,
                                 ws->zoom_center_x, ws->zoom_center_y, ws->zoom_scale}),
            fields);
        int32_t status = 0;
        int32_t current = 0;
        Kelvo_drawing_id_get(&current, &status);
        EXPECT_EQ(current, 3);
        EXPECT_EQ(Kelvo_drawing_status_get(&status), 0) << "the edited drawing changed";
        int32_t count = 0;
        Kelvo_drawing_get_element_count(&count, &status);
        EXPECT_EQ(count, 6);
        EXPECT_EQ(Kelvo_drawing_select(4, &status), 1) << "drawing 4 left loaded";
        Kelvo_drawing_select(3, &status);
    }
}

} // namespace
} // namespace model_test
