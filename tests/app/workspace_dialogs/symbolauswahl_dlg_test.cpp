// The symbol chooser on a started workspace: listing, preview, choice, deletion, save names, and
// drawing 1 and the workspace's extents and zoom given back on every way out.
#include "workspace_support.h"

#include "app/dialogs/canvas_ctrl.h"
#include "app/workspace_dialogs/canvas_preview.h"
#include "app/workspace_dialogs/symbol_list.h"
#include "app/workspace_dialogs/symbolauswahl_dlg.h"
#include "klv_symbol.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace model_test {
namespace {

using velmar::CSymbolauswahlDlg;
namespace fs = std::filesystem;

// What the chooser borrows and must give back.
struct Borrowed {
    // Order as borrowed() fills it: sheet minimum x and y, sheet maximum x and y, zoom centre x
    // and y, zoom scale. The array is compared with ==, so the chooser has to put back the very
    // same doubles; values worked out again with a rounding error would fail.
    std::array<double, 7> fields{};
    int edited_id = 0;
    // True for a nonzero return of Kelvo_drawing_status_get. That call takes no drawing id, so a
    // snapshot is only comparable when the same drawing is current both times.
    bool changed = false;
};

// Each test gets a started workspace with one symbol in each of two categories: BAUM.VLM in
// category 0 and Tuer.vlm in category 1. The tests drive the dialog from inside its own modal loop
// through run(), then compare snapshots from borrowed().
class ChooserTest : public WorkspaceTest {
protected:
    // The base class goes first because start is used right after it. Tuer.vlm is in mixed case on
    // purpose of the checks below: the dialog lists it as TUER.VLM, so previewing and deleting
    // must find the real file from the upper-case name. No other category gets a folder here.
    void SetUp() override {
        WorkspaceTest::SetUp();
        fs::create_directories(start / "SYMBOLE" / "ALLGEM");
        fs::create_directories(start / "SYMBOLE" / "ARCHI1");
        velmar_test::write_klv_symbol(start / "SYMBOLE" / "ALLGEM" / "BAUM.VLM");
        velmar_test::write_klv_symbol(start / "SYMBOLE" / "ARCHI1" / "Tuer.vlm");
    }

    // The tests append a file name directly to the result, so the stored folder has to end in a
    // separator. The category must be a valid index into symbol_folders.
    std::string folder(int category) const { return ws->symbol_folders[category]; }

