// The object-definition tables: adding, selecting, renaming and deleting definitions.
#include <QComboBox>

#include <gtest/gtest.h>

#include "app/model/obj_area_table.h"
#include "app/model/obj_bem_table.h"
#include "app/model/obj_mult_table.h"
#include "app/model/obj_pnt_table.h"
#include "app/model/obj_text_table.h"
#include "model_support.h"

using namespace velmar;
using platform::appkit::IDYES;

namespace {

// Compared as whole strings with the recorded messages, so a changed letter in the text the table
// shows makes the tests fail.
const std::string kTooMany = "Zu viele Objektdefinitonen !";
const std::string kExists = "Objektname bereits vorhanden !";
const std::string kBadIndex = "Objektindex nicht zulässig !";

// Three named definitions 0..2 whose every field tells its slot.
template <class Table>
void add_three(Table& t) {
    for (int i = 0; i < 3; ++i) {
        // The ASSERT leaves only this helper; the calling test runs on. A new definition becomes
        // the current one, so the setters below write to it. The slots follow on from what the
        // table already holds.
        ASSERT_EQ(t.AddDefinition(0), 1);
        t.RenameCurrent("D" + std::to_string(i));
        t.SetLayer(10 + i);
        // Halves and quarters are exact in binary, so the tests can compare them with EXPECT_EQ.
        t.SetBaseHeight(i + 0.5);
        t.SetObjectHeight(i + 0.25);
    }
}

} // namespace

TEST(ObjDefTable, DeletingMovesEveryFieldOfEveryKind) {
    model_test::Messages messages;
    // Each kind: a field setter per slot value and a check that slot 0 now holds definition 1.
    CObjPntTable pnt(kDetached);
    CObjAreaTable area(kDetached);
    CObjMultTable mult(kDetached);
    CObjTextTable text(kDetached);
    CObjBemTable bem(kDetached);
    add_three(pnt);
    add_three(area);
    add_three(mult);
    add_three(text);
    add_three(bem);
    // Fields that only one kind has need a second pass, which selects each slot again. The colours
    // start at 1, so the value expected after the move, 2, is neither zero nor slot 0's old value.
    for (int i = 0; i < 3; ++i) {
        pnt.SelectIndex(i);
        pnt.SetElevBgColor(i + 1);
        pnt.SetSymbolName("S" + std::to_string(i));
        area.SelectIndex(i);
        area.SetFillColor(i + 1);
        area.SetLineWidth(i + 1);
        mult.SelectIndex(i);
        mult.SetOffset(i + 1.5, 5);
        mult.SetAxisLine(i);
        text.SelectIndex(i);
        text.SetBackgroundColor(i + 1);
        bem.SelectIndex(i);
        bem.SetTextBgColor(i + 1);
        bem.SetAlignSymbols(i);
        bem.SetSymbolName("B" + std::to_string(i));
    }
    // The shared fields are checked through the base class. DeleteCurrent(0) deletes without
    // asking, which the empty message list at the end confirms.
    for (CObjDefTable* t : std::initializer_list<CObjDefTable*>{&pnt, &area, &mult, &text, &bem}) {
        t->SelectIndex(0);
        ASSERT_EQ(t->DeleteCurrent(0), 1);
        EXPECT_EQ(t->GetCount(), 2);
        EXPECT_EQ(t->GetCurrentName(), "D1");
        EXPECT_EQ(t->GetLayer(), 11);
        EXPECT_EQ(t->GetBaseHeight(), 1.5);
        EXPECT_EQ(t->GetObjectHeight(), 1.25);
        t->SelectIndex(1);
        EXPECT_EQ(t->GetCurrentName(), "D2");
        t->SelectIndex(2);
        EXPECT_EQ(t->GetCurrentName(), ""); // the freed slot is empty
        // The getters after the loop read the current definition, so slot 0 must be selected again
        // instead of the empty slot 2.
        t->SelectIndex(0);
    }
    EXPECT_EQ(pnt.GetElevBgColor(), 2);
    EXPECT_EQ(pnt.GetSymbolName(), "S1");
    EXPECT_EQ(area.GetFillColor(), 2);
    EXPECT_EQ(area.GetLineWidth(), 2);
    EXPECT_EQ(mult.GetOffset(5), 2.5);
    EXPECT_EQ(mult.GetAxisLine(), 1);
    EXPECT_EQ(text.GetBackgroundColor(), 2);
    EXPECT_EQ(bem.GetTextBgColor(), 2);
    EXPECT_EQ(bem.GetAlignSymbols(), 1);
    EXPECT_EQ(bem.GetSymbolName(), "B1");
    EXPECT_TRUE(messages.texts.empty());
}

