// The tip of the day across openings through the profile, its failures, the start-up box, and
// the about box.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/dialogs/info_dlg.h"
#include "app/dialogs/tip_des_tages_dlg.h"
#include "app/dialogs/tip_file.h"
#include "app/res/resource_ids.h"
#include "platform/appkit/application.h"
#include "platform/appkit/bitmaps.h"
#include "platform/appkit/data_exchange.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/profile.h"
#include "qt_app.h"
#include "temp_dir.h"

using velmar::CInfoDlg;
using velmar::CTipDesTagesDlg;
namespace appkit = platform::appkit;

namespace {

inline ::testing::Environment* const qt_environment =
    ::testing::AddGlobalTestEnvironment(new velmar_test::QtAppEnvironment("velmar_dialogs_tests"));

// The pixel checks of the frame test depend on this size of 40 by 30; change them together.
QImage solid(QColor colour) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}
QImage paint_tip() {
    return solid(Qt::red);
}
QImage paint_info() {
    return solid(Qt::blue);
}
// The two pictures have different colours, so a test can tell which one a dialog took. The table
// has static storage and so outlives each dialog that uses it.
constexpr appkit::BitmapResource kPictures[] = {{velmar::res::IDB_TIP, paint_tip},
                                                {velmar::res::IDB_INFO, paint_info}};

// A start directory and a profile of their own, message boxes recorded.
class TipDialog : public ::testing::Test {
protected:
    // All of this has to be in place before a dialog is constructed, since constructing one
    // already reads the tip file and writes to the profile.
    void SetUp() override {
        velmar::res::install_resources();
        appkit::set_bitmap_table(kPictures);
        appkit::set_start_directory(start.path());
        appkit::set_profile_file(config / "VELMAR.ini");
        previous_ = appkit::set_message_box_hook([this](const appkit::MessageBoxRequest& r) {
            messages.push_back(r.text);
            return appkit::IDOK;
        });
    }
    // Every setting made in SetUp is global, so each is put back before the temporary directories
    // and the recorded messages go away.
    void TearDown() override {
        appkit::set_message_box_hook(previous_);
        appkit::set_bitmap_table({});
        appkit::set_start_directory({});
        appkit::set_profile_file({});
    }
    void write_tips(const std::string& bytes, const char* name = "Velmar.TIP") {
        std::ofstream(start / name, std::ios::binary) << bytes;
    }
    // The default marks a key that was never written, which a stored empty value would not.
    static QString profile(const char* key) {
        return appkit::GetProfileString("Tip", key, "(keiner)");
    }
    // The tip an opening shows, as its static text holds it.
    static QString shown(CTipDesTagesDlg& dlg) {
        dlg.show();
        return static_cast<QLabel*>(dlg.GetDlgItem(velmar::res::IDC_TIP_TEXT))->text();
    }
    // Opens and destroys a dialog of its own, so nothing but the profile carries over. Each call
    // moves the stored position on by one tip.
    static QString opening() {
        CTipDesTagesDlg dlg;
        return shown(dlg);
    }
    static bool next_enabled(CTipDesTagesDlg& dlg) {
        dlg.show();
        return dlg.GetDlgItem(velmar::res::IDC_TIP_NEXT)->isEnabled();
    }

    velmar_test::TempDir start;
    velmar_test::TempDir config;
    std::vector<QString> messages;

private:
    appkit::MessageBoxHook previous_;
};

} // namespace