    // Runs the chooser; act does what the user does once it shows. The dialog's answer.
    int run(CSymbolauswahlDlg& dlg, const std::function<void(CSymbolauswahlDlg&)>& act) {
        // DoModal blocks, so the user's part is queued beforehand: a zero timer fires only when an
        // event loop runs, which is the one inside DoModal. The act must leave the dialog closed,
        // or DoModal does not return. The captures by reference hold because timer, act and dlg
        // all outlive that loop.
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // Read before act, which usually closes the dialog.
            shown = dlg.isVisible();
            act(dlg);
        });
        timer.start(0);
        // Still in time after start(): the timeout is delivered by the event loop, not by start()
        // itself.
        shown = false;
        return dlg.DoModal();
    }

    static QListWidget* list(CSymbolauswahlDlg& dlg) {
        return static_cast<QListWidget*>(dlg.GetDlgItem(1074));
    }
    static std::vector<std::string> entries(CSymbolauswahlDlg& dlg) {
        std::vector<std::string> texts;
        for (int i = 0; i < list(dlg)->count(); ++i)
            texts.push_back(list(dlg)->item(i)->text().toStdString());
        return texts;
    }
    static QLineEdit* name(CSymbolauswahlDlg& dlg) {
        return static_cast<QLineEdit*>(dlg.GetDlgItem(1028));
    }
    // click() runs the connected slots before it returns, so a test can look at the dialog's state
    // on the next line. Qt ignores a click on a disabled button.
    static void press(CSymbolauswahlDlg& dlg, int id) {
        static_cast<QPushButton*>(dlg.GetDlgItem(id))->click();
    }
    // Pixels of the preview in another colour than its corner, which no symbol reaches (the box
    // leaves a margin).
    static int drawn_pixels(CSymbolauswahlDlg& dlg) {
        const QImage& image =
            static_cast<velmar::CCanvasCtrl*>(dlg.GetDlgItem(1132))->record()->surface();
        // The corner pixel is read only inside the loops, so an empty image gives 0 without an
        // access out of range.
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != image.pixel(0, 0))
                    ++count;
        return count;
    }

    Borrowed borrowed() const {
        int32_t status = 0;
        return {{ws->sheet_x_min, ws->sheet_y_min, ws->sheet_x_max, ws->sheet_y_max,
                 ws->zoom_center_x, ws->zoom_center_y, ws->zoom_scale},
                ws->edited_drawing_id,
                Kelvo_drawing_status_get(&status) != 0};
    }
    // Drawing 1 current and unchanged, the fields as before, drawing 4 gone.
    void expect_given_back(const Borrowed& before) {
        int32_t id = 0;
        int32_t status = 0;
        // Two numberings are checked here. The engine's current drawing must be the edited one,
        // while the workspace counts it as drawing 1: after LoadDrawing in the first chooser test
        // these are 3 and 1.
        Kelvo_drawing_id_get(&id, &status);
        EXPECT_EQ(id, before.edited_id);
        EXPECT_EQ(ws->current_drawing_id, 1);
        const Borrowed now = borrowed();
        EXPECT_EQ(now.fields, before.fields);
        EXPECT_EQ(now.changed, before.changed);
        // An answer of 1 is the engine's refusal here, unlike the workspace methods, where 1 is
        // success. This probe comes after the id and the changed flag are read, since selecting
        // can move the current drawing.
        EXPECT_EQ(Kelvo_drawing_select(4, &status), 1) << "drawing 4 left loaded";
        // Selects the workspace's drawing again after the probe, so that the test can go on using
        // it.
        ASSERT_EQ(ws->SelectDrawing(1), 1);
    }
    // The files under the symbol folders.
    std::set<fs::path> files() const {
        // The iterator yields directories as well as files. Comparing two such sets shows paths
        // that were added, removed or renamed, but not a file whose content changed.
        std::set<fs::path> found;
        for (const auto& e : fs::recursive_directory_iterator(start / "SYMBOLE"))
            found.insert(e.path());
        return found;
    }

    bool shown = false;
};

TEST(SymbolList, UpperCaseSortedOnlyVlmFilesTheCodePageHolds) {
    velmar_test::TempDir dir;
    // Four of the eight names survive. d.txt and x.vlm.bak have the wrong ending, Ω has no
    // character in the code page, and the lone byte 0xff is not valid UTF-8. The directory e.vlm
    // made below has the right ending but is no file.
    for (const char* file :
         {"b.vlm", "A.VLM", "c.Vlm", "ä.vlm", "d.txt", "x.vlm.bak", "Ω.vlm", "\xff.vlm"})
        write_bytes(dir / file, "");
    fs::create_directory(dir / "e.vlm");
    // The UTF-8 name ä.vlm comes back as the single byte 0xC4, the capital Ä of the code page. It
    // sorts last because std::string compares bytes as unsigned values.
    const std::vector<std::string> expected{"A.VLM", "B.VLM", "C.VLM", "\xc4.VLM"};
    EXPECT_EQ(velmar::ListSymbolFiles(dir.path().string() + "/"), expected);
    // The folder in another letter case and with the program's separators.
    fs::create_directories(dir / "Symbole" / "Allgem");
    write_bytes(dir / "Symbole" / "Allgem" / "baum.vlm", "");
    EXPECT_EQ(velmar::ListSymbolFiles(dir.path().string() + "/SYMBOLE\\ALLGEM\\"),
              std::vector<std::string>{"BAUM.VLM"});
    // A missing folder gives an empty list, not an exception.
    EXPECT_TRUE(velmar::ListSymbolFiles(dir.path().string() + "/fehlt\\").empty());
}

