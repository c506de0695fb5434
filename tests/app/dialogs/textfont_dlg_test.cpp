// The font assignment: its lists show the slots the configuration names, OK rewrites the slot
// lines and says so, cancel and an unreadable configuration write nothing.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/textfont_dlg.h"
#include "app/dialogs/tip_file.h"
#include "platform/appkit/application.h"
#include "platform/appkit/message_box.h"
#include "qt_app.h"
#include "temp_dir.h"

using velmar::CTextfontDlg;
namespace appkit = platform::appkit;

namespace {

inline ::testing::Environment* const qt_environment =
    ::testing::AddGlobalTestEnvironment(new velmar_test::QtAppEnvironment("velmar_dialogs_tests"));

// Compared as a whole with the recorded box, so the line break and the UTF-8 umlaut have to match
// exactly.
constexpr const char* kSaved = "Textfont-Zuordnung wurde gespeichert.\nÄnderungen werden erst nach "
                               "Neustart des Programmes wirksam !";
constexpr const char* kNotRead = "Konnte Konfigurationsfile nicht lesen !";

class TextfontDialog : public ::testing::Test {
protected:
    // The start directory has to be set before a dialog is constructed: the slot names can be
    // asked for before the dialog is shown, so the configuration is read by then.
    void SetUp() override {
        appkit::set_start_directory(start.path());
        previous_ = appkit::set_message_box_hook([this](const appkit::MessageBoxRequest& r) {
            messages.push_back(r.text.toStdString());
            return appkit::IDOK;
        });
    }
    // Both settings are global and refer to this fixture, the hook by its captured pointer and the
    // directory by its path. They are reset before the members are destroyed.
    void TearDown() override {
        appkit::set_message_box_hook(previous_);
        appkit::set_start_directory({});
    }

    std::filesystem::path config() const { return start / "INIT" / "CONFIG"; }
    // Binary mode keeps "\n" and "\r\n" as given, which the byte comparisons rely on. The stream
    // is a temporary, so the file is closed and complete when the function returns.
    void write_config(const std::string& bytes) {
        std::filesystem::create_directories(start / "INIT");
        std::ofstream(config(), std::ios::binary) << bytes;
    }
    std::string config_bytes() const { return velmar::read_tip_bytes(config()).value_or("(none)"); }

    // The ten lists have consecutive ids, 1181 for slot 0 up to 1190 for slot 9.
    static QComboBox* list(CTextfontDlg& dlg, int slot) {
        return qobject_cast<QComboBox*>(dlg.GetDlgItem(1181 + slot));
    }

    // Runs the dialog; act works on it while it shows, then presses button (1 OK, 2 cancel).
    int run(CTextfontDlg& dlg, const std::function<void()>& act, int button) {
        // The button has to close the dialog, as nothing else ends DoModal here.
        QTimer::singleShot(0, &dlg, [&] {
            act();
            qobject_cast<QPushButton*>(dlg.GetDlgItem(button))->click();
        });
        return dlg.DoModal();
    }

