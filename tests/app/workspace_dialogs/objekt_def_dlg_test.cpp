// The object-definition editors on a started workspace, driven through their controls by id:
// opening, the store step (what it stores, when it asks, what it re-applies), range checks,
// "&Neu", "&Löschen", Cancel and the fill-pattern buttons.
#include "palette_support.h"
#include "workspace_support.h"

#include "app/dialogs/fill_pattern_slot.h"
#include "app/workspace_dialogs/flaechenobjekte_dlg.h"
#include "app/workspace_dialogs/linienobjekte_dlg.h"
#include "app/workspace_dialogs/multiline_dlg.h"
#include "app/workspace_dialogs/objekt_def_dlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace model_test {
namespace {

using velmar::CObjDefTable;
using velmar::CObjektDefDlg;

const std::string kAsk = "Objekte ändern ?";
const std::string kDeleteAsk = "Objekte in der Zeichnung löschen ?";
const std::string kNothingDeleted = "Es wurde nichts gelöscht !";
const std::string kLast = "Letzte Objektdefinition !";
const std::string kLayerRange = "Bitte eine ganze Zahl zwischen 0 und 1000 eingeben.";

// One editor of the table: how it is made and on which table, and its layer edit.
struct Editor {
    const char* caption;
    std::function<std::unique_ptr<CObjektDefDlg>(velmar::CDrawingWorkspace&)> make;
    std::function<CObjDefTable&(velmar::CDrawingWorkspace&)> table;
    int layer;
    bool asks_delete;
};

const std::vector<Editor>& editors() {
    using W = velmar::CDrawingWorkspace;
    static const std::vector<Editor> all{
        {"Linienobjekte",
         [](W& w) { return std::make_unique<velmar::CLinienobjekteDlg>(w.line_objects, w); },
         [](W& w) -> CObjDefTable& { return w.line_objects; }, 1028, true},
        {"Flächenobjekte",
         [](W& w) { return std::make_unique<velmar::CFlaechenobjekteDlg>(w.area_objects, w); },
         [](W& w) -> CObjDefTable& { return w.area_objects; }, 1028, true},
        {"Multiline",
         [](W& w) { return std::make_unique<velmar::CMultilineDlg>(w.multiline_objects); },
         [](W& w) -> CObjDefTable& { return w.multiline_objects; }, 1045, true},
    };
    return all;
}

class EditorTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        write_palette(start.dir.path());
    }
    template <class W = QWidget>
    static W* item(CObjektDefDlg& dlg, int id) {
        auto* w = qobject_cast<W*>(dlg.GetDlgItem(id));
        EXPECT_NE(w, nullptr) << "control " << id;
        return w;
    }
    static QLineEdit* edit(CObjektDefDlg& dlg, int id) { return item<QLineEdit>(dlg, id); }
    static QComboBox* list(CObjektDefDlg& dlg, int id) { return item<QComboBox>(dlg, id); }
    static void press(CObjektDefDlg& dlg, int id) { item<QAbstractButton>(dlg, id)->click(); }
    static std::vector<std::string> names(CObjektDefDlg& dlg) {
        std::vector<std::string> texts;
        QComboBox* box = list(dlg, 1027);
        for (int i = 0; i < box->count(); ++i)
            texts.push_back(box->itemText(i).toStdString());
        return texts;
    }
    std::unique_ptr<CObjektDefDlg> open(const Editor& e) {
        auto dlg = e.make(*ws);
        dlg->show();
        return dlg;
    }
};

TEST_F(EditorTest, OpeningShowsTheCurrentDefinitionInEveryControl) {
    // Definition 2 of each table, with values no default has.
    ws->line_objects.SelectIndex(2);
    ws->line_objects.SetLineColor(7);
    ws->line_objects.SetLineType(4);
    ws->line_objects.SetLineWidth(3);
    ws->line_objects.SetLayer(12);
    ws->line_objects.SetBaseHeight(1.126);
    ws->line_objects.SetObjectHeight(250);
    ws->area_objects.SelectIndex(2);
    ws->area_objects.SetFillColor(9);
    ws->area_objects.SetFillType(6);
    ws->multiline_objects.SelectIndex(2);
    ws->multiline_objects.SetAxisLine(3);
    ws->multiline_objects.SetLineOn(0, 4);
    ws->multiline_objects.SetOffset(0.25, 1);
    ws->multiline_objects.SetLineColor(11, 5);
    ws->multiline_objects.SetFillType(8, 4);

    auto line = open(editors()[0]);
    EXPECT_EQ(line->windowTitle(), "Linienobjekte");
    EXPECT_EQ(names(*line), (std::vector<std::string>{"Linendef 0", "Linendef 1", "Linendef 2",
                                                      "Linendef 3", "Linendef 4"}));
    EXPECT_EQ(list(*line, 1027)->currentIndex(), 2);
    EXPECT_EQ(list(*line, 1020)->currentIndex(), 7);
    EXPECT_EQ(list(*line, 1019)->currentIndex(), 4);
    EXPECT_EQ(list(*line, 1021)->currentIndex(), 3);
    EXPECT_EQ(edit(*line, 1028)->text(), "12");
    EXPECT_EQ(edit(*line, 1126)->text(), "1.13");
    EXPECT_EQ(edit(*line, 1127)->text(), "250.00");
    EXPECT_EQ(item<QPushButton>(*line, 1)->text(), "OK");
    EXPECT_EQ(item<QPushButton>(*line, 2)->text(), "Abbrechen");

    auto area = open(editors()[1]);
    EXPECT_EQ(area->windowTitle(), "Flächenobjekte");
    EXPECT_EQ(list(*area, 1036)->currentIndex(), 9);
    EXPECT_EQ(item<QPushButton>(*area, 1023)->text(), "(6)");
    EXPECT_EQ(list(*area, 1020)->currentIndex(), 3); // "Flächendef 2": line colour 3

    auto mult = open(editors()[2]);
    EXPECT_EQ(mult->windowTitle(), "Multiline");
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(item<QAbstractButton>(*mult, 1088 + i)->isChecked(), i == 3);
        EXPECT_EQ(item<QAbstractButton>(*mult, 1029 + i)->isChecked(), i != 4);
    }
    EXPECT_EQ(edit(*mult, 1035)->text(), "0.25");
    EXPECT_EQ(list(*mult, 1102)->currentIndex(), 11);
    EXPECT_EQ(item<QPushButton>(*mult, 1117)->text(), "(8)");
    EXPECT_EQ(edit(*mult, 1045)->text(), "0");
    EXPECT_TRUE(messages.texts.empty());
}

// Unchanged OK stores nothing and asks nothing; an edited field alone is stored.
TEST_F(EditorTest, OkStoresWhatChangedAndAsksOnlyThen) {
    ws->line_objects.SetBaseHeight(1.125);
    ws->line_objects.SetObjectHeight(2.0);
    {
        auto dlg = open(editors()[0]);
        dlg->accept();
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
    }
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(ws->line_objects.GetBaseHeight(), 1.125);

    {
        auto dlg = open(editors()[0]);
        edit(*dlg, 1127)->setText("3.5");
        dlg->accept();
    }
    EXPECT_EQ(messages.texts, std::vector<std::string>{kAsk});
    EXPECT_EQ(ws->line_objects.GetObjectHeight(), 3.5);
    EXPECT_EQ(ws->line_objects.GetBaseHeight(), 1.125);
    EXPECT_EQ(ws->line_objects.GetLineColor(), 5);

    // The multiline editor stores without asking; the sixth distance stays.
    messages.texts.clear();
    ws->multiline_objects.SetOffset(7.0, 5);
    {
        auto dlg = open(editors()[2]);
        edit(*dlg, 1038)->setText("2.5");
        item<QAbstractButton>(*dlg, 1088)->click();
        list(*dlg, 1044)->setCurrentIndex(3);
        dlg->accept();
    }
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(ws->multiline_objects.GetOffset(4), 2.5);
    EXPECT_EQ(ws->multiline_objects.GetOffset(5), 7.0);
    EXPECT_EQ(ws->multiline_objects.GetAxisLine(), 0);
    EXPECT_EQ(ws->multiline_objects.GetFillColor(4), 3);
}

