// The text, dimension and point definition editors on a started workspace, driven through their
// controls by id: what they show, what OK, Cancel, a name change, "&Neu" and "&Löschen" store,
// the re-application of a text definition, the font lists and the symbol buttons.
#include "workspace_support.h"

#include "app/dialogs/font_slot_names.h"
#include "app/workspace_dialogs/bemassungsobjekte_dlg.h"
#include "app/workspace_dialogs/punktobjekte_dlg.h"
#include "app/workspace_dialogs/symbolauswahl_dlg.h"
#include "app/workspace_dialogs/textobjekte_dlg.h"
#include "klv_symbol.h"
#include "platform/base/cp1252.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace model_test {
namespace {

using velmar::CObjBemTable;
using velmar::CObjDefTable;
using velmar::CObjektDefDlg;
using velmar::CObjPntTable;
using velmar::CObjTextTable;
namespace fs = std::filesystem;

enum class Editor { Text, Dimension, Point };

// Asked when a changed text definition is stored; the tests expect the dimension and point editors
// to store without it.
const char* const kChangeObjects = "Objekte ändern ?";

// The tests set up a definition table in the workspace, open its editor with run() and act on the
// controls inside that call, then compare the table with what it held before. Ids 1 to 4 are OK,
// Cancel, "&Neu" and "&Löschen", and 1027 is the list of names, in all three editors. Other ids
// can differ in meaning: 1016 is the frame in the text editor and the width of the height text in
// the point editor.
class LabelEditorsTest : public WorkspaceTest {
protected:
    // Must pair the same editor and table as table() below, since the tests change the one and
    // check the other.
    std::unique_ptr<CObjektDefDlg> make(Editor e) {
        switch (e) {
        case Editor::Text:
            return std::make_unique<velmar::CTextobjekteDlg>(ws->text_objects, *ws);
        case Editor::Dimension:
            return std::make_unique<velmar::CBemassungsobjekteDlg>(ws->dimension_objects, *ws);
        case Editor::Point:
            return std::make_unique<velmar::CPunktobjekteDlg>(ws->point_objects, *ws);
        }
        return nullptr;
    }
    CObjDefTable& table(Editor e) {
        switch (e) {
        case Editor::Text:
            return ws->text_objects;
        case Editor::Dimension:
            return ws->dimension_objects;
        case Editor::Point:
            break;
        }
        return ws->point_objects;
    }
    // The layer tests run over all three editors, and the text editor has this field under another
    // id than the other two.
    static int layer_id(Editor e) { return e == Editor::Text ? 1045 : 1121; }
    // The table's fields as its file holds them.
    std::string state(Editor e) { return table(e).WriteText(); }

    // Opens the editor, does what the user does once it shows; the dialog's answer.
    int run(Editor e, const std::function<void(CObjektDefDlg&)>& act) {
        std::unique_ptr<CObjektDefDlg> dlg = make(e);
        // Queued before DoModal, which blocks; the timer fires once the dialog's own event loop
        // runs. act has to close the dialog, or DoModal does not return. The references it
        // captures stay valid because run() waits for it. With the dialog as context the call is
        // dropped if the dialog goes first.
        QTimer::singleShot(0, dlg.get(), [&] { act(*dlg); });
        return dlg->DoModal();
    }