TEST_F(TipDialog, ContinuesAcrossOpenings) {
    // CP1252 bytes; the head up to the first tip is 55 bytes.
    const std::string head = ";Tips zu Quendal-CAD\r\n Einger\xfc"
                             "ckt\r\n\tTab\r\n\r\nErster Tip\r\n";
    // Lines that begin with ";", a blank or a tab are skipped, as are empty ones, and both kinds
    // of line end are accepted. The literal is split before "e", which would otherwise be read as
    // part of the hex escape.
    write_tips(head + "Zweiter Tip\n;x\nGr\xf6\xdf"
                      "e\r\n");
    EXPECT_EQ(opening(), "Erster Tip");
    // The position counts file bytes, line ends included, and points behind the tip just shown: 22
    // + 13 + 6 + 2 + 12 = 55. It has to be a byte count because the umlaut is one byte in the
    // file.
    EXPECT_EQ(profile("FilePos"), QString::number(head.size()));
    EXPECT_EQ(profile("TimeStamp"),
              QString::fromStdString(velmar::status_change_stamp(start / "Velmar.TIP")));
    {
        CTipDesTagesDlg dlg;
        EXPECT_EQ(shown(dlg), "Zweiter Tip");
        dlg.OnNextTip();
        EXPECT_EQ(shown(dlg), "Größe");
        static_cast<QPushButton*>(dlg.GetDlgItem(velmar::res::IDC_TIP_NEXT))->click();
        EXPECT_EQ(shown(dlg), "Erster Tip"); // after the last tip the first
    }
    // The tips passed through inside the last opening count as well: that one ended on the first
    // tip, so this one goes on with the second.
    EXPECT_EQ(opening(), "Zweiter Tip");
    EXPECT_TRUE(messages.empty());

    // A new file (another stamp) starts at its first tip whatever the position says.
    appkit::WriteProfileString("Tip", "TimeStamp", "Mon Jan  1 00:00:00 1990");
    // The stored position would have led to the third tip; the stamp that no longer fits overrules
    // it.
    EXPECT_EQ(opening(), "Erster Tip");
    EXPECT_EQ(profile("TimeStamp"),
              QString::fromStdString(velmar::status_change_stamp(start / "Velmar.TIP")));
}

TEST_F(TipDialog, FoundInAnyLetterCase) {
    write_tips("Klein geschrieben\n", "velmar.tip");
    EXPECT_EQ(opening(), "Klein geschrieben");
}

TEST_F(TipDialog, MissingFile) {
    {
        CTipDesTagesDlg dlg;
        EXPECT_EQ(shown(dlg), "Kann das TIP-File nicht finden !!");
        EXPECT_FALSE(next_enabled(dlg));
        // With no file there is nothing to read and the call returns false. The failure is told in
        // the tip's own text, so no message box is expected.
        EXPECT_FALSE(dlg.GetNextTipString(dlg.m_tipText));
    }
    EXPECT_EQ(profile("FilePos"), "(keiner)");
    EXPECT_EQ(profile("TimeStamp"), "(keiner)");
    EXPECT_TRUE(messages.empty());
}

TEST_F(TipDialog, FileWithoutTips) {
    // Each of the three lines is skipped for another reason. As reading goes back to the start
    // after the last tip, the search has to end by itself when a whole pass finds none.
    write_tips(";nur Kommentar\r\n Blank\r\n\r\n");
    CTipDesTagesDlg dlg;
    EXPECT_EQ(shown(dlg), "");
    EXPECT_FALSE(next_enabled(dlg));
    EXPECT_TRUE(messages.empty());
}

TEST_F(TipDialog, NegativePositionIsReported) {
    write_tips("Eins\nZwei\n");
    CTipDesTagesDlg(); // stores the file's stamp
    // Has to come after the opening above: with a stamp that does not fit, the position would be
    // ignored and the bad value never used.
    appkit::WriteProfileInt("Tip", "FilePos", -5);
    {
        CTipDesTagesDlg dlg;
        // The box comes up while the dialog is constructed, before it is shown. ASSERT guards the
        // access to the first message.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "Probleme beim Lesen der TIP-Datei !");
        EXPECT_EQ(shown(dlg), "");
        EXPECT_TRUE(next_enabled(dlg));
        dlg.OnNextTip();
        EXPECT_EQ(shown(dlg), "Eins");
    }
    // "Eins" and its line end are 5 bytes, so this is the position behind the first tip and not
    // the -5 with its sign turned. "Zwei" starts there.
    EXPECT_EQ(profile("FilePos"), "5");
    EXPECT_EQ(opening(), "Zwei");
    EXPECT_EQ(messages.size(), 1u);
}