TEST(ObjDefTable, RefusalsShowTheirMessages) {
    model_test::Messages messages;
    CObjLineTable t(kDetached);
    // 99 definitions fill slots 0 to 98; the next one is refused and the count stays.
    for (int i = 0; i < 99; ++i)
        ASSERT_EQ(t.AddDefinition(0), 1);
    EXPECT_EQ(t.AddDefinition(0), 0);
    EXPECT_EQ(t.GetCount(), 99);
    EXPECT_EQ(messages.texts, std::vector<std::string>{kTooMany});

    CObjLineTable u(kDetached);
    messages.texts.clear();
    ASSERT_EQ(u.AddDefinition(0), 1);
    u.RenameCurrent("A");
    EXPECT_EQ(u.DeleteCurrent(0), 0); // the only one
    add_three(u);                     // D0..D2 in slots 1..3
    // The current definition in slot 3 is itself called "D2", so even renaming it to its own name
    // is refused.
    EXPECT_EQ(u.RenameCurrent("D2"), 0);
    // The argument 1 makes it ask first; with no answer queued the question counts as No.
    EXPECT_EQ(u.DeleteCurrent(1), 0); // No
    EXPECT_EQ(u.GetCount(), 4);
    EXPECT_EQ(u.SelectIndex(99), 1);  // whatever the count
    EXPECT_EQ(u.DeleteCurrent(0), 0); // an empty slot: nothing is dropped
    EXPECT_EQ(u.GetCount(), 4);
    EXPECT_EQ(u.SelectIndex(100), 0);
    EXPECT_EQ(u.SelectIndex(-1), 0);
    // A refused index leaves the selection where it was.
    EXPECT_EQ(u.GetCurrentIndex(), 99);
    EXPECT_EQ(messages.texts,
              (std::vector<std::string>{"Letzte Objektdefinition !", kExists,
                                        "Objekte in der Zeichnung löschen ?",
                                        "Es wurde nichts gelöscht !", kBadIndex, kBadIndex}));

    // Yes removes the last definition and its predecessor becomes current.
    messages.texts.clear();
    messages.answers = {IDYES};
    // Slot 3 holds "D2"; without it "A", "D0" and "D1" remain in slots 0 to 2.
    u.SelectIndex(3);
    EXPECT_EQ(u.DeleteCurrent(1), 1);
    EXPECT_EQ(u.GetCurrentIndex(), 2);
    EXPECT_EQ(u.GetCurrentName(), "D1");
    EXPECT_EQ(u.SelectByName("D0"), 1);
    EXPECT_EQ(u.GetCurrentIndex(), 1);
    // Names are compared with regard to case.
    EXPECT_EQ(u.SelectByName("d0"), 0);
    EXPECT_EQ(u.ContainsName("A"), 1);
    // One queued answer serves one question: the first call gets Yes, the second finds none left
    // and returns 0.
    messages.answers = {IDYES};
    EXPECT_EQ(u.AskChangeObjects(), 1);
    EXPECT_EQ(u.AskChangeObjects(), 0);
}

TEST(ObjDefTable, PromptedNamesAreCheckedAfterTheDialog) {
    model_test::Messages messages;
    CObjTextTable t(kDetached);
    // Without a prompt the dialog counts as cancelled.
    EXPECT_EQ(t.AddDefinition(1), 0);
    // The replies are used in order: cancelled in spite of its text, empty, accepted, duplicate.
    // Cancelling adds no message, so only the second and fourth leave one.
    model_test::TextPrompts prompt(
        {{false, "Abgebrochen"}, {true, ""}, {true, "Mauer"}, {true, "Mauer"}});
    EXPECT_EQ(t.AddDefinition(1), 0);
    EXPECT_EQ(t.AddDefinition(1), 0);
    EXPECT_EQ(t.AddDefinition(1), 1);
    EXPECT_EQ(t.AddDefinition(1), 0);
    EXPECT_EQ(t.GetCount(), 1);
    EXPECT_EQ(t.GetCurrentName(), "Mauer");
    // The call made before this object existed is not among the four.
    EXPECT_EQ(prompt.prompts, std::vector<std::string>(4, "Objektname"));
    EXPECT_EQ(messages.texts,
              (std::vector<std::string>{"Leerer Objektname nicht erlaubt !", kExists}));
}

TEST(ObjDefTable, AxisDistanceJustificationAndComboBox) {
    model_test::Messages messages;
    CObjMultTable m(kDetached);
    m.AddDefinition(0);
    m.SetAxisLine(2);
    m.SetOffset(1.0, 0);
    m.SetOffset(0.5, 1);
    m.SetOffset(1.0, 2);
    EXPECT_EQ(m.GetAxisDistance(0), -1.5);
    EXPECT_EQ(m.GetAxisDistance(2), 0.0);
    EXPECT_EQ(m.GetAxisDistance(3), 1.0);

    CObjTextTable t(kDetached);
    t.AddDefinition(0);
    // The tens digit is index / 3 + 1 and the units digit index % 3 + 1, so 4 gives 22. Indices
    // outside 0 to 8 give 11.
    const std::pair<int, int> codes[] = {{0, 11}, {2, 13}, {3, 21}, {4, 22},
                                         {8, 33}, {9, 11}, {-1, 11}};
    for (const auto& [index, code] : codes) {
        t.SetJustification(index);
        EXPECT_EQ(t.GetJustificationCode(), code) << index;
    }

    CObjAreaTable a(kDetached);
    a.ReadText(std::nullopt); // the defaults
    QComboBox box;
    // An old entry that must go: if filling only appended, it would still be item 0.
    box.addItem("alt");
    EXPECT_EQ(a.FillComboBox(&box), 1);
    ASSERT_EQ(box.count(), 5);
    EXPECT_EQ(box.itemText(0), QString::fromUtf8("Flächendef 0"));
}