// "Ja" gives the changed definition to the elements drawn with it; the area editor makes
// drawing 1 current first.
TEST_F(EditorTest, YesReappliesTheDefinitionToItsElements) {
    ws->new_element_id = 1;
    ASSERT_EQ(ws->CreateLine(110, 100, 190, 100, 1), 1);
    ws->new_element_id = 2;
    ASSERT_EQ(ws->CreateRectangle(120, 150, 180, 170), 1);
    int32_t s = -1;
    Kelvo_pick_clear(&s);
    messages.answers = {platform::appkit::IDYES};
    {
        auto dlg = open(editors()[0]);
        list(*dlg, 1020)->setCurrentIndex(9);
        dlg->accept();
    }
    read_element(1);
    EXPECT_EQ(ws->element.line_color, 9);

    // Another drawing current, as while the symbol chooser holds its preview in drawing 4.
    Kelvo_drawing_load((start.dir.path().string() + "/").c_str(), "dummy", 4, &s);
    ASSERT_EQ(ws->SelectDrawing(4), 1);
    messages.answers = {platform::appkit::IDYES};
    {
        auto dlg = open(editors()[1]);
        list(*dlg, 1036)->setCurrentIndex(12);
        dlg->accept();
    }
    EXPECT_EQ(ws->current_drawing_id, 1);
    read_element(2);
    EXPECT_EQ(ws->element.fill_color, 12);

    // "Nein" keeps the elements as they are, the definition changed.
    messages.answers = {platform::appkit::IDNO};
    {
        auto dlg = open(editors()[0]);
        list(*dlg, 1020)->setCurrentIndex(2);
        dlg->accept();
    }
    EXPECT_EQ(ws->line_objects.GetLineColor(), 2);
    read_element(1);
    EXPECT_EQ(ws->element.line_color, 9);
    EXPECT_EQ(messages.texts, (std::vector<std::string>{kAsk, kAsk, kAsk}));
}

// A field out of range keeps the dialog open with the focus on it, and vetoes a selection change
// (the shown name selected again) and "&Neu"; nothing is stored.
TEST_F(EditorTest, RangeChecksVetoOkSelectionAndNew) {
    const TextPrompts prompts({{true, "Neu"}});
    struct Case {
        std::size_t editor;
        int id;
        const char* text;
        std::string message;
    };
    const Case cases[] = {
        {0, 1028, "-1", kLayerRange},
        {1, 1028, "1001", kLayerRange},
        {2, 1045, "1001", kLayerRange},
        {2, 1035, "1000", "Bitte eine Zahl zwischen 0 und 999.99 eingeben."},
        {2, 1028, "-0.01", "Bitte eine Zahl zwischen 0 und 999.99 eingeben."},
        {0, 1126, "1,5", "Bitte eine Zahl eingeben."},
    };
    for (const Case& c : cases) {
        const Editor& e = editors()[c.editor];
        SCOPED_TRACE(std::string(e.caption) + " " + std::to_string(c.id) + " " + c.text);
        CObjDefTable& table = e.table(*ws);
        ASSERT_EQ(table.SelectIndex(1), 1);
        const int count = table.GetCount();
        const int layer = table.GetLayer();
        auto dlg = open(e);
        edit(*dlg, e.layer)->setText("77"); // stored only if the step went through
        edit(*dlg, c.id)->setText(c.text);
        for (int step = 0; step < 3; ++step) {
            messages.texts.clear();
            if (step == 0)
                dlg->accept();
            else if (step == 1)
                list(*dlg, 1027)->setCurrentIndex(3);
            else
                press(*dlg, 3);
            EXPECT_EQ(messages.texts, std::vector<std::string>{c.message}) << "step " << step;
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_EQ(QApplication::focusWidget() == nullptr ||
                          QApplication::focusWidget() == dlg->GetDlgItem(c.id),
                      true);
            EXPECT_EQ(list(*dlg, 1027)->currentIndex(), 1);
            EXPECT_EQ(table.GetCurrentIndex(), 1);
            EXPECT_EQ(table.GetCount(), count);
            EXPECT_EQ(table.GetLayer(), layer);
        }
        EXPECT_TRUE(prompts.prompts.empty());
    }
}

// "&Neu" stores the shown definition, asks the name and gives the new one the editor's defaults;
// a cancelled prompt adds nothing; without a prompt the button is off.
TEST_F(EditorTest, NewAddsADefinitionWithTheEditorsDefaults) {
    for (const Editor& e : editors()) {
        SCOPED_TRACE(e.caption);
        CObjDefTable& table = e.table(*ws);
        {
            auto dlg = open(e);
            EXPECT_FALSE(item<QPushButton>(*dlg, 3)->isEnabled());
        }
        // The name in the tables' code page, shown as the user typed it.
        const TextPrompts prompts({{false, "Weg"},
                                   {true, "W\xe4nde au\xdf"
                                          "en"}});
        auto dlg = open(e);
        EXPECT_TRUE(item<QPushButton>(*dlg, 3)->isEnabled());
        edit(*dlg, e.layer)->setText("33");
        edit(*dlg, 1126)->setText("4.25");
        press(*dlg, 3); // cancelled: the shown values are stored all the same
        EXPECT_EQ(table.GetCount(), 5);
        EXPECT_EQ(table.GetLayer(), 33);
        press(*dlg, 3);
        EXPECT_EQ(prompts.prompts, (std::vector<std::string>{"Objektname", "Objektname"}));
        ASSERT_EQ(table.GetCount(), 6);
        EXPECT_EQ(table.GetCurrentIndex(), 5);
        EXPECT_EQ(table.GetCurrentName(), "W\xe4nde au\xdf"
                                          "en");
        EXPECT_EQ(names(*dlg).back(), "Wände außen");
        EXPECT_EQ(list(*dlg, 1027)->currentIndex(), 5);
        EXPECT_EQ(edit(*dlg, e.layer)->text(), "0");
        EXPECT_EQ(edit(*dlg, 1126)->text(), "0.00"); // shown afresh, heights included
        ASSERT_EQ(table.SelectIndex(4), 1);
        EXPECT_EQ(table.GetLayer(), 33);
        EXPECT_EQ(table.GetBaseHeight(), 4.25);
        ASSERT_EQ(table.SelectIndex(5), 1);
        dlg->accept();
        EXPECT_EQ(table.GetBaseHeight(), 0.0);
    }
    const velmar::CObjLineTable& line = ws->line_objects;
    EXPECT_EQ(std::vector<int>({line.GetLineColor(), line.GetLineType(), line.GetLineWidth()}),
              std::vector<int>({1, 1, 0}));
    const velmar::CObjAreaTable& area = ws->area_objects;
    EXPECT_EQ(std::vector<int>({area.GetLineColor(), area.GetLineType(), area.GetLineWidth(),
                                area.GetFillColor(), area.GetFillType(), area.GetLayer()}),
              std::vector<int>({1, 1, 0, 1, 1, 0}));
    const velmar::CObjMultTable& mult = ws->multiline_objects;
    EXPECT_EQ(mult.GetAxisLine(), 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(std::vector<int>({mult.GetLineColor(i), mult.GetLineType(i), mult.GetLineWidth(i),
                                    mult.GetFillColor(i), mult.GetFillType(i), mult.GetLineOn(i)}),
                  std::vector<int>({1, 1, 0, 1, 1, 1}))
            << "member " << i;
    // The line and area editors asked about their elements when the cancelled "&Neu" stored.
    EXPECT_EQ(messages.texts, (std::vector<std::string>{kAsk, kAsk}));
}

// "&Löschen" asks first in these three; No deletes nothing, the last one stays.
TEST_F(EditorTest, DeleteAsksAndKeepsTheLastDefinition) {
    for (const Editor& e : editors()) {
        SCOPED_TRACE(e.caption);
        CObjDefTable& table = e.table(*ws);
        ASSERT_EQ(table.SelectIndex(1), 1);
        auto dlg = open(e);
        edit(*dlg, e.layer)->setText("44"); // not stored: no store step runs first
        messages.texts.clear();
        messages.answers = {platform::appkit::IDNO};
        press(*dlg, 4);
        EXPECT_EQ(messages.texts, (std::vector<std::string>{kDeleteAsk, kNothingDeleted}));
        EXPECT_EQ(table.GetCount(), 5);
        EXPECT_EQ(edit(*dlg, e.layer)->text(), "0"); // shown afresh

        for (int left = 4; left >= 1; --left) {
            messages.answers = {platform::appkit::IDYES};
            press(*dlg, 4);
            EXPECT_EQ(table.GetCount(), left);
            EXPECT_EQ(static_cast<int>(names(*dlg).size()), left);
            EXPECT_EQ(list(*dlg, 1027)->currentIndex(), table.GetCurrentIndex());
        }
        messages.texts.clear();
        press(*dlg, 4);
        EXPECT_EQ(messages.texts, std::vector<std::string>{kLast});
        EXPECT_EQ(names(*dlg).size(), 1u);
        EXPECT_EQ(table.GetLayer(), 0);
    }
}

// A selection change stores the shown definition, which Cancel keeps; Cancel drops only what was
// shown since.
TEST_F(EditorTest, CancelKeepsWhatASelectionChangeStored) {
    for (const Editor& e : editors()) {
        SCOPED_TRACE(e.caption);
        CObjDefTable& table = e.table(*ws);
        ASSERT_EQ(table.SelectIndex(0), 1);
        auto dlg = open(e);
        edit(*dlg, e.layer)->setText("5");
        list(*dlg, 1027)->setCurrentIndex(3);
        EXPECT_EQ(table.GetCurrentIndex(), 3);
        edit(*dlg, e.layer)->setText("6");
        dlg->reject();
        EXPECT_EQ(dlg->result(), QDialog::Rejected);
        EXPECT_EQ(table.GetLayer(), 0);
        ASSERT_EQ(table.SelectIndex(0), 1);
        EXPECT_EQ(table.GetLayer(), 5);
    }
}

// Without the chooser the pattern buttons only show the number. With it, a click runs it on the
// shown number and the colour of the row's fill-colour list; its answer is shown and stored by
// the next store step, a cancel (the number given back) keeps the number.
TEST_F(EditorTest, PatternButtonsRunTheChooserSlot) {
    ws->area_objects.SetFillType(6);
    ws->area_objects.SetFillColor(9);
    {
        auto dlg = open(editors()[1]);
        EXPECT_FALSE(item<QPushButton>(*dlg, 1023)->isEnabled());
        EXPECT_EQ(item<QPushButton>(*dlg, 1023)->text(), "(6)");
    }
    std::vector<std::pair<int, int>> asked;
    std::vector<int> answers{11, -1, 3, 7};
    const velmar::FillPatternChooser previous =
        velmar::SetFillPatternChooser([&](QWidget*, int pattern, int colour) {
            asked.emplace_back(pattern, colour);
            const int a = answers.front();
            answers.erase(answers.begin());
            return a < 0 ? pattern : a;
        });
    {
        auto dlg = open(editors()[1]);
        ASSERT_TRUE(item<QPushButton>(*dlg, 1023)->isEnabled());
        press(*dlg, 1023);
        EXPECT_EQ(item<QPushButton>(*dlg, 1023)->text(), "(11)");
        list(*dlg, 1036)->setCurrentIndex(4);
        press(*dlg, 1023); // cancelled
        EXPECT_EQ(item<QPushButton>(*dlg, 1023)->text(), "(11)");
        EXPECT_EQ(ws->area_objects.GetFillType(), 6);
        dlg->accept();
    }
    EXPECT_EQ(ws->area_objects.GetFillType(), 11);
    EXPECT_EQ(ws->area_objects.GetFillColor(), 4);
    ws->multiline_objects.SetFillType(5, 2);
    {
        auto dlg = open(editors()[2]);
        list(*dlg, 1042)->setCurrentIndex(8);
        press(*dlg, 1115);
        EXPECT_EQ(item<QPushButton>(*dlg, 1115)->text(), "(3)");
        dlg->accept();
    }
    EXPECT_EQ(ws->multiline_objects.GetFillType(2), 3);
    {
        auto dlg = open(editors()[2]);
        press(*dlg, 1115);
        EXPECT_EQ(item<QPushButton>(*dlg, 1115)->text(), "(7)");
        dlg->reject();
    }
    EXPECT_EQ(ws->multiline_objects.GetFillType(2), 3);
    velmar::SetFillPatternChooser(previous);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{6, 9}, {11, 4}, {5, 8}, {3, 8}}));
}

// Colour numbers the palette has no entry for show no colour and are kept.
TEST_F(EditorTest, AColourBeyondThePaletteIsKept) {
    ws->line_objects.SetLineColor(40);
    auto dlg = open(editors()[0]);
    EXPECT_EQ(list(*dlg, 1020)->count(), 20);
    EXPECT_EQ(list(*dlg, 1020)->currentIndex(), -1);
    dlg->accept();
    EXPECT_EQ(ws->line_objects.GetLineColor(), 40);
    EXPECT_TRUE(messages.texts.empty());
}

} // namespace
} // namespace model_test