// The box stores its negation as "StartUp" when closed with "&Schließen"; leaving with Escape
// stores nothing.
TEST_F(TipDialog, StartUpBox) {
    write_tips("Eins\n");
    {
        CTipDesTagesDlg dlg;
        EXPECT_EQ(dlg.m_startup, 1); // shown at start-up by default
        dlg.show();
        static_cast<QCheckBox*>(dlg.GetDlgItem(velmar::res::IDC_TIP_STARTUP))->setChecked(false);
        static_cast<QPushButton*>(dlg.GetDlgItem(appkit::IDOK))->click();
        EXPECT_FALSE(dlg.isVisible());
    }
    // The box is cleared, so its negation is 1. Read back in the next dialog, this gives an
    // m_startup of 0.
    EXPECT_EQ(profile("StartUp"), "1");
    {
        CTipDesTagesDlg dlg;
        EXPECT_EQ(dlg.m_startup, 0); // the next start shows no tip
        dlg.show();
        EXPECT_FALSE(
            static_cast<QCheckBox*>(dlg.GetDlgItem(velmar::res::IDC_TIP_STARTUP))->isChecked());
        static_cast<QCheckBox*>(dlg.GetDlgItem(velmar::res::IDC_TIP_STARTUP))->setChecked(true);
        // The box is checked at this point, so storing it would turn the profile value into "0";
        // it stays "1".
        dlg.reject();
    }
    EXPECT_EQ(profile("StartUp"), "1");
    {
        CTipDesTagesDlg dlg;
        dlg.show();
        static_cast<QCheckBox*>(dlg.GetDlgItem(velmar::res::IDC_TIP_STARTUP))->setChecked(true);
        dlg.accept();
    }
    EXPECT_EQ(profile("StartUp"), "0");
    EXPECT_EQ(CTipDesTagesDlg().m_startup, 1);
}

// Frame 1000: white, the picture at its top-left corner, the heading to its right.
TEST_F(TipDialog, FramePictureAndHeading) {
    write_tips("Eins\n");
    CTipDesTagesDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "Tip des Tages");
    dlg.show();
    QWidget* frame = dlg.GetDlgItem(velmar::res::IDC_TIP_FRAME);
    ASSERT_NE(frame, nullptr);
    const QImage image = frame->grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    // The picture is 40 by 30, so this is its last pixel at the lower right, and (40, 0) below is
    // the first one beside it.
    EXPECT_EQ(image.pixelColor(39, 29), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(40, 0), QColor(Qt::white));
    // Some dark pixels of the heading right of the picture, within its height.
    int dark = 0;
    // The count starts at x = 48, clear of the picture, because plain red has a grey value of 87
    // and would itself count as dark. Only a minimum is asked for, as the glyphs depend on the
    // font in use.
    for (int y = 0; y < 30; ++y)
        for (int x = 48; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 20);
    auto* text = static_cast<QLabel*>(dlg.GetDlgItem(velmar::res::IDC_TIP_TEXT));
    EXPECT_GE(text->geometry().top(), 30); // below the picture
    // Plain text keeps a tip that contains markup characters from being rendered as rich text.
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    // QAbstractButton covers the check box and the push buttons alike. The comparison includes
    // their order as children of the dialog, so adding or moving a button changes the expected
    // list.
    const auto labels = dlg.findChildren<QAbstractButton*>();
    std::vector<QString> texts;
    for (const QAbstractButton* b : labels)
        texts.push_back(b->text());
    EXPECT_EQ(texts,
              (std::vector<QString>{"&Tips beim Start zeigen", "&Nächster Tip", "&Schließen"}));
}

TEST_F(TipDialog, AboutBox) {
    CInfoDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "Info über Quendal-CAD  Version 1.0");
    EXPECT_TRUE(dlg.m_text.isEmpty());
    dlg.show();
    auto* ok = static_cast<QPushButton*>(dlg.GetDlgItem(appkit::IDOK));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "&OK");
    bool picture = false;
    // Labels without a picture give a null image, whose pixel colour is invalid and never equals
    // blue, so the loop can go over all labels and needs no id.
    for (const QLabel* l : dlg.findChildren<QLabel*>())
        picture = picture || l->pixmap().toImage().pixelColor(0, 0) == QColor(Qt::blue);
    EXPECT_TRUE(picture);
    ok->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}