    template <class W>
    static W* get(CObjektDefDlg& dlg, int id) {
        // A missing id or another widget class gives null and a recorded failure, but no stop; the
        // callers use the result at once, so W has to be the control's class.
        auto* w = qobject_cast<W*>(dlg.GetDlgItem(id));
        EXPECT_NE(w, nullptr) << "control " << id;
        return w;
    }
    static void type(CObjektDefDlg& dlg, int id, const char* text) {
        // Text set this way passes no validator, so values such as "1001" reach the dialog's own
        // range check.
        get<QLineEdit>(dlg, id)->setText(QString::fromUtf8(text));
    }
    static void press(CObjektDefDlg& dlg, int id) {
        auto* button = qobject_cast<QAbstractButton*>(dlg.GetDlgItem(id));
        ASSERT_NE(button, nullptr) << "button " << id;
        button->click();
    }
    static void select_name(CObjektDefDlg& dlg, int index) {
        // A combo box reports a change only when the index differs, so index must not be the one
        // already shown.
        get<QComboBox>(dlg, 1027)->setCurrentIndex(index);
    }
    // What a control shows: an edit's or a label's text, a list's position, a check box's state.
    static std::string shown(CObjektDefDlg& dlg, int id) {
        QWidget* w = dlg.GetDlgItem(id);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            return edit->text().toStdString();
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text().toStdString();
        // A list answers with its position, counted from 0: "3" is its fourth entry, whatever its
        // text.
        if (auto* list = qobject_cast<QComboBox*>(w))
            return std::to_string(list->currentIndex());
        if (auto* box = qobject_cast<QAbstractButton*>(w))
            return box->isChecked() ? "1" : "0";
        ADD_FAILURE() << "no control " << id;
        return {};
    }
};

struct Shown {
    int id;
    const char* text;
};

// Fills the three tables with known values, then opens each editor, compares its controls and
// presses OK without a change. The table's text before and after must agree, which also catches a
// control that stores something on the way through.
TEST_F(LabelEditorsTest, OpeningShowsEveryFieldOfTheCurrentDefinition) {
    // Colours stay within the four entries of the fixture's palette.
    CObjTextTable& t = ws->text_objects;
    // Index 1 rather than 0, so that an editor which opened on the first definition instead of the
    // current one would be noticed.
    ASSERT_EQ(t.SelectIndex(1), 1);
    t.SetLetterHeight(3.25);
    t.SetTextColor(3);
    t.SetFont(4);
    t.SetBackgroundColor(3);
    t.SetFrame(1);
    // The justification is a row of radio buttons from id 1123 on: 7 checks 1123 + 7 = 1130 and
    // leaves 1129 clear.
    t.SetJustification(7);
    t.SetLayer(12);
    CObjBemTable& d = ws->dimension_objects;
    d.SetLineColor(2);
    d.SetLineType(2);
    d.SetLineWidth(3);
    d.SetDistBelow(1.5);
    d.SetDistAbove(2.25);
    d.SetDistSide(0.75);
    d.SetTextGap(1.0);
    d.SetTextHeight(4.5);
    d.SetTextColor(3);
    d.SetTextFont(2);
    d.SetTextBgColor(1);
    d.SetDrawToPoint(1);
    d.SetAlignSymbols(0);
    d.SetLayer(33);
    ASSERT_EQ(d.SetSymbolName("STRICH.VLM"), 1);
    CObjPntTable& p = ws->point_objects;
    p.SetNumberTextHeight(1.25);
    p.SetNumberTextWidth(1.5);
    p.SetNumberColor(2);
    p.SetNumberFont(6);
    p.SetNumberBgColor(4);
    p.SetNumberOffsetX(-2.0);
    p.SetNumberOffsetY(3.5);
    p.SetShowNumber(0);
    p.SetElevTextHeight(2.75);
    p.SetElevTextWidth(3.0);
    p.SetElevColor(3);
    p.SetElevFont(1);
    p.SetElevBgColor(0);
    p.SetElevOffsetX(0.5);
    p.SetElevOffsetY(-1.0);
    p.SetShowElev(1);
    p.SetLayer(1000);
    ASSERT_EQ(p.SetSymbolName("BAUM.VLM"), 1);

    struct Row {
        Editor editor;
        const char* caption;
        std::vector<Shown> fields;
        // Here position 0 is "Ohne" and palette entry n stands at n + 1, so the point number's
        // background 4 is palette entry 3. In the lists of without_none the position is the
        // palette entry itself.
        std::vector<int> with_none; // colour lists that start with "Ohne"
        std::vector<int> without_none;
    };
    const Row rows[] = {
        {Editor::Text,
         "Textobjekte",
         {{1013, "3.25"},
          {1018, "3"},
          {1017, "4"},
          {1115, "3"},
          {1016, "1"},
          {1130, "1"},
          {1129, "0"},
          {1045, "12"}},
         {1115},
         {1018}},
        {Editor::Dimension,
         "Bemaßungsobjekte",
         {{1020, "2"},
          {1019, "2"},
          {1021, "3"},
          {1117, "1.50"},
          {1118, "2.25"},
          {1119, "0.75"},
          {1120, "1.00"},
          {1013, "4.50"},
          {1018, "3"},
          {1017, "2"},
          {1115, "1"},
          {1029, "1"},
          {1030, "0"},
          {1121, "33"},
          {1028, "STRICH.VLM"}},
         {1115},
         {1018, 1020}},
        {Editor::Point,
         "Punktobjekte",
         {{1013, "1.25"},
          {1014, "1.50"},
          {1018, "2"},
          {1017, "6"},
          {1115, "4"},
          {1117, "-2.00"},
          {1118, "3.50"},
          {1128, "0"},
          {1015, "2.75"},
          {1016, "3.00"},
          {1019, "3"},
          {1020, "1"},
          {1116, "0"},
          {1119, "0.50"},
          {1120, "-1.00"},
          {1030, "1"},
          {1121, "1000"},
          {1204, "BAUM.VLM"}},
         {1115, 1116},
         {1018, 1019}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        const std::string before = state(r.editor);
        EXPECT_EQ(run(r.editor,
                      [&](CObjektDefDlg& dlg) {
                          EXPECT_EQ(dlg.windowTitle().toStdString(), r.caption);
                          EXPECT_EQ(get<QPushButton>(dlg, 1)->text().toStdString(), "OK");
                          EXPECT_EQ(get<QPushButton>(dlg, 2)->text().toStdString(), "Abbrechen");
                          EXPECT_EQ(get<QComboBox>(dlg, 1027)->count(), table(r.editor).GetCount());
                          EXPECT_EQ(get<QComboBox>(dlg, 1027)->currentIndex(),
                                    table(r.editor).GetCurrentIndex());
                          for (const Shown& f : r.fields)
                              EXPECT_EQ(shown(dlg, f.id), f.text) << "control " << f.id;
                          for (int id : r.with_none)
                              EXPECT_EQ(get<QComboBox>(dlg, id)->itemText(0), "Ohne") << id;
                          for (int id : r.without_none)
                              EXPECT_NE(get<QComboBox>(dlg, id)->itemText(0), "Ohne") << id;
                          press(dlg, 1);
                      }),
                  platform::appkit::IDOK);
        // Shown and taken back unchanged: nothing stored, nothing asked.
        EXPECT_EQ(state(r.editor), before);
    }
    EXPECT_TRUE(messages.texts.empty());
}

// Each row changes one control, presses OK, checks the new value and sets the old one back through
// the table. If the table's text then equals the text taken before, no other field was touched.
TEST_F(LabelEditorsTest, OkStoresTheOneChangedFieldAlone) {
    struct Row {
        const char* what;
        Editor editor;
        std::function<void(CObjektDefDlg&)> change;
        std::function<void()> check_and_undo; // the new value, then the old one set back
        bool asks;
    };
    CObjTextTable& t = ws->text_objects;
    CObjBemTable& d = ws->dimension_objects;
    CObjPntTable& p = ws->point_objects;
    const Row rows[] = {
        {"text layer", Editor::Text, [](CObjektDefDlg& dlg) { type(dlg, 1045, "7"); },
         [&] {
             EXPECT_EQ(t.GetLayer(), 7);
             t.SetLayer(0);
         },
         true},
        {"text justification", Editor::Text, [](CObjektDefDlg& dlg) { press(dlg, 1127); },
         [&] {
             EXPECT_EQ(t.GetJustification(), 4);
             t.SetJustification(0);
         },
         true},
        {"dimension layer", Editor::Dimension, [](CObjektDefDlg& dlg) { type(dlg, 1121, "7"); },
         [&] {
             EXPECT_EQ(d.GetLayer(), 7);
             d.SetLayer(0);
         },
         false},
        {"Zum Punkt ziehen", Editor::Dimension,
         [](CObjektDefDlg& dlg) { get<QCheckBox>(dlg, 1029)->toggle(); },
         [&, old = d.GetDrawToPoint()] {
             // old was read when the rows were built, before the dialog ran. The flag is 0 or 1,
             // so 1 - old is the toggled value.
             EXPECT_EQ(d.GetDrawToPoint(), 1 - old);
             d.SetDrawToPoint(old);
         },
         false},
        {"point layer", Editor::Point, [](CObjektDefDlg& dlg) { type(dlg, 1121, "7"); },
         [&] {
             EXPECT_EQ(p.GetLayer(), 7);
             p.SetLayer(0);
         },
         false},
        // The background lists start with "Ohne": position 3 is palette entry 2, stored as 3.
        {"point number background entry 2", Editor::Point,
         [](CObjektDefDlg& dlg) { get<QComboBox>(dlg, 1115)->setCurrentIndex(3); },
         [&, old = p.GetNumberBgColor()] {
             EXPECT_EQ(p.GetNumberBgColor(), 3);
             p.SetNumberBgColor(old);
         },
         false},
        {"point height background Ohne", Editor::Point,
         [](CObjektDefDlg& dlg) { get<QComboBox>(dlg, 1116)->setCurrentIndex(0); },
         [&] {
             EXPECT_EQ(p.GetElevBgColor(), 0);
             p.SetElevBgColor(5);
         },
         false},
    };
    // Has to run before the loop: from 5 the choice of "Ohne" is a real change to 0, and the row's
    // undo puts back the same 5, so the two texts agree.
    p.SetElevBgColor(5);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        messages.texts.clear();
        const std::string before = state(r.editor);
        EXPECT_EQ(run(r.editor,
                      [&](CObjektDefDlg& dlg) {
                          r.change(dlg);
                          press(dlg, 1);
                      }),
                  platform::appkit::IDOK);
        r.check_and_undo();
        EXPECT_EQ(state(r.editor), before);
        EXPECT_EQ(messages.texts,
                  r.asks ? std::vector<std::string>{kChangeObjects} : std::vector<std::string>{});
    }
}

// Return in a field is OK, whichever button the dialog made first: never "&Neu".
TEST_F(LabelEditorsTest, ReturnInAFieldIsOk) {
    // The prepared answers let a "&Neu" pressed by mistake succeed, so it would show in the count
    // and in the prompts rather than pass unnoticed.
    const TextPrompts prompts({{true, "Neu"}, {true, "Neu"}, {true, "Neu"}});
    for (Editor e : {Editor::Text, Editor::Dimension, Editor::Point}) {
        SCOPED_TRACE(int(e));
        const int count = table(e).GetCount();
        EXPECT_EQ(run(e,
                      [&](CObjektDefDlg& dlg) {
                          type(dlg, layer_id(e), "7");
                          QTest::keyClick(dlg.GetDlgItem(layer_id(e)), Qt::Key_Return);
                          // If Return did not close the dialog, Cancel does, so the test fails on
                          // the answer instead of waiting in DoModal.
                          if (dlg.isVisible())
                              press(dlg, 2);
                      }),
                  platform::appkit::IDOK);
        EXPECT_EQ(table(e).GetCount(), count);
        EXPECT_EQ(table(e).GetLayer(), 7);
    }
    EXPECT_TRUE(prompts.prompts.empty());
}

// An editor that parsed the shown text back would turn 1.126 into 1.13 and 0.004 into 0. The
// fields are left alone here, so the stored doubles have to survive OK to the last bit.
TEST_F(LabelEditorsTest, AnUnchangedOkKeepsExactLengthsAndAsksNothing) {
    // Shown rounded to two decimals; the fields left as shown keep their values exactly.
    ws->text_objects.SetLetterHeight(1.126);
    ws->dimension_objects.SetDistBelow(0.004);
    ws->dimension_objects.SetTextGap(0.005);
    ws->point_objects.SetNumberOffsetY(-1.126);
    // The nearest double to 2.675 lies just below it, which is why it is shown as "2.67" and not
    // "2.68".
    ws->point_objects.SetElevTextWidth(2.675);
    const std::vector<std::pair<Editor, std::vector<Shown>>> rows = {
        {Editor::Text, {{1013, "1.13"}}},
        {Editor::Dimension, {{1117, "0.00"}, {1120, "0.01"}}},
        {Editor::Point, {{1118, "-1.13"}, {1016, "2.67"}}},
    };
    for (const auto& [editor, fields] : rows) {
        const std::string before = state(editor);
        run(editor, [&, &fields = fields](CObjektDefDlg& dlg) {
            for (const Shown& f : fields)
                EXPECT_EQ(shown(dlg, f.id), f.text);
            press(dlg, 1);
        });
        EXPECT_EQ(state(editor), before);
    }
    // state() compares written text, which could hide a rounding; the getters compare the doubles
    // themselves.
    EXPECT_EQ(ws->text_objects.GetLetterHeight(), 1.126);
    EXPECT_EQ(ws->dimension_objects.GetDistBelow(), 0.004);
    EXPECT_EQ(ws->dimension_objects.GetTextGap(), 0.005);
    EXPECT_EQ(ws->point_objects.GetElevTextWidth(), 2.675);
    EXPECT_TRUE(messages.texts.empty());
}

// The definition takes the new colour whatever the answer; the answer decides whether the text
// already drawn follows. With No, colour 1 is stored and the text stays at 2; with Yes, colour 3
// goes into both.
TEST_F(LabelEditorsTest, AChangedTextDefinitionRecoloursItsTextsOnlyOnYes) {
    CObjTextTable& t = ws->text_objects;
    ASSERT_EQ(t.RenameCurrent("Beschriftung"), 1);
    t.SetTextColor(2);
    // Sets the id the new text is given, so that it can be read back as element 1.
    ws->new_element_id = 1;
    ASSERT_EQ(ws->CreateText(120, 100, "T", 1), 1);
    read_element(1);
    ASSERT_EQ(ws->element.text_color, 2);

    for (const auto& [colour, answer] :
         {std::pair{1, int(platform::appkit::IDNO)}, std::pair{3, int(platform::appkit::IDYES)}}) {
        messages.texts.clear();
        messages.answers = {answer};
        run(Editor::Text, [colour = colour](CObjektDefDlg& dlg) {
            get<QComboBox>(dlg, 1018)->setCurrentIndex(colour);
            press(dlg, 1);
        });
        EXPECT_EQ(messages.texts, std::vector<std::string>{kChangeObjects});
        EXPECT_EQ(t.GetTextColor(), colour);
        read_element(1);
        EXPECT_EQ(ws->element.text_color, answer == platform::appkit::IDYES ? 3 : 2);
    }
}

// Two ways lead out of a definition, OK and a change of name, and both must run the range check
// before storing. Each round therefore expects two messages, an unchanged table and the same
// current definition, and leaves by Cancel.
TEST_F(LabelEditorsTest, ALayerOutOfRangeKeepsTheDialogAndItsName) {
    for (Editor e : {Editor::Text, Editor::Dimension, Editor::Point}) {
        for (const char* layer : {"-1", "1001"}) {
            SCOPED_TRACE(std::string(layer) + " in " + std::to_string(int(e)));
            messages.texts.clear();
            const std::string before = state(e);
            const int current = table(e).GetCurrentIndex();
            const int answer = run(e, [&](CObjektDefDlg& dlg) {
                type(dlg, layer_id(e), layer);
                press(dlg, 1);
                EXPECT_TRUE(dlg.isVisible());
                EXPECT_EQ(dlg.focusWidget(), dlg.GetDlgItem(layer_id(e)));
                // A name change runs the same check and goes back to the shown name.
                select_name(dlg, current == 0 ? 1 : 0);
                EXPECT_EQ(get<QComboBox>(dlg, 1027)->currentIndex(), current);
                press(dlg, 2);
            });
            EXPECT_EQ(answer, platform::appkit::IDCANCEL);
            EXPECT_EQ(messages.texts.size(), 2u);
            for (const std::string& text : messages.texts)
                EXPECT_EQ(text, "Bitte eine ganze Zahl zwischen 0 und 1000 eingeben.");
            EXPECT_EQ(table(e).GetCurrentIndex(), current);
            EXPECT_EQ(state(e), before);
        }
    }
}

// A new definition must come out with the editor's defaults, even though its slot holds old
// values. The rows give what the controls show, what the table holds beyond them, and the values
// planted beforehand.
TEST_F(LabelEditorsTest, NewGivesEachEditorsDefaults) {
    struct Row {
        Editor editor;
        std::vector<Shown> fields; // shown after "&Neu"
        std::function<void()> check;
        std::function<void()> dirty; // slot contents the new definition must not inherit
    };
    CObjTextTable& t = ws->text_objects;
    CObjBemTable& d = ws->dimension_objects;
    CObjPntTable& p = ws->point_objects;
    const Row rows[] = {
        {Editor::Text,
         {{1013, "2.00"},
          {1018, "1"},
          {1017, "3"},
          {1115, "0"},
          {1016, "0"},
          {1123, "1"},
          {1045, "0"}},
         [&] {
             // The width is in the table but has no row among the shown fields, so it is checked
             // here; the planted 9.0 must be gone.
             EXPECT_EQ(t.GetLetterWidth(), 2.0);
             EXPECT_EQ(t.GetLetterHeight(), 2.0);
         },
         [&] {
             t.SetFont(8);
             t.SetJustification(5);
             t.SetLetterWidth(9.0);
         }},
        {Editor::Dimension,
         {{1020, "1"},
          {1019, "1"},
          {1021, "0"},
          {1018, "1"},
          {1017, "1"},
          {1013, "2.50"},
          {1117, "5.00"},
          {1118, "5.00"},
          {1119, "5.00"},
          {1120, "5.00"},
          {1121, "0"},
          {1028, "KREIS.VLM"}},
         [&] {
             EXPECT_EQ(d.GetTextWidth(), 2.5);
             EXPECT_EQ(d.GetSymbolName(), "KREIS.VLM");
         },
         [&] {
             d.SetTextFont(7);
             d.SetTextWidth(9.0);
             d.SetSymbolName("ALT.VLM");
         }},
        {Editor::Point,
         {{1018, "0"},
          {1017, "3"},
          {1013, "2.50"},
          {1014, "2.50"},
          {1115, "0"},
          {1117, "1.00"},
          {1118, "1.00"},
          {1019, "0"},
          {1020, "3"},
          {1015, "2.50"},
          {1016, "2.50"},
          {1116, "0"},
          {1119, "1.00"},
          {1120, "-1.00"},
          {1128, "1"},
          {1030, "1"},
          {1121, "0"},
          {1204, "KREIS.VLM"}},
         [&] { EXPECT_EQ(p.GetSymbolName(), "KREIS.VLM"); },
         [&] {
             p.SetElevOffsetY(7.0);
             p.SetShowNumber(0);
             p.SetSymbolName("ALT.VLM");
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.editor));
        CObjDefTable& tab = table(r.editor);
        const int count = tab.GetCount();
        // The slot "&Neu" takes holds values of its own.
        ASSERT_EQ(tab.SelectIndex(count), 1);
        tab.SetLayer(55);
        r.dirty();
        ASSERT_EQ(tab.SelectIndex(0), 1);
        const TextPrompts prompts({{false, ""}, {true, "Neu 1"}});
        run(r.editor, [&](CObjektDefDlg& dlg) {
            press(dlg, 3); // cancelled: nothing added
            EXPECT_EQ(tab.GetCount(), count);
            press(dlg, 3);
            // The definition is in the table as soon as the button is pressed, so the Cancel that
            // ends this run does not remove it.
            EXPECT_EQ(tab.GetCount(), count + 1);
            EXPECT_EQ(get<QComboBox>(dlg, 1027)->count(), count + 1);
            EXPECT_EQ(get<QComboBox>(dlg, 1027)->currentText().toStdString(), "Neu 1");
            for (const Shown& f : r.fields)
                EXPECT_EQ(shown(dlg, f.id), f.text) << "control " << f.id;
            press(dlg, 2);
        });
        EXPECT_EQ(prompts.prompts, (std::vector<std::string>{"Objektname", "Objektname"}));
        EXPECT_EQ(tab.GetCurrentName(), "Neu 1");
        EXPECT_EQ(tab.GetLayer(), 0);
        r.check();
    }
    EXPECT_TRUE(messages.texts.empty());

    // Without a text prompt "&Neu" is disabled.
    const velmar::TextPrompt none = velmar::SetTextPrompt({});
    for (Editor e : {Editor::Text, Editor::Dimension, Editor::Point})
        run(e, [](CObjektDefDlg& dlg) {
            EXPECT_FALSE(get<QPushButton>(dlg, 3)->isEnabled());
            press(dlg, 2);
        });
    velmar::SetTextPrompt(none);
}

// Deletes the second of at least three definitions, so that the one moving up into its place can
// be told apart. Count and list change at once, and Cancel does not bring the definition back. The
// point editor asks first; its No must leave the count alone.
TEST_F(LabelEditorsTest, DeleteAsksOnlyInThePointEditor) {
    using platform::appkit::IDNO;
    using platform::appkit::IDYES;
    for (Editor e : {Editor::Text, Editor::Dimension, Editor::Point}) {
        SCOPED_TRACE(int(e));
        CObjDefTable& tab = table(e);
        const bool asks = e == Editor::Point;
        ASSERT_GE(tab.GetCount(), 3);
        ASSERT_EQ(tab.SelectIndex(1), 1);
        ASSERT_EQ(tab.SelectIndex(2), 1);
        const std::string third = tab.GetCurrentName();
        ASSERT_EQ(tab.SelectIndex(1), 1);
        messages.texts.clear();
        // Used by the point editor's question, first No, then Yes; the other two delete without
        // asking.
        messages.answers = {IDNO, IDYES};
        const int count = tab.GetCount();
        run(e, [&](CObjektDefDlg& dlg) {
            if (asks) {
                press(dlg, 4); // No: nothing deleted
                EXPECT_EQ(tab.GetCount(), count);
            }
            press(dlg, 4);
            EXPECT_EQ(tab.GetCount(), count - 1);
            EXPECT_EQ(get<QComboBox>(dlg, 1027)->count(), count - 1);
            // The table keeps the name in CP1252, the list shows Unicode, hence the conversion.
            EXPECT_EQ(get<QComboBox>(dlg, 1027)->currentText().toStdString(),
                      platform::cp1252_to_utf8(third));
            press(dlg, 2);
        });
        EXPECT_EQ(tab.GetCount(), count - 1);
        // Index 1 stays current and now holds the definition that was third.
        EXPECT_EQ(tab.GetCurrentName(), third);
        EXPECT_EQ(messages.texts,
                  asks ? (std::vector<std::string>{"Objekte in der Zeichnung löschen ?",
                                                   "Es wurde nichts gelöscht !",
                                                   "Objekte in der Zeichnung löschen ?"})
                       : std::vector<std::string>{});

        // Down to one: the last definition stays, the list shows it.
        while (tab.GetCount() > 1)
            ASSERT_EQ(tab.DeleteCurrent(0), 1);
        messages.texts.clear();
        run(e, [&](CObjektDefDlg& dlg) {
            press(dlg, 4);
            EXPECT_EQ(get<QComboBox>(dlg, 1027)->count(), 1);
            EXPECT_EQ(get<QComboBox>(dlg, 1027)->currentIndex(), 0);
            press(dlg, 2);
        });
        // With one definition left the refusal comes before the point editor's question, so all
        // three editors give this one message.
        EXPECT_EQ(messages.texts, std::vector<std::string>{"Letzte Objektdefinition !"});
    }
}

// A change of name stores the shown fields into the definition being left, and Cancel covers only
// what was typed after it. Here 9 goes to the first definition and stays, while 8, typed for the
// second, is dropped.
TEST_F(LabelEditorsTest, CancelKeepsWhatANameChangeStored) {
    for (Editor e : {Editor::Text, Editor::Dimension, Editor::Point}) {
        SCOPED_TRACE(int(e));
        CObjDefTable& tab = table(e);
        ASSERT_EQ(tab.SelectIndex(0), 1);
        // Both layers start at 0, so 9 in one and 0 in the other can only come from the steps
        // below.
        tab.SetLayer(0);
        ASSERT_EQ(tab.SelectIndex(1), 1);
        tab.SetLayer(0);
        ASSERT_EQ(tab.SelectIndex(0), 1);
        messages.texts.clear();
        run(e, [&](CObjektDefDlg& dlg) {
            type(dlg, layer_id(e), "9");
            select_name(dlg, 1); // stores 9 into the first
            EXPECT_EQ(shown(dlg, layer_id(e)), "0");
            type(dlg, layer_id(e), "8");
            press(dlg, 2); // the 8 is dropped
        });
        EXPECT_EQ(tab.GetCurrentIndex(), 1);
        EXPECT_EQ(tab.GetLayer(), 0);
        ASSERT_EQ(tab.SelectIndex(0), 1);
        EXPECT_EQ(tab.GetLayer(), 9);
        // The text editor asks about its texts at the store step (answered No).
        EXPECT_EQ(messages.texts, e == Editor::Text ? std::vector<std::string>{kChangeObjects}
                                                    : std::vector<std::string>{});
    }
}

// The font lists are tried in both states: without slot names they are disabled and OK leaves the
// stored slot alone, with names they are enabled and the position chosen is the slot stored. The
// start values 3 to 6 differ from the chosen 2, so a list that stores nothing is noticed.
TEST_F(LabelEditorsTest, FontListsHoldTheSlotNamesAndStoreTheSlot) {
    ws->text_objects.SetFont(3);
    ws->dimension_objects.SetTextFont(4);
    ws->point_objects.SetNumberFont(5);
    ws->point_objects.SetElevFont(6);
    const std::vector<std::pair<Editor, std::vector<int>>> lists = {
        {Editor::Text, {1017}}, {Editor::Dimension, {1017}}, {Editor::Point, {1017, 1020}}};

    // No slot names: the lists are disabled and show the stored number.
    ASSERT_FALSE(velmar::HasFontSlotNames());
    for (const auto& [editor, ids] : lists)
        run(editor, [&, &ids = ids](CObjektDefDlg& dlg) {
            for (int id : ids) {
                auto* list = get<QComboBox>(dlg, id);
                EXPECT_FALSE(list->isEnabled());
                // Without names the entry at a position reads as that position's number, so text
                // and position agree.
                EXPECT_EQ(list->currentText().toStdString(), shown(dlg, id));
            }
            press(dlg, 1);
        });
    EXPECT_EQ(ws->point_objects.GetElevFont(), 6);

    const velmar::FontSlotNames before = velmar::SetFontSlotNames([](int slot) {
        // The name is CP1252 and must arrive in the list as "Straße". The literal is split because
        // "e" is a hex digit and would otherwise be read as part of the escape.
        return slot == 2 ? std::string("Stra\xdf"
                                       "e")
                         : "Font " + std::to_string(slot);
    });
    for (const auto& [editor, ids] : lists)
        run(editor, [&, &ids = ids](CObjektDefDlg& dlg) {
            for (int id : ids) {
                auto* list = get<QComboBox>(dlg, id);
                EXPECT_TRUE(list->isEnabled());
                ASSERT_EQ(list->count(), 10);
                EXPECT_EQ(list->itemText(2).toStdString(), "Straße");
                EXPECT_EQ(list->itemText(9).toStdString(), "Font 9");
                list->setCurrentIndex(2);
            }
            press(dlg, 1);
        });
    velmar::SetFontSlotNames(before);
    messages.texts.clear();
    EXPECT_EQ(ws->text_objects.GetFont(), 2);
    EXPECT_EQ(ws->dimension_objects.GetTextFont(), 2);
    EXPECT_EQ(ws->point_objects.GetNumberFont(), 2);
    EXPECT_EQ(ws->point_objects.GetElevFont(), 2);
}

// Adds a symbol folder on disk to the label editors' fixture, so that the chooser behind button
// 1122 has files to list.
class SymbolButtonTest : public LabelEditorsTest {
protected:
    void SetUp() override {
        // Comes first, since start and ws are used right after it.
        LabelEditorsTest::SetUp();
        fs::create_directories(start / "SYMBOLE" / "ALLGEM");
        // Chosen symbols are stored relative to the start directory.
        folder = "SYMBOLE\\ALLGEM\\";
        // The stored names below are built from folder, so it has to be the end of the workspace's
        // first symbol folder.
        ASSERT_EQ(ws->symbol_folders[0].substr(ws->symbol_folders[0].size() - folder.size()),
                  folder);
        ws->SetSymbolCategory(0);
    }
    void add_symbol(const std::string& file) {
        velmar_test::write_klv_symbol(start / "SYMBOLE" / "ALLGEM" / file);
    }
    // Presses the symbol button; the chooser that opens picks entry (or is cancelled when
    // empty).
    static void choose(CObjektDefDlg& dlg, const std::string& entry) {
        // Queued before the press, because the chooser is modal and press returns only once it has
        // closed. By then the timer has run inside the chooser's loop, where the chooser is the
        // active modal widget. entry is captured by value.
        QTimer::singleShot(0, [entry] {
            auto* chooser =
                dynamic_cast<velmar::CSymbolauswahlDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr);
            if (entry.empty()) {
                chooser->reject();
                return;
            }
            auto* list = qobject_cast<QListWidget*>(chooser->GetDlgItem(1074));
            const QList<QListWidgetItem*> found =
                list->findItems(QString::fromStdString(entry), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << entry;
            found.front()->setSelected(true);
            chooser->accept();
        });
        press(dlg, 1122);
    }

