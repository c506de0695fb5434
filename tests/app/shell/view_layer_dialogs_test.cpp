// The layer dialogs in the program: the colour-by-layer choice the application gives the view,
// and command 32837's layer settings dialog, both answered in their real windows.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include <array>
#include <functional>
#include <vector>

#include "app/dialogs/folien_farb_dlg.h"
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"
#include "app/workspace_dialogs/folieneinstellung_dlg.h"
#include "kelvo.h"
#include "program_support.h"

namespace {

namespace res = velmar::res;
using app_test::Steps;

class LayerDialogsTest : public app_test::ProgramTest {
protected:
    // A step that acts on the open dialog of type D once it shows.
    template <class D>
    static std::function<bool()> on_dialog(std::function<void(D&)> act) {
        return [act] {
            auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return false;
            act(*dialog);
            return true;
        };
    }
    static void click(platform::appkit::CDialog& dialog, int id) {
        static_cast<QPushButton*>(dialog.GetDlgItem(id))->click();
    }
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
        colours.fill(-1);
        bool parentless = false;
        const Steps run({on_dialog<velmar::CFolienFarbDlg>([&](velmar::CFolienFarbDlg& d) {
            parentless = d.parentWidget() == nullptr;
            choose(d, 6, 5); // layer 7
            click(d, res::IDC_LAYER_COLOUR_AHEAD);
            choose(d, 0, 3); // layer 101
            click(d, ok ? 1 : 2);
        })});
        EXPECT_EQ(view->choose_layer_colors(colours), ok);
        EXPECT_TRUE(run.done());
        EXPECT_TRUE(parentless);
        if (!ok)
            continue;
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
                click(d, res::IDC_LAYER_ALL_ON);
                click(d, button);
            })});
        EXPECT_TRUE(view->OnCmdMsg(res::ID_AKTUELLE_ARBEITSFOLIE, nullptr));
        settle();
        EXPECT_TRUE(run.done()) << button;
        EXPECT_TRUE(parentless);
    }
    EXPECT_EQ(Kelvo_drawing_status_get(&status), before);
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace
