// The CADdy commands on a started view: the symbol import's order (question, file, emptying,
// reading, saving as a symbol), the file dialogs of the three commands, and an export imported
// again.
#include "view_support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/workspace_dialogs/symbolauswahl_dlg.h"
#include "platform/appkit/application.h"

namespace shell_test {
namespace {

using platform::appkit::IDNO;
using platform::appkit::IDYES;

// Runs the CADdy import and export commands with prepared answers and compares the dialogs asked
// for, the messages shown and the elements left in the drawing. Answers for message boxes and file
// dialogs are queued before a command starts, because the command uses them while it runs. The
// symbol dialog is a real modal window, so a timer fills it in from inside its loop. The
// table-driven tests rebuild the drawing and clear the recorded messages and requests for each
// row, so no row depends on the one before.
QString caddy_fixture(const std::string& name) {
    return QString::fromStdString(
        (std::filesystem::path(VELMAR_FIXTURES) / "formats" / "caddy" / name).string());
}

class ViewCaddyTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        start_view();
    }
    // Answers the symbol dialog once it is open: the name and OK, or Cancel for none; records
    // that it opened.
    std::function<void()> symbol_dialog(const char* name) {
        return [this, name] {
            auto* dlg = dynamic_cast<velmar::CSymbolauswahlDlg*>(QApplication::activeModalWidget());
            if (dlg == nullptr) {
                // The dialog may not be open yet when the timer fires, so the same answer is
                // queued again for the next pass of the event loop. This repeats until the dialog
                // appears, so it should be started only where the dialog is expected. With the
                // view as context, a pending timer is dropped when the view is destroyed.
                QTimer::singleShot(0, view, symbol_dialog(name));
                return;
            }
            symbol_dialog_title = dlg->windowTitle().toStdString();
            if (name == nullptr) {
                dlg->reject();
                return;
            }
            qobject_cast<QLineEdit*>(dlg->GetDlgItem(velmar::res::IDC_SYMBOL_NAME))->setText(name);
            qobject_cast<QPushButton*>(dlg->GetDlgItem(1))->click();
        };
    }
    // Stays empty until the symbol dialog opens, so after being cleared it also tells whether the
    // dialog appeared.
    std::string symbol_dialog_title;
};

