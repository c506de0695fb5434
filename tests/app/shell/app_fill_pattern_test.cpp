// The fill-pattern chooser in the running program: the area definition editor's pattern button
// opens it and shows the sample clicked there.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/dialogs/canvas_ctrl.h"
#include "app/dialogs/fill_pattern_slot.h"
#include "app/model/layer_dialog_slot.h"
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"
#include "app/workspace_dialogs/darstellungsfolien_dlg.h"
#include "app/workspace_dialogs/fuellmuster_dlg.h"
#include "app/workspace_dialogs/objekt_def_dlg.h"
#include "app_support.h"

namespace {

using app_test::AppTest;

TEST_F(AppTest, TheAreaEditorsPatternButtonOpensTheChooser) {
    ASSERT_TRUE(start_app({"-Automation"}));
    ASSERT_TRUE(velmar::HasFillPatternChooser());
    // The timers below capture these by reference. That works because the command at the end
    // returns only after both dialogs have closed, while the variables still exist.
    QString button_text;
    bool chooser_shown = false;
    // Queued before the command runs, because the command blocks in the editor's modal loop. That
    // loop fires the timer, when the editor is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* editor = dynamic_cast<velmar::CObjektDefDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        auto* pattern = static_cast<QPushButton*>(editor->GetDlgItem(1023));
        // The same pattern one level deeper: click() below does not return while the chooser is
        // open, so the steps for the chooser are queued first.
        QTimer::singleShot(0, [&] {
            auto* chooser =
                dynamic_cast<velmar::CFuellmusterDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr);
            chooser_shown = true;
            // Sample 12: column 4 of the second row, cells of 50 pixels.
            QTest::mouseClick(chooser->GetDlgItem(velmar::res::IDC_FILL_PATTERN_CANVAS),
                              Qt::LeftButton, {}, QPoint(4 * 50 + 25, 50 + 25));
            static_cast<QPushButton*>(chooser->GetDlgItem(1))->click();
        });
        pattern->click();
        // Read after click() has returned, when the chooser is closed and its choice is on the
        // button.
        button_text = pattern->text();
        // Closes the editor, which lets the command below return.
        editor->reject();
    });
    ASSERT_TRUE(frame().view()->OnCmdMsg(velmar::res::ID_OBJDEF_FLAECHEN, nullptr));
    settle();
    EXPECT_TRUE(chooser_shown);
    EXPECT_EQ(button_text, QStringLiteral("(12)"));
    EXPECT_EQ(frame().view()->Workspace().current_drawing_id, 1);

    app->ExitInstance();
    // The chooser is installed for the running program and must be gone after its end.
    EXPECT_FALSE(velmar::HasFillPatternChooser());
}

// The selection by layers asks through the layer tree the program installs.
TEST_F(AppTest, TheSelectionByLayersAsksThroughTheLayerTree) {
    ASSERT_TRUE(start_app({"-Automation"}));
    ASSERT_TRUE(velmar::HasLayerDialog());
    QString caption;
    QTimer::singleShot(0, [&] {
        auto* tree =
            dynamic_cast<velmar::CDarstellungsfolienDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(tree, nullptr);
        // The caption is copied while the dialog is open, since the pointer is of no use after it.
        caption = tree->windowTitle();
        tree->reject();
    });
    // Blocks until the timer has rejected the tree, and the rejection is what makes it answer
    // false.
    EXPECT_FALSE(velmar::RunLayerDialog(frame().view()->Workspace().layers,
                                        QStringLiteral("Elementauswahl"), nullptr));
    EXPECT_EQ(caption, QStringLiteral("Elementauswahl"));

    app->ExitInstance();
    EXPECT_FALSE(velmar::HasLayerDialog());
}

} // namespace
