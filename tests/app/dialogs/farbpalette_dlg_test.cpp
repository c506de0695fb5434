// The palette editor and the colour choice: the entry number while typing and on leaving, the
// sliders and edits following each other, OK writing INIT/colors.txt or staying open, and the
// palette and CADdy files through the file-dialog hook.
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/farb_combo_box.h"
#include "app/dialogs/farbauswahl_dlg.h"
#include "app/dialogs/farbpalette_dlg.h"
#include "app/dialogs/palette_file.h"
#include "app/res/resource_ids.h"
#include "platform/appkit/application.h"
#include "platform/appkit/file_dialog.h"
#include "platform/appkit/message_box.h"
#include "qt_app.h"
#include "temp_dir.h"

using velmar::CFarbpaletteDlg;
using velmar::PaletteRgb;
using velmar::PaletteTable;
namespace appkit = platform::appkit;
namespace res = velmar::res;

namespace {

// Drives the palette editor and the colour choice on a temporary start directory, with hooks
// answering message boxes and file dialogs so that no test waits for a user. The fixture writes a
// known palette of 256 entries before a dialog is built; the tests then act on the widgets and
// compare edits, dialog fields, recorded messages or file bytes with that palette. The environment
// is registered during static initialisation, ahead of the test run, and GoogleTest owns it.
inline ::testing::Environment* const qt_environment =
    ::testing::AddGlobalTestEnvironment(new velmar_test::QtAppEnvironment("velmar_dialogs_tests"));

std::string file_bytes(const std::filesystem::path& path) {
    // Binary mode keeps the line ends as written. A file that cannot be opened gives an empty
    // string, so a missing palette fails the comparison instead of throwing.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Entry i is (i, 2 i mod 256, 255 - i).
PaletteTable ramp() {
    PaletteTable table{};
    // Red equals the index, so no two entries are alike and a colour in the wrong entry is
    // noticed. Entry 200 is (200, 144, 55), as 400 - 256 = 144.
    for (int i = 0; i < 256; ++i)
        table[static_cast<std::size_t>(i)] = PaletteRgb(i, 2 * i, 255 - i);
    return table;
}

class FarbpaletteDlg : public ::testing::Test {
protected:
    void SetUp() override {
        // The dialogs take their colours from INIT/colors.txt under this directory, so the
        // directory and the file must be in place before a test constructs one.
        appkit::set_start_directory(start.path());
        std::filesystem::create_directories(start / "INIT");
        ASSERT_TRUE(velmar::WritePaletteFile(start / "INIT" / "colors.txt", ramp()));
        // Yes/No questions get the test's answer, other boxes OK. Both kinds are recorded, so
        // messages.size() counts questions and notices as well as errors.
        previous_box_ = appkit::set_message_box_hook([this](const appkit::MessageBoxRequest& r) {
            messages.push_back(r.text);
            return r.buttons == appkit::MbButtons::yes_no ? answer : int(appkit::IDOK);
        });
        // The request is recorded before the choice is looked at, so a cancelled dialog counts
        // too. The return type is spelled out because nullopt and a QString would not deduce to
        // one type.
        previous_file_ = appkit::set_file_dialog_hook(
            [this](const appkit::FileDialogRequest& r) -> std::optional<QString> {
                requests.push_back(r);
                if (chosen.empty())
                    return std::nullopt;
                return QString::fromStdString(chosen.string());
            });
    }
    void TearDown() override {
        // The hooks capture this fixture, so they have to be replaced before it is destroyed.
        appkit::set_message_box_hook(previous_box_);
        appkit::set_file_dialog_hook(previous_file_);
        appkit::set_start_directory({});
    }

    QLineEdit* edit(CFarbpaletteDlg& dlg, int id) {
        // Null when the control is missing or is no line edit; the callers use the result
        // unchecked.
        return qobject_cast<QLineEdit*>(dlg.GetDlgItem(id));
    }
    // Leaves a field as a click elsewhere does.
    static void leave(QLineEdit* field) {
        // Sent straight to the field, so it needs no active window. The keyboard focus itself does
        // not move.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }
    static void retype(QLineEdit* field, const QString& text) {
        // With all text selected the first key replaces it. The keys arrive one by one, so the
        // dialog sees each intermediate text: "126" passes through "1" and "12".
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    void click(CFarbpaletteDlg& dlg, int id) {
        qobject_cast<QPushButton*>(dlg.GetDlgItem(id))->click();
    }
    QString shown(CFarbpaletteDlg& dlg) {
        // Reads the edits, not the dialog's fields, to check what the user sees. Numbers are
        // padded to three places: entry 12 gives " 12| 24|243".
        return edit(dlg, res::IDC_PALETTE_RED)->text() + "|" +
               edit(dlg, res::IDC_PALETTE_GREEN)->text() + "|" +
               edit(dlg, res::IDC_PALETTE_BLUE)->text();
    }

    velmar_test::TempDir start;
    std::vector<QString> messages;
    std::vector<appkit::FileDialogRequest> requests;
    // The path the file-dialog hook answers; empty means the user cancelled.
    std::filesystem::path chosen;
    int answer = appkit::IDYES;

private:
    appkit::MessageBoxHook previous_box_;
    appkit::FileDialogHook previous_file_;
};

TEST_F(FarbpaletteDlg, EntryNumberSwitchesWhileTypingAndOnLeaving) {
    CFarbpaletteDlg dlg;
    dlg.show();
    EXPECT_EQ(shown(dlg), "  0|  0|255");
    QLineEdit* entry = edit(dlg, res::IDC_PALETTE_ENTRY);
    entry->setFocus();
    retype(entry, "1");
    EXPECT_EQ(dlg.m_entry, 1);
    QTest::keyClicks(entry, "2");
    EXPECT_EQ(dlg.m_entry, 12) << "the second digit switches";
    EXPECT_EQ(shown(dlg), " 12| 24|243");

    // A colour set on entry 12 stays with it when the number changes.
    dlg.findChild<QSlider*>("1175")->setValue(7);
    EXPECT_EQ(edit(dlg, res::IDC_PALETTE_RED)->text(), "  7");
    retype(entry, "126");
    EXPECT_EQ(dlg.m_entry, 12) << "126 waits for the field to be left";
    leave(entry);
    EXPECT_EQ(dlg.m_entry, 126);
    // Entry 12 was (12, 24, 243); just its red was changed, and it survived typing through entry 1
    // and leaving for 126.
    EXPECT_EQ(dlg.m_palette[12], PaletteRgb(7, 24, 243));

    // The first two digits already leave 126 for entry 12, so refusing 127 does not lead back to
    // 126.
    retype(entry, "127");
    leave(entry);
    ASSERT_EQ(messages.size(), 1u) << "127 refused";
    EXPECT_EQ(dlg.m_entry, 12) << "the entry its first two digits switched to";
    EXPECT_EQ(dlg.m_palette[126], ramp()[126]);
}

TEST_F(FarbpaletteDlg, SlidersAndEditsFollowEachOther) {
    CFarbpaletteDlg dlg;
    dlg.show();
    auto* green = dlg.findChild<QSlider*>("1176");
    ASSERT_NE(green, nullptr);
    green->setValue(40);
    EXPECT_EQ(edit(dlg, res::IDC_PALETTE_GREEN)->text(), " 40");
    EXPECT_EQ(dlg.m_green, 40);

    QLineEdit* blue = edit(dlg, res::IDC_PALETTE_BLUE);
    retype(blue, "200");
    leave(blue);
    EXPECT_EQ(dlg.findChild<QSlider*>("1177")->value(), 200);
    EXPECT_TRUE(messages.empty());
    // One above the largest colour value; the slider keeps the 200 accepted before.
    retype(blue, "256");
    leave(blue);
    EXPECT_EQ(messages.size(), 1u) << "256 refused";
    EXPECT_EQ(dlg.findChild<QSlider*>("1177")->value(), 200);
}

TEST_F(FarbpaletteDlg, OkWritesThePaletteCancelWritesNothing) {
    const std::filesystem::path file = start / "INIT" / "colors.txt";
    {
        CFarbpaletteDlg dlg;
        dlg.show();
        dlg.findChild<QSlider*>("1175")->setValue(99);
        dlg.reject();
        EXPECT_EQ(file_bytes(file), velmar::WritePaletteText(ramp())) << "Cancel";
    }
    CFarbpaletteDlg dlg;
    dlg.show();
    dlg.findChild<QSlider*>("1175")->setValue(99);
    dlg.accept();
    PaletteTable expected = ramp();
    // Entry 0 is current when the dialog opens, so the red slider turns (0, 0, 255) into (99, 0,
    // 255).
    expected[0] = PaletteRgb(99, 0, 255);
    EXPECT_EQ(file_bytes(file), velmar::WritePaletteText(expected));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith("Farben wurden gespeichert.\n"));
    EXPECT_EQ(dlg.result(), appkit::IDOK);
}

TEST_F(FarbpaletteDlg, FailedWriteKeepsFileAndDialog) {
    const std::filesystem::path file = start / "INIT" / "colors.txt";
    // Owner read alone lets the dialog still load the palette and the test still compare it, while
    // writing fails.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    CFarbpaletteDlg dlg;
    dlg.show();
    dlg.findChild<QSlider*>("1175")->setValue(99);
    dlg.accept();
    ASSERT_EQ(messages, std::vector<QString>{"File kann nicht angelegt werden !"});
    EXPECT_TRUE(dlg.isVisible()) << "the dialog stays open";
    EXPECT_EQ(file_bytes(file), velmar::WritePaletteText(ramp()));
    // Only colors.txt is in the directory: the failed write leaves no second file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(start / "INIT"), {}), 1);
}

TEST_F(FarbpaletteDlg, PaletteFilesThroughTheFileDialog) {
    CFarbpaletteDlg dlg;
    dlg.show();
    chosen = start / "eigene.COL";
    // The line's position picks the entry, not its leading number: "5 a" fills entry 0 and "3 b"
    // entry 1. The temporary stream closes at the end of the statement, so the bytes are on disk
    // before the click.
    std::ofstream(chosen, std::ios::binary) << "5 a 1 2 3\r\n3 b 4 5 6\r\n";
    click(dlg, res::IDC_PALETTE_LOAD);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].open);
    EXPECT_EQ(requests[0].default_suffix, "COL");
    EXPECT_EQ(shown(dlg), "  1|  2|  3");
    EXPECT_EQ(dlg.m_palette[1], PaletteRgb(4, 5, 6));
    EXPECT_EQ(dlg.m_palette[2], ramp()[2]) << "entries behind the file's lines keep theirs";

    // A file giving no colour changes nothing.
    std::ofstream(chosen, std::ios::binary) << "kein Palettenfile\n";
    click(dlg, res::IDC_PALETTE_LOAD);
    EXPECT_EQ(messages, std::vector<QString>{"File kann nicht gelesen werden !"});
    EXPECT_EQ(dlg.m_palette[1], PaletteRgb(4, 5, 6));

    chosen = start / "neu.COL";
    dlg.findChild<QSlider*>("1177")->setValue(9);
    click(dlg, res::IDC_PALETTE_SAVE);
    EXPECT_FALSE(requests.back().open);
    PaletteTable saved{};
    EXPECT_EQ(velmar::ReadPaletteFile(file_bytes(chosen), saved), 256);
    // Red and green come from the loaded file, blue from the slider, so saving takes the edited
    // state.
    EXPECT_EQ(saved[0], PaletteRgb(1, 2, 9));

    const std::size_t asked = requests.size();
    chosen.clear();
    click(dlg, res::IDC_PALETTE_LOAD);
    EXPECT_EQ(requests.size(), asked + 1);
    EXPECT_EQ(messages.size(), 1u) << "cancelled: nothing";
}

// A CADdy RGB file: version 700, no records, five values, the colours, the trailer.
std::string caddy(const std::vector<std::uint32_t>& colours) {
    // 0x02bc is 700, low byte first. The explicit length is needed because the literal contains
    // zero bytes.
    std::string bytes("\xbc\x02\x00\x00", 4);
    bytes += std::string(10, '\0');
    // The count takes two bytes, low one first: two colours give 02 00.
    bytes += static_cast<char>(colours.size() & 0xff);
    bytes += static_cast<char>(colours.size() >> 8);
    for (const std::uint32_t c : colours) {
        bytes += static_cast<char>(c & 0xff);
        bytes += static_cast<char>(c >> 8 & 0xff);
        bytes += static_cast<char>(c >> 16 & 0xff);
    }
    return bytes + std::string(2, '\0');
}

TEST_F(FarbpaletteDlg, CaddyColourIIntoEntryIBlackBackgroundAsked) {
    CFarbpaletteDlg dlg;
    dlg.show();
    chosen = start / "plan.RGB";
    std::ofstream(chosen, std::ios::binary) << caddy({PaletteRgb(0, 0, 0), PaletteRgb(1, 2, 3)});
    click(dlg, res::IDC_PALETTE_CADDY);
    EXPECT_EQ(requests.back().default_suffix, "RGB");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith("Achtung !\nDer Hintergrund (Farbe 0)"));
    EXPECT_EQ(dlg.m_palette[0], PaletteRgb(255, 255, 255)) << "Yes: white";
    EXPECT_EQ(dlg.m_palette[1], PaletteRgb(1, 2, 3));
    EXPECT_EQ(shown(dlg), "255|255|255");

    // The same file is loaded again; just the answer to the question differs.
    answer = appkit::IDNO;
    click(dlg, res::IDC_PALETTE_CADDY);
    EXPECT_EQ(dlg.m_palette[0], PaletteRgb(0, 0, 0)) << "No: black";

    // A cut file is refused whole.
    const PaletteTable before = dlg.m_palette;
    const std::string cut = caddy({PaletteRgb(9, 9, 9), PaletteRgb(8, 8, 8)});
    // Two colours make 4 + 10 + 2 + 6 + 2 = 24 bytes. Dropping the last cuts the trailer and
    // leaves both colours complete, yet neither may reach the palette.
    std::ofstream(chosen, std::ios::binary) << cut.substr(0, cut.size() - 1);
    messages.clear();
    click(dlg, res::IDC_PALETTE_CADDY);
    EXPECT_EQ(messages, std::vector<QString>{"RGB-File konnte nicht gelesen werden !"});
    EXPECT_EQ(dlg.m_palette, before);
}

TEST_F(FarbpaletteDlg, ColourChoiceAnswersThePositionOrNone) {
    velmar::CFarbauswahlDlg dlg;
    dlg.show();
    auto* list = dlg.findChild<velmar::CFarbComboBox*>("1020");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->HasNone());
    // The palette file holds 256 entries, but the list offers the first half.
    EXPECT_EQ(list->count(), 128) << "the engine's colours only";
    EXPECT_EQ(list->currentIndex(), -1);
    dlg.accept();
    EXPECT_EQ(dlg.m_color, -1);
    list->setCurrentIndex(5);
    dlg.accept();
    // Without "Ohne" the list position is the entry number itself, so no offset is taken off.
    EXPECT_EQ(dlg.m_color, 5);
}

} // namespace
