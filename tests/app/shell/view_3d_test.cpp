// The view's 3-D picture: the dialog's OK shows it in drawing 2, the keys turn it, and every way
// out brings the drawing back as it was.
#include "view_support.h"

#include <QApplication>
#include <QDialog>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <array>
#include <functional>
#include <string>

namespace shell_test {
namespace {

namespace res = velmar::res;

// Drives the view into its 3-D picture through the modal dialog and checks what each way of
// leaving it restores. The set-up loads a small wall drawing and keeps two references, the sheet
// and zoom values and an image of the surface, which the tests compare with later states. Entering
// goes through run_dialog, leaving through a command or an event, and settle has to run after each
// before the view is read.
class View3DTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        start_view(start.q("view3d/Waende3D.VLM"));
        view->OnZoomenOriginal();
        settle();
        // The references are taken only after the zoom has settled, because the values are later
        // compared exactly, without a tolerance.
        kept = fields();
        before = surface();
    }
    std::array<double, 7> fields() {
        return {ws().sheet_x_min,   ws().sheet_y_min,   ws().sheet_x_max, ws().sheet_y_max,
                ws().zoom_center_x, ws().zoom_center_y, ws().zoom_scale};
    }
    // Opens the 3-D dialog and leaves it with OK (or Escape).
    void run_dialog(bool ok) {
        // The timer is queued before the command, since the command does not return until the
        // modal dialog closes. It fires inside the dialog's own loop, where the dialog is the
        // active modal widget.
        QTimer::singleShot(0, [ok] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("3D-Ansicht"));
            if (ok)
                dlg->findChild<QPushButton*>("1")->click();
            else
                QTest::keyClick(dlg, Qt::Key_Escape);
        });
        view->OnAnsicht3dDarstellung();
        settle();
    }
    // Counts the positions with different colours over the area of a, so b must be at least as
    // large. Zero means that area is identical.
    int differing_pixels(const QImage& a, const QImage& b) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        return n;
    }
    // Expects drawing 1 to be current with its old sheet and zoom values, a change status of 0 and
    // its six elements. The three commands that the picture enables must be disabled again.
    void expect_drawing_back() {
        EXPECT_FALSE(view->InView3D());
        EXPECT_EQ(ws().GetDrawingId(), 1);
        EXPECT_EQ(fields(), kept);
        int32_t s = 0;
        EXPECT_EQ(Kelvo_drawing_status_get(&s), 0);
        EXPECT_EQ(elements_in(ws().edited_drawing_id), 6);
        for (const int id : {32931, 32928, 32929})
            EXPECT_FALSE(enabled(id)) << id;
    }

    std::array<double, 7> kept{};
    QImage before;
};

TEST_F(View3DTest, OkShowsTheLinePictureEscapeLeavesTheViewAlone) {
    EXPECT_TRUE(enabled(res::ID_ANSICHT_3D));
    run_dialog(false);
    EXPECT_FALSE(view->InView3D());
    EXPECT_EQ(ws().GetDrawingId(), 1);
    EXPECT_EQ(differing_pixels(surface(), before), 0);

    run_dialog(true);
    ASSERT_TRUE(view->InView3D());
    EXPECT_EQ(ws().GetDrawingId(), 2);
    EXPECT_EQ(elements_in(2), 6);
    EXPECT_TRUE(view->HorizontalBar()->isHidden());
    EXPECT_TRUE(view->VerticalBar()->isHidden());
    EXPECT_GT(differing_pixels(surface(), before), 50); // the walls, not the plan
    for (const int id : {32931, 32928, 32929})
        EXPECT_TRUE(enabled(id)) << id;
    view->OnMainDrawing();
    settle();
    expect_drawing_back();
    EXPECT_EQ(differing_pixels(surface(), before), 0);
}

TEST_F(View3DTest, KeysSetTheStepAndTurnThePicture) {
    run_dialog(true);
    ASSERT_TRUE(view->InView3D());
    // Twelve steps of 5 degrees take the angle from 315 to 375; it is not wrapped at 360.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(view, 'W');
    settle();
    EXPECT_DOUBLE_EQ(ws().view3d_horizontal, 315.0 + 60.0);
    // The opposite key turns back by 5, from 375 to 370, and leaves the step negative.
    QTest::keyClick(view, 'y');
    settle();
    EXPECT_DOUBLE_EQ(ws().view3d_horizontal, 315.0 + 55.0);
    EXPECT_DOUBLE_EQ(view->rotation_step_3d, -5.0);
    // Two steps up and one down give 315 + 5 + 5 - 5 = 320 for the vertical angle.
    QTest::keyClick(view, 'Q');
    QTest::keyClick(view, 'Q');
    QTest::keyClick(view, 'x');
    settle();
    EXPECT_DOUBLE_EQ(ws().view3d_vertical, 315.0 + 5.0);
    EXPECT_TRUE(view->InView3D());
    EXPECT_EQ(ws().GetDrawingId(), 2);
    EXPECT_EQ(elements_in(2), 6);

    // With drawing 1 current only the step changes.
    view->OnMainDrawing();
    settle();
    // The step becomes positive again, yet the horizontal angle stays at 370, the value it had
    // when the picture was left.
    QTest::keyClick(view, 'w');
    settle();
    EXPECT_DOUBLE_EQ(view->rotation_step_3d, 5.0);
    EXPECT_DOUBLE_EQ(ws().view3d_horizontal, 315.0 + 55.0);
    expect_drawing_back();
}

TEST_F(View3DTest, EveryWayOutBringsTheDrawingBack) {
    const std::pair<std::string, std::function<void()>> ways[] = {
        {"back to the drawing", [this] { view->OnCmdMsg(res::ID_3D_ZEICHNUNG, nullptr); }},
        {"repaint request", [this] { view->record()->invalidate(); }},
        {"resize", [this] { view->Pane()->resize(700, 500); }},
        {"press", [this] { click(QPoint(20, 20)); }},
        {"print",
         [this] {
             // The plot dialog that printing opens is cancelled.
             QTimer::singleShot(0, [] {
                 // The timer has to be queued before the print command, which blocks while its
                 // dialog is open.
                 if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                     dialog->reject();
             });
             view->OnCmdMsg(res::ID_FILE_PRINT, nullptr);
         }},
        {"close question", [this] { EXPECT_TRUE(doc.CanCloseFrame(nullptr)); }},
        {"drop", [this] { view->OnDropFiles({start.q("view3d/Waende3D.VLM")}); }},
        {"save",
         [this] {
             // The file name is queued before the command, because the dialog hook cancels when no
             // answer is waiting.
             dialogs.answers.push_back(start.q("Bilder/Gesichert.VLM"));
             view->OnCmdMsg(res::ID_FILE_SAVE, nullptr);
         }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        run_dialog(true);
        ASSERT_TRUE(view->InView3D());
        leave();
        settle();
        if (name == "resize") {
            // The pane returns to 800 by 600 before the comparison, since the kept values were
            // taken before the resize.
            view->Pane()->resize(800, 600);
            settle();
        }
        expect_drawing_back();
    }
    // The save wrote the drawing, not the picture; the close asked nothing.
    int32_t s = 0;
    // The saved file is loaded under the separate number 5, so the count comes from the file and
    // not from the open drawing.
    ASSERT_EQ(Kelvo_drawing_load((start.dir.path().string() + "/Bilder/").c_str(), "Gesichert.VLM",
                                 5, &s),
              0);
    EXPECT_EQ(elements_in(5), 6);
    EXPECT_TRUE(messages.texts.empty());
}

} // namespace
} // namespace shell_test
