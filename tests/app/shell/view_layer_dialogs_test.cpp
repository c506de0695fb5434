// The layer dialogs in the program: the colour-by-layer choice the application gives the view,
// command 32837's layer settings dialog and the object bar's work-layer button, answered in their
// real windows.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <array>
#include <functional>
#include <vector>

#include "app/dialogs/folien_farb_dlg.h"
#include "app/res/resource_ids.h"
#include "app/shell/main_frame.h"
#include "app/shell/velmar_view.h"
#include "app/workspace_dialogs/darstellungsfolien_dlg.h"
#include "app/workspace_dialogs/folieneinstellung_dlg.h"
#include "kelvo.h"
#include "platform/appkit/data_exchange.h"
#include "program_support.h"

namespace {

namespace res = velmar::res;
using app_test::click_button;
using app_test::on_dialog;
using app_test::Steps;

// Answers each layer dialog with steps prepared before the call that opens it, then checks what
// the view, the drawing or the workspace kept. Each test ends its dialog both with button 1 (OK)
// and with button 2 (cancel), so a choice that is stored can be told from one that is dropped.
class LayerDialogsTest : public app_test::ProgramTest {
protected:
    // The row counts within the block of layers on show and is no layer number: row 6 is layer 7
    // at first, and after one step ahead row 0 is layer 101. The position chosen in the list is
    // the colour number the caller gets.
    static void choose(platform::appkit::CDialog& dialog, int row, int position) {
        static_cast<QComboBox*>(dialog.GetDlgItem(res::IDC_LAYER_COLOUR_LIST + row))
            ->setCurrentIndex(position);
    }
};

TEST_F(LayerDialogsTest, ColoursByLayerComeFromTheLayerColourDialog) {
    ASSERT_TRUE(view->choose_layer_colors);
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        std::array<int, 1000> colours{};
        // No expected colour is -1, so an entry that OK leaves unwritten fails the comparison
        // below.
        colours.fill(-1);
        bool parentless = false;
        const Steps run({on_dialog<velmar::CFolienFarbDlg>([&](velmar::CFolienFarbDlg& d) {
            parentless = d.parentWidget() == nullptr;
            choose(d, 6, 5); // layer 7
            click_button(d, res::IDC_LAYER_COLOUR_AHEAD);
            choose(d, 0, 3); // layer 101
            click_button(d, ok ? 1 : 2);
        })});
        EXPECT_EQ(view->choose_layer_colors(colours), ok);
        EXPECT_TRUE(run.done());
        EXPECT_TRUE(parentless);
        if (!ok)
            continue;
        // All 1000 entries are compared: 5 for layer 7 and 3 for layer 101, which lies in the
        // second block, and 0 for the rest, layer 0 included.
        for (std::size_t layer = 0; layer < colours.size(); ++layer)
            EXPECT_EQ(colours[layer], layer == 7 ? 5 : layer == 101 ? 3 : 0) << layer;
    }
}

TEST_F(LayerDialogsTest, LayerSettingsCommandStoresNothing) {
    int32_t status = 0;
    const int32_t before = Kelvo_drawing_status_get(&status);
    for (const int button : {1, 2}) {
        bool parentless = false;
        const Steps run(
            {on_dialog<velmar::CFolieneinstellungDlg>([&](velmar::CFolieneinstellungDlg& d) {
                parentless = d.parentWidget() == nullptr;
                // Gives OK something it could store; without a press the unchanged status would
                // prove little.
                click_button(d, res::IDC_LAYER_ALL_ON);
                click_button(d, button);
            })});
        EXPECT_TRUE(view->OnCmdMsg(res::ID_AKTUELLE_ARBEITSFOLIE, nullptr));
        settle();
        EXPECT_TRUE(run.done()) << button;
        EXPECT_TRUE(parentless);
    }
    EXPECT_EQ(Kelvo_drawing_status_get(&status), before);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(LayerDialogsTest, WorkLayerButtonChoosesInTheTreeAndShowsTheWorkLayerWhateverTheEnd) {
    auto* button = qobject_cast<QAbstractButton*>(
        platform::appkit::find_control(frame().object_bar(), res::IDC_AKT_FOLIE));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    const int first = ws().layers.GetWorkLayer();
    // If layer 7 were already the work layer, cancelling and accepting it would end alike.
    ASSERT_NE(first, 7);
    const struct {
        int layer;
        int button;
        int work_layer;
    } cases[] = {{7, 2, first}, {7, 1, 7}, {12, 2, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer * 10 + c.button);
        int mode = -1;
        const Steps run(
            {on_dialog<velmar::CDarstellungsfolienDlg>([&](velmar::CDarstellungsfolienDlg& d) {
                mode = d.m_mode;
                // A group's click in the work-layer mode says nothing about visibility.
                d.Tree()->setCurrentItem(d.Tree()->topLevelItem(0));
                // Chosen after the group, so the layer is the current item when the button is
                // pressed.
                d.Tree()->setCurrentItem(d.LayerItem(c.layer));
                click_button(d, c.button);
            })});
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        EXPECT_TRUE(run.done());
        EXPECT_EQ(mode, 1);
        EXPECT_EQ(ws().layers.GetWorkLayer(), c.work_layer);
        // The caption follows the stored work layer, so after a cancelled 12 it still reads
        // "Folie: 7".
        EXPECT_EQ(button->text(), QStringLiteral("Folie: %1").arg(c.work_layer));
        for (const int layer : {1, 7, 50})
            EXPECT_EQ(ws().layers.IsVisible(layer), 1) << layer;
    }
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace
