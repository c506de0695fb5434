// The kit's other services: profile, file-dialog requests, German message boxes, printing,
// sounds and the string table.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QListView>
#include <QMessageBox>
#include <QPageSize>
#include <QPrinter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "kit_support.h"
#include "platform/appkit/file_dialog.h"
#include "platform/appkit/print.h"
#include "platform/appkit/profile.h"
#include "platform/appkit/resources.h"
#include "platform/appkit/sound.h"
#include "platform/window/window.h"
#include "temp_dir.h"

using namespace platform::appkit;

TEST(Profile, RoundTripInAnIniFile) {
    velmar_test::TempDir dir;
    // Naming the file does not need its folder to exist; the folder is made below, before the
    // first read or write.
    set_profile_file(dir /
                     "Pr\xC3\xBC"
                     "fung" /
                     "VELMAR.INI");
    std::filesystem::create_directory(dir / "Pr\xC3\xBC"
                                            "fung");
    EXPECT_EQ(GetProfileInt("Tip", "FilePos", 17), 17);
    EXPECT_EQ(GetProfileString("Global", "Directory", "C:\\VELMAR\\"), "C:\\VELMAR\\");
    // Backslashes, brackets, = and ; could each be taken for INI syntax or an escape; the value
    // has to come back unchanged.
    const QString odd = QString::fromUtf8("D:\\Pläne\\[Global]\\x=1;2");
    EXPECT_TRUE(WriteProfileString("Global", "Directory", odd));
    EXPECT_TRUE(WriteProfileInt("Tip", "FilePos", -42));
    // Reading up to the x would give 12; the whole value has to be a number, so GetProfileInt
    // below answers its default 3.
    EXPECT_TRUE(WriteProfileString("Tip", "StartUp", " 12x"));
    EXPECT_EQ(GetProfileString("Global", "Directory"), odd);
    EXPECT_EQ(GetProfileInt("Tip", "FilePos", 0), -42);
    EXPECT_EQ(GetProfileInt("Tip", "StartUp", 3), 3); // not a number: the default

    // The list keeps four names, newest first. After e it is e, d, c, b, as a has dropped out;
    // adding c again moves it to the front instead of listing it twice.
    for (const char* f : {"a.vlm", "b.vlm", "c.vlm", "d.vlm", "e.vlm", "c.vlm"})
        add_recent_file(f);
    EXPECT_EQ(recent_files(), (QStringList{"c.vlm", "e.vlm", "d.vlm", "b.vlm"}));
    set_profile_file({});
}

// The profile file reads as an INI file of the names given: the recent files under
// "[Recent File List]", as many keys as there are files, a file leaving the list gone.
TEST(Profile, RecentFilesAreWrittenAsNamed) {
    velmar_test::TempDir dir;
    set_profile_file(dir / "VELMAR.INI");
    // Opens the file anew on each call, and in binary mode, so the CRLF line ends show as they are
    // on disk.
    const auto text = [&] {
        std::ifstream in(dir / "VELMAR.INI", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_TRUE(WriteProfileString("Global", "Directory", "/srv/velmar/"));
    add_recent_file("/srv/Pl\u00e4ne/Mein Plan.vlm");
    add_recent_file("/srv/b.vlm");
    EXPECT_EQ(text(), "[Global]\r\nDirectory=/srv/velmar/\r\n\r\n"
                      "[Recent File List]\r\nFile1=/srv/b.vlm\r\n"
                      "File2=/srv/Pl\u00e4ne/Mein Plan.vlm\r\n");
    for (const char* f : {"c.vlm", "d.vlm", "e.vlm"})
        add_recent_file(f);
    // Five files have been added by now; the plan was the oldest and leaves, and its name has to
    // go from the file as well as from the list.
    EXPECT_EQ(recent_files(), (QStringList{"e.vlm", "d.vlm", "c.vlm", "/srv/b.vlm"}));
    EXPECT_EQ(text().find("Mein Plan"), std::string::npos);

    // Written by hand: blanks around names and values, LF line ends, a comment.
    {
        // The inner block closes the stream, which flushes the text before the kit reads it. The
        // kit has to pick up the change made behind its back, not answer from what it wrote
        // earlier.
        std::ofstream out(dir / "VELMAR.INI", std::ios::binary);
        out << "; Profil\n[Recent File List]\n File1 = /a b/c.vlm \n\n[Tip]\nStartUp=0\n";
    }
    EXPECT_EQ(recent_files(), QStringList{"/a b/c.vlm"});
    EXPECT_EQ(GetProfileInt("Tip", "StartUp", 1), 0);
    set_profile_file({});
}

TEST(FileDialog, FiltersAndInitialPatterns) {
    // A Windows filter alternates names and patterns, separated by | and closed by ||. Each pair
    // becomes one Qt filter: semicolons turn into blanks, and the pattern is added in brackets
    // unless the name already carries it.
    const std::pair<const char*, QStringList> filters[] = {
        {"SICAD SQD (*.SQD)|*.SQD|SICAD (*.001)|*.001||", {"SICAD SQD (*.SQD)", "SICAD (*.001)"}},
        {"Zeichnungen|*.vlm;*.klv||", {"Zeichnungen (*.vlm *.klv)"}},
        {"Alle Dateien (*.*)|*.*||", {"Alle Dateien (*.*)"}},
        {"", {}},
        {"Text|*.txt", {"Text (*.txt)"}}, // no "||"
    };
    for (const auto& [in, out] : filters)
        EXPECT_EQ(convert_filter(in), out) << in;

    // The initial name *.VLM is a pattern, so it picks the second filter and leaves the name
    // empty. That filter's name ends in (*.vlm), which differs in case from the pattern *.VLM, so
    // the pattern is added once more.
    const FileDialogRequest by_pattern = make_file_request(
        true, ".VLM", "*.VLM", "Alle (*.*)|*.*|VELMAR (*.vlm)|*.VLM||", "/srv/plans");
    EXPECT_EQ(by_pattern.selected_filter, "VELMAR (*.vlm) (*.VLM)");
    EXPECT_EQ(by_pattern.default_suffix, "VLM");
    EXPECT_EQ(by_pattern.initial_name, "");
    EXPECT_EQ(by_pattern.folder, "/srv/plans");
    const FileDialogRequest no_filter = make_file_request(false, "KOR", "*.KOR", "");
    EXPECT_EQ(no_filter.filters, QStringList{"*.KOR (*.KOR)"});
    EXPECT_EQ(no_filter.selected_filter, "*.KOR (*.KOR)");
    const FileDialogRequest named = make_file_request(false, "PIC", "plan.pic", "");
    EXPECT_EQ(named.initial_name, "plan.pic");

    // The folder last used wins over the start directory.
    FileDialogHook previous = set_file_dialog_hook(
        [](const FileDialogRequest&) { return std::optional<QString>("/tmp/x/plan.vlm"); });
    EXPECT_EQ(file_dialog(named), std::optional<QString>("/tmp/x/plan.vlm"));
    EXPECT_EQ(make_file_request(true, "", "", "").folder, "/tmp/x");
    set_file_dialog_hook(previous);
}

TEST(FileDialog, QtsOwnDialogMatchesPatternsInAnyCase) {
    velmar_test::TempDir dir;
    for (const char* f : {"plan.vlm", "PLAN2.VLM", "notiz.txt"})
        std::ofstream(dir / f) << "x";
    const std::filesystem::path cwd = std::filesystem::current_path();
    QStringList shown;
    // file_dialog blocks until the dialog closes, so this runs from inside its event loop, where
    // the dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* view = dialog->findChild<QListView*>("listView");
        ASSERT_NE(view, nullptr);
        // Qt's file model reads the folder in the background, so the rows have to be waited for.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= 2; }, 3000));
        for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
            shown.append(view->model()->index(r, 0, view->rootIndex()).data().toString());
        dialog->reject();
    });
    const auto chosen =
        file_dialog(make_file_request(true, "VLM", "*.VLM", "VELMAR (*.VLM)|*.VLM||",
                                      QString::fromStdString(dir.path().string())));
    EXPECT_EQ(chosen, std::nullopt);
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"PLAN2.VLM", "plan.vlm"}));
    EXPECT_EQ(std::filesystem::current_path(), cwd); // the dialog left it alone
}

TEST(MessageBox, GermanButtonsIconsAndEscape) {
    ASSERT_TRUE(kit_test::KitEnvironment::german_loaded())
        << "Qt's German texts are missing: apt-get install qt6-translations-l10n";
    std::unique_ptr<QMessageBox> box(
        build_message_box({"Objekte ändern ?", "VELMAR", MbButtons::yes_no, MbIcon::question}));
    QStringList texts;
    for (QAbstractButton* b : box->buttons())
        texts.append(b->text());
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"&Ja", "&Nein"}));
    EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::No));
    EXPECT_EQ(box->icon(), QMessageBox::Question);

    kit_test::Boxes boxes(IDYES);
    EXPECT_EQ(message_box("Frage ?", MbButtons::yes_no), IDYES);
    message_box("Hinweis");
    // Icon and title were left out of both calls: a yes-no box takes the question mark, a plain
    // one the warning sign, and the title falls back to the application's.
    EXPECT_EQ(boxes.requests[0].icon, MbIcon::question);
    EXPECT_EQ(boxes.requests[1].icon, MbIcon::warning);
    EXPECT_EQ(boxes.requests[1].title, app_title());
}

TEST(Print, SetUpReachesThePrintDialog) {
    auto previous_setup = set_page_setup_hook([](QPrinter& p) {
        p.setPageSize(QPageSize(QPageSize::A3));
        p.setPageOrientation(QPageLayout::Landscape);
        return true;
    });
    QPageSize::PageSizeId seen = QPageSize::A4;
    // Answers true just for a preset range of page 1 to 1, so the check on print_dialog below
    // tests the range too. The page size starts as A4, so A3 has to come from the printer the
    // set-up hook changed.
    auto previous_print = set_print_dialog_hook([&](QPrinter& p) {
        seen = p.pageLayout().pageSize().id();
        return p.fromPage() == 1 && p.toPage() == 1;
    });
    EXPECT_TRUE(page_setup_dialog());
    EXPECT_TRUE(print_dialog());
    EXPECT_EQ(seen, QPageSize::A3);
    EXPECT_EQ(&printer(), &printer());
    set_page_setup_hook(previous_setup);
    set_print_dialog_hook(previous_print);
}

namespace {

// A WAV file of silence: 8 kHz, 16 bit, mono.
void write_wav(const std::filesystem::path& path, int milliseconds) {
    // 8 kHz is 8 samples per millisecond: 50 ms give 400 samples and 800 bytes.
    const std::uint32_t samples = 8 * static_cast<std::uint32_t>(milliseconds);
    const std::uint32_t data = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // Copies the number's bytes as they lie in memory, which matches the little-endian WAV format
    // on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out the file's first 8 bytes: 44 bytes of header less 8, plus the
    // samples, 836 for 50 ms.
    u32(36 + data);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    out << "data";
    u32(data);
    out << std::string(data, '\0');
}

} // namespace

TEST(Sound, MissingFilesAnswerFalseAndShortSoundsReturn) {
    velmar_test::TempDir dir;
    set_start_directory(dir.path());
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(play_sound(".\\WAV\\GutenTag.WAV"));
    EXPECT_LT(clock.elapsed(), 100);

    // Folder and file differ in case from the name asked for below, which also uses backslashes,
    // so finding them takes a search that ignores case.
    std::filesystem::create_directory(dir / "Wav");
    write_wav(dir / "Wav" / "kurz.wav", 50);
    clock.restart();
    play_sound(".\\WAV\\KURZ.WAV"); // true where an audio device plays it
    EXPECT_LT(clock.elapsed(), 3000);
    set_start_directory({});
}

TEST(Sound, ABeepHookHearsEachBeepUntilRemoved) {
    int beeps = 0;
    const BeepHook previous = set_beep_hook([&] { ++beeps; });
    beep();
    beep();
    EXPECT_EQ(beeps, 2);
    // Setting a hook hands back the one it replaces, here the counter. That one refers to the
    // local beeps and so has to be gone before the test ends.
    EXPECT_FALSE(set_beep_hook(previous) == nullptr);
    beep();
    EXPECT_EQ(beeps, 2);
}

TEST(Resources, StringsAndCursorsById) {
    static constexpr StringResource kTable[] = {{59041, "Objektname bereits vorhanden !"}};
    set_string_table(kTable);
    EXPECT_EQ(load_string(59041), "Objektname bereits vorhanden !");
    EXPECT_EQ(load_string(1), "");
    EXPECT_EQ(load_string(61712), "Bitte eine ganze Zahl eingeben."); // the kit's own
    static const std::uint8_t kAnd[128] = {};
    static const std::uint8_t kXor[128] = {0xFF};
    static constexpr CursorResource kCursors[] = {{150, 3, 4, kAnd, kXor}};
    set_cursor_table(kCursors);
    const platform::wnd::Cursor* c = load_cursor(150);
    ASSERT_NE(c, nullptr);
    // A second load answers the same object, not a new copy of the cursor.
    EXPECT_EQ(load_cursor(150), c);
    EXPECT_EQ(c->shape.hotSpot(), QPoint(3, 4));
    EXPECT_EQ(load_cursor(151), nullptr);
    set_string_table({});
    set_cursor_table({});
}