    std::string folder;
};

// The symbol goes into the table as soon as the chooser closes, before the editor's own OK, so
// Cancel in the editor leaves it. Cancelling the chooser instead leaves the old name in both
// places.
TEST_F(SymbolButtonTest, AChosenSymbolIsStoredAtOnceAndSurvivesCancel) {
    add_symbol("BAUM.VLM");
    ASSERT_EQ(ws->dimension_objects.SetSymbolName("KREIS.VLM"), 1);
    ASSERT_EQ(ws->point_objects.SetSymbolName("KREIS.VLM"), 1);
    const std::vector<std::tuple<Editor, int, std::function<std::string()>>> rows = {
        {Editor::Dimension, 1028, [&] { return ws->dimension_objects.GetSymbolName(); }},
        {Editor::Point, 1204, [&] { return ws->point_objects.GetSymbolName(); }},
    };
    for (const auto& [editor, display, symbol] : rows) {
        SCOPED_TRACE(display);
        EXPECT_EQ(run(editor,
                      [&, display = display, symbol = symbol](CObjektDefDlg& dlg) {
                          choose(dlg, ""); // cancelled: nothing changes
                          EXPECT_EQ(symbol(), "KREIS.VLM");
                          EXPECT_EQ(shown(dlg, display), "KREIS.VLM");
                          choose(dlg, "BAUM.VLM");
                          EXPECT_EQ(symbol(), folder + "BAUM.VLM");
                          EXPECT_EQ(shown(dlg, display), folder + "BAUM.VLM");
                          press(dlg, 2);
                      }),
                  platform::appkit::IDCANCEL);
        EXPECT_EQ(symbol(), folder + "BAUM.VLM");
    }
    EXPECT_EQ(ws->current_drawing_id, 1);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(SymbolButtonTest, ANameTheDefinitionFileCouldNotGiveBackIsRefused) {
    // The longest file name a definition holds is 119 characters; a blank would end it when read.
    ASSERT_LT(folder.size() + 5, 119u);
    // The folder takes 15 characters, so 100 letters and ".VLM" make 119 in all; too_long is one
    // more, 120.
    const std::string longest = std::string(119 - folder.size() - 4, 'L') + ".VLM";
    const std::string too_long = "M" + longest;
    for (const std::string& file : {longest, too_long, std::string("A B.VLM")})
        add_symbol(file);
    ASSERT_EQ(ws->point_objects.SetSymbolName("KREIS.VLM"), 1);
    struct Row {
        std::string entry;
        std::string stored;
    };
    // The accepted name comes last: the refused ones have to leave "KREIS.VLM" in place, which
    // holds only while nothing else has been stored.
    const Row rows[] = {
        {too_long, "KREIS.VLM"},
        {"A B.VLM", "KREIS.VLM"},
        {longest, folder + longest},
    };
    for (const Row& r : rows) {
        messages.texts.clear();
        run(Editor::Point, [&](CObjektDefDlg& dlg) {
            choose(dlg, r.entry);
            EXPECT_EQ(shown(dlg, 1204), r.stored);
            press(dlg, 1);
        });
        EXPECT_EQ(ws->point_objects.GetSymbolName(), r.stored);
        EXPECT_EQ(messages.texts, r.stored == "KREIS.VLM"
                                      ? std::vector<std::string>{"Symbolname nicht erlaubt !"}
                                      : std::vector<std::string>{});
    }
    EXPECT_EQ(ws->point_objects.GetSymbolName().size(), 119u);
}

} // namespace
} // namespace model_test
