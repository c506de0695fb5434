// The font assignment as a command of the running program: the slot names the other dialogs
// show while it runs, and Einstellungen > "&Textfont-Zuordnung" rewriting the start directory's
// configuration.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include <filesystem>
#include <string>

#include "app/dialogs/font_slot_names.h"
#include "app/dialogs/textfont_dlg.h"
#include "app/dialogs/tip_file.h"
#include "app/res/resource_ids.h"
#include "program_support.h"
#include "shell_support.h"

namespace {

namespace res = velmar::res;

// The test compares the configuration as raw bytes and counts the files around it, so it notices
// both a changed line and a leftover file.
class TextfontCommandTest : public app_test::ProgramTest {
protected:
    // A missing file gives "(none)", so it shows up as a readable difference in a comparison.
    std::string config_bytes() const {
        return velmar::read_tip_bytes(start / "INIT" / "CONFIG").value_or("(none)");
    }
    int init_files() const {
        int files = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator(start / "INIT"))
            ++files;
        return files;
    }
};

TEST_F(TextfontCommandTest, TheCommandStoresTheSlotsThatTheSlotNamesThenShow) {
    // The shipped configuration names no font slot: the engine's defaults.
    EXPECT_TRUE(velmar::HasFontSlotNames());
    // Slots count from 0 here but from 1 in the configuration: slot 0 is KV_FNT_001 and slot 9 is
    // KV_FNT_010.
    EXPECT_EQ(velmar::FontSlotName(0), "litt.txt");
    EXPECT_EQ(velmar::FontSlotName(9), "Vektor1");
    const std::string shipped = config_bytes();
    const int files = init_files();

    QString caption;
    command(res::ID_TEXTFONT_ZUORDNUNG, {[&] {
                auto* dlg = dynamic_cast<velmar::CTextfontDlg*>(QApplication::activeModalWidget());
                // The dialog may not be up yet; returning false has the step tried again.
                if (dlg == nullptr)
                    return false;
                caption = dlg->windowTitle();
                qobject_cast<QComboBox*>(dlg->GetDlgItem(1181))->setCurrentIndex(2);
                qobject_cast<QPushButton*>(dlg->GetDlgItem(1))->click();
                return true;
            }});
    EXPECT_EQ(caption, "Textfont-Einstellung");
    EXPECT_TRUE(saw(QStringLiteral("Textfont-Zuordnung wurde gespeichert.\nÄnderungen werden erst "
                                   "nach Neustart des Programmes wirksam !")));
    const std::string written = config_bytes();
    // The shipped text must stay byte for byte at the front, with the slot lines appended after
    // it.
    EXPECT_TRUE(written.starts_with(shipped + "KV_FNT_001 \"Vektor3.TXT\"\r\nKV_FNT_002 "
                                              "\"sans.txt\"\r\n"))
        << written;
    // Slots the user did not touch are written too, here the last one with its default.
    EXPECT_TRUE(written.ends_with("KV_FNT_010 \"Vektor1.TXT\"\r\n")) << written;
    EXPECT_EQ(init_files(), files) << "no file left beside the configuration";
    // The name changes at once, although the message announces the fonts themselves for the next
    // start.
    EXPECT_EQ(velmar::FontSlotName(0), "Vektor3");

    app->ExitInstance();
    EXPECT_FALSE(velmar::HasFontSlotNames());
}

} // namespace