TEST_F(ChooserTest, ChoosesAnEntryWithItsPreviewAndGivesEverythingBack) {
    // The edited drawing in engine drawing 3, the view zoomed: the chooser must bring back both.
    ASSERT_EQ(ws->LoadDrawing(start.dir.path().string() + "/", "dummy"), 1);
    ASSERT_EQ(ws->edited_drawing_id, 3);
    // Moves the view off its starting state, so a chooser that merely reset the zoom to a default
    // would be noticed.
    ASSERT_EQ(ws->ZoomIn(), 1);
    ws->SetSymbolCategory(1);
    const Borrowed before = borrowed();

    CSymbolauswahlDlg dlg(*ws, CSymbolauswahlDlg::kChoose);
    // drawn_pixels() cannot return -1, so the checks after run() also fail if the act was never
    // called.
    int pixels_before = -1, pixels_after = -1;
    const int answer = run(dlg, [&](CSymbolauswahlDlg& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Symbolauswahl");
        EXPECT_EQ(static_cast<QComboBox*>(d.GetDlgItem(1027))->currentIndex(), 1);
        EXPECT_EQ(static_cast<QComboBox*>(d.GetDlgItem(1027))->count(), 10);
        EXPECT_EQ(static_cast<QPushButton*>(d.GetDlgItem(3))->text().toStdString(), "&Löschen");
        EXPECT_FALSE(name(d)->isEnabled());
        EXPECT_EQ(entries(d), std::vector<std::string>{"TUER.VLM"});
        pixels_before = drawn_pixels(d);
        // The selection signal is handled within this call, so the preview is already drawn when
        // the pixels are counted on the next line.
        list(d)->setCurrentRow(0);
        pixels_after = drawn_pixels(d);
        EXPECT_EQ(name(d)->text().toStdString(), "TUER.VLM");
        press(d, 1);
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(answer, platform::appkit::IDOK);
    EXPECT_EQ(pixels_before, 0);
    EXPECT_GT(pixels_after, 200) << "the preview shows the symbol";
    // In choose mode both members hold the folder and the name. In save mode m_symbolName holds
    // the name alone and only m_symbolFileName has the folder.
    EXPECT_EQ(dlg.m_symbolName, folder(1) + "TUER.VLM");
    EXPECT_EQ(dlg.m_symbolFileName, dlg.m_symbolName);
    EXPECT_TRUE(messages.texts.empty());
    expect_given_back(before);
}

TEST_F(ChooserTest, CancelAndEmptyListsGiveEverythingBack) {
    const Borrowed before = borrowed();
    {
        CSymbolauswahlDlg dlg(*ws, CSymbolauswahlDlg::kChoose);
        EXPECT_EQ(run(dlg, [](CSymbolauswahlDlg& d) { press(d, 2); }), platform::appkit::IDCANCEL);
        // Checked while the dialog object still exists: the workspace must be restored by the time
        // DoModal returns, not only in the destructor.
        expect_given_back(before);
    }
    // No selection: asked for one, the dialog stays.
    {
        CSymbolauswahlDlg dlg(*ws, CSymbolauswahlDlg::kChoose);
        bool stayed = false;
        EXPECT_EQ(run(dlg,
                      [&](CSymbolauswahlDlg& d) {
                          press(d, 1);
                          stayed = d.isVisible();
                          d.reject();
                      }),
                  platform::appkit::IDCANCEL);
        EXPECT_TRUE(stayed);
        EXPECT_EQ(messages.texts, std::vector<std::string>{"Bitte Symbol auswählen !"});
        expect_given_back(before);
    }
    // A category without folder: said in choose mode, and OK on the empty list cancels.
    messages.texts.clear();
    ws->SetSymbolCategory(4);
    {
        CSymbolauswahlDlg dlg(*ws, CSymbolauswahlDlg::kChoose);
        // Nothing here calls reject(), so OK itself has to end the dialog when the list is empty.
        EXPECT_EQ(run(dlg, [](CSymbolauswahlDlg& d) { press(d, 1); }), platform::appkit::IDCANCEL);
        EXPECT_EQ(messages.texts, std::vector<std::string>{"Keine Symbole vorhanden !"});
        EXPECT_TRUE(dlg.m_symbolName.empty());
        expect_given_back(before);
    }
    messages.texts.clear();
    {
        CSymbolauswahlDlg dlg(*ws, CSymbolauswahlDlg::kSave);
        EXPECT_EQ(run(dlg, [](CSymbolauswahlDlg& d) { press(d, 2); }), platform::appkit::IDCANCEL);
        EXPECT_TRUE(messages.texts.empty());
        expect_given_back(before);
    }
}

TEST_F(ChooserTest, CategoryChangeClearsThePreviewAndListsTheNewFolder) {
    CSymbolauswahlDlg dlg(*ws, CSymbolauswahlDlg::kChoose);
    int with_preview = -1, after_change = -1;
    std::vector<std::string> first, second;
    run(dlg, [&](CSymbolauswahlDlg& d) {
        first = entries(d);
        list(d)->setCurrentRow(0);
        with_preview = drawn_pixels(d);
        static_cast<QComboBox*>(d.GetDlgItem(1027))->setCurrentIndex(1);
        after_change = drawn_pixels(d);
        second = entries(d);
        EXPECT_TRUE(name(d)->text().isEmpty());
        d.reject();
    });
    EXPECT_EQ(first, std::vector<std::string>{"BAUM.VLM"});
    EXPECT_EQ(second, std::vector<std::string>{"TUER.VLM"});
    EXPECT_GT(with_preview, 200);
    EXPECT_EQ(after_change, 0);
    // The category picked in the dialog stays in the workspace even though the dialog was
    // cancelled; it is not among the borrowed values.
    EXPECT_EQ(ws->GetSymbolCategory(), 1);
}

TEST_F(ChooserTest, DeleteAsksAndRemovesTheRealFile) {
    ws->SetSymbolCategory(1);
    const fs::path tuer = start / "SYMBOLE" / "ARCHI1" / "Tuer.vlm";
    // Removing a file needs write permission on its directory, not on the file, so the test locks
    // the directory. For a user whom permission bits do not stop, such as root, the refusal would
    // not occur.
    const fs::path archi = start / "SYMBOLE" / "ARCHI1";
    const std::string question = "Symbol " + folder(1) + "TUER.VLM löschen ?";
    CSymbolauswahlDlg dlg(*ws, CSymbolauswahlDlg::kChoose);
    run(dlg, [&](CSymbolauswahlDlg& d) {
        list(d)->setCurrentRow(0);
        // No answer is queued yet, and the question then counts as declined.
        press(d, 3); // No
        EXPECT_TRUE(fs::exists(tuer));
        EXPECT_EQ(entries(d).size(), 1u);
        // A folder nobody may write keeps the file.
        fs::permissions(archi,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        messages.answers = {platform::appkit::IDYES};
        press(d, 3);
        // Given back before the checks, so that the third attempt can succeed and the folder can
        // be cleaned up afterwards.
        fs::permissions(archi, fs::perms::owner_write, fs::perm_options::add);
        EXPECT_TRUE(fs::exists(tuer));
        EXPECT_EQ(entries(d).size(), 1u);
        messages.answers = {platform::appkit::IDYES};
        press(d, 3);
        EXPECT_FALSE(fs::exists(tuer));
        EXPECT_TRUE(entries(d).empty());
        d.reject();
    });
    EXPECT_EQ(messages.texts,
              (std::vector<std::string>{question, question, "Symbol kann nicht gelöscht werden !",
                                        question}));
}

TEST_F(ChooserTest, SaveModeChecksTheNameAndWritesNothing) {
    ws->SetSymbolCategory(1);
    const std::set<fs::path> files_before = files();
    // One attempt to save: the UTF-8 text typed, the answers queued for questions, and the
    // expected dialog result, m_symbolName and messages. A refused name leaves m_symbolName empty.
    struct Case {
        const char* entered;
        std::vector<int> answers;
        int result;
        std::string name;
        std::vector<std::string> texts;
    };
    const std::string taken = "Symbolname bereits vergeben ! Überschreiben ?";
    const std::string refused = "Symbolname nicht erlaubt !";
    // A name without the ending gets .VLM, while baum.vlm and Haus.VlmX are kept as typed. BAUM is
    // free because BAUM.VLM lies in category 0, not 1. TUER becomes TUER.VLM and collides with
    // Tuer.vlm whatever the letter case. Names with either separator, or with a character outside
    // the code page, are refused without a question.
    const std::vector<Case> cases = {
        {"BAUM", {}, platform::appkit::IDOK, "BAUM.VLM", {}},
        {"baum.vlm", {}, platform::appkit::IDOK, "baum.vlm", {}},
        {"Haus.VlmX", {}, platform::appkit::IDOK, "Haus.VlmX", {}},
        {"", {}, platform::appkit::IDCANCEL, "", {"Bitte Symbolnamen angeben !"}},
        {"TUER", {platform::appkit::IDNO}, platform::appkit::IDCANCEL, "", {taken}},
        {"TUER", {platform::appkit::IDYES}, platform::appkit::IDOK, "TUER.VLM", {taken}},
        {"..\\x", {}, platform::appkit::IDCANCEL, "", {refused}},
        {"a/b", {}, platform::appkit::IDCANCEL, "", {refused}},
        {"Ω", {}, platform::appkit::IDCANCEL, "", {refused}},
    };
    for (const Case& c : cases) {
        messages.texts.clear();
        messages.answers.assign(c.answers.begin(), c.answers.end());
        CSymbolauswahlDlg dlg(*ws, CSymbolauswahlDlg::kSave);
        const int answer = run(dlg, [&](CSymbolauswahlDlg& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "Symbol speichern");
            EXPECT_EQ(static_cast<QLabel*>(d.GetDlgItem(1159))->text().toStdString(),
                      "Symbolname:");
            name(d)->setText(QString::fromUtf8(c.entered));
            press(d, 1);
            // A refused name leaves the dialog open, and it must be closed for run() to return.
            // After an accepted name reject() must not be called, as it would replace the OK
            // result.
            if (d.isVisible())
                d.reject();
        });
        EXPECT_EQ(answer, c.result) << c.entered;
        EXPECT_EQ(dlg.m_symbolName, c.name) << c.entered;
        if (c.result == platform::appkit::IDOK) {
            EXPECT_EQ(dlg.m_symbolFileName, folder(1) + c.name) << c.entered;
        }
        EXPECT_EQ(messages.texts, c.texts) << c.entered;
    }
    // Holds for the confirmed overwrite too: the dialog only hands back a name and path.
    EXPECT_EQ(files(), files_before);

    // A folder nobody may write takes no new symbol.
    const fs::path archi = start / "SYMBOLE" / "ARCHI1";
    fs::permissions(archi,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    messages.texts.clear();
    CSymbolauswahlDlg dlg(*ws, CSymbolauswahlDlg::kSave);
    EXPECT_EQ(run(dlg,
                  [](CSymbolauswahlDlg& d) {
                      name(d)->setText(QStringLiteral("NEU"));
                      press(d, 1);
                      d.reject();
                  }),
              platform::appkit::IDCANCEL);
    fs::permissions(archi, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(messages.texts, std::vector<std::string>{refused});
}

TEST_F(ChooserTest, SaveModeShowsThePreviewFileAndTakesAnEntryAsName) {
    const std::string preview = folder(0) + "BAUM.VLM";
    CSymbolauswahlDlg dlg(*ws, CSymbolauswahlDlg::kSave);
    // Set before DoModal, because the preview is expected as soon as the dialog shows, before any
    // entry is selected.
    dlg.m_previewFile = preview;
    int pixels = -1;
    run(dlg, [&](CSymbolauswahlDlg& d) {
        pixels = drawn_pixels(d);
        list(d)->setCurrentRow(0);
        EXPECT_EQ(name(d)->text().toStdString(), "BAUM.VLM");
        EXPECT_TRUE(name(d)->isEnabled());
        EXPECT_EQ(name(d)->maxLength(), 30);
        d.reject();
    });
    EXPECT_GT(pixels, 200);
}

TEST_F(ChooserTest, AFileThatIsNoSymbolIsSaidAndTheDialogStays) {
    // The list goes by file name alone, so this text file appears as LEER.VLM in row 1, after
    // BAUM.VLM. Its content matters only once it is selected for the preview.
    write_bytes(start / "SYMBOLE" / "ALLGEM" / "Leer.vlm", "kein Symbol");
    CSymbolauswahlDlg dlg(*ws, CSymbolauswahlDlg::kChoose);
    int pixels = -1;
    bool stayed = false;
    run(dlg, [&](CSymbolauswahlDlg& d) {
        ASSERT_EQ(entries(d), (std::vector<std::string>{"BAUM.VLM", "LEER.VLM"}));
        list(d)->setCurrentRow(1);
        pixels = drawn_pixels(d);
        stayed = d.isVisible();
        d.reject();
    });
    EXPECT_EQ(pixels, 0);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(messages.texts,
              std::vector<std::string>{"Symbol nicht vorhanden ! \n" + folder(0) + "LEER.VLM"});
}

TEST_F(ChooserTest, PreviewGuardGivesBackWhenDestroyed) {
    const Borrowed before = borrowed();
    {
        // Declared before the preview, so it is destroyed after it and is still there while the
        // preview gives the workspace back.
        velmar::CCanvasCtrl canvas;
        velmar::CanvasPreview preview(*ws, canvas);
        ASSERT_TRUE(preview.Open());
        ws->SetDrawingBounds(0.0, 0.0, 1000.0, 1000.0);
        // Makes sure the bounds really differ at this point; otherwise the comparison after the
        // block would prove nothing.
        EXPECT_NE(borrowed().fields, before.fields);
    }
    expect_given_back(before);
}

TEST_F(ChooserTest, ThreeOpeningsThenTheMainViewDrawsAgain) {
    // Horizontal from x 150 to 250 at y 150, so its midpoint (200, 150), probed below, lies on the
    // line.
    ASSERT_EQ(ws->CreateLine(150.0, 150.0, 250.0, 150.0, 1), 1);
    for (int i = 0; i < 3; ++i) {
        CSymbolauswahlDlg dlg(*ws, CSymbolauswahlDlg::kChoose);
        EXPECT_EQ(run(dlg,
                      [](CSymbolauswahlDlg& d) {
                          list(d)->setCurrentRow(0);
                          press(d, 1);
                      }),
                  platform::appkit::IDOK);
    }
    kelvo_device_point p{};
    int32_t status = 0;
    // Converted after the three dialogs, so the pixel belongs to the view they gave back.
    ASSERT_EQ(Kelvo_world_to_view(200.0, 150.0, &p, &status), 0);
    ASSERT_EQ(Kelvo_view_clear(&status), 0);
    // Taken between clearing and redrawing, so it is the empty view's colour at the very pixel the
    // line must cover.
    const std::uint32_t background = pixel(p.x, p.y);
    ASSERT_EQ(ws->UpdateView(), 1);
    EXPECT_NE(pixel(p.x, p.y), background);
}

} // namespace
} // namespace model_test
