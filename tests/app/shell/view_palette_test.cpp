// The palette editor as the command of the settings menu, and the colour choice the program
// gives the line-colour command, both on their real dialogs in the running program.
#include <QApplication>
#include <QPushButton>
#include <QSlider>
#include <QtTest/QTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/dialogs/farb_combo_box.h"
#include "app/dialogs/palette_file.h"
#include "app/shell/velmar_view.h"
#include "program_support.h"

namespace {

namespace appkit = platform::appkit;
namespace res = velmar::res;

// Drives the palette editor and the line-colour choice through their real modal dialogs. Each test
// hands over a step before the call that opens the dialog. The step finds the dialog by its title,
// works its controls by object name and presses a button. It returns false while that dialog is
// not the active one and true once it has answered it.
class PaletteCommandTest : public app_test::ProgramTest {
protected:
    // The open modal dialog with that title, or null.
    static QWidget* dialog(const char* title) {
        QWidget* modal = QApplication::activeModalWidget();
        // The title is compared because another modal window, such as a message box, may be the
        // active one.
        return modal != nullptr && modal->windowTitle() == QString::fromUtf8(title) ? modal
                                                                                    : nullptr;
    }
    static void press(QWidget* dlg, const char* button) {
        dlg->findChild<QPushButton*>(button)->click();
    }
};

TEST_F(PaletteCommandTest, PaletteEditorWritesTheStartDirectorysPalette) {
    appkit::CmdUI ui(res::ID_FARBPALETTE);
    frame().router().route_update(ui);
    EXPECT_TRUE(ui.enabled);

    command(res::ID_FARBPALETTE, {[] {
                QWidget* dlg = dialog("Farbpalette Einstellung");
                if (dlg == nullptr)
                    return false;
                dlg->findChild<QSlider*>("1175")->setValue(10);
                dlg->findChild<QSlider*>("1176")->setValue(20);
                press(dlg, "1");
                return true;
            }});
    // Binary mode keeps the \r\n line ends that the comparison below expects.
    std::ifstream in(start.path() / "INIT" / "colors.txt", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    velmar::PaletteTable table{};
    ASSERT_EQ(velmar::ReadPaletteFile(bytes, table), 256);
    // The first entry is 21 bytes with its line end: 10 and 20 come from the two sliders, and 255
    // is the value the step left alone.
    EXPECT_EQ(bytes.substr(0, 21), "  0 xxx  10  20 255\r\n");
    // Stops here when there is no message, since back() on an empty list is undefined.
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.back().startsWith("Farben wurden gespeichert."))
        << messages.back().toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PaletteCommandTest, LineColourChoiceIsTheColourList) {
    ASSERT_TRUE(view->choose_line_color != nullptr);
    int position = 0;
    // Must exist before choose_line_color is called, as the answer has to come while the dialog is
    // open.
    const app_test::Steps choose({[] {
        QWidget* dlg = dialog("Farbauswahl");
        if (dlg == nullptr)
            return false;
        dlg->findChild<velmar::CFarbComboBox*>("1020")->setCurrentIndex(2);
        press(dlg, "1");
        return true;
    }});
    EXPECT_TRUE(view->choose_line_color(position));
    EXPECT_TRUE(choose.done());
    EXPECT_EQ(position, 2);

    // 7 differs from the 2 chosen above, so a cancel that still wrote a position would show.
    position = 7;
    const app_test::Steps cancel({[] {
        QWidget* dlg = dialog("Farbauswahl");
        if (dlg == nullptr)
            return false;
        press(dlg, "2");
        return true;
    }});
    EXPECT_FALSE(view->choose_line_color(position));
    EXPECT_EQ(position, 7) << "cancelled: the position stays";
}

} // namespace
