// The 3-D view dialog on a started workspace with a drawing of walls: its opening, the sliders,
// the views of its menu, typed angles, the face picture, the 2-D save, and drawing 1 given back
// by every way out.
#include "view3d_support.h"

#include "app/dialogs/canvas_ctrl.h"
#include "app/dialogs/punkteingabe_dlg.h"
#include "app/workspace_dialogs/ansicht_3d_dlg.h"
#include "platform/appkit/file_dialog.h"
#include "platform/appkit/sound.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace model_test {
namespace {

using velmar::C3DAnsichtDlg;

// Each test opens the dialog on the same small drawing. The projection is built in drawing 4 while
// drawing 1 stays the edited one, and expect_given_back() compares the state afterwards with what
// SetUp kept.
class View3DDialogTest : public WallsTest {
protected:
    void SetUp() override {
        WallsTest::SetUp();
        kept_ = {ws->sheet_x_min,   ws->sheet_y_min,   ws->sheet_x_max, ws->sheet_y_max,
                 ws->zoom_center_x, ws->zoom_center_y, ws->zoom_scale};
    }
    // The menu's actions carry their command number as object name, which is how they are found
    // here.
    void trigger(C3DAnsichtDlg& dlg, int id) {
        auto* action = dlg.findChild<QAction*>(QString::number(id));
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
    }
    // Drawing 1 current, unchanged and unmodified, the workspace's extents and zoom as before,
    // drawing 4 gone.
    void expect_given_back() {
        // The engine's current drawing and the workspace's own note of it are separate values and
        // are checked one by one, since they could drift apart.
        int32_t id = 0;
        int32_t s = 0;
        Kelvo_drawing_id_get(&id, &s);
        EXPECT_EQ(id, ws->edited_drawing_id);
        EXPECT_EQ(ws->current_drawing_id, 1);
        EXPECT_EQ(Kelvo_drawing_status_get(&s), 0);
        EXPECT_EQ(elements_in(ws->edited_drawing_id), 6);
        // The count is -1 for a drawing that does not exist, as opposed to 0 for an empty one.
        EXPECT_EQ(elements_in(4), -1);
        const std::array<double, 7> now = {ws->sheet_x_min, ws->sheet_y_min,   ws->sheet_x_max,
                                           ws->sheet_y_max, ws->zoom_center_x, ws->zoom_center_y,
                                           ws->zoom_scale};
        // Compared without tolerance and in the order used in SetUp: the values have to be put
        // back as they were, not computed anew.
        EXPECT_EQ(now, kept_);
    }

    std::array<double, 7> kept_{};
};

TEST_F(View3DDialogTest, OpeningSlidersViewsAndTypedAngles) {
    C3DAnsichtDlg dlg(*ws);
    ASSERT_TRUE(dlg.Open());
    // A position p stands for the angle 360 - 2p. For 315 that gives 22.5, cut to 22, which alone
    // would mean 316; the angle staying at 315 shows that setting the sliders does not write back
    // to it.
    EXPECT_EQ(dlg.HorizontalSlider()->value(), 22);
    EXPECT_EQ(dlg.VerticalSlider()->value(), 22);
    EXPECT_EQ(dlg.VerticalSlider()->orientation(), Qt::Vertical);
    EXPECT_EQ(dlg.HorizontalSlider()->maximum(), 180);
    EXPECT_DOUBLE_EQ(ws->view3d_horizontal, 315.0);
    EXPECT_DOUBLE_EQ(ws->view3d_vertical, 315.0);
    // One render only: placing the two sliders while opening must not cause further ones.
    EXPECT_EQ(dlg.renders, 1);
    EXPECT_EQ(elements_in(4), 6); // five wall lines and the area's outline
    EXPECT_EQ(ws->current_drawing_id, 1);

    struct Preset {
        int id;
        double horizontal, vertical;
        int horizontal_pos, vertical_pos;
    };
    // The positions follow from (360 - angle) / 2: 360 gives 0, 270 gives 45, 180 gives 90, 90
    // gives 135 and 0 gives 180.
    const Preset presets[] = {{32949, 360, 360, 0, 0},  {32950, 360, 0, 0, 180},
                              {32951, 90, 360, 135, 0}, {32952, 270, 360, 45, 0},
                              {32953, 360, 270, 0, 45}, {32954, 180, 270, 90, 45}};
    for (const Preset& p : presets) {
        SCOPED_TRACE(p.id);
        const int renders = dlg.renders;
        trigger(dlg, p.id);
        EXPECT_DOUBLE_EQ(ws->view3d_horizontal, p.horizontal);
        EXPECT_DOUBLE_EQ(ws->view3d_vertical, p.vertical);
        EXPECT_EQ(dlg.HorizontalSlider()->value(), p.horizontal_pos);
        EXPECT_EQ(dlg.VerticalSlider()->value(), p.vertical_pos);
        // A view may move both sliders, yet the picture is rendered only once.
        EXPECT_EQ(dlg.renders, renders + 1);
    }

    // A moved slider turns to 360 - 2p, once per new position.
    int renders = dlg.renders;
    dlg.HorizontalSlider()->setValue(10);
    EXPECT_DOUBLE_EQ(ws->view3d_horizontal, 340.0);
    dlg.VerticalSlider()->setValue(30);
    EXPECT_DOUBLE_EQ(ws->view3d_vertical, 300.0);
    EXPECT_EQ(dlg.renders, renders + 2);
    // The view puts the slider back to 0 but leaves the position handled last at 10. Moving to 10
    // again is thus a real change of the slider that still renders nothing.
    trigger(dlg, 32949);
    renders = dlg.renders;
    dlg.HorizontalSlider()->setValue(10); // the position handled last: nothing
    EXPECT_EQ(dlg.renders, renders);

    // Typed angles 45 and 91: angles 315 and 269, sliders 22 and 45.
    QTimer::singleShot(0, [] {
        // Runs inside the prompt's own loop, so the timer has to be set before the command is
        // triggered; the trigger returns only after the prompt is closed.
        auto* prompt = dynamic_cast<velmar::CPunkteingabeDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->m_groupText, QStringLiteral("Blickwinkel"));
        const auto edits = prompt->findChildren<QLineEdit*>();
        ASSERT_EQ(edits.size(), 2);
        qobject_cast<QLineEdit*>(prompt->GetDlgItem(1030))->setText("45");
        qobject_cast<QLineEdit*>(prompt->GetDlgItem(1008))->setText("91");
        prompt->accept();
    });
    trigger(dlg, 32948);
    EXPECT_DOUBLE_EQ(ws->view3d_horizontal, 315.0);
    EXPECT_DOUBLE_EQ(ws->view3d_vertical, 269.0);
    EXPECT_EQ(dlg.HorizontalSlider()->value(), 22);
    // (360 - 269) / 2 is 45.5, cut to 45, while the angle itself keeps the typed value.
    EXPECT_EQ(dlg.VerticalSlider()->value(), 45);

    // The face picture: the two walls as faces, the area left out.
    dlg.findChild<QCheckBox*>("1029")->click();
    EXPECT_EQ(dlg.face_mode, 1);
    // The checkbox renders anew, and the two faces replace the six lines of the earlier picture.
    EXPECT_EQ(elements_in(4), 2);
    dlg.Close();
    expect_given_back();

    // Positions handled belong to one opening: the same position renders after reopening.
    C3DAnsichtDlg again(*ws);
    ASSERT_TRUE(again.Open());
    again.HorizontalSlider()->setValue(10);
    EXPECT_EQ(again.renders, 2);
    again.Close();
    expect_given_back();
}

TEST_F(View3DDialogTest, SlidersMovedDuringARenderRenderOnceAfterItTheLastPosition) {
    // 500 walls more: the face picture stops at 499 with a beep, in the middle of its render.
    ws->no_definition = 1;
    for (int i = 0; i < 500; ++i)
        ws->CreateLine(0.02 * i, 0.0, 0.02 * i, 5.0, 1);
    ws->no_definition = 0;
    C3DAnsichtDlg dlg(*ws);
    ASSERT_TRUE(dlg.Open());
    int beeps = 0;
    // The beep is the test's way into a running render: the hook is called from the middle of it
    // and moves the slider there.
    const platform::appkit::BeepHook previous = platform::appkit::set_beep_hook([&] {
        // Only the first beep moves the slider. The render that follows reaches the limit too and
        // beeps again; moving the slider there as well would ask for yet another render.
        if (++beeps != 1)
            return;
        dlg.HorizontalSlider()->setValue(10);
        dlg.HorizontalSlider()->setValue(20);
    });
    dlg.findChild<QCheckBox*>("1029")->click();
    EXPECT_EQ(dlg.renders, 3); // the opening, the face picture, then position 20 once
    EXPECT_EQ(beeps, 2);
    // 360 - 2 * 20; position 10 was overtaken before it could be rendered.
    EXPECT_DOUBLE_EQ(ws->view3d_horizontal, 320.0);
    EXPECT_EQ(elements_in(4), 499);
    // The hook refers to local variables of this test and must not outlive them.
    platform::appkit::set_beep_hook(previous);
    dlg.Close();
}

TEST_F(View3DDialogTest, TheSavedPictureHoldsTheProjection) {
    // The hook reads this variable at every request, so assigning to it changes the next answer,
    // and an empty value means cancelled.
    std::optional<QString> answer = QString::fromStdString(folder() + "Bild3D.VLM");
    const auto previous = platform::appkit::set_file_dialog_hook(
        [&answer](const platform::appkit::FileDialogRequest& r) {
            EXPECT_FALSE(r.open);
            EXPECT_EQ(r.filters.value(0), QStringLiteral("Velmar Files (*.VLM)"));
            return answer;
        });
    C3DAnsichtDlg dlg(*ws);
    ASSERT_TRUE(dlg.Open());
    dlg.findChild<QPushButton*>("1143")->click();
    int32_t s = 0;
    // The saved file is read back into drawing 5, apart from the drawings in use, and must hold
    // the same six elements as the projection.
    ASSERT_EQ(Kelvo_drawing_load(folder().c_str(), "Bild3D.VLM", 5, &s), 0);
    EXPECT_EQ(elements_in(5), 6);
    // Unloading acts on the selected drawing, so 5 is selected first. Afterwards drawing 1 has to
    // be made current again for the dialog and the final check.
    Kelvo_drawing_select(5, &s);
    Kelvo_drawing_unload(&s);
    ws->SelectDrawing(1);

    // The folder "fehlt" is not created by this test, so the save fails.
    answer = QString::fromStdString(folder() + "fehlt/Bild3D.VLM");
    dlg.findChild<QPushButton*>("1143")->click();
    ASSERT_EQ(messages.texts.size(), 1u);
    // Only the beginning is compared, since an error code follows it.
    EXPECT_EQ(messages.texts[0].rfind("Fehler beim Speichern des Bildes ! CODE:", 0), 0u)
        << messages.texts[0];
    answer.reset(); // cancelled: nothing
    dlg.findChild<QPushButton*>("1143")->click();
    EXPECT_EQ(messages.texts.size(), 1u);
    dlg.Close();
    expect_given_back();
    platform::appkit::set_file_dialog_hook(previous);
}

TEST_F(View3DDialogTest, EveryWayOutGivesDrawing1Back) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        C3DAnsichtDlg dlg(*ws);
        bool drawn = false;
        // Runs once DoModal has started its loop; DoModal returns only after this function has
        // closed the dialog.
        QTimer::singleShot(0, [&] {
            velmar::CCanvasCtrl* canvas = dlg.Canvas();
            EXPECT_GE(canvas->width(), 480);
            EXPECT_GE(canvas->height(), 360);
            const int width = canvas->width();
            // The new size reaches the canvas through the layout, so pending events are handled
            // before its width is read.
            dlg.resize(dlg.width() + 200, dlg.height() + 100);
            QCoreApplication::processEvents();
            EXPECT_GT(canvas->width(), width);
            // Wall pixels on the canvas.
            const QImage& picture = canvas->record()->surface();
            // Looks for the first pixel that is not white and stops there; the mask leaves the
            // alpha byte out of the comparison.
            for (int y = 0; y < picture.height() && !drawn; ++y)
                for (int x = 0; x < picture.width() && !drawn; ++x)
                    drawn = (picture.pixel(x, y) & 0xffffffu) != 0xffffffu;
            if (ok)
                dlg.findChild<QPushButton*>("1")->click();
            else
                QTest::keyClick(&dlg, Qt::Key_Escape);
        });
        EXPECT_EQ(dlg.DoModal(), ok ? platform::appkit::IDOK : platform::appkit::IDCANCEL);
        EXPECT_TRUE(drawn);
        // Checked after each pass, so the second one starts from the same state as the first.
        expect_given_back();
    }
}

} // namespace
} // namespace model_test