TEST_F(ViewCaddyTest, SymbolImportEmptiesTheDrawingOnlyForASymbolFile) {
    const std::string kQuestion = "Vorhandene Zeichnung speichern ?";
    const struct {
        const char* name;
        bool changed;
        std::vector<int> answers;                  // to the save question
        // Answers are used in the order the dialogs open. After IDYES the first goes to the save
        // dialog; after IDNO, or without a question, it goes to the SYB dialog.
        std::vector<std::optional<QString>> files; // save dialog, SYB dialog
        bool asked;
        int elements; // afterwards
        bool saved_tuer2;
        std::optional<int> undone; // elements after Strg+Z, when the import emptied the drawing
    } cases[] = {
        {"Ja, save cancelled", true, {IDYES}, {std::nullopt}, true, 3, false, std::nullopt},
        {"Nein, SYB cancelled", true, {IDNO}, {std::nullopt}, true, 3, false, std::nullopt},
        {"Nein, a PIC chosen",
         true,
         {IDNO},
         {caddy_fixture("line.pic")},
         true,
         3,
         false,
         std::nullopt},
        {"unchanged: no question",
         false,
         {},
         {caddy_fixture("end_only.pic")},
         false,
         3,
         false,
         std::nullopt},
        {"empty symbol file", false, {}, {caddy_fixture("empty.syb")}, false, 0, false, 3},
        // The three lines come back beside the door's four elements.
        {"the door", true, {IDNO}, {caddy_fixture("tuer2.syb")}, true, 4, true, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear_drawing();
        add_lines(3);
        int32_t status = 0;
        // Set after the lines are added, so that the row alone decides whether the drawing counts
        // as changed. Here 0 marks it changed and 1 unchanged.
        Kelvo_drawing_status_set(c.changed ? 0 : 1, &status);
        messages.texts.clear();
        messages.answers.assign(c.answers.begin(), c.answers.end());
        dialogs.requests.clear();
        dialogs.answers.assign(c.files.begin(), c.files.end());
        symbol_dialog_title.clear();
        if (c.saved_tuer2)
            QTimer::singleShot(0, view, symbol_dialog("TUER2"));
        view->OnDateiImportCaddySyb();
        settle();
        // The save question must be the first message, before a file is chosen.
        EXPECT_EQ(!messages.texts.empty() && messages.texts.front() == kQuestion, c.asked);
        EXPECT_EQ(element_count(), c.elements);
        EXPECT_EQ(symbol_dialog_title == "Symbol speichern", c.saved_tuer2);
        const auto saved = platform::appkit::resolve_existing("SYMBOLE/ALLGEM/TUER2.VLM");
        EXPECT_EQ(!saved.empty(), c.saved_tuer2);
        if (c.saved_tuer2) {
            // The summary is the last message because the save question came before it. Its 2 + 1
            // + 1 figures match the four elements counted above.
            EXPECT_EQ(messages.texts.back(), "Anzahl Linien:2 Texte:1 Kreise:1 Symbole:0");
            // The symbol is removed so that a row added later would not find it already there.
            std::filesystem::remove(saved);
        }
        // Undo brings back the three deleted lines but does not take out what was imported: 0 + 3
        // = 3 for the empty file, 4 + 3 = 7 for the door.
        if (c.undone) {
            ASSERT_TRUE(view->OnCmdMsg(velmar::res::ID_EDIT_UNDO, nullptr));
            settle();
            EXPECT_EQ(element_count(), *c.undone);
        }
    }
}

TEST_F(ViewCaddyTest, DialogsOfTheThreeCommandsAndAnExportReadAgain) {
    clear_drawing();
    ws().SetDrawingBounds(0.0, 0.0, 420.0, 297.0);
    ASSERT_EQ(ws().CreateLine(0.0, 0.0, 100.0, 50.0, 1), 1);
    ASSERT_EQ(ws().CreateCircle(200.0, 100.0, 230.0, 100.0, 1), 1);
    // The text in its own height, not its definition's.
    ws().no_definition = 1;
    // The height 5.5 is chosen to give a round result after the export and import: 5.5 / 1.1 =
    // 5.0, checked at the end on the reloaded text.
    ws().SetTextHeight(5.5);
    ASSERT_EQ(ws().CreateText(20.0, 30.0, "Achse A", 1), 1);
    ws().no_definition = 0;
    // Each dialog: one filter, chosen by the first name "*.EXT", and the extension.
    const auto expect_dialog = [this](std::size_t i, bool open, const char* suffix,
                                      const char* filter) {
        // Stops this check before an index outside the recorded requests is read; the assertion
        // leaves only the lambda, not the test.
        ASSERT_GT(dialogs.requests.size(), i);
        const platform::appkit::FileDialogRequest& r = dialogs.requests[i];
        EXPECT_EQ(r.open, open) << filter;
        EXPECT_EQ(r.default_suffix, suffix);
        // The joined list equals the single expected filter only if the dialog offers no second
        // one.
        EXPECT_EQ(r.filters.join(";"), filter);
        EXPECT_EQ(r.selected_filter, filter);
        EXPECT_EQ(r.initial_name, "") << filter;
    };
    dialogs.answers = {start.q("Bilder/Figuren.PIC")};
    view->OnDateiExportCaddy();
    ASSERT_EQ(dialogs.requests.size(), 1u);
    expect_dialog(0, false, "PIC", "CADdy Files (*.PIC)");
    ASSERT_TRUE(std::filesystem::exists(start / "Bilder/Figuren.PIC"));

    clear_drawing();
    dialogs.requests.clear();
    messages.texts.clear();
    // The first answer picks the PIC file, the second cancels the INF dialog; the import still
    // goes through.
    dialogs.answers = {start.q("Bilder/Figuren.PIC"), std::nullopt};
    view->OnDateiImportCaddyPic();
    ASSERT_EQ(dialogs.requests.size(), 2u);
    expect_dialog(0, true, "PIC", "CADdy Files (*.PIC)");
    expect_dialog(1, true, "INF", "CADdy Info Files (*.INF)");
    EXPECT_EQ(messages.texts,
              std::vector<std::string>{"Anzahl Linien:1 Texte:1 Kreise:1 Symbole:0"});
    EXPECT_EQ(element_count(), 3);
    // Saved as a drawing and read again: the text at its point, its height divided by 1.1.
    save_plan("Figuren.VLM");
    clear_drawing();
    ASSERT_EQ(ws().LoadDrawing((start / "Bilder").string() + "/", "Figuren.VLM"), 1);
    EXPECT_EQ(element_count(), 3);
    std::vector<velmar::CElementInfo> texts;
    model_test::for_each_element([&] {
        ws().InquirePicked(1);
        // The element is copied out, because the next inquiry writes into the same workspace
        // member.
        if (ws().element.kind == KELVO_TEXT)
            texts.push_back(ws().element);
    });
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Achse A");
    EXPECT_NEAR(texts[0].points[0].x, 20.0, 1e-9);
    EXPECT_NEAR(texts[0].points[0].y, 30.0, 1e-9);
    // The text height is the product of the text size and the y value of the second point.
    EXPECT_NEAR(texts[0].text_size * texts[0].points[1].y, 5.0, 1e-9);

    dialogs.requests.clear();
    // Cancelling the SYB dialog ends the command there, so just one request is recorded.
    dialogs.answers = {std::nullopt};
    view->OnDateiImportCaddySyb();
    ASSERT_EQ(dialogs.requests.size(), 1u);
    expect_dialog(0, true, "SYB", "CADdy Symbol (*.SYB)");
    for (const int id : {32840, 32970, 32842})
        EXPECT_TRUE(enabled(id)) << id;
}

// A chosen path with a character CP1252 has no byte for names no file: the command's failure
// text, nothing read or written; an INF file so named leaves the import without mapping.
TEST_F(ViewCaddyTest, PathsOutsideTheCodePageAreRefused) {
    const QString outside = start.q("Bilder/Plan") + QChar(0x0416) + QStringLiteral(".PIC");
    // The first three rows fail at their only file and keep the three lines. In the last row the
    // PIC is readable and only the INF name is refused, so its line is added: 3 + 1 = 4.
    const struct {
        const char* name;
        int command;
        std::vector<std::optional<QString>> files;
        std::vector<std::string> messages;
        int elements;
    } cases[] = {
        {"export", 32842, {outside}, {"Fehler beim Schreiben des CADdy-Bildes !"}, 3},
        {"PIC import", 32840, {outside}, {"Datei kann nicht geöffnet werden !"}, 3},
        {"SYB import", 32970, {outside}, {"Datei kann nicht geöffnet werden !"}, 3},
        {"INF file",
         32840,
         {caddy_fixture("line.pic"), outside},
         {"INF-Datei kann nicht geöffnet werden !", "Anzahl Linien:1 Texte:0 Kreise:0 Symbole:0"},
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear_drawing();
        add_lines(3);
        int32_t status = 0;
        Kelvo_drawing_status_set(1, &status); // unchanged: no save question
        messages.texts.clear();
        dialogs.requests.clear();
        dialogs.answers.assign(c.files.begin(), c.files.end());
        ASSERT_TRUE(view->OnCmdMsg(c.command, nullptr));
        settle();
        // Equal counts show that the queued answers were all used and that no further dialog
        // followed. A refused PIC therefore never leads to the INF dialog.
        EXPECT_EQ(dialogs.requests.size(), c.files.size());
        EXPECT_EQ(messages.texts, c.messages);
        EXPECT_EQ(element_count(), c.elements);
        // The start directory creates this folder empty, so a file left by the refused export
        // would show up here.
        EXPECT_TRUE(std::filesystem::is_empty(start / "Bilder"));
        // The row with the INF file is left out, since its import really adds an element.
        if (c.elements == 3) {
            EXPECT_FALSE(drawing_changed());
        }
    }
}

} // namespace
} // namespace shell_test