    velmar_test::TempDir start;
    std::vector<std::string> messages;

private:
    appkit::MessageBoxHook previous_;
};

// "Arial Black" stands before "Arial" so that a search by the beginning of a name would find the
// wrong entry: 5 in the list instead of 6.
const std::vector<std::string> kSystemFonts = {"Arial Black", "Arial", "DejaVu Sans"};

TEST_F(TextfontDialog, ListsShowTheSlotsAndOkRewritesTheirLines) {
    // Slot n belongs to the line numbered n + 1, so slot 0 reads KV_FNT_001 although it comes last
    // in the file. KV_FNT_PTH and KV_FNT_011 look alike but belong to no slot and have to survive
    // the rewrite.
    write_config("# Fonts\nKV_FNT_PTH ./\nKV_FNT_003 \"Vektor3.TXT\"\nKV_FNT_011 litt.txt\n"
                 "KV_FNT_001 \"Arial\"\n");
    CTextfontDlg dlg(kSystemFonts, nullptr);
    EXPECT_EQ(dlg.GetSlotFontName(0), "Arial");
    EXPECT_EQ(dlg.GetSlotFontName(1), "sans.txt") << "no line: the engine's default";
    // The quotes and the ending of a vector font are taken off for display, while "sans.txt" above
    // keeps its ending. Saving puts ".TXT" back.
    EXPECT_EQ(dlg.GetSlotFontName(2), "Vektor3");
    EXPECT_EQ(dlg.GetSlotFontName(9), "Vektor1");
    EXPECT_EQ(dlg.GetSlotFontName(10), "");

    QString caption;
    std::vector<int> shown;
    int items = 0;
    const int result = run(
        dlg,
        [&] {
            caption = dlg.windowTitle();
            for (int slot = 0; slot < 10; ++slot)
                shown.push_back(list(dlg, slot)->currentIndex());
            items = list(dlg, 9)->count();
            // The list starts with the vector fonts at 0 to 4, the system fonts follow at 5 to 7,
            // and the engine's defaults begin at 8.
            list(dlg, 0)->setCurrentIndex(7); // "DejaVu Sans"
            list(dlg, 2)->setCurrentIndex(4); // "Vektor5"
        },
        1);
    EXPECT_EQ(result, appkit::IDOK);
    EXPECT_EQ(caption, "Textfont-Einstellung");
    // Slot 0 is "Arial" at 6, slot 1 "sans.txt" at 8 and slot 2 "Vektor3" at 2. Slots 3 to 7 show
    // the other defaults at 9 to 13, and the last two slots both show "Vektor1" at 0.
    EXPECT_EQ(shown, (std::vector<int>{6, 8, 2, 9, 10, 11, 12, 13, 0, 0}));
    EXPECT_EQ(items, 14) << "5 vector fonts, 3 system fonts, 6 engine defaults";
    EXPECT_EQ(messages, std::vector<std::string>{kSaved});
    // The ten slot lines are written as one sorted block where the first old slot line stood, and
    // the old "Arial" line behind KV_FNT_011 is gone. New lines end in "\r\n"; lines that belong
    // to no slot keep their bytes and their "\n".
    EXPECT_EQ(config_bytes(), "# Fonts\nKV_FNT_PTH ./\n"
                              "KV_FNT_001 \"DejaVu Sans\"\r\nKV_FNT_002 \"sans.txt\"\r\n"
                              "KV_FNT_003 \"Vektor5.TXT\"\r\nKV_FNT_004 \"goth.txt\"\r\n"
                              "KV_FNT_005 \"euro.txt\"\r\nKV_FNT_006 \"TimesRoman.txt\"\r\n"
                              "KV_FNT_007 \"Helvetica.txt\"\r\nKV_FNT_008 \"Courier.txt\"\r\n"
                              "KV_FNT_009 \"Vektor1.TXT\"\r\nKV_FNT_010 \"Vektor1.TXT\"\r\n"
                              "KV_FNT_011 litt.txt\n");
    EXPECT_EQ(CTextfontDlg(kSystemFonts, nullptr).GetSlotFontName(0), "DejaVu Sans");
}

TEST_F(TextfontDialog, CancelAndAnUnreadableConfigurationWriteNothing) {
    write_config("KV_FNT_001 Arial\n");
    CTextfontDlg cancelled(kSystemFonts, nullptr);
    EXPECT_EQ(run(
                  cancelled, [&] { list(cancelled, 0)->setCurrentIndex(0); }, 2),
              appkit::IDCANCEL);
    // The name has no quotes and the line ends in a plain "\n", so a rewrite would show even if
    // the font stayed the same.
    EXPECT_EQ(config_bytes(), "KV_FNT_001 Arial\n");
    EXPECT_TRUE(messages.empty());

    std::filesystem::remove(config());
    CTextfontDlg missing(kSystemFonts, nullptr);
    EXPECT_EQ(missing.GetSlotFontName(0), "litt.txt") << "the engine's defaults without a file";
    EXPECT_EQ(run(
                  missing, [] {}, 1),
              appkit::IDOK);
    // messages was empty before, so both come from this one dialog. OK still closes it with IDOK,
    // but the missing file is not created.
    EXPECT_EQ(messages, (std::vector<std::string>{kNotRead, kNotRead}));
    EXPECT_FALSE(std::filesystem::exists(config()));
}

TEST_F(TextfontDialog, TheListHoldsAtMost200Names) {
    std::vector<std::string> many;
    for (int i = 0; i < 300; ++i)
        many.push_back("Font " + std::to_string(i));
    // With the 5 vector fonts in front, "Font 194" is entry 199, the last that fits into 200, and
    // "Font 195" is the first one cut off.
    write_config("KV_FNT_001 \"Font 194\"\nKV_FNT_002 \"Font 195\"\n");
    const CTextfontDlg dlg(many, nullptr);
    const std::vector<std::string>& names = dlg.FontNames();
    // ASSERT guards the index below. Only a lower bound is checked, because names that the slots
    // need may follow the first 200.
    ASSERT_GE(names.size(), 200u);
    EXPECT_EQ(names[199], "Font 194");
    EXPECT_EQ(dlg.GetSlotFontName(1), "Font 195") << "a name beyond the list joins it";
    // Only the limit can be checked, since the installed fonts differ from machine to machine.
    EXPECT_LE(CTextfontDlg::ScalableFontFamilies(3).size(), 3u);
}

} // namespace
